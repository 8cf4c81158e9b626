# Draw calls per millisecond through the OpenGL back end (textured quads and
# text) beside the same quads drawn directly against OpenGL. Needs a display:
#   ZK_VSYNC=0 xvfb-run -a <build>/bench/bench_render
# Included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/render/render_bench.cpp)
target_link_libraries(bench_render PRIVATE zk_render zk_platform zk_image zk_core zk_host_sdl benchmark::benchmark)

# The same frame through the OpenGL and the Direct3D 8 back ends, as the ratio
# Direct3D 8 / OpenGL (pacing is off unless ZK_VSYNC says otherwise):
#   xvfb-run -a <build>/bench/bench_render_backends
add_executable(bench_render_backends ${CMAKE_CURRENT_LIST_DIR}/render/backends_bench.cpp
               ${CMAKE_SOURCE_DIR}/tests/render/scripted_frame.cpp)
target_link_libraries(bench_render_backends PRIVATE zk_bench_window zk_render zk_platform zk_image zk_core zk_host_sdl
                      benchmark::benchmark)
