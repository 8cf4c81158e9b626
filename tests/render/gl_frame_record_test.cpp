// The OpenGL back end draws a frame again only where it changed, into the
// window's back buffer, which keeps the shown frame here: what it leaves
// alone, and that what it draws is what drawing the whole frame gives. A
// frame's pixels are read once it has ended. Between frames a test may paint
// the back buffer magenta: whatever stays magenta was not drawn again.
#include <GL/gl.h>

#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_gl_render_system.h"
#include "tests/render/render_fixture.h"
#include "tests/render/suite_window.h"
#include "tests/render/scripted_frame.h"

namespace rendertest {
namespace {

const int SIDE = 256;
const uint32_t MAGENTA = 0xFFFF00FF;

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;   // R in the low byte, rows from the bottom
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x] | 0xFF000000u; }
};

Image Read(int width = SIDE, int height = SIDE) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

// Pixels where two frames differ, and where a frame is magenta.
int Differing(const Image& a, const Image& b) {
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) count += a.At(x, y) != b.At(x, y);
    return count;
}

int Magenta(const Image& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) count += image.At(x, y) == MAGENTA;
    return count;
}

// Paints the back buffer magenta, leaving the state as it was.
void PaintBackBuffer() {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

// What a frame of the tests draws; the one point is what changes.
struct Scene {
    int pointX = 70, pointY = 70;
};

class GLFrameRecordTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pWindow = OpenSuiteWindow(SIDE, SIDE, "gl frame record test", &s_Params);
        ASSERT_NE(s_pWindow, nullptr);
        s_pRender = new ZKGLRenderSystem;
        g_ZKSingletons.pRenderSystem = s_pRender;
        ASSERT_TRUE(s_pRender->Init());
        s_pWindow->Show();
        // The window's back buffer is trusted to keep a frame from the third
        // swap at its size on: the tests count frames from there.
        for (int i = 0; i < 3; ++i) s_pRender->EndFrame();
    }

    static void TearDownTestSuite() {
        g_ZKSingletons.pRenderSystem = nullptr;
        delete s_pRender;
        s_pRender = nullptr;
        CloseSuiteWindow(&s_pWindow, s_Params);
    }

    void SetUp() override {
        ASSERT_NE(s_pRender, nullptr);
        // A checker scaled up, so the linear filter blends across it.
        auto checker = MakeImage(4, 4, ZK_FORMAT_RGB, 0xFF2040C0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if ((x + y) % 2) checker->SetPixel(x, y, 0xFFC08020);
        const ZKTextureParams linear(ZK_FILTER_LINEAR, ZK_FILTER_LINEAR, ZK_WRAP_REPEAT, ZK_WRAP_REPEAT, 0);
        m_pChecker.reset(s_pRender->CreateTexture(checker.get(), &linear));
        ASSERT_NE(m_pChecker, nullptr);
        // Whatever the test before left, the next frame is drawn whole.
        s_pRender->OnWndResize();
    }

    void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }

    void Begin(bool bClear = true) {
        ZKIRenderSystem* r = s_pRender;
        ZKSetDefaultRenderStates(r);
        r->SetClearColor(ZKColor(0, 0, 0, 255));
        if (bClear) r->ClearColorBuffer();
        r->ClearDepthBuffer();
        r->BeginFrame();
        r->SetProjectionMode(ZK_PROJECTION_2D);
    }

    void End() {
        s_pRender->SetProjectionMode(ZK_PROJECTION_END_2D);
        s_pRender->EndFrame();
    }

    // A scaled picture, a translucent rectangle, a smoothed line and a point.
    void Draw(const Scene& scene) {
        ZKIRenderSystem* r = s_pRender;
        Begin();
        r->EnableTexturing();
        r->SetColor(ZKColor(255, 255, 255));
        r->DrawTexturedRect(m_pChecker.get(), 8, 8, 248, 248, 0.0f);
        r->DisableTexturing();
        r->SetColor(ZKColor(255, 255, 255, 96));
        r->DrawRect(40, 150, 200, 190, 1, 0.0f);
        r->EnableLineSmooth();
        r->SetColor(ZKColor(20, 240, 20));
        r->DrawLine(30, 30, 220, 120, 0.0f);
        r->DisableLineSmooth();
        r->SetColor(ZKColor(255, 255, 0));
        r->DrawPoint(scene.pointX, scene.pointY, 0.0f);
        End();
    }

    // The scene drawn whole, as the first frame after a resize is.
    Image WholeFrame(const Scene& scene) {
        s_pRender->OnWndResize();
        Draw(scene);
        return Read();
    }

    std::unique_ptr<ZKRenderTexture> m_pChecker;

    static ZKStartupParams s_Params;
    static ZKIWindow* s_pWindow;
    static ZKGLRenderSystem* s_pRender;
};

