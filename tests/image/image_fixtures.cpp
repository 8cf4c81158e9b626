/*
 * Builds the inputs of the image tests and reads levels back as bytes. BMP and TGA headers are
 * written field by field through PutLE, while PNG and JPEG come from libpng and libjpeg writing to
 * memory. JpegClaiming and PngClaiming encode a small valid picture first, then patch the sides in
 * its header, so their offsets depend on the layout the encoders emit.
 */
#include "tests/image/image_fixtures.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace zkimagetest {

void AddLevel(ZKImage* pImage, int width, int height, const Bytes& pixels) {
    // An empty list still gets a one-byte block. The sides are not checked against the byte count,
    // so a test may claim 8192 x 4096 over a single byte as long as nothing reads the pixels.
    unsigned char* pBlock = static_cast<unsigned char*>(malloc(pixels.size() ? pixels.size() : 1));
    if (!pixels.empty()) memcpy(pBlock, pixels.data(), pixels.size());
    pImage->GetLevels().push_back(ZKImageLevel{width, height, pBlock});
}

Bytes LevelBytes(const ZKImage& image, int level) {
    const ZKImageLevel& l = image.GetLevel(level);
    // The byte count follows the image's current format, which must match how the block was
    // filled. The cast comes first so that the product is not computed in int.
    const size_t size = static_cast<size_t>(l.width) * l.height * ZKImage::BytesPerPixel(image.GetFormat());
    return Bytes(l.pixels, l.pixels + size);
}

// Low byte first: 54 in 4 bytes is hex 36 00 00 00. Higher bits are cut off, and bytes must not
// exceed 4 or the shift is undefined.
static void PutLE(std::string* pOut, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) pOut->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string MakeBmp(int width, int height, const Bytes& pixels, int infoSize, int bitsPerPixel,
                    int compression) {
    std::string out = "BM";
    PutLE(&out, static_cast<unsigned>(14 + infoSize + pixels.size()), 4);
    PutLE(&out, 0, 4);
    PutLE(&out, static_cast<unsigned>(14 + infoSize), 4);
    PutLE(&out, static_cast<unsigned>(infoSize), 4);
    PutLE(&out, static_cast<unsigned>(width), 4);
    PutLE(&out, static_cast<unsigned>(height), 4);
    PutLE(&out, 1, 2);
    PutLE(&out, static_cast<unsigned>(bitsPerPixel), 2);
    PutLE(&out, static_cast<unsigned>(compression), 4);
    // The info fields above take 20 bytes and zeros fill the rest, 20 of them for the usual 40.
    // The condition keeps a smaller infoSize from turning into a huge size_t.
    out.append(static_cast<size_t>(infoSize > 20 ? infoSize - 20 : 0), '\0');
    out.append(pixels.begin(), pixels.end());
    return out;
}

std::string MakeTga(const TgaFields& f, const Bytes& body) {
    std::string out;
    PutLE(&out, static_cast<unsigned>(f.idLength), 1);
    PutLE(&out, static_cast<unsigned>(f.colorMapType), 1);
    PutLE(&out, static_cast<unsigned>(f.imageType), 1);
    PutLE(&out, static_cast<unsigned>(f.mapFirst), 2);
    PutLE(&out, static_cast<unsigned>(f.mapLength), 2);
    PutLE(&out, static_cast<unsigned>(f.mapEntryBits), 1);
    PutLE(&out, 0, 4);  // x and y origin
    PutLE(&out, static_cast<unsigned>(f.width), 2);
    PutLE(&out, static_cast<unsigned>(f.height), 2);
    PutLE(&out, static_cast<unsigned>(f.bitsPerPixel), 1);
    PutLE(&out, static_cast<unsigned>(f.descriptor), 1);
    out.append(body.begin(), body.end());
    return out;
}

static void AppendPng(png_structp pPng, png_bytep pData, png_size_t size) {
    std::string* pOut = static_cast<std::string*>(png_get_io_ptr(pPng));
    pOut->append(reinterpret_cast<const char*>(pData), size);
}

// Passing null instead would select libpng's default flush, which treats the io pointer as a
// FILE*, and here it is a std::string.
static void FlushNothing(png_structp) {}

static void SetPngChunks(png_structp pPng, png_infop pInfo, const PngLayout& layout) {
    // The header comes first because libpng judges the palette and transparency by its colour
    // type.
    png_set_IHDR(pPng, pInfo, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) {
        std::vector<png_color> colours(layout.palette.size() / 3);
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = png_color{layout.palette[3 * i], layout.palette[3 * i + 1], layout.palette[3 * i + 2]};
        png_set_PLTE(pPng, pInfo, colours.data(), static_cast<int>(colours.size()));
    }
    if (!layout.transparency.empty()) {
        if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(pPng, pInfo, layout.transparency.data(), static_cast<int>(layout.transparency.size()),
                         nullptr);
        } else {
            png_color_16 key = {};
            const Bytes& t = layout.transparency;
            // Samples are big-endian pairs: {0, 1, 0, 2, 0, 3} gives red 1, green 2, blue 3. A
            // grey key needs two bytes, {0, 5} for 5.
            key.gray = static_cast<png_uint_16>(t[0] << 8 | t[1]);
            if (t.size() >= 6) {
                key.red = key.gray;
                key.green = static_cast<png_uint_16>(t[2] << 8 | t[3]);
                key.blue = static_cast<png_uint_16>(t[4] << 8 | t[5]);
            }
            png_set_tRNS(pPng, pInfo, nullptr, 0, &key);
        }
    }
    if (layout.gamma > 0.0) png_set_gAMA(pPng, pInfo, layout.gamma);
}

