/*
 * Keeps a list of the full-screen modes the host reports and switches the desktop to one of them
 * on request. The constructor fills the list through Enumerate, which drops modes below a minimum
 * and folds the rest by size and depth. HasMode and SetDisplayMode search that list, so a dropped
 * mode can't be set. Switching and restoring reach the host only when OwnsDisplayMode agrees;
 * desktop queries and cursor calls go there directly.
 */
#include "engine/platform/zk_display_modes.h"

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "host/video/video.h"

namespace {

bool IsUsableMode(const ZKDisplayMode& mode) {
    return mode.bpp >= 16 && mode.frequency >= 60 && mode.width >= 640 && mode.height >= 480;
}

// Ignores the refresh rate, so lookups can pass a frequency of 0.
bool SameResolution(const ZKDisplayMode& a, const ZKDisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.bpp == b.bpp;
}

// The desktop's mode switches belong to the OpenGL back end in full screen.
bool OwnsDisplayMode() {
    const ZKStartupParams* pParams = GetStartupParams();
    return pParams && pParams->m_RenderClass == ZK_CLASS_RENDER_GL && pParams->m_FullScreen;
}

}  // namespace

ZKDisplayModesManager::ZKDisplayModesManager() { Enumerate(); }

ZKDisplayModesManager::~ZKDisplayModesManager() { ZKDisplayModesManager::Release(); }

void ZKDisplayModesManager::Release() { m_Modes.clear(); }

void ZKDisplayModesManager::Enumerate() {
    m_Modes.clear();
    std::vector<ZKDisplayMode> remaining;
    host::DisplayModeInfo info;
    for (int i = 0; host::EnumDisplayMode(i, &info); ++i) {
        const ZKDisplayMode mode = {info.width, info.height, info.bitsPerPixel, info.frequency};
        if (IsUsableMode(mode)) remaining.push_back(mode);
    }
    // Each pass takes the first resolution left and removes all its entries, so the list shrinks
    // until empty. 800x600 at 60, 1024x768 at 60, 800x600 at 85 gives 800x600 at 85, then 1024x768
    // at 60.
    while (!remaining.empty()) {
        ZKDisplayMode merged = remaining.front();
        std::vector<ZKDisplayMode> others;
        for (const ZKDisplayMode& mode : remaining) {
            if (!SameResolution(mode, merged)) others.push_back(mode);
            else if (mode.frequency > merged.frequency) merged.frequency = mode.frequency;
        }
        m_Modes.push_back(merged);
        remaining.swap(others);
    }
}

int ZKDisplayModesManager::HasMode(int width, int height, int bpp) const {
    const ZKDisplayMode wanted = {width, height, bpp, 0};
    for (const ZKDisplayMode& mode : m_Modes)
        if (SameResolution(mode, wanted)) return 1;
    return 0;
}

bool ZKDisplayModesManager::GetDesktopMode(ZKDisplayMode* pMode) const {
    host::DisplayModeInfo info;
    // On failure pMode is left untouched.
    if (!pMode || !host::GetDesktopMode(&info)) return false;
    *pMode = {info.width, info.height, info.bitsPerPixel, info.frequency};
    return true;
}

bool ZKDisplayModesManager::GetWindowRoom(ZKWindowRoom* pRoom) const {
    if (!pRoom) return false;
    host::WindowRoom room;
    if (host::GetWindowRoom(&room)) {
        *pRoom = {room.usableWidth, room.usableHeight, room.frameWidth, room.frameHeight, room.frameKnown,
                  room.usableX,     room.usableY};
        return true;
    }
    ZKDisplayMode desktop;
    // In this fallback x and y take their defaults of 0.
    if (!GetDesktopMode(&desktop)) return false;
    *pRoom = {desktop.width, desktop.height, 0, 0, false};
    return true;
}

bool ZKDisplayModesManager::SetDisplayMode(int width, int height, int bpp) {
    // Reports success without touching the desktop when the mode is not ours to switch.
    if (!OwnsDisplayMode()) return true;
    const ZKDisplayMode wanted = {width, height, bpp, 0};
    for (const ZKDisplayMode& mode : m_Modes) {
        if (!SameResolution(mode, wanted)) continue;
        // Uses the listed entry, and with it the highest refresh rate found for that size and
        // depth.
        const bool ok = host::SetDisplayMode({mode.width, mode.height, mode.bpp, mode.frequency});
        GetLog()->Info("SetDisplayMode(%dx%dx%d %dHz) - %s", mode.width, mode.height, mode.bpp,
                       mode.frequency, ok ? "Ok" : "Failed");
        return ok;
    }
    return false;
}

void ZKDisplayModesManager::RestoreDisplayMode() {
    if (OwnsDisplayMode()) host::RestoreDisplayMode();
}

void ZKDisplayModesManager::ShowCursor(int bShow) { host::ShowCursor(bShow != 0); }
