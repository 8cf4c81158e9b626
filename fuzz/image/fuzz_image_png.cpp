/*
 * Decodes each fuzz input as a PNG through an in-memory file, then touches and frees whatever
 * image comes out.
 */
#include <cstddef>
#include <cstdint>
#include "engine/files/zk_file.h"
#include "engine/image/zk_image_codecs.h"
#include "fuzz/image/fuzz_image_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    FuzzImageInit();
    // The length is passed on as an int, so a larger size would not survive the cast.
    if (size > 0x7FFFFFFF) return 0;
    ZKFile file;
    if (!file.OpenMemoryCopy(pData, static_cast<int>(size))) return 0;
    FuzzImageConsume(ZKImageCodecPNG::Decode(&file, "fuzz.png"));
    return 0;
}
