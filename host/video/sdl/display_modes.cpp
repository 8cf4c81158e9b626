/*
 * Lists the modes of display 0, switches the main window to one of them and puts the desktop back.
 * SetDisplayMode remembers the window it switched, and RestoreDisplayMode undoes the switch
 * through that pointer, whether called directly, as the window goes, at exit or from a crash
 * signal.
 */
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "host/video/sdl/sdl_video.h"

namespace host {
namespace {

// Null while there is no switch to undo.
SDL_Window* s_pSwitchedWindow = nullptr;
int s_CursorCounter = 0;

void RestoreAtExit() { RestoreDisplayMode(); }

// A crash must not leave the desktop in the game's mode: put it back, then let
// the signal do what it would have done.
void RestoreOnCrash(int signal) {
    RestoreDisplayMode();
    // The default action must be back before the raise, or the signal would come here again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallRestoreHandlers() {
    static bool s_bInstalled = false;
    if (s_bInstalled) return;
    s_bInstalled = true;
    std::atexit(RestoreAtExit);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, RestoreOnCrash);
}

// The desktop's own mode needs no switch; a window over the desktop as it is
// also keeps the focus events that the grab of a mode switch hides from it.
bool IsDesktopMode(const SDL_DisplayMode& mode) {
    // Only the size is compared: the desktop's size at another refresh rate counts as the
    // desktop's mode.
    SDL_DisplayMode desktop;
    return SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w == mode.w && desktop.h == mode.h;
}

}  // namespace

namespace sdl_video {

// The window must still exist here, since the restore hands it to SDL.
void OnWindowDestroyed(SDL_Window* pWindow) {
    if (pWindow == s_pSwitchedWindow) RestoreDisplayMode();
}

}  // namespace sdl_video

bool EnumDisplayMode(int index, DisplayModeInfo* pMode) {
    if (index < 0 || !pMode || !sdl_video::EnsureVideo()) return false;
    // SDL reports an error as a negative count, which refuses every index too.
    if (index >= SDL_GetNumDisplayModes(0)) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, index, &mode) != 0) return false;
    pMode->width = mode.w;
    pMode->height = mode.h;
    // Counts storage, not colour bits: 24 bits of colour kept in 4 bytes read as 32, while a
    // 16-bit format stays 16. A refresh rate of 0 means SDL does not know it.
    pMode->bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) == 4 ? 32 : int(SDL_BITSPERPIXEL(mode.format));
    pMode->frequency = mode.refresh_rate != 0 ? mode.refresh_rate : 60;
    return true;
}

bool GetDesktopMode(DisplayModeInfo* pMode) {
    if (!pMode || !sdl_video::EnsureVideo()) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
    pMode->width = mode.w;
    pMode->height = mode.h;
    pMode->bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) == 4 ? 32 : int(SDL_BITSPERPIXEL(mode.format));
    pMode->frequency = mode.refresh_rate != 0 ? mode.refresh_rate : 60;
    return true;
}

bool SetDisplayMode(const DisplayModeInfo& mode) {
    SDL_Window* pWindow = sdl_video::SdlWindowOf(sdl_video::MainWindow());
    if (!pWindow) return false;
    SDL_DisplayMode wanted{};
    wanted.w = mode.width;
    wanted.h = mode.height;
    wanted.refresh_rate = mode.frequency;
    SDL_DisplayMode closest;
    if (!SDL_GetClosestDisplayMode(0, &wanted, &closest)) return false;
    // SDL may offer a larger mode than asked for; only the exact size is taken, though the refresh
    // rate may differ.
    if (closest.w != mode.width || closest.h != mode.height) return false;
    if (SDL_SetWindowDisplayMode(pWindow, &closest) != 0) return false;
    if (SDL_SetWindowFullscreen(pWindow, IsDesktopMode(closest) ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN) != 0)
        return false;
    s_pSwitchedWindow = pWindow;
    InstallRestoreHandlers();
    return true;
}

void RestoreDisplayMode() {
    SDL_Window* pWindow = s_pSwitchedWindow;
    if (!pWindow) return;
    // Cleared first, so a crash inside the SDL call does not start the restore again.
    s_pSwitchedWindow = nullptr;
    SDL_SetWindowFullscreen(pWindow, 0);
}

// The cursor shows while the count is 0 or more, so each hide needs its own show.
int ShowCursor(bool show) {
    s_CursorCounter += show ? 1 : -1;
    if (sdl_video::EnsureVideo()) SDL_ShowCursor(s_CursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return s_CursorCounter;
}

}  // namespace host
