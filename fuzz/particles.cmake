# Fuzz target for the particle-system file reader (included from fuzz/CMakeLists.txt).
if(ZK_FUZZ_LIBFUZZER)
  target_compile_options(brindor_particles PRIVATE -fsanitize=fuzzer-no-link)
endif()
zk_add_fuzz(fuzz_particles_load SOURCES particles/fuzz_particles_load.cpp
            LIBS brindor_particles zk_core zk_host_fake)
