#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/core/zk_object.h"
#include "engine/files/zk_file.h"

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
    // Every codec reads the one block of an archived file: the entry is
    // unpacked once per load, however many codecs look at it.
    ZKImage* LoadImage(const std::string& name);

    const std::vector<ZKImageCodec*>& GetCodecs() const { return m_Codecs; }

    // The file for a codec: during a load of that name, a view of the archived
    // file already unpacked for it; else a file of the files manager.
    std::unique_ptr<ZKFile> OpenFile(const std::string& name, int mode);

private:
    ZKImage* LoadWithCodecs(const std::string& name);

    std::vector<ZKImageCodec*> m_Codecs;  // registration order, not owned
    const std::string* m_pLoading = nullptr;  // the name being loaded, null between loads
    std::unique_ptr<ZKFile> m_pArchived;      // its archived file, once unpacked
};

// Opens a picture file through the image codec manager (null when there is no
// files manager or the file is missing; the files manager logs the latter).
std::unique_ptr<ZKFile> ZKOpenImageFile(const std::string& name, int mode);
