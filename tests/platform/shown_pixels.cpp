// Kept apart from the tests: the X headers' macros clash with GoogleTest's.
#include "tests/platform/shown_pixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::vector<uint32_t> ReadShownPixels(SDL_Window* pWindow, int width, int height) {
    SDL_SysWMinfo info;
    // SDL reads the caller's version from this struct, so it must be filled in before the query.
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    // X answers BadMatch unless the window is viewable and the rectangle lies within it.
    XImage* pImage = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(width), unsigned(height),
                               AllPlanes, ZPixmap);
    if (!pImage) return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * height);
    // XGetPixel handles byte order and row padding; the mask turns 0xFF00FF00 into 0x00FF00.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(uint32_t(XGetPixel(pImage, x, y)) & 0xFFFFFFu);
    XDestroyImage(pImage);
    return pixels;
}
