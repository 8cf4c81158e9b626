/*
 * Decodes PNG files through libpng into one block of 8-bit samples, bottom row first, as grey, RGB
 * or RGBA. Decode consumes the signature, then DecodePng reads the header, checks the size, sets
 * up conversions and lets libpng write each row straight into the block. Once the jump is set, any
 * error, from libpng or raised here with png_error, lands in one cleanup branch that frees what
 * was allocated. On success the block travels through PngResult into the single level of a new
 * ZKImage.
 */
#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <png.h>
#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/files/zk_file.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codecs.h"

// libpng reports errors by longjmp to png_jmpbuf; DecodePng, which sets the
// jump, holds only plain C data in its frame.

namespace {

const int PNG_SIGNATURE_SIZE = 8;
const double PNG_SCREEN_GAMMA = 2.2;
// Times the screen gamma this gives about 1.0, so a file without a gAMA chunk keeps its sample
// values practically unchanged.
const double PNG_DEFAULT_FILE_GAMMA = 0.45455;

struct PngResult {
    int width;
    int height;
    int format;
    unsigned char* pPixels;
};

// Must not return: libpng relies on the error handler leaving by a jump. The error pointer is the
// file name that DecodePng passed at creation.
void OnPngError(png_structp pPng, png_const_charp pMessage) {
    const char* pName = static_cast<const char*>(png_get_error_ptr(pPng));
    GetLog()->Error("ZKImageCodecPNG::LoadImage() %s: %s", pName, pMessage);
    png_longjmp(pPng, 1);
}

void OnPngWarning(png_structp pPng, png_const_charp pMessage) {
    const char* pName = static_cast<const char*>(png_get_error_ptr(pPng));
    GetLog()->Warning("ZKImageCodecPNG::LoadImage() %s: %s", pName, pMessage);
}

// A read callback has no return value, so a short read is reported through png_error. The size
// test keeps the cast to int from turning negative.
void ReadFromFile(png_structp pPng, png_bytep pDst, png_size_t size) {
    ZKFile* pFile = static_cast<ZKFile*>(png_get_io_ptr(pPng));
    if (size > 0x7FFFFFFF || pFile->Read(pDst, static_cast<unsigned>(size)) != static_cast<int>(size))
        png_error(pPng, "file is truncated");
}

// Moves the file on by eight bytes, which DecodePng counts on when it calls png_set_sig_bytes.
bool HasSignature(ZKFile* pFile) {
    png_byte signature[PNG_SIGNATURE_SIZE];
    if (pFile->Read(signature, PNG_SIGNATURE_SIZE) != PNG_SIGNATURE_SIZE) return false;
    return png_sig_cmp(signature, 0, PNG_SIGNATURE_SIZE) == 0;
}

// Has to run after png_read_info, which supplies the header values, and before
// png_read_update_info, which puts the requests into effect.
void SetTransformations(png_structp pPng, png_infop pInfo) {
    const int bitDepth = png_get_bit_depth(pPng, pInfo);
    const int colorType = png_get_color_type(pPng, pInfo);
    if (bitDepth == 16) png_set_strip_16(pPng);
    if (colorType == PNG_COLOR_TYPE_PALETTE && bitDepth <= 8) png_set_palette_to_rgb(pPng);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(pPng);
    // Transparency adds a channel: grey becomes grey + alpha, RGB or an expanded palette becomes
    // RGBA.
    if (png_get_valid(pPng, pInfo, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(pPng);
    double fileGamma = 0.0;
    if (png_get_gAMA(pPng, pInfo, &fileGamma))
        png_set_gamma(pPng, PNG_SCREEN_GAMMA, fileGamma);
    else
        png_set_gamma(pPng, PNG_SCREEN_GAMMA, PNG_DEFAULT_FILE_GAMMA);
    // Lets png_read_image merge the passes of an interlaced file into whole rows; it loops over
    // them itself, so the returned pass count is not needed.
    png_set_interlace_handling(pPng);
}

int FormatOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
        // Grey + alpha counts as grey because DropAlpha has removed the alpha by the time the
        // format is asked for.
        case PNG_COLOR_TYPE_GRAY_ALPHA: return ZK_FORMAT_GRAY;
        case PNG_COLOR_TYPE_RGB_ALPHA: return ZK_FORMAT_RGBA;
        default: return ZK_FORMAT_RGB;
    }
}

// Bytes per pixel the transformed rows must have; 0 for a layout we cannot keep.
size_t ChannelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
        // No real row has 0 channels, so the comparison in DecodePng refuses the type.
        default: return 0;
    }
}

// Keeps the grey byte of every grey + alpha pixel, in place.
void DropAlpha(unsigned char* pPixels, size_t pixelCount) {
    // Going forward is essential: index i never passes 2 * i, so no grey byte is overwritten
    // before it is read. G0 A0 G1 A1 becomes G0 G1.
    for (size_t i = 0; i < pixelCount; ++i) pPixels[i] = pPixels[2 * i];
}

