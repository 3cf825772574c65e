# Enemy AI: 64 enemies of mixed kinds thinking, moving and sensing in a labyrinth, per frame,
# next to the raw Detour crowd update of the same agents on the same mesh.
if(TARGET engine_nav AND TARGET engine_testing AND TARGET hollowrun_game)
  hollowrun_bench(ai_bench
    SOURCES ai_bench.cpp ${CMAKE_SOURCE_DIR}/tests/engine/nav/nav_test_maze.cpp
    DEPS hollowrun_game engine_nav engine_physics engine_testing)
  target_include_directories(ai_bench PRIVATE ${HOLLOWRUN_RECAST_INCLUDE_DIR} ${CMAKE_SOURCE_DIR}/tests/engine/nav)
  target_link_libraries(ai_bench PRIVATE ${HOLLOWRUN_DETOUR_LIBRARIES})
endif()
