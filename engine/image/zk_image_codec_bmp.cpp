/*
 * Reads and writes uncompressed 24-bit BMP files. Loading checks the headers field by field,
 * compares the pixel size with the bytes left in the file, and only then allocates and reads the
 * block, swapping blue and red in place. Saving writes one file per image level, each put together
 * in memory first. Files are opened through ZKOpenImageFile, so during a load the codec may be
 * reading a view of an archived file.
 */
#include <cstdlib>
#include <memory>
#include <cstring>
#include <vector>
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/files/zk_file.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_bytes.h"
#include "engine/image/zk_image_codecs.h"

namespace {

const int BMP_FILE_HEADER_SIZE = 14;
const int BMP_INFO_HEADER_SIZE = 40;
const int BMP_HEADER_SIZE = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE;
const int BMP_MAX_INFO_HEADER_SIZE = 124;

// Decode relies on this list to keep the header inside its buffer: 124 is the largest size that
// fits there.
bool IsKnownInfoHeaderSize(uint32_t size) {
    return size == 40 || size == 108 || size == 124;
}

// A short read counts as failure, so callers never go on with a partly filled buffer.
bool ReadExactly(ZKFile* pFile, void* pDst, unsigned size) {
    return pFile->Read(pDst, size) == static_cast<int>(size);
}

// The 54 bytes in front of the pixels of one written level.
void FillHeader(unsigned char* p, int width, int height) {
    // Fields not set below stay zero, among them the compression field at info offset 16, which
    // Decode requires to be 0.
    memset(p, 0, BMP_HEADER_SIZE);
    p[0] = 'B';
    p[1] = 'M';
    // A 4 x 2 level has 24 pixel bytes, so the file size field becomes 78.
    const uint32_t pixelBytes = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 3;
    ZKWriteLE32(p + 2, pixelBytes + BMP_HEADER_SIZE);
    ZKWriteLE32(p + 10, BMP_HEADER_SIZE);
    unsigned char* pInfo = p + BMP_FILE_HEADER_SIZE;
    ZKWriteLE32(pInfo, BMP_INFO_HEADER_SIZE);
    ZKWriteLE32(pInfo + 4, static_cast<uint32_t>(width));
    ZKWriteLE32(pInfo + 8, static_cast<uint32_t>(height));
    ZKWriteLE16(pInfo + 12, 1);
    ZKWriteLE16(pInfo + 14, 24);
    ZKWriteLE32(pInfo + 24, 72);
    ZKWriteLE32(pInfo + 28, 72);
}

// B, G, R for every pixel of a level; grey levels are written as three equal bytes.
void FillPixels(unsigned char* pDst, const ZKImageLevel& level, int format) {
    const int bpp = ZKImage::BytesPerPixel(format);
    const size_t count = static_cast<size_t>(level.width) * static_cast<size_t>(level.height);
    const unsigned char* pSrc = level.pixels;
    for (size_t i = 0; i < count; ++i, pSrc += bpp, pDst += 3) {
        if (format == ZK_FORMAT_GRAY) {
            pDst[0] = pDst[1] = pDst[2] = pSrc[0];
        } else {
            pDst[0] = pSrc[2];
            pDst[1] = pSrc[1];
            pDst[2] = pSrc[0];
        }
    }
}

// Level 0 keeps the name; level 2 of sky.bmp becomes mip_2_sky.bmp.
std::string LevelFileName(const std::string& name, int level) {
    if (level == 0) return name;
    return "mip_" + std::to_string(level) + "_" + name;
}

bool SaveLevel(const std::string& name, const ZKImageLevel& level, int format) {
    size_t pixelBytes = 0;
    // The size is always that of RGB, whatever the image's format, since the file holds 3 bytes
    // per pixel. A bad size fails here before any file is opened.
    if (!ZKImage::BlockSize(level.width, level.height, ZK_FORMAT_RGB, &pixelBytes)) return false;
    std::vector<unsigned char> bytes(BMP_HEADER_SIZE + pixelBytes);
    FillHeader(bytes.data(), level.width, level.height);
    FillPixels(bytes.data() + BMP_HEADER_SIZE, level, format);
    const std::unique_ptr<ZKFile> pFile = ZKOpenImageFile(name, ZK_FILE_WRITE);
    if (pFile == nullptr) {
        GetLog()->Error("ZKImageCodecBMP::SaveImage() Can't open %s for writing.", name.c_str());
        return false;
    }
    pFile->Write(bytes.data(), static_cast<int>(bytes.size()));
    return pFile->Close();
}

}  // namespace

ZKImageCodecBMP::ZKImageCodecBMP() {
    m_Extension = "BMP";
    m_Name = "BMPCodec";
}

ZKImageCodecBMP::~ZKImageCodecBMP() {
    ZKImageCodecBMP::Release();
}

void ZKImageCodecBMP::Release() {
    m_Extension.clear();
    m_Name.clear();
}

// Looks at the two signature bytes only; the remaining header checks are left to Decode, so
// LoadImage can still return null after a true here.
bool ZKImageCodecBMP::CanLoad(const std::string& name) {
    const std::unique_ptr<ZKFile> pFile = ZKOpenImageFile(name, ZK_FILE_READ);
    unsigned char magic[2] = {0, 0};
    return pFile && ReadExactly(pFile.get(), magic, 2) && magic[0] == 'B' && magic[1] == 'M';
}

