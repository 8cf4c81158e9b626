/*
 * Finds files by name on disk or inside archives and returns them as ZKFile objects. Codecs are
 * registered first; SetSearchPath then scans a folder and records each archive together with the
 * codec that recognised it. OpenFile tries the search path, then the plain name and, for reading,
 * the recorded archives in the order they were found.
 */
#include "engine/files/zk_files_manager.h"

#include <memory>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/files/zk_archive_codec.h"
#include "host/fs/fs.h"

namespace {

// Archive paths are kept to what the codecs' fixed name buffers hold.
const size_t kMaxArchivePath = 255;

// An empty folder stays empty, so names remain relative instead of starting at the root.
std::string WithBackslash(const std::string& dir) {
    if (dir.empty() || dir.back() == '\\') return dir;
    return dir + "\\";
}

}  // namespace

ZKFilesManager::~ZKFilesManager() { ZKFilesManager::Release(); }

// Codecs are held as plain pointers and not deleted here; whoever registered them must keep them
// alive until this runs.
void ZKFilesManager::Release() {
    m_Storages.clear();
    m_Codecs.clear();
    m_SearchPath.clear();
}

void ZKFilesManager::Serialize() {
    GetLog()->Info("SERIALIZE::ZKFilesManager: Search path - %s", m_SearchPath.c_str());
    for (ZKArchiveCodec* pCodec : m_Codecs) pCodec->Serialize();
}

// The caller owns the returned file. A failed write reports its cause through pReason, while a
// failed read is logged.
ZKFile* ZKFilesManager::OpenFile(const std::string& name, int mode, std::string* pReason) {
    std::unique_ptr<ZKFile> pFile(new ZKFile);
    if (pFile->OpenDisk(m_SearchPath + name, mode)) return pFile.release();
    // A file under the search path that refuses the write (read-only, a link)
    // fails the save; writing the plain name instead would leave the old file
    // to be read at the next start.
    const bool refused = mode == ZK_FILE_WRITE && host::Exists(m_SearchPath + name);
    if (!refused && pFile->OpenDisk(name, mode)) return pFile.release();
    if (mode == ZK_FILE_WRITE) {
        // Holds the reason of the last attempt: the search path's if that file exists, otherwise
        // the plain name's.
        if (pReason) *pReason = pFile->WriteRefusal();
        return nullptr;
    }
    for (const ZKArchiveStorage& storage : m_Storages) {
        int size = 0;
        void* pBlock = storage.m_Codec->Load(storage.m_Path, name, &size);
        if (pBlock) {
            pFile->AttachMemory(pBlock, size);
            return pFile.release();
        }
    }
    GetLog()->Error("Can't open file %s.", name.c_str());
    return nullptr;
}

// Names must be unique. On false the pointer is not kept.
bool ZKFilesManager::RegisterCodec(ZKArchiveCodec* pCodec) {
    for (const ZKArchiveCodec* pKnown : m_Codecs) {
        if (pKnown->m_Name == pCodec->m_Name) {
            GetLog()->Warning("Archive codec %s was already registered.", pCodec->m_Name.c_str());
            return false;
        }
    }
    m_Codecs.push_back(pCodec);
    return true;
}

void ZKFilesManager::SetSearchPath(const std::string& path, int recurse) {
    m_SearchPath = WithBackslash(path);
    // Only codecs registered by now are offered the files. Archives recorded by an earlier call
    // stay in the list.
    ScanArchives(path, recurse);
}

void ZKFilesManager::ScanArchives(const std::string& dir, int recurse) {
    const std::string folder = WithBackslash(dir);
    std::vector<host::DirEntry> entries;
    // A folder that cannot be listed is skipped without a message.
    if (!host::ListDirectory(folder.empty() ? "." : folder, &entries)) return;
    for (const host::DirEntry& entry : entries) {
        const std::string path = folder + entry.name;
        if (path.size() > kMaxArchivePath) {
            GetLog()->Warning("ZKFilesManager::ScanArchives() Path too long, skipped: %s",
                              path.c_str());
            continue;
        }
        if (entry.isDirectory && recurse) {
            ScanArchives(path, recurse);
        } else if (!entry.isDirectory) {
            OfferToCodecs(path);
        }
    }
}

void ZKFilesManager::OfferToCodecs(const std::string& path) {
    // The loop does not stop at a match, so a file that two codecs accept is recorded once for
    // each.
    for (ZKArchiveCodec* pCodec : m_Codecs) {
        if (!pCodec->IsArchive(path)) continue;
        m_Storages.push_back({path, pCodec});
        GetLog()->Info("Archive %s storage founded. Archive type: %s", path.c_str(),
                       pCodec->m_Name.c_str());
    }
}
