// The Direct3D 8 back end on its OpenGL-backed device against the OpenGL back
// end: the same scripted frame drawn through both in one real window (Xvfb,
// Mesa) and compared pixel by pixel. Where the two back ends are meant to
// agree the frames are identical; the differences each back end's own
// drawing rules make are listed in a table and each is checked to be exactly
// that difference.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "engine/render/zk_gl_render_system.h"
#include "host/video/video.h"
#include "tests/render/render_fixture.h"
#include "tests/render/suite_window.h"
#include "tests/render/scripted_frame.h"
#include "tests/support/test_env.h"

using namespace host;

namespace rendertest {
namespace {

const int SIDE = 256;

// The rows below the scripted frame hold what it does not draw: a round
// rectangle, a rectangle drawn right after a gradient without a colour of its
// own, and a horizontal line.
void DrawExtras(ZKIRenderSystem* r) {
    r->DisableTexturing();
    r->SetColor(ZKColor(0, 255, 255));
    r->DrawRoundRect(10, 220, 40, 20, 1, 0.0f);
    r->SetColor(ZKColor(255, 255, 255));
    r->DrawGradientRect(60, 220, 80, 240, ZKColor(255, 0, 0), ZKColor(0, 0, 255), 1, 0.0f);
    r->DrawRect(90, 220, 110, 240, 1, 0.0f);
    r->SetColor(ZKColor(255, 255, 0));
    r->DrawLine(130, 230, 160, 230, 0.0f);
}

struct Image {
    std::vector<unsigned char> rgba;
    uint32_t At(int x, int y) const {
        const unsigned char* p = &rgba[(size_t(y) * SIDE + x) * 4];
        return 0xFF000000u | p[0] | (p[1] << 8) | (p[2] << 16);
    }
    int Red(int x, int y) const { return int(At(x, y) & 0xFF); }
};

Image ReadFrame() {
    Image image;
    image.rgba.resize(size_t(SIDE) * SIDE * 4);
    glFinish();
    glReadPixels(0, 0, SIDE, SIDE, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

// Ends the frame and reads it. Both back ends draw a frame as it ends: the
// OpenGL back end keeps it bound in a buffer of its own, the Direct3D 8 device
// leaves it in the window's back buffer, which Mesa keeps across the swap.
Image EndFrameAndRead(ZKIRenderSystem* r) {
    r->EndFrame();
    return ReadFrame();
}

// The engine's start-up states, then one frame read back.
Image RenderFrame(ZKIRenderSystem* r) {
    ZKSetDefaultRenderStates(r);
    r->SetClearColor(ZKColor(0, 0, 0, 255));
    r->OnWndResize();
    r->ClearColorBuffer();
    r->ClearDepthBuffer();
    Image image;
    image.rgba.resize(size_t(SIDE) * SIDE * 4);
    ScriptedFrame frame;
    if (r->BeginFrame() != 0 || !frame.Prepare(r)) return image;
    r->SetProjectionMode(ZK_PROJECTION_2D);
    frame.Draw(r);
    DrawExtras(r);
    r->SetProjectionMode(ZK_PROJECTION_END_2D);
    image = EndFrameAndRead(r);
    frame.Release();
    return image;
}

// A dialog of four 32 x 32 pieces cut from one LINEAR, repeating 64 x 64
// atlas, each drawn at 1:1 away from its neighbours in the atlas; then,
// with the atlas current, a texture is made and the atlas's first piece is
// drawn twice more: from the current texture and named.
const int PIECE = 32;
const uint32_t ATLAS_COLOURS[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu};
struct Piece {
    int atlas;   // quarter of the atlas: 0 bottom left, 1 bottom right, 2 top left, 3 top right
    int x, y;    // bottom-left corner on the screen
};
const Piece DIALOG[] = {{3, 40, 40}, {2, 40 + PIECE, 40}, {1, 40, 40 + PIECE}, {0, 40 + PIECE, 40 + PIECE}};
const Piece AFTER_MAKING_A_TEXTURE[] = {{0, 150, 40}, {0, 150 + PIECE, 40}};

std::unique_ptr<ZKImage> MakeAtlas() {
    auto atlas = MakeImage(2 * PIECE, 2 * PIECE, ZK_FORMAT_RGBA, 0);
    for (int y = 0; y < 2 * PIECE; ++y) {
        for (int x = 0; x < 2 * PIECE; ++x) atlas->SetPixel(x, y, ATLAS_COLOURS[(y / PIECE) * 2 + x / PIECE]);
    }
    return atlas;
}

ZKTextureRect QuarterOf(int atlas) {
    const float u = float(atlas % 2) * 0.5f, v = float(atlas / 2) * 0.5f;
    return {u, v, u + 0.5f, v + 0.5f};
}

void DrawPiece(ZKIRenderSystem* r, ZKRenderTexture* pTexture, const Piece& piece) {
    const ZKTextureRect rect = QuarterOf(piece.atlas);
    r->DrawTexturedRect(pTexture, piece.x, piece.y, piece.x + PIECE, piece.y + PIECE, &rect, 0.0f);
}


Image RenderDialog(ZKIRenderSystem* r) {
    ZKSetDefaultRenderStates(r);
    r->SetClearColor(ZKColor(0, 0, 0, 255));
    r->ClearColorBuffer();
    const ZKTextureParams linear(ZK_FILTER_LINEAR, ZK_FILTER_LINEAR, ZK_WRAP_REPEAT, ZK_WRAP_REPEAT, 0);
    auto atlasImage = MakeAtlas();
    auto otherImage = MakeImage(8, 8, ZK_FORMAT_RGBA, 0xFFFF00FFu);
    std::unique_ptr<ZKRenderTexture> atlas(r->CreateTexture(atlasImage.get(), &linear));
    if (!atlas || r->BeginFrame() != 0) return Image();
    r->SetProjectionMode(ZK_PROJECTION_2D);
    r->EnableTexturing();
    r->SetColor(ZKColor(255, 255, 255));
    for (const Piece& piece : DIALOG) DrawPiece(r, atlas.get(), piece);
    std::unique_ptr<ZKRenderTexture> other(r->CreateTexture(otherImage.get(), &linear));
    DrawPiece(r, nullptr, AFTER_MAKING_A_TEXTURE[0]);
    DrawPiece(r, atlas.get(), AFTER_MAKING_A_TEXTURE[1]);
    r->SetProjectionMode(ZK_PROJECTION_END_2D);
    return EndFrameAndRead(r);
}

std::string Hex(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof(text), "%06X", colour & 0xFFFFFF);
    return text;
}

class D3D8AgainstGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pWindow = OpenSuiteWindow(SIDE, SIDE, "d3d8 against gl", &s_Params);
        ASSERT_NE(s_pWindow, nullptr);
        s_pWindow->Show();
        s_GL = RenderWith(new ZKGLRenderSystem, nullptr, s_GLDialog);
        s_D3D8 = RenderWith(new ZKD3D8RenderSystem, &s_D3D8Log, s_D3D8Dialog);
    }

