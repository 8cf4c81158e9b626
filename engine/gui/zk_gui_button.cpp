/*
 * Implements the input handling and drawing of a push button, a check box and a one-line edit. A
 * press sets a flag that the later release consumes, so a release without a press triggers no
 * click or toggle. Events also go to the general callback through Call, next to the control's own
 * click or change handler. Drawing only reads this state, takes the font from the manager by name
 * and restores the font's size afterwards.
 */
#include "engine/gui/zk_gui_button.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/platform/zk_input.h"
#include "engine/render/zk_gui_font.h"

namespace {

void PlayClick() {
    if (g_ZKGameHooks.pButtonClick) g_ZKGameHooks.pButtonClick();
}

// The caption centred in the box, moved by (dx, dy).
void DrawCenteredCaption(ZKGUIFont* pFont, int textSize, const ZKPoint& at, int w, int h,
                         const std::string& caption, int dx, int dy) {
    // The size must be set before the text is measured below; the old one is kept because the font
    // comes from the manager and is not this control's own.
    const int oldSize = zkgui::BeginText(pFont, textSize);
    const int ty = zkgui::CenteredTextY(at.y, h, pFont->GetSize()) + dy;
    // Half the box minus half the text: at.x 100, w 80 and a text width of 30 give 100 + 40 - 15 =
    // 125.
    const float tx = at.x + w * 0.5f - pFont->GetTextWidth(caption.c_str()) * 0.5f + dx;
    zkgui::DrawPlainText(pFont, tx, float(ty), caption);
    pFont->SetSize(oldSize);
}

}  // namespace

// --- Push button ---

ZKGUIButton::ZKGUIButton() { Reset(); }

// Runs from the constructor and again from Release, so a released button has no handler left.
void ZKGUIButton::Reset() {
    ResetControl(80, 20);
    m_TextSize = 16;
    m_FontName.clear();
    m_OnClick = nullptr;
}

void ZKGUIButton::SetOnClick(ZKGUICallback handler) { m_OnClick = handler; }

int ZKGUIButton::OnLButtonDown(int x, int y) {
    m_bPressed = 1;
    PlayClick();
    return Call(ZK_GUI_CB_LBUTTONDOWN, x, y);
}

int ZKGUIButton::OnLButtonUp(int x, int y) {
    if (!m_bPressed || !IsEnabled()) return 0;
    // Cleared before the position test, so a release off the button also ends the press.
    m_bPressed = 0;
    if (!ContainsLocal(x, y)) return 0;
    // A nonzero result from the general callback is returned at once and keeps the click handler
    // from running.
    const int veto = Call(ZK_GUI_CB_LBUTTONUP, x, y);
    if (veto) return veto;
    // Last step: the handler may destroy this button.
    return m_OnClick ? m_OnClick(this, 0, 0) : 0;
}

