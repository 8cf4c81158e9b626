// Kept apart from the tests: the X headers' macros clash with GoogleTest's.
#include "tests/platform/focus_thief.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// The header holds the connection as a plain pointer so that its users need no X headers; this
// turns it back.
Display* DisplayOf(void* pConnection) { return static_cast<Display*>(pConnection); }

// Without a window manager the server shows a mapped window at once; a
// window manager is asked to map it and frames and shows it when it gets to it.
const int kShowSeconds = 10;

// Asks every 10 ms until the window is viewable or the time is up. The steady clock keeps the
// limit right when the system time is changed.
bool WaitUntilShown(Display* pDisplay, Window window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kShowSeconds);
    XWindowAttributes attributes;
    while (XGetWindowAttributes(pDisplay, window, &attributes) && attributes.map_state != IsViewable) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return attributes.map_state == IsViewable;
}

}  // namespace

// The thread uses the connection, so it has to end before the connection is closed.
FocusThief::~FocusThief() {
    Stop();
    if (m_pConnection) XCloseDisplay(DisplayOf(m_pConnection));
}

bool FocusThief::Open() {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        m_Error = "cannot open the display";
        return false;
    }
    // Stored before the steps that can still fail, so the destructor closes the connection after a
    // failed Open too.
    m_pConnection = pDisplay;
    const int screen = DefaultScreen(pDisplay);
    m_Window = XCreateSimpleWindow(pDisplay, RootWindow(pDisplay, screen), 0, 0, 200, 150, 0,
                                   BlackPixel(pDisplay, screen), WhitePixel(pDisplay, screen));
    XStoreName(pDisplay, m_Window, "focus thief");
    XMapRaised(pDisplay, m_Window);
    // Xlib buffers requests; this sends them and waits until the server has handled them.
    XSync(pDisplay, False);
    if (!WaitUntilShown(pDisplay, m_Window)) {
        m_Error = "the thief's window is not shown after " + std::to_string(kShowSeconds) +
                  " s (a window manager holds it back?)";
        return false;
    }
    return true;
}

bool FocusThief::HasFocus() {
    ::Window focus = None;
    int revertTo = 0;
    XGetInputFocus(DisplayOf(m_pConnection), &focus, &revertTo);
    return focus == m_Window;
}

// Needs a successful Open: the X server answers a focus request for a window that is not viewable
// with an error.
bool FocusThief::TakeFocus() {
    Display* pDisplay = DisplayOf(m_pConnection);
    XRaiseWindow(pDisplay, m_Window);
    XSetInputFocus(pDisplay, m_Window, RevertToPointerRoot, CurrentTime);
    XSync(pDisplay, False);
    return HasFocus();
}

// The flag is cleared before the thread starts, or a thread started after an earlier Stop would
// end at once. Call Stop before starting again, because assigning to a running std::thread ends
// the program.
void FocusThief::KeepTakingFocus() {
    m_bStop = false;
    m_Taker = std::thread([this] {
        while (!m_bStop) {
            if (!HasFocus()) TakeFocus();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

// Returns only after the thread has ended. It may be called again, or with no thread started,
// since only a joinable thread is joined.
void FocusThief::Stop() {
    m_bStop = true;
    if (m_Taker.joinable()) m_Taker.join();
}
