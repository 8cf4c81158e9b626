#include <signal.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "host/input/common/input_core.h"
#include "host/input/sdl/sdl_input.h"
#include "host/video/sdl/sdl_video.h"

namespace host {

struct Window {
    SDL_Window* pSdl;
    WindowProc proc;
    void* pUserData;
    bool bActive;
    // Asked to minimise and not activated or shown since: the desktop may
    // still report it as restored for a while.
    bool bMinimizing;
    // When the minimise is sent to the desktop (SDL ticks), 0 when none waits.
    uint32_t minimizeDue;
    // A minimise sent and not yet carried out by the window manager: the X
    // request serial of the focus check that let it go (0: none), and whether
    // the window manager gave the window the focus after that check.
    unsigned long minimizeCheck;
    bool bFocusedSinceMinimize;
    // The last size message delivered, so repeats of it are not sent again.
    int lastSizeKind, lastWidth, lastHeight;
};

namespace {

std::map<std::string, WindowClass> s_Classes;
std::vector<Window*> s_Windows;

// A minimise asked for on a focus loss waits this long before it goes to the
// desktop: the focus often comes straight back (fast switching), and a
// minimise sent then would reach the window manager after the activation and
// undo it.
const uint32_t MINIMIZE_DELAY_MS = 100;

Window* WindowOfId(uint32_t id) {
    for (Window* pWindow : s_Windows)
        if (SDL_GetWindowID(pWindow->pSdl) == id) return pWindow;
    return nullptr;
}

void SetGLAttributes(const WindowSettings& settings) {
    const int channel = settings.colorBits <= 16 ? 5 : 8;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, settings.colorBits <= 16 ? 6 : 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, settings.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// The desktop's word where it has one, else what SDL has read of it so far.
bool Answer(sdl_video::DesktopAnswer answer, const Window* pWindow, uint32_t sdlFlag) {
    if (answer != sdl_video::DesktopAnswer::UNKNOWN) return answer == sdl_video::DesktopAnswer::YES;
    return SDL_GetWindowFlags(pWindow->pSdl) & sdlFlag;
}

bool HasFocus(const Window* pWindow) {
    return Answer(sdl_video::HasDesktopFocus(pWindow->pSdl), pWindow, SDL_WINDOW_INPUT_FOCUS);
}

bool IsIconic(const Window* pWindow) {
    return Answer(sdl_video::IsDesktopIconic(pWindow->pSdl), pWindow, SDL_WINDOW_MINIMIZED);
}

bool IsMinimized(const Window* pWindow) { return pWindow->bMinimizing || IsIconic(pWindow); }

// A size message worth delivering: not empty (unless minimised), not the one
// delivered last, and no restored size for a window that is minimised now (a
// late size event must not wake a minimised window).
bool TakeSize(Window* pWindow, int kind, int width, int height, Message* pMessage) {
    if (kind != SIZE_MINIMIZED && (width <= 0 || height <= 0 || IsMinimized(pWindow))) return false;
    if (kind == pWindow->lastSizeKind && width == pWindow->lastWidth && height == pWindow->lastHeight)
        return false;
    pWindow->lastSizeKind = kind;
    pWindow->lastWidth = width;
    pWindow->lastHeight = height;
    *pMessage = {pWindow, MSG_SIZE, uintptr_t(kind), MakeSizeParam(width, height)};
    return true;
}

bool TakeCurrentSize(Window* pWindow, int kind, Message* pMessage) {
    int width = 0, height = 0;
    SDL_GetWindowSize(pWindow->pSdl, &width, &height);
    return TakeSize(pWindow, kind, width, height, pMessage);
}

// Activation changes only; the focus also decides whether input devices run.
bool TakeActivation(Window* pWindow, bool active, Message* pMessage) {
    input_core::SetFocus(active);
    if (pWindow->bActive == active) return false;
    pWindow->bActive = active;
    *pMessage = {pWindow, MSG_ACTIVATE, uintptr_t(active ? ACTIVATE_ACTIVE : ACTIVATE_INACTIVE), 0};
    return true;
}

// Focus events can arrive late, after the focus has moved on again: the
// window's focus as it is now decides.
bool TakeCurrentFocus(Window* pWindow, Message* pMessage) {
    return TakeActivation(pWindow, HasFocus(pWindow), pMessage);
}

// Leaving full screen reports a restore of its own, also while a minimise is
// under way; only a window shown again (its activation) ends the minimise.
bool TakeRestore(Window* pWindow, int kind, Message* pMessage) {
    return !IsMinimized(pWindow) && TakeCurrentSize(pWindow, kind, pMessage);
}

bool TranslateWindowEvent(const SDL_WindowEvent& event, Message* pMessage) {
    Window* pWindow = WindowOfId(event.windowID);
    if (!pWindow) return false;
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const bool maximized = SDL_GetWindowFlags(pWindow->pSdl) & SDL_WINDOW_MAXIMIZED;
            return TakeSize(pWindow, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, event.data1, event.data2,
                            pMessage);
        }
        case SDL_WINDOWEVENT_MINIMIZED: return TakeSize(pWindow, SIZE_MINIMIZED, 0, 0, pMessage);
        case SDL_WINDOWEVENT_MAXIMIZED: return TakeRestore(pWindow, SIZE_MAXIMIZED, pMessage);
        case SDL_WINDOWEVENT_RESTORED: return TakeRestore(pWindow, SIZE_RESTORED, pMessage);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: return TakeCurrentFocus(pWindow, pMessage);
        case SDL_WINDOWEVENT_CLOSE: *pMessage = {pWindow, MSG_CLOSE, 0, 0}; return true;
        default: return false;
    }
}

// The window manager may carry out a minimise after an activation that it
// received first but that came too late for the focus check: the player
// chose the window last, so it is asked back at once. The window's first
// unmapping after the check is taken for the minimise, however late the
// game reads it.
void FollowMinimize(Window* pWindow, const SDL_SysWMmsg* pDesktopMessage) {
    if (!pWindow->minimizeCheck) return;
    switch (sdl_video::DesktopEventOf(pDesktopMessage, pWindow->pSdl, pWindow->minimizeCheck)) {
        case sdl_video::DesktopEvent::FOCUSED: pWindow->bFocusedSinceMinimize = true; break;
        case sdl_video::DesktopEvent::UNMAPPED:
            pWindow->minimizeCheck = 0;
            if (pWindow->bFocusedSinceMinimize) sdl_video::ShowOnDesktop(pWindow->pSdl);
            break;
        case sdl_video::DesktopEvent::OTHER: break;
    }
}

bool Translate(const SDL_Event& event, Message* pMessage) {
    if (event.type == SDL_SYSWMEVENT) {
        sdl_input::HandleDesktopEvent(event.syswm.msg);
        for (Window* pWindow : s_Windows) FollowMinimize(pWindow, event.syswm.msg);
        return false;
    }
    if (event.type == SDL_QUIT) {
        WindowHandle window = sdl_video::MainWindow();
        if (!window) return false;
        *pMessage = {window, MSG_CLOSE, 0, 0};
        return true;
    }
    if (event.type == SDL_WINDOWEVENT) return TranslateWindowEvent(event.window, pMessage);
    sdl_input::HandleEvent(event);
    return false;
}

intptr_t Send(const Message& message) { return DispatchMessage(message); }

void ForwardToTerminate(int) { std::raise(SIGTERM); }

// A closed terminal (SIGHUP) and SIGQUIT end the game as SIGTERM does: through
// SDL's quit event, the close message and the game's own shut-down. A signal
// the parent chose to ignore stays ignored.
void CloseOnHangUp() {
    for (int signal : {SIGHUP, SIGQUIT}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction forward {};
        forward.sa_handler = ForwardToTerminate;
        sigemptyset(&forward.sa_mask);
        sigaction(signal, &forward, nullptr);
    }
}

// Without a display SDL falls back to a driver that shows nothing; a window
// nobody can see is refused, unless SDL_VIDEODRIVER asked for that driver.
bool ShowsWindows() {
    const char* pDriver = SDL_GetCurrentVideoDriver();
    const bool bHeadless = pDriver && (SDL_strcmp(pDriver, "offscreen") == 0 || SDL_strcmp(pDriver, "dummy") == 0);
    if (!bHeadless || SDL_getenv("SDL_VIDEODRIVER")) return true;
    std::fprintf(stderr, "No display: the window needs an X11 or Wayland display (DISPLAY is not set). "
                         "Run from a desktop session, or under xvfb-run -a.\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

bool StartVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !ShowsWindows()) return false;
    CloseOnHangUp();
    sdl_video::CatchDisplayErrors();
    sdl_video::ReadDesktopEvents();
    return true;
}

}  // namespace

