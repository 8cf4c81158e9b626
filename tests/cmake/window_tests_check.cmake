# Configures a small project per case, its tests declared in a folder of its
# own, and checks that the configuration fails naming the offending test, or
# passes with the display lock where a window test needs it, and that each
# road of a road source is an entry of its own with a limit for its tries.
# Run with -DHELPERS=<ZKWindowTests.cmake> -DWORK=<scratch folder>.

set(failures)

# configure_case(<name> <declarations> [<road source>]): the road source is
# the folder's roads.cpp.
function(configure_case name declarations)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(WRITE ${dir}/src/CMakeLists.txt
       "cmake_minimum_required(VERSION 3.25)\nproject(check NONE)\ninclude(${HELPERS})\n"
       "enable_testing()\nadd_subdirectory(room)\n")
  file(WRITE ${dir}/src/room/CMakeLists.txt "${declarations}\n")
  if(ARGC GREATER 2)
    file(WRITE ${dir}/src/room/roads.cpp "${ARGV2}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir}/src -B ${dir}/build
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(result ${result} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
  set(build ${dir}/build PARENT_SCOPE)
endfunction()

function(fail text)
  set(failures ${failures} "${text}" PARENT_SCOPE)
endfunction()

# The tests a configured build declares, one "name|first argument|lock|limit"
# each ("none" where the test has no such thing), as CTest reports them.
function(declared_tests build out)
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --show-only=json-v1 WORKING_DIRECTORY ${build}
                  OUTPUT_VARIABLE json)
  string(JSON count LENGTH "${json}" tests)
  set(tests)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON test GET "${json}" tests ${i} name)
    string(JSON argument ERROR_VARIABLE no_argument GET "${json}" tests ${i} command 1)
    if(no_argument)
      set(argument "none")
    endif()
    set(lock "none")
    set(timeout "none")
    string(JSON properties LENGTH "${json}" tests ${i} properties)
    math(EXPR last_property "${properties} - 1")
    foreach(p RANGE ${last_property})
      string(JSON property GET "${json}" tests ${i} properties ${p} name)
      string(JSON value GET "${json}" tests ${i} properties ${p} value)
      if(property STREQUAL "RESOURCE_LOCK")
        string(JSON lock GET "${json}" tests ${i} properties ${p} value 0)
      elseif(property STREQUAL "TIMEOUT")
        set(timeout ${value})
      endif()
    endforeach()
    list(APPEND tests "${test}|${argument}|${lock}|${timeout}")
  endforeach()
  set(${out} "${tests}" PARENT_SCOPE)
endfunction()

# Each case: a name, the declarations, and what the failed configuration says
# and of which test (alone on its line).
set(refused_cases
  "plain_gl_test|zk_declare_test(fine LABEL unit COMMAND true)\nadd_test(NAME shown COMMAND true)\nset_tests_properties(shown PROPERTIES LABELS gl)|do not hold the x_display lock|shown"
  "plain_e2e_test|zk_declare_test(fine LABEL unit COMMAND true)\nadd_test(NAME played COMMAND true)\nset_tests_properties(played PROPERTIES LABELS e2e)|do not hold the x_display lock|played"
  "lock_taken_off|zk_declare_test(shown LABEL gl COMMAND true)\nset_tests_properties(shown PROPERTIES RESOURCE_LOCK \"\")|do not hold the x_display lock|shown"
  "plain_test_elsewhere|add_test(NAME shown COMMAND true)\nset_tests_properties(shown PROPERTIES LABELS gl)|declared past zk_declare_test|shown"
)
foreach(case IN LISTS refused_cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 declarations)
  list(GET case 2 says)
  list(GET case 3 test)
  configure_case(${name} "${declarations}")
  if(result EQUAL 0)
    fail("${name}: the configuration passed")
  elseif(NOT output MATCHES "${says}" OR NOT output MATCHES "\n +${test}\n")
    fail("${name}: the message does not name the test:\n${output}")
  endif()
