#pragma once
#include <string>

namespace psedtest {

// Writes the X window's pixels to a PNG file; false when the display, the
// window or the file cannot be used.
bool SaveWindowPng(unsigned long window, int width, int height, const std::string& path);

// The X display takes a connection within the given time (one that refuses
// it, busy or starting, is asked again until then).
bool DisplayAnswers(const std::string& display, int seconds);

}  // namespace psedtest
