#pragma once
// Pictures of a window on an X display, for tests to check and people to look at.
#include <string>
#include <vector>

// The window's pixels as rows of RGB from the top; empty when it cannot be read.
std::vector<unsigned char> CaptureWindow(const std::string& display, unsigned long window, int* pWidth, int* pHeight);
// The whole screen as the player sees it (the root window with everything on it).
std::vector<unsigned char> CaptureScreen(const std::string& display, int* pWidth, int* pHeight);
// The sizes the window tells the window manager it accepts; a bound it does
// not set stays 0 by 0.
struct SizeBounds {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};
SizeBounds WindowSizeBounds(const std::string& display, unsigned long window);
// A rectangle of the screen in pixels, from its top left.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// Where the window shows on the screen: its own client area, and the
// outermost window around it below the root (the window manager's frame with
// its title bar and border, or the window itself where nothing frames it). False when the
// window cannot be found.
bool WindowOnScreen(const std::string& display, unsigned long window, ScreenRect* pClient, ScreenRect* pOuter);
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);
