// The Direct3D 8 back end on the recording device as the window changes: a
// windowed back buffer follows the client area, a full-screen size the
// desktop lacks runs in a window of that size, and frames keep their pace
// while the full-screen device is lost.
#include <algorithm>
#include <string>
#include <vector>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "host/d3d8/fake/fake_d3d8.h"
#include "host/video/fake/fake_video.h"
#include "tests/support/test_env.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace host;

namespace {

class D3D8WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Saved = *GetStartupParams();
        fake::ResetD3D8();
        zktest::TakeLogText();
    }
    void TearDown() override {
        m_Render.Release();
        *GetStartupParams() = m_Saved;
    }
    void Configure(int width, int height, int fullScreen) {
        ZKStartupParams* pParams = GetStartupParams();
        pParams->m_Width = width;
        pParams->m_Height = height;
        pParams->m_FullScreen = fullScreen;
    }
    static bool Called(const std::string& call) {
        const std::vector<std::string> calls = fake::D3D8Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    ZKD3D8RenderSystem m_Render;
    ZKStartupParams m_Saved;
};

TEST_F(D3D8WindowTest, AWindowedBackBufferFollowsTheClientArea) {
    Configure(1024, 768, 0);
    ASSERT_TRUE(m_Render.Init());
    struct Case {
        int width, height;
        bool reset;
    } const cases[] = {{640, 480, true}, {1280, 1000, true}, {1280, 1000, false}, {1024, 768, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        fake::ClearD3D8Calls();
        Configure(c.width, c.height, 0);
        m_Render.OnWndResize();
        EXPECT_EQ(Called("Reset"), c.reset);
        D3DVIEWPORT8 viewport{};
        fake::LiveD3D8Device()->GetViewport(&viewport);
        EXPECT_EQ(viewport.Width, uint32_t(c.width));
        EXPECT_EQ(viewport.Height, uint32_t(c.height));
        EXPECT_THAT(zktest::TakeLogText(), Not(HasSubstr("Failed")));
    }
}

TEST_F(D3D8WindowTest, AFullScreenSizeTheDesktopLacksRunsInAWindowOfThatSize) {
    Configure(800, 600, 1);
    fake::FailNextD3D8Call("CreateDevice", D3DERR_NOTAVAILABLE);
    ASSERT_TRUE(m_Render.Init());
    const std::string log = zktest::TakeLogText();
    EXPECT_THAT(log, HasSubstr("Full-screen mode 800x600 is not available; running in a window of that size."));
    EXPECT_THAT(log, Not(HasSubstr("Can't create Direct3D Device")));
    EXPECT_THAT(log, Not(HasSubstr("SetDisplayMode(")));
    const D3DPRESENT_PARAMETERS* pParams = fake::LastD3D8PresentParams();
    ASSERT_NE(pParams, nullptr);
    EXPECT_EQ(pParams->Windowed, 1);
    EXPECT_EQ(pParams->BackBufferWidth, 800u);
    EXPECT_EQ(pParams->BackBufferHeight, 600u);
    EXPECT_EQ(pParams->BackBufferFormat, D3DFMT_X8R8G8B8);   // the desktop's
    EXPECT_EQ(pParams->SwapEffect, D3DSWAPEFFECT_COPY);
}

// A lost device shows nothing, yet each of its frames is held to the frame
// rate as a shown frame is by its buffer swap; otherwise the game loop spins
// at full speed for as long as the device stays lost.
TEST_F(D3D8WindowTest, EveryFrameIsPacedAlsoWhileTheDeviceIsLost) {
    Configure(1024, 768, 1);
    ASSERT_TRUE(m_Render.Init());
    struct Case {
        HRESULT level;
        const char* pacedBy;
    } const cases[] = {{D3D_OK, "SwapBuffers"},
                       {D3DERR_DEVICELOST, "PaceFrame"},
                       {D3DERR_DEVICELOST, "PaceFrame"},
                       {D3DERR_DEVICENOTRESET, "SwapBuffers"},   // reset, then shown
                       {D3D_OK, "SwapBuffers"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        fake::SetD3D8CooperativeLevel(c.level);
        fake::ClearVideoCalls();
        m_Render.BeginFrame();
        m_Render.EndFrame();
        EXPECT_THAT(fake::VideoCalls(), ElementsAre(c.pacedBy));
    }
}

}  // namespace
