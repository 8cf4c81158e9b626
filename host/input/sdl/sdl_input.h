#pragma once
// How the SDL window layer hands keyboard and mouse events to the devices.
// Internal to host/ (it names SDL types).
#include <SDL.h>
#include <cstdint>

namespace host::sdl_input {

// Key code of an SDL scancode; 0 for keys the keyboard state has no place for.
uint8_t KeyCodeOf(SDL_Scancode scancode);

// The desktop's own events (SDL_SYSWMEVENT), in their order among the others:
// they tell which keys were already down when the focus came back.
void HandleDesktopEvent(const SDL_SysWMmsg* pMessage);

// Keyboard and mouse events update the key state and queue mouse items;
// any other event is ignored. True when the event was one of ours.
bool HandleEvent(const SDL_Event& event);

}  // namespace host::sdl_input
