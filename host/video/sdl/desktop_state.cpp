// The desktop's own record of the engine window, read from the X server at
// the moment it is asked. Kept apart: the X headers' macros (None, Status,
// Bool, ...) must not meet the rest of the backend.
#include <algorithm>
#include <climits>

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "host/video/sdl/sdl_video.h"

namespace host::sdl_video {
namespace {

struct XWindow {
    Display* pDisplay = nullptr;
    ::Window window = 0;
};

// Null display where the desktop is not X11 (Wayland, the offscreen driver).
XWindow XWindowOf(SDL_Window* pWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

// The 32-bit items of a window property, up to 32 of them; empty when it is
// missing or of another type.
int ReadProperty(const XWindow& x, const char* pName, Atom type, long* pItems) {
    const Atom property = XInternAtom(x.pDisplay, pName, False);
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* pData = nullptr;
    if (XGetWindowProperty(x.pDisplay, x.window, property, 0, 32, False, type, &actualType, &format, &count,
                           &remaining, &pData) != Success)
        return 0;
    int taken = 0;
    if (actualType == type && format == 32)
        for (; taken < int(count); ++taken) pItems[taken] = reinterpret_cast<const long*>(pData)[taken];
    if (pData) XFree(pData);
    return taken;
}

// The ICCCM state the window manager keeps: 1 normal, 3 iconic; -1 without one.
int IcccmState(const XWindow& x) {
    long items[32];
    const Atom type = XInternAtom(x.pDisplay, "WM_STATE", False);
    return ReadProperty(x, "WM_STATE", type, items) >= 1 ? int(items[0]) : -1;
}

bool HiddenInNetState(const XWindow& x) {
    long items[32];
    const Atom hidden = XInternAtom(x.pDisplay, "_NET_WM_STATE_HIDDEN", False);
    const int count = ReadProperty(x, "_NET_WM_STATE", XA_ATOM, items);
    for (int i = 0; i < count; ++i)
        if (Atom(items[i]) == hidden) return true;
    return false;
}

}  // namespace

unsigned long XWindowIdOf(SDL_Window* pWindow) { return XWindowOf(pWindow).window; }

DesktopAnswer HasDesktopFocus(SDL_Window* pWindow, unsigned long* pAskedAt) {
    const XWindow x = XWindowOf(pWindow);
    if (pAskedAt) *pAskedAt = x.pDisplay ? NextRequest(x.pDisplay) : 0;
    if (!x.pDisplay) return DesktopAnswer::UNKNOWN;
    ::Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(x.pDisplay, &focus, &revertTo);
    // Focus following the pointer (a display without a window manager): the
    // desktop does not say.
    if (focus == PointerRoot) return DesktopAnswer::UNKNOWN;
    return focus == x.window ? DesktopAnswer::YES : DesktopAnswer::NO;
}

DesktopAnswer IsDesktopIconic(SDL_Window* pWindow) {
    const XWindow x = XWindowOf(pWindow);
    if (!x.pDisplay) return DesktopAnswer::UNKNOWN;
    const int state = IcccmState(x);
    if (state == IconicState || HiddenInNetState(x)) return DesktopAnswer::YES;
    return state == NormalState ? DesktopAnswer::NO : DesktopAnswer::UNKNOWN;
}

void ShowOnDesktop(SDL_Window* pWindow) {
    const XWindow x = XWindowOf(pWindow);
    if (!x.pDisplay) return;
    // Mapping an iconic window is how a client asks for it back (ICCCM 4.1.4).
    XMapRaised(x.pDisplay, x.window);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x.window;
    event.xclient.message_type = XInternAtom(x.pDisplay, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;   // asked by the application itself
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x.pDisplay, DefaultRootWindow(x.pDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(x.pDisplay);
}

namespace {

bool s_bQueryFailed = false;

int NoteQueryError(Display*, XErrorEvent*) {
    s_bQueryFailed = true;
    return 0;
}

// The window a window's property names, 0 for none. The window asked may be
// gone: its error answers the question and is no error of the display.
::Window NamedWindow(const XWindow& x, const char* pName) {
    long items[32];
    XSync(x.pDisplay, False);
    const XErrorHandler previous = XSetErrorHandler(NoteQueryError);
    s_bQueryFailed = false;
    const int count = ReadProperty(x, pName, XA_WINDOW, items);
    XSync(x.pDisplay, False);
    XSetErrorHandler(previous);
    return count == 1 && !s_bQueryFailed ? ::Window(items[0]) : 0;
}

enum class Manager { NONE, WITHOUT_CONVENTIONS, WITH_CONVENTIONS };

// A manager that follows the desktop conventions names a check window on the
// root that names itself; one that has exited may leave the root's property
// behind, naming a window that is gone. Any manager redirects the root's
// child windows to itself.
Manager RunningManager(Display* pDisplay) {
    const ::Window root = DefaultRootWindow(pDisplay);
    const ::Window check = NamedWindow({pDisplay, root}, "_NET_SUPPORTING_WM_CHECK");
    if (check && NamedWindow({pDisplay, check}, "_NET_SUPPORTING_WM_CHECK") == check) return Manager::WITH_CONVENTIONS;
    XWindowAttributes attributes;
    const bool redirected =
        XGetWindowAttributes(pDisplay, root, &attributes) && (attributes.all_event_masks & SubstructureRedirectMask);
    return redirected ? Manager::WITHOUT_CONVENTIONS : Manager::NONE;
}

// A frame side in the engine's ints; one beyond them reads as the nearest.
// Which sides a manager can draw is the game's to say.
int FrameSide(long long side) { return static_cast<int>(std::clamp<long long>(side, INT_MIN, INT_MAX)); }

// The frame a manager without the conventions drew: the window's top-level
// ancestor less the window. False while the window is not yet framed.
bool ReadParentFrame(const XWindow& x, long long* pWidth, long long* pHeight) {
    ::Window frame = x.window, root = 0, parent = 0;
    for (;;) {
        ::Window* pChildren = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x.pDisplay, frame, &root, &parent, &pChildren, &count)) return false;
        if (pChildren) XFree(pChildren);
        if (parent == root) break;
        frame = parent;
    }
    XWindowAttributes outer, inner;
    if (frame == x.window || !XGetWindowAttributes(x.pDisplay, frame, &outer) ||
        !XGetWindowAttributes(x.pDisplay, x.window, &inner))
        return false;
    *pWidth = static_cast<long long>(outer.width) + 2LL * outer.border_width - inner.width;
    *pHeight = static_cast<long long>(outer.height) + 2LL * outer.border_width - inner.height;
    return true;
}

bool ReadFrameExtents(const XWindow& x, long long* pWidth, long long* pHeight) {
    long items[32];
    if (ReadProperty(x, "_NET_FRAME_EXTENTS", XA_CARDINAL, items) != 4) return false;
    // The items of a 32-bit property: no sum of two overflows.
    *pWidth = static_cast<long long>(items[0]) + items[1];
    *pHeight = static_cast<long long>(items[2]) + items[3];
    return true;
}

// Asks the window manager to set the frame it would give the window before
// the window is mapped.
void RequestFrameExtents(const XWindow& x) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x.window;
    event.xclient.message_type = XInternAtom(x.pDisplay, "_NET_REQUEST_FRAME_EXTENTS", False);
    event.xclient.format = 32;
    XSendEvent(x.pDisplay, DefaultRootWindow(x.pDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(x.pDisplay);
}

}  // namespace

DesktopAnswer FrameAround(SDL_Window* pWindow, bool bAsk, int waitMs, int* pWidth, int* pHeight) {
    const XWindow x = XWindowOf(pWindow);
    if (!x.pDisplay) return DesktopAnswer::UNKNOWN;
    *pWidth = *pHeight = 0;
    const Manager manager = RunningManager(x.pDisplay);
    if (manager == Manager::NONE) return DesktopAnswer::YES;
    const bool conventions = manager == Manager::WITH_CONVENTIONS;
    // Without the conventions the frame shows only once the window is mapped.
    if (bAsk && !conventions) return DesktopAnswer::NO;
    if (bAsk) RequestFrameExtents(x);
    const uint32_t start = SDL_GetTicks();
    for (;;) {
        long long width = 0, height = 0;
        if (conventions ? ReadFrameExtents(x, &width, &height) : ReadParentFrame(x, &width, &height)) {
            *pWidth = FrameSide(width);
            *pHeight = FrameSide(height);
            return DesktopAnswer::YES;
        }
        if (SDL_TICKS_PASSED(SDL_GetTicks(), start + uint32_t(waitMs))) return DesktopAnswer::NO;
        SDL_Delay(5);
    }
}

void ReadDesktopEvents() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

DesktopEvent DesktopEventOf(const SDL_SysWMmsg* pMessage, SDL_Window* pWindow, unsigned long since) {
    const XWindow x = XWindowOf(pWindow);
    if (!pMessage || !x.pDisplay || pMessage->subsystem != SDL_SYSWM_X11) return DesktopEvent::OTHER;
    const XEvent& event = pMessage->msg.x11.event;
    // Serials count up from the request: an event made before the server
    // answered it carries a smaller one.
    if (event.xany.window != x.window || long(event.xany.serial - since) < 0) return DesktopEvent::OTHER;
    if (event.type == UnmapNotify) return DesktopEvent::UNMAPPED;
    // Focus given by the window manager; not the pointer's nor a grab's.
    const bool given = event.type == FocusIn &&
                       (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed) &&
                       event.xfocus.detail != NotifyPointer && event.xfocus.detail != NotifyInferior;
    return given ? DesktopEvent::FOCUSED : DesktopEvent::OTHER;
}

}  // namespace host::sdl_video
