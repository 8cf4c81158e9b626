/*
 * Decodes a TGA file held in memory: colour-mapped, true-colour or grey, plain or run-length
 * encoded. LoadImage brings the file into memory and Decode wraps the bytes in a TgaReader.
 * CheckHeader has to succeed first, since it sets the pixel sizes, pixel count, colour map and
 * cursor that the later steps use without testing again. Pixels are first stored in the file's
 * blue, green, red order, then swapped in one pass, and the block is handed to a new ZKImage.
 */
#include <cstdlib>
#include <memory>
#include <cstring>
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/files/zk_file.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_bytes.h"
#include "engine/image/zk_image_codecs.h"

namespace {

const size_t TGA_HEADER_SIZE = 18;

// Each run-length type is its plain type plus 8, which lets IsRLE test with a single comparison
// once CheckHeader has refused all other values.
enum TgaImageType {
    TGA_MAPPED = 1,
    TGA_TRUE_COLOR = 2,
    TGA_GRAY = 3,
    TGA_MAPPED_RLE = 9,
    TGA_TRUE_COLOR_RLE = 10,
    TGA_GRAY_RLE = 11,
};

struct TgaHeader {
    unsigned idLength;
    unsigned colorMapType;
    unsigned imageType;
    unsigned mapFirst;
    unsigned mapLength;
    unsigned mapEntryBits;
    int width;
    int height;
    unsigned bitsPerPixel;
    unsigned descriptor;
};

// Needs 18 readable bytes, which CheckHeader makes sure of. The 16-bit fields are little-endian;
// bytes 8 to 11, the image origin, are not kept.
TgaHeader ParseHeader(const unsigned char* p) {
    TgaHeader h;
    h.idLength = p[0];
    h.colorMapType = p[1];
    h.imageType = p[2];
    h.mapFirst = ZKReadLE16(p + 3);
    h.mapLength = ZKReadLE16(p + 5);
    h.mapEntryBits = p[7];
    h.width = static_cast<int>(ZKReadLE16(p + 12));
    h.height = static_cast<int>(ZKReadLE16(p + 14));
    h.bitsPerPixel = p[16];
    h.descriptor = p[17];
    return h;
}

// One TGA being decoded: the file bytes, a read cursor and the output block.
class TgaReader {
public:
    // Keeps the pointers without copying, so the file bytes and the name must outlive the reader.
    TgaReader(const unsigned char* pData, size_t size, const char* pName)
        : m_pData(pData), m_Size(size), m_pName(pName) {}
    // Frees the block on every failed decode; after a successful one the pointer is null and
    // nothing happens.
    ~TgaReader() { free(m_pPixels); }

    ZKImage* Decode();

private:
    // Returns false so that a check can log and leave in one statement.
    bool Fail(const char* pWhat) {
        GetLog()->Error("ZKImageCodecTGA::LoadImage() %s: %s", m_pName, pWhat);
        return false;
    }
    bool CheckHeader();
    bool CheckColorMap();
    // Comparing with the remainder avoids overflow in m_Pos + count. It needs m_Pos <= m_Size,
    // which holds because CheckHeader refuses shorter files and the cursor advances only over
    // bytes already checked.
    bool Has(size_t count) const { return count <= m_Size - m_Pos; }
    bool ReadPixels();
    bool ReadPixelsRLE();
    void StorePixel(const unsigned char* pFilePixel, size_t index);
    void SwapRedBlue();
    bool IsMapped() const { return m_Header.imageType == TGA_MAPPED || m_Header.imageType == TGA_MAPPED_RLE; }
    bool IsRLE() const { return m_Header.imageType >= TGA_MAPPED_RLE; }

