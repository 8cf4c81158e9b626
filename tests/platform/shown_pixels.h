#pragma once
#include <cstdint>
#include <vector>

struct SDL_Window;

// What a window shows, as the X server holds it: 0xRRGGBB per pixel, rows
// from the top. Empty when the window is not an X window.
std::vector<uint32_t> ReadShownPixels(SDL_Window* pWindow, int width, int height);
