#include "engine/gui/zk_gui_listbox.h"

#include <algorithm>
#include <cstdint>
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_saturate.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_gui_font.h"

namespace {

const int kMinThumb = 20;
const int kScrollBarWidth = 20;
// The scroll bar column, from the right edge of the list box.
const int kColumnRight = 22;

void DrawOutline(const ZKGUIRect& r) { zkgui::Render()->DrawRect(r.x1, r.y1, r.x2, r.y2, 0, 0.0f); }

}  // namespace

bool ZKGUIRect::Contains(int x, int y) const { return PointInRect(x, y, x1, y1, x2 - x1, y2 - y1) != 0; }

// --- Scroll bar ---

ZKGUIScrollBar::ZKGUIScrollBar() {
    Reset();
    m_Pos = 5;
    m_Page = 5;
}

void ZKGUIScrollBar::Reset() {
    ResetControl(250, 20);
    m_OnChange = nullptr;
    m_bDragging = 0;
    m_bHorizontal = 1;
    m_DragStartPos = 0;
    m_DragStartX = 0;
    m_DragStartY = 0;
    m_Min = 0;
    m_Max = 10;
    m_Pos = 0;
    m_Page = 9;
    m_LastX = -1;
    m_LastY = -1;
}

void ZKGUIScrollBar::SetOnChange(ZKGUICallback handler) { m_OnChange = handler; }
void ZKGUIScrollBar::SetMax(int max) { m_Max = max; }
void ZKGUIScrollBar::SetMin(int min) { m_Min = min; }
// Both bounds apply, the minimum last, so a range whose max lies below its
// min never stores a position under the minimum.
void ZKGUIScrollBar::SetPos(int pos) {
    if (pos > m_Max) pos = m_Max;
    if (pos < m_Min) pos = m_Min;
    m_Pos = pos;
}
void ZKGUIScrollBar::SetPage(int page) { m_Page = page; }
int ZKGUIScrollBar::GetMax() { return m_Max; }
int ZKGUIScrollBar::GetMin() { return m_Min; }
int ZKGUIScrollBar::GetPos() { return m_Pos; }
int ZKGUIScrollBar::GetPage() { return m_Page; }
void ZKGUIScrollBar::SetHorizontal() { m_bHorizontal = 1; }
void ZKGUIScrollBar::SetVertical() { m_bHorizontal = 0; }

// A range of zero puts the thumb at the start and makes it as long as the track.
ZKGUIScrollBar::Geometry ZKGUIScrollBar::GetGeometry() {
    Geometry g;
    const ZKPoint at = GetDrawPosition();
    const int X = at.x, Y = at.y, w = m_Width, h = m_Height;
    g.x = X;
    g.y = Y;
    const float range = float(int64_t(m_Max) - m_Min);
    const float L = m_bHorizontal ? float(w - 2 * h - 3) : float(h - 2 * w - 3);
    float T = range != 0.0f ? float(m_Page) * L / range : L;
    T = std::max(std::min(T, L), float(kMinThumb));
    const float t = range != 0.0f ? float(int64_t(m_Pos) - m_Min) / range : 0.0f;
    g.trackLength = L;
    g.thumbLength = T;
    const int thumb = ZKTruncToInt(T);
    if (m_bHorizontal) {
        g.firstBox = {X + 2, Y + 2, X + h + 2, Y + h - 2};
        g.secondBox = {X + w - h - 2, Y + 2, X + w - 2, Y + h - 2};
        const int left = X + h + 2 + ZKTruncToInt(t * (L - T));
        g.thumbDrawn = {left, Y + 2, left + thumb, Y + h - 2};
        g.thumbPressed = {left, Y, left + thumb, Y + h};
    } else {
        g.firstBox = {X + 2, Y + 2, X + w - 2, Y + w + 2};
        g.secondBox = {X + 2, Y + h - w - 2, X + w - 2, Y + h - 2};
        const int bottom = Y + w + 2 + ZKTruncToInt((1.0f - t) * (L - T));
        g.thumbDrawn = {X + 2, bottom, X + w - 2, bottom + thumb};
        g.thumbPressed = {X, bottom, X + w, bottom + thumb};
    }
    return g;
}

// A press forgotten on the way back ends its drag too.
int ZKGUIScrollBar::OnMouseEnter(int a, int b) {
    if (m_bPressed && zkgui::LeftButtonUp()) m_bDragging = 0;
    return ZKGUIControl::OnMouseEnter(a, b);
}