    static Image RenderWith(ZKIRenderSystem* pRender, std::string* pInitLog, Image& dialog) {
        g_ZKSingletons.pRenderSystem = pRender;
        zktest::TakeLogText();
        Image image;
        if (pRender->Init()) {
            if (pInitLog) {
                *pInitLog = zktest::TakeLogText();
                s_D3D8MaxTexture = pRender->GetValue(ZK_MAX_TEXTURE_WIDTH);
            }
            image = RenderFrame(pRender);
            dialog = RenderDialog(pRender);
        }
        g_ZKSingletons.pRenderSystem = nullptr;
        pRender->Release();
        delete pRender;
        return image;
    }

    static void TearDownTestSuite() {
        CloseSuiteWindow(&s_pWindow, s_Params);
    }

    void SetUp() override {
        ASSERT_EQ(s_GL.rgba.size(), size_t(SIDE) * SIDE * 4);
        ASSERT_EQ(s_D3D8.rgba.size(), size_t(SIDE) * SIDE * 4);
    }

    static ZKStartupParams s_Params;
    static ZKIWindow* s_pWindow;
    static Image s_GL, s_D3D8;
    static Image s_GLDialog, s_D3D8Dialog;
    static std::string s_D3D8Log;
    static int s_D3D8MaxTexture;
};

ZKStartupParams D3D8AgainstGLTest::s_Params;
ZKIWindow* D3D8AgainstGLTest::s_pWindow = nullptr;
Image D3D8AgainstGLTest::s_GL, D3D8AgainstGLTest::s_D3D8;
Image D3D8AgainstGLTest::s_GLDialog, D3D8AgainstGLTest::s_D3D8Dialog;
std::string D3D8AgainstGLTest::s_D3D8Log;
int D3D8AgainstGLTest::s_D3D8MaxTexture = 0;

const uint32_t CYAN = 0xFFFFFF00, YELLOW = FRAME_YELLOW, GREEN = FRAME_GREEN, BLACK = FRAME_BLACK,
               WHITE = FRAME_WHITE, RED = FRAME_RED;

// Areas where the back ends are meant to differ; each is checked below.
struct Area {
    int x0, y0, x1, y1;   // x1, y1 exclusive
};
const Area OUTLINE_RECT = {48, 8, 82, 42}, GRADIENT = {10, 60, 110, 70}, LINEAR_TEXTURE = {60, 80, 124, 112},
           EXTRAS = {0, 215, SIDE, SIDE};
struct Ring {
    int cx, cy, radius;
};
const Ring FILLED_CIRCLE = {110, 30, 18}, OUTLINE_CIRCLE = {160, 30, 10};

bool In(const Area& a, int x, int y) { return x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1; }

// Within 2.5 pixels of the circle's edge.
bool OnRing(const Ring& r, int x, int y) {
    const double distance = std::hypot(x + 0.5 - r.cx, y + 0.5 - r.cy);
    return std::fabs(distance - r.radius) <= 2.5;
}

bool Expected(int x, int y) {
    return In(OUTLINE_RECT, x, y) || In(GRADIENT, x, y) || In(LINEAR_TEXTURE, x, y) || In(EXTRAS, x, y) ||
           OnRing(FILLED_CIRCLE, x, y) || OnRing(OUTLINE_CIRCLE, x, y);
}

::testing::AssertionResult Is(const Image& image, int x, int y, uint32_t colour) {
    if (image.At(x, y) == colour) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << Hex(image.At(x, y)) << ", want "
                                         << Hex(colour);
}

TEST_F(D3D8AgainstGLTest, InitLogsTheDeviceAndReportsTruthfulTextureSizes) {
    for (const char* row : {"GPU info", "Direct3D 8", "Driver: ", "Product: ", "Max texture width", "Cube maps",
                            "Stencil buffer depth"})
        EXPECT_NE(s_D3D8Log.find(row), std::string::npos) << row;
    EXPECT_GE(s_D3D8MaxTexture, 1024);
}

// Probes inside the areas of the difference table are checked there.
TEST_F(D3D8AgainstGLTest, BothBackEndsPutTheProbedPixelsInPlace) {
    for (int i = 0; i < SCRIPTED_FRAME_PROBE_COUNT; ++i) {
        const FrameProbe& probe = SCRIPTED_FRAME_PROBES[i];
        if (!Expected(probe.x, probe.y)) {
            EXPECT_TRUE(Is(s_D3D8, probe.x, probe.y, probe.colour)) << "Direct3D 8: " << probe.what;
        }
        EXPECT_TRUE(Is(s_GL, probe.x, probe.y, probe.colour)) << "OpenGL: " << probe.what;
    }
}

// Filled shapes, NEAREST textures (the counter-clockwise quad among them) and
// text at scale 1 and 2 land on the same pixels in the same colours.
TEST_F(D3D8AgainstGLTest, FramesAreIdenticalWhereTheBackEndsAgree) {
    int differing = 0;
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            if (Expected(x, y) || s_GL.At(x, y) == s_D3D8.At(x, y)) continue;
            if (++differing <= 10)
                ADD_FAILURE() << "(" << x << ", " << y << ") OpenGL " << Hex(s_GL.At(x, y)) << ", Direct3D 8 "
                              << Hex(s_D3D8.At(x, y));
        }
    }
    EXPECT_EQ(differing, 0);
}

