// The real desktop (under Xvfb): a window with an OpenGL context, activation
// at Show without any focus event, frames from the loop, input through the
// scancode table and the mouse FIFO, the close paths, and an X error that
// leaves the window in place.
#include <GL/gl.h>
#include <SDL.h>

#include <csignal>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_display_modes.h"
#include "engine/platform/zk_input.h"
#include "engine/platform/zk_window.h"
#include "host/video/video.h"
#include "tests/support/test_env.h"
#include "tests/support/window_focus.h"
// Last: the X headers' macros (None, Bool, ...) must not meet the others.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

void CountResize(void* pCount) { ++*static_cast<int*>(pCount); }

struct KeyRow {
    SDL_Scancode scancode;
    int code;
};
const KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 1},     {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_RETURN, 28},    {SDL_SCANCODE_LSHIFT, 42},    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_SPACE, 57},     {SDL_SCANCODE_CAPSLOCK, 58},  {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},  {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_LEFT, 0xCB},    {SDL_SCANCODE_RIGHT, 0xCD},   {SDL_SCANCODE_DOWN, 0xD0},
};

const int kFramesToReadTheKeys = 1 + int(sizeof(kKeys) / sizeof(kKeys[0]));

void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

void PushButton(uint8_t button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void PushMouseEvents() {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = 5;
    event.motion.yrel = -3;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = 1;
    SDL_PushEvent(&event);
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_RIGHT, false);
    PushButton(SDL_BUTTON_MIDDLE, true);
    PushButton(SDL_BUTTON_X1, true);
}

std::vector<ZKInputEvent> TakeEvents(ZKIInput* pInput) {
    std::vector<ZKInputEvent> events(size_t(pInput->GetEventCount()));
    for (ZKInputEvent& event : events) pInput->PopEvent(&event);
    return events;
}

struct Scene {
    ZKIInput* pInput;
    int frames;
    int closeAtFrame;
    bool closeWithWindowEvent;
    std::vector<ZKInputEvent> events;   // read from frame 2 until the last key is down
    uint32_t clearedPixel;
};
Scene s_Scene;

int Frame(ZKApplication*, ZKIRenderSystem*) {
    Scene& s = s_Scene;
    ++s.frames;
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &s.clearedPixel);
    host::SwapBuffers(GetWindow()->GetHWND());
    if (s.frames == 1) {
        s.pInput->Update();   // acquires the mouse, now that the window is shown
        TakeEvents(s.pInput);
        for (const KeyRow& key : kKeys) PushKey(key.scancode, true);
        PushMouseEvents();
    } else if (s.frames <= kFramesToReadTheKeys) {   // a read takes one press
        s.pInput->Update();
        const std::vector<ZKInputEvent> events = TakeEvents(s.pInput);
        s.events.insert(s.events.end(), events.begin(), events.end());
        if (s.frames == kFramesToReadTheKeys)
            for (const KeyRow& key : kKeys) PushKey(key.scancode, false);
    }
    if (s.frames == s.closeAtFrame) {
        if (s.closeWithWindowEvent) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            SDL_PushEvent(&event);
        } else {
            std::raise(SIGTERM);   // must arrive as the close message, not end the process
        }
    }
    return s.frames < 100 ? 1 : 0;   // a lost close still ends the test
}

TEST(PlatformGL, ARealWindowRunsFramesFromShowAndEndsOnClose) {
    ZKStartupParams& params = *GetStartupParams();
    params.m_Caption = "Brindor test";
    params.m_Width = 320;
    params.m_Height = 240;
    params.m_FullScreen = 0;
    params.m_RenderClass = ZK_CLASS_RENDER_GL;
    params.m_StencilBits = 0;
    params.m_ExclusiveMouse = 1;

    ZKDisplayModesManager modes;
    ZKIWindow window;
    ZKIInput input;
    int resizes = 0;
    g_ZKSingletons.pDisplayModesManager = &modes;
    g_ZKSingletons.pWindow = &window;
    g_ZKSingletons.pInput = &input;
    g_ZKGameHooks = {};
    g_ZKGameHooks.pFrame = Frame;

    ASSERT_TRUE(window.Create(&params, &params));
    window.SetResizeHandler(CountResize, &resizes);
    ASSERT_TRUE(input.Init());
    host::GLContext context = host::CreateGLContext(window.GetHWND());
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(host::MakeCurrent(window.GetHWND(), context));
    EXPECT_NE(host::GetGLProcAddress("glGenBuffers"), nullptr);

    EXPECT_EQ(window.IsActive(), 0);
    window.Show();
    ASSERT_EQ(window.IsActive(), 1);   // else the loop would wait for a focus that never comes
    EXPECT_EQ(params.m_Width, 320);
    EXPECT_EQ(params.m_Height, 240);
    EXPECT_EQ(resizes, 1);

    const int closeAtFrame = kFramesToReadTheKeys + 2;
    s_Scene = {&input, 0, closeAtFrame, false, {}, 0};
    EXPECT_EQ(zktest::RunInFront(window), "");
    EXPECT_EQ(s_Scene.frames, closeAtFrame);
    EXPECT_EQ(s_Scene.clearedPixel, 0xFF00FF00u);   // R 0, G 255, B 0, A 255 in memory order

    // The keys in the order pressed, then the mouse items pushed after them:
    // they wait for the last key to be read.
    std::vector<ZKInputEvent> expected;
    for (const KeyRow& key : kKeys) expected.push_back({ZK_EVENT_KEY_DOWN, key.code, 0});
    const std::vector<ZKInputEvent> mouse = {
        {ZK_EVENT_MOUSE_MOVE, 5, 0}, {ZK_EVENT_MOUSE_MOVE, 0, -3},      {ZK_EVENT_MOUSE_WHEEL, 120, 0},
        {ZK_EVENT_MOUSE_DOWN, 1, 0}, {ZK_EVENT_MOUSE_UP, 2, 0},         {ZK_EVENT_MOUSE_DOWN, 3, 0},
        {ZK_EVENT_MOUSE_DOWN, 0, 0},
    };
    expected.insert(expected.end(), mouse.begin(), mouse.end());
    ASSERT_EQ(s_Scene.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s_Scene.events[i].m_Type, expected[i].m_Type);
        EXPECT_EQ(s_Scene.events[i].m_Code, expected[i].m_Code);
        EXPECT_EQ(s_Scene.events[i].m_Value, expected[i].m_Value);
    }
    EXPECT_EQ(input.GetMouseButton(ZK_MOUSE_LEFT), 1);
    EXPECT_EQ(input.GetMouseButton(ZK_MOUSE_MIDDLE), 1);

    // The window's close box ends a second run the same way.
    s_Scene = {&input, 0, 2, true, {}, 0};
    EXPECT_EQ(zktest::RunInFront(window), "");
    EXPECT_EQ(s_Scene.frames, 2);

    host::DeleteGLContext(context);
    input.Release();
    window.Release();
    g_ZKSingletons.pDisplayModesManager = nullptr;
    g_ZKSingletons.pWindow = nullptr;
    g_ZKSingletons.pInput = nullptr;
    g_ZKGameHooks = {};
}

