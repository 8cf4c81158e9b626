/*
 * Holds the behaviour that windows and controls share: position, style and state bits, parent and
 * child links, event hooks, hit testing and the framed look, plus small drawing helpers. Input
 * arrives through the event operations, whose default is to run the hook in the matching slot.
 * Registered windows belong to the GUI manager, so children are destroyed and focus is gained
 * through it. Drawing walks down the child lists, while positions and the focus test of controls
 * walk up the parent links.
 */
#include "engine/gui/zk_gui_window.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/platform/zk_input.h"
#include "engine/render/zk_gui_font.h"

namespace {
// Used for hit testing and for the line under the caption, so the area that drags matches the band
// that is drawn.
const int kCaptionBand = 20;
const int kDefaultStyle = ZK_GUI_STYLE_CAPTION | ZK_GUI_STYLE_CLOSEBOX;
const int kDefaultState = ZK_GUI_STATE_VISIBLE | ZK_GUI_STATE_ENABLED;
}  // namespace

namespace zkgui {

ZKIRenderSystem* Render() { return GetRenderSystem(); }

// Uses the render system and the manager untested; callers check both first.
void SetNamedColor(const char* name) { Render()->SetColor(GetGUIManager()->GetColor(name)); }

void DrawPlainText(ZKGUIFont* pFont, float x, float y, const std::string& text) {
    pFont->DrawText(x, y, "%s", text.c_str());
}

void BindFont(ZKGUIFont* pFont) {
    // A font without a texture leaves the current one bound.
    if (ZKRenderTexture* pTexture = pFont->GetTexture()) Render()->SetTexture(pTexture);
}

int BeginText(ZKGUIFont* pFont, int size) {
    // The caller must hand the returned size back to SetSize when its text is done, as the font is
    // shared.
    const int oldSize = pFont->GetSize();
    pFont->SetSize(size);
    BindFont(pFont);
    return oldSize;
}

void DrawPanel(const ZKPoint& at, int w, int h, const char* fillColor) {
    ZKIRenderSystem* pRender = Render();
    pRender->DisableTexturing();
    SetNamedColor(fillColor);
    pRender->DrawRect(at.x, at.y, at.x + w, at.y + h, 1, 0.0f);
    // The border colour is still set on return, so a caller that draws on must choose its own.
    SetNamedColor("COLOR_WND_BORDER");
    pRender->EnableLineSmooth();
    pRender->DrawRect(at.x, at.y, at.x + w, at.y + h, 0, 0.0f);
    pRender->DisableLineSmooth();
    pRender->EnableTexturing();
}

}  // namespace zkgui

ZKGUIWindow::ZKGUIWindow() {
    // Name and position are set after the reset, which empties the one and zeroes the other. A new
    // window therefore differs from a released one, which has no name and sits at 0, 0.
    ResetWindow();
    m_Name = "UNKNOWN_WND";
    m_X = 50;
    m_Y = 50;
}

// Runs even if Release was called before; the second pass then finds no children left.
ZKGUIWindow::~ZKGUIWindow() { ZKGUIWindow::Release(); }

void ZKGUIWindow::ResetWindow() {
    m_X = 0;
    m_Y = 0;
    m_Width = 300;
    m_Height = 150;
    m_Style = kDefaultStyle;
    m_State = kDefaultState;
    for (ZKGUICallback& callback : m_Callbacks) callback = nullptr;
    m_Caption.clear();
    m_Name.clear();
    // Only the link upwards is dropped here. Taking the window out of its parent's child list is
    // the work of SetParent.
    m_pParent = nullptr;
}

void ZKGUIWindow::Release() {
    ResetWindow();
    DestroyChildren();
}

// The list is taken out first: each child's destruction detaches it from its
// parent, which must not disturb this walk.
void ZKGUIWindow::DestroyChildren() {
    std::vector<ZKGUIWindow*> children;
    children.swap(m_Children);
    ZKGUIManager* pManager = GetGUIManager();
    if (!pManager) return;
    for (ZKGUIWindow* pChild : children) {
        // A copy is needed: the child's own name is cleared when it is released, which would empty
        // a reference while the manager still uses it.
        const std::string id = pChild->m_Name;
        pManager->DestroyWindow(id);
    }
}

int ZKGUIWindow::Call(ZKGUICallbackSlot slot, int a, int b) {
    // An empty slot answers 0, the same as a hook that returns 0.
    return m_Callbacks[slot] ? m_Callbacks[slot](this, a, b) : 0;
}