    const unsigned char* m_pData;
    size_t m_Size;
    const char* m_pName;
    size_t m_Pos = TGA_HEADER_SIZE;
    TgaHeader m_Header = {};
    size_t m_FileBpp = 0;   // bytes of one pixel in the file
    size_t m_OutBpp = 0;    // bytes of one pixel in the image
    size_t m_PixelCount = 0;
    // Points into the file bytes and is not owned; non-null only for mapped images, which is how
    // the pixel readers recognise them.
    const unsigned char* m_pMap = nullptr;
    unsigned char* m_pPixels = nullptr;
};

bool TgaReader::CheckHeader() {
    if (m_Size < TGA_HEADER_SIZE) return Fail("the file is shorter than its header");
    m_Header = ParseHeader(m_pData);
    const TgaHeader& h = m_Header;
    // An ID field would sit between the header and the map or pixels, while the cursor starts
    // right after the header.
    if (h.idLength != 0) return Fail("image-ID fields are not supported");
    const unsigned type = h.imageType;
    if (type == TGA_MAPPED || type == TGA_MAPPED_RLE) {
        if (!CheckColorMap()) return false;
        m_OutBpp = 3;
    } else if (type == TGA_TRUE_COLOR || type == TGA_TRUE_COLOR_RLE) {
        if (h.bitsPerPixel != 16 && h.bitsPerPixel != 24 && h.bitsPerPixel != 32)
            return Fail("unsupported bit depth");
        // 16-bit pixels grow to three bytes, their top bit being dropped; only 32-bit ones keep an
        // alpha byte.
        m_OutBpp = h.bitsPerPixel == 32 ? 4 : 3;
    } else if (type == TGA_GRAY || type == TGA_GRAY_RLE) {
        if (h.bitsPerPixel != 8) return Fail("unsupported bit depth");
        m_OutBpp = 1;
    } else {
        return Fail("unsupported image type");
    }
    if (!IsMapped() && h.colorMapType != 0) return Fail("colour maps are supported only on mapped images");
    // The depth checks above leave 1, 2, 3 or 4 here, so the division further down never meets a
    // zero.
    m_FileBpp = h.bitsPerPixel / 8;
    size_t size = 0;
    // One byte per pixel in the grey format makes the returned size the pixel count.
    if (!ZKImage::BlockSize(h.width, h.height, ZK_FORMAT_GRAY, &size)) return Fail("the picture is empty or too large");
    m_PixelCount = size;
    // Checked before the pixel block is allocated: a packet of 1 + m_FileBpp
    // bytes gives at most 128 pixels.
    const size_t left = m_Size - m_Pos;
    // For plain data this is the full bounds check that ReadPixels relies on. For run-length data
    // it is only a lower bound: 640 x 480 at 24 bits is 307200 pixels, at least 2400 packets of 4
    // bytes, so fewer than 9600 bytes are refused; ReadPixelsRLE still checks each packet.
    if (IsRLE() ? m_PixelCount / 128 > left / (1 + m_FileBpp) : m_PixelCount > left / m_FileBpp)
        return Fail("the pixels run past the end of the file");
    return true;
}

bool TgaReader::CheckColorMap() {
    const TgaHeader& h = m_Header;
    if (h.colorMapType != 1 || h.mapEntryBits != 24) return Fail("unsupported colour map");
    if (h.mapFirst != 0 || h.mapLength == 0) return Fail("unsupported colour map");
    if (h.bitsPerPixel != 8) return Fail("unsupported bit depth");
    const size_t mapBytes = static_cast<size_t>(h.mapLength) * 3;
    if (!Has(mapBytes)) return Fail("the colour map runs past the end of the file");
    m_pMap = m_pData + m_Pos;
    // Puts the cursor on the first pixel, so the size check in CheckHeader counts pixel bytes
    // alone.
    m_Pos += mapBytes;
    return true;
}

// Writes one file pixel as B, G, R (or B, G, R, A, or grey) at pixel index.
void TgaReader::StorePixel(const unsigned char* pFilePixel, size_t index) {
    unsigned char* pOut = m_pPixels + index * m_OutBpp;
    if (m_pMap != nullptr) {
        // The callers have compared the index with mapLength. Index 2 copies map bytes 6 to 8.
        memcpy(pOut, m_pMap + static_cast<size_t>(pFilePixel[0]) * 3, 3);
    } else if (m_FileBpp == 2) {
        // Five bits per colour, blue lowest. Multiplying by 8 maps 31 to 248, so 0x7C00 gives blue
        // 0, green 0, red 248.
        const uint32_t v = ZKReadLE16(pFilePixel);
        pOut[0] = static_cast<unsigned char>((v & 0x1F) * 8);
        pOut[1] = static_cast<unsigned char>(((v >> 5) & 0x1F) * 8);
        pOut[2] = static_cast<unsigned char>(((v >> 10) & 0x1F) * 8);
    } else {
        // File and output pixels have the same size here: 1, 3 or 4 bytes.
        memcpy(pOut, pFilePixel, m_OutBpp);
    }
}

bool TgaReader::ReadPixels() {
    // Grey, 24-bit and 32-bit pixels already have the output layout; mapped and 16-bit ones need
    // converting one by one.
    if (m_pMap == nullptr && m_FileBpp == m_OutBpp) {
        memcpy(m_pPixels, m_pData + m_Pos, m_PixelCount * m_OutBpp);  // sizes checked with the header
        return true;
    }
    for (size_t i = 0; i < m_PixelCount; ++i) {
        const unsigned char* pFilePixel = m_pData + m_Pos + i * m_FileBpp;
        if (m_pMap != nullptr && pFilePixel[0] >= m_Header.mapLength) return Fail("colour index outside the map");
        StorePixel(pFilePixel, i);
    }
    return true;
}

bool TgaReader::ReadPixelsRLE() {
    size_t done = 0;
    while (done < m_PixelCount) {
        if (!Has(1)) return Fail("the run-length data end early");
        const unsigned packet = m_pData[m_Pos++];
        // The low seven bits hold the count less one, the top bit marks a repeat: 0x83 is one
        // pixel value used four times, 0x03 is four separate pixels.
        const size_t count = (packet & 0x7F) + 1;
        const bool repeat = (packet & 0x80) != 0;
        // Protects the output block. A packet may run across the end of a row, since only the
        // whole image is counted.
        if (count > m_PixelCount - done) return Fail("a run-length packet overruns the image");
        const size_t valueBytes = repeat ? m_FileBpp : count * m_FileBpp;
        if (!Has(valueBytes)) return Fail("the run-length data end early");
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* pFilePixel = m_pData + m_Pos + (repeat ? 0 : i * m_FileBpp);
            if (m_pMap != nullptr && pFilePixel[0] >= m_Header.mapLength) return Fail("colour index outside the map");
            StorePixel(pFilePixel, done + i);
        }
        m_Pos += valueBytes;
        // A count is at least 1, so the loop always moves forward.
        done += count;
    }
    return true;
}

