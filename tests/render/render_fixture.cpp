/*
 * Builds one-level pictures in memory, filled pixel by pixel, inks character cells in them to make
 * font pictures, and points the engine's global render system at the fixture's recorder from SetUp
 * until TearDown.
 */
#include "tests/render/render_fixture.h"

#include <cstdlib>
#include "engine/core/zk_globals.h"
#include "tests/support/test_env.h"

namespace rendertest {

std::unique_ptr<ZKImage> MakeImage(int width, int height, int format, uint32_t fill) {
    auto image = std::make_unique<ZKImage>();
    image->GetFormat() = format;
    const size_t bytes = size_t(width) * height * ZKImage::BytesPerPixel(format);
    auto* pPixels = static_cast<unsigned char*>(std::calloc(bytes ? bytes : 1, 1));
    image->GetLevels().push_back(ZKImageLevel{width, height, pPixels});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image->SetPixel(x, y, fill);
    }
    return image;
}

void PaintGlyph(ZKImage& picture, int code, int left, int width, uint32_t ink, int rowFrom, int rowTo) {
    const int cell = picture.GetLevel(0).width / 16;
    const int x0 = (code % 16) * cell;
    // Codes run from the top row down while y counts from the bottom: in a 256-pixel picture 'A'
    // (65) has column 1 and row 4, so its cell starts at (16, 176).
    const int y0 = (15 - code / 16) * cell;
    if (rowTo < 0) rowTo = cell;
    for (int y = rowFrom; y < rowTo; ++y) {
        for (int x = left; x < left + width; ++x) picture.SetPixel(x0 + x, y0 + y, ink);
    }
}

void RecordingRenderTest::SetUp() {
    g_ZKSingletons.pRenderSystem = &m_Render;
    zktest::TakeLogText();
}

void RecordingRenderTest::TearDown() { g_ZKSingletons.pRenderSystem = nullptr; }

}  // namespace rendertest
