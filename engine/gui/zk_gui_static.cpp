/*
 * Draws and runs four controls: a text label, a clickable link, a progress bar and a slider.
 * Label, link and bar share a base holding text size, font name and colour; the slider stands on
 * the plain control. Mouse handlers change a flag or a value and then run the window's hook for
 * that event, and the next Draw works out the picture afresh from those fields. Font size, colour
 * and texturing are shared drawing state, so a Draw that changes the font's size puts the old one
 * back. Set a range before its value, since changing a limit leaves value and caption alone.
 */
#include "engine/gui/zk_gui_static.h"

#include <cstdint>
#include <cstdio>
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_saturate.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_gui_font.h"
#include "host/system/system.h"

namespace {

// Serves as the "no own colour" mark, so a label can't be given exactly this colour: it would fall
// back to the caption colours.
const ZKColor kNoColor(0, 0, 0, 255);
const ZKColor kOpaqueWhite(255, 255, 255, 255);

// The text centred in the box at the font's current size.
void DrawCenteredText(ZKGUIFont* pFont, const ZKPoint& at, int w, int h, const std::string& text) {
    // A box at x 100, 200 wide, with text 60 wide starts the text at 100 + 100 - 30 = 170. Text
    // wider than the box sticks out equally on both sides.
    const float tx = at.x + w * 0.5f - pFont->GetTextWidth(text.c_str()) * 0.5f;
    const int ty = zkgui::CenteredTextY(at.y, h, pFont->GetSize());
    zkgui::DrawPlainText(pFont, tx, float(ty), text);
}

}  // namespace

// --- Static text ---

ZKGUIStatic::ZKGUIStatic() : m_bCentered(0) { Reset(); }

// The centred flag survives a release.
void ZKGUIStatic::Reset() {
    ResetControl(0, 0);
    m_TextSize = 16;
    m_FontName.clear();
    m_Color = kNoColor;
}

void ZKGUIStatic::SetTextSize(int size) { m_TextSize = size; }
int ZKGUIStatic::GetTextSize() { return m_TextSize; }
void ZKGUIStatic::SetFontName(const std::string& name) { m_FontName = name; }
std::string ZKGUIStatic::GetFontName() { return m_FontName; }

// The answer may be null, so callers test it. Selection is shared by all users of the font
// manager, which is why a draw selects again instead of keeping the pointer.
ZKGUIFont* ZKGUIStatic::SelectOwnFont() { return GetGUIManager()->SelectFont(m_FontName); }

