/*
 * Writes single-colour BMP files for tests that need a picture on disk.
 */
#include "tests/support/test_pictures.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/zk_constants.h"
#include "engine/image/zk_image.h"
#include "host/fs/fs.h"

namespace zktest {

bool WritePicture(ZKImageCodecBMP& bmp, const std::string& name, int width, int height, unsigned char value) {
    ZKImage image;
    image.GetFormat() = ZK_FORMAT_RGB;
    // Three bytes a pixel without row padding: 4 by 2 pixels take 24 bytes.
    auto* pPixels = static_cast<unsigned char*>(std::malloc(size_t(width) * height * 3));
    std::memset(pPixels, value, size_t(width) * height * 3);
    image.GetLevels().push_back(ZKImageLevel{width, height, pPixels});
    // "gui\btn_big" makes the folder "gui"; a name without a backslash makes none.
    const size_t slash = name.rfind('\\');
    if (slash != std::string::npos) std::filesystem::create_directories(host::NativePath(name.substr(0, slash)));
    return bmp.SaveImage(name, &image);
}

}  // namespace zktest