ZKImage* ZKImageCodecBMP::LoadImage(const std::string& name) {
    const std::unique_ptr<ZKFile> pFile = ZKOpenImageFile(name, ZK_FILE_READ);
    return pFile ? Decode(pFile.get(), name) : nullptr;
}

ZKImage* ZKImageCodecBMP::Decode(ZKFile* pFile, const std::string& name) {
    const char* pName = name.c_str();
    // Taken before anything is read, so the later size check has to subtract both headers.
    const long long available = static_cast<long long>(pFile->GetSize()) - pFile->GetPos();
    unsigned char header[BMP_FILE_HEADER_SIZE + BMP_MAX_INFO_HEADER_SIZE];
    if (!ReadExactly(pFile, header, BMP_FILE_HEADER_SIZE) || header[0] != 'B' || header[1] != 'M') {
        GetLog()->Error("ZKImageCodecBMP::LoadImage() %s is not a valid bitmap.", pName);
        return nullptr;
    }
    unsigned char* pInfo = header + BMP_FILE_HEADER_SIZE;
    // The size field is read on its own because it decides how much of the info header follows. It
    // must be checked before the next read, which would otherwise take an arbitrary length into
    // the fixed buffer.
    const bool sizeRead = ReadExactly(pFile, pInfo, 4);
    const uint32_t infoSize = ZKReadLE32(pInfo);
    if (!sizeRead || !IsKnownInfoHeaderSize(infoSize)) {
        GetLog()->Error("ZKImageCodecBMP::LoadImage() Unknown bitmap type. Loading %s failed.", pName);
        return nullptr;
    }
    if (!ReadExactly(pFile, pInfo + 4, infoSize - 4)) {
        GetLog()->Error("ZKImageCodecBMP::LoadImage() %s is truncated.", pName);
        return nullptr;
    }
    const int width = static_cast<int>(ZKReadLE32(pInfo + 4));
    // A negative height, which BMP uses for rows stored top to bottom, turns up here as a negative
    // int and is refused by BlockSize. Positive heights store the bottom row first, just as
    // ZKImageLevel does, so no flip is needed.
    const int height = static_cast<int>(ZKReadLE32(pInfo + 8));
    const uint32_t bitsPerPixel = ZKReadLE16(pInfo + 14);
    const uint32_t compression = ZKReadLE32(pInfo + 16);
    if (compression != 0) {
        GetLog()->Error("ZKImageCodecBMP::LoadImage() Compressed bmp file is not supported. Loading failed. %s", pName);
        return nullptr;
    }
    if (bitsPerPixel != 24) {
        GetLog()->Error("ZKImageCodecBMP::LoadImage() Only 24 bit bmp files supported. Loading failed. %s", pName);
        return nullptr;
    }
    size_t size = 0;
    if (!ZKImage::BlockSize(width, height, ZK_FORMAT_RGB, &size)) {
        GetLog()->Error("ZKImageCodecBMP::LoadImage() Bad bitmap size %d x %d. Loading %s failed.",
                        width, height, pName);
        return nullptr;
    }
    // Done before the allocation, so a short file with large sides in its header costs no memory.
    // A 100 x 100 picture needs 30,000 bytes, so with a 40 byte info header at least 30,054 must
    // have been available.
    if (available - BMP_FILE_HEADER_SIZE - static_cast<long long>(infoSize) < static_cast<long long>(size)) {
        GetLog()->Error("ZKImageCodecBMP::LoadImage() %s is truncated.", pName);
        return nullptr;
    }
    // The block must come from the malloc family, because the image later releases it with free.
    unsigned char* pPixels = static_cast<unsigned char*>(calloc(size, 1));
    if (pPixels == nullptr) {
        GetLog()->Error("ZKImageCodecBMP::LoadImage() Can't allocate %d bytes of memory for image %s.",
                        static_cast<int>(size), pName);
        return nullptr;
    }
    if (!ReadExactly(pFile, pPixels, static_cast<unsigned>(size))) {
        GetLog()->Error("ZKImageCodecBMP::LoadImage() %s is truncated.", pName);
        free(pPixels);
        return nullptr;
    }
    // The size is width x height x 3, so i + 2 stays inside the block on every step.
    for (size_t i = 0; i < size; i += 3) {
        const unsigned char blue = pPixels[i];
        pPixels[i] = pPixels[i + 2];
        pPixels[i + 2] = blue;
    }
    ZKImage* pImage = new ZKImage;
    pImage->GetFormat() = ZK_FORMAT_RGB;
    // From here the image owns the block, and the caller owns the image.
    pImage->GetLevels().push_back(ZKImageLevel{width, height, pPixels});
    return pImage;
}

// Stops at the first level that fails, leaving the files of earlier levels written. An image
// without levels writes nothing and returns true.
bool ZKImageCodecBMP::SaveImage(const std::string& name, ZKImage* pImage) {
    const int format = pImage->GetFormat();
    // Checked once for all levels, since FillPixels steps through its source by this byte count.
    if (ZKImage::BytesPerPixel(format) == 0) {
        GetLog()->Error("ZKImageCodecBMP::SaveImage() Unknown pixel format %d. Saving %s failed.",
                        format, name.c_str());
        return false;
    }
    for (int i = 0; i < pImage->GetLevelCount(); ++i) {
        if (!SaveLevel(LevelFileName(name, i), pImage->GetLevel(i), format)) return false;
    }
    return true;
}
