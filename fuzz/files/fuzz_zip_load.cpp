// The ZIP codec's IsArchive and Load over an archive written to a temporary file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/files/zk_archive_codec.h"

namespace {

// The codec reads archives by path; one temporary file serves every input.
struct TempFile {
    TempFile() {
        char pattern[] = "/tmp/zkfuzz-zip.XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        m_Path = pattern;
    }
    ~TempFile() { unlink(m_Path.c_str()); }
    std::string m_Path;
};

}  // namespace

volatile uint8_t g_Sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    static const TempFile s_File;
    const std::string& path = s_File.m_Path;
    FILE* pFile = fopen(path.c_str(), "wb");
    if (!pFile) return 0;
    fwrite(pData, 1, size, pFile);
    fclose(pFile);
    ZKArchiveCodecZIP codec;
    if (!codec.IsArchive(path)) return 0;
    for (const char* name : {"a.txt", "gui\\b.png", "empty"}) {
        int blockSize = 0;
        void* pBlock = codec.Load(path, name, &blockSize);
        if (pBlock) {
            uint8_t sum = 0;
            for (int i = 0; i < blockSize; ++i) sum += static_cast<uint8_t*>(pBlock)[i];
            g_Sink = sum;
        }
        free(pBlock);
    }
    return 0;
}