ZKStartupParams GLFrameRecordTest::s_Params;
ZKIWindow* GLFrameRecordTest::s_pWindow = nullptr;
ZKGLRenderSystem* GLFrameRecordTest::s_pRender = nullptr;

// The point moves onto the first pixel of a tile and back; nothing else
// changes. Only the tiles around the point are drawn again, and the frame is
// the one a whole redraw gives, also where the point left.
TEST_F(GLFrameRecordTest, OneSmallChangeRedrawsOnlyAroundItAndEqualsAWholeRedraw) {
    const Scene before, after{64, 64};
    Draw(before);
    Draw(before);
    PaintBackBuffer();
    Draw(before);
    EXPECT_EQ(Magenta(Read()), SIDE * SIDE) << "an unchanged frame draws nothing";

    for (const Scene* pScene : {&after, &before}) {
        SCOPED_TRACE(pScene->pointX);
        PaintBackBuffer();
        Draw(*pScene);
        const Image partial = Read();
        // Both places of the point lie in the tiles of [32, 96) squared.
        EXPECT_NE(partial.At(64, 64), MAGENTA);
        EXPECT_NE(partial.At(70, 70), MAGENTA);
        EXPECT_EQ(partial.At(150, 150), MAGENTA);
        EXPECT_EQ(partial.At(20, 20), MAGENTA);
        EXPECT_GE(Magenta(partial), SIDE * SIDE - 96 * 96);
        const Image whole = WholeFrame(*pScene);
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                if (partial.At(x, y) == MAGENTA) continue;
                ASSERT_EQ(partial.At(x, y), whole.At(x, y)) << "pixel (" << x << ", " << y << ")";
            }
        }
    }

    // Without painting over it, the kept frame after a small change is the
    // whole frame, pixel for pixel.
    Draw(before);
    Draw(after);
    const Image partial = Read();
    EXPECT_EQ(Differing(partial, WholeFrame(after)), 0);
    EXPECT_EQ(partial.At(64, 64), FRAME_YELLOW);
}

// A translucent block moving behind two opaque rectangles that meet inside
// a tile changes no pixel: nothing is drawn again, and the frame is the one
// a whole redraw gives.
TEST_F(GLFrameRecordTest, ABlockHiddenBehindRectanglesThatMeetDrawsNothingAgain) {
    const auto draw = [&](int step) {
        ZKIRenderSystem* r = s_pRender;
        Begin();
        r->DisableTexturing();
        r->SetColor(ZKColor(200, 30, 30, 128));
        r->DrawRect(70, 70 + 4 * step, 76, 76 + 4 * step, 1, 0.0f);
        r->SetColor(ZKColor(20, 20, 200));
        r->DrawRect(40, 40, 80, 130, 1, 0.0f);
        r->SetColor(ZKColor(20, 200, 20));
        r->DrawRect(80, 40, 130, 130, 1, 0.0f);
        End();
    };
    draw(0);
    draw(1);
    draw(2);
    const Image partial = Read();
    PaintBackBuffer();
    draw(3);
    EXPECT_EQ(Magenta(Read()), SIDE * SIDE);
    s_pRender->OnWndResize();
    draw(2);
    EXPECT_EQ(Differing(partial, Read()), 0);
}

// A frame that does not clear blends over what the frames before left; such
// tiles are drawn every frame, as on a window that keeps its back buffer.
TEST_F(GLFrameRecordTest, AFrameThatBlendsOverTheLastKeepsBlendingEveryFrame) {
    Draw(Scene());
    std::vector<int> seen;
    for (int frame = 0; frame < 4; ++frame) {
        Begin(false);
        s_pRender->DisableTexturing();
        s_pRender->SetColor(ZKColor(255, 255, 255, 64));
        s_pRender->DrawRect(100, 100, 140, 140, 1, 0.0f);
        End();
        seen.push_back(int(Read().At(120, 120) & 0xFF));
    }
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "frame " << i;
}

