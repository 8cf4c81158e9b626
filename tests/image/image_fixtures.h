#pragma once
#include <string>
#include <vector>
#include "engine/image/zk_image.h"

// Fixture helpers for the image tests, the fuzz seeds and the benchmark: levels
// built from byte lists, and picture files made here with the libraries'
// encoders or byte by byte.
namespace zkimagetest {

typedef std::vector<unsigned char> Bytes;

// Appends a level holding a malloc'd copy of pixels.
void AddLevel(ZKImage* pImage, int width, int height, const Bytes& pixels);
Bytes LevelBytes(const ZKImage& image, int level);

// A BMP file: 14-byte file header, an info header of infoSize bytes, then the
// pixels as given (B, G, R, bottom row first, no padding).
std::string MakeBmp(int width, int height, const Bytes& pixels, int infoSize = 40,
                    int bitsPerPixel = 24, int compression = 0);

// An 18-byte TGA header followed by body (colour map and pixel data).
struct TgaFields {
    int idLength = 0;
    int colorMapType = 0;
    int imageType = 2;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    int width = 1;
    int height = 1;
    int bitsPerPixel = 24;
    int descriptor = 0;
};
std::string MakeTga(const TgaFields& fields, const Bytes& body);

// PNG written by libpng. rows: top row first, packed as the colour type and
// bit depth say (16-bit samples big-endian).
struct PngLayout {
    int width = 1;
    int height = 1;
    int colorType = 2;  // PNG_COLOR_TYPE_RGB
    int bitDepth = 8;
    Bytes rows;
    Bytes palette;       // R, G, B triples for a palette image
    Bytes transparency;  // tRNS: palette alphas, or one grey/RGB 16-bit key as bytes
    double gamma = 0.0;  // gAMA chunk when above 0
    bool interlaced = false;
};
std::string MakePng(const PngLayout& layout);

// JPEG written by libjpeg at quality 95: components 3 (RGB), 1 (grey) or 4 (CMYK);
// pixels top row first.
std::string MakeJpeg(int width, int height, int components, const Bytes& pixels, bool progressive = false);

// A small JPEG whose frame header claims other sides, every component at full
// resolution (the most memory such sides can ask of the decoder).
std::string JpegClaiming(bool progressive, unsigned width, unsigned height);
// A 1 x 1 RGBA PNG whose header claims other sides, its check sum mended.
std::string PngClaiming(unsigned width, unsigned height);

// A smooth test picture, top row first, components bytes a pixel.
Bytes Gradient(int width, int height, int components);

}  // namespace zkimagetest
