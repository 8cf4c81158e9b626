// The OpenGL back end's start on the fake desktop, where no driver answers:
// the failure of each step and driver strings that do not come.
#include <string>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_gl_render_system.h"
#include "host/video/fake/fake_video.h"
#include "tests/render/render_fixture.h"
#include "tests/support/test_env.h"

namespace rendertest {
namespace {

// Each test takes the back end through a start that goes wrong or finds no driver, then checks the
// result, the log and which render system is active. The fixture resets the fake desktop around
// every test and restores the start-up parameters it changes. A test calls MakeWindow before Init
// unless the lack of a window is its subject. Window and render system are members, so the global
// pointers to them must be cleared before the fixture goes.
class GLInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::fake::ResetVideo();
        // The copy is made before full screen is switched off, so that TearDown puts back the
        // values found here.
        m_SavedParams = *GetStartupParams();
        GetStartupParams()->m_FullScreen = 0;
        // Messages left from earlier tests are dropped, or they could satisfy a search below.
        zktest::TakeLogText();
    }

    void TearDown() override {
        g_ZKSingletons.pRenderSystem = nullptr;
        g_ZKSingletons.pWindow = nullptr;
        *GetStartupParams() = m_SavedParams;
        host::fake::ResetVideo();
    }

    void MakeWindow() {
        // A failed assertion returns from this helper only, so the global window pointer is set
        // just when creation succeeded.
        ASSERT_TRUE(m_Window.Create(GetStartupParams(), GetStartupParams()));
        g_ZKSingletons.pWindow = &m_Window;
    }

    ZKStartupParams m_SavedParams;
    ZKIWindow m_Window;
    ZKGLRenderSystem m_Render;
};

TEST_F(GLInitTest, WithoutAWindowThereIsNoPixelFormat) {
    // The failure comes at the pixel format, before any context is asked for.
    EXPECT_FALSE(m_Render.Init());
    EXPECT_NE(zktest::TakeLogText().find("Error: ChoosePixelFormat Failed"), std::string::npos);
    EXPECT_EQ(ZKGLRenderSystem::GetActive(), nullptr);
}

TEST_F(GLInitTest, AContextThatCannotBeMadeFailsInit) {
    MakeWindow();
    // The failure is armed after the window exists, so it is the context step of Init that meets
    // it.
    host::fake::FailNextVideoCall("CreateGLContext");
    EXPECT_FALSE(m_Render.Init());
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("Error: wglCreateContext Failed"), std::string::npos);
    // The GPU report is absent, which shows that Init stopped at the context.
    EXPECT_EQ(log.find("GPU info"), std::string::npos);
    EXPECT_EQ(ZKGLRenderSystem::GetActive(), nullptr);
}

TEST_F(GLInitTest, MissingDriverStringsLeaveEmptyRowsAndNoCapabilities) {
    MakeWindow();
    // Missing driver strings are no failure: Init succeeds and the report says "Unavailable".
    ASSERT_TRUE(m_Render.Init());
    EXPECT_EQ(ZKGLRenderSystem::GetActive(), &m_Render);
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("GPU info"), std::string::npos);
    EXPECT_NE(log.find("Unavailable"), std::string::npos);
    for (int capability : {ZK_ANISOTROPY, ZK_VBO, ZK_CUBE_MAPS, ZK_TEXTURE_DOT3, ZK_AUTO_MIPMAP,
                           ZK_TEXTURE_COMPRESSION, ZK_STENCIL_BITS}) {
        EXPECT_FALSE(m_Render.IsSupported(capability)) << capability;
    }
    // One texture unit is the value reported when the driver gives none.
    EXPECT_EQ(m_Render.GetValue(ZK_MAX_TEXTURE_UNITS), 1);
    EXPECT_EQ(m_Render.SetProjectionMode(ZK_PROJECTION_3D), 0);
    // Calls made during window creation and Init are cleared, so the list compared below holds
    // those of EndFrame alone.
    host::fake::ClearVideoCalls();
    m_Render.EndFrame();
    EXPECT_EQ(host::fake::VideoCalls(), std::vector<std::string>{"SwapBuffers"});
    m_Render.Release();
    EXPECT_EQ(ZKGLRenderSystem::GetActive(), nullptr);
}

TEST_F(GLInitTest, WithoutADriverATextureGetsNoNameAndSaysSo) {
    MakeWindow();
    ASSERT_TRUE(m_Render.Init());
    // This test sets the global render system itself, as Init is not relied on for it; TearDown
    // clears it again.
    g_ZKSingletons.pRenderSystem = &m_Render;
    auto picture = MakeImage(64, 64, ZK_FORMAT_RGBA, 0);
    // Init succeeded, so the missing texture name shows only now, as a null result and a log
    // entry.
    EXPECT_EQ(m_Render.CreateTexture(picture.get(), nullptr), nullptr);
    // The log is HTML: the ampersand is written as an entity.
    EXPECT_NE(zktest::TakeLogText().find(
                  "Error: ZKGLRenderTexture::Create(ZKImage *pImage)::glGenTextures(1, &amp;m_TextureID) failed."),
              std::string::npos);
}

}  // namespace
}  // namespace rendertest