TEST_F(GLFrameRecordTest, ATextureChangedBetweenFramesRedrawsWhereItIsDrawn) {
    auto red = MakeImage(4, 4, ZK_FORMAT_RGB, FRAME_RED);
    auto green = MakeImage(4, 4, ZK_FORMAT_RGB, FRAME_GREEN);
    const ZKTextureParams nearest(ZK_FILTER_NEAREST, ZK_FILTER_NEAREST, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 0);
    std::unique_ptr<ZKRenderTexture> pTexture(s_pRender->CreateTexture(red.get(), &nearest));
    ASSERT_NE(pTexture, nullptr);
    const auto drawTexture = [&] {
        Begin();
        s_pRender->EnableTexturing();
        s_pRender->SetColor(ZKColor(255, 255, 255));
        s_pRender->DrawTexturedRect(pTexture.get(), 100, 100, 140, 140, 0.0f);
        End();
    };
    drawTexture();
    drawTexture();
    EXPECT_EQ(Read().At(120, 120), FRAME_RED);
    ASSERT_TRUE(pTexture->Create(green.get(), &nearest));
    drawTexture();
    EXPECT_EQ(Read().At(120, 120), FRAME_GREEN);
}

// A draw keeps the texels it was made with: a texture made again or released
// after it within the frame changes none of its pixels.
TEST_F(GLFrameRecordTest, ATextureChangedMidFrameKeepsTheEarlierDrawsPixels) {
    auto red = MakeImage(4, 4, ZK_FORMAT_RGB, FRAME_RED);
    auto green = MakeImage(4, 4, ZK_FORMAT_RGB, FRAME_GREEN);
    const ZKTextureParams nearest(ZK_FILTER_NEAREST, ZK_FILTER_NEAREST, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 0);
    for (const bool bReleased : {false, true}) {
        SCOPED_TRACE(bReleased ? "released" : "made again");
        std::unique_ptr<ZKRenderTexture> pTexture(s_pRender->CreateTexture(red.get(), &nearest));
        ASSERT_NE(pTexture, nullptr);
        Draw(Scene());
        Begin();
        s_pRender->EnableTexturing();
        s_pRender->SetColor(ZKColor(255, 255, 255));
        s_pRender->DrawTexturedRect(pTexture.get(), 100, 100, 140, 140, 0.0f);
        if (bReleased) {
            pTexture.reset();
        } else {
            ASSERT_TRUE(pTexture->Create(green.get(), &nearest));
            s_pRender->DrawTexturedRect(pTexture.get(), 160, 100, 200, 140, 0.0f);
        }
        s_pRender->SetColor(ZKColor(0, 0, 255));
        s_pRender->DisableTexturing();
        s_pRender->DrawRect(20, 20, 40, 40, 1, 0.0f);
        End();
        const Image frame = Read();
        EXPECT_EQ(frame.At(120, 120), FRAME_RED);
        if (!bReleased) {
            EXPECT_EQ(frame.At(180, 120), FRAME_GREEN);
        }
        EXPECT_EQ(frame.At(30, 30), FRAME_BLUE);
        EXPECT_EQ(frame.At(4, 4), FRAME_BLACK);
    }
}

// After a resize, to a new size or the same, the next frame is drawn whole.
TEST_F(GLFrameRecordTest, AResizeRedrawsEverything) {
    ZKStartupParams* pParams = GetStartupParams();
    const struct {
        int width, height;
    } kSizes[] = {{SIDE, SIDE}, {200, 160}, {SIDE, SIDE}};
    for (const auto& size : kSizes) {
        SCOPED_TRACE(size.width);
        Draw(Scene());
        Draw(Scene());
        PaintBackBuffer();
        pParams->m_Width = size.width;
        pParams->m_Height = size.height;
        s_pRender->OnWndResize();
        Draw(Scene());
        const Image frame = Read(size.width, size.height);
        EXPECT_EQ(Magenta(frame), 0);
        EXPECT_EQ(frame.At(4, 4), FRAME_BLACK);
    }
}

}  // namespace
}  // namespace rendertest
