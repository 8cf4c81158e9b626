#pragma once
#include <string>
#include <vector>
#include "engine/core/zk_object.h"
#include "engine/render/zk_render_system.h"

class ZKGUIWindow;
class ZKGUIFont;

// An event hook: (window, a, b) -> result; null means absent.
typedef int (*ZKGUICallback)(ZKGUIWindow* pWindow, int a, int b);

enum ZKGUIState {
    ZK_GUI_STATE_VISIBLE = 1,
    ZK_GUI_STATE_ENABLED = 2,
    ZK_GUI_STATE_FOCUSED = 4,
};

enum ZKGUIStyle {
    ZK_GUI_STYLE_PANEL = 1,      // plain filled rectangle, all client area
    ZK_GUI_STYLE_CAPTION = 2,    // framed, with a caption bar over the top 20 pixels
    ZK_GUI_STYLE_CHILD = 4,      // placed relative to the parent
    ZK_GUI_STYLE_CLOSEBOX = 8,   // close box at the top right of the caption bar
};

enum ZKGUIHit {
    ZK_GUI_HIT_CAPTION = 0,
    ZK_GUI_HIT_CLIENT = 1,
    ZK_GUI_HIT_CLOSEBOX = 2,
};

// Slots of ZKGUIWindow::m_Callbacks.
enum ZKGUICallbackSlot {
    ZK_GUI_CB_KEYDOWN = 0,
    ZK_GUI_CB_KEYUP,
    ZK_GUI_CB_LBUTTONDOWN,
    ZK_GUI_CB_LBUTTONUP,
    ZK_GUI_CB_RBUTTONDOWN,
    ZK_GUI_CB_RBUTTONUP,
    ZK_GUI_CB_MOUSEMOVE,
    ZK_GUI_CB_MOUSEENTER,
    ZK_GUI_CB_MOUSELEAVE,
    ZK_GUI_CB_HITTEST,
    ZK_GUI_CB_CREATE,
    ZK_GUI_CB_CLOSE,
    ZK_GUI_CB_COUNT
};

// Type codes of ZKGUIManager::CreateGUIWindow; 2 has no class.
enum ZKGUIWindowType {
    ZK_GUI_WINDOW = 0,
    ZK_GUI_BUTTON = 1,
    ZK_GUI_EDIT = 3,
    ZK_GUI_LISTBOX = 4,
    ZK_GUI_STATIC = 5,
    ZK_GUI_HYPERLINK = 6,
    ZK_GUI_PROGRESSBAR = 7,
    ZK_GUI_SLIDER = 8,
    ZK_GUI_SCROLLBAR = 9,
    ZK_GUI_CHECKBOX = 10,
};

// Base of every window and control. Positions are screen pixels with the
// origin at the bottom left and y up; a window of the child style is placed
// relative to its parent. The id is m_Name. Registered windows belong to the
// GUI manager, which dispatches input to the event operations below.
class ZKGUIWindow : public ZKNamedObject {
public:
    ZKGUIWindow();
    ~ZKGUIWindow() override;
    ZKGUIWindow(const ZKGUIWindow&) = delete;
    ZKGUIWindow& operator=(const ZKGUIWindow&) = delete;

    void Release() override;
    void Serialize() override {}
    virtual int OnKeyDown(char ch, int keyCode);
    virtual int OnKeyUp(char ch, int keyCode);
    virtual int OnLButtonDown(int x, int y);
    virtual int OnLButtonUp(int x, int y);
    virtual int OnRButtonDown(int x, int y);
    virtual int OnRButtonUp(int x, int y);
    virtual int OnMouseMove(int x, int y);
    virtual int OnMouseEnter(int a, int b);
    virtual int OnMouseLeave(int a, int b);
    virtual int HitTest(int x, int y);
    virtual int OnCreate(int param, int b);
    virtual int OnClose(int a, int b);
    virtual ZKPoint GetAbsolutePosition();
    virtual void SetCaption(const std::string& caption);
    virtual std::string GetCaption();
    virtual void SetPosition(int x, int y);
    virtual ZKPoint GetPosition();
    virtual void MoveBy(int dx, int dy);
    virtual void SetSize(int width, int height);
    virtual ZKPoint GetSize();
    virtual void SetParent(ZKGUIWindow* pParent);
    virtual ZKGUIWindow* GetParent();
    virtual ZKGUIWindow* GetTopAncestor();
    virtual void Show();
    virtual void Hide();
    virtual int IsVisible();
    virtual void SetFocus(bool focus);
    virtual int IsFocused();
    virtual void Enable(bool enable);
    virtual int IsEnabled();
    virtual std::vector<ZKGUIWindow*>* GetChildren();
    virtual void Draw();

    int GetState() const { return m_State; }
    void SetState(int state) { m_State = state; }
    int GetStyle() const { return m_Style; }
    void SetStyle(int style) { m_Style = style; }

    // Assigned directly by the window's owner; the toolkit never fills them.
    ZKGUICallback m_Callbacks[ZK_GUI_CB_COUNT];

protected:
    int Call(ZKGUICallbackSlot slot, int a, int b);
    // The drawing origin: absolute for the child style, else the own position.
    ZKPoint GetDrawPosition();
    bool HasStyle(int bit) const { return (m_Style & bit) != 0; }
    bool HasState(int bit) const { return (m_State & bit) != 0; }
    // Enabled, with a top ancestor that has the focus.
    bool IsActiveInDialog();

    int m_X, m_Y;
    int m_Width, m_Height;
    int m_State;
    int m_Style;
    std::string m_Caption;
    ZKGUIWindow* m_pParent;
    std::vector<ZKGUIWindow*> m_Children;

private:
    void ResetWindow();
    void DestroyChildren();
    void DrawFrame(const ZKPoint& at, ZKGUIFont* pFont);
};

// Drawing helpers shared by the controls.
namespace zkgui {
ZKIRenderSystem* Render();
void SetNamedColor(const char* name);
// Draws text as it is, never as a format, at the font's current size.
void DrawPlainText(ZKGUIFont* pFont, float x, float y, const std::string& text);
// Makes the font's texture current.
void BindFont(ZKGUIFont* pFont);
// A filled box with the border colour's outline, texturing off while it draws.
void DrawPanel(const ZKPoint& at, int w, int h, const char* fillColor);
// Sets the size and binds the texture; answers the size it replaced.
int BeginText(ZKGUIFont* pFont, int size);
// The left mouse button is up (also when there is no input object).
bool LeftButtonUp();
// y of a text line of the font's size centred in a box of height h at y.
int CenteredTextY(int y, int h, int size);
}  // namespace zkgui