// These defaults do nothing but run the hook. An override has to use Call or the base version
// itself, or the hook stays silent.
int ZKGUIWindow::OnKeyDown(char ch, int keyCode) { return Call(ZK_GUI_CB_KEYDOWN, ch, keyCode); }
int ZKGUIWindow::OnKeyUp(char ch, int keyCode) { return Call(ZK_GUI_CB_KEYUP, ch, keyCode); }
int ZKGUIWindow::OnLButtonDown(int x, int y) { return Call(ZK_GUI_CB_LBUTTONDOWN, x, y); }
int ZKGUIWindow::OnLButtonUp(int x, int y) { return Call(ZK_GUI_CB_LBUTTONUP, x, y); }
int ZKGUIWindow::OnRButtonDown(int x, int y) { return Call(ZK_GUI_CB_RBUTTONDOWN, x, y); }
int ZKGUIWindow::OnRButtonUp(int x, int y) { return Call(ZK_GUI_CB_RBUTTONUP, x, y); }
int ZKGUIWindow::OnMouseMove(int x, int y) { return Call(ZK_GUI_CB_MOUSEMOVE, x, y); }
int ZKGUIWindow::OnMouseEnter(int a, int b) { return Call(ZK_GUI_CB_MOUSEENTER, a, b); }
int ZKGUIWindow::OnMouseLeave(int a, int b) { return Call(ZK_GUI_CB_MOUSELEAVE, a, b); }
int ZKGUIWindow::OnCreate(int param, int b) { return Call(ZK_GUI_CB_CREATE, param, b); }
int ZKGUIWindow::OnClose(int a, int b) { return Call(ZK_GUI_CB_CLOSE, a, b); }

// The caption band is tested whatever the style, so a window of neither panel
// nor caption style can still be dragged by its top 20 pixels.
int ZKGUIWindow::HitTest(int x, int y) {
    // A hook replaces the whole test, styles included.
    if (m_Callbacks[ZK_GUI_CB_HITTEST]) return m_Callbacks[ZK_GUI_CB_HITTEST](this, x, y);
    if (HasStyle(ZK_GUI_STYLE_PANEL)) return ZK_GUI_HIT_CLIENT;
    // Coordinates are local with y up, so the band is at the high end: in a window 150 high it
    // starts at y = 130.
    if (!PointInRect(x, y, 0, m_Height - kCaptionBand, m_Width, kCaptionBand)) return ZK_GUI_HIT_CLIENT;
    // Tested before the caption answer because the box lies inside the band. At 300 by 150 it
    // starts at 285, 135 and is 10 pixels wide and high, where DrawFrame puts the glyph.
    if (HasStyle(ZK_GUI_STYLE_CLOSEBOX) && PointInRect(x, y, m_Width - 15, m_Height - 15, 10, 10))
        return ZK_GUI_HIT_CLOSEBOX;
    return ZK_GUI_HIT_CAPTION;
}

ZKPoint ZKGUIWindow::GetAbsolutePosition() {
    // Adds up the positions along the whole parent chain, whatever the styles: a child at 10, 10
    // in a window at 50, 50 is at 60, 60.
    if (!m_pParent) return ZKPoint{m_X, m_Y};
    const ZKPoint parent = m_pParent->GetAbsolutePosition();
    return ZKPoint{m_X + parent.x, m_Y + parent.y};
}

ZKPoint ZKGUIWindow::GetDrawPosition() {
    return HasStyle(ZK_GUI_STYLE_CHILD) ? GetAbsolutePosition() : ZKPoint{m_X, m_Y};
}

void ZKGUIWindow::SetCaption(const std::string& caption) { m_Caption = caption; }
std::string ZKGUIWindow::GetCaption() { return m_Caption; }

void ZKGUIWindow::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
}

ZKPoint ZKGUIWindow::GetPosition() { return ZKPoint{m_X, m_Y}; }

void ZKGUIWindow::MoveBy(int dx, int dy) {
    m_X += dx;
    m_Y += dy;
}

void ZKGUIWindow::SetSize(int width, int height) {
    m_Width = width;
    m_Height = height;
}

ZKPoint ZKGUIWindow::GetSize() { return ZKPoint{m_Width, m_Height}; }

// Detaching swaps the last child into this window's place.
void ZKGUIWindow::SetParent(ZKGUIWindow* pParent) {
    if (m_pParent) {
        std::vector<ZKGUIWindow*>* pSiblings = m_pParent->GetChildren();
        for (size_t i = 0; i < pSiblings->size(); ++i) {
            if ((*pSiblings)[i] != this) continue;
            (*pSiblings)[i] = pSiblings->back();
            // Filling the gap with the last entry changes the drawing order: detaching A from A,
            // B, C leaves C, B.
            pSiblings->pop_back();
            break;
        }
    }
    // The new parent's child list is not touched, so attaching takes a separate step.
    m_pParent = pParent;
}

ZKGUIWindow* ZKGUIWindow::GetParent() { return m_pParent; }