// B, G, R(, A) to R, G, B(, A); the stride is a constant so the loop vectorises.
template <size_t STRIDE>
void SwapFirstAndThird(unsigned char* pPixels, size_t count) {
    // With a stride of 4 the alpha byte at i + 3 stays where it is.
    for (size_t i = 0; i < count * STRIDE; i += STRIDE) {
        const unsigned char blue = pPixels[i];
        pPixels[i] = pPixels[i + 2];
        pPixels[i + 2] = blue;
    }
}

void TgaReader::SwapRedBlue() {
    if (m_OutBpp == 3) SwapFirstAndThird<3>(m_pPixels, m_PixelCount);
    if (m_OutBpp == 4) SwapFirstAndThird<4>(m_pPixels, m_PixelCount);
}

ZKImage* TgaReader::Decode() {
    if (!CheckHeader()) return nullptr;
    m_pPixels = static_cast<unsigned char*>(malloc(m_PixelCount * m_OutBpp));
    if (m_pPixels == nullptr) {
        Fail("out of memory");
        return nullptr;
    }
    // A half-filled block is left to the destructor.
    if (!(IsRLE() ? ReadPixelsRLE() : ReadPixels())) return nullptr;
    SwapRedBlue();
    ZKImage* pImage = new ZKImage;
    pImage->GetFormat() = m_OutBpp == 4 ? ZK_FORMAT_RGBA : m_OutBpp == 3 ? ZK_FORMAT_RGB : ZK_FORMAT_GRAY;
    pImage->GetLevels().push_back(ZKImageLevel{m_Header.width, m_Header.height, m_pPixels});
    // The image level holds the block now; without this the destructor would free it under the
    // image.
    m_pPixels = nullptr;
    if (m_Header.descriptor & 0xF0) pImage->FlipVertical();
    return pImage;
}

}  // namespace

ZKImageCodecTGA::ZKImageCodecTGA() {
    m_Extension = "TGA";
    m_Name = "TGACodec";
}

ZKImageCodecTGA::~ZKImageCodecTGA() {
    ZKImageCodecTGA::Release();
}

void ZKImageCodecTGA::Release() {
    m_Extension.clear();
    m_Name.clear();
}

bool ZKImageCodecTGA::CanLoad(const std::string&) {
    return false;
}

ZKImage* ZKImageCodecTGA::LoadImage(const std::string& name) {
    const std::unique_ptr<ZKFile> pFile = ZKOpenImageFile(name, ZK_FILE_READ);
    if (pFile == nullptr) return nullptr;
    pFile->LoadToMemory();
    const unsigned char* pData = static_cast<const unsigned char*>(pFile->GetMemPtr());
    // Null with a non-zero size means loading failed. An empty file goes on and is refused by
    // CheckHeader as too short.
    if (pData == nullptr && pFile->GetSize() > 0) {
        GetLog()->Error("ZKImageCodecTGA::LoadImage() %s could not be read into memory.", name.c_str());
        return nullptr;
    }
    // The bytes belong to pFile, which stays alive until Decode has returned.
    return Decode(pData, static_cast<size_t>(pFile->GetSize()), name);
}

bool ZKImageCodecTGA::SaveImage(const std::string&, ZKImage*) {
    return false;
}

ZKImage* ZKImageCodecTGA::Decode(const unsigned char* pData, size_t size, const std::string& name) {
    // A null pointer forces the size to 0, so CheckHeader stops before reading through it.
    TgaReader reader(pData, pData ? size : 0, name.c_str());
    return reader.Decode();
}