struct Difference {
    const char* what;
    std::function<void(const Image& gl, const Image& d3d)> check;
};

const Difference DIFFERENCES[] = {
    {"outlined rectangle: OpenGL keeps the edges inside the filled area, Direct3D 8 runs its strip over the "
     "pixel corners, one pixel left of and below the left and bottom edges",
     [](const Image& gl, const Image& d3d) {
         EXPECT_TRUE(Is(gl, 50, 25, GREEN));
         EXPECT_TRUE(Is(gl, 49, 25, BLACK));
         EXPECT_TRUE(Is(d3d, 49, 25, GREEN));
         EXPECT_TRUE(Is(d3d, 50, 25, BLACK));
         EXPECT_TRUE(Is(gl, 65, 10, GREEN));
         EXPECT_TRUE(Is(d3d, 65, 10, BLACK));
         EXPECT_TRUE(Is(d3d, 65, 9, GREEN));
         for (const Image* pImage : {&gl, &d3d}) {
             EXPECT_TRUE(Is(*pImage, 79, 25, GREEN));
             EXPECT_TRUE(Is(*pImage, 65, 39, GREEN));
             EXPECT_TRUE(Is(*pImage, 65, 25, BLACK));
         }
     }},
    {"line pixels: OpenGL's sub-pixel offset puts a line in the row above its y and leaves out its last pixel; "
     "Direct3D 8's line lies on the corners, in the row below, and keeps its last pixel",
     [](const Image& gl, const Image& d3d) {
         for (int x = 130; x < 160; ++x) {
             EXPECT_TRUE(Is(gl, x, 230, YELLOW));
             EXPECT_TRUE(Is(d3d, x, 229, YELLOW));
         }
         EXPECT_TRUE(Is(gl, 160, 230, BLACK));
         EXPECT_TRUE(Is(d3d, 160, 229, YELLOW));
         EXPECT_TRUE(Is(d3d, 161, 229, BLACK));
         EXPECT_TRUE(Is(d3d, 145, 230, BLACK));
     }},
    {"circles: Direct3D 8 truncates the points to whole pixels, so edge pixels differ and only there",
     [](const Image& gl, const Image& d3d) {
         int differing = 0;
         for (int y = 0; y < 60; ++y)
             for (int x = 80; x < 180; ++x)
                 if (gl.At(x, y) != d3d.At(x, y)) {
                     ++differing;
                     EXPECT_TRUE(OnRing(FILLED_CIRCLE, x, y) || OnRing(OUTLINE_CIRCLE, x, y)) << x << ", " << y;
                 }
         EXPECT_GT(differing, 0);
     }},
    {"round rectangle: Direct3D 8 draws the plain rectangle, OpenGL cuts the corners",
     [](const Image& gl, const Image& d3d) {
         EXPECT_TRUE(Is(d3d, 10, 220, CYAN));
         EXPECT_TRUE(Is(d3d, 49, 239, CYAN));
         EXPECT_TRUE(Is(gl, 10, 220, BLACK));
         EXPECT_TRUE(Is(gl, 49, 239, BLACK));
         EXPECT_TRUE(Is(gl, 25, 230, CYAN));
         EXPECT_TRUE(Is(d3d, 25, 230, CYAN));
     }},
    {"gradient colour state: OpenGL leaves its last corner colour current, Direct3D 8 keeps the drawing colour",
     [](const Image& gl, const Image& d3d) {
         EXPECT_TRUE(Is(gl, 100, 230, RED));
         EXPECT_TRUE(Is(d3d, 100, 230, WHITE));
     }},
    {"gradient shading: the sub-pixel offsets differ, so the ramps differ by a step or two",
     [](const Image& gl, const Image& d3d) {
         for (int x = 10; x < 110; ++x) {
             EXPECT_NEAR(gl.Red(x, 65), d3d.Red(x, 65), 3) << x;
             if (x > 10) {
                 EXPECT_GE(d3d.Red(x, 65), d3d.Red(x - 1, 65)) << x;
             }
         }
         EXPECT_LT(d3d.Red(11, 65), 16);
         EXPECT_GT(d3d.Red(108, 65), 240);
     }},
    {"LINEAR sampling: OpenGL's clamp blends the border in at the edges, Direct3D 8 clamps to the edge texels; "
     "both blend across the black-white edge",
     [](const Image& gl, const Image& d3d) {
         EXPECT_TRUE(Is(d3d, 123, 95, WHITE));
         EXPECT_TRUE(Is(d3d, 110, 111, WHITE));
         EXPECT_LT(gl.Red(123, 95), 255);
         EXPECT_LT(gl.Red(110, 111), 255);
         for (const Image* pImage : {&gl, &d3d}) {
             EXPECT_GT(pImage->Red(92, 95), 40);
             EXPECT_LT(pImage->Red(92, 95), 215);
             EXPECT_TRUE(Is(*pImage, 62, 95, BLACK));
         }
     }},
};

