/*
 * Reads pixels, size hints and window positions from an X server through Xlib, and writes RGB
 * pixels to PNG files through libpng. Each query opens its own connection to the named display and
 * closes it before returning, so no connection is kept between calls. The pixel buffer that the
 * capture functions return has the layout the PNG writer expects: three bytes a pixel, rows from
 * the top, without padding.
 */
#include "tests/app/window_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>

std::vector<unsigned char> CaptureWindow(const std::string& display, unsigned long window, int* pWidth, int* pHeight) {
    std::vector<unsigned char> rgb;
    *pWidth = *pHeight = 0;
    Display* pDisplay = XOpenDisplay(display.c_str());
    if (!pDisplay) return rgb;
    XWindowAttributes attributes;
    XImage* pImage = nullptr;
    if (XGetWindowAttributes(pDisplay, window, &attributes))
        pImage = XGetImage(pDisplay, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (pImage) {
        *pWidth = attributes.width;
        *pHeight = attributes.height;
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                // The shifts take red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7:
                // 0x336699 gives the bytes 0x33, 0x66, 0x99.
                const unsigned long pixel = XGetPixel(pImage, x, y);
                rgb.insert(rgb.end(), {(unsigned char)(pixel >> 16), (unsigned char)(pixel >> 8), (unsigned char)pixel});
            }
        }
        XDestroyImage(pImage);
    }
    XCloseDisplay(pDisplay);
    return rgb;
}

std::vector<unsigned char> CaptureScreen(const std::string& display, int* pWidth, int* pHeight) {
    Display* pDisplay = XOpenDisplay(display.c_str());
    if (!pDisplay) {
        *pWidth = *pHeight = 0;
        return {};
    }
    // The root's id belongs to the server, not to this connection, so it still holds on the one
    // CaptureWindow opens.
    const unsigned long root = DefaultRootWindow(pDisplay);
    XCloseDisplay(pDisplay);
    return CaptureWindow(display, root, pWidth, pHeight);
}

SizeBounds WindowSizeBounds(const std::string& display, unsigned long window) {
    SizeBounds bounds;
    Display* pDisplay = XOpenDisplay(display.c_str());
    if (!pDisplay) return bounds;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(pDisplay, window, &hints, &supplied)) {
        // The flags say which hints the window has set; without the flag the bounds keep their 0.
        if (hints.flags & PMinSize) bounds.minWidth = hints.min_width, bounds.minHeight = hints.min_height;
        if (hints.flags & PMaxSize) bounds.maxWidth = hints.max_width, bounds.maxHeight = hints.max_height;
    }
    XCloseDisplay(pDisplay);
    return bounds;
}

namespace {

ScreenRect RectOnScreen(Display* pDisplay, Window window) {
    XWindowAttributes attributes;
    ScreenRect rect;
    if (!XGetWindowAttributes(pDisplay, window, &attributes)) return rect;
    Window child = 0;
    // This gives where the inside's corner lies on the root. With a border of 2, an 800 x 600
    // inside at 10,30 becomes 804 x 604 at 8,28.
    XTranslateCoordinates(pDisplay, window, DefaultRootWindow(pDisplay), 0, 0, &rect.x, &rect.y, &child);
    // A frame's border (twm draws one) lies around its inside.
    const int border = attributes.border_width;
    rect.x -= border;
    rect.y -= border;
    rect.width = attributes.width + 2 * border;
    rect.height = attributes.height + 2 * border;
    return rect;
}

// The ancestor of the window that is a child of the root; 0 when there is none.
Window TopLevelOf(Display* pDisplay, Window window) {
    for (;;) {
        Window root = 0, parent = 0, *pChildren = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(pDisplay, window, &root, &parent, &pChildren, &count)) return 0;
        // Xlib allocates the child list even though only the parent is wanted, so each step up
        // frees it.
        if (pChildren) XFree(pChildren);
        if (parent == root) return window;
        window = parent;
    }
}

}  // namespace

bool WindowOnScreen(const std::string& display, unsigned long window, ScreenRect* pClient, ScreenRect* pOuter) {
    Display* pDisplay = XOpenDisplay(display.c_str());
    if (!pDisplay) return false;
    const Window outer = TopLevelOf(pDisplay, window);
    if (outer) {
        *pClient = RectOnScreen(pDisplay, window);
        *pOuter = RectOnScreen(pDisplay, outer);
    }
    XCloseDisplay(pDisplay);
    return outer != 0;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
    // Checked before the file is opened, so a refused picture doesn't truncate an existing one.
    // 800 x 600 needs exactly 1440000 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * height * 3) return false;
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile) return false;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    // libpng reports an error in the calls below by jumping back here; what was written so far
    // stays on disk.
    if (setjmp(png_jmpbuf(pPng))) {
        png_destroy_write_struct(&pPng, &pInfo);
        std::fclose(pFile);
        return false;
    }
    png_init_io(pPng, pFile);
    png_set_IHDR(pPng, pInfo, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    for (int y = 0; y < height; ++y) png_write_row(pPng, &rgb[size_t(y) * width * 3]);
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    // Closing flushes the last buffered bytes, so a failed write may show only here.
    return std::fclose(pFile) == 0;
}