bool DecodePng(ZKFile* pFile, const char* pName, PngResult* pResult) {
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(pName),
                                              OnPngError, OnPngWarning);
    if (pPng == nullptr) return false;
    png_infop pInfo = png_create_info_struct(pPng);
    if (pInfo == nullptr) {
        png_destroy_read_struct(&pPng, nullptr, nullptr);
        return false;
    }
    // Both are assigned after setjmp and read after a longjmp; without volatile their values would
    // be indeterminate there. Starting at null makes free harmless for an early error.
    unsigned char* volatile pPixels = nullptr;
    png_bytep* volatile pRows = nullptr;
    if (setjmp(png_jmpbuf(pPng))) {
        free(pRows);
        free(pPixels);
        png_destroy_read_struct(&pPng, &pInfo, nullptr);
        return false;
    }
    png_set_user_limits(pPng, ZK_IMAGE_MAX_SIDE, ZK_IMAGE_MAX_SIDE);
    png_set_read_fn(pPng, pFile, ReadFromFile);
    // Without this libpng would look for the signature in the bytes that follow it.
    png_set_sig_bytes(pPng, PNG_SIGNATURE_SIZE);
    png_read_info(pPng, pInfo);
    if (!ZKImage::FitsLimits(png_get_image_width(pPng, pInfo), png_get_image_height(pPng, pInfo)))
        png_error(pPng, "the picture is too large");
    SetTransformations(pPng, pInfo);
    // From here the getters describe the converted rows, not the file, so colour type and depth
    // are asked for again.
    png_read_update_info(pPng, pInfo);
    const int width = static_cast<int>(png_get_image_width(pPng, pInfo));
    const int height = static_cast<int>(png_get_image_height(pPng, pInfo));
    const int colorType = png_get_color_type(pPng, pInfo);
    const size_t channels = png_get_channels(pPng, pInfo);
    const size_t rowBytes = png_get_rowbytes(pPng, pInfo);
    // With the one-byte grey format this becomes the pixel count, which DropAlpha needs later.
    size_t size = 0;
    if (!ZKImage::BlockSize(width, height, ZK_FORMAT_GRAY, &size) || png_get_bit_depth(pPng, pInfo) != 8 ||
        channels != ChannelsOf(colorType) || rowBytes != channels * static_cast<size_t>(width))
        png_error(pPng, "unsupported pixel layout");
    pPixels = static_cast<unsigned char*>(malloc(rowBytes * height));
    pRows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * height));
    if (pPixels == nullptr || pRows == nullptr) png_error(pPng, "out of memory");
    // Row 0 of the file is the top one and goes last in the block: with height 3, rows 0, 1, 2
    // point at block rows 2, 1, 0.
    for (int i = 0; i < height; ++i) pRows[i] = pPixels + static_cast<size_t>(height - 1 - i) * rowBytes;
    png_read_image(pPng, pRows);
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(pPng, nullptr);
    free(pRows);
    png_destroy_read_struct(&pPng, &pInfo, nullptr);
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) DropAlpha(pPixels, size);
    pResult->width = width;
    pResult->height = height;
    pResult->format = FormatOf(colorType);
    pResult->pPixels = pPixels;
    return true;
}

}  // namespace

ZKImageCodecPNG::ZKImageCodecPNG() {
    m_Extension = "PNG";
    m_Name = "PNGCodec";
}

ZKImageCodecPNG::~ZKImageCodecPNG() {
    ZKImageCodecPNG::Release();
}

void ZKImageCodecPNG::Release() {
    m_Extension.clear();
    m_Name.clear();
}

// Looks at the signature only; a damaged PNG passes here and fails in LoadImage.
bool ZKImageCodecPNG::CanLoad(const std::string& name) {
    const std::unique_ptr<ZKFile> pFile = ZKOpenImageFile(name, ZK_FILE_READ);
    return pFile && HasSignature(pFile.get());
}

ZKImage* ZKImageCodecPNG::LoadImage(const std::string& name) {
    const std::unique_ptr<ZKFile> pFile = ZKOpenImageFile(name, ZK_FILE_READ);
    return pFile ? Decode(pFile.get(), name) : nullptr;
}

bool ZKImageCodecPNG::SaveImage(const std::string&, ZKImage*) {
    return false;
}

ZKImage* ZKImageCodecPNG::Decode(ZKFile* pFile, const std::string& name) {
    if (!HasSignature(pFile)) {
        GetLog()->Error("ZKImageCodecPNG::LoadImage() %s is not a PNG file.", name.c_str());
        return nullptr;
    }
    PngResult result = {0, 0, ZK_FORMAT_RGB, nullptr};
    if (!DecodePng(pFile, name.c_str(), &result)) return nullptr;
    ZKImage* pImage = new ZKImage;
    pImage->GetFormat() = result.format;
    pImage->GetLevels().push_back(ZKImageLevel{result.width, result.height, result.pPixels});
    return pImage;
}
