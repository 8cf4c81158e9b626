#pragma once
// Pictures of a window on an X display, for tests to check and people to look at.
#include <string>
#include <vector>

// The window's pixels as rows of RGB from the top; empty when it cannot be read.
std::vector<unsigned char> CaptureWindow(const std::string& display, unsigned long window, int* pWidth, int* pHeight);
// The whole screen as the player sees it (the root window with everything on it).
std::vector<unsigned char> CaptureScreen(const std::string& display, int* pWidth, int* pHeight);
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);
