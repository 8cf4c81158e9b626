#pragma once
#include <string>
#include <vector>
#include "engine/image/zk_image.h"

// Fixture helpers for the image tests: levels built from byte lists, and files
// in the common picture formats written by the tests themselves.
namespace zkimagetest {

typedef std::vector<unsigned char> Bytes;

// Appends a level holding a malloc'd copy of pixels.
void AddLevel(ZKImage* pImage, int width, int height, const Bytes& pixels);
Bytes LevelBytes(const ZKImage& image, int level);

}  // namespace zkimagetest
