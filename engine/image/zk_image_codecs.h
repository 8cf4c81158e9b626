#pragma once
#include <initializer_list>
#include <string>
#include "engine/image/zk_image_codec.h"

class ZKFile;

// The four codecs. Each also decodes from a file that is already open (the
// Decode functions read from the current position and do not close the file);
// name is used only in log lines.

class ZKImageCodecBMP : public ZKImageCodec {
public:
    ZKImageCodecBMP();
    ~ZKImageCodecBMP() override;
    void Release() override;
    bool CanLoad(const std::string& name) override;
    ZKImage* LoadImage(const std::string& name) override;
    // One file per level: name for level 0, "mip_<i>_" + name for level i.
    bool SaveImage(const std::string& name, ZKImage* pImage) override;

    static ZKImage* Decode(ZKFile* pFile, const std::string& name);
};

class ZKImageCodecJPG : public ZKImageCodec {
public:
    ZKImageCodecJPG();
    ~ZKImageCodecJPG() override;
    void Release() override;
    bool CanLoad(const std::string& name) override;
    ZKImage* LoadImage(const std::string& name) override;
    bool SaveImage(const std::string& name, ZKImage* pImage) override;

    static ZKImage* Decode(ZKFile* pFile, const std::string& name);
};

class ZKImageCodecPNG : public ZKImageCodec {
public:
    ZKImageCodecPNG();
    ~ZKImageCodecPNG() override;
    void Release() override;
    bool CanLoad(const std::string& name) override;
    ZKImage* LoadImage(const std::string& name) override;
    bool SaveImage(const std::string& name, ZKImage* pImage) override;

    static ZKImage* Decode(ZKFile* pFile, const std::string& name);
};

class ZKImageCodecTGA : public ZKImageCodec {
public:
    ZKImageCodecTGA();
    ~ZKImageCodecTGA() override;
    void Release() override;
    bool CanLoad(const std::string& name) override;
    ZKImage* LoadImage(const std::string& name) override;
    bool SaveImage(const std::string& name, ZKImage* pImage) override;

    // Decodes a whole TGA file held in memory.
    static ZKImage* Decode(const unsigned char* pData, size_t size, const std::string& name);
};

// The four together, for a program that reads every picture format of the
// game's data. The set must outlive the manager it is registered with.
struct ZKImageCodecSet {
    ZKImageCodecBMP bmp;
    ZKImageCodecJPG jpg;
    ZKImageCodecPNG png;
    ZKImageCodecTGA tga;

    void RegisterWith(ZKImageCodecManager& manager) {
        for (ZKImageCodec* pCodec : std::initializer_list<ZKImageCodec*>{&bmp, &jpg, &png, &tga})
            manager.RegisterCodec(pCodec);
    }
};
