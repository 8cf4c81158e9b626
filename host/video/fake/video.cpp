/*
 * Stands in for the desktop with plain data in memory. A window is a heap object whose address is
 * its handle, messages come from a queue that the test fills, and calls that matter to a test are
 * appended to a record. Creating and showing a window run its procedure at once through
 * DispatchMessage, past the queue. Failures are armed by call name and used up by the call they
 * hit. All state sits in file statics, so it carries over from one test to the next until
 * ResetVideo.
 */
#include <deque>
#include <map>
#include <set>

#include "host/input/common/input_core.h"
#include "host/video/fake/fake_video.h"

namespace host {

// The procedure is copied from the class at creation, so registering the class again leaves
// existing windows with the old one.
struct Window {
    fake::CreatedWindow description;
    WindowProc proc;
    void* pUserData;
    bool bActive;
};

// Belongs to the caller until DeleteGLContext; no list here keeps it.
struct GLContextData {
    WindowHandle window;
};

namespace {

std::map<std::string, WindowClass> s_Classes;
// Owns the windows, in order of creation, so the last entry is the newest one still alive.
std::vector<Window*> s_Windows;
std::deque<Message> s_Queue;
std::vector<std::string> s_Calls;
// A multiset, so arming the same name twice fails two calls.
std::multiset<std::string> s_Failures;
std::vector<DisplayModeInfo> s_Modes;
DisplayModeInfo s_DesktopMode{};
bool s_bHasDesktopMode = false;
WindowRoom s_WindowRoom{};
bool s_bHasWindowRoom = false;
int s_CursorCounter = 0;

// Erases through the iterator to use up one armed failure; erasing by name would drop every
// failure armed for that call.
bool TakeFailure(const char* call) {
    auto it = s_Failures.find(call);
    if (it == s_Failures.end()) return false;
    s_Failures.erase(it);
    return true;
}

void Note(const std::string& entry) { s_Calls.push_back(entry); }

const char* ShowName(ShowCommand command) {
    switch (command) {
        case SHOW_HIDE: return "HIDE";
        case SHOW_NORMAL: return "NORMAL";
        case SHOW_MINIMIZE: return "MINIMIZE";
        case SHOW_RESTORE: return "RESTORE";
    }
    // A value outside the enumeration still gives text, since ShowWindow builds its entry from the
    // result.
    return "?";
}

}  // namespace

namespace fake {

// Deletes the windows without a message to their procedures, so handles kept from before must not
// be used again. The desktop mode and window room keep their old values, hidden by the cleared
// flags.
void ResetVideo() {
    for (Window* pWindow : s_Windows) delete pWindow;
    s_Windows.clear();
    s_Classes.clear();
    s_Queue.clear();
    s_Calls.clear();
    s_Failures.clear();
    s_Modes.clear();
    s_bHasDesktopMode = false;
    s_bHasWindowRoom = false;
    s_CursorCounter = 0;
}

void FailNextVideoCall(const std::string& call) { s_Failures.insert(call); }

void PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    s_Queue.push_back({window, message, wParam, lParam});
}

size_t QueuedMessageCount() { return s_Queue.size(); }

// Returns a copy, which later calls and ClearVideoCalls leave as it is.
std::vector<std::string> VideoCalls() { return s_Calls; }
void NoteVideoCall(const std::string& entry) { Note(entry); }
void ClearVideoCalls() { s_Calls.clear(); }

// Compares addresses only, so a handle that is no longer listed is not dereferenced; it gives
// false and leaves pOut untouched.
bool DescribeWindow(WindowHandle window, CreatedWindow* pOut) {
    for (Window* pWindow : s_Windows)
        if (pWindow == window) {
            *pOut = pWindow->description;
            return true;
        }
    return false;
}

WindowHandle LastWindow() { return s_Windows.empty() ? nullptr : s_Windows.back(); }
int LiveWindowCount() { return int(s_Windows.size()); }

void SetDisplayModes(const std::vector<DisplayModeInfo>& modes) { s_Modes = modes; }

void SetDesktopMode(const DisplayModeInfo& mode) {
    s_DesktopMode = mode;
    s_bHasDesktopMode = true;
}

void SetWindowRoom(const WindowRoom& room) {
    s_WindowRoom = room;
    s_bHasWindowRoom = true;
}

}  // namespace fake

// The failure is tested first, so a call refused for its arguments uses it up too.
bool RegisterWindowClass(const WindowClass& windowClass) {
    if (TakeFailure("RegisterWindowClass") || !windowClass.className || !windowClass.proc) return false;
    s_Classes[windowClass.className] = windowClass;
    return true;
}

WindowHandle CreateWindow(const char* className, const WindowSettings& settings, void* pCreateParam) {
    // Noted before the checks, so a creation that fails is in the record as well.
    Note("CreateWindow");
    auto it = s_Classes.find(className ? className : "");
    if (TakeFailure("CreateWindow") || it == s_Classes.end()) return nullptr;
    Window* pWindow = new Window{{className, settings.caption ? settings.caption : "", settings.width,
                                  settings.height, settings.fullScreen, false, settings.colorBits,
                                  settings.depthBits, settings.stencilBits, settings.x, settings.y},
                                 it->second.proc, nullptr, false};
    // Listed before MSG_CREATE goes out, so the procedure can already find its window through
    // LastWindow or DescribeWindow. Its answer to the message is ignored.
    s_Windows.push_back(pWindow);
    DispatchMessage({pWindow, MSG_CREATE, 0, reinterpret_cast<intptr_t>(pCreateParam)});
    return pWindow;
}