namespace sdl_video {

// Tried once: the answer (and the message) does not change within a run.
bool EnsureVideo() {
    static const bool s_bStarted = StartVideo();
    return s_bStarted;
}

// A handle of a window already destroyed answers null: the render systems are
// released after the window and still name it.
SDL_Window* SdlWindowOf(WindowHandle window) {
    for (WindowHandle live : s_Windows)
        if (live == window) return live->pSdl;
    return nullptr;
}

bool IsLiveWindow(unsigned long xWindow) {
    for (const Window* pWindow : s_Windows)
        if (xWindow && XWindowIdOf(pWindow->pSdl) == xWindow) return true;
    return false;
}

WindowHandle MainWindow() { return s_Windows.empty() ? nullptr : s_Windows.back(); }

}  // namespace sdl_video

bool RegisterWindowClass(const WindowClass& windowClass) {
    if (!windowClass.className || !windowClass.proc) return false;
    s_Classes[windowClass.className] = windowClass;
    return true;
}

WindowHandle CreateWindow(const char* className, const WindowSettings& settings, void* pCreateParam) {
    auto it = s_Classes.find(className ? className : "");
    if (it == s_Classes.end() || !sdl_video::EnsureVideo()) return nullptr;
    SetGLAttributes(settings);
    // No resize handle: the game lays its screens out once, for the size the
    // settings chose, so a window dragged to another size would break them.
    const uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (settings.fullScreen ? SDL_WINDOW_BORDERLESS : 0);
    const int x = settings.fullScreen ? 0 : settings.x, y = settings.fullScreen ? 0 : settings.y;
    SDL_Window* pSdl =
        SDL_CreateWindow(settings.caption ? settings.caption : "", x, y, settings.width, settings.height, flags);
    if (!pSdl) return nullptr;
    Window* pWindow = new (std::nothrow) Window{pSdl, it->second.proc, nullptr, false, false, 0, 0, false, -1, 0, 0};
    if (!pWindow) {
        SDL_DestroyWindow(pSdl);
        return nullptr;
    }
    s_Windows.push_back(pWindow);
    Send({pWindow, MSG_CREATE, 0, reinterpret_cast<intptr_t>(pCreateParam)});
    return pWindow;
}

