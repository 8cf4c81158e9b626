# zk_add_room(<target> [LIBS ...]): one static library per room, built from every
# .cpp in the room's folder. Include paths start at the top of the tree, so a
# header is always named by its room ("engine/core/zk_log.h").
function(zk_add_room target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A room that holds only headers so far still gives a library to link.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

include(ZKWindowTests)

# zk_add_test(<name> LABEL <label> [HOST fake|sdl] [NO_WINDOW] [OWN_DISPLAY]
#             [TIMEOUT <s>] [ENVIRONMENT ...] SOURCES ... [LIBS ...])
# A GoogleTest executable registered with CTest under one label through
# zk_declare_test. Unit tests link the fake host; gl and e2e tests the real one.
# A gl or e2e test fails at once without a display, unless NO_WINDOW says it
# opens none or OWN_DISPLAY that it starts its own; it has RunInFront
# (tests/support/window_focus.h) for running its window's loop.
function(zk_add_test name)
  cmake_parse_arguments(ARG "NO_WINDOW;OWN_DISPLAY" "LABEL;HOST;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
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
  zk_declare_test(${name} LABEL ${ARG_LABEL} ${options} ENVIRONMENT ${ARG_ENVIRONMENT})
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
