/*
 * Turns 1024 by 768 design coordinates into screen pixels, either through factors stored by Init
 * or through the screen size read afresh at each call.
 */
#include "game/world/vkt_layout.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_window.h"

namespace {

int ScreenWidth() { return GetStartupParams()->m_Width; }
int ScreenHeight() { return GetStartupParams()->m_Height; }

}  // namespace

void VKTLayout::Init() {
    const int width = ScreenWidth();
    // Width alone decides: a 1024 by 600 screen keeps all three factors at 1.
    if (width >= 1024) {
        m_ScaleX = m_ScaleY = m_ScaleSize = 1.0f;
        return;
    }
    // At 800 wide the factor is 0.78125, so ScaleX(770) gives 601.
    m_ScaleX = width / 1024.0f;
    m_ScaleY = ScreenHeight() / 768.0f;
    m_ScaleSize = width / 1024.0f;
}

int VKTLayout::ScaleX(int x) const { return static_cast<int>(x * m_ScaleX); }

int VKTLayout::ScaleY(int y) const { return static_cast<int>(y * m_ScaleY); }

// The products are formed as integers first; 0.0013020834 is 1/768 in single precision.
int VKTLayout::ScreenScaleX(int x) const {
    // On a 1280 wide screen 770 gives 985600 / 1024 = 962.5, truncated to 962.
    return static_cast<int>(static_cast<float>(x * ScreenWidth()) * (1.0f / 1024.0f));
}

int VKTLayout::ScreenScaleY(int y) const {
    return static_cast<int>(static_cast<float>(y * ScreenHeight()) * 0.0013020834f);
}

void VKTLayout::DialogCenter(ZKGUIWindow* pWindow) const {
    const ZKPoint size = pWindow->GetSize();
    pWindow->SetPosition(ScreenWidth() / 2 - size.x / 2, ScreenHeight() / 2 - size.y / 2);
}
