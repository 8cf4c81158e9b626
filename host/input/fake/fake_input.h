#pragma once
// Controls of the fake input backend, for unit tests: inject keyboard states
// and mouse items, give the window focus, and replace the result of any one
// device call.
#include <cstdint>
#include <string>
#include <vector>
#include "host/input/input.h"

namespace host::fake {

// Back to the start: no keys down, no items, no scripts, no recorded calls,
// and the engine window focused. Devices that exist keep their state.
void ResetInput();
// keysDown: the keys physically down as the focus comes back (pressed in
// another window or held over the change); a real backend learns them from
// the desktop.
void SetInputFocus(bool focused, const std::vector<uint8_t>& keysDown = {});

// A whole keyboard state at once, for the next read; pending key changes go.
void SetKeyboardState(const uint8_t state[256]);
// One key change, queued as a real key event is: the reads take it in turn.
void SetKey(uint8_t code, bool down);
// Queues one mouse item; false when no acquired mouse took it or the FIFO is full.
bool PushMouseItem(DWORD offset, DWORD data);

// The next `times` calls named `call` answer `result` without doing anything.
// Names: "DirectInput8Create", "Release", "Keyboard.CreateDevice", and
// "Keyboard." or "Mouse." followed by SetDataFormat, SetCooperativeLevel,
// SetProperty, Acquire, Unacquire, GetDeviceState, GetDeviceData, Release.
void ScriptResult(const std::string& call, HRESULT result, int times = 1);

// Every device call made since the reset, by the names above.
std::vector<std::string> InputCalls();
void ClearInputCalls();
int CountInputCalls(const std::string& call);
// Input objects and devices created and not yet released.
int LiveInputObjects();
bool RelativeMouseMode();

}  // namespace host::fake