ZKGUIWindow* ZKGUIWindow::GetTopAncestor() {
    // Answers the nearest ancestor without the child style, never the window itself. The result is
    // null without a parent or when the chain ends in a child-style window, so callers test it.
    if (!m_pParent) return nullptr;
    if (!(m_pParent->GetStyle() & ZK_GUI_STYLE_CHILD)) return m_pParent;
    return m_pParent->GetTopAncestor();
}

void ZKGUIWindow::Show() { m_State |= ZK_GUI_STATE_VISIBLE; }
void ZKGUIWindow::Hide() { m_State &= ~ZK_GUI_STATE_VISIBLE; }
// Answers the masked bit, not 0 or 1: IsEnabled gives 2 and IsFocused gives 4. Test these for
// non-zero instead of comparing with 1.
int ZKGUIWindow::IsVisible() { return m_State & ZK_GUI_STATE_VISIBLE; }

void ZKGUIWindow::SetFocus(bool focus) {
    // Losing the focus just clears the bit, but gaining it goes through the manager, which also
    // keeps the z-order.
    if (!focus) {
        m_State &= ~ZK_GUI_STATE_FOCUSED;
        return;
    }
    if (ZKGUIManager* pManager = GetGUIManager()) pManager->ActivateWindow(this);
}

int ZKGUIWindow::IsFocused() { return m_State & ZK_GUI_STATE_FOCUSED; }

void ZKGUIWindow::Enable(bool enable) {
    if (enable)
        m_State |= ZK_GUI_STATE_ENABLED;
    else
        m_State &= ~ZK_GUI_STATE_ENABLED;
}

int ZKGUIWindow::IsEnabled() { return m_State & ZK_GUI_STATE_ENABLED; }

std::vector<ZKGUIWindow*>* ZKGUIWindow::GetChildren() { return &m_Children; }

bool ZKGUIWindow::IsActiveInDialog() {
    ZKGUIWindow* pTop = GetTopAncestor();
    return IsEnabled() && pTop && pTop->IsFocused();
}

void ZKGUIWindow::Draw() {
    ZKIRenderSystem* pRender = zkgui::Render();
    ZKGUIManager* pManager = GetGUIManager();
    if (!pRender || !pManager) return;
    ZKGUIFont* pFont = pManager->SelectFont(pManager->GetDefaultFontName());
    const ZKPoint at = GetDrawPosition();
    if (HasStyle(ZK_GUI_STYLE_PANEL)) {
        zkgui::DrawPanel(at, m_Width, m_Height, "COLOR_WND_BACK");
    } else if (HasStyle(ZK_GUI_STYLE_CAPTION)) {
        DrawFrame(at, pFont);
    }
    // Children come after the frame and in list order, so a later child covers an earlier one.
    for (size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->Draw();
}

void ZKGUIWindow::DrawFrame(const ZKPoint& at, ZKGUIFont* pFont) {
    ZKIRenderSystem* pRender = zkgui::Render();
    const int x = at.x, y = at.y, w = m_Width, h = m_Height;
    pRender->DisableTexturing();
    zkgui::SetNamedColor("COLOR_WND_BACK");
    pRender->DrawRoundRect(x, y, w, h, 1, 0.0f);
    zkgui::SetNamedColor("COLOR_WND_BORDER");
    pRender->EnableLineSmooth();
    pRender->DrawRoundRect(x, y, w, h, 0, 0.0f);
    pRender->DrawLine(x, y + h - kCaptionBand, x + w, y + h - kCaptionBand, 0.0f);
    pRender->DisableLineSmooth();
    zkgui::SetNamedColor(IsFocused() ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE");
    if (HasStyle(ZK_GUI_STYLE_CLOSEBOX)) GetGUIManager()->DrawCloseGlyph(x + w - 15, y + h - 15);
    pRender->EnableTexturing();
    // Without a font the frame and the close glyph are still drawn, only the caption is missing.
    if (!pFont) return;
    const int oldSize = zkgui::BeginText(pFont, 16);
    zkgui::DrawPlainText(pFont, float(x + 5), float(y + h - 18), m_Caption);
    pFont->SetSize(oldSize);
}

namespace zkgui {

bool LeftButtonUp() {
    ZKIInput* pInput = GetInput();
    // No input object counts as released, so a drag can't stay alive without one.
    return !pInput || !pInput->GetMouseButton(ZK_MOUSE_LEFT);
}

// A box at y 100, 20 high, with size 16 gives 100 + 10 - 8 = 102. Each half is rounded on its own,
// so a height of 21 gives 102 as well.
int CenteredTextY(int y, int h, int size) { return y + h / 2 - size / 2; }

}  // namespace zkgui
