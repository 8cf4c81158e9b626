// The OpenGL back end on a real window (Xvfb, Mesa): the scripted 2D frame
// read back pixel by pixel once it has ended, texture creation with and without the driver's mipmap
// generation, the current-texture record, the GPU info table and the 2D
// bracket's state.
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_gl_render_system.h"
#include "tests/render/render_fixture.h"
#include "tests/render/suite_window.h"
#include "tests/render/scripted_frame.h"
#include "tests/support/test_env.h"

namespace rendertest {
namespace {

const int WIDTH = 256;
const int HEIGHT = 256;
const uint32_t RED = FRAME_RED, GREEN = FRAME_GREEN, WHITE = FRAME_WHITE, BLACK = FRAME_BLACK;

struct Pixel {
    int r, g, b;
};

// OpenGL counts x and y from the bottom left corner of the window, the same way the 2D drawing
// calls do here, so the coordinates need no flip. Alpha is read but dropped.
Pixel ReadPixel(int x, int y) {
    unsigned char bytes[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    return Pixel{bytes[0], bytes[1], bytes[2]};
}

std::string Describe(const Pixel& p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

// Exact colour (R in the low byte).
::testing::AssertionResult IsColour(int x, int y, uint32_t colour) {
    const Pixel p = ReadPixel(x, y);
    const Pixel want{int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
    if (p.r == want.r && p.g == want.g && p.b == want.b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << Describe(p) << ", want "
                                         << Describe(want);
}

// Mesa drops an extension listed with a leading minus in this variable. The suite can therefore
// run with and without driver mipmaps, and the expectations follow the environment.
bool AutoMipmapHidden() {
    const char* pOverride = std::getenv("MESA_EXTENSION_OVERRIDE");
    return pOverride && std::strstr(pOverride, "-GL_SGIS_generate_mipmap");
}

// One window and one GL render system for the whole suite, as the game has.
class GLRenderTest : public ::testing::Test {
protected:
    // The window comes first because the render system needs its GL context. A failed assertion
    // returns early and leaves s_pRender null, which the check in SetUp then reports.
    static void SetUpTestSuite() {
        s_pWindow = OpenSuiteWindow(WIDTH, HEIGHT, "render gl test", &s_Params);
        ASSERT_NE(s_pWindow, nullptr);
        // Empties the log so that s_InitLog holds just what Init wrote.
        zktest::TakeLogText();
        s_pRender = new ZKGLRenderSystem;
        g_ZKSingletons.pRenderSystem = s_pRender;
        ASSERT_TRUE(s_pRender->Init());
        s_InitLog = zktest::TakeLogText();
        s_pWindow->Show();
    }

    // The global pointer is cleared before the object it points to is deleted, and the window goes
    // last because its context must outlive the render system.
    static void TearDownTestSuite() {
        g_ZKSingletons.pRenderSystem = nullptr;
        delete s_pRender;
        s_pRender = nullptr;
        CloseSuiteWindow(&s_pWindow, s_Params);
    }

    void SetUp() override {
        ASSERT_NE(s_pRender, nullptr);
        BeginTestFrame();
    }

    // Closes the 2D bracket and the frame that SetUp or the latest ShowFrame opened, so a test
    // that leaves 2D itself has to enter it again. The error check then catches GL errors raised
    // during the test.
    void TearDown() override {
        s_pRender->SetProjectionMode(ZK_PROJECTION_END_2D);
        s_pRender->EndFrame();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Resets the states first, so nothing a former test or frame changed carries over. The clear
    // colour is black, which is why the tests expect BLACK wherever nothing was drawn.
    static void BeginTestFrame() {
        ZKIRenderSystem* r = s_pRender;
        ZKSetDefaultRenderStates(r);
        r->SetClearColor(ZKColor(0, 0, 0, 255));
        r->ClearColorBuffer();
        r->ClearDepthBuffer();
        r->BeginFrame();
        r->SetProjectionMode(ZK_PROJECTION_2D);
    }

    // Ends the frame, whose pixels can be read then, and begins the next.
    static void ShowFrame() {
        // The 2D bracket is closed before the frame and reopened by BeginTestFrame, so a test can
        // go on drawing after its checks and TearDown still finds an open bracket.
        s_pRender->SetProjectionMode(ZK_PROJECTION_END_2D);
        s_pRender->EndFrame();
        BeginTestFrame();
    }

    // One filter serves for both shrinking and enlarging, so it must be one without mipmaps. The
    // caller deletes the returned texture.
    ZKRenderTexture* MakeTexture(ZKImage* pImage, int filter) {
        const ZKTextureParams params(filter, filter, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 0);
        return s_pRender->CreateTexture(pImage, &params);
    }

    // Repeating, so that the border colour GL_CLAMP blends in never shows.
    ZKRenderTexture* MakeMipmappedTexture(ZKImage* pImage) {
        const ZKTextureParams params(ZK_FILTER_LINEAR_MIPMAP_LINEAR, ZK_FILTER_LINEAR, ZK_WRAP_REPEAT, ZK_WRAP_REPEAT, 1);
        return s_pRender->CreateTexture(pImage, &params);
    }

    // A font picture whose 'A' is solid ink in columns 2 to 13 of its cell.
    static std::unique_ptr<ZKImage> FontPicture() {
        auto picture = MakeImage(256, 256, ZK_FORMAT_RGBA, 0x00000000);
        PaintGlyph(*picture, 'A', 2, 12, WHITE);
        return picture;
    }

    static ZKStartupParams s_Params;
    static ZKIWindow* s_pWindow;
    static ZKGLRenderSystem* s_pRender;
    static std::string s_InitLog;
};

ZKStartupParams GLRenderTest::s_Params;
ZKIWindow* GLRenderTest::s_pWindow = nullptr;
ZKGLRenderSystem* GLRenderTest::s_pRender = nullptr;
std::string GLRenderTest::s_InitLog;

TEST_F(GLRenderTest, InitWritesTheGpuInfoTableAndReadsTheDriver) {
    for (const char* row : {"GPU info", "Render API", "OpenGL", "Device", "Vendor", "Version", "Max texture width",
                            "Max texture units", "Anisotropy", "Auto mipmap generation", "Cube maps", "Texture DOT3",
                            "Texture compression", "VBO", "Stencil buffer depth"}) {
        EXPECT_NE(s_InitLog.find(row), std::string::npos) << row;
    }
    EXPECT_GE(s_pRender->GetValue(ZK_MAX_TEXTURE_WIDTH), 1024);
    // One limit answers for both sides.
    EXPECT_EQ(s_pRender->GetValue(ZK_MAX_TEXTURE_HEIGHT), s_pRender->GetValue(ZK_MAX_TEXTURE_WIDTH));
    EXPECT_GE(s_pRender->GetValue(ZK_MAX_TEXTURE_UNITS), 1);
    EXPECT_EQ(s_pRender->GetValue(ZK_STENCIL_BITS), GetStartupParams()->m_StencilBits);
    // A code the render system does not know reads as 0.
    EXPECT_EQ(s_pRender->GetValue(99), 0);
    // The stencil depth is a number to ask GetValue for, not a feature, so IsSupported denies it
    // even when the window has stencil bits.
    EXPECT_FALSE(s_pRender->IsSupported(ZK_STENCIL_BITS));
    EXPECT_EQ(s_pRender->IsSupported(ZK_AUTO_MIPMAP), !AutoMipmapHidden());
    const bool anisotropy = s_pRender->IsSupported(ZK_ANISOTROPY);
    EXPECT_EQ(anisotropy, s_pRender->GetValue(ZK_ANISOTROPY) > 0);
    // The table may say "Unavailable" for anisotropy alone. A run with the mipmap extension hidden
    // must not bring the word in.
    EXPECT_EQ(s_InitLog.find("Unavailable") != std::string::npos, !anisotropy);
}

TEST_F(GLRenderTest, ScriptedFrameLandsOnTheExpectedPixels) {
    ScriptedFrame frame;
    ASSERT_TRUE(frame.Prepare(s_pRender));
    frame.Draw(s_pRender);
    ShowFrame();
    for (int i = 0; i < SCRIPTED_FRAME_PROBE_COUNT; ++i) {
        const FrameProbe& probe = SCRIPTED_FRAME_PROBES[i];
        EXPECT_TRUE(IsColour(probe.x, probe.y, probe.colour)) << probe.what;
    }
    // Gradient: dark at x1, bright at x2, grey between.
    EXPECT_LT(ReadPixel(11, 65).r, 16);
    // The gradient runs over the 100 pixels from x = 10 to 110. Pixel centres give about 1.5 / 100
    // * 255 = 4 at x = 11, 251 at x = 108 and 129 at x = 60, so the bounds leave room for
    // rounding.
    EXPECT_GT(ReadPixel(108, 65).r, 240);
    const Pixel middle = ReadPixel(60, 65);
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_EQ(middle.r, middle.b);
    // LINEAR blends across the edge that NEAREST keeps sharp.
    const Pixel blended = ReadPixel(92, 95);
    // The 4-texel picture is 64 pixels wide from x = 60, so the centres of the dark and light
    // texels beside the edge lie at 84 and 100. Pixel 92 is about halfway, (92.5 - 84) / 16 =
    // 0.53, or near 135.
    EXPECT_GT(blended.r, 40);
    EXPECT_LT(blended.r, 215);
}

TEST_F(GLRenderTest, SetTextureRebindsAfterAnotherTextureWasBoundOrMade) {
    auto picture = FontPicture();
    ZKGUIFont* pFont = s_pRender->CreateFont("FONT_STALE", picture.get());
    auto boardPicture = MakeImage(16, 16, ZK_FORMAT_RGBA, RED);
    ZKRenderTexture* pBoard = MakeTexture(boardPicture.get(), ZK_FILTER_NEAREST);
    ASSERT_TRUE(pFont && pBoard);
    ZKIRenderSystem* r = s_pRender;
    r->EnableTexturing();
    r->SetColor(ZKColor(255, 255, 255));

    // The board binds its texture itself, then text is drawn.
    r->SetTexture(pFont->GetTexture());
    // Binds without going through SetTexture. If the record of the current texture missed this,
    // the next SetTexture would take the font for still bound and the text would be drawn from the
    // red board.
    pBoard->Bind();
    r->SetTexture(pFont->GetTexture());
    pFont->DrawText(10.0f, 200.0f, "A");
    // A texture made between two uses of the font.
    r->SetTexture(pFont->GetTexture());
    // Creating a texture binds it too, so the record must not go on naming the font afterwards.
    ZKRenderTexture* pMade = MakeTexture(boardPicture.get(), ZK_FILTER_NEAREST);
    r->SetTexture(pFont->GetTexture());
    pFont->DrawText(40.0f, 200.0f, "A");
    ShowFrame();
    EXPECT_TRUE(IsColour(15, 205, WHITE));
    EXPECT_TRUE(IsColour(45, 205, WHITE));
    EXPECT_TRUE(IsColour(30, 205, BLACK));

    // Twice the same texture binds once; a released texture is forgotten.
    r->SetTexture(pBoard);
    EXPECT_EQ(s_pRender->GetCurrentTexture(), pBoard);
    // Unbinds behind the render system's back, which its record cannot notice. The binding staying
    // 0 after the next SetTexture proves that the repeated call was skipped.
    glBindTexture(GL_TEXTURE_2D, 0);
    r->SetTexture(pBoard);
    // Starts at -1 so that a query that wrote nothing could not pass for the expected 0.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    // The record must be dropped here: the object is deleted next, and a pointer left behind would
    // dangle.
    pBoard->Release();
    EXPECT_EQ(s_pRender->GetCurrentTexture(), nullptr);
    delete pBoard;
    delete pMade;
    delete pFont;
}

TEST_F(GLRenderTest, MipmapsComeFromTheDriverOrFromTheImage) {
    auto picture = MakeImage(64, 64, ZK_FORMAT_RGB, RED);
    ZKRenderTexture* pTexture = MakeMipmappedTexture(picture.get());
    ASSERT_NE(pTexture, nullptr);
    // The driver path, or its fallback, must not add levels to the caller's picture.
    EXPECT_EQ(picture->GetLevelCount(), 1);
    s_pRender->SetTexture(pTexture);
    GLint smallest = 0;
    // Level 6 of a 64-pixel texture is 64 >> 6 = 1 pixel wide, the last of a full chain. A missing
    // level would report 0.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 6, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(smallest, 1);
    // Without a full chain the texture would be incomplete and draw white.
    s_pRender->EnableTexturing();
    s_pRender->SetColor(ZKColor(255, 255, 255));
    // 64 texels over 8 pixels shrink by 8, so sampling uses level 3 and not the base level.
    s_pRender->DrawTexturedRect(pTexture, 10, 10, 18, 18, 0.0f);
    ShowFrame();
    EXPECT_TRUE(IsColour(13, 13, RED));
    delete pTexture;

    // An image with its own levels goes up level by level, unchanged.
    auto levels = MakeImage(8, 8, ZK_FORMAT_RGB, RED);
    ASSERT_TRUE(levels->BuildMipLevels());
    for (int i = 1; i < levels->GetLevelCount(); ++i) {
        ZKImageLevel& level = levels->GetLevel(i);
        // Paints the levels above the base green, at 3 bytes a pixel for RGB. With level 0 still
        // red, the drawn colour tells whether these levels or ones generated from the base were
        // used.
        for (int p = 0; p < level.width * level.height; ++p) std::memcpy(level.pixels + p * 3, "\x00\xFF\x00", 3);
    }
    pTexture = MakeMipmappedTexture(levels.get());
    ASSERT_NE(pTexture, nullptr);
    // 8, 4, 2 and 1 pixels make four levels.
    EXPECT_EQ(levels->GetLevelCount(), 4);
    s_pRender->EnableTexturing();
    // 8 texels over 2 pixels shrink by 4, which selects level 2, one of the green ones.
    s_pRender->DrawTexturedRect(pTexture, 30, 10, 32, 12, 0.0f);
    ShowFrame();
    EXPECT_TRUE(IsColour(30, 10, GREEN));
    delete pTexture;
}

TEST_F(GLRenderTest, TextureParametersReachTheTextureObject) {
    // Each row gives the codes passed in and the GL values expected back. A code counts only
    // within its own group: 44 means GL_REPEAT as a wrap mode but is ignored as a filter in the
    // last row.
    const struct {
        ZKTextureParams params;
        GLint min, mag, wrapS, wrapT;
    } kCases[] = {
        {ZKTextureParams(), GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT},
        {ZKTextureParams(40, 41, 45, 44, 0), GL_NEAREST, GL_LINEAR, GL_CLAMP, GL_REPEAT},
        {ZKTextureParams(42, 40, 44, 45, 0), GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST, GL_REPEAT, GL_CLAMP},
        // Codes outside their group leave the driver's defaults.
        {ZKTextureParams(44, 39, 43, 46, 0), GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT},
    };
    auto picture = MakeImage(4, 4, ZK_FORMAT_RGBA, RED);
    for (const auto& c : kCases) {
        ZKRenderTexture* pTexture = s_pRender->CreateTexture(picture.get(), &c.params);
        ASSERT_NE(pTexture, nullptr);
        // glGetTexParameteriv answers for the bound texture, so it has to be made current first.
        // Each case has a new texture object, so ignored codes show GL's initial values and not
        // those of the case before.
        s_pRender->SetTexture(pTexture);
        GLint min = 0, mag = 0, wrapS = 0, wrapT = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(min, c.min) << c.params.m_MinFilter;
        EXPECT_EQ(mag, c.mag) << c.params.m_MagFilter;
        EXPECT_EQ(wrapS, c.wrapS) << c.params.m_WrapU;
        EXPECT_EQ(wrapT, c.wrapT) << c.params.m_WrapV;
        delete pTexture;
    }
}

TEST_F(GLRenderTest, InvalidSidesAreRefusedBeforeAnyTextureObjectIsMade) {
    // 100 is not a power of two, while 64 is, so the width alone causes the refusal.
    auto picture = MakeImage(100, 64, ZK_FORMAT_RGB, RED);
    // Takes a name and gives it back to learn where the driver's counter stands. Had the refused
    // call generated a texture, the name taken afterwards would be probe + 2.
    GLuint probe = 0;
    glGenTextures(1, &probe);
    glDeleteTextures(1, &probe);
    EXPECT_EQ(MakeTexture(picture.get(), ZK_FILTER_NEAREST), nullptr);
    EXPECT_NE(zktest::TakeLogText().find("Warning: Texture has invalid dimensions."), std::string::npos);
    GLuint next = 0;
    glGenTextures(1, &next);
    // Mesa hands out names in order and does not reuse them at once.
    EXPECT_EQ(next, probe + 1);
    glDeleteTextures(1, &next);
}

TEST_F(GLRenderTest, LeavingTwoDRestoresTheStateOfItsEntry) {
    ZKIRenderSystem* r = s_pRender;
    // Leaves the bracket opened by SetUp, so that the states set next are those in force when 2D
    // is entered again.
    r->SetProjectionMode(ZK_PROJECTION_END_2D);
    r->EnableTexturing();
    r->EnableDepthTest();
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    ASSERT_EQ(r->SetProjectionMode(ZK_PROJECTION_2D), 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Changed inside the bracket on purpose: leaving must bring back the value from the entry, not
    // keep the latest one.
    r->DisableTexturing();
    ASSERT_EQ(r->SetProjectionMode(ZK_PROJECTION_3D), 0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLfloat after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    // Compared byte for byte, so the matrix has to be restored exactly, not computed anew with
    // rounding.
    EXPECT_EQ(std::memcmp(projection, after, sizeof(after)), 0);
    // 3D after 3D does nothing; unknown codes answer non-zero.
    EXPECT_EQ(r->SetProjectionMode(ZK_PROJECTION_3D), 0);
    EXPECT_EQ(r->SetProjectionMode(70), 3);
    // Turns off what the test enabled and enters 2D again, as TearDown expects.
    r->DisableDepthTest();
    r->DisableTexturing();
    r->SetProjectionMode(ZK_PROJECTION_2D);
}

// A depth clear holds for the next draw that tests depth, whatever the depth
// mask is then: a far square drawn after it passes where a near one had
// written depth before the clear.
TEST_F(GLRenderTest, ADepthClearHoldsForTheNextDrawThatTestsDepth) {
    ZKIRenderSystem* r = s_pRender;
    r->DisableTexturing();
    r->EnableDepthTest();
    r->EnableDepthWrite();
    // Makes the red square write its depth whatever the buffer holds.
    r->SetDepthFunc(ZK_CMP_ALWAYS);
    r->SetColor(ZKColor(255, 0, 0));
    r->DrawRect(10, 10, 50, 50, 1, 0.0f);
    r->ClearDepthBuffer();
    // OpenGL clears depth only while the depth mask is on. A clear put off until the next draw
    // would meet the mask switched off here and leave the red square's depth in place.
    r->DisableDepthWrite();
    r->SetDepthFunc(ZK_CMP_LESS);
    r->SetColor(ZKColor(0, 255, 0));
    // At -0.5 this square is farther than the red one at 0, so under LESS it passes only against
    // cleared depth. Otherwise the pixel would stay red.
    r->DrawRect(10, 10, 50, 50, 1, -0.5f);
    r->DisableDepthTest();
    ShowFrame();
    EXPECT_TRUE(IsColour(30, 30, GREEN));
}

TEST_F(GLRenderTest, AnEmptyClientAreaNeverReachesTheProjection) {
    GLint before[4];
    glGetIntegerv(GL_VIEWPORT, before);
    ZKStartupParams* pParams = GetStartupParams();
    // A height of 0 would give an aspect ratio divided by zero or an empty projection range, which
    // GL answers with an error. The resize must therefore change nothing, the viewport included.
    pParams->m_Height = 0;
    s_pRender->OnWndResize();
    // The startup parameters are shared with the other tests, so the real height goes back at
    // once.
    pParams->m_Height = HEIGHT;
    GLint after[4];
    glGetIntegerv(GL_VIEWPORT, after);
    EXPECT_EQ(std::memcmp(before, after, sizeof(after)), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The particle editor's font is released at static destruction, after the
// render system: textures and fonts must not reach back into it.
TEST(GLLifetimeTest, TexturesAndFontsReleasedAfterTheRenderSystemTouchNothing) {
    // This test destroys its render system halfway, so it makes its own window and render system
    // instead of using the suite's. The parameters it changes are copied here and put back at the
    // end.
    ZKStartupParams saved = *GetStartupParams();
    GetStartupParams()->m_FullScreen = 0;
    GetStartupParams()->m_Width = 64;
    GetStartupParams()->m_Height = 64;
    auto* pWindow = new ZKIWindow;
    g_ZKSingletons.pWindow = pWindow;
    ASSERT_TRUE(pWindow->Create(GetStartupParams(), GetStartupParams()));
    auto* pRender = new ZKGLRenderSystem;
    g_ZKSingletons.pRenderSystem = pRender;
    ASSERT_TRUE(pRender->Init());
    auto picture = MakeImage(256, 256, ZK_FORMAT_RGBA, 0xFFFFFFFF);
    ZKGUIFont* pFont = pRender->CreateFont("FONT_LATE", picture.get());
    ZKRenderTexture* pTexture = pRender->CreateTexture(picture.get(), nullptr);
    ASSERT_TRUE(pFont && pTexture);
    // Makes the texture current, so that its later Release concerns the very one the render system
    // had on record.
    pRender->SetTexture(pTexture);

    g_ZKSingletons.pRenderSystem = nullptr;
    delete pRender;
    EXPECT_EQ(ZKGLRenderSystem::GetActive(), nullptr);
    // Drops what the shutdown logged, so the search for "Error" covers just the releases below.
    zktest::TakeLogText();
    pTexture->Release();
    delete pTexture;
    delete pFont;
    EXPECT_EQ(zktest::TakeLogText().find("Error"), std::string::npos);

    g_ZKSingletons.pWindow = nullptr;
    // The window is deleted after the texture and font, so only the render system is gone while
    // they are released.
    delete pWindow;
    *GetStartupParams() = saved;
}

}  // namespace
}  // namespace rendertest
