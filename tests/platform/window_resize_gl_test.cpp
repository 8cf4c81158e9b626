// A window resized smaller and larger under Xvfb: each back end's next frame
// covers the whole new client area, with no error logged.
#include <SDL.h>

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
#include "tests/platform/shown_pixels.h"
#include "tests/support/test_env.h"

namespace {

const int START_SIDE = 256;
const int MARK = 8;
const uint32_t BACKGROUND = 0x0000FFu;   // blue
const uint32_t CORNER = 0x00FF00u;       // green

struct Size {
    int width, height;
};

// Resizes the client area and hands the size messages to the window, as the
// message loop would.
bool ResizeTo(const Size& size) {
    SDL_Window* pSdl = SDL_GL_GetCurrentWindow();
    if (!pSdl) return false;
    SDL_SetWindowSize(pSdl, size.width, size.height);
    const ZKStartupParams* pParams = GetStartupParams();
    for (int i = 0; i < 200; ++i) {
        host::Message message;
        while (host::PeekMessage(&message)) host::DispatchMessage(message);
        if (pParams->m_Width == size.width && pParams->m_Height == size.height) return true;
        SDL_Delay(10);
    }
    return false;
}

void StartAsTheGameDoes(ZKIRenderSystem* r) {
    r->OnWndResize();
    ZKSetDefaultRenderStates(r);
}

// Background over the whole frame and a mark in each corner of it.
void DrawFrame(ZKIRenderSystem* r, const Size& size) {
    r->SetClearColor(ZKColor(0, 0, 255, 255));
    r->ClearColorBuffer();
    r->ClearDepthBuffer();
    ASSERT_EQ(r->BeginFrame(), 0);
    r->SetProjectionMode(ZK_PROJECTION_2D);
    r->DisableTexturing();
    r->SetColor(ZKColor(0, 255, 0));
    const int right = size.width - MARK, bottom = size.height - MARK;
    for (const Size& at : {Size{0, 0}, Size{right, 0}, Size{0, bottom}, Size{right, bottom}})
        r->DrawRect(float(at.width), float(at.height), float(at.width + MARK), float(at.height + MARK), 1, 0.0f);
    r->SetProjectionMode(ZK_PROJECTION_END_2D);
    r->EndFrame();
}

// What the window shows is the frame DrawFrame drew at the size.
void ExpectShownFrame(const Size& size) {
    const std::vector<uint32_t> shown = ReadShownPixels(SDL_GL_GetCurrentWindow(), size.width, size.height);
    ASSERT_FALSE(shown.empty());
    auto at = [&](int x, int y) { return shown[size_t(y) * size.width + x]; };
    const int inner = MARK / 2, right = size.width - 1 - inner, bottom = size.height - 1 - inner;
    EXPECT_EQ(at(inner, inner), CORNER);
    EXPECT_EQ(at(right, inner), CORNER);
    EXPECT_EQ(at(inner, bottom), CORNER);
    EXPECT_EQ(at(right, bottom), CORNER);
    EXPECT_EQ(at(size.width / 2, size.height / 2), BACKGROUND);
    EXPECT_EQ(at(size.width - 1, size.height / 2), BACKGROUND);
    EXPECT_EQ(at(size.width / 2, size.height - 1), BACKGROUND);
}

struct BackEnd {
    const char* name;
    ZKIRenderSystem* (*make)();
};
const BackEnd kBackEnds[] = {
    {"OpenGL", [] { return static_cast<ZKIRenderSystem*>(new ZKGLRenderSystem); }},
    {"Direct3D 8", [] { return static_cast<ZKIRenderSystem*>(new ZKD3D8RenderSystem); }},
};

// A shown START_SIDE square window, made the engine's window.
bool OpenWindow(ZKIWindow& window, const char* caption) {
    ZKStartupParams& params = *GetStartupParams();
    params.m_Width = START_SIDE;
    params.m_Height = START_SIDE;
    params.m_FullScreen = 0;
    params.m_Caption = caption;
    g_ZKSingletons.pWindow = &window;
    if (!window.Create(&params, &params)) return false;
    window.Show();
    return true;
}

TEST(WindowResizeGL, TheWholeFrameCoversTheNewClientAreaOnBothBackEnds) {
    ZKIWindow window;
    ASSERT_TRUE(OpenWindow(window, "resize test"));

    for (const BackEnd& backEnd : kBackEnds) {
        SCOPED_TRACE(backEnd.name);
        std::unique_ptr<ZKIRenderSystem> render(backEnd.make());
        g_ZKSingletons.pRenderSystem = render.get();
        ASSERT_TRUE(render->Init());
        StartAsTheGameDoes(render.get());
        zktest::TakeLogText();
        for (const Size size : {Size{160, 120}, Size{400, 300}, Size{START_SIDE, START_SIDE}}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            ASSERT_TRUE(ResizeTo(size));
            // Frames run on: the one that shows is the one drawn last.
            DrawFrame(render.get(), size);
            DrawFrame(render.get(), size);
            ExpectShownFrame(size);
            EXPECT_EQ(zktest::TakeLogText().find("Failed"), std::string::npos);
        }
        render->Release();
        g_ZKSingletons.pRenderSystem = nullptr;
    }
    window.Release();
    g_ZKSingletons.pWindow = nullptr;
}

// A window resized between its context's creation and its first swap: the
// first frames at the new size may come out laid for the old one, and a still
// frame drawn again only where it changed would keep such a frame for good.
TEST(WindowResizeGL, AStillFrameAfterAResizeBeforeTheFirstSwapShowsWhole) {
    const Size resized{200, 160};
    for (const BackEnd& backEnd : kBackEnds) {
        SCOPED_TRACE(backEnd.name);
        ZKIWindow window;
        ASSERT_TRUE(OpenWindow(window, "resize before the first swap"));
        std::unique_ptr<ZKIRenderSystem> render(backEnd.make());
        g_ZKSingletons.pRenderSystem = render.get();
        ASSERT_TRUE(render->Init());
        StartAsTheGameDoes(render.get());
        ASSERT_TRUE(ResizeTo(resized));
        for (int frame = 0; frame < 8; ++frame) DrawFrame(render.get(), resized);
        ExpectShownFrame(resized);
        render->Release();
        g_ZKSingletons.pRenderSystem = nullptr;
        window.Release();
        g_ZKSingletons.pWindow = nullptr;
    }
}

}  // namespace
