#pragma once
#include <string>
#include "engine/core/zk_object.h"

// Tells whether a file is an archive of one kind and takes one named file out of
// it. The block returned by Load is allocated with malloc and owned by the caller.
class ZKArchiveCodec : public ZKObject {
public:
    void Release() override = 0;
    void Serialize() override;
    virtual bool IsArchive(const std::string& path) = 0;
    virtual void* Load(const std::string& archivePath, const std::string& fileName, int* pSize) = 0;

    std::string m_Name;
};

class ZKArchiveCodecZIP : public ZKArchiveCodec {
public:
    ZKArchiveCodecZIP() { m_Name = "ZIP"; }
    ~ZKArchiveCodecZIP() override { ZKArchiveCodecZIP::Release(); }
    void Release() override {}
    bool IsArchive(const std::string& path) override;
    void* Load(const std::string& archivePath, const std::string& fileName, int* pSize) override;
};

class ZKArchiveCodecIMP : public ZKArchiveCodec {
public:
    ZKArchiveCodecIMP() { m_Name = "IMP"; }
    ~ZKArchiveCodecIMP() override { ZKArchiveCodecIMP::Release(); }
    void Release() override {}
    bool IsArchive(const std::string& path) override;
    void* Load(const std::string& archivePath, const std::string& fileName, int* pSize) override;
};