TEST_F(D3D8AgainstGLTest, TheDifferencesAreTheOnesTheBackEndsRequire) {
    for (const Difference& difference : DIFFERENCES) {
        SCOPED_TRACE(difference.what);
        difference.check(s_GL, s_D3D8);
    }
}

// Every pixel of a piece drawn at 1:1 is the colour of its own quarter of the
// atlas: no neighbour bleeds in, the repeat does not wrap the opposite edge
// in, and a texture made mid-frame leaves the atlas current.
TEST_F(D3D8AgainstGLTest, AtlasPiecesAtOneToOneShowNoSeamAndSurviveATextureMadeMidFrame) {
    std::vector<Piece> pieces(std::begin(DIALOG), std::end(DIALOG));
    pieces.insert(pieces.end(), std::begin(AFTER_MAKING_A_TEXTURE), std::end(AFTER_MAKING_A_TEXTURE));
    for (const auto& backEnd : {std::make_pair("OpenGL", &s_GLDialog), std::make_pair("Direct3D 8", &s_D3D8Dialog)}) {
        const Image& image = *backEnd.second;
        ASSERT_EQ(image.rgba.size(), size_t(SIDE) * SIDE * 4) << backEnd.first;
        for (const Piece& piece : pieces) {
            int wrong = 0;
            for (int y = piece.y; y < piece.y + PIECE; ++y) {
                for (int x = piece.x; x < piece.x + PIECE; ++x) {
                    if (image.At(x, y) != ATLAS_COLOURS[piece.atlas] && ++wrong <= 3) {
                        ADD_FAILURE() << backEnd.first << ", piece at (" << piece.x << ", " << piece.y << "): "
                                      << Is(image, x, y, ATLAS_COLOURS[piece.atlas]).message();
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << backEnd.first << ", piece at (" << piece.x << ", " << piece.y << ")";
        }
    }
}

// Overlapping particles, each one's centre under the next one's quad, drawn
// over a grey frame with a particle texture (alpha rising to the right).
Image RenderSprites(ZKIRenderSystem* r, bool bBatched) {
    ZKSetDefaultRenderStates(r);
    r->SetClearColor(ZKColor(90, 90, 90, 255));
    r->ClearColorBuffer();
    auto image = MakeImage(16, 16, ZK_FORMAT_RGBA, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) image->SetPixel(x, y, 0x00FFFFFFu | (uint32_t(x * 16 + 8) << 24) | uint32_t(y * 12));
    const ZKTextureParams particle(ZK_FILTER_LINEAR_MIPMAP_LINEAR, ZK_FILTER_LINEAR, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 1);
    std::unique_ptr<ZKRenderTexture> texture(r->CreateTexture(image.get(), &particle));
    if (!texture || r->BeginFrame() != 0) return Image();
    r->SetProjectionMode(ZK_PROJECTION_2D);
    r->EnableTexturing();
    std::vector<ZKSprite> sprites;
    for (int i = 0; i < 12; ++i) {
        const int x = 20 + i * 9, y = 30 + (i % 4) * 7, size = 10 + i * 2;
        const ZKColor colour(uint8_t(255 - i * 20), uint8_t(i * 20), uint8_t(128 + i * 10), uint8_t(255 - i * 18));
        sprites.push_back({{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, {x + size / 2, y + size / 2}, colour});
    }
    r->SetTexture(texture.get());
    if (bBatched) r->DrawSprites(sprites.data(), int(sprites.size()), 0.0f);
    else r->ZKIRenderSystem::DrawSprites(sprites.data(), int(sprites.size()), 0.0f);
    r->SetProjectionMode(ZK_PROJECTION_END_2D);
    return EndFrameAndRead(r);
}

// A picture transparent but for a small block, scaled over a green frame.
Image RenderMostlyTransparent(ZKIRenderSystem* r, int wrap) {
    ZKSetDefaultRenderStates(r);
    r->SetClearColor(ZKColor(0, 255, 0, 255));
    r->ClearColorBuffer();
    auto image = MakeImage(32, 32, ZK_FORMAT_RGBA, 0x000000FFu);
    for (int y = 4; y < 12; ++y)
        for (int x = 20; x < 28; ++x) image->SetPixel(x, y, 0xFF0000FFu);
    const ZKTextureParams nearest(ZK_FILTER_NEAREST, ZK_FILTER_NEAREST, wrap, wrap, 0);
    std::unique_ptr<ZKRenderTexture> texture(r->CreateTexture(image.get(), &nearest));
    if (!texture || r->BeginFrame() != 0) return Image();
    r->SetProjectionMode(ZK_PROJECTION_2D);
    r->EnableTexturing();
    r->DrawTexturedRect(texture.get(), 10, 10, 106, 106, 0.0f);
    const ZKTextureRect shifted = {0.5f, 0.0f, 1.5f, 1.0f};
    r->DrawTexturedRect(texture.get(), 120, 10, 216, 106, &shifted, 0.0f);
    r->SetProjectionMode(ZK_PROJECTION_END_2D);
    return EndFrameAndRead(r);
}

// The Direct3D 8 device shades only where a picture is not transparent; the
// block of a mostly transparent picture lands where the OpenGL back end puts
// it, also across the repeat.
TEST_F(D3D8AgainstGLTest, AMostlyTransparentPictureDrawsItsBlockWhereOpenGLDoes) {
    for (const int wrap : {ZK_WRAP_CLAMP, ZK_WRAP_REPEAT}) {
        SCOPED_TRACE(wrap == ZK_WRAP_CLAMP ? "clamp" : "repeat");
        Image frames[2];
        for (const bool bD3D8 : {false, true}) {
            std::unique_ptr<ZKIRenderSystem> pRender(bD3D8 ? static_cast<ZKIRenderSystem*>(new ZKD3D8RenderSystem)
                                                           : new ZKGLRenderSystem);
            g_ZKSingletons.pRenderSystem = pRender.get();
            ASSERT_TRUE(pRender->Init());
            frames[bD3D8] = RenderMostlyTransparent(pRender.get(), wrap);
            pRender->Release();
            g_ZKSingletons.pRenderSystem = nullptr;
            ASSERT_EQ(frames[bD3D8].rgba.size(), size_t(SIDE) * SIDE * 4);
        }
        int differing = 0, red = 0;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                red += frames[1].At(x, y) == RED;
                if (frames[1].At(x, y) != frames[0].At(x, y) && ++differing <= 3)
                    ADD_FAILURE() << Is(frames[1], x, y, frames[0].At(x, y)).message();
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(red, 2 * 24 * 24);
    }
}

// A batch of sprites lands on the pixels of the draws it stands for, in
// their order, on both back ends.
TEST_F(D3D8AgainstGLTest, ABatchOfSpritesDrawsThePixelsOfItsSeparateDraws) {
    for (const bool bD3D8 : {false, true}) {
        SCOPED_TRACE(bD3D8 ? "Direct3D 8" : "OpenGL");
        std::unique_ptr<ZKIRenderSystem> pRender(bD3D8 ? static_cast<ZKIRenderSystem*>(new ZKD3D8RenderSystem)
                                                       : new ZKGLRenderSystem);
        g_ZKSingletons.pRenderSystem = pRender.get();
        ASSERT_TRUE(pRender->Init());
        const Image separate = RenderSprites(pRender.get(), false);
        const Image batched = RenderSprites(pRender.get(), true);
        pRender->Release();
        g_ZKSingletons.pRenderSystem = nullptr;
        ASSERT_EQ(separate.rgba.size(), size_t(SIDE) * SIDE * 4);
        int differing = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                if (batched.At(x, y) != separate.At(x, y) && ++differing <= 3) ADD_FAILURE() << Is(batched, x, y, separate.At(x, y)).message();
        EXPECT_EQ(differing, 0);
        EXPECT_NE(separate.At(25, 35), 0xFF5A5A5Au) << "the sprites were drawn";
    }
}

// A windowed device on the test's window with a back buffer of side x side.
IDirect3DDevice8* NewDevice(IDirect3D8* pD3D, WindowHandle window, uint32_t side) {
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = side;
    params.BackBufferHeight = side;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_COPY;
    params.hDeviceWindow = window;
    params.Windowed = 1;
    IDirect3DDevice8* pDevice = nullptr;
    if (pD3D->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &pDevice) != D3D_OK)
        return nullptr;
    return pDevice;
}

// The device keeps a managed texture's levels where it draws from, not as a
// second copy: a level locked again reads back what was written to it, and a
// level never written reads as zeros.
TEST_F(D3D8AgainstGLTest, AManagedLevelLockedAgainHoldsWhatWasWritten) {
    IDirect3D8* pD3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(pD3D, nullptr);
    IDirect3DDevice8* pDevice = NewDevice(pD3D, s_pWindow->GetHWND(), SIDE);
    ASSERT_NE(pDevice, nullptr);
    IDirect3DTexture8* pTexture = nullptr;
    ASSERT_EQ(pDevice->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3D_OK);
    ASSERT_EQ(pTexture->GetLevelCount(), 4u);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const int pitch = locked.Pitch;
    std::vector<unsigned char> written(size_t(pitch) * 8);
    for (size_t i = 0; i < written.size(); ++i) written[i] = static_cast<unsigned char>(i * 7 + 1);
    std::copy(written.begin(), written.end(), static_cast<unsigned char*>(locked.pBits));
    ASSERT_EQ(pTexture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const unsigned char* pAgain = static_cast<const unsigned char*>(locked.pBits);
    EXPECT_EQ(std::vector<unsigned char>(pAgain, pAgain + written.size()), written);
    ASSERT_EQ(pTexture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(pTexture->LockRect(2, &locked, nullptr, 0), D3D_OK);
    const unsigned char* pNever = static_cast<const unsigned char*>(locked.pBits);
    EXPECT_EQ(std::vector<unsigned char>(pNever, pNever + size_t(locked.Pitch) * 2), std::vector<unsigned char>(size_t(locked.Pitch) * 2, 0));
    ASSERT_EQ(pTexture->UnlockRect(2), D3D_OK);
    pTexture->Release();
    pDevice->Release();
    pD3D->Release();
}

// The device's back buffer keeps the size it was made with; Present stretches
// it over a window of another size.
TEST_F(D3D8AgainstGLTest, ABackBufferOfAnotherSizeIsStretchedOverTheWindow) {
    IDirect3D8* pD3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(pD3D, nullptr);
    IDirect3DDevice8* pDevice = NewDevice(pD3D, s_pWindow->GetHWND(), 64);
    ASSERT_NE(pDevice, nullptr);
    D3DMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, 64.0f, 0.0f, 64.0f, 0.0f, 1.0f);
    pDevice->SetTransform(D3DTS_PROJECTION, &projection);
    pDevice->SetRenderState(D3DRS_LIGHTING, 0);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
    } const leftHalf[4] = {{0, 0, 0, 0xFF00FF00u}, {0, 64, 0, 0xFF00FF00u}, {32, 64, 0, 0xFF00FF00u}, {32, 0, 0, 0xFF00FF00u}};
    ASSERT_EQ(pDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    pDevice->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    EXPECT_EQ(pDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, leftHalf, sizeof(Vertex)), D3D_OK);
    ASSERT_EQ(pDevice->EndScene(), D3D_OK);
    ASSERT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    Image shown;
    shown.rgba.resize(size_t(SIDE) * SIDE * 4);
    // The window's own buffer, not the device's back buffer; Mesa keeps its
    // content across the swap, so what was shown can be read back.
    auto bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(GetGLProcAddress("glBindFramebuffer"));
    ASSERT_NE(bindFramebuffer, nullptr);
    bindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, SIDE, SIDE, GL_RGBA, GL_UNSIGNED_BYTE, shown.rgba.data());
    EXPECT_TRUE(Is(shown, 10, 10, GREEN));
    EXPECT_TRUE(Is(shown, 100, 240, GREEN));
    EXPECT_TRUE(Is(shown, 160, 10, RED));
    EXPECT_TRUE(Is(shown, 250, 250, RED));
    EXPECT_EQ(pDevice->GetTextureStageState(0, D3DTSS_COLOROP, nullptr), D3DERR_INVALIDCALL);
    pDevice->Release();
    pD3D->Release();
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

// Frames through the device itself: a plain 2D projection, no lighting, no culling.
class DeviceFrames {
public:
    explicit DeviceFrames(WindowHandle window) : m_pD3D(Direct3DCreate8(D3D_SDK_VERSION)) {
        m_pDevice = m_pD3D ? NewDevice(m_pD3D, window, SIDE) : nullptr;
        if (!m_pDevice) return;
        D3DMATRIX projection;
        D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, float(SIDE), 0.0f, float(SIDE), 0.0f, 1.0f);
        m_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
        m_pDevice->SetRenderState(D3DRS_LIGHTING, 0);
        m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    ~DeviceFrames() {
        if (m_pDevice) m_pDevice->Release();
        if (m_pD3D) m_pD3D->Release();
    }
    IDirect3DDevice8* Device() const { return m_pDevice; }

    void Rect(float x0, float y0, float x1, float y1, D3DCOLOR colour, IDirect3DTexture8* pTexture = nullptr) {
        m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, (colour >> 24) != 0xFF);
        m_pDevice->SetTexture(0, pTexture);
        m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, pTexture ? D3DTOP_MODULATE : D3DTOP_DISABLE);
        m_pDevice->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        struct Vertex {
            float x, y, z;
            D3DCOLOR colour;
            float u, v;
        } const fan[4] = {{x0, y0, 0, colour, 0, 0}, {x0, y1, 0, colour, 0, 1}, {x1, y1, 0, colour, 1, 1},
                          {x1, y0, 0, colour, 1, 0}};
        m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(Vertex));
    }
    Image Show() {
        m_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
        return ReadFrame();
    }

private:
    IDirect3D8* m_pD3D;
    IDirect3DDevice8* m_pDevice = nullptr;
};

