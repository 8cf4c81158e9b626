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
// Puts a switched display back before the window that switched it goes away.
void OnWindowDestroyed(SDL_Window* pWindow);

}  // namespace host::sdl_video
