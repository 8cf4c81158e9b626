// Kept apart from the tests: the X headers' macros clash with GoogleTest's names.
#include "tests/particle_editor/pseditor_window_shot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace psedtest {

namespace {

// Top row first, three bytes a pixel.
bool ReadRows(unsigned long window, int width, int height, std::vector<unsigned char>* pRgb) {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) return false;
    XImage* pShot = XGetImage(pDisplay, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (pShot) {
        // The cast comes first so that the product is worked out in size_t and not in int.
        pRgb->resize(size_t(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(pShot, x, y);
                unsigned char* p = pRgb->data() + (size_t(y) * width + x) * 3;
                // Red is taken from bits 16 to 23, green from 8 to 15, blue from the lowest eight:
                // 0x336699 gives 0x33, 0x66, 0x99.
                p[0] = (pixel >> 16) & 0xFF;
                p[1] = (pixel >> 8) & 0xFF;
                p[2] = pixel & 0xFF;
            }
        }
        XDestroyImage(pShot);
    }
    XCloseDisplay(pDisplay);
    return pShot != nullptr;
}

bool WritePng(const std::string& path, int width, int height, std::vector<unsigned char>& rgb) {
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile) return false;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = pPng ? png_create_info_struct(pPng) : nullptr;
    bool written = false;
    // libpng reports an error by jumping back here with a nonzero value; the block is then skipped
    // and the clean-up below still runs. The flag is set after the last libpng call, so a jump
    // finds it false.
    if (pInfo && !setjmp(png_jmpbuf(pPng))) {
        png_init_io(pPng, pFile);
        png_set_IHDR(pPng, pInfo, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        for (int y = 0; y < height; ++y) png_write_row(pPng, rgb.data() + size_t(y) * width * 3);
        png_write_end(pPng, nullptr);
        written = true;
    }
    png_destroy_write_struct(&pPng, &pInfo);
    // fclose stands first so that it runs after a failed write too; its own failure means buffered
    // bytes were lost.
    return std::fclose(pFile) == 0 && written;
}

}  // namespace

bool SaveWindowPng(unsigned long window, int width, int height, const std::string& path) {
    std::vector<unsigned char> rgb;
    // The file is not opened unless the pixels were read.
    return ReadRows(window, width, height, &rgb) && WritePng(path, width, height, rgb);
}

bool DisplayAnswers(const std::string& display, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (Display* pDisplay = XOpenDisplay(display.c_str())) {
            XCloseDisplay(pDisplay);
            return true;
        }
        // Checked after the attempt, so even zero seconds gives one try. The steady clock keeps
        // the wait free of changes to the system time.
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

}  // namespace psedtest