// An opaque background with no clear, a translucent block, a small block that
// moves and a translucent band across the frame.
void DrawScene(DeviceFrames& frames, int step) {
    IDirect3DDevice8* pDevice = frames.Device();
    pDevice->BeginScene();
    frames.Rect(0, 0, SIDE, SIDE, 0xFF2040A0u);
    frames.Rect(100, 100, 140, 140, 0x80FF0000u);
    frames.Rect(20.0f + 40.0f * step, 40, 44.0f + 40.0f * step, 64, 0xFF00FF00u);
    frames.Rect(0, 200, SIDE, 210, 0x40FFFFFFu);
    pDevice->EndScene();
}

void Fill(IDirect3DTexture8* pTexture, D3DCOLOR colour) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) std::memcpy(static_cast<unsigned char*>(locked.pBits) + y * locked.Pitch + x * 4, &colour, 4);
    ASSERT_EQ(pTexture->UnlockRect(0), D3D_OK);
}

// A scene's step 2 drawn whole by a device of its own, and by a device that
// drew steps 0 and 1 first, with a 2 by 2 mark the device does not know of
// painted at (markX, markY) before the last frame; and how many pixels
// outside the mark differ between the two.
struct DrawnAgain {
    Image whole, shown;
    int differing = -1;
};

template <class Scene>
DrawnAgain DrawAgainOverAMark(WindowHandle window, Scene scene, int markX, int markY) {
    DrawnAgain result;
    {
        DeviceFrames fresh(window);
        if (!fresh.Device()) return result;
        scene(fresh, 2);
        result.whole = fresh.Show();
    }
    DeviceFrames frames(window);
    if (!frames.Device()) return result;
    for (int step = 0; step < 2; ++step) {
        scene(frames, step);
        frames.Show();
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(markX, markY, 2, 2);
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    scene(frames, 2);
    result.shown = frames.Show();
    result.differing = 0;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            result.differing += !(x >= markX && x < markX + 2 && y >= markY && y < markY + 2) &&
                                result.shown.At(x, y) != result.whole.At(x, y);
    return result;
}

// A frame drawn again only where it changed shows the pixels of the same frame
// drawn whole; what it did not draw again (a mark far from the block that
// moves) is what the last frame left there.
TEST_F(D3D8AgainstGLTest, AFrameDrawnAgainWhereItChangedIsTheFrameDrawnWhole) {
    const DrawnAgain drawn = DrawAgainOverAMark(s_pWindow->GetHWND(), DrawScene, 230, 150);
    EXPECT_EQ(drawn.differing, 0);
    EXPECT_TRUE(Is(drawn.shown, 230, 150, YELLOW));
    EXPECT_TRUE(Is(drawn.shown, 100, 50, GREEN));
    EXPECT_FALSE(Is(drawn.shown, 70, 50, GREEN));
}

// A translucent block moving behind two opaque cells that meet inside a
// tile, at the half-pixel edges a 2D game draws its cells with (y runs up
// here), changes no pixel there: the tile is not drawn again (the mark in it
// stays), and the rest of the frame is the frame drawn whole.
TEST_F(D3D8AgainstGLTest, ADrawHiddenBehindCellsThatMeetDrawsNothingAgain) {
    const auto scene = [](DeviceFrames& frames, int step) {
        frames.Device()->BeginScene();
        frames.Rect(-0.5f, 0.5f, SIDE - 0.5f, SIDE + 0.5f, 0xFF2040A0u);
        frames.Rect(100, 100.0f + 8 * step, 108, 108.0f + 8 * step, 0xC000FF00u);
        frames.Rect(63.5f, 64.5f, 111.5f, 160.5f, 0xFF000000u);
        frames.Rect(111.5f, 64.5f, 191.5f, 160.5f, 0xFFFFFFFFu);
        frames.Device()->EndScene();
    };
    const DrawnAgain drawn = DrawAgainOverAMark(s_pWindow->GetHWND(), scene, 120, 120);
    EXPECT_EQ(drawn.differing, 0);
    EXPECT_TRUE(Is(drawn.shown, 120, 120, YELLOW));
    EXPECT_TRUE(Is(drawn.shown, 111, 64, BLACK));
    EXPECT_TRUE(Is(drawn.shown, 112, 159, FRAME_WHITE));
    EXPECT_TRUE(Is(drawn.shown, 104, 104, BLACK));
}

// A texture filled again in the middle of a frame leaves what was drawn with
// it before as it was.
TEST_F(D3D8AgainstGLTest, ATextureFilledMidFrameKeepsTheEarlierDrawsPixels) {
    DeviceFrames frames(s_pWindow->GetHWND());
    ASSERT_NE(frames.Device(), nullptr);
    IDirect3DTexture8* pTexture = nullptr;
    ASSERT_EQ(frames.Device()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3D_OK);
    Fill(pTexture, 0xFFFF0000u);
    for (D3DCOLOR second : {0xFF00FF00u, 0xFF0000FFu}) {
        frames.Device()->BeginScene();
        frames.Rect(0, 0, SIDE, SIDE, 0xFF000000u);
        frames.Rect(10, 10, 60, 60, 0xFFFFFFFFu, pTexture);
        Fill(pTexture, second);
        frames.Rect(100, 10, 150, 60, 0xFFFFFFFFu, pTexture);
        frames.Device()->EndScene();
        const Image shown = frames.Show();
        EXPECT_EQ(shown.At(30, 30), second == 0xFF00FF00u ? RED : GREEN);
        EXPECT_EQ(shown.At(120, 30), second == 0xFF00FF00u ? GREEN : FRAME_BLUE);
    }
    frames.Device()->SetTexture(0, nullptr);
    pTexture->Release();
}

}  // namespace
}  // namespace rendertest
