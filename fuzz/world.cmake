# Fuzz target for the profiles file reader (included from fuzz/CMakeLists.txt).
if(ZK_FUZZ_LIBFUZZER)
  target_compile_options(brindor_world PRIVATE -fsanitize=fuzzer-no-link)
endif()
zk_add_fuzz(fuzz_profiles_load SOURCES world/fuzz_profiles_load.cpp LIBS brindor_world zk_core zk_host_fake)
