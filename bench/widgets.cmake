# A full dialog of game widgets (a 60-row list box, ten buttons, text) drawn
# through each render back end, beside the same number of plain textured
# quads. Reads the skins of the data set, so it runs from the build folder:
#   cd <build> && xvfb-run -a bench/bench_widgets
# Included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
add_executable(bench_widgets ${CMAKE_CURRENT_LIST_DIR}/widgets/dialog_bench.cpp)
target_link_libraries(bench_widgets PRIVATE zk_bench_window brindor_widgets zk_test_render zk_render zk_platform zk_files
                      zk_image zk_core zk_host_sdl benchmark::benchmark)
