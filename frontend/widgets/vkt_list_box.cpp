/*
 * Shows a scrolling list of text rows with a skinned scroll bar inside it, in coordinates where y
 * grows upward and rows run down from the top edge. The list box receives the mouse events and
 * hands those in the strip at its right edge to the scroll bar, which tests its parts against the
 * manager's cursor position, not the x and y passed in. Presses elsewhere become a row index. The
 * scroll bar's position is the index of the first drawn row, read by both DrawRows and RowAt, so
 * adding or deleting an item must refresh the scroll range.
 */
#include "frontend/widgets/vkt_list_box.h"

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

// The default list is 150 high with rows of 28, and 150 / 28 gives the same 5 rows. Draw enables
// the scroll bar by this constant while the scroll range comes from VisibleRows, so the two have
// to be changed together.
const int kVisibleItemsWithoutScroll = 5;

// The skins hold four states side by side, each a quarter of the width: state 2 spans 0.5 to 0.75.
ZKTextureRect StateCell(int state, float v1, float v2) {
    return ZKTextureRect{0.25f * state, v1, 0.25f * state + 0.25f, v2};
}

ZKGUIRect Box(int x, int y, int w, int h) { return ZKGUIRect{x, y, x + w, y + h}; }

void DrawPart(ZKRenderTexture* pTexture, const ZKGUIRect& r, const ZKTextureRect& cell) {
    vktui::DrawCell(pTexture, r.x1, r.y1, r.x2, r.y2, cell);
}

}  // namespace

// --- Scroll bar ---

VKTScrollBar::VKTScrollBar() {
    m_Pos = 0;
    m_Min = 0;
    m_Max = 10;
    m_bHorizontal = 0;
    m_Width = 32;
    m_Height = 200;
}

// The minimum (the first item) puts the thumb at the top; an empty range too.
VKTScrollBar::Parts VKTScrollBar::GetParts() {
    const ZKPoint at = GetDrawPosition();
    const int x = at.x, y = at.y, W = m_Width, H = m_Height;
    const float range = float(m_Max - m_Min);
    // With one pixel to a unit, H 200, W 32, range 0 to 10 and position 4, the share is 0.6 and
    // the thumb sits 32 + 66 = 98 above the bottom. The share 1 for an empty or negative range
    // also avoids a division by zero.
    const float share = range > 0.0f ? float(m_Max - m_Pos) / range : 1.0f;
    const int ty = y + W + ZKTruncToInt((H - LayoutY(89)) * share);
    Parts p;
    p.lowerDrawn = Box(x + LayoutX(1), y, W, W);
    p.lowerHit = p.lowerDrawn;
    p.upperDrawn = Box(x, y + H - W, W, W);
    p.upperHit = Box(x, y + H - W + LayoutY(7), W, W);
    p.thumbHit = Box(x + LayoutX(1), ty, W - LayoutX(1), LayoutY(46) - LayoutY(19));
    // The thumb's picture is taller than the area that can be grabbed: 46 units against 27,
    // beginning 10 units lower.
    p.thumbDrawn = ZKGUIRect{x + LayoutX(1), ty - LayoutY(10), x + W, ty + LayoutY(46) - LayoutY(10)};
    return p;
}

bool VKTScrollBar::CursorIn(const ZKGUIRect& r) const {
    const ZKPoint cursor = GetGUIManager()->GetCursorPos();
    return r.Contains(cursor.x, cursor.y);
}

// Both arrows get the same held flag, so the cursor test has to come first: only the arrow under
// the cursor looks held.
int VKTScrollBar::PartState(const ZKGUIRect& hit, bool held) {
    if (!IsEnabled()) return 3;
    if (!m_bMouseOver || !CursorIn(hit)) return 0;
    return held ? 2 : 1;
}

void VKTScrollBar::Draw() {
    if (!IsVisible()) return;
    ZKRenderTexture* pArrows = vktui::AcquireSkin(VKT_TEXTURES_GAME, "VKTBTN_ARROW_TEX", "gui\\btn_arrow",
                                                  ZK_WRAP_CLAMP);
    ZKRenderTexture* pThumb = vktui::AcquireSkin(VKT_TEXTURES_GAME, "VKTSCROLL_SLIDER_TEX", "gui\\scroll_slider",
                                                 ZK_WRAP_CLAMP);
    if (!pArrows || !pThumb) return;
    const Parts p = GetParts();
    DrawPart(pArrows, p.lowerDrawn, StateCell(PartState(p.lowerHit, m_bPressed), 0.0f, 0.25f));
    DrawPart(pThumb, p.thumbDrawn, StateCell(PartState(p.thumbHit, m_bDragging), 0.265625f, 1.0f));
    DrawPart(pArrows, p.upperDrawn, StateCell(PartState(p.upperHit, m_bPressed), 0.25f, 0.5f));
    vktui::SetWhite();
}