// Draws no background and no children, and leaves the colour opaque white.
void ZKGUIStatic::Draw() {
    // Both objects are needed before any colour is set, because SetNamedColor uses them without a
    // test.
    ZKIRenderSystem* pRender = zkgui::Render();
    if (!pRender || !GetGUIManager()) return;
    ZKGUIFont* pFont = SelectOwnFont();
    const ZKPoint at = GetDrawPosition();
    // An own colour wins over the enabled state, so a label with one looks the same when disabled.
    if (m_Color != kNoColor)
        pRender->SetColor(m_Color);
    else
        zkgui::SetNamedColor(IsEnabled() ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE");
    if (pFont) {
        const int oldSize = zkgui::BeginText(pFont, m_TextSize);
        if (m_bCentered)
            DrawCenteredText(pFont, at, m_Width, m_Height, m_Caption);
        else
            zkgui::DrawPlainText(pFont, float(at.x), float(at.y), m_Caption);
        // The font object is shared, so a size left behind would change the text of whoever draws
        // with it next.
        pFont->SetSize(oldSize);
    }
    pRender->SetColor(kOpaqueWhite);
}

// --- Hyperlink ---

ZKGUIHyperlink::ZKGUIHyperlink() { Reset(); }

// A constructor's virtual call stops at its own class, so each class in the chain calls Reset
// again for its own fields. The two colour names are not cleared here and survive a reset.
void ZKGUIHyperlink::Reset() {
    ZKGUIStatic::Reset();
    m_URL.clear();
    m_FontName.clear();
}

void ZKGUIHyperlink::SetColorName(const std::string& name) { m_ColorName = name; }
std::string ZKGUIHyperlink::GetColorName() { return m_ColorName; }
void ZKGUIHyperlink::SetHoverColorName(const std::string& name) { m_HoverColorName = name; }
std::string ZKGUIHyperlink::GetHoverColorName() { return m_HoverColorName; }
void ZKGUIHyperlink::SetURL(const std::string& url) { m_URL = url; }
std::string ZKGUIHyperlink::GetURL() { return m_URL; }

// Only a press and release both over the link open it.
int ZKGUIHyperlink::OnMouseLeave(int a, int b) {
    // Forgetting the press here means that pressing, leaving the link, coming back and releasing
    // does not open it.
    m_bPressed = 0;
    return ZKGUIStatic::OnMouseLeave(a, b);
}

int ZKGUIHyperlink::OnLButtonDown(int x, int y) {
    // The hook below runs whether or not the press counted for the link.
    if (m_bMouseOver) m_bPressed = 1;
    return Call(ZK_GUI_CB_LBUTTONDOWN, x, y);
}

// The host opens http, https and mailto links only; anything else is refused.
int ZKGUIHyperlink::OnLButtonUp(int x, int y) {
    if (m_bMouseOver && m_bPressed) {
        // Cleared before opening, so one press opens the link at most once.
        m_bPressed = 0;
        // Without a URL the caption itself must be a complete link, scheme included. A refusal is
        // only logged, and the release hook still runs.
        const std::string target = m_URL.empty() ? m_Caption : m_URL;
        if (!host::OpenUrl(target))
            GetLog()->Warning("ZKGUIHyperlink::OnLButtonUp() Can't open the link %s.", target.c_str());
    }
    return Call(ZK_GUI_CB_LBUTTONUP, x, y);
}

const char* ZKGUIHyperlink::CurrentColorName() {
    // Inactive beats hover, and hover beats the normal colour. A link without a top ancestor is
    // judged by its enabled state alone. The result may point into a member string, so use it
    // before that name is changed.
    ZKGUIWindow* pTop = GetTopAncestor();
    if (!IsEnabled() || (pTop && !pTop->IsFocused())) return "COLOR_WND_CAPTION_INACTIVE";
    if (m_bMouseOver) return m_HoverColorName.empty() ? "COLOR_LIGHT_BLUE" : m_HoverColorName.c_str();
    return m_ColorName.empty() ? "COLOR_DARK_BLUE" : m_ColorName.c_str();
}

// Every draw fits the window to the caption, so the hit area is the text.
void ZKGUIHyperlink::Draw() {
    if (!zkgui::Render() || !GetGUIManager()) return;
    ZKGUIFont* pFont = SelectOwnFont();
    if (!pFont) return;
    const int oldSize = pFont->GetSize();
    // The size must be set before measuring, since the width depends on it.
    pFont->SetSize(m_TextSize);
    // A caption measuring 84 at size 16 makes the window 84 by 16. The origin is the bottom left
    // corner, so resizing does not move the text.
    SetSize(pFont->GetTextWidth(m_Caption.c_str()), m_TextSize);
    const ZKPoint at = GetDrawPosition();
    zkgui::SetNamedColor(CurrentColorName());
    zkgui::BindFont(pFont);
    zkgui::DrawPlainText(pFont, float(at.x), float(at.y), m_Caption);
    pFont->SetSize(oldSize);
}

// --- Progress bar ---

ZKGUIProgressBar::ZKGUIProgressBar() { Reset(); }

// The base reset runs first and the bar's own defaults are laid over it, so its 250 by 20 size has
// to come last. No percentage is written to the caption until SetValue is called.
void ZKGUIProgressBar::Reset() {
    ZKGUIStatic::Reset();
    m_Max = 100.0f;
    m_Min = 0.0f;
    m_Value = 0.0f;
    m_bHorizontal = 1;
    m_bShowText = 1;
    m_BarColorName = "COLOR_WND_CAPTION_INACTIVE";
    m_Width = 250;
    m_Height = 20;
}

void ZKGUIProgressBar::SetHorizontal() { m_bHorizontal = 1; }
void ZKGUIProgressBar::SetVertical() { m_bHorizontal = 0; }
// Neither limit setter clamps the stored value again or rewrites the caption; call SetValue
// afterwards to bring both into line.
void ZKGUIProgressBar::SetMax(float max) { m_Max = max; }
void ZKGUIProgressBar::SetMin(float min) { m_Min = min; }

void ZKGUIProgressBar::SetValue(float value) {
    // With a range of 0 to 50, a value of 60 is stored as 50 and captioned "100.0", while 12.5 is
    // kept and captioned "25.0".
    if (value > m_Max)
        m_Value = m_Max;
    else if (value < m_Min)
        m_Value = m_Min;
    else
        m_Value = value;
    char text[64];
    std::snprintf(text, sizeof(text), "%2.1f", GetPercent());
    SetCaption(text);
}

float ZKGUIProgressBar::GetMax() { return m_Max; }
float ZKGUIProgressBar::GetMin() { return m_Min; }
float ZKGUIProgressBar::GetValue() { return m_Value; }
// The inverse of GetPercent: 50 percent of the range 20 to 70 stores 45, and GetPercent then
// answers 50.
void ZKGUIProgressBar::SetPercent(float percent) { m_Value = m_Min + (m_Max - m_Min) * percent / 100.0f; }

float ZKGUIProgressBar::GetPercent() {
    // Only equal limits need the special case, which avoids a division by zero. A reversed range
    // works too: min 100, max 0 and value 25 give -75 * 100 / -100 = 75.
    const float range = m_Max - m_Min;
    return range != 0.0f ? (m_Value - m_Min) * 100.0f / range : 0.0f;
}

void ZKGUIProgressBar::ShowText(int show) { m_bShowText = show; }
int ZKGUIProgressBar::IsTextShown() { return m_bShowText; }

void ZKGUIProgressBar::DrawFill(int x, int y, int w, int h, float share) {
    // At width 250 the inner length is 246, so a share of 0.5 fills 123 pixels, from x + 2 to x +
    // 125. The result is cut to whole pixels, so a share of 0.004 gives 0.98, then 0, and nothing
    // is drawn. A vertical bar grows upwards, as y does.
    const int length = ZKTruncToInt((m_bHorizontal ? w - 4 : h - 4) * share);
    if (length <= 0) return;
    if (m_bHorizontal)
        zkgui::Render()->DrawRect(x + 2, y + 2, x + 2 + length, y + h - 2, 1, 0.0f);
    else
        zkgui::Render()->DrawRect(x + 2, y + 2, x + w - 4, y + 2 + length, 1, 0.0f);
}

void ZKGUIProgressBar::Draw() {
    ZKIRenderSystem* pRender = zkgui::Render();
    if (!pRender || !GetGUIManager()) return;
    const ZKPoint at = GetDrawPosition();
    const int x = at.x, y = at.y, w = m_Width, h = m_Height;
    const float share = GetPercent() * 0.01f;
    // Back, fill and border are drawn in this order so that the outline lies on top. Texturing
    // stays off for the flat shapes and must be on again before the text.
    pRender->DisableTexturing();
    zkgui::SetNamedColor("COLOR_WND_BACK");
    pRender->DrawRect(x, y, x + w, y + h, 1, 0.0f);
    zkgui::SetNamedColor(m_BarColorName.c_str());
    DrawFill(x, y, w, h, share);
    zkgui::SetNamedColor("COLOR_WND_BORDER");
    pRender->EnableLineSmooth();
    pRender->DrawRect(x, y, x + w, y + h, 0, 0.0f);
    pRender->DisableLineSmooth();
    pRender->EnableTexturing();
    // Hidden text or a missing font costs only the caption; the bar itself is already drawn.
    if (!m_bShowText) return;
    ZKGUIFont* pFont = SelectOwnFont();
    if (!pFont) return;
    // Without a top ancestor the border colour stays.
    if (ZKGUIWindow* pTop = GetTopAncestor())
        zkgui::SetNamedColor(pTop->IsFocused() ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE");
    const int oldSize = zkgui::BeginText(pFont, m_TextSize);
    DrawCenteredText(pFont, at, w, h, m_Caption);
    pFont->SetSize(oldSize);
}

// --- Slider ---

ZKGUISlider::ZKGUISlider() { Reset(); }

// The change handler is dropped too, so it has to be set again after a reset.
void ZKGUISlider::Reset() {
    ResetControl(250, 20);
    m_Max = 100.0f;
    m_Min = 0.0f;
    m_Value = 0.0f;
    m_bDragging = 0;
    m_OnChange = nullptr;
}

void ZKGUISlider::SetOnChange(ZKGUICallback handler) { m_OnChange = handler; }
void ZKGUISlider::SetMax(float max) { m_Max = max; }
void ZKGUISlider::SetMin(float min) { m_Min = min; }
void ZKGUISlider::SetValue(float value) { m_Value = value; }
float ZKGUISlider::GetMax() { return m_Max; }
float ZKGUISlider::GetMin() { return m_Min; }
float ZKGUISlider::GetValue() { return m_Value; }

int ZKGUISlider::OnMouseEnter(int a, int b) {
    // If the release never reached the slider, the drag flag is still set; entering with the
    // button up ends that stale drag before a move can change the value.
    if (zkgui::LeftButtonUp()) m_bDragging = 0;
    return ZKGUIControl::OnMouseEnter(a, b);
}

// The move handler (a derived one too) sets the value at the click.
int ZKGUISlider::OnLButtonDown(int x, int y) {
    // The flag must be set first, because OnMouseMove ignores the position otherwise. The change
    // handler and the move hook therefore run before the press hook.
    m_bDragging = 1;
    OnMouseMove(x, y);
    return Call(ZK_GUI_CB_LBUTTONDOWN, x, y);
}

int ZKGUISlider::OnLButtonUp(int x, int y) {
    m_bDragging = 0;
    return Call(ZK_GUI_CB_LBUTTONUP, x, y);
}

// The thumb's centre runs from 8 pixels in from the left edge to 8 in from the right.
int ZKGUISlider::OnMouseMove(int x, int y) {
    if (m_bDragging && IsEnabled()) {
        // At width 250 the track is 234 pixels: x = 125 gives 117 / 234 = 0.5, which is 50 in a
        // range of 0 to 100. Below 8 the value is the minimum, above 242 the maximum. At a width
        // of 16 or less there is no track, and the test avoids dividing by zero.
        const int track = m_Width - 16;
        float t = 0.0f;
        if (x > m_Width - 8)
            t = 1.0f;
        else if (x >= 8 && track > 0)
            t = float(x - 8) / float(track);
        m_Value = m_Min + (m_Max - m_Min) * t;
        // Called on each move of a drag, even if the value stayed the same. It gets zeros, so the
        // handler reads the new value with GetValue.
        if (m_OnChange) m_OnChange(this, 0, 0);
    }
    return Call(ZK_GUI_CB_MOUSEMOVE, x, y);
}

void ZKGUISlider::Draw() {
    ZKIRenderSystem* pRender = zkgui::Render();
    if (!pRender || !GetGUIManager()) return;
    const ZKPoint at = GetDrawPosition();
    const int x = at.x, right = ZKSaturatedAdd(at.x, m_Width), cy = ZKSaturatedAdd(at.y, m_Height / 2);
    pRender->DisableTexturing();
    pRender->EnableLineSmooth();
    // A value far outside the range (or NaN) puts the thumb at the int range's
    // end or at the left end, never past what an int holds.
    const double range = double(m_Max) - double(m_Min);
    // The inverse of OnMouseMove: value 50 of 0 to 100 at width 250 gives 117, and the 8 pixel
    // inset puts the thumb at x + 125. Doubles keep the difference of two large floats from
    // overflowing.
    const double share = range != 0.0 ? double(m_Width - 16) * (double(m_Value) - double(m_Min)) / range : 0.0;
    const int tx = ZKTruncToInt(double(x) + 8 + ZKTruncToInt(share));
    if (!IsEnabled())
        zkgui::SetNamedColor("COLOR_WND_BACK");
    else
        zkgui::SetNamedColor(m_bMouseOver ? "COLOR_WND_CAPTION_INACTIVE" : "COLOR_WND_BACK_MOUSE_OVER");
    pRender->DrawCircle(tx, cy, 7, 1, 0.0f);
    zkgui::SetNamedColor(IsEnabled() ? "COLOR_WND_BORDER" : "COLOR_WND_CAPTION_INACTIVE");
    pRender->DrawCircle(tx, cy, 7, 0, 0.0f);
    // The grooves start 7 pixels from the centre, the thumb's radius, so they meet its rim without
    // crossing it.
    DrawTrack(tx, cy, x, right);
    pRender->DisableLineSmooth();
    pRender->EnableTexturing();
}

// A groove 4 pixels high on each side of the thumb, with rounded ends.
void ZKGUISlider::DrawTrack(int tx, int cy, int left, int right) {
    ZKIRenderSystem* pRender = zkgui::Render();
    const auto at = [](int a, int b) { return ZKSaturatedAdd(a, b); };
    // Widened to 64 bits so the subtraction can't wrap. With right at 250 the groove is dropped
    // from tx = 234 on, where the rim at 241 would lie beyond the bend at 239.
    if (int64_t(right) - 16 > tx) {
        // The outline runs along the top edge to the end, round the tip at right - 7 in four short
        // lines, and back along the bottom edge. The side at the thumb stays open.
        pRender->DrawLine(at(tx, 7), at(cy, 2), at(right, -11), at(cy, 2), 0.0f);
        pRender->DrawLine(at(right, -11), at(cy, 2), at(right, -8), at(cy, 1), 0.0f);
        pRender->DrawLine(at(right, -8), at(cy, 1), at(right, -7), cy, 0.0f);
        pRender->DrawLine(at(right, -7), cy, at(right, -8), at(cy, -1), 0.0f);
        pRender->DrawLine(at(right, -8), at(cy, -1), at(right, -11), at(cy, -2), 0.0f);
        pRender->DrawLine(at(right, -11), at(cy, -2), at(tx, 7), at(cy, -2), 0.0f);
    }
    // The mirror image for the left side: with left at 0 it is drawn from tx = 17 on, so a thumb
    // at the minimum, tx = 8, has no groove there.
    if (int64_t(left) + 16 < tx) {
        pRender->DrawLine(at(tx, -7), at(cy, 2), at(left, 11), at(cy, 2), 0.0f);
        pRender->DrawLine(at(left, 11), at(cy, 2), at(left, 8), at(cy, 1), 0.0f);
        pRender->DrawLine(at(left, 8), at(cy, 1), at(left, 7), cy, 0.0f);
        pRender->DrawLine(at(left, 7), cy, at(left, 8), at(cy, -1), 0.0f);
        pRender->DrawLine(at(left, 8), at(cy, -1), at(left, 11), at(cy, -2), 0.0f);
        pRender->DrawLine(at(left, 11), at(cy, -2), at(tx, -7), at(cy, -2), 0.0f);
    }
}
