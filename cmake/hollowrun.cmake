# Helpers shared by every module's CMakeLists.

# hollowrun_library(NAME SOURCES ... DEPS ...) -> library engine_NAME / game_NAME: static, or
# shared with HOLLOWRUN_SHARED_LIBS (then each of the sixty-odd test programs stops carrying its
# own copy of the engine and the game, which with sanitizers and debug info is ~350 MB apiece).
function(hollowrun_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(HOLLOWRUN_SHARED_LIBS)
    add_library(${target} SHARED ${ARG_SOURCES})
  else()
    add_library(${target} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# hollowrun_test(NAME LABEL unit SOURCES ... DEPS ...): one GoogleTest program, each TEST a CTest
# test carrying LABEL. Tests run from the source tree so that assets/ resolves.
function(hollowrun_test target)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300)
endfunction()
