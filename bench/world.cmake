# The title screen's load of the shared resources from the default data set,
# through each render back end. Needs a display:
#   xvfb-run -a <build>/bench/bench_title
# Included from bench/CMakeLists.txt after zk_add_bench.
zk_add_bench(bench_title SOURCES ${CMAKE_CURRENT_LIST_DIR}/world/title_bench.cpp
             LIBS zk_bench_game zk_bench_window brindor_world zk_render zk_platform zk_gui zk_image zk_files zk_core zk_host_sdl)
