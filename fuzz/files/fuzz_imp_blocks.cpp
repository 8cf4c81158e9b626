// The IMP data-block decoders (stored, LZ, Burrows-Wheeler, delta regions) over a chain.
#include <cstdint>
#include <vector>

#include "engine/files/zk_imp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    std::vector<unsigned char> stream;
    IMPDecodeChain(pData, size, 8u << 20, &stream);
    return 0;
}
