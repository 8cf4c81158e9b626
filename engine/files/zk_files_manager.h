#pragma once
#include <string>
#include <vector>
#include "engine/core/zk_object.h"
#include "engine/files/zk_file.h"

class ZKArchiveCodec;

// One archive found by the scan, with the codec that accepted it (not owned).
struct ZKArchiveStorage {
    std::string m_Path;
    ZKArchiveCodec* m_Codec = nullptr;
};

// Turns names into files: looked up under the search path, then by the plain
// name, then in every archive found under the search path, in scan order.
class ZKFilesManager : public ZKObject {
public:
    ZKFilesManager() = default;
    ~ZKFilesManager() override;
    void Release() override;
    void Serialize() override;

    // A new file the caller owns (Close, then delete), or null; pReason, when
    // given, says why a file could not be opened for writing.
    ZKFile* OpenFile(const std::string& name, int mode, std::string* pReason = nullptr);
    bool RegisterCodec(ZKArchiveCodec* pCodec);
    void SetSearchPath(const std::string& path, int recurse);

    const std::string& GetSearchPath() const { return m_SearchPath; }
    const std::vector<ZKArchiveCodec*>& GetCodecs() const { return m_Codecs; }
    const std::vector<ZKArchiveStorage>& GetStorages() const { return m_Storages; }

    std::string m_SearchPath;
    std::vector<ZKArchiveCodec*> m_Codecs;

private:
    void ScanArchives(const std::string& dir, int recurse);
    void OfferToCodecs(const std::string& path);

    std::vector<ZKArchiveStorage> m_Storages;
};
