# What a resized window costs on the Direct3D 8 back end: the share of a core
# the process takes at 60 frames a second, unresized and after resizes.
# Needs a display:
#   xvfb-run -a -s "-screen 0 1280x1024x24" <build>/bench/bench_resized_window
# Included from bench/CMakeLists.txt.
add_executable(bench_resized_window ${CMAKE_CURRENT_LIST_DIR}/window/resized_window_bench.cpp)
target_link_libraries(bench_resized_window PRIVATE zk_bench_window zk_render zk_platform zk_image zk_core zk_host_sdl
                      benchmark::benchmark)