void DestroyWindow(WindowHandle window) {
    if (!window) return;
    for (auto it = s_Windows.begin(); it != s_Windows.end(); ++it)
        if (*it == window) {
            s_Windows.erase(it);
            break;
        }
    sdl_video::OnWindowDestroyed(window->pSdl);
    if (window->bActive) input_core::SetFocus(false);
    SDL_DestroyWindow(window->pSdl);
    delete window;
}

void SetWindowUserData(WindowHandle window, void* pData) {
    if (window) window->pUserData = pData;
}

void* GetWindowUserData(WindowHandle window) { return window ? window->pUserData : nullptr; }

DeviceContext GetDC(WindowHandle window) { return reinterpret_cast<DeviceContext>(window); }

void ReleaseDC(WindowHandle, DeviceContext) {}

void ShowWindow(WindowHandle window, ShowCommand command) {
    if (!window) return;
    switch (command) {
        case SHOW_HIDE:
            window->minimizeCheck = 0;   // hidden on purpose, not to be asked back
            SDL_HideWindow(window->pSdl);
            break;
        case SHOW_MINIMIZE:
            window->bMinimizing = true;
            window->minimizeDue = std::max<uint32_t>(SDL_GetTicks() + MINIMIZE_DELAY_MS, 1);
            break;
        case SHOW_RESTORE:
            window->bMinimizing = false;
            window->minimizeDue = 0;
            // SDL restores only what its flags know to be minimised.
            if (!(SDL_GetWindowFlags(window->pSdl) & SDL_WINDOW_MINIMIZED) &&
                sdl_video::IsDesktopIconic(window->pSdl) == sdl_video::DesktopAnswer::YES)
                sdl_video::ShowOnDesktop(window->pSdl);
            SDL_RestoreWindow(window->pSdl);
            break;
        case SHOW_NORMAL: {
            window->bMinimizing = false;
            window->minimizeDue = 0;
            SDL_ShowWindow(window->pSdl);
            // Sent, not queued: the caller relies on being active when this returns.
            Message message;
            if (TakeActivation(window, true, &message)) Send(message);
            if (TakeCurrentSize(window, SIZE_RESTORED, &message)) Send(message);
            break;
        }
    }
}

