// The render interface's contract as every drawing test relies on it: the
// starting state, the current texture, texture creation's checks (shared by
// every back end) and the window's resize reaching the render system.
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_window.h"
#include "host/video/fake/fake_video.h"
#include "tests/render/render_fixture.h"
#include "tests/support/test_env.h"

namespace rendertest {
namespace {

using Calls = std::vector<std::string>;

TEST_F(RecordingRenderTest, StartsIn3DWithWhiteDrawingAndBlackClearColours) {
    ASSERT_TRUE(m_Render.Init());
    EXPECT_EQ(m_Render.GetProjectionMode(), ZK_PROJECTION_3D);
    // Drawing starts white and the clear colour black, both with alpha 255, so they differ only in
    // the three colour channels.
    EXPECT_EQ(m_Render.GetColor(), ZKColor(255, 255, 255, 255));
    EXPECT_EQ(m_Render.GetClearColor(), ZKColor(0, 0, 0, 255));
    EXPECT_EQ(m_Render.GetCurrentTexture(), nullptr);
    // ZKColor travels as one value with R in the low byte.
    EXPECT_EQ(ZKColor(0x60, 0x80, 0x90, 0xFF).ToUint(), 0xFF908060u);
    // Unpacking starts at the low byte: 0x60 is R, 0x80 G, 0x90 B and the top byte 0xFF alpha, the
    // inverse of the packing checked above.
    EXPECT_EQ(ZKColor::FromUint(0xFF908060u), ZKColor(0x60, 0x80, 0x90, 0xFF));
}

TEST_F(RecordingRenderTest, SetTextureBindsOnceMakingATextureKeepsTheCurrentOneAndReleaseForgetsIt) {
    auto image = MakeImage(64, 64, ZK_FORMAT_RGBA, 0xFFFFFFFF);
    ZKRenderTexture* pBoard = m_Render.CreateTexture(image.get(), nullptr);
    ASSERT_TRUE(pBoard);
    EXPECT_EQ(m_Render.GetCurrentTexture(), nullptr);
    m_Render.SetTexture(pBoard);
    m_Render.SetTexture(pBoard);
    // The second SetTexture names the texture that is already current, so it records no Bind and
    // the count stays at 1.
    EXPECT_EQ(m_Render.CountCalls("Bind("), 1);
    ZKRenderTexture* pText = m_Render.CreateTexture(image.get(), nullptr);
    ASSERT_TRUE(pText);
    EXPECT_EQ(m_Render.GetCurrentTexture(), pBoard);
    // Drops the Bind(T1) recorded so far, so that the list checked below holds only what the two
    // draws bind.
    m_Render.ClearCalls();
    m_Render.DrawTexturedRect(pText, 0, 0, 16, 16, 0.0f);
    // A null texture draws with the current one, which the draw before has just made pText, so no
    // second Bind follows Bind(T2).
    m_Render.DrawTexturedRect(nullptr, 0, 0, 16, 16, 0.0f);
    EXPECT_EQ(m_Render.CallsStartingWith("Bind("), (Calls{"Bind(T2)"}));
    EXPECT_EQ(m_Render.GetCurrentTexture(), pText);
    // Releasing the current texture resets the current pointer to null and does not fall back to
    // pBoard. The object outlives Release and still has to be deleted.
    pText->Release();
    EXPECT_EQ(m_Render.GetCurrentTexture(), nullptr);
    delete pText;
    pBoard->Release();
    delete pBoard;
    EXPECT_EQ(m_Render.LiveTextureCount(), 0);
}

TEST_F(RecordingRenderTest, TextureCreationAcceptsPowerOfTwoSidesFromFourOnly) {
    // 256x64 shows that the sides may differ, 2x2 is a power of two but below four, and 512x100
    // fails on one side alone.
    const struct {
        int width, height;
        bool made;
    } kCases[] = {{512, 512, true}, {4, 4, true}, {256, 64, true}, {2, 2, false},
                  {100, 100, false}, {512, 100, false}, {0, 0, false}};
    for (const auto& c : kCases) {
        auto image = MakeImage(c.width, c.height, ZK_FORMAT_RGBA, 0);
        ZKRenderTexture* pTexture = m_Render.CreateTexture(image.get(), nullptr);
        EXPECT_EQ(pTexture != nullptr, c.made) << c.width << "x" << c.height;
        const std::string log = zktest::TakeLogText();
        // Compares two booleans, so a refusal without the message fails, and so does an accepted
        // size that logs it.
        EXPECT_EQ(log.find("Texture has invalid dimensions.") != std::string::npos, !c.made) << c.width;
        if (pTexture) {
            EXPECT_EQ(pTexture->GetWidth(), c.width);
            EXPECT_EQ(pTexture->GetHeight(), c.height);
            EXPECT_EQ(pTexture->GetFormat(), ZK_FORMAT_RGBA);
            pTexture->Release();
            // A released texture can still be queried until it is deleted: the width drops to 0
            // and the format goes from RGBA back to RGB.
            EXPECT_EQ(pTexture->GetWidth(), 0);
            EXPECT_EQ(pTexture->GetFormat(), ZK_FORMAT_RGB);
            delete pTexture;
        }
    }
}

TEST_F(RecordingRenderTest, ImagesWithoutPixelsAreRefusedWithAnError) {
    ZKImage empty;
    // Both ways of having no pixels are tried: no image at all, and an image object that was never
    // filled.
    EXPECT_EQ(m_Render.CreateTexture(nullptr, nullptr), nullptr);
    EXPECT_EQ(m_Render.CreateTexture(&empty, nullptr), nullptr);
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("Error: ZKRecordingRenderTexture::Create() Image has no pixels."), std::string::npos);
    EXPECT_EQ(m_Render.LiveTextureCount(), 0);
}

TEST_F(RecordingRenderTest, ParametersDefaultToMipmappedLinearRepeat) {
    const ZKTextureParams params;
    EXPECT_EQ(params.m_MinFilter, ZK_FILTER_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(params.m_MagFilter, ZK_FILTER_LINEAR);
    EXPECT_EQ(params.m_WrapU, ZK_WRAP_REPEAT);
    EXPECT_EQ(params.m_WrapV, ZK_WRAP_REPEAT);
    // The default minifying filter samples mip levels, so building them has to be on by default as
    // well.
    EXPECT_EQ(params.m_BuildMipmaps, 1);
}

TEST_F(RecordingRenderTest, RecordsDrawsWithTheirArguments) {
    auto image = MakeImage(8, 8, ZK_FORMAT_RGB, 0);
    ZKRenderTexture* pTexture = m_Render.CreateTexture(image.get(), nullptr);
    const ZKPoint triangle[] = {{0, 0}, {10, 0}, {5, 8}};
    const ZKTextureRect rect = {0.0f, 0.5f, 1.0f, 1.0f};
    // Called before ClearCalls so that nothing it records can show up in the exact list compared
    // at the end.
    m_Render.DisableTexturing();
    m_Render.ClearCalls();
    // Colours are recorded as RRGGBBAA in hex, so alpha 128 ends the text as 80.
    m_Render.SetColor(ZKColor(255, 0, 0, 128));
    // Integer arguments are recorded as DrawRect, while the float ones in the next call are
    // recorded as DrawRectf.
    m_Render.DrawRect(10, 10, 20, 20, 0, 0.0f);
    m_Render.DrawRect(1.5f, 2.0f, 3.0f, 4.0f, 1, 0.0f);
    // A colour given without alpha is opaque, hence the FF at the end of both recorded colours.
    m_Render.DrawGradientRect(0, 0, 100, 50, ZKColor(0, 0, 0), ZKColor(255, 255, 255), 1, 0.0f);
    m_Render.DrawPolygon(triangle, 3, 1, 0.0f);
    // The texture was created but never set, so this draw binds it first and Bind(T1) precedes it
    // in the list.
    m_Render.DrawTexturedRect(pTexture, 0, 0, 8, 8, &rect, 0.0f);
    EXPECT_EQ(m_Render.Calls(), (Calls{"SetColor(#FF000080)", "DrawRect(10,10,20,20,0,0)", "DrawRectf(1.5,2,3,4,1,0)",
                                       "DrawGradientRect(0,0,100,50,#000000FF,#FFFFFFFF,1,0)",
                                       "DrawPolygon([(0,0),(10,0),(5,8)],3,1,0)", "Bind(T1)",
                                       "DrawTexturedRect(T1,0,0,8,8,[0,0.5,1,1],0)"}));
    delete pTexture;
}

// The window knows no render system: each one hands the window its resize
// handler at Init and takes it back at Release, and only its own.
TEST_F(RecordingRenderTest, TheWindowResizesTheRenderSystemFromInitUntilRelease) {
    host::fake::ResetVideo();
    // Copied by value, since window.Create gets pointers to the live parameters; the last
    // statement of the test puts them back.
    const ZKStartupParams saved = *GetStartupParams();
    ZKIWindow window;
    ASSERT_TRUE(window.Create(GetStartupParams(), GetStartupParams()));
    g_ZKSingletons.pWindow = &window;
    auto resize = [&window] {
        host::DispatchMessage({window.GetHWND(), host::MSG_SIZE, host::SIZE_RESTORED, host::MakeSizeParam(640, 480)});
    };
    resize();
    // The window already handles the message here, but no render system has called Init, so
    // nothing is counted.
    EXPECT_EQ(m_Render.CountCalls("OnWndResize"), 0);
    ASSERT_TRUE(m_Render.Init());
    resize();
    EXPECT_EQ(m_Render.CountCalls("OnWndResize"), 1);
    { ZKRecordingRenderSystem neverStarted; }
    // neverStarted has been destroyed by now without ever calling Init. Its destructor must leave
    // m_Render's handler in place, so the count still rises to 2.
    resize();
    EXPECT_EQ(m_Render.CountCalls("OnWndResize"), 2);
    m_Render.Release();
    resize();
    EXPECT_EQ(m_Render.CountCalls("OnWndResize"), 2);
    // The window is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    g_ZKSingletons.pWindow = nullptr;
    window.Release();
    *GetStartupParams() = saved;
}

}  // namespace
}  // namespace rendertest
