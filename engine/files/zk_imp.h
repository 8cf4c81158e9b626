#pragma once
#include <cstddef>
#include <vector>

// Reader of IMP archives. Results: 0 success, otherwise one of the codes below.
enum IMPResult {
    IMP_OK = 0,
    IMP_E_OPEN = -1,        // cannot open; no such entry; entry needs a newer version
    IMP_E_NOT_IMP = -2,     // shorter than 44 bytes, or no magic in the first 32768
    IMP_E_DATA = -3,        // header or comment check failed; compressed data invalid
    IMP_E_DIRECTORY = -4,   // bad directory block or entry
    IMP_E_READ = -5,        // read failed, offset beyond the end, entry data ends short
    IMP_E_WRITE = -6,       // output cannot be written
    IMP_E_FLAG2 = -7,       // header flag bit 2 set
    IMP_E_FLAG0 = -8,       // header flag bit 0 set
    IMP_E_MEMORY = -10,     // out of memory, or an entry larger than the reader accepts
};

// checkOnly 1: 0 when the file looks like an IMP archive (magic and header found).
// checkOnly 0: finds pFileName (case ignored), stores a malloc'd block holding its
// data in *ppResult and its size in *pSize. 0 with *ppResult null means the archive
// has no entries. On failure *ppResult is null.
int IMPExtract(const char* pArchivePath, int checkOnly, void** ppResult, const char* pFileName,
               int* pSize);
int IMPExtractMemory(const void* pArchive, size_t archiveSize, int checkOnly, void** ppResult,
                     const char* pFileName, int* pSize);

// Decodes a chain of data blocks starting at the first byte of pData and appends
// the unpacked stream to *pStream, up to maxBytes. For tests and fuzzing.
int IMPDecodeChain(const void* pData, size_t size, size_t maxBytes,
                   std::vector<unsigned char>* pStream);