int VKTScrollBar::OnLButtonDown(int x, int y) {
    if (IsEnabled()) {
        m_LastX = x;
        m_LastY = y;
        m_bPressed = 1;
        // Only a press on the thumb starts a drag. Keeping the starting position and cursor lets
        // OnMouseMove work from them each time, so rounding doesn't add up.
        if (CursorIn(GetParts().thumbHit)) {
            const ZKPoint cursor = GetGUIManager()->GetCursorPos();
            m_bDragging = 1;
            m_DragStartPos = m_Pos;
            m_DragStartX = cursor.x;
            m_DragStartY = cursor.y;
        }
    }
    return Call(ZK_GUI_CB_LBUTTONDOWN, x, y);
}

// Pixels per position: the track without the two arrows and the thumb.
int VKTScrollBar::OnMouseMove(int x, int y) {
    m_LastX = x;
    m_LastY = y;
    if (m_bDragging) {
        // H 200, W 32 and a maximum of 10 give (200 - 64 - 40) / 10 = 9.6 pixels a position, so a
        // drag 20 pixels down adds 2. Dividing by m_Max relies on a minimum of 0, as VKTListBox
        // sets it.
        const float step = m_Max > 0 ? float(m_Height - 2 * m_Width - LayoutY(40)) / float(m_Max) : 0.0f;
        if (step > 0.0f) {
            const int cursorY = GetGUIManager()->GetCursorPos().y;
            SetPos(m_DragStartPos + ZKTruncToInt((m_DragStartY - cursorY) / step));
        }
        if (m_OnChange) m_OnChange(this, 0, 0);
    }
    return Call(ZK_GUI_CB_MOUSEMOVE, x, y);
}

// The click is heard even at the ends of the range, where the step is refused and m_OnChange isn't
// called.
void VKTScrollBar::StepBy(int delta) {
    g_SoundManager.PlaySample("SND_BTNCLICK");
    const int pos = m_Pos + delta;
    if (pos < m_Min || pos > m_Max) return;
    m_Pos = pos;
    if (m_OnChange) m_OnChange(this, 0, 0);
}

int VKTScrollBar::OnLButtonUp(int x, int y) {
    if (IsEnabled()) {
        m_bPressed = 0;
        m_LastX = x;
        m_LastY = y;
        const Parts p = GetParts();
        // The end of a drag is tested first, so letting go of the thumb over an arrow doesn't step
        // as well.
        if (m_bDragging) {
            m_bDragging = 0;
        } else if (CursorIn(p.lowerHit)) {
            StepBy(1);
        } else if (CursorIn(p.upperHit)) {
            StepBy(-1);
        }
    }
    return Call(ZK_GUI_CB_LBUTTONUP, x, y);
}

// --- List box ---

bool VKTListBox::s_bScrollBarHover = false;

VKTListBox::VKTListBox() {
    Reset();
    m_ScrollBar.Show();
    m_ScrollBar.SetVertical();
    m_ScrollBar.SetParent(this);
    m_ScrollBar.SetPos(0);
    m_ScrollBar.SetPosition(LayoutX(340) - LayoutX(30), LayoutY(-5));
    m_ScrollBar.SetSize(LayoutX(32), LayoutX(155));
}

void VKTListBox::Reset() {
    ResetControl(GetDefaultSize().x, GetDefaultSize().y);
    m_RowHeight = 28;
    m_FontName.clear();
    m_Items.clear();
    // Index 0 counts as selected even in an empty list, so the first item added is highlighted
    // without a call to m_OnSelect.
    m_Selected = 0;
    m_OnSelect = nullptr;
}

void VKTListBox::SetOnSelect(ZKGUICallback handler) { m_OnSelect = handler; }

int VKTListBox::VisibleRows() const { return m_RowHeight > 0 ? m_Height / m_RowHeight : 0; }

void VKTListBox::UpdateScrollRange() {
    m_ScrollBar.SetMin(0);
    // With fewer items than rows this passes a negative number: 3 items in 5 rows give -2.
    // GetParts and DrawRows treat a negative range or position as the top of the list.
    m_ScrollBar.SetMax(GetItemCount() - VisibleRows());
}

void VKTListBox::AddItem(const std::string& text) {
    m_Items.push_back(text);
    UpdateScrollRange();
    m_ScrollBar.SetPage(1);
}

void VKTListBox::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) return;
    m_Items.erase(m_Items.begin() + index);
    UpdateScrollRange();
    // After the erase this equality means the last item went; going to the new maximum keeps the
    // view from running past the end.
    if (index == GetItemCount()) m_ScrollBar.SetPos(m_ScrollBar.GetMax());
}

void VKTListBox::SetSelectedIndex(int index) {
    if (index < 0 || index >= GetItemCount() || index == m_Selected) return;
    m_Selected = index;
    const int scroll = m_ScrollBar.GetPos();
    // A pick just below the last whole row moves the view down by one: with 5 rows and scroll 0,
    // index 5 gives scroll 1.
    if (index - scroll >= VisibleRows()) m_ScrollBar.SetPos(scroll + 1);
    if (m_OnSelect) m_OnSelect(this, index, 0);
}

bool VKTListBox::InStrip(int x, int y) const {
    return x >= m_Width - LayoutX(32) && x <= m_Width && y >= 0 && y <= m_Height;
}

int VKTListBox::StripX(int x) const { return x - m_Width + LayoutX(32); }

