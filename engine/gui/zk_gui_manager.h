#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>
#include "engine/core/zk_object.h"
#include "engine/gui/zk_gui_window.h"
#include "engine/render/zk_render_system.h"

class ZKGUIFont;
struct ZKInputEvent;

// The engine's one GUI system. Owns every registered window, keeps the
// z-order of the top-level windows (last = topmost), turns the queued input
// events into calls of the windows' event operations, and draws the windows,
// the software cursor and the controls' small glyphs.
//
// A window destroyed while an event is being dispatched (a button that closes
// its own dialog) is unregistered and released at once; its memory is freed
// when that dispatch returns, so the code still running in it touches nothing
// freed.
class ZKGUIManager : public ZKObject {
public:
    ZKGUIManager();
    ~ZKGUIManager() override;
    ZKGUIManager(const ZKGUIManager&) = delete;
    ZKGUIManager& operator=(const ZKGUIManager&) = delete;

    void Release() override;
    void Serialize() override {}
    virtual void Draw();
    virtual void DrawCloseGlyph(int x, int y);
    virtual void DrawCloseGlyph(ZKPoint at);
    virtual void DrawLeftArrowGlyph(int x, int y);
    virtual void DrawLeftArrowGlyph(ZKPoint at);
    virtual void DrawUpArrowGlyph(int x, int y);
    virtual void DrawUpArrowGlyph(ZKPoint at);
    virtual void DrawRightArrowGlyph(int x, int y);
    virtual void DrawRightArrowGlyph(ZKPoint at);
    virtual void DrawDownArrowGlyph(int x, int y);
    virtual void DrawDownArrowGlyph(ZKPoint at);
    virtual bool IsPrintableKey(unsigned char keyCode);
    virtual char ScanCodeToChar(unsigned char keyCode);
    virtual void ProcessInput(bool pop);
    virtual ZKGUIWindow* CreateGUIWindow(ZKGUIWindowType type, const std::string& id, const std::string& caption,
                                         int x, int y, int width, int height, ZKGUIWindow* pParent, int param);
    virtual bool AttachGUIWindow(const std::string& id, const std::string& caption, int x, int y, int width,
                                 int height, ZKGUIWindow* pParent, int param, ZKGUIWindow* pWindow);
    virtual ZKGUIWindow* FindWindow(const std::string& id);
    virtual bool DestroyWindow(const std::string& id);
    virtual void ActivateWindow(ZKGUIWindow* pWindow);

    void ShowCursor(bool show) { m_CursorVisible = show ? 1 : 0; }
    void SetCursorPos(int x, int y);
    ZKPoint GetCursorPos() const { return ZKPoint{m_CursorX, m_CursorY}; }
    void SetDefaultFontName(const std::string& name) { m_DefaultFontName = name; }
    std::string GetDefaultFontName() const { return m_DefaultFontName; }
    void AddColor(const std::string& name, ZKColor color);
    ZKColor& GetColor(const std::string& name);
    void SetCursorDrawCallback(void (*pCallback)()) { m_CursorDrawCallback = pCallback; }
    ZKGUIWindow* GetWindowAt(int x, int y, bool skipChildStyle, bool includeDisabled);
    void ClearFocus(std::vector<ZKGUIWindow*>& windows);

    // Mouse capture: the window that took a left press gets every move and
    // the release until that release, wherever the cursor is, so a dragged
    // thumb follows the cursor off its control. The manager captures on a
    // left press delivered to a client area and releases on the left release;
    // a control may end it sooner.
    void CaptureMouse(ZKGUIWindow* pWindow);
    void ReleaseMouseCapture();
    ZKGUIWindow* GetMouseCapture() const { return m_pCaptureWindow; }

    // Selects fontName (the default font when empty) in the font manager and
    // answers the selected font. A name that does not exist is reported once.
    ZKGUIFont* SelectFont(const std::string& fontName);

private:
    void AddDefaultColors();
    bool CheckNewId(const char* pVerb, const std::string& id, const std::string& caption);
    void Register(ZKGUIWindow* pWindow, const std::string& id, const std::string& caption, int x, int y,
                  int width, int height, ZKGUIWindow* pParent, int param);
    void Dispatch(const ZKInputEvent& event);
    void OnMouseMoveEvent(int dx, int dy);
    void LeaveCoveredHover();
    void OnButtonDownEvent(int button);
    void PressLeft(ZKGUIWindow* pWindow, ZKPoint local);
    void OnButtonUpEvent(int button);
    void OnKeyDownEvent(int code);
    void OnKeyUpEvent(int code);
    ZKGUIWindow* KeyDownReceiver();
    ZKPoint LocalCursor(ZKGUIWindow* pWindow);
    bool IsDestroyed(const ZKGUIWindow* pWindow) const;
    void DeleteDestroyed();
    void DrawCursor();
    void DrawGlyph(const int (*pLines)[4], int x, int y);
    static ZKGUIWindow* GetWindowAt(std::vector<ZKGUIWindow*>& windows, int x, int y, bool skipChildStyle,
                                    bool includeDisabled);
    static ZKGUIWindow* FindIn(std::vector<ZKGUIWindow*>& windows, const std::string& id);
    static bool MoveToEnd(std::vector<ZKGUIWindow*>& windows, ZKGUIWindow* pWindow);

    void (*m_CursorDrawCallback)();
    ZKGUIWindow* m_pDragWindow;
    ZKGUIWindow* m_pHoverWindow;
    ZKGUIWindow* m_pCaptureWindow;   // took the left press, keeps the mouse until the release
    int m_CapsLock;
    int m_CursorX, m_CursorY;
    std::string m_DefaultFontName;
    std::map<std::string, ZKColor> m_Colors;
    int m_CursorVisible;
    std::vector<ZKGUIWindow*> m_Windows;
    std::vector<ZKGUIWindow*> m_ChildWindows;

    int m_DispatchDepth = 0;
    std::vector<ZKGUIWindow*> m_Destroyed;        // released, deleted when the dispatch returns
    std::set<std::string> m_ReportedFonts;        // missing fonts already logged
};

