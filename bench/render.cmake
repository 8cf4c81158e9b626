# Draw calls per millisecond through the OpenGL back end (textured quads and
# text) beside the same quads drawn directly against OpenGL. Needs a display:
#   ZK_VSYNC=0 xvfb-run -a <build>/bench/bench_render
# Included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
if(TARGET zk_render AND TARGET zk_platform)
  add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/render/render_bench.cpp)
  target_link_libraries(bench_render PRIVATE zk_render zk_platform zk_image zk_core zk_host_sdl benchmark::benchmark)
endif()
