# zk_add_room(<target> [LIBS ...]): one static library per room, built from every
# .cpp in the room's folder. Include paths start at the top of the tree, so a
# header is always named by its room ("engine/core/zk_log.h").
function(zk_add_room target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "The room ${CMAKE_CURRENT_SOURCE_DIR} has no .cpp file to build ${target} from")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

include(ZKWindowTests)

# zk_add_test(<name> LABEL <label> [HOST fake|sdl] [NO_WINDOW] [OWN_DISPLAY]
#             [DECLARED_APART] [TIMEOUT <s>] [ENVIRONMENT ...] SOURCES ... [LIBS ...])
# A GoogleTest executable registered with CTest under one label through
# zk_declare_test, or, with DECLARED_APART, built only: its caller declares
# its tests. Unit tests link the fake host; gl and e2e tests the real one.
# A gl or e2e test fails at once without a display, unless NO_WINDOW says it
# opens none or OWN_DISPLAY that it starts its own; it has RunInFront
# (tests/support/window_focus.h) for running its window's loop.
function(zk_add_test name)
  cmake_parse_arguments(ARG "NO_WINDOW;OWN_DISPLAY;DECLARED_APART" "LABEL;HOST;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT"
                        ${ARGN})
  if(NOT ARG_HOST)
    set(ARG_HOST fake)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zk_test_support zk_host_${ARG_HOST}
                        GTest::gtest GTest::gmock)
  set(options)
  foreach(option NO_WINDOW OWN_DISPLAY)
    if(ARG_${option})
      list(APPEND options ${option})
    endif()
  endforeach()
  if(ARG_TIMEOUT)
    list(APPEND options TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(NOT ARG_DECLARED_APART)
    zk_declare_test(${name} LABEL ${ARG_LABEL} ${options} ENVIRONMENT ${ARG_ENVIRONMENT})
  endif()
  if(ARG_LABEL STREQUAL "unit")
    zk_add_unit_test_target(${name})
  endif()
  if((ARG_LABEL STREQUAL "gl" OR ARG_LABEL STREQUAL "e2e") AND NOT ARG_NO_WINDOW AND NOT ARG_OWN_DISPLAY)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/display_check.cpp)
    target_link_libraries(${name} PRIVATE zk_test_window)
  endif()
endfunction()

# zk_add_unit_test_target(<target>): the target runs as a unit test. The
# "unit_tests" target builds all of them and what they depend on, nothing else
# (the sanitizer stage builds only that).
function(zk_add_unit_test_target target)
  set_property(GLOBAL APPEND PROPERTY ZK_UNIT_TEST_TARGETS ${target})
endfunction()

function(zk_add_unit_tests_target)
  get_property(targets GLOBAL PROPERTY ZK_UNIT_TEST_TARGETS)
  add_custom_target(unit_tests)
  if(targets)
    add_dependencies(unit_tests ${targets})
  endif()
endfunction()

# What the system's libraries leak at exit in a sanitizer build of the game
# (not the game's own leaks): given to LeakSanitizer by the tests that run it.
set(ZK_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/tests/support/lsan_system_libraries.supp)

# The generated data set the tests and benchmarks read: the one this build
# generates, or the one ZK_DATA_SET names (the sanitizer build takes the main
# build's instead of generating its own with an instrumented generator).
set(ZK_DATA_SET "" CACHE PATH "A generated Data folder for the tests; empty: this build's own")
if(ZK_DATA_SET)
  get_filename_component(zk_data_set_name "${ZK_DATA_SET}" NAME)
  if(NOT zk_data_set_name STREQUAL "Data")
    message(FATAL_ERROR "ZK_DATA_SET must name a folder called Data (the tests open Data/... from the "
                        "folder that holds it), not ${ZK_DATA_SET}")
  endif()
endif()

# zk_use_data_set(<target>): the only way a target reaches the data set.
# BRINDOR_DATA names the Data folder in the target's code and BRINDOR_DATA_ROOT
# the folder that holds it (a working folder for the game's "Data/..." paths);
# the target is built after the data set when this build generates it.
function(zk_use_data_set target)
  if(ZK_DATA_SET)
    set(data "${ZK_DATA_SET}")
  else()
    set(data "${CMAKE_BINARY_DIR}/Data")
    add_dependencies(${target} datagen_data)
  endif()
  get_filename_component(root "${data}" DIRECTORY)
  target_compile_definitions(${target} PRIVATE BRINDOR_DATA="${data}" BRINDOR_DATA_ROOT="${root}")
endfunction()

# zk_add_sanitized_game_test(<name> TARGET <test target> [TIMEOUT <s>] [ARGS ...]):
# in a sanitizer build only, a test that runs <test target> with ARGS against
# the game built with AddressSanitizer and UndefinedBehaviorSanitizer, so that
# undefined behaviour, a memory fault or a leak of the game fails it (the test
# target starts the game on a display of its own). The sanitizer stage of the
# test command builds "sanitized_game_tests" (the game and every such target,
# nothing else) and runs the label "sanitized_game".
function(zk_add_sanitized_game_test name)
  cmake_parse_arguments(ARG "" "TARGET;TIMEOUT" "ARGS" ${ARGN})
  if(NOT ZK_SANITIZE)
    return()
  endif()
  set(timeout)
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  zk_declare_test(${name} LABEL sanitized_game OWN_DISPLAY ${timeout}
    ENVIRONMENT LSAN_OPTIONS=suppressions=${ZK_LSAN_SUPPRESSIONS} COMMAND ${ARG_TARGET} ${ARG_ARGS})
  set_property(GLOBAL APPEND PROPERTY ZK_SANITIZED_GAME_TARGETS ${ARG_TARGET} brindor)
endfunction()

function(zk_add_sanitized_game_tests_target)
  get_property(targets GLOBAL PROPERTY ZK_SANITIZED_GAME_TARGETS)
  add_custom_target(sanitized_game_tests)
  if(targets)
    list(REMOVE_DUPLICATES targets)
    add_dependencies(sanitized_game_tests ${targets})
  endif()
endfunction()
