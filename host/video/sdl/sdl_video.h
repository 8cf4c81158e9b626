#pragma once
// Shared inside the SDL video backend. Internal to host/.
#include <SDL.h>
#include "host/video/video.h"

namespace host::sdl_video {

// Starts SDL's video (and with it the SIGINT/SIGTERM/SIGHUP/SIGQUIT to
// quit-event handlers) on first use. SDL is never shut down: static objects may still use it while
// the process exits.
bool EnsureVideo();
SDL_Window* SdlWindowOf(WindowHandle window);
// The engine window: the one window created last and not yet destroyed.
WindowHandle MainWindow();
// Whether an X11 window id is that of a window not yet destroyed.
bool IsLiveWindow(unsigned long xWindow);
// The window's X11 id, 0 where the desktop is not X11.
unsigned long XWindowIdOf(SDL_Window* pWindow);
// Installs the handlers of the display's errors and loss (host::SetDisplayHandlers)
// on an X11 display.
void CatchDisplayErrors();
// Puts a switched display back before the window that switched it goes away.
void OnWindowDestroyed(SDL_Window* pWindow);
// The desktop's own record of a window, read from the X server when asked.
// SDL's window flags follow only the events SDL has read so far, and SDL
// stops reading them for up to 100 ms while it switches a window into or out
// of full screen: decisions on focus and minimising ask the desktop instead.
// UNKNOWN where the desktop keeps no such record (no window manager, not X11).
enum class DesktopAnswer { UNKNOWN, NO, YES };
// The window holds the keyboard focus now. pAskedAt, where given, receives
// the X request serial of the question (0 without X11).
DesktopAnswer HasDesktopFocus(SDL_Window* pWindow, unsigned long* pAskedAt = nullptr);
// The window manager keeps the window iconic (WM_STATE) or hidden (_NET_WM_STATE).
DesktopAnswer IsDesktopIconic(SDL_Window* pWindow);
// Maps an iconic window again and asks the window manager to make it the
// active one, whatever SDL's flags say.
void ShowOnDesktop(SDL_Window* pWindow);
// The frame the window manager puts around the window (left + right, top +
// bottom), as it says on the window, or, where it does not follow the desktop
// conventions, as the frame window it made around it measures: asked of it
// first where bAsk is set (a window not yet mapped), then waited for up to
// waitMs. YES with the sizes (0 by 0 without a window manager); NO where no
// answer came in time, and at once for bAsk under a manager that cannot be
// asked; UNKNOWN where the desktop is not X11. The sides are those the
// manager says, in ints: which of them a manager can draw the game decides.
DesktopAnswer FrameAround(SDL_Window* pWindow, bool bAsk, int waitMs, int* pWidth, int* pHeight);
// The desktop's own events reach the pump (as SDL_SYSWMEVENT), in the order
// the X server made them.
void ReadDesktopEvents();
// What a desktop event says of the window, when the X server made it after
// answering the request of serial since: the window manager gave it the focus,
// or took it off the screen.
enum class DesktopEvent { OTHER, FOCUSED, UNMAPPED };
DesktopEvent DesktopEventOf(const SDL_SysWMmsg* pMessage, SDL_Window* pWindow, unsigned long since);

}  // namespace host::sdl_video
