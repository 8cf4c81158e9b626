#pragma once
// Pictures made in memory and a fixture that installs a recording render
// system as the engine's one.
#include <cstdint>
#include <memory>
#include <gtest/gtest.h>

#include "engine/image/zk_image.h"
#include "tests/support/recording_render_system.h"

namespace rendertest {

// A one-level picture of the given format with every pixel set to fill
// (R in the low byte).
std::unique_ptr<ZKImage> MakeImage(int width, int height, int format, uint32_t fill);

// Paints the columns [left, left + width) of the cell of code in a 16 by 16
// font picture with ink, over the cell's rows [rowFrom, rowTo) counted from
// the cell's bottom.
void PaintGlyph(ZKImage& picture, int code, int left, int width, uint32_t ink, int rowFrom = 0, int rowTo = -1);

class RecordingRenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ZKRecordingRenderSystem m_Render;
};

}  // namespace rendertest