// Rows count from the top; the part of a row left over at the bottom and a
// 10-unit margin shift the pick so that a click matches the drawn row.
int VKTListBox::RowAt(int y) const {
    const int R = m_RowHeight, H = m_Height;
    if (R <= 0) return -1;
    const int rest = H - (H / R) * R;
    // With H 150, R 28 and one pixel to a unit, rest is 10 and a click at y 100 gives 5 - 120 / 28
    // = 1, the second row.
    int row = H / R - (rest + LayoutY(10) + y) / R;
    if (int64_t(GetItemCount()) * R > H) row += ScrollPos();
    if (row >= GetItemCount()) row = GetItemCount() - 1;
    // An empty list ends with a negative index here, which SetSelectedIndex ignores.
    return row < 0 && GetItemCount() > 0 ? 0 : row;
}

int VKTListBox::OnLButtonDown(int x, int y) {
    m_bPressed = 1;
    if (InStrip(x, y)) {
        m_ScrollBar.OnLButtonDown(StripX(x), y);
    } else {
        SetSelectedIndex(RowAt(y));
        g_SoundManager.PlaySample("SND_BTNCLICK");
    }
    return Call(ZK_GUI_CB_LBUTTONDOWN, x, y);
}

// A thumb drag that left the strip still ends at the release.
int VKTListBox::OnLButtonUp(int x, int y) {
    const bool forScrollBar = InStrip(x, y) || m_ScrollBar.IsDragging();
    if (m_bMouseOver && m_bPressed && IsEnabled()) {
        m_bPressed = 0;
        if (forScrollBar) m_ScrollBar.OnLButtonUp(StripX(x), y);
    } else if (m_ScrollBar.IsDragging()) {
        m_ScrollBar.OnLButtonUp(StripX(x), y);
    }
    return Call(ZK_GUI_CB_LBUTTONUP, x, y);
}

int VKTListBox::OnMouseMove(int x, int y) {
    if (InStrip(x, y)) {
        if (s_bScrollBarHover) {
            m_ScrollBar.OnMouseMove(StripX(x), y);
        } else {
            // The first move into the strip becomes an enter event, and later ones are passed on
            // as moves. The flag is static, so list boxes share it.
            s_bScrollBarHover = true;
            m_ScrollBar.OnMouseEnter(0, 0);
        }
    } else {
        if (s_bScrollBarHover) {
            s_bScrollBarHover = false;
            m_ScrollBar.OnMouseLeave(0, 0);
        }
        // A running drag needs the moves outside the strip too, or the thumb would stop when the
        // cursor slips sideways.
        if (m_ScrollBar.IsDragging()) m_ScrollBar.OnMouseMove(StripX(x), y);
    }
    return Call(ZK_GUI_CB_MOUSEMOVE, x, y);
}

int VKTListBox::OnMouseLeave(int a, int b) {
    if (s_bScrollBarHover) {
        s_bScrollBarHover = false;
        m_ScrollBar.OnMouseLeave(0, 0);
    }
    return ZKGUIControl::OnMouseLeave(a, b);
}

void VKTListBox::DrawRows(ZKGUIFont* pFont, const ZKPoint& at) {
    ZKIRenderSystem* pRender = GetRenderSystem();
    const int R = m_RowHeight, W = m_Width, H = m_Height;
    const int first = m_ScrollBar.GetPos() > 0 ? m_ScrollBar.GetPos() : 0;
    int last = first + VisibleRows();
    if (last > GetItemCount()) last = GetItemCount();
    const int oldSize = zkgui::BeginText(pFont, R);
    vktui::SetColor(ZKColor(0, 0, 0, 255));
    // i is the item index and r the drawn row counted from 1, whose bottom edge lies at H - r * R.
    for (int i = first, r = 1; i < last; ++i, ++r) {
        if (i == m_Selected) {
            // The highlight is a plain rectangle, so texturing and the font have to be back before
            // the row's text is drawn.
            pRender->DisableTexturing();
            vktui::SetColor(ZKColor(255, 255, 0, 127));
            pRender->DrawRect(at.x + 1, at.y + H - r * R, at.x + W - LayoutX(32), at.y + H - (r - 1) * R - 1, 1, 0.0f);
            vktui::SetColor(ZKColor(0, 0, 0, 255));
            pRender->EnableTexturing();
            zkgui::BindFont(pFont);
        }
        zkgui::DrawPlainText(pFont, float(at.x + LayoutX(5)), float(at.y + H - r * R - LayoutY(2)), m_Items[size_t(i)]);
    }
    pFont->SetSize(oldSize);
}

void VKTListBox::Draw() {
    ZKGUIFont* pFont = vktui::SelectFont(m_FontName);
    // Has to come before the scroll bar's Draw, where PartState picks the disabled look. Without a
    // font the rows are left out but the scroll bar still appears.
    m_ScrollBar.Enable(GetItemCount() > kVisibleItemsWithoutScroll);
    if (pFont && m_RowHeight > 0) DrawRows(pFont, GetDrawPosition());
    vktui::SetWhite();
    m_ScrollBar.Draw();
    vktui::SetWhite();
}