// Only a listed window is deleted, so a null or unknown handle is recorded and nothing more. The
// procedure gets no message.
void DestroyWindow(WindowHandle window) {
    Note("DestroyWindow");
    for (auto it = s_Windows.begin(); it != s_Windows.end(); ++it)
        if (*it == window) {
            s_Windows.erase(it);
            delete window;
            return;
        }
}

void SetWindowUserData(WindowHandle window, void* pData) {
    if (window) window->pUserData = pData;
}

void* GetWindowUserData(WindowHandle window) { return window ? window->pUserData : nullptr; }

DeviceContext GetDC(WindowHandle window) {
    Note("GetDC");
    if (TakeFailure("GetDC")) return nullptr;
    // The device context is the window's own address under another type, so a null window gives a
    // null context.
    return reinterpret_cast<DeviceContext>(window);
}

void ReleaseDC(WindowHandle, DeviceContext) { Note("ReleaseDC"); }

void ShowWindow(WindowHandle window, ShowCommand command) {
    Note(std::string("ShowWindow(") + ShowName(command) + ")");
    if (!window) return;
    if (command == SHOW_HIDE) window->description.visible = false;
    // Minimizing and restoring are only recorded: visibility stays as it was and no message is
    // sent.
    if (command != SHOW_NORMAL) return;
    window->description.visible = true;
    // As the real backend: activation and size are sent before this returns.
    input_core::SetFocus(true);
    // Nothing clears bActive again, so a window gets the activation once; hiding it and showing it
    // again sends only the size.
    if (!window->bActive) {
        window->bActive = true;
        DispatchMessage({window, MSG_ACTIVATE, ACTIVATE_ACTIVE, 0});
    }
    DispatchMessage({window, MSG_SIZE, SIZE_RESTORED,
                     MakeSizeParam(window->description.width, window->description.height)});
}

void RaiseWindow(WindowHandle) { Note("RaiseWindow"); }

void GetClientSize(WindowHandle window, int* pWidth, int* pHeight) {
    if (pWidth) *pWidth = window ? window->description.width : 0;
    if (pHeight) *pHeight = window ? window->description.height : 0;
}

bool PeekMessage(Message* pMessage) {
    if (s_Queue.empty()) return false;
    *pMessage = s_Queue.front();
    s_Queue.pop_front();
    return true;
}

// The close message is made afresh on each call and never enters the queue. With no window left to
// close, the answer is false.
bool WaitForMessage(Message* pMessage) {
    if (s_Queue.empty()) {
        Note("WaitForMessage(empty)");
        if (s_Windows.empty()) return false;
        *pMessage = {s_Windows.back(), MSG_CLOSE, 0, 0};
        return true;
    }
    Note("WaitForMessage");
    return PeekMessage(pMessage);
}

intptr_t DispatchMessage(const Message& message) {
    if (!message.window || !message.window->proc) return 0;
    return message.window->proc(message.window, message.message, message.wParam, message.lParam);
}

intptr_t DefaultWindowProc(WindowHandle, uint32_t, uintptr_t, intptr_t) {
    Note("DefaultWindowProc");
    return 0;
}

// With two modes set, indexes 0 and 1 succeed and 2 gives false, which ends a caller's counting
// loop.
bool EnumDisplayMode(int index, DisplayModeInfo* pMode) {
    if (index < 0 || size_t(index) >= s_Modes.size() || !pMode) return false;
    *pMode = s_Modes[size_t(index)];
    return true;
}

// A mode of 640 by 480, 32 bits, 60 Hz is noted as "SetDisplayMode(640x480x32@60)", even when the
// call then fails. What GetDesktopMode answers does not change.
bool SetDisplayMode(const DisplayModeInfo& mode) {
    Note("SetDisplayMode(" + std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
         std::to_string(mode.bitsPerPixel) + "@" + std::to_string(mode.frequency) + ")");
    return !TakeFailure("SetDisplayMode");
}

void RestoreDisplayMode() { Note("RestoreDisplayMode"); }

bool GetDesktopMode(DisplayModeInfo* pMode) {
    if (!pMode || !s_bHasDesktopMode) return false;
    *pMode = s_DesktopMode;
    return true;
}

bool GetWindowRoom(WindowRoom* pRoom) {
    if (!pRoom || !s_bHasWindowRoom) return false;
    *pRoom = s_WindowRoom;
    return true;
}

// Counts rather than switches: from 0, two hides give -2, and two shows are needed to come back to
// 0.
int ShowCursor(bool show) {
    Note(show ? "ShowCursor(1)" : "ShowCursor(0)");
    s_CursorCounter += show ? 1 : -1;
    return s_CursorCounter;
}

GLContext CreateGLContext(WindowHandle window) {
    // A null window is refused before the failure is looked up, so an armed one stays for the next
    // call.
    if (!window || TakeFailure("CreateGLContext")) return nullptr;
    return new GLContextData{window};
}

// Keeps no note of which context is current; it only checks that both handles are set.
bool MakeCurrent(WindowHandle window, GLContext context) { return window && context; }

void DeleteGLContext(GLContext context) { delete context; }

void SwapBuffers(WindowHandle) { Note("SwapBuffers"); }
int GetBackBufferAge(WindowHandle) { return 0; }

void PaceFrame() { Note("PaceFrame"); }

bool SetSwapInterval(int) { return true; }

const char* GetGLExtensions() { return ""; }

void* GetGLProcAddress(const char*) { return nullptr; }

// The fake display is never lost and never fails.
void SetDisplayHandlers(DisplayLostHandler, DisplayErrorHandler) {}

}  // namespace host
