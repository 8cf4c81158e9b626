# Image decoders and the codec manager. Included by fuzz/CMakeLists.txt, which
# defines zk_add_fuzz.
if(ZK_FUZZ_LIBFUZZER)
  target_compile_options(zk_image PRIVATE -fsanitize=fuzzer-no-link)
  # Small pictures only: a few bytes of header must not make each run decode
  # hundreds of megabytes.
  target_compile_definitions(zk_image PUBLIC ZK_IMAGE_SIDE_LIMIT=2048)
endif()
foreach(kind bmp jpg png tga load)
  zk_add_fuzz(fuzz_image_${kind} SOURCES image/fuzz_image_${kind}.cpp image/fuzz_image_env.cpp
              LIBS zk_image zk_files zk_core zk_host_fake)
endforeach()

# Writes the seed corpora: fuzz_image_seeds fuzz/corpus
if(TARGET zk_image_fixtures)
  add_executable(fuzz_image_seeds image/fuzz_image_seeds.cpp)
  target_link_libraries(fuzz_image_seeds PRIVATE zk_image_fixtures zk_host_fake)
endif()