TEST(PlatformGL, FullScreenOpenGLSwitchesToAListedModeAndGivesTheDesktopBack) {
    ZKDisplayModesManager modes;
    ASSERT_FALSE(modes.GetModes().empty());
    for (const ZKDisplayMode& mode : modes.GetModes()) {
        EXPECT_TRUE(mode.bpp == 16 || mode.bpp == 32) << mode.bpp;
        EXPECT_GE(mode.frequency, 60);
    }
    const ZKDisplayMode target = modes.GetModes().front();
    ZKStartupParams& params = *GetStartupParams();
    params.m_Width = target.width;
    params.m_Height = target.height;
    params.m_ColorBits = target.bpp;
    params.m_FullScreen = 1;
    params.m_RenderClass = ZK_CLASS_RENDER_GL;
    params.m_ExclusiveMouse = 0;
    g_ZKSingletons.pDisplayModesManager = &modes;
    g_ZKGameHooks = {};
    zktest::TakeLogText();

    ZKIWindow window;
    ASSERT_TRUE(window.Create(&params, &params));
    SDL_Window* pSdl = nullptr;   // the one live window: earlier ones are destroyed
    for (uint32_t id = 1; id < 16 && !pSdl; ++id) pSdl = SDL_GetWindowFromID(id);
    ASSERT_NE(pSdl, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(pSdl) & SDL_WINDOW_BORDERLESS);
    window.Show();   // activation applies the mode
    char line[96];
    std::snprintf(line, sizeof(line), "SetDisplayMode(%dx%dx%d %dHz) - Ok", target.width, target.height,
                  target.bpp, target.frequency);
    EXPECT_NE(zktest::TakeLogText().find(line), std::string::npos) << line;
    EXPECT_TRUE(SDL_GetWindowFlags(pSdl) & SDL_WINDOW_FULLSCREEN);

    host::DispatchMessage({window.GetHWND(), host::MSG_ACTIVATE, host::ACTIVATE_INACTIVE, 0});
    EXPECT_EQ(window.IsActive(), 0);
    EXPECT_FALSE(SDL_GetWindowFlags(pSdl) & SDL_WINDOW_FULLSCREEN);
    window.Release();
    g_ZKSingletons.pDisplayModesManager = nullptr;
}

// Xlib's own handler would end the process here with status 1.
TEST(PlatformGL, AnXErrorThatLeavesTheWindowIsLoggedAndTheWindowGoesOn) {
    ZKStartupParams& params = *GetStartupParams();
    params.m_Width = 320;
    params.m_Height = 240;
    params.m_FullScreen = 0;
    params.m_ColorBits = 32;
    g_ZKGameHooks = {};
    ZKIWindow window;
    ASSERT_TRUE(window.Create(&params, &params));
    SDL_Window* pSdl = nullptr;   // the one live window: earlier ones are destroyed
    for (uint32_t id = 1; id < 16 && !pSdl; ++id) pSdl = SDL_GetWindowFromID(id);
    ASSERT_NE(pSdl, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(pSdl, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    zktest::TakeLogText();
    // A window id nobody made: the server answers BadWindow.
    XMapWindow(info.info.x11.display, info.info.x11.window + 0x7777);
    XSync(info.info.x11.display, False);
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("X error BadWindow"), std::string::npos) << log;
    EXPECT_NE(log.find("the game goes on."), std::string::npos) << log;
    EXPECT_EQ(log.find("The display was lost"), std::string::npos) << log;
    EXPECT_FALSE(window.AnswerMessages());
    window.Show();
    EXPECT_EQ(window.IsActive(), 1);
    window.Release();
}

}  // namespace
