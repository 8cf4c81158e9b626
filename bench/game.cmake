# The whole game in one table: start-up of the game executable to the
# interactive title and the main menu, and the frames of the screen and play
# benchmarks (run as processes of their own) on both back ends, paced and
# unpaced, with the memory in use. Needs a display, xdotool and the data set:
#   xvfb-run -a -s "-screen 0 1280x1024x24" <build>/bench/bench_game
# Included from bench/CMakeLists.txt after zk_add_bench.
# (the two benchmarks it runs are defined by play.cmake and screens.cmake)
add_executable(bench_game ${CMAKE_CURRENT_LIST_DIR}/game/game_bench.cpp ${CMAKE_SOURCE_DIR}/tests/app/game_process.cpp)
target_include_directories(bench_game PRIVATE ${CMAKE_SOURCE_DIR})
find_package(X11 REQUIRED)
target_link_libraries(bench_game PRIVATE brindor_world zk_test_support zk_host_fake X11::X11)
target_compile_definitions(bench_game PRIVATE BRINDOR_EXE="$<TARGET_FILE:brindor>"
  BENCH_PLAY_EXE="$<TARGET_FILE:bench_play>" BENCH_MAIN_MENU_EXE="$<TARGET_FILE:bench_main_menu>")
zk_use_data_set(bench_game)
add_dependencies(bench_game brindor bench_play bench_main_menu)
