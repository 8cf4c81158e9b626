#pragma once
#include <vector>
#include "engine/core/zk_object.h"

struct ZKDisplayMode {
    int width;
    int height;
    int bpp;
    int frequency;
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
    bool SetDisplayMode(int width, int height, int bpp);
    void RestoreDisplayMode();
    void ShowCursor(int bShow);

    const std::vector<ZKDisplayMode>& GetModes() const { return m_Modes; }

private:
    std::vector<ZKDisplayMode> m_Modes;
};
