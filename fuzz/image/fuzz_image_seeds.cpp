// Writes small valid pictures of every kind the image fuzz targets read, one
// folder per target (fuzz_image_<kind>), as starting corpora:
// fuzz_image_seeds fuzz/corpus
#include <sys/stat.h>
#include <cstdio>
#include <string>
#include "tests/image/image_fixtures.h"

using namespace zkimagetest;

// The mkdir result is ignored because the folder usually exists from an earlier call. It creates
// one level only, so the root has to be there first.
static void Put(const std::string& folder, const std::string& name, const std::string& bytes) {
    mkdir(folder.c_str(), 0755);
    FILE* pFile = fopen((folder + "/" + name).c_str(), "wb");
    if (pFile == nullptr) return;
    fwrite(bytes.data(), 1, bytes.size(), pFile);
    fclose(pFile);
}

// Stores the picture bare for its own target and once more for the loader target, whose first byte
// selects the file name: 0 is f.bmp, 1 f.JPG, 2 f.png and 3 f.Tga. The kind in front of the name
// keeps seeds such as "rgb" from overwriting each other in the shared folder.
static void PutBoth(const std::string& root, const char* kind, char extension, const std::string& name,
                    const std::string& bytes) {
    Put(root + "/fuzz_image_" + kind, name, bytes);
    Put(root + "/fuzz_image_load", std::string(kind) + "-" + name, std::string(1, extension) + bytes);
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string root = argv[1];
    mkdir(root.c_str(), 0755);
    PutBoth(root, "bmp", 0, "rgb", MakeBmp(4, 2, Gradient(4, 2, 3)));
    PutBoth(root, "bmp", 0, "v5", MakeBmp(2, 2, Gradient(2, 2, 3), 124));
    PutBoth(root, "jpg", 1, "rgb", MakeJpeg(16, 16, 3, Gradient(16, 16, 3)));
    // Neither 9 nor 7 is a multiple of 8, so the JPEG's edge blocks are only partly covered by the
    // picture.
    PutBoth(root, "jpg", 1, "grey", MakeJpeg(9, 7, 1, Gradient(9, 7, 1)));
    PutBoth(root, "jpg", 1, "progressive", MakeJpeg(17, 9, 3, Gradient(17, 9, 3), true));
    PutBoth(root, "jpg", 1, "oversize", JpegClaiming(true, 8192, 4096));
    PngLayout png;
    png.width = 5;
    png.height = 3;
    png.rows = Gradient(5, 3, 3);
    PutBoth(root, "png", 2, "rgb", MakePng(png));
    png.interlaced = true;
    png.gamma = 1.0;
    PutBoth(root, "png", 2, "interlaced", MakePng(png));
    PngLayout palette;
    palette.colorType = 3;
    palette.bitDepth = 2;
    palette.width = 4;
    palette.height = 2;
    // Four 2-bit indices fill one byte per row: 0x1B is 0, 1, 2, 3 and 0xE4 is 3, 2, 1, 0, so all
    // four palette colours are used.
    palette.rows = {0x1B, 0xE4};
    palette.palette = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    palette.transparency = {0, 128};
    PutBoth(root, "png", 2, "palette", MakePng(palette));
    PngLayout grey16;
    grey16.colorType = 4;
    grey16.bitDepth = 16;
    grey16.width = 2;
    grey16.height = 1;
    // Grey and alpha take two bytes each, so two pixels need 8 bytes.
    grey16.rows = {1, 2, 3, 4, 5, 6, 7, 8};
    PutBoth(root, "png", 2, "grey-alpha-16", MakePng(grey16));
    PutBoth(root, "png", 2, "oversize", PngClaiming(16384, 2048));
    TgaFields tga;
    tga.width = 2;
    tga.height = 2;
    PutBoth(root, "tga", 3, "rgb", MakeTga(tga, Gradient(2, 2, 3)));
    tga.imageType = 10;
    tga.bitsPerPixel = 16;
    tga.descriptor = 0x20;
    // 0x81 repeats the pixel FF 7F twice and 0x01 introduces two literal pixels, which makes the
    // four of a 2 x 2 picture.
    PutBoth(root, "tga", 3, "rle16", MakeTga(tga, {0x81, 0xFF, 0x7F, 0x01, 1, 2, 3, 4}));
    TgaFields oversize;
    oversize.width = 8192;
    oversize.height = 4096;
    PutBoth(root, "tga", 3, "oversize", MakeTga(oversize, {}));
    TgaFields mapped;
    mapped.colorMapType = 1;
    mapped.imageType = 9;
    mapped.mapLength = 2;
    mapped.mapEntryBits = 24;
    mapped.bitsPerPixel = 8;
    mapped.width = 3;
    // Six bytes of colour map come first, two entries of three. Then 0x80 runs index 1 once and
    // 0x01 gives indices 0 and 1 literally: three pixels for width 3.
    PutBoth(root, "tga", 3, "mapped-rle", MakeTga(mapped, {1, 2, 3, 4, 5, 6, 0x80, 1, 0x01, 0, 1}));
    return 0;
}