void RaiseWindow(WindowHandle window) {
    if (window) SDL_RaiseWindow(window->pSdl);
}

void GetClientSize(WindowHandle window, int* pWidth, int* pHeight) {
    int width = 0, height = 0;
    if (window) SDL_GetWindowSize(window->pSdl, &width, &height);
    if (pWidth) *pWidth = width;
    if (pHeight) *pHeight = height;
}

// Sends the minimises whose time has come, to windows still without focus;
// answers how long until the next one is due (-1: none waits).
static int CarryOutMinimizes() {
    const uint32_t now = SDL_GetTicks();
    int wait = -1;
    for (Window* pWindow : s_Windows) {
        if (!pWindow->minimizeDue) continue;
        if (!SDL_TICKS_PASSED(now, pWindow->minimizeDue)) {
            const int left = int(pWindow->minimizeDue - now);
            wait = wait < 0 ? left : std::min(wait, left);
            continue;
        }
        pWindow->minimizeDue = 0;
        unsigned long check = 0;
        const sdl_video::DesktopAnswer focus = sdl_video::HasDesktopFocus(pWindow->pSdl, &check);
        if (Answer(focus, pWindow, SDL_WINDOW_INPUT_FOCUS)) continue;
        pWindow->minimizeCheck = check;
        pWindow->bFocusedSinceMinimize = false;
        SDL_MinimizeWindow(pWindow->pSdl);
    }
    return wait;
}

bool PeekMessage(Message* pMessage) {
    CarryOutMinimizes();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (Translate(event, pMessage)) return true;
    return false;
}

bool WaitForMessage(Message* pMessage) {
    SDL_Event event;
    for (;;) {
        const int wait = CarryOutMinimizes();
        if (!SDL_WaitEventTimeout(&event, wait)) {
            if (wait >= 0) continue;   // a minimise is due
            SDL_Delay(10);     // no busy loop when the event system is gone
            return false;
        }
        if (Translate(event, pMessage)) return true;
    }
}

intptr_t DispatchMessage(const Message& message) {
    if (!message.window || !message.window->proc) return 0;
    return message.window->proc(message.window, message.message, message.wParam, message.lParam);
}

intptr_t DefaultWindowProc(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

}  // namespace host
