# Levels: a full headless frame of the largest shipped level, and its load with and without the
# navigation mesh in the cache.
if(TARGET engine_nav AND TARGET engine_testing AND TARGET hollowrun_game)
  hollowrun_bench(level_bench SOURCES level_bench.cpp DEPS hollowrun_game engine_nav engine_physics engine_testing)
endif()
