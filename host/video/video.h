#pragma once
// The desktop as the engine window uses it: a window class and its window, a
// message pump, display modes, the system cursor and the window's OpenGL
// context.
//
// The pump turns the desktop's events into the few messages a window procedure
// handles (create, size, activate, close, system command). Keyboard and mouse
// events never become messages: the pump hands them to host/input. Size
// messages with an empty client area are dropped (a minimise is kept: its size
// is empty by nature). Closing the window and SIGINT, SIGTERM, SIGHUP or SIGQUIT
// arrive as a close message. Showing the window sends it its activation and its size before
// ShowWindow returns, so frames run even where no focus event ever comes.
#include <cstdint>

namespace host {

struct Window;
typedef Window* WindowHandle;
struct DrawSurface;
typedef DrawSurface* DeviceContext;     // where the window's pixels are drawn
struct GLContextData;
typedef GLContextData* GLContext;

enum WindowMessage : uint32_t {
    MSG_CREATE = 1,     // lParam: the creation parameter given to CreateWindow
    MSG_SIZE,           // wParam: SizeKind; lParam: width in the low word, height in the high word
    MSG_ACTIVATE,       // wParam low word: ActivateKind
    MSG_CLOSE,
    MSG_SYSCOMMAND,     // wParam: SysCommand
};

enum SizeKind { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2, SIZE_MAXSHOW = 3, SIZE_MAXHIDE = 4 };
enum ActivateKind { ACTIVATE_INACTIVE = 0, ACTIVATE_ACTIVE = 1, ACTIVATE_CLICK = 2 };
enum SysCommand { SYSCOMMAND_SCREENSAVE = 1, SYSCOMMAND_MONITORPOWER = 2, SYSCOMMAND_OTHER = 3 };

inline intptr_t MakeSizeParam(int width, int height) {
    return static_cast<intptr_t>((uint32_t(width) & 0xFFFF) | ((uint32_t(height) & 0xFFFF) << 16));
}

typedef intptr_t (*WindowProc)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Message {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

struct WindowClass {
    const char* className;
    WindowProc proc;
    void* instance;
};
// Registering a name again replaces its procedure.
bool RegisterWindowClass(const WindowClass& windowClass);

struct WindowSettings {
    const char* caption;
    int width, height;      // client area
    bool fullScreen;        // borderless at (0, 0); otherwise a window of a fixed size
    int colorBits, depthBits, stencilBits;
    int x = 0, y = 0;       // a window's frame's top left on the virtual screen
};
// Creates the window hidden, with a double-buffered OpenGL pixel format of the
// given bits, and sends it MSG_CREATE before returning. Null on failure.
WindowHandle CreateWindow(const char* className, const WindowSettings& settings, void* pCreateParam);
void DestroyWindow(WindowHandle window);

void SetWindowUserData(WindowHandle window, void* pData);
void* GetWindowUserData(WindowHandle window);

DeviceContext GetDC(WindowHandle window);
void ReleaseDC(WindowHandle window, DeviceContext dc);

enum ShowCommand { SHOW_HIDE, SHOW_NORMAL, SHOW_MINIMIZE, SHOW_RESTORE };
// A minimise reaches the desktop a moment later, from the message pump, and
// only while the window is still without focus as the desktop says at that
// moment; a restore or show before then cancels it, and one the window
// manager carries out after it gave the window the focus again is undone.
// Size messages never restore a window being minimised.
void ShowWindow(WindowHandle window, ShowCommand command);
// Brings the window to the front and asks for the keyboard focus.
void RaiseWindow(WindowHandle window);
void GetClientSize(WindowHandle window, int* pWidth, int* pHeight);

// Takes the next message without waiting; false when there is none.
bool PeekMessage(Message* pMessage);
// Waits for the next message; false only when the wait itself failed.
bool WaitForMessage(Message* pMessage);
intptr_t DispatchMessage(const Message& message);
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The display can be lost under the game: another program destroys its window
// or kills its connection, or the display server goes away. The lost handler
// is called once, with what happened, to do the close's file work; the process
// then ends at once with exit status 0, without touching the window or its GL
// context again (the driver may be inside the request that failed) and
// without running static destructors. An error of the display that leaves the
// window in place goes to the error handler, with its description, and the
// game goes on. Either handler may be null.
typedef void (*DisplayLostHandler)(const char* pWhat);
typedef void (*DisplayErrorHandler)(const char* pError);
void SetDisplayHandlers(DisplayLostHandler onLost, DisplayErrorHandler onError);

// Full-screen display modes of the main display, index 0 up until false.
// Four-byte pixels report 32 bits, an unknown refresh reports 60 Hz.
struct DisplayModeInfo {
    int width, height, bitsPerPixel, frequency;
};
bool EnumDisplayMode(int index, DisplayModeInfo* pMode);
// Switches the display for the engine window; false leaves everything as it
// was. Once switched, the desktop mode comes back at exit and on a crash signal.
bool SetDisplayMode(const DisplayModeInfo& mode);
void RestoreDisplayMode();
// The mode the desktop itself runs in (the size a window can at most show, and
// the full-screen mode that needs no switch); false where the display cannot say.
bool GetDesktopMode(DisplayModeInfo* pMode);
// What the desktop leaves a window of the engine's kind: the area panels and
// docks leave free on the main display, where the window is made, and the
// frame the window manager puts around such a window (measured once a run, on
// a window of the same kind before any is shown). frameKnown is false where
// the manager does not say; the frame reads 0 by 0 then. False where the
// display cannot say its area.
struct WindowRoom {
    int usableWidth, usableHeight;
    int frameWidth, frameHeight;    // left and right edges; title bar and bottom edge
    bool frameKnown;
    int usableX = 0, usableY = 0;   // the area's top left on the virtual screen
};
bool GetWindowRoom(WindowRoom* pRoom);
// The system cursor's display counter, as the platform keeps it: shown while
// it is 0 or more. Returns the new counter.
int ShowCursor(bool show);

// The window's OpenGL context. The buffer swap paces frames: vsync where the
// driver gives it, else a sleep to the next 60 Hz boundary; ZK_VSYNC=0 in the
// environment turns pacing off. With ZK_FRAME_COUNT_FILE set, every swap
// writes the number of swaps so far into that file (for automated checks).
GLContext CreateGLContext(WindowHandle window);
bool MakeCurrent(WindowHandle window, GLContext context);
void DeleteGLContext(GLContext context);
void SwapBuffers(WindowHandle window);
// How many frames old the pixels in the window's back buffer are, with the
// window's context current: 1 while it still holds the frame shown last (the
// driver reports the buffer's age, or the swap is a copy that keeps the back
// buffer, as Mesa's software rasteriser's is, once swapped three times at the
// window's present size); 0 when nobody can say, and its pixels are undefined.
int GetBackBufferAge(WindowHandle window);
// Holds the caller to the frame rate the buffer swap keeps, for a frame that
// shows nothing (a lost device); off with ZK_VSYNC=0 as the swap's pacing is.
void PaceFrame();
bool SetSwapInterval(int interval);
const char* GetGLExtensions();
void* GetGLProcAddress(const char* name);

}  // namespace host
