# Tests that open windows share one X display: they hold the x_display lock, so
# one runs at a time and no window takes another's focus or input. A test that
# starts a display of its own needs no lock.

# zk_declare_test(<name> LABEL <label> [NO_WINDOW] [OWN_DISPLAY] [TIMEOUT <s>]
#                 [ENVIRONMENT ...] [COMMAND ...])
# Registers a test with CTest: its label, its time limit and, for a gl test and
# an e2e test that opens windows on the shared display, the display lock. The
# command defaults to the executable of the test's name. Every test is
# declared here; configuration fails on one that is not.
function(zk_declare_test name)
  cmake_parse_arguments(ARG "NO_WINDOW;OWN_DISPLAY" "LABEL;TIMEOUT" "ENVIRONMENT;COMMAND" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "zk_declare_test(${name}): no LABEL")
  endif()
  if(NOT ARG_COMMAND)
    set(ARG_COMMAND ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    zk_default_timeout(${ARG_LABEL} ARG_TIMEOUT)
  endif()
  set(environment ZK_VSYNC=0 SDL_AUDIODRIVER=dummy ${ARG_ENVIRONMENT})
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
                       ENVIRONMENT "${environment}")
  if(ARG_OWN_DISPLAY)
    set_tests_properties(${name} PROPERTIES ZK_DISPLAY own)
  elseif(ARG_LABEL STREQUAL "gl" OR (ARG_LABEL STREQUAL "e2e" AND NOT ARG_NO_WINDOW))
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x_display)
  endif()
  set_property(GLOBAL APPEND PROPERTY ZK_DECLARED_TESTS ${name})
  get_property(checked DIRECTORY PROPERTY ZK_WINDOW_TESTS_CHECKED)
  if(NOT checked)
    set_property(DIRECTORY PROPERTY ZK_WINDOW_TESTS_CHECKED TRUE)
    cmake_language(DEFER CALL zk_check_directory_tests)
  endif()
endfunction()

# A window test runs in seconds unless it declares a longer limit: a hang
# fails it within a minute, not ten.
function(zk_default_timeout label out)
  if(label STREQUAL "gl" OR label STREQUAL "e2e")
    set(${out} 60 PARENT_SCOPE)
  else()
    set(${out} 600 PARENT_SCOPE)
  endif()
endfunction()

# Run at the end of each directory that declares tests, once every property
# has been set there: a test labelled gl, or labelled e2e without a display of
# its own, that does not hold the display lock fails the configuration.
function(zk_check_directory_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  set(unlocked)
  foreach(test IN LISTS tests)
    get_test_property(${test} LABELS labels)
    get_test_property(${test} RESOURCE_LOCK locks)
    get_test_property(${test} ZK_DISPLAY display)
    if(("gl" IN_LIST labels OR ("e2e" IN_LIST labels AND NOT display STREQUAL "own"))
       AND NOT "x_display" IN_LIST locks)
      list(APPEND unlocked ${test})
    endif()
  endforeach()
  zk_fail_on_tests("These window tests do not hold the x_display lock" "${unlocked}")
endfunction()

# Run at the end of the whole configuration: a test that was not declared with
# zk_declare_test is listed and fails it.
function(zk_check_declared_tests)
  get_property(declared GLOBAL PROPERTY ZK_DECLARED_TESTS)
  zk_collect_tests(${CMAKE_SOURCE_DIR} tests)
  set(undeclared)
  foreach(test IN LISTS tests)
    if(NOT test IN_LIST declared)
      list(APPEND undeclared ${test})
    endif()
  endforeach()
  zk_fail_on_tests("These tests were declared past zk_declare_test" "${undeclared}")
endfunction()

function(zk_collect_tests dir out)
  get_property(found DIRECTORY ${dir} PROPERTY TESTS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zk_collect_tests(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(zk_fail_on_tests what tests)
  if(NOT tests)
    return()
  endif()
  list(JOIN tests "\n  " names)
  message(FATAL_ERROR "${what} (declare them with zk_declare_test, cmake/ZKWindowTests.cmake):\n  ${names}")
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zk_check_declared_tests)
