# 200 animated humanoids: the animation step's cost per frame.
find_package(nlohmann_json REQUIRED)
hollowrun_bench(anim_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/anim_bench.cpp
  DEPS engine_anim nlohmann_json::nlohmann_json)
