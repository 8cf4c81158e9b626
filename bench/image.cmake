# Image decode and mip-chain benchmarks, each beside the libraries' own direct
# decode of the same bytes. Included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
add_executable(bench_image ${CMAKE_CURRENT_LIST_DIR}/image/bench_image.cpp)
target_link_libraries(bench_image PRIVATE zk_image zk_image_fixtures zk_host_fake benchmark::benchmark)
