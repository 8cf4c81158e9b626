#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/core/zk_object.h"

class ZKFile;
class ZKImage;

// Reads (and for BMP writes) one picture format. Codecs keep no state between
// calls; each call opens the file anew through the files manager.
class ZKImageCodec : public ZKObject {
public:
    void Release() override = 0;
    void Serialize() override {}
    // True when the file's content is this codec's format.
    virtual bool CanLoad(const std::string& name) = 0;
    // A new image the caller owns, or null.
    virtual ZKImage* LoadImage(const std::string& name) = 0;
    virtual bool SaveImage(const std::string& name, ZKImage* pImage) = 0;

    std::string m_Extension;  // upper case, without the dot
    std::string m_Name;
};

// Picks the codec for a file name: by extension first, then by content.
class ZKImageCodecManager : public ZKObject {
public:
    ZKImageCodecManager() = default;
    ~ZKImageCodecManager() override;
    void Release() override;
    void Serialize() override {}

    bool RegisterCodec(ZKImageCodec* pCodec);
    ZKImage* LoadImage(const std::string& name);

    const std::vector<ZKImageCodec*>& GetCodecs() const { return m_Codecs; }

private:
    std::vector<ZKImageCodec*> m_Codecs;  // registration order, not owned
};

// Opens a picture file through the files manager (null when there is no
// manager or the file is missing; the manager logs the latter).
std::unique_ptr<ZKFile> ZKOpenImageFile(const std::string& name, int mode);
