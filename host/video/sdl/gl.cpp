#include <GL/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "host/video/sdl/sdl_video.h"

namespace host {

struct GLContextData {
    SDL_GLContext context;
};

namespace {

bool PacingEnabled() {
    static const bool s_bEnabled = [] {
        const char* value = std::getenv("ZK_VSYNC");
        return !(value && std::strcmp(value, "0") == 0);
    }();
    return s_bEnabled;
}

// The game counts per-frame steps, so frames must not run faster than 60 Hz
// even where vsync is missing or the display refreshes faster.
void SleepToNextFrame() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point s_Next;
    const Clock::duration period = std::chrono::microseconds(16667);
    const Clock::time_point now = Clock::now();
    if (s_Next == Clock::time_point() || now > s_Next + period) s_Next = now;
    else if (now < s_Next) std::this_thread::sleep_until(s_Next);
    s_Next += period;
}

// The count is rewritten in place, so a reader always finds the latest one.
void CountSwap() {
    static const char* const s_pPath = std::getenv("ZK_FRAME_COUNT_FILE");
    static int s_File = s_pPath ? open(s_pPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    static unsigned long long s_Swaps = 0;
    if (s_File < 0) return;
    char text[32];
    const int length = std::snprintf(text, sizeof(text), "%20llu\n", ++s_Swaps);
    if (pwrite(s_File, text, size_t(length), 0) != length) {
        close(s_File);
        s_File = -1;
    }
}

}  // namespace

void PaceFrame() {
    if (PacingEnabled()) SleepToNextFrame();
}

GLContext CreateGLContext(WindowHandle window) {
    SDL_Window* pWindow = sdl_video::SdlWindowOf(window);
    if (!pWindow) return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(pWindow);
    if (!context) return nullptr;
    GLContextData* pData = new (std::nothrow) GLContextData{context};
    if (!pData) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    SetSwapInterval(PacingEnabled() ? 1 : 0);
    return pData;
}

bool MakeCurrent(WindowHandle window, GLContext context) {
    SDL_Window* pWindow = sdl_video::SdlWindowOf(window);
    return pWindow && SDL_GL_MakeCurrent(pWindow, context ? context->context : nullptr) == 0;
}

void DeleteGLContext(GLContext context) {
    if (!context) return;
    if (SDL_GL_GetCurrentContext() == context->context) SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(context->context);
    delete context;
}

void SwapBuffers(WindowHandle window) {
    SDL_Window* pWindow = sdl_video::SdlWindowOf(window);
    if (!pWindow) return;
    SDL_GL_SwapWindow(pWindow);
    CountSwap();
    PaceFrame();
}

bool SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

const char* GetGLExtensions() {
    const GLubyte* pText = glGetString(GL_EXTENSIONS);
    return pText ? reinterpret_cast<const char*>(pText) : "";
}

void* GetGLProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace host