// A press on an arrow box changes nothing until the release.
int ZKGUIScrollBar::OnLButtonDown(int x, int y) {
    m_LastX = x;
    m_LastY = y;
    m_bPressed = 1;
    const Geometry g = GetGeometry();
    if (g.thumbPressed.Contains(g.x + x, g.y + y)) {
        m_bDragging = 1;
        m_DragStartPos = m_Pos;
        m_DragStartX = g.x + x;
        m_DragStartY = g.y + y;
    }
    return Call(ZK_GUI_CB_LBUTTONDOWN, x, y);
}

int ZKGUIScrollBar::OnMouseMove(int x, int y) {
    m_LastX = x;
    m_LastY = y;
    if (m_bDragging) Drag();
    return Call(ZK_GUI_CB_MOUSEMOVE, x, y);
}

// The thumb follows the manager's cursor, wherever it is; a track with no
// room beside the thumb does not drag.
void ZKGUIScrollBar::Drag() {
    const Geometry g = GetGeometry();
    const double range = double(int64_t(m_Max) - m_Min);
    if (range == 0.0) return;
    const double pixelsPerStep = (double(g.trackLength) - g.thumbLength) / range;
    if (pixelsPerStep <= 0.0) return;
    const ZKPoint cursor = GetGUIManager()->GetCursorPos();
    const double moved = m_bHorizontal ? double(cursor.x) - m_DragStartX : double(m_DragStartY) - cursor.y;
    SetPos(ZKTruncToInt(double(m_DragStartPos) + ZKTruncToInt(moved / pixelsPerStep)));
    if (m_OnChange) m_OnChange(this, 0, 0);
}

// Steps the position for a release at the screen point; true when it moved.
bool ZKGUIScrollBar::Step(const Geometry& g, int screenX, int screenY) {
    const int old = m_Pos;
    // Horizontal: the first box (left) goes toward the minimum; vertical: the
    // first box (bottom) toward the maximum.
    int toward = 0;
    if (g.firstBox.Contains(screenX, screenY)) toward = m_bHorizontal ? -1 : 1;
    else if (g.secondBox.Contains(screenX, screenY)) toward = m_bHorizontal ? 1 : -1;
    if (toward < 0 && m_Pos > m_Min) --m_Pos;
    if (toward > 0 && m_Pos < m_Max) ++m_Pos;
    return m_Pos != old;
}

int ZKGUIScrollBar::OnLButtonUp(int x, int y) {
    if (!IsEnabled()) return 0;
    m_bPressed = 0;
    m_LastX = x;
    m_LastY = y;
    if (m_bDragging) {
        m_bDragging = 0;
    } else {
        const Geometry g = GetGeometry();
        if (Step(g, g.x + x, g.y + y) && m_OnChange) m_OnChange(this, 0, 0);
    }
    return Call(ZK_GUI_CB_LBUTTONUP, x, y);
}

