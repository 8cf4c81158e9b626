#include "tests/image/image_fixtures.h"

#include <cstdlib>
#include <cstring>

namespace zkimagetest {

void AddLevel(ZKImage* pImage, int width, int height, const Bytes& pixels) {
    unsigned char* pBlock = static_cast<unsigned char*>(malloc(pixels.size() ? pixels.size() : 1));
    if (!pixels.empty()) memcpy(pBlock, pixels.data(), pixels.size());
    pImage->GetLevels().push_back(ZKImageLevel{width, height, pBlock});
}

Bytes LevelBytes(const ZKImage& image, int level) {
    const ZKImageLevel& l = image.GetLevel(level);
    const size_t size = static_cast<size_t>(l.width) * l.height * ZKImage::BytesPerPixel(image.GetFormat());
    return Bytes(l.pixels, l.pixels + size);
}

}  // namespace zkimagetest
