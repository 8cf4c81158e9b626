# Particle update and drawing (into the recording render system) for a system of
# 10,000 particles. Included from bench/CMakeLists.txt after zk_add_bench.
zk_add_bench(bench_particles SOURCES ${CMAKE_CURRENT_LIST_DIR}/particles/bench_particles.cpp
             LIBS brindor_particles zk_test_render zk_host_fake)
