// Kept apart from the tests: the X headers' macros clash with GoogleTest's.
#include "tests/support/window_focus.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/zk_hooks.h"
#include "engine/platform/zk_window.h"
#include "host/video/sdl/sdl_video.h"

namespace zktest {
namespace {

using Clock = std::chrono::steady_clock;
const auto kWatchPeriod = std::chrono::milliseconds(50);

// The frames of the running loop, counted on the way to the test's own frame.
std::atomic<unsigned long> s_Frames{0};
int (*s_pTestFrame)(ZKApplication*, ZKIRenderSystem*) = nullptr;

int CountedFrame(ZKApplication* pApplication, ZKIRenderSystem* pRender) {
    ++s_Frames;
    return s_pTestFrame ? s_pTestFrame(pApplication, pRender) : 1;
}

std::string Hex(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof(text), "0x%lx", id);
    return text;
}

::Window FocusOf(Display* pDisplay) {
    ::Window focus = None;
    int revertTo = 0;
    XGetInputFocus(pDisplay, &focus, &revertTo);
    return focus;
}

std::string DescribeFocus(Display* pDisplay, ::Window focus, ::Window own) {
    if (focus == own) return "it has the focus";
    if (focus == None) return "no window has the focus";
    if (focus == PointerRoot) return "the focus follows the pointer";
    char* pName = nullptr;
    std::string name;
    if (XFetchName(pDisplay, focus, &pName) && pName) name = std::string(" \"") + pName + "\"";
    if (pName) XFree(pName);
    return "the focus is on window " + Hex(focus) + name;
}

std::string DescribeMapState(Display* pDisplay, ::Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(pDisplay, window, &attributes)) return "gone";
    return attributes.map_state == IsViewable ? "shown" : "hidden";
}

// Raised and focused directly (no window manager on the shared display), and
// asked of a window manager where one runs. A hidden window is shown first:
// the server refuses the focus to it.
void TakeFocus(Display* pDisplay, ::Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(pDisplay, window, &attributes)) return;
    if (attributes.map_state == IsViewable) {
        XRaiseWindow(pDisplay, window);
        XSetInputFocus(pDisplay, window, RevertToPointerRoot, CurrentTime);
    } else {
        XMapRaised(pDisplay, window);
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(pDisplay, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;   // a pager's request: honoured at once
    XSendEvent(pDisplay, DefaultRootWindow(pDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(pDisplay, False);
}

// SDL holds a focus change back until the focus has stayed for a moment, and
// delivers it only when its events are read again: a loop asleep for a
// message would not see the focus come back. An event of no meaning wakes it.
void WakeLoop() {
    static const Uint32 s_WakeUp = SDL_RegisterEvents(1);
    SDL_Event event{};
    event.type = s_WakeUp;
    SDL_PushEvent(&event);
}

// The close box, as the loop reads it: the loop ends also while it waits.
void CloseWindow(unsigned int sdlWindowId) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = sdlWindowId;
    SDL_PushEvent(&event);
}

class FocusWatcher {
public:
    // False, with the reason in Failure(), when the window is not on X.
    bool Start(ZKIWindow& window);
    void Stop();
    ~FocusWatcher() { Stop(); }

    // Once stopped: empty when the loop kept running frames.
    const std::string& Failure() const { return m_Failure; }

private:
    void Watch(Display* pDisplay);
    void GiveUp(Display* pDisplay);

    ::Window m_XWindow = 0;
    Uint32 m_SdlWindowId = 0;
    std::thread m_Thread;
    std::atomic<bool> m_bStop{false};
    int m_Refocuses = 0;
    std::string m_Failure;
};

bool FocusWatcher::Start(ZKIWindow& window) {
    SDL_Window* pSdl = host::sdl_video::SdlWindowOf(window.GetHWND());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pSdl || !SDL_GetWindowWMInfo(pSdl, &info) || info.subsystem != SDL_SYSWM_X11) {
        m_Failure = "the window is not an X window: its focus cannot be kept";
        return false;
    }
    m_XWindow = info.info.x11.window;
    m_SdlWindowId = SDL_GetWindowID(pSdl);
    const char* pDisplayName = XDisplayString(info.info.x11.display);
    Display* pDisplay = XOpenDisplay(pDisplayName);
    if (!pDisplay) {
        m_Failure = std::string("cannot open display ") + pDisplayName + " to keep the window's focus";
        return false;
    }
    // Held from the start rather than following the pointer: a window opened
    // over this one then does not take the focus by being under the pointer.
    TakeFocus(pDisplay, m_XWindow);
    m_Thread = std::thread(&FocusWatcher::Watch, this, pDisplay);
    return true;
}

void FocusWatcher::Stop() {
    m_bStop = true;
    if (m_Thread.joinable()) m_Thread.join();
}

void FocusWatcher::Watch(Display* pDisplay) {
    unsigned long lastFrames = s_Frames;
    Clock::time_point lastFrameAt = Clock::now();
    while (!m_bStop) {
        std::this_thread::sleep_for(kWatchPeriod);
        const unsigned long frames = s_Frames;
        if (frames != lastFrames) {
            lastFrames = frames;
            lastFrameAt = Clock::now();
        } else {
            WakeLoop();
        }
        if (FocusOf(pDisplay) != m_XWindow) {
            TakeFocus(pDisplay, m_XWindow);
            ++m_Refocuses;
        }
        if (std::chrono::duration<double>(Clock::now() - lastFrameAt).count() >= kNoFrameSeconds) {
            GiveUp(pDisplay);
            break;
        }
    }
    XCloseDisplay(pDisplay);
}

void FocusWatcher::GiveUp(Display* pDisplay) {
    m_Failure = "no frame for " + std::to_string(int(kNoFrameSeconds)) + " s; window " + Hex(m_XWindow) + " is " +
                DescribeMapState(pDisplay, m_XWindow) + ", raised and focused " + std::to_string(m_Refocuses) +
                " times since its loop started, and " + DescribeFocus(pDisplay, FocusOf(pDisplay), m_XWindow);
    CloseWindow(m_SdlWindowId);
}

}  // namespace

std::string RunInFront(ZKIWindow& window) {
    FocusWatcher watcher;
    if (!watcher.Start(window)) return watcher.Failure();
    s_pTestFrame = g_ZKGameHooks.pFrame;
    g_ZKGameHooks.pFrame = CountedFrame;
    window.Run();
    g_ZKGameHooks.pFrame = s_pTestFrame;
    watcher.Stop();
    if (watcher.Failure().empty()) return "";
    return watcher.Failure() + (window.IsActive() ? "; the engine window is active"
                                                  : "; the engine window is inactive, its loop waiting for a message");
}

}  // namespace zktest