void ZKGUIButton::Draw() {
    if (!zkgui::Render() || !GetGUIManager()) return;
    ZKGUIFont* pFont = GetGUIManager()->SelectFont(m_FontName);
    const ZKPoint at = GetDrawPosition();
    zkgui::DrawPanel(at, m_Width, m_Height, m_bMouseOver ? "COLOR_WND_BACK_MOUSE_OVER" : "COLOR_WND_BACK");
    if (!pFont) return;
    zkgui::SetNamedColor(IsActiveInDialog() ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE");
    // With y growing upward, (1, -1) shifts the caption right and down while the button is held
    // under the cursor.
    const bool down = m_bPressed && m_bMouseOver;
    DrawCenteredCaption(pFont, m_TextSize, at, m_Width, m_Height, m_Caption, down ? 1 : 0, down ? -1 : 0);
}

// --- Check box ---

ZKGUICheckBox::ZKGUICheckBox() : m_bChecked(0) { Reset(); }

// The check state survives a release.
void ZKGUICheckBox::Reset() {
    ResetControl(100, 20);
    m_TextSize = 16;
    m_FontName.clear();
    m_OnChange = nullptr;
}

void ZKGUICheckBox::SetOnChange(ZKGUICallback handler) { m_OnChange = handler; }
int ZKGUICheckBox::IsChecked() { return m_bChecked; }
// Stores the state without calling the change handler; only a click does that.
void ZKGUICheckBox::SetChecked(int checked) { m_bChecked = checked; }

int ZKGUICheckBox::OnLButtonDown(int x, int y) {
    m_bPressed = 1;
    PlayClick();
    return Call(ZK_GUI_CB_LBUTTONDOWN, x, y);
}

int ZKGUICheckBox::OnLButtonUp(int x, int y) {
    // A release elsewhere leaves the press flag set; OnMouseEnter drops it if the cursor returns
    // with the button up.
    if (m_bMouseOver && m_bPressed && IsEnabled()) {
        m_bChecked = !m_bChecked;
        m_bPressed = 0;
        // The state is already toggled, so the handler reads the new value. The check box must
        // outlive this call, because Call still uses it below.
        if (m_OnChange) m_OnChange(this, 0, 0);
    }
    return Call(ZK_GUI_CB_LBUTTONUP, x, y);
}

void ZKGUICheckBox::Draw() {
    ZKIRenderSystem* pRender = zkgui::Render();
    if (!pRender || !GetGUIManager()) return;
    ZKGUIFont* pFont = GetGUIManager()->SelectFont(m_FontName);
    const ZKPoint at = GetDrawPosition();
    const int x = at.x, y = at.y;
    pRender->DisableTexturing();
    zkgui::SetNamedColor("COLOR_WND_BORDER");
    pRender->EnableLineSmooth();
    pRender->DrawRect(x, y + 6, x + 10, y + 16, 0, 0.0f);
    if (m_bChecked) {
        pRender->DrawLine(x, y + 6, x + 10, y + 15, 0.0f);
        pRender->DrawLine(x, y + 15, x + 10, y + 6, 0.0f);
    }
    pRender->DisableLineSmooth();
    pRender->EnableTexturing();
    // Leaves only after line smoothing and texturing are restored; without a font the box and its
    // cross still appear.
    if (!pFont) return;
    zkgui::SetNamedColor(IsActiveInDialog() ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE");
    const int oldSize = zkgui::BeginText(pFont, m_TextSize);
    const int ty = zkgui::CenteredTextY(y, m_Height, pFont->GetSize());
    zkgui::DrawPlainText(pFont, float(x + 15), float(ty), m_Caption);
    pFont->SetSize(oldSize);
}

// --- Edit ---

ZKGUIEdit::ZKGUIEdit() { Reset(); }

void ZKGUIEdit::Reset() {
    ResetControl(160, 20);
    m_TextSize = 16;
    m_FontName.clear();
    m_OnChange = nullptr;
}

void ZKGUIEdit::SetOnChange(ZKGUICallback handler) { m_OnChange = handler; }

// The caption is edited before the callback runs, so the callback sees the new text. Backspace on
// an empty caption changes nothing.
int ZKGUIEdit::OnKeyDown(char ch, int keyCode) {
    ZKGUIManager* pManager = GetGUIManager();
    if (pManager && pManager->IsPrintableKey(static_cast<unsigned char>(keyCode)))
        m_Caption += ch;
    else if (keyCode == host::DIK_BACK && !m_Caption.empty())
        m_Caption.pop_back();
    return Call(ZK_GUI_CB_KEYDOWN, ch, keyCode);
}

// The change handler runs on every key release that reaches the edit.
int ZKGUIEdit::OnKeyUp(char ch, int keyCode) {
    const int result = Call(ZK_GUI_CB_KEYUP, ch, keyCode);
    // A nonzero callback result suppresses the change handler for this key release.
    if (result) return result;
    return m_OnChange ? m_OnChange(this, 0, 0) : 0;
}

int ZKGUIEdit::OnLButtonDown(int x, int y) {
    m_bPressed = 1;
    return Call(ZK_GUI_CB_LBUTTONDOWN, x, y);
}

int ZKGUIEdit::OnLButtonUp(int x, int y) {
    if (m_bMouseOver && m_bPressed && IsEnabled()) m_bPressed = 0;
    return Call(ZK_GUI_CB_LBUTTONUP, x, y);
}

// The text keeps the border colour, which the box leaves set.
void ZKGUIEdit::Draw() {
    if (!zkgui::Render() || !GetGUIManager()) return;
    ZKGUIFont* pFont = GetGUIManager()->SelectFont(m_FontName);
    const ZKPoint at = GetDrawPosition();
    zkgui::DrawPanel(at, m_Width, m_Height, m_bMouseOver ? "COLOR_WHITE" : "COLOR_WND_BACK");
    if (pFont) DrawCenteredCaption(pFont, m_TextSize, at, m_Width, m_Height, m_Caption, 0, 0);
}
