# The play-state frame of a level of each mode through both back ends, beside
# an empty frame, as the ratio play / empty. Needs a display and the data set:
#   cd <build> && ZK_VSYNC=0 xvfb-run -a bench/bench_play
# Included from bench/CMakeLists.txt.
zk_add_bench(bench_play SOURCES ${CMAKE_CURRENT_LIST_DIR}/play/play_bench.cpp
             LIBS zk_bench_game zk_bench_window brindor_world zk_render zk_platform zk_image zk_files zk_core zk_host_sdl)
