# Fuzz targets for the image decoders and the codec manager (libFuzzer, clang).
# Included from fuzz/CMakeLists.txt; builds only with ZK_BUILD_FUZZ.
if(ZK_BUILD_FUZZ)
  set(zk_fuzz_image_dir ${CMAKE_CURRENT_LIST_DIR}/image)
  target_compile_options(zk_image PRIVATE -fsanitize=fuzzer-no-link)
  foreach(kind bmp jpg png tga load)
    add_executable(fuzz_image_${kind} ${zk_fuzz_image_dir}/fuzz_image_${kind}.cpp
                   ${zk_fuzz_image_dir}/fuzz_image_env.cpp)
    target_compile_options(fuzz_image_${kind} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_image_${kind} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_image_${kind} PRIVATE zk_image zk_host_fake)
  endforeach()
  if(TARGET zk_image_fixtures)
    add_executable(fuzz_image_seeds ${zk_fuzz_image_dir}/fuzz_image_seeds.cpp)
    target_link_libraries(fuzz_image_seeds PRIVATE zk_image_fixtures zk_host_fake)
  endif()
endif()
