/*
 * Implements small controls that redraw themselves from their own state: a name edit, a number
 * label, a slider and an animated help figure. Key and mouse methods change the caption or value
 * and notify a handler, and the next Draw shows the result. The caret and the help figure advance
 * by the frame time inside Draw, so they move only while they are drawn. Text drawing sets the
 * font size through BeginText and puts the old one back afterwards, because the font is not the
 * control's own.
 */
#include "frontend/widgets/vkt_inputs.h"

#include <cstdio>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_saturate.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_gui_font.h"
#include "frontend/widgets/vkt_skin.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/world/vkt_texture_maps.h"

using vktui::LayoutX;
using vktui::LayoutY;

namespace {

const int kKeyBackspace = 14;
const int kKeyReturn = 28;
const vktui::VKTTextPasses kRightAlignedPasses = {{1, -1, 1, -1, 0}, {-1, 1, 1, -1, 0}};
const ZKColor kYellow(255, 255, 0, 255);
const ZKTextureRect kLogicTick = {0.6875f, 0.4375f, 1.0f, 0.984375f};

// Text drawn so that it ends at x, with its black outline.
void DrawRightAligned(ZKGUIFont* pFont, int x, int y, const std::string& text, ZKColor color) {
    // The width is measured at the font's current size, so BeginText must come before this call.
    const int left = x - pFont->GetTextWidth(text.c_str());
    vktui::DrawOutlinedText(pFont, float(left), float(y), text, kRightAlignedPasses, color);
}

}  // namespace

// --- Name edit ---

VKTEditProfileName::VKTEditProfileName() : m_CaretTime(0.0f), m_bCaret(0) {
    m_Width = GetDefaultSize().x;
    m_Height = GetDefaultSize().y;
    m_TextSize = 28;
}

// Keeps the OK button usable only while the name is not empty. It does nothing unless the
// new-profile dialog is open, so the edit can also be used elsewhere.
void VKTEditProfileName::EnableOkButton() {
    ZKGUIManager* pManager = GetGUIManager();
    if (!pManager->FindWindow("DLG_PROFILE_NEW")) return;
    if (ZKGUIWindow* pOk = pManager->FindWindow("DLG_PROFILE_NEW_BTN_OK")) pOk->Enable(!m_Caption.empty());
}

// The key code decides what kind of key it is, and ch is what gets appended. At kMaxLength further
// characters are dropped, and backspace on an empty name changes nothing.
int VKTEditProfileName::OnKeyDown(char ch, int keyCode) {
    g_SoundManager.PlaySample("SND_KEYPRESS");
    if (GetGUIManager()->IsPrintableKey(static_cast<unsigned char>(keyCode))) {
        if (m_Caption.size() < size_t(kMaxLength)) m_Caption += ch;
    } else if (keyCode == kKeyBackspace && !m_Caption.empty()) {
        m_Caption.pop_back();
    }
    // This must come before the submit below, which may destroy the edit.
    EnableOkButton();
    // Return submits only a non-empty name, and only in the edit with this id. In other cases it
    // goes on to the key callback like any other key.
    if (keyCode == kKeyReturn && !m_Caption.empty() && m_Name == "DLG_PROFILE_NEW_EDIT" && m_OnSubmit) {
        // The handler may destroy this edit: nothing of it is touched afterwards.
        m_OnSubmit(nullptr, 0, 0);
        return 1;
    }
    return Call(ZK_GUI_CB_KEYDOWN, ch, keyCode);
}

void VKTEditProfileName::Draw() {
    ZKGUIFont* pFont = vktui::SelectFont(m_FontName);
    const ZKPoint at = GetDrawPosition();
    const ZKPoint cursor = GetGUIManager()->GetCursorPos();
    const bool hover = PointInRect(cursor.x, cursor.y, at.x, at.y, m_Width, m_Height) != 0;
    vktui::SetColor(hover ? kYellow : ZKColor(255, 255, 255, 255));
    if (pFont) {
        m_CaretTime += vktui::FrameSeconds();
        // The caret flips every half second, at most once per draw; time beyond the half second is
        // dropped.
        if (m_CaretTime >= 0.5f) {
            m_CaretTime = 0.0f;
            m_bCaret = !m_bCaret;
        }
        // A full name shows no caret, as no more characters are accepted.
        const bool caret = m_bCaret && m_Caption.size() < size_t(kMaxLength);
        const int oldSize = zkgui::BeginText(pFont, m_TextSize);
        const int y = zkgui::CenteredTextY(at.y, m_Height, pFont->GetSize());
        zkgui::DrawPlainText(pFont, float(at.x + 8), float(y), caret ? m_Caption + "|" : m_Caption);
        pFont->SetSize(oldSize);
    }
    vktui::SetWhite();
}

// --- Number label ---

VKTNumberLabel::VKTNumberLabel() : m_pValue(nullptr) {}

// The label only borrows the pointer and reads it at each draw, so the number must stay alive
// until Release drops it here.
void VKTNumberLabel::Release() {
    ZKGUIStatic::Release();
    m_pValue = nullptr;
}

