# Board move search (beside the tests' brute-force reference) and a full move
# played to rest. Included from bench/CMakeLists.txt after zk_add_bench.
zk_add_bench(bench_board SOURCES ${CMAKE_CURRENT_LIST_DIR}/board/board_bench.cpp
             LIBS brindor_board zk_files zk_host_fake)
