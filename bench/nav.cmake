# Navigation: path queries through the engine against raw Detour calls, the bake, the crowd.
if(TARGET engine_nav AND TARGET engine_testing)
  hollowrun_bench(nav_bench
    SOURCES nav_bench.cpp ${CMAKE_SOURCE_DIR}/tests/engine/nav/nav_test_maze.cpp
    DEPS engine_nav engine_physics engine_levels engine_testing)
  target_include_directories(nav_bench PRIVATE ${HOLLOWRUN_RECAST_INCLUDE_DIR} ${CMAKE_SOURCE_DIR}/tests/engine/nav)
  target_link_libraries(nav_bench PRIVATE ${HOLLOWRUN_DETOUR_LIBRARIES})
endif()
