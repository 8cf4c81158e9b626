#pragma once
// Controls of the fake video backend, for unit tests: a scripted message
// source, a scripted mode list, failures of single calls, and a record of the
// calls that change the desktop.
#include <cstdint>
#include <string>
#include <vector>
#include "host/video/video.h"

namespace host::fake {

// Forgets classes, windows, queued messages, scripts and recorded calls.
void ResetVideo();

// The next call of that name fails: "RegisterWindowClass", "CreateWindow",
// "GetDC", "SetDisplayMode", "CreateGLContext".
void FailNextVideoCall(const std::string& call);

// Queues a message for PeekMessage / WaitForMessage, oldest first. With an
// empty queue WaitForMessage answers a close message for the last window (and
// records "WaitForMessage(empty)"), so a loop that waits wrongly cannot hang.
void PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
size_t QueuedMessageCount();

// Recorded, in order: "CreateWindow", "DestroyWindow", "GetDC", "ReleaseDC",
// "ShowWindow(HIDE|NORMAL|MINIMIZE|RESTORE)", "RaiseWindow", "WaitForMessage",
// "DefaultWindowProc", "SetDisplayMode(WxHxB@F)", "RestoreDisplayMode",
// "ShowCursor(0|1)", "SwapBuffers", "PaceFrame"; tests may add their own entries.
std::vector<std::string> VideoCalls();
void NoteVideoCall(const std::string& entry);
void ClearVideoCalls();

struct CreatedWindow {
    std::string className, caption;
    int width, height;
    bool fullScreen, visible;
    int colorBits, depthBits, stencilBits;
    int x, y;
};
// The settings the window was created with and whether it is shown.
bool DescribeWindow(WindowHandle window, CreatedWindow* pOut);
WindowHandle LastWindow();
int LiveWindowCount();

void SetDisplayModes(const std::vector<DisplayModeInfo>& modes);
// The desktop mode GetDesktopMode answers; none (GetDesktopMode false) after a reset.
void SetDesktopMode(const DisplayModeInfo& mode);

// The room GetWindowRoom answers; none (GetWindowRoom false) after a reset.
void SetWindowRoom(const WindowRoom& room);

}  // namespace host::fake
