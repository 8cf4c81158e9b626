/*
 * Reads single files out of ZIP archives through minizip, with the archive itself opened by the
 * host's file layer. No archive stays open between calls: each test or load opens it, does its
 * work and closes it again. Load finds the entry, checks its size and hands it to
 * ReadCurrentEntry, whose malloc block goes to the caller.
 */
#include <unzip.h>

#include <algorithm>
#include <cstdlib>

#include "engine/files/zk_archive_codec.h"
#include "host/fs/fs.h"

namespace {

// Larger entries are refused rather than allocated.
const uLong kMaxEntrySize = 256u << 20;
// unzLocateFile: 2 compares names without regard to ASCII case on every platform.
const int kCaseInsensitive = 2;

// Replaces only the open callback. The others set by fill_fopen64_filefunc work on a C stream, so
// this must return one.
voidpf ZCALLBACK HostOpen(voidpf, const void* pName, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    return host::OpenFile(static_cast<const char*>(pName), "rb");
}

unzFile OpenArchive(const std::string& path) {
    zlib_filefunc64_def io;
    fill_fopen64_filefunc(&io);
    io.zopen64_file = HostOpen;
    return unzOpen2_64(path.c_str(), &io);
}

// The located entry's bytes, read in a loop; null on a read error.
void* ReadCurrentEntry(unzFile zip, uLong size, int* pSize) {
    // An empty entry still gets one byte, because a null block would mean failure.
    unsigned char* pBlock = static_cast<unsigned char*>(malloc(size > 0 ? size : 1));
    if (!pBlock) return nullptr;
    uLong done = 0;
    while (done < size) {
        const unsigned chunk = static_cast<unsigned>(std::min<uLong>(size - done, 1u << 20));
        const int got = unzReadCurrentFile(zip, pBlock + done, chunk);
        if (got < 0) {
            free(pBlock);
            return nullptr;
        }
        // Data that ends early is no error; the size reported is the count actually read.
        if (got == 0) break;
        done += static_cast<uLong>(got);
    }
    *pSize = static_cast<int>(done);
    return pBlock;
}

}  // namespace

bool ZKArchiveCodecZIP::IsArchive(const std::string& path) {
    unzFile zip = OpenArchive(path);
    if (!zip) return false;
    unzClose(zip);
    return true;
}

void* ZKArchiveCodecZIP::Load(const std::string& archivePath, const std::string& fileName,
                              int* pSize) {
    unzFile zip = OpenArchive(archivePath);
    if (!zip) return nullptr;
    std::string entryName(fileName);
    // ZIP entry names use forward slashes, so "a\b.txt" is looked up as "a/b.txt".
    std::replace(entryName.begin(), entryName.end(), '\\', '/');
    unz_file_info64 info;
    void* pBlock = nullptr;
    if (unzLocateFile(zip, entryName.c_str(), kCaseInsensitive) == UNZ_OK &&
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        info.uncompressed_size <= kMaxEntrySize && unzOpenCurrentFile(zip) == UNZ_OK) {
        // A CRC mismatch reported on closing still returns the data.
        pBlock = ReadCurrentEntry(zip, static_cast<uLong>(info.uncompressed_size), pSize);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return pBlock;
}
