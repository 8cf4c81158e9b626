# Frames a second of the main menu's snow system loaded from the data set's
# file and from hostile ones (largest rates and sizes, NaN and infinity),
# through both back ends. Needs a display and the data set:
#   xvfb-run -a -s "-screen 0 1280x1024x24" <build>/bench/bench_particle_files
# Included from bench/CMakeLists.txt after zk_add_bench.
zk_add_bench(bench_particle_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/particles/particle_files_bench.cpp
             LIBS zk_bench_game zk_bench_window brindor_particles zk_render zk_platform zk_image
                  zk_files zk_core zk_host_sdl)
target_include_directories(bench_particle_files PRIVATE ${CMAKE_SOURCE_DIR})
