// The display lost under the game, and the X errors that leave it in place.
// Xlib's own handlers end the process with status 1 from inside the failed
// request, saving nothing, and that exit runs static destructors that release
// GL textures while the driver is still inside the request. SDL 2 offers no
// hook for a lost display: its X error handler only puts a switched video mode
// back before passing the error on to Xlib's. These replace both for the life
// of the process. Kept apart: the X headers' macros must not meet the rest of
// the backend.
#include <unistd.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>

#include "host/video/sdl/sdl_video.h"

namespace host {
namespace {

DisplayLostHandler s_OnLost = nullptr;
DisplayErrorHandler s_OnError = nullptr;

// Ends the process: the game's file work, then out, past every static
// destructor and atexit handler (they would touch the display and GL).
[[noreturn]] void EndAfterLoss(const char* pWhat) {
    static bool s_bEnding = false;
    if (!s_bEnding) {
        s_bEnding = true;
        if (s_OnLost) s_OnLost(pWhat);
    }
    std::fflush(nullptr);
    _exit(0);
}

// A live window of the game named as no window or drawable (or by an
// extension's own error, as GLX's bad drawable): another program destroyed it.
bool NamesLiveWindow(const XErrorEvent& error) {
    const bool bNoDrawable = error.error_code == BadWindow || error.error_code == BadDrawable ||
                             error.error_code >= FirstExtensionError;
    return bNoDrawable && sdl_video::IsLiveWindow(error.resourceid);
}

// Only the local error tables are read: no request may be made from here.
int OnXError(Display* pDisplay, XErrorEvent* pError) {
    if (NamesLiveWindow(*pError)) EndAfterLoss("the game's window was destroyed by another program");
    char text[160];
    XGetErrorText(pDisplay, pError->error_code, text, sizeof(text));
    char line[320];
    std::snprintf(line, sizeof(line), "X error %s (request %d.%d, resource 0x%lx)", text, pError->request_code,
                  pError->minor_code, pError->resourceid);
    if (s_OnError) s_OnError(line);
    return 0;
}

// Xlib ends the process when this returns: it never does.
int OnXIOError(Display*) { EndAfterLoss("the connection to the display was lost"); }

}  // namespace

namespace sdl_video {

void CatchDisplayErrors() {
    const char* pDriver = SDL_GetCurrentVideoDriver();
    if (!pDriver || SDL_strcmp(pDriver, "x11") != 0) return;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    // A request written to a connection the server has cut would end the
    // process by SIGPIPE before Xlib saw the loss; ignored, the write fails
    // and the loss comes to OnXIOError, which keeps the game.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace sdl_video

void SetDisplayHandlers(DisplayLostHandler onLost, DisplayErrorHandler onError) {
    s_OnLost = onLost;
    s_OnError = onError;
}

}  // namespace host
