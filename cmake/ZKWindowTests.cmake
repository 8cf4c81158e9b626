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

# zk_declare_roads(<binary> <source> TRIES <n> TRY_SECONDS <s>)
# Declares each test of a source of the real game's roads (each TEST, TEST_F
# or TEST_P at the start of a line) as a CTest entry of its own,
# <binary>.<test>, running the binary on that test alone, on a display of its
# own. The source is read again whenever it changes. A road plays once, or
# TRIES times for each call of LandInTheMoment in its body (each a moment a
# busy machine may miss, tried again); its limit is its tries times
# TRY_SECONDS.
function(zk_declare_roads binary source)
  cmake_parse_arguments(ARG "" "TRIES;TRY_SECONDS" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  set(road_pattern "\n(TEST|TEST_F|TEST_P)\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\)")
  string(REGEX MATCHALL "${road_pattern}" roads "${text}")
  if(NOT roads)
    message(FATAL_ERROR "${source} holds no road (TEST, TEST_F or TEST_P at the start of a line)")
  endif()
  # Where each road starts; its body runs to the next one's start, or the end.
  set(starts)
  foreach(road IN LISTS roads)
    string(FIND "${text}" "${road}" start)
    list(APPEND starts ${start})
  endforeach()
  string(LENGTH "${text}" end)
  list(APPEND starts ${end})
  list(LENGTH roads count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET roads ${i} road)
    list(GET starts ${i} start)
    math(EXPR next "${i} + 1")
    list(GET starts ${next} stop)
    math(EXPR length "${stop} - ${start}")
    string(SUBSTRING "${text}" ${start} ${length} body)
    string(REGEX MATCH "${road_pattern}" road "${road}")
    set(test ${CMAKE_MATCH_3})
    set(filter ${CMAKE_MATCH_2}.${test})
    if(CMAKE_MATCH_1 STREQUAL "TEST_P")
      set(filter */${filter}/*)
    endif()
    string(REGEX MATCHALL "LandInTheMoment\\(" moments "${body}")
    list(LENGTH moments moment_count)
    set(tries 1)
    if(moment_count GREATER 0)
      math(EXPR tries "${moment_count} * ${ARG_TRIES}")
    endif()
    math(EXPR timeout "${tries} * ${ARG_TRY_SECONDS}")
    zk_declare_test(${binary}.${test} LABEL e2e OWN_DISPLAY TIMEOUT ${timeout}
                    COMMAND ${binary} --gtest_filter=${filter})
  endforeach()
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
