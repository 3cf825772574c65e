# Ray casts through a 2,000-box labyrinth (the engine's query against raw Bullet on the same
# world) and 100 character capsules walking it. Bullet is linked directly for the raw side.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_BULLET REQUIRED IMPORTED_TARGET bullet)
hollowrun_bench(physics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp
  DEPS engine_physics PkgConfig::BENCH_BULLET)
