// The OpenGL back end's frame record on draws whose geometry says little or
// nothing about where they land: a quad of no width (a crystal seen edge on
// in its flip), one turned inside out, vertices or texture coordinates that
// are not numbers, infinite or far off the screen. Each such draw changes
// between two frames; the second frame must draw again at least everywhere
// the draw can reach, and working that out must stay defined (the sanitizer
// build runs this).
#include <GL/gl.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/render/zk_gl_frame_record.h"
#include "engine/render/zk_gl_render_system.h"
#include "tests/render/render_fixture.h"

namespace rendertest {
namespace {

const int SIDE = 256;
const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
const double INFINITE = std::numeric_limits<double>::infinity();
// The texture rows of the picture's content, so that it fills the quads.
const double V1 = 24.0 / 64.0, V2 = 40.0 / 64.0;

// The 2D projection of the back end over the whole screen, blending a
// picture with transparent rows as the game's sprites are drawn.
ZKGLDrawState SpriteState() {
    ZKGLDrawState state;
    state.enables = ZKGLDrawState::BLEND | ZKGLDrawState::TEXTURE_2D | ZKGLDrawState::ALPHA_TEST;
    state.alphaFunc = GL_NOTEQUAL;
    state.blendSrc = GL_SRC_ALPHA;
    state.blendDst = GL_ONE_MINUS_SRC_ALPHA;
    state.depthMask = 0;
    const int viewport[4] = {0, 0, SIDE, SIDE};
    std::copy(viewport, viewport + 4, state.viewport);
    const float ortho[16] = {2.0f / SIDE, 0, 0, 0, 0, 2.0f / SIDE, 0, 0, 0, 0, -2.0f, 0, -1.0f, -1.0f, -1.0f, 1.0f};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(ortho, ortho + 16, state.projection);
    std::copy(identity, identity + 16, state.modelview);
    return state;
}

struct Quad {
    double x1, y1, x2, y2;   // corners (x1, y1) and (x2, y2)
    double u1, v1, u2, v2;
};

// The corners in the order the back end gives them.
std::vector<ZKGLVertex> Corners(const Quad& q, uint32_t rgba) {
    const auto f = [](double value) { return float(value); };
    return {{f(q.x1), f(q.y1), 0.0f, f(q.u1), f(q.v1), rgba},
            {f(q.x2), f(q.y1), 0.0f, f(q.u2), f(q.v1), rgba},
            {f(q.x2), f(q.y2), 0.0f, f(q.u2), f(q.v2), rgba},
            {f(q.x1), f(q.y2), 0.0f, f(q.u1), f(q.v2), rgba}};
}

bool Covered(const std::vector<ZKGLScreenRect>& rects, int x, int y) {
    for (const ZKGLScreenRect& rect : rects)
        if (rect.Contains(ZKGLScreenRect{x, y, x + 1, y + 1})) return true;
    return false;
}

// Pixels of the area that no redrawn rectangle holds.
int Uncovered(const std::vector<ZKGLScreenRect>& rects, const ZKGLScreenRect& area) {
    int missing = 0;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) missing += !Covered(rects, x, y);
    return missing;
}

class GLFrameRecordGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Transparent but for rows 24 to 40: the record narrows a quad of it
        // to the band of those rows where it can.
        std::unique_ptr<ZKImage> picture = MakeImage(64, 64, ZK_FORMAT_RGBA, 0x00000000);
        for (int y = 24; y < 40; ++y)
            for (int x = 0; x < 64; ++x) picture->SetPixel(x, y, 0xFF30A0F0);
        const ZKTextureParams params(ZK_FILTER_LINEAR, ZK_FILTER_LINEAR, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 0);
        m_Texture.DescribeTexels(*picture, params);
    }

    // The redrawn rectangles of a frame in which the quad changed colour,
    // after a frame of it in another.
    std::vector<ZKGLScreenRect> RedrawnAfterChange(const Quad& quad, bool bTextured) {
        ZKGLDrawState state = SpriteState();
        if (!bTextured) state.enables &= ~uint32_t(ZKGLDrawState::TEXTURE_2D);
        ZKGLRenderTexture* pTexture = bTextured ? &m_Texture : nullptr;
        ZKGLFrameRecord record;
        record.Reset(SIDE, SIDE);
        for (uint32_t rgba : {0xFFFFFFFFu, 0xFF8080FFu}) {
            const std::vector<ZKGLVertex> corners = Corners(quad, rgba);
            record.AddDraw(GL_QUADS, corners.data(), int(corners.size()), state, pTexture);
            record.Replay();
        }
        return record.Redrawn();
    }

    ZKGLRenderTexture m_Texture;
};

TEST_F(GLFrameRecordGeometryTest, ADrawOfUncertainGeometryIsDrawnAgainWhereverItCanReach) {
    const ZKGLScreenRect whole{0, 0, SIDE, SIDE};
    const struct {
        const char* name;
        Quad quad;
        ZKGLScreenRect reach;   // where it may light pixels
    } kDraws[] = {
        {"no width, the picture's rows along it", {100, 40, 100, 200, 0, V1, 1, V2}, {98, 38, 102, 202}},
        {"no height", {40, 100, 200, 100, 0, V1, 1, V2}, {38, 98, 202, 102}},
        {"inside out", {200, 200, 40, 40, 0, V1, 1, V2}, {40, 40, 200, 200}},
        {"a corner far off the screen", {60, 60, 1e30, 120, 0, V1, 1, V2}, {60, 60, SIDE, 120}},
        {"a corner not a number", {60, 60, NOT_A_NUMBER, 120, 0, V1, 1, V2}, whole},
        {"a corner at infinity", {60, 60, 120, INFINITE, 0, V1, 1, V2}, whole},
        {"a texture coordinate at infinity", {60, 60, 120, 120, 0, V1, INFINITE, V2}, {60, 60, 120, 120}},
        {"a texture row not a number", {60, 60, 120, 120, 0, NOT_A_NUMBER, 1, V2}, {60, 60, 120, 120}},
        {"no width and an infinite texture coordinate", {100, 40, 100, 200, 0, V1, INFINITE, V2}, {98, 38, 102, 202}},
        {"texture rows of no height", {60, 60, 120, 120, 0, 0.5, 1, 0.5}, {60, 60, 120, 120}},
    };
    for (const auto& draw : kDraws) {
        for (bool bTextured : {true, false}) {
            SCOPED_TRACE(std::string(draw.name) + (bTextured ? ", textured" : ", plain"));
            const std::vector<ZKGLScreenRect> redrawn = RedrawnAfterChange(draw.quad, bTextured);
            EXPECT_EQ(Uncovered(redrawn, draw.reach.Within(whole)), 0);
        }
    }
}

}  // namespace
}  // namespace rendertest
