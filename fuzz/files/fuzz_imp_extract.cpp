// IMPExtract over memory: the first byte is the length of the name to look up,
// then the name, then the archive.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/files/zk_imp.h"

volatile uint8_t g_Sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    if (size < 1) return 0;
    const size_t nameLen = pData[0];
    if (size < 1 + nameLen) return 0;
    const std::string name(reinterpret_cast<const char*>(pData + 1), nameLen);
    const uint8_t* pArchive = pData + 1 + nameLen;
    const size_t archiveSize = size - 1 - nameLen;
    IMPExtractMemory(pArchive, archiveSize, 1, nullptr, nullptr, nullptr);
    void* pBlock = nullptr;
    int blockSize = 0;
    if (IMPExtractMemory(pArchive, archiveSize, 0, &pBlock, name.c_str(), &blockSize) == IMP_OK && pBlock) {
        // Touch every byte so a short block shows up under the sanitizers.
        uint8_t sum = 0;
        for (int i = 0; i < blockSize; ++i) sum += static_cast<uint8_t*>(pBlock)[i];
        g_Sink = sum;
    }
    free(pBlock);
    return 0;
}