endforeach()

# Declared through the helper: the shared display's tests hold the lock and
# every test its time limit.
configure_case(declared [[
zk_declare_test(shown LABEL gl COMMAND true)
zk_declare_test(played LABEL e2e COMMAND true)
zk_declare_test(managed LABEL e2e OWN_DISPLAY COMMAND true)
zk_declare_test(heard LABEL gl NO_WINDOW TIMEOUT 7 COMMAND true)
zk_declare_test(counted LABEL unit COMMAND true)
]])
if(NOT result EQUAL 0)
  fail("declared: the configuration failed:\n${output}")
else()
  declared_tests(${build} tests)
  set(seen)
  foreach(test IN LISTS tests)
    string(REPLACE "|" ";" test "${test}")
    list(GET test 0 name)
    list(GET test 2 lock)
    list(GET test 3 timeout)
    list(APPEND seen "${name}:${lock}:${timeout}")
  endforeach()
  set(expected "shown:x_display:60.0;played:x_display:60.0;managed:none:60.0;heard:x_display:7.0;counted:none:600.0")
  if(NOT seen STREQUAL expected)
    fail("declared: tests are ${seen}, want ${expected}")
  endif()
endif()

# Roads: one entry each, the binary run on that road alone on a display of
# its own (no lock), its limit its tries (one, or TRIES for each moment to
# land) times TRY_SECONDS; a moment counts for the road whose body holds it.
set(roads [[
#include "roads.h"

TEST_F(Road, Plain) {
    Play();
}

// A helper between two roads.
void Helper() {}

TEST_F(Road, OneMoment) {
    LandInTheMoment("a moment", [](bool* pLanded) { *pLanded = true; });
}

TEST_P(Kinds, TwoMoments) {
    LandInTheMoment("a moment", [](bool* pLanded) { *pLanded = true; });
    LandInTheMoment("another", [](bool* pLanded) { *pLanded = true; });
}

TEST(Free, Alone) {}
]])
configure_case(roads [[
zk_declare_roads(road_binary ${CMAKE_CURRENT_SOURCE_DIR}/roads.cpp TRIES 5 TRY_SECONDS 100)
]] "${roads}")
if(NOT result EQUAL 0)
  fail("roads: the configuration failed:\n${output}")
else()
  # A stand-in for the binary, so that CTest names the command it runs.
  file(WRITE ${build}/room/road_binary "#!/bin/sh\n")
  file(CHMOD ${build}/room/road_binary PERMISSIONS OWNER_READ OWNER_EXECUTE)
  declared_tests(${build} tests)
  set(seen)
  foreach(test IN LISTS tests)
    string(REPLACE "|" ";" test "${test}")
    list(GET test 0 name)
    list(GET test 1 filter)
    list(GET test 2 lock)
    list(GET test 3 timeout)
    list(APPEND seen "${name} ${filter} ${timeout} ${lock}")
  endforeach()
  set(expected
    "road_binary.Plain --gtest_filter=Road.Plain 100.0 none"
    "road_binary.OneMoment --gtest_filter=Road.OneMoment 500.0 none"
    "road_binary.TwoMoments --gtest_filter=*/Kinds.TwoMoments/* 1000.0 none"
    "road_binary.Alone --gtest_filter=Free.Alone 100.0 none")
  if(NOT seen STREQUAL expected)
    fail("roads: tests are\n  ${seen}\nwant\n  ${expected}")
  endif()
endif()

configure_case(no_roads [[
zk_declare_roads(road_binary ${CMAKE_CURRENT_SOURCE_DIR}/roads.cpp TRIES 5 TRY_SECONDS 100)
]] "// TEST_F(Road, Commented) {}\n")
if(result EQUAL 0 OR NOT output MATCHES "holds no road")
  fail("no_roads: a source without a road configured:\n${output}")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "window test check: every case as expected")
