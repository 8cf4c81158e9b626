# The main-menu frame (background, title, welcome line, credits, snow, menu,
# cursor) beside an empty frame, through each render back end, with the
# default data set. Needs a display:
#   xvfb-run -a <build>/bench/bench_main_menu
# Included from bench/CMakeLists.txt after zk_add_bench.
zk_add_bench(bench_main_menu SOURCES ${CMAKE_CURRENT_LIST_DIR}/screens/main_menu_bench.cpp
             LIBS zk_bench_game zk_bench_window brindor_screens brindor_dialogs brindor_widgets brindor_world zk_render zk_platform zk_gui
                  zk_image zk_files zk_core zk_host_sdl)
target_include_directories(bench_main_menu PRIVATE ${CMAKE_SOURCE_DIR})