void ZKGUIScrollBar::DrawArrowBox(const Geometry& g, bool first) {
    ZKIRenderSystem* pRender = zkgui::Render();
    const ZKGUIRect& box = first ? g.firstBox : g.secondBox;
    const bool lastInside = m_bMouseOver && box.Contains(g.x + m_LastX, g.y + m_LastY);
    zkgui::SetNamedColor(IsEnabled() && lastInside ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE");
    DrawOutline(box);
    zkgui::SetNamedColor(IsEnabled() ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE");
    pRender->DisableLineSmooth();
    const int down = m_bPressed && lastInside ? 1 : 0;
    ZKGUIManager* pManager = GetGUIManager();
    const int x = box.x1 + down, y = box.y1 - down;
    if (m_bHorizontal && first) pManager->DrawLeftArrowGlyph(x + 6, y + 4);
    if (m_bHorizontal && !first) pManager->DrawRightArrowGlyph(x + 7, y + 4);
    if (!m_bHorizontal && first) pManager->DrawDownArrowGlyph(x + 3, y + 6);
    if (!m_bHorizontal && !first) pManager->DrawUpArrowGlyph(x + 3, y + 7);
    pRender->EnableLineSmooth();
}

void ZKGUIScrollBar::Draw() {
    ZKIRenderSystem* pRender = zkgui::Render();
    if (!pRender || !GetGUIManager() || !IsVisible()) return;
    const Geometry g = GetGeometry();
    const ZKGUIRect whole = {g.x, g.y, g.x + m_Width, g.y + m_Height};
    pRender->DisableTexturing();
    pRender->EnableLineSmooth();
    zkgui::SetNamedColor("COLOR_WND_BACK");
    pRender->DrawRect(whole.x1, whole.y1, whole.x2, whole.y2, 1, 0.0f);
    if (!IsEnabled())
        zkgui::SetNamedColor("COLOR_WND_CAPTION_INACTIVE");
    else
        zkgui::SetNamedColor(m_bMouseOver ? "COLOR_WND_CAPTION" : "COLOR_WND_BACK_MOUSE_OVER");
    DrawOutline(whole);
    DrawArrowBox(g, true);
    DrawArrowBox(g, false);
    const bool onThumb = m_bMouseOver && g.thumbDrawn.Contains(g.x + m_LastX, g.y + m_LastY);
    zkgui::SetNamedColor(IsEnabled() && onThumb ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE");
    DrawOutline(g.thumbDrawn);
    pRender->DisableLineSmooth();
    pRender->EnableTexturing();
}

// --- List box ---

bool ZKGUIListBox::s_bScrollBarHover = false;

ZKGUIListBox::ZKGUIListBox() {
    Reset();
    m_ScrollBar.Hide();
    m_ScrollBar.SetVertical();
    m_ScrollBar.SetParent(this);
    m_ScrollBar.SetPos(0);
}

// The scroll bar is left as it is.
void ZKGUIListBox::Reset() {
    ResetControl(200, 200);
    m_RowHeight = 16;
    m_FontName.clear();
    m_Items.clear();
    m_Selected = 0;
    m_OnSelect = nullptr;
}

void ZKGUIListBox::SetOnSelect(ZKGUICallback handler) { m_OnSelect = handler; }

int ZKGUIListBox::VisibleRows() const { return m_RowHeight > 0 ? m_Height / m_RowHeight : 0; }

bool ZKGUIListBox::IsScrollBarActive() const { return int64_t(m_Items.size()) * m_RowHeight > m_Height; }

bool ZKGUIListBox::InScrollBarColumn(int x, int y) const {
    return PointInRect(x, y, m_Width - kColumnRight, 2, kScrollBarWidth, m_Height - 4) != 0;
}

// Sized before it is placed, so the bar stands in its column from the first frame.
void ZKGUIListBox::LayoutScrollBar() {
    if (GetItemCount() >= VisibleRows()) {
        m_ScrollBar.Show();
        m_ScrollBar.SetSize(kScrollBarWidth, m_Height - 4);
        m_ScrollBar.SetPosition(m_Width - m_ScrollBar.GetSize().x - 2, 2);
    } else {
        m_ScrollBar.Hide();
    }
}

void ZKGUIListBox::AddItem(const std::string& text) {
    m_Items.push_back(text);
    UpdateScrollRange();
}

// Rows are drawn and picked from the position, so a position beyond the rows
// that are left would show an old part of the list and hide its first rows.
void ZKGUIListBox::UpdateScrollRange() {
    m_ScrollBar.SetMin(0);
    m_ScrollBar.SetMax(GetItemCount() - VisibleRows());
    m_ScrollBar.SetPage(1);
    m_ScrollBar.SetPos(m_ScrollBar.GetPos());
}

std::string ZKGUIListBox::GetItem(int index) {
    if (index < 0 || index >= GetItemCount()) {
        GetLog()->Error("ZKGUIListBox::GetItem() Index %d is out of range, the list %s has %d items.", index,
                        m_Name.c_str(), GetItemCount());
        return std::string();
    }
    return m_Items[size_t(index)];
}

int ZKGUIListBox::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) {
        GetLog()->Error("ZKGUIListBox::DeleteItem() Index %d is out of range, the list %s has %d items.", index,
                        m_Name.c_str(), GetItemCount());
        return GetItemCount();
    }
    m_Items.erase(m_Items.begin() + index);
    UpdateScrollRange();
    return GetItemCount();
}

void ZKGUIListBox::Clear() {
    m_Items.clear();
    m_Selected = 0;
    UpdateScrollRange();
}

// Selecting below the visible rows scrolls by one row, never further.
void ZKGUIListBox::SetSelectedIndex(int index) {
    if (index < 0 || index >= GetItemCount() || index == m_Selected) return;
    m_Selected = index;
    const int scroll = m_ScrollBar.GetPos();
    if (int64_t(index) - scroll >= VisibleRows()) m_ScrollBar.SetPos(scroll + 1);
    if (m_OnSelect) m_OnSelect(this, index, 0);
}

int ZKGUIListBox::OnMouseLeave(int a, int b) {
    if (s_bScrollBarHover) {
        s_bScrollBarHover = false;
        m_ScrollBar.OnMouseLeave(0, 0);
    }
    return ZKGUIControl::OnMouseLeave(a, b);
}

// A dragged thumb follows the cursor out of its column.
int ZKGUIListBox::OnMouseMove(int x, int y) {
    LayoutScrollBar();
    const int sx = x - (m_Width - kColumnRight), sy = y - 2;
    const bool inColumn = IsScrollBarActive() && InScrollBarColumn(x, y);
    if (inColumn) {
        if (s_bScrollBarHover) {
            m_ScrollBar.OnMouseMove(sx, sy);
        } else {
            s_bScrollBarHover = true;
            m_ScrollBar.OnMouseEnter(sx, sy);
        }
    } else {
        if (s_bScrollBarHover) {
            s_bScrollBarHover = false;
            m_ScrollBar.OnMouseLeave(0, 0);
        }
        if (m_ScrollBar.IsDragging()) m_ScrollBar.OnMouseMove(sx, sy);
    }
    return Call(ZK_GUI_CB_MOUSEMOVE, x, y);
}

// Row k (from 0 at the top) spans local y from H - (k + 1) r (excluded) to
// H - k r; a point outside the box selects nothing.
void ZKGUIListBox::SelectRowAt(int y) {
    if (m_RowHeight <= 0 || y <= 0 || y > m_Height) return;
    int64_t row = (m_Height - y) / m_RowHeight;
    if (IsScrollBarActive()) row += m_ScrollBar.GetPos();
    if (row < 0 || row >= GetItemCount()) return;
    // A click on the selected row chooses it again (row 0 of a rebuilt list).
    if (row == m_Selected) {
        if (m_OnSelect) m_OnSelect(this, m_Selected, 0);
        return;
    }
    SetSelectedIndex(int(row));
}

int ZKGUIListBox::OnLButtonDown(int x, int y) {
    m_bPressed = 1;
    LayoutScrollBar();
    if (IsScrollBarActive() && InScrollBarColumn(x, y))
        m_ScrollBar.OnLButtonDown(x - (m_Width - kColumnRight), y - 2);
    else
        SelectRowAt(y);
    return Call(ZK_GUI_CB_LBUTTONDOWN, x, y);
}

int ZKGUIListBox::OnLButtonUp(int x, int y) {
    const bool released = m_bMouseOver && m_bPressed && IsEnabled();
    if (released) m_bPressed = 0;
    LayoutScrollBar();
    const bool onBar = released && IsScrollBarActive() && InScrollBarColumn(x, y);
    // A dragged thumb gets its release wherever it happens.
    if (onBar || m_ScrollBar.IsDragging()) m_ScrollBar.OnLButtonUp(x - (m_Width - kColumnRight), y - 2);
    return Call(ZK_GUI_CB_LBUTTONUP, x, y);
}

void ZKGUIListBox::Draw() {
    ZKIRenderSystem* pRender = zkgui::Render();
    if (!pRender || !GetGUIManager()) return;
    ZKGUIFont* pFont = GetGUIManager()->SelectFont(m_FontName);
    const ZKPoint at = GetDrawPosition();
    LayoutScrollBar();
    zkgui::DrawPanel(at, m_Width, m_Height, "COLOR_WND_BACK");
    if (pFont) DrawRows(pFont, at);
    m_ScrollBar.Draw();
}

// The rows in view, from the scroll position down; the text keeps the border colour.
void ZKGUIListBox::DrawRows(ZKGUIFont* pFont, const ZKPoint& at) {
    ZKIRenderSystem* pRender = zkgui::Render();
    const int x = at.x, y = at.y, w = m_Width, H = m_Height, r = m_RowHeight;
    const int oldSize = zkgui::BeginText(pFont, r);
    const int first = std::max(m_ScrollBar.GetPos(), 0);
    const int end = int(std::min<int64_t>(int64_t(first) + VisibleRows(), GetItemCount()));
    const int right = IsScrollBarActive() ? x + w - kColumnRight : x + w - 1;
    for (int i = first, k = 1; i < end; ++i, ++k) {
        if (i == m_Selected) {
            pRender->DisableTexturing();
            zkgui::SetNamedColor("COLOR_WND_BACK_MOUSE_OVER");
            pRender->DrawRect(x + 1, y + H - k * r, right, y + H - (k - 1) * r - 1, 1, 0.0f);
            zkgui::SetNamedColor("COLOR_WND_BORDER");
            pRender->EnableTexturing();
            zkgui::BindFont(pFont);
        }
        zkgui::DrawPlainText(pFont, float(x + 2), float(y + H - k * r - 2), m_Items[size_t(i)]);
    }
    pFont->SetSize(oldSize);
}
