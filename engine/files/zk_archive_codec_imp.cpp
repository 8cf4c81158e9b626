/*
 * Recognises and unpacks IMP archives through IMPExtract, called with 1 and no outputs to test a
 * file, and with 0 to fetch a block. Both methods turn overlong names away before the call, and a
 * failed extraction yields null.
 */
#include "engine/files/zk_archive_codec.h"
#include "engine/files/zk_imp.h"

namespace {

// The reader's name buffers hold 255 characters and a terminator.
const size_t kMaxName = 255;

}  // namespace

bool ZKArchiveCodecIMP::IsArchive(const std::string& path) {
    if (path.size() > kMaxName) return false;
    return IMPExtract(path.c_str(), 1, nullptr, nullptr, nullptr) == IMP_OK;
}

void* ZKArchiveCodecIMP::Load(const std::string& archivePath, const std::string& fileName,
                              int* pSize) {
    if (archivePath.size() > kMaxName || fileName.size() > kMaxName) return nullptr;
    void* pBlock = nullptr;
    if (IMPExtract(archivePath.c_str(), 0, &pBlock, fileName.c_str(), pSize) != IMP_OK) return nullptr;
    return pBlock;
}