void VKTNumberLabel::Draw() {
    ZKGUIFont* pFont = SelectOwnFont();
    if (pFont) {
        const ZKPoint at = GetDrawPosition();
        const int oldSize = zkgui::BeginText(pFont, m_TextSize);
        char text[kMaxCaption + 1];
        if (m_pValue) {
            // Only the upper end is limited: a value above kMaxValue shows as kMaxValue, while a
            // negative one is shown as it is.
            std::snprintf(text, sizeof(text), "%d", *m_pValue > kMaxValue ? kMaxValue : *m_pValue);
        } else {
            std::snprintf(text, sizeof(text), "%s", m_Caption.c_str());
        }
        const bool zero = m_pValue && *m_pValue == 0;
        // The label's x is its right edge, so a number grows to the left as it gains digits. The
        // pale colour marks a bound value of 0, not a caption that reads "0".
        DrawRightAligned(pFont, at.x, at.y, text, zero ? ZKColor(201, 221, 232, 255) : kYellow);
        pFont->SetSize(oldSize);
    }
    vktui::SetWhite();
}

// --- Track bar ---

VKTTrackBar::VKTTrackBar() {
    m_Width = GetDefaultSize().x;
    m_Height = GetDefaultSize().y;
}

int VKTTrackBar::OnMouseMove(int x, int y) {
    if (m_bDragging && IsEnabled() && m_Width > 0) {
        // x counts from the bar's left edge. With a range of 0 to 100 and a width of 200, x = 50
        // gives 25, and x = -10 is held at 0. The handler runs on every move of a drag, even if
        // the value stays the same.
        float value = m_Min + (float(x) / float(m_Width)) * (m_Max - m_Min);
        if (value < m_Min) value = m_Min;
        if (value > m_Max) value = m_Max;
        m_Value = value;
        if (m_OnChange) m_OnChange(this, 0, 0);
    }
    return Call(ZK_GUI_CB_MOUSEMOVE, x, y);
}

void VKTTrackBar::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pTexture = vktui::AcquireSkin(VKT_TEXTURES_GAME, "VKTTRACKBAR_TEX", "gui\\trackbar",
                                                   ZK_WRAP_CLAMP);
    if (!pTexture) return;
    const ZKPoint at = GetDrawPosition();
    const int w = m_Width, h = m_Height;
    vktui::DrawCell(pTexture, at.x, at.y + h / 2 - LayoutX(8), at.x + w, at.y + h / 2 + LayoutY(8),
                    ZKTextureRect{0.0f, 0.5f, 0.8203125f, 1.0f});
    // Set after the track is drawn, so hovering tints only the thumb.
    if (m_bMouseOver) vktui::SetColor(kYellow);
    const double range = double(m_Max) - double(m_Min);
    // An empty range would divide by zero, so it puts the thumb at the left end. If LayoutX left
    // lengths unchanged, a 200 wide bar at share 0.5 would place the thumb at 184 * 0.5 - 6 = 86.
    const double share = range != 0.0 ? (double(m_Value) - double(m_Min)) / range : 0.0;
    // A value far outside the range still gives a thumb position an int holds.
    const int left = ZKSaturatedAdd(at.x, ZKSaturatedAdd(ZKTruncToInt((w - LayoutX(16)) * share), -LayoutX(6)));
    vktui::DrawCell(pTexture, left, at.y, ZKSaturatedAdd(left, LayoutX(33)), at.y + LayoutX(32),
                    ZKTextureRect{0.8203125f, 0.0f, 0.94921875f, 1.0f});
    vktui::SetWhite();
}

// --- LOGIC help ticks ---

VKTButtonLogicSmall::VKTButtonLogicSmall() : m_Time(0.0f) { m_TextSize = 42; }

// Runs a six second loop: ticks appear at 1, 2 and 3 seconds, the digit at 4, and all vanish when
// the time wraps.
void VKTButtonLogicSmall::Draw() {
    if (!IsVisible()) return;
    m_Time += vktui::FrameSeconds();
    if (m_Time > 6.0f) m_Time -= 6.0f;
    ZKGUIFont* pFont = vktui::BaseFont();
    const ZKPoint at = GetDrawPosition();
    ZKRenderTexture* pTexture = vktui::AcquireSkin(VKT_TEXTURES_GAME, "VKTBTN_LOGICSMALL_TEX", "gui\\btn_logic1",
                                                   ZK_WRAP_CLAMP);
    if (!pTexture) return;
    // At 2.5 seconds ticks 0 and 1 pass and tick 2, due at 3, ends the loop, so two are shown.
    // They are 40 wide and start 43 apart.
    for (int tick = 0; tick < 3 && m_Time >= 1.0f + tick; ++tick) {
        const int x = at.x + vktui::FactorX(43.0f * tick);
        vktui::DrawCell(pTexture, x, at.y, x + vktui::FactorX(40.0f), at.y + vktui::FactorY(35.0f), kLogicTick);
    }
    if (m_Time >= 4.0f && pFont) {
        const int oldSize = zkgui::BeginText(pFont, m_TextSize);
        const float sx = vktui::ScreenFactorX();
        // This is the digit's right edge, 191 design units from the control's left, since
        // DrawRightAligned ends the text at x.
        const int x = int(at.x + 86.0f * sx + 105.0f * sx);
        const int y = int(at.y - 102.0f * vktui::ScreenFactorY());
        DrawRightAligned(pFont, x, y, "2", kYellow);
        pFont->SetSize(oldSize);
    }
    vktui::SetWhite();
}
