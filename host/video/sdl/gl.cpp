#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL2/SDL_syswm.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

// Each window's drawable size at its last swap and how many swaps in a row
// it has kept it, by window id.
struct SwappedSize {
    int width = 0, height = 0;
    int swaps = 0;
};
std::map<uint32_t, SwappedSize>& SwappedSizes() {
    static std::map<uint32_t, SwappedSize> s_Sizes;
    return s_Sizes;
}

// Mesa's software rasterisers draw into a back buffer of the client's own and
// swap by copying it onto the window, so it keeps its pixels.
bool SwapCopiesBackBuffer() {
    const GLubyte* pRenderer = glGetString(GL_RENDERER);
    if (!pRenderer) return false;
    const char* pName = reinterpret_cast<const char*>(pRenderer);
    return std::strncmp(pName, "llvmpipe", 8) == 0 || std::strncmp(pName, "softpipe", 8) == 0 ||
           std::strstr(pName, "Software Rasterizer") != nullptr;
}

// The age the driver reports for the current drawable; -1 where it reports none.
int ReportedBufferAge(SDL_Window* pWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    Display* pDisplay = info.info.x11.display;
    using QueryExtensions = const char* (*)(Display*, int);
    using QueryDrawable = void (*)(Display*, GLXDrawable, int, unsigned int*);
    using CurrentDrawable = GLXDrawable (*)();
    const auto extensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const auto query = reinterpret_cast<QueryDrawable>(SDL_GL_GetProcAddress("glXQueryDrawable"));
    const auto current = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    if (!extensions || !query || !current) return -1;
    const char* pList = extensions(pDisplay, DefaultScreen(pDisplay));
    if (!pList || !std::strstr(pList, "GLX_EXT_buffer_age")) return -1;
    const GLXDrawable drawable = current();
    if (!drawable) return -1;
    unsigned int age = 0;
    query(pDisplay, drawable, 0x20F4 /* GLX_BACK_BUFFER_AGE_EXT */, &age);
    return int(age);
}

}  // namespace

int GetBackBufferAge(WindowHandle window) {
    SDL_Window* pWindow = sdl_video::SdlWindowOf(window);
    if (!pWindow) return 0;
    const int reported = ReportedBufferAge(pWindow);
    if (reported >= 0) return reported;
    // The buffer of a new size comes late: the first two frames drawn at
    // that size may still be laid out for the old one (a window resized
    // before its first swap).
    const auto swapped = SwappedSizes().find(SDL_GetWindowID(pWindow));
    if (swapped == SwappedSizes().end() || !SwapCopiesBackBuffer()) return 0;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(pWindow, &width, &height);
    const SwappedSize& last = swapped->second;
    return last.width == width && last.height == height && last.swaps >= 3 ? 1 : 0;
}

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
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(pWindow, &width, &height);
    SwappedSize& last = SwappedSizes()[SDL_GetWindowID(pWindow)];
    last.swaps = last.width == width && last.height == height ? last.swaps + 1 : 1;
    last.width = width;
    last.height = height;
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
