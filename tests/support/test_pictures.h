#pragma once
#include <string>

#include "engine/image/zk_image_codecs.h"

namespace zktest {

// A BMP picture of the given size filled with one grey, under any name (the
// folders of a Windows-style name are made); false when it cannot be written.
bool WritePicture(ZKImageCodecBMP& bmp, const std::string& name, int width, int height, unsigned char value = 200);

}  // namespace zktest
