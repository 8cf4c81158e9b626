#include "host/video/sdl/sdl_video.h"

namespace host {
namespace {

struct FrameSize {
    int width = 0, height = 0;
    bool known = false;
};

// Window managers answer a request for a frame at once; one that does not
// answer it sets the frame when the window is mapped.
const int kAskedFrameWaitMs = 300;
const int kMappedFrameWaitMs = 1000;

bool Known(sdl_video::DesktopAnswer answer) { return answer == sdl_video::DesktopAnswer::YES; }

// The frame is the window manager's to choose before the engine window is
// made: a hidden window of the same kind (fixed size, decorated, no resize
// handle) is asked for its frame, and shown a moment only where the manager
// does not answer that. Once the engine window is there, its own frame is
// read: a window shown beside it would take its focus.
FrameSize MeasureFrame() {
    FrameSize frame;
    if (SDL_Window* pEngineWindow = sdl_video::SdlWindowOf(sdl_video::MainWindow())) {
        frame.known = Known(sdl_video::FrameAround(pEngineWindow, false, 0, &frame.width, &frame.height));
        return frame;
    }
    SDL_Window* pProbe = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    if (!pProbe) return frame;
    const sdl_video::DesktopAnswer asked =
        sdl_video::FrameAround(pProbe, true, kAskedFrameWaitMs, &frame.width, &frame.height);
    frame.known = Known(asked);
    if (asked == sdl_video::DesktopAnswer::NO) {
        SDL_ShowWindow(pProbe);
        frame.known = Known(sdl_video::FrameAround(pProbe, false, kMappedFrameWaitMs, &frame.width, &frame.height));
    }
    SDL_DestroyWindow(pProbe);
    return frame;
}

}  // namespace

bool GetWindowRoom(WindowRoom* pRoom) {
    if (!pRoom || !sdl_video::EnsureVideo()) return false;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return false;
    static const FrameSize s_Frame = MeasureFrame();
    *pRoom = {usable.w, usable.h, s_Frame.width, s_Frame.height, s_Frame.known, usable.x, usable.y};
    return true;
}

}  // namespace host
