#pragma once
#include <string>

namespace psedtest {

// Writes the X window's pixels to a PNG file; false when the display, the
// window or the file cannot be used.
bool SaveWindowPng(unsigned long window, int width, int height, const std::string& path);

}  // namespace psedtest
