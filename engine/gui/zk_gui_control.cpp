/*
 * Keeps the press and hover state shared by the controls and restores their construction values on
 * release.
 */
#include "engine/gui/zk_gui_control.h"

#include "engine/core/zk_math.h"

namespace {
const int kControlStyle = ZK_GUI_STYLE_CAPTION | ZK_GUI_STYLE_CLOSEBOX | ZK_GUI_STYLE_PANEL | ZK_GUI_STYLE_CHILD;
}  // namespace

void ZKGUIControl::Release() {
    ZKGUIWindow::Release();
    Reset();
}

void ZKGUIControl::ResetControl(int width, int height) {
    m_Style = kControlStyle;
    m_Width = width;
    m_Height = height;
    m_bPressed = 0;
    m_bMouseOver = 0;
}

bool ZKGUIControl::ContainsLocal(int x, int y) const { return PointInRect(x, y, 0, 0, m_Width, m_Height) != 0; }

int ZKGUIControl::OnMouseEnter(int a, int b) {
    m_bMouseOver = 1;
    if (m_bPressed && zkgui::LeftButtonUp()) m_bPressed = 0;
    return Call(ZK_GUI_CB_MOUSEENTER, a, b);
}

int ZKGUIControl::OnMouseLeave(int a, int b) {
    // The press flag stays set, so a cursor that returns with the button still held resumes the
    // same press.
    m_bMouseOver = 0;
    return Call(ZK_GUI_CB_MOUSELEAVE, a, b);
}