std::string MakePng(const PngLayout& layout) {
    std::string out;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    // libpng reports errors by jumping back here, so this must stand before the writing calls; a
    // failed encode then returns an empty string.
    if (setjmp(png_jmpbuf(pPng))) {
        png_destroy_write_struct(&pPng, &pInfo);
        return std::string();
    }
    png_set_write_fn(pPng, &out, AppendPng, FlushNothing);
    SetPngChunks(pPng, pInfo, layout);
    png_write_info(pPng, pInfo);
    const size_t rowBytes = layout.rows.size() / static_cast<size_t>(layout.height);
    std::vector<png_bytep> rows(static_cast<size_t>(layout.height));
    for (int i = 0; i < layout.height; ++i)
        rows[i] = const_cast<png_bytep>(layout.rows.data() + static_cast<size_t>(i) * rowBytes);
    // Handing over all rows at once lets png_write_image run the seven Adam7 passes itself when
    // the layout is interlaced.
    png_write_image(pPng, rows.data());
    png_write_end(pPng, pInfo);
    png_destroy_write_struct(&pPng, &pInfo);
    return out;
}

std::string MakeJpeg(int width, int height, int components, const Bytes& pixels, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // Set before jpeg_create_compress, which may already report errors; the standard handler ends
    // the process on a fatal one.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* pOut = nullptr;
    unsigned long outSize = 0;
    // Given a null buffer, libjpeg allocates one and grows it; pOut and outSize are final only
    // after jpeg_finish_compress, and the buffer is then freed here.
    jpeg_mem_dest(&info, &pOut, &outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    // Must precede jpeg_set_defaults, which picks the file's colour space and sampling from it.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string result(reinterpret_cast<const char*>(pOut), outSize);
    free(pOut);
    return result;
}

static void PutBE16(std::string* pBytes, size_t at, unsigned value) {
    (*pBytes)[at] = static_cast<char>(value >> 8);
    (*pBytes)[at + 1] = static_cast<char>(value);
}

static void PutBE32(std::string* pBytes, size_t at, unsigned value) {
    PutBE16(pBytes, at, value >> 16);
    PutBE16(pBytes, at + 2, value & 0xFFFF);
}

std::string JpegClaiming(bool progressive, unsigned width, unsigned height) {
    std::string bytes = MakeJpeg(16, 16, 3, Gradient(16, 16, 3), progressive);
    // The frame header (FF C0 or FF C2): length, precision, height, width, then
    // per component its id and sampling factors.
    const size_t sof = bytes.find(progressive ? "\xFF\xC2" : "\xFF\xC0");
    if (sof == std::string::npos) return std::string();
    PutBE16(&bytes, sof + 5, height);
    PutBE16(&bytes, sof + 7, width);
    // The other two components are 1 x 1 already, so after this none is subsampled against
    // another.
    bytes[sof + 11] = 0x11;  // the first component's sampling factors, 2 x 2 before
    return bytes;
}

std::string PngClaiming(unsigned width, unsigned height) {
    PngLayout layout;
    layout.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    layout.rows = Bytes(4, 0);
    std::string bytes = MakePng(layout);
    PutBE32(&bytes, 16, width);
    PutBE32(&bytes, 20, height);
    // The 17 bytes are the chunk type and 13 header bytes. With the old CRC a reader could stop at
    // the checksum and never judge the sides.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17);
    PutBE32(&bytes, 29, static_cast<unsigned>(crc));
    return bytes;
}

Bytes Gradient(int width, int height, int components) {
    Bytes out;
    out.reserve(static_cast<size_t>(width) * height * components);
    // A side of 1 would otherwise divide by zero. Ramps run from 20 to 220: at width 9, x = 4
    // gives 20 + 800 / 8 = 120.
    const int wSpan = width > 1 ? width - 1 : 1;
    const int hSpan = height > 1 ? height - 1 : 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int values[4] = {20 + x * 200 / wSpan, 20 + y * 200 / hSpan, 120,
                                   20 + (x * 100 / wSpan) + (y * 100 / hSpan)};
            // components must not exceed 4. With one, just the x ramp is written, so the rows are
            // all alike.
            for (int c = 0; c < components; ++c) out.push_back(static_cast<unsigned char>(values[c]));
        }
    }
    return out;
}

}  // namespace zkimagetest
