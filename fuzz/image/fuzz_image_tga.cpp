/*
 * Hands each fuzz input straight to the TGA decoder, then touches and frees the resulting image.
 */
#include <cstddef>
#include <cstdint>
#include "engine/image/zk_image_codecs.h"
#include "fuzz/image/fuzz_image_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    FuzzImageInit();
    FuzzImageConsume(ZKImageCodecTGA::Decode(pData, size, "fuzz.tga"));
    return 0;
}
