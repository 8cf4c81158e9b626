#pragma once
#include <vector>
#include "engine/core/zk_object.h"

struct ZKDisplayMode {
    int width;
    int height;
    int bpp;
    int frequency;
};

// What the desktop leaves a window: its usable area (what panels and docks
// leave) and the frame the window manager puts around the window.
struct ZKWindowRoom {
    int width;
    int height;
    int frameWidth;
    int frameHeight;
    bool frameKnown;   // false: the manager does not say, the frame reads 0 by 0
    int x = 0, y = 0;  // the usable area's top left, where a window is placed
};

// The full-screen modes the desktop offers, one entry per (width, height, bpp)
// at its highest refresh, in the order first reported. Switches the desktop
// only for the OpenGL back end in full screen: the Direct3D 8 device sets its
// mode itself.
class ZKDisplayModesManager : public ZKObject {
public:
    ZKDisplayModesManager();
    ~ZKDisplayModesManager() override;
    void Release() override;
    void Serialize() override {}

    void Enumerate();
    int HasMode(int width, int height, int bpp) const;
    // The desktop's own size and depth; false where the display cannot say.
    bool GetDesktopMode(ZKDisplayMode* pMode) const;
    // The room for a window; where the display cannot tell its usable area,
    // the desktop's own size with no frame known. False where neither is known.
    bool GetWindowRoom(ZKWindowRoom* pRoom) const;
    bool SetDisplayMode(int width, int height, int bpp);
    void RestoreDisplayMode();
    void ShowCursor(int bShow);

    const std::vector<ZKDisplayMode>& GetModes() const { return m_Modes; }

private:
    std::vector<ZKDisplayMode> m_Modes;
};
