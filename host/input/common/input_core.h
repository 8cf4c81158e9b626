#pragma once
// What the input devices share between backends: the keyboard's key state and
// its pending changes, the mouse FIFO and the window focus. The window layer
// and the backends feed it; the devices of input.h read it. Internal to host/.
#include <cstdint>
#include "host/input/input.h"

namespace host::input_core {

constexpr DWORD kMouseFifoItems = 256;
constexpr DWORD kPendingKeyChanges = 256;

// The engine window gained or lost the focus: foreground devices lose their
// acquisition, an exclusive mouse leaves or re-enters relative mode.
void SetFocus(bool focused);
bool HasFocus();

// Queues a key's change for the keyboard reads, in the order they come. A
// change to the state the key already heads to is dropped (auto-repeat); when
// kPendingKeyChanges wait, the oldest goes straight into the state.
void SetKey(uint8_t code, bool down);
// The key has been down since before the engine window got the focus back:
// its presses are none until it is released (a key held over a focus change,
// or pressed in another window, types nothing when the focus returns).
void IgnorePressUntilRelease(uint8_t code);
// The whole state at once: replaces the keys and drops what is pending.
void SetKeyboardState(const uint8_t state[256]);

// Queues one mouse item while a mouse is acquired; false when it was dropped
// (no acquired mouse, or the FIFO is full and the overflow is now flagged).
// Key changes and mouse items share one count of their order: a read of the
// mouse gives only the items that came before every key change still pending.
bool PushMouseItem(DWORD offset, DWORD data, DWORD timeStamp);

// Forgets keys, pending key changes, items and focus (tests start from here).
void Reset();
int LiveObjects();

}  // namespace host::input_core

// Supplied by each backend.
namespace host::input_backend {

// Every device call passes here first with its name ("Keyboard.Acquire",
// "Mouse.GetDeviceData", "DirectInput8Create", ...). True with *pResult set
// replaces the call's own work by that result.
bool InterceptCall(const char* call, HRESULT* pResult);
void SetRelativeMouse(bool on);

}  // namespace host::input_backend
