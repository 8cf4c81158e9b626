/*
 * Owns the GUI's windows, draws them and turns queued input events into calls on them.
 * ProcessInput hands each event to Dispatch, whose mouse handlers find the window under the
 * cursor, ask it which part was hit and call it with window-relative coordinates. Windows without
 * a parent lie in m_Windows, where the last one is drawn last and hit first; a window with a
 * parent lies both in its parent's list and in m_ChildWindows. The hover, capture and drag
 * pointers are shared by the handlers, and DestroyWindow clears those that point at the window it
 * removes. A window destroyed during a dispatch is only parked, and deleted once the outermost
 * dispatch ends.
 */
#include "engine/gui/zk_gui_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_saturate.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_listbox.h"
#include "engine/gui/zk_gui_static.h"
#include "engine/platform/zk_input.h"
#include "engine/render/zk_gui_font.h"

namespace {

// Mouse device units to screen pixels, in single precision.
const float kCursorFactor = 1.1f;

struct NamedColor {
    const char* name;
    ZKColor color;
};

// The US layout: consecutive key codes from first, unshifted and shifted.
struct KeyRange {
    // Both strings must have the same length: FindKeyRange measures only the lower one, and
    // ScanCodeToChar uses one index for either.
    int first;
    const char* lower;
    const char* upper;
};
// Each string covers as many codes as it has characters. DIK_1 is 2 and its string has 12
// characters, so that row takes codes 2 to 13. The ranges must not overlap, as the first match
// wins.
const KeyRange kKeyRanges[] = {
    {host::DIK_1, "1234567890-=", "!@#$%^&*()_+"},
    {host::DIK_TAB, " ", " "},
    {host::DIK_Q, "qwertyuiop[]", "QWERTYUIOP{}"},
    {host::DIK_A, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {host::DIK_BACKSLASH, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {host::DIK_SPACE, " ", " "},
    {host::DIK_SUBTRACT, "-", "-"},
    {host::DIK_ADD, "+", "+"},
    {host::DIK_DECIMAL, ".", "."},
};

const KeyRange* FindKeyRange(int code) {
    for (const KeyRange& range : kKeyRanges) {
        if (code >= range.first && code < range.first + int(std::strlen(range.lower))) return &range;
    }
    return nullptr;
}

// Six lines as x1, y1, x2, y2 offsets from the glyph's origin. Rows 0 to 2 are one stroke, drawn
// as three neighbouring lines to make it thick, and rows 3 to 5 are the other.
typedef int GlyphLines[6][4];
const GlyphLines kCloseGlyph = {{0, 1, 9, 10}, {0, 2, 8, 10}, {1, 1, 9, 9},
                                {0, 9, 9, 0},  {1, 9, 9, 1},  {0, 8, 8, 0}};
const GlyphLines kLeftArrowGlyph = {{0, 4, 5, 9},  {1, 4, 5, 8}, {1, 3, 6, 8},
                                    {5, -1, 1, 3}, {5, 0, 2, 3}, {6, 0, 2, 4}};
const GlyphLines kUpArrowGlyph = {{0, 1, 5, 6},  {1, 1, 5, 5}, {1, 0, 6, 5},
                                  {8, -1, 5, 2}, {8, 0, 5, 3}, {9, 0, 6, 3}};
const GlyphLines kRightArrowGlyph = {{0, 1, 5, 6}, {1, 1, 5, 5}, {1, 0, 6, 5},
                                     {3, 4, 0, 7}, {4, 4, 1, 7}, {4, 5, 1, 8}};
const GlyphLines kDownArrowGlyph = {{0, 4, 5, -1}, {1, 4, 5, 0}, {1, 5, 6, 0},
                                    {5, 3, 8, 6},  {5, 2, 8, 5}, {6, 2, 9, 5}};

// The value is 64 bits wide so that a sum can be limited before it is narrowed and cannot overflow
// on the way. Both ends are allowed results: 806 limited to 0 to 800 gives 800.
int Clamp(int64_t value, int low, int high) {
    if (value < low) return low;
    if (value > high) return high;
    return int(value);
}

// Order matters because a window's place in its list is its depth on the screen, so the gap is
// closed by shifting instead of swapping in the last entry. Answers false when the window is not
// in the list.
bool EraseKeepingOrder(std::vector<ZKGUIWindow*>& windows, ZKGUIWindow* pWindow) {
    const auto found = std::find(windows.begin(), windows.end(), pWindow);
    if (found == windows.end()) return false;
    windows.erase(found);
    return true;
}

}  // namespace

ZKGUIManager::ZKGUIManager()
    : m_CursorDrawCallback(nullptr),
      m_pDragWindow(nullptr),
      m_pHoverWindow(nullptr),
      m_pCaptureWindow(nullptr),
      m_CapsLock(0),
      m_CursorX(0),
      m_CursorY(0),
      m_CursorVisible(0) {
    AddDefaultColors();
}

// The qualified call names this class's own Release, so an override in a derived class is not run
// from here.
ZKGUIManager::~ZKGUIManager() { ZKGUIManager::Release(); }

void ZKGUIManager::AddDefaultColors() {
    // Built on first use: the manager is a static object of another unit and
    // may be constructed before this file's own statics.
    static const NamedColor kDefaultColors[] = {
        {"COLOR_BLACK", ZKColor(0, 0, 0, 255)},
        {"COLOR_WHITE", ZKColor(255, 255, 255, 255)},
        {"COLOR_RED", ZKColor(255, 0, 0, 255)},
        {"COLOR_GREEN", ZKColor(0, 255, 0, 255)},
        {"COLOR_BLUE", ZKColor(0, 0, 255, 255)},
        {"COLOR_DARK_BLUE", ZKColor(0, 0, 128, 255)},
        {"COLOR_LIGHT_BLUE", ZKColor(0, 128, 255, 255)},
        {"COLOR_YELLOW", ZKColor(255, 255, 0, 255)},
        {"COLOR_MAGENTA", ZKColor(255, 0, 255, 255)},
        {"COLOR_CYAN", ZKColor(0, 255, 255, 255)},
        {"COLOR_ORANGE", ZKColor(255, 128, 0, 255)},
        {"COLOR_VIOLET", ZKColor(128, 0, 255, 255)},
        {"COLOR_DARK_GREY", ZKColor(128, 128, 128, 255)},
        {"COLOR_LIGHT_GREY", ZKColor(192, 192, 192, 255)},
        {"COLOR_WND_BACK", ZKColor(224, 223, 227, 230)},
        {"COLOR_WND_BACK_MOUSE_OVER", ZKColor(204, 203, 207, 230)},
        {"COLOR_WND_BORDER", ZKColor(0, 0, 0, 255)},
        {"COLOR_WND_CAPTION", ZKColor(0, 0, 0, 255)},
        {"COLOR_WND_CAPTION_INACTIVE", ZKColor(128, 128, 128, 255)},
        {"COLOR_CURSOR_BORDER", ZKColor(192, 192, 192, 255)},
        {"COLOR_CURSOR_BACK", ZKColor(64, 64, 64, 255)},
    };
    // AddColor keeps an entry that already exists, so a name defined earlier is not reset to its
    // default here.
    for (const NamedColor& entry : kDefaultColors) AddColor(entry.name, entry.color);
}

// Windows released here get no leave: the hover and the capture go first.
void ZKGUIManager::Release() {
    m_pHoverWindow = nullptr;
    m_pCaptureWindow = nullptr;
    m_DefaultFontName.clear();
    // The built-in colours go as well. Until they are added again, GetColor answers opaque black
    // for their names.
    m_Colors.clear();
    m_CursorX = 0;
    m_CursorY = 0;
    m_CursorVisible = 1;
    std::vector<ZKGUIWindow*> windows;
    // The list is emptied before any window is released, so a DestroyWindow call made from a
    // window's Release cannot change the vector under this loop or find a window that the loop is
    // about to delete.
    windows.swap(m_Windows);
    for (ZKGUIWindow* pWindow : windows) {
        pWindow->Release();
        delete pWindow;
    }
    m_Windows.clear();
    m_ChildWindows.clear();
    m_pDragWindow = nullptr;
    m_pHoverWindow = nullptr;
    // Windows that DestroyWindow parked are no longer in the lists above, so they have to be
    // deleted separately.
    DeleteDestroyed();
    // Forgetting the reported names lets each missing font be logged once more after a release.
    m_ReportedFonts.clear();
}

// --- Colours, cursor and fonts ---

void ZKGUIManager::AddColor(const std::string& name, ZKColor color) { m_Colors.emplace(name, color); }

// An unknown name is remembered as opaque black.
ZKColor& ZKGUIManager::GetColor(const std::string& name) {
    // The emplace inserts only if the name is new and answers the stored entry either way. Since
    // the black fallback is stored too, a later AddColor for that name leaves it black; add
    // colours before they are first asked for.
    return m_Colors.emplace(name, ZKColor(0, 0, 0, 255)).first->second;
}

// Stored as given, without the limits a mouse move applies. No window is entered here: the next
// move does that, and the end of the next ProcessInput takes the hover from a window no longer
// under the cursor.
void ZKGUIManager::SetCursorPos(int x, int y) {
    m_CursorX = x;
    m_CursorY = y;
}

// An empty name stands for the default font. Null is the answer when there is no font manager, so
// callers have to check.
ZKGUIFont* ZKGUIManager::SelectFont(const std::string& fontName) {
    ZKGUIFontManager* pFonts = GetGUIFontManager();
    if (!pFonts) return nullptr;
    const std::string& name = fontName.empty() ? m_DefaultFontName : fontName;
    // The font manager logs a missing name; that is worth one line, not one a frame.
    if (pFonts->FontExists(name) || m_ReportedFonts.insert(name).second) pFonts->SelectFont(name);
    // For a missing name that was already reported, SelectFont was skipped, so this is whichever
    // font was selected before.
    return pFonts->GetSelectedFont();
}

// --- Keys ---

bool ZKGUIManager::IsPrintableKey(unsigned char keyCode) { return FindKeyRange(keyCode) != nullptr; }

// Answers '*' for a key outside the table. Caps lock inverts shift, so the two together give the
// lower string again.
char ZKGUIManager::ScanCodeToChar(unsigned char keyCode) {
    const KeyRange* pRange = FindKeyRange(keyCode);
    if (!pRange) return '*';
    ZKIInput* pInput = GetInput();
    bool shifted = pInput && (pInput->GetKey(host::DIK_LSHIFT) || pInput->GetKey(host::DIK_RSHIFT));
    if (m_CapsLock) shifted = !shifted;
    // The offset within the range picks the character: DIK_W is 17 and DIK_Q is 16, so index 1
    // gives 'w', or 'W' when shifted.
    return (shifted ? pRange->upper : pRange->lower)[keyCode - pRange->first];
}

// --- Registration, lookup, destruction ---

bool ZKGUIManager::CheckNewId(const char* pVerb, const std::string& id, const std::string& caption) {
    // The search covers the whole tree, so an id must be unique among all registered windows, not
    // just among siblings.
    if (!FindWindow(id)) return true;
    GetLog()->Error("Can't %s GUI window: ID-%s, Caption-%s. It is already exist with this ID", pVerb, id.c_str(),
                    caption.c_str());
    return false;
}

static ZKGUIWindow* NewWindowOfType(ZKGUIWindowType type) {
    switch (type) {
        case ZK_GUI_WINDOW: return new ZKGUIWindow();
        case ZK_GUI_BUTTON: return new ZKGUIButton();
        case ZK_GUI_EDIT: return new ZKGUIEdit();
        case ZK_GUI_LISTBOX: return new ZKGUIListBox();
        case ZK_GUI_STATIC: return new ZKGUIStatic();
        case ZK_GUI_HYPERLINK: return new ZKGUIHyperlink();
        case ZK_GUI_PROGRESSBAR: return new ZKGUIProgressBar();
        case ZK_GUI_SLIDER: return new ZKGUISlider();
        case ZK_GUI_SCROLLBAR: return new ZKGUIScrollBar();
        case ZK_GUI_CHECKBOX: return new ZKGUICheckBox();
        // CreateGUIWindow logs the null and registers nothing.
        default: return nullptr;
    }
}

// The manager owns the new window and deletes it. OnCreate has already run by the time the pointer
// is returned. Null means the id is taken or the type is unknown.
ZKGUIWindow* ZKGUIManager::CreateGUIWindow(ZKGUIWindowType type, const std::string& id, const std::string& caption,
                                           int x, int y, int width, int height, ZKGUIWindow* pParent, int param) {
    if (!CheckNewId("create", id, caption)) return nullptr;
    ZKGUIWindow* pWindow = NewWindowOfType(type);
    if (!pWindow) {
        GetLog()->Error("Can't create GUI window: ID-%s, Caption-%s", id.c_str(), caption.c_str());
        return nullptr;
    }
    Register(pWindow, id, caption, x, y, width, height, pParent, param);
    return pWindow;
}

// Takes over a window made by the caller. After true the manager will delete it, so it must come
// from new; after false it still belongs to the caller.
bool ZKGUIManager::AttachGUIWindow(const std::string& id, const std::string& caption, int x, int y, int width,
                                   int height, ZKGUIWindow* pParent, int param, ZKGUIWindow* pWindow) {
    if (!CheckNewId("attach", id, caption)) return false;
    if (!pWindow) {
        GetLog()->Error("Can't create GUI window: ID-%s, Caption-%s", id.c_str(), caption.c_str());
        return false;
    }
    Register(pWindow, id, caption, x, y, width, height, pParent, param);
    return true;
}

void ZKGUIManager::Register(ZKGUIWindow* pWindow, const std::string& id, const std::string& caption, int x, int y,
                            int width, int height, ZKGUIWindow* pParent, int param) {
    pWindow->m_Name = id;
    pWindow->SetCaption(caption);
    // A -1 in either coordinate leaves the position as it is, so x = -1 with y = 20 does not apply
    // the 20. The size below follows the same rule.
    if (x != -1 && y != -1) pWindow->SetPosition(x, y);
    if (width != -1 && height != -1) pWindow->SetSize(width, height);
    pWindow->SetParent(pParent);
    if (pParent) {
        pParent->GetChildren()->push_back(pWindow);
        m_ChildWindows.push_back(pWindow);
    } else {
        // Added at the end, so a new top-level window opens above the others.
        m_Windows.push_back(pWindow);
    }
    // This comes last so that the handler finds its window named, placed and listed, and can
    // create children under it by then.
    pWindow->OnCreate(param, 0);
}

// Depth first: a window is compared before its children, and its whole subtree before its next
// sibling.
ZKGUIWindow* ZKGUIManager::FindIn(std::vector<ZKGUIWindow*>& windows, const std::string& id) {
    for (ZKGUIWindow* pWindow : windows) {
        if (pWindow->m_Name == id) return pWindow;
        if (ZKGUIWindow* pFound = FindIn(*pWindow->GetChildren(), id)) return pFound;
    }
    return nullptr;
}

ZKGUIWindow* ZKGUIManager::FindWindow(const std::string& id) { return FindIn(m_Windows, id); }

// The window leaves every list (its parent's too, order kept) before its
// release destroys its children, so nothing can reach it afterwards. Under
// the cursor it still gets its leave, so what it shares with other windows
// (a list box's scroll bar hover) is not left set.
bool ZKGUIManager::DestroyWindow(const std::string& id) {
    ZKGUIWindow* pWindow = nullptr;
    // The two flat lists together hold each registered window, so no walk through the tree is
    // needed.
    for (std::vector<ZKGUIWindow*>* pList : {&m_ChildWindows, &m_Windows}) {
        for (ZKGUIWindow* pCandidate : *pList) {
            if (pCandidate->m_Name != id) continue;
            pWindow = pCandidate;
            // The erase invalidates the iterators of the loop around it, so the break has to
            // follow at once.
            EraseKeepingOrder(*pList, pWindow);
            break;
        }
        if (pWindow) break;
    }
    if (!pWindow) return false;
    if (m_pDragWindow == pWindow) m_pDragWindow = nullptr;
    if (m_pCaptureWindow == pWindow) m_pCaptureWindow = nullptr;
    if (m_pHoverWindow == pWindow) {
        // Cleared before the call, so a leave handler that destroys windows cannot cause a second
        // leave for this one.
        m_pHoverWindow = nullptr;
        pWindow->OnMouseLeave(0, 0);
    }
    if (ZKGUIWindow* pParent = pWindow->GetParent()) EraseKeepingOrder(*pParent->GetChildren(), pWindow);
    pWindow->Release();
    // Handlers further up the call stack may still hold this pointer. Parking the window keeps it
    // valid for them and lets IsDestroyed recognise it.
    if (m_DispatchDepth > 0)
        m_Destroyed.push_back(pWindow);
    else
        delete pWindow;
    return true;
}

// Compares addresses only. The answer is useful just until the outermost dispatch ends, when the
// parked list is emptied.
bool ZKGUIManager::IsDestroyed(const ZKGUIWindow* pWindow) const {
    return std::find(m_Destroyed.begin(), m_Destroyed.end(), pWindow) != m_Destroyed.end();
}

void ZKGUIManager::DeleteDestroyed() {
    std::vector<ZKGUIWindow*> destroyed;
    // Swapped out first, so a destructor that calls back into the manager cannot change the vector
    // being walked.
    destroyed.swap(m_Destroyed);
    for (ZKGUIWindow* pWindow : destroyed) delete pWindow;
}

// --- Activation and hit search ---

bool ZKGUIManager::MoveToEnd(std::vector<ZKGUIWindow*>& windows, ZKGUIWindow* pWindow) {
    if (!EraseKeepingOrder(windows, pWindow)) return false;
    windows.push_back(pWindow);
    return true;
}

// Gives the focus to a top-level window, or to a child without the child style, and raises it. For
// other windows it does nothing, and the present focus stays.
void ZKGUIManager::ActivateWindow(ZKGUIWindow* pWindow) {
    const bool topLevel = std::find(m_Windows.begin(), m_Windows.end(), pWindow) != m_Windows.end();
    const bool child = !topLevel &&
                       std::find(m_ChildWindows.begin(), m_ChildWindows.end(), pWindow) != m_ChildWindows.end() &&
                       !(pWindow->GetStyle() & ZK_GUI_STYLE_CHILD);
    if (!topLevel && !child) return;
    // Clearing the whole tree first keeps the focus on one window at a time.
    ClearFocus(m_Windows);
    pWindow->SetState(pWindow->GetState() | ZK_GUI_STATE_FOCUSED);
    // A child is moved within m_ChildWindows only; its place in its parent's list, which the hit
    // search walks, does not change.
    MoveToEnd(topLevel ? m_Windows : m_ChildWindows, pWindow);
}

void ZKGUIManager::ClearFocus(std::vector<ZKGUIWindow*>& windows) {
    for (size_t i = 0; i < windows.size(); ++i) {
        windows[i]->SetFocus(false);
        ClearFocus(*windows[i]->GetChildren());
    }
}

ZKGUIWindow* ZKGUIManager::GetWindowAt(int x, int y, bool skipChildStyle, bool includeDisabled) {
    return GetWindowAt(m_Windows, x, y, skipChildStyle, includeDisabled);
}

// Topmost first. A disabled window under the point swallows it.
ZKGUIWindow* ZKGUIManager::GetWindowAt(std::vector<ZKGUIWindow*>& windows, int x, int y, bool skipChildStyle,
                                       bool includeDisabled) {
    for (size_t i = windows.size(); i-- > 0;) {
        ZKGUIWindow* pWindow = windows[i];
        // Skipping a window here, or a hidden one below, skips its children with it.
        if (skipChildStyle && (pWindow->GetStyle() & ZK_GUI_STYLE_CHILD)) continue;
        if (!pWindow->IsVisible()) continue;
        const ZKPoint at = pWindow->GetAbsolutePosition();
        const ZKPoint size = pWindow->GetSize();
        // Children are searched only inside their parent's rectangle, so a part that sticks out
        // cannot be hit.
        if (!PointInRect(x, y, at.x, at.y, size.x, size.y)) continue;
        if (!pWindow->IsEnabled() && !includeDisabled) return nullptr;
        // The includeDisabled flag is not passed down. A disabled child ends the search of its
        // siblings with null, and the parent is answered in its place.
        ZKGUIWindow* pChild = GetWindowAt(*pWindow->GetChildren(), x, y, skipChildStyle, false);
        return pChild ? pChild : pWindow;
    }
    return nullptr;
}

// --- Input ---

void ZKGUIManager::ProcessInput(bool pop) {
    ZKIInput* pInput = GetInput();
    if (!pInput) return;
    ZKInputEvent event;
    // Popping removes events as they are handled. The other branch only peeks: the events stay
    // queued, and the count is taken once, so events added by a handler wait for a later call.
    if (pop) {
        while (pInput->PopEvent(&event)) Dispatch(event);
    } else {
        const int count = pInput->GetEventCount();
        for (int i = 0; i < count; ++i) {
            if (pInput->PeekEvent(&event, i)) Dispatch(event);
        }
    }
    LeaveCoveredHover();
}

void ZKGUIManager::Dispatch(const ZKInputEvent& event) {
    // A counter, not a flag, because a handler may process input again. Only the outermost level
    // may delete parked windows, as the outer handlers still use theirs.
    ++m_DispatchDepth;
    switch (event.m_Type) {
        case ZK_EVENT_MOUSE_MOVE: OnMouseMoveEvent(event.m_Code, event.m_Value); break;
        case ZK_EVENT_MOUSE_DOWN: OnButtonDownEvent(event.m_Code); break;
        case ZK_EVENT_MOUSE_UP: OnButtonUpEvent(event.m_Code); break;
        case ZK_EVENT_KEY_DOWN: OnKeyDownEvent(event.m_Code); break;
        case ZK_EVENT_KEY_UP: OnKeyUpEvent(event.m_Code); break;
        default: break;
    }
    if (--m_DispatchDepth == 0) DeleteDestroyed();
}

// With the cursor at (120, 80) and the window at (100, 50) this gives (20, 30). For a window
// holding the capture the result may be negative or beyond its size.
ZKPoint ZKGUIManager::LocalCursor(ZKGUIWindow* pWindow) {
    const ZKPoint at = pWindow->GetAbsolutePosition();
    return ZKPoint{m_CursorX - at.x, m_CursorY - at.y};
}

// A window opened or shown under a resting cursor takes it from what it
// covers: a button under a dialog's shade must not stay lit. What the cursor
// comes to be over is entered by the next move, as before.
void ZKGUIManager::LeaveCoveredHover() {
    // While the mouse is captured the hover is left alone, even if the cursor is over something
    // else.
    if (!m_pHoverWindow || m_pCaptureWindow) return;
    if (GetWindowAt(m_CursorX, m_CursorY, false, false) == m_pHoverWindow) return;
    ZKGUIWindow* pOld = m_pHoverWindow;
    m_pHoverWindow = nullptr;
    // This runs outside Dispatch, so the depth is raised by hand: a window destroyed by the leave
    // handler must live until that handler returns.
    ++m_DispatchDepth;
    pOld->OnMouseLeave(0, 0);
    if (--m_DispatchDepth == 0) DeleteDestroyed();
}

void ZKGUIManager::OnMouseMoveEvent(int motionX, int motionY) {
    const ZKStartupParams* pParams = GetStartupParams();
    const int oldX = m_CursorX, oldY = m_CursorY;
    // The factor is applied to each event on its own: a motion of 10 moves the cursor by 11. The
    // limits are inclusive, so the cursor can stand at the full width.
    m_CursorX = Clamp(int64_t(m_CursorX) + ZKTruncToInt(motionX * kCursorFactor), 0, pParams->m_Width);
    // The sign is flipped because the mouse reports downward motion as positive while screen y
    // grows upwards.
    m_CursorY = Clamp(int64_t(m_CursorY) + ZKTruncToInt(motionY * -kCursorFactor), 0, pParams->m_Height);
    ZKGUIWindow* pWindow = GetWindowAt(m_CursorX, m_CursorY, false, false);
    if (pWindow != m_pHoverWindow) {
        ZKGUIWindow* pOld = m_pHoverWindow;
        // The new window is entered before the old one is left, and this event brings it no
        // OnMouseMove unless it holds the capture.
        if (pWindow) pWindow->OnMouseEnter(0, 0);
        // The enter handler may have destroyed the old window (which clears the hover).
        if (pOld && m_pHoverWindow == pOld) pOld->OnMouseLeave(0, 0);
        // Either handler may have destroyed the new window, which must not become the hover after
        // that.
        m_pHoverWindow = pWindow && !IsDestroyed(pWindow) ? pWindow : nullptr;
    } else if (pWindow && !m_pCaptureWindow) {
        const ZKPoint local = LocalCursor(pWindow);
        pWindow->OnMouseMove(local.x, local.y);
    }
    if (m_pCaptureWindow) {
        const ZKPoint local = LocalCursor(m_pCaptureWindow);
        m_pCaptureWindow->OnMouseMove(local.x, local.y);
    }
    // Moves by what the cursor really moved after the limits, not by the raw motion, so the window
    // keeps its place under the cursor at the screen edge.
    if (m_pDragWindow) m_pDragWindow->MoveBy(m_CursorX - oldX, m_CursorY - oldY);
}

void ZKGUIManager::CaptureMouse(ZKGUIWindow* pWindow) { m_pCaptureWindow = pWindow; }

void ZKGUIManager::ReleaseMouseCapture() { m_pCaptureWindow = nullptr; }

void ZKGUIManager::OnButtonDownEvent(int button) {
    if (button != ZK_MOUSE_LEFT && button != ZK_MOUSE_RIGHT) return;
    ZKGUIWindow* pWindow = GetWindowAt(m_CursorX, m_CursorY, false, false);
    if (!pWindow) return;
    const ZKPoint local = LocalCursor(pWindow);
    const int hit = pWindow->HitTest(local.x, local.y);
    // HitTest is the window's own code and may have destroyed it; the parked object still exists,
    // but it must not be activated or pressed.
    if (IsDestroyed(pWindow)) return;
    ZKGUIWindow* pActive = (pWindow->GetStyle() & ZK_GUI_STYLE_CHILD) ? pWindow->GetTopAncestor() : pWindow;
    // Raised before the press is passed on, so that a window opened by the press handler ends up
    // above this one.
    if (pActive) ActivateWindow(pActive);
    if (button == ZK_MOUSE_LEFT) {
        if (hit == ZK_GUI_HIT_CAPTION) m_pDragWindow = pWindow;
        if (hit == ZK_GUI_HIT_CLIENT) PressLeft(pWindow, local);
    } else if (hit == ZK_GUI_HIT_CLIENT) {
        pWindow->OnRButtonDown(local.x, local.y);
    }
}

// The window that takes a left press keeps the mouse until the release.
void ZKGUIManager::PressLeft(ZKGUIWindow* pWindow, ZKPoint local) {
    // Captured before the call, so the handler can release or move the capture, and destroying the
    // window there clears it.
    CaptureMouse(pWindow);
    pWindow->OnLButtonDown(local.x, local.y);
}

void ZKGUIManager::OnButtonUpEvent(int button) {
    if (button != ZK_MOUSE_LEFT && button != ZK_MOUSE_RIGHT) return;
    if (button == ZK_MOUSE_LEFT) {
        m_pDragWindow = nullptr;
        if (ZKGUIWindow* pCapture = m_pCaptureWindow) {
            // Released before the call, so a capture taken by the handler is kept. The window gets
            // the release wherever the cursor is and without a hit test.
            ReleaseMouseCapture();
            const ZKPoint local = LocalCursor(pCapture);
            pCapture->OnLButtonUp(local.x, local.y);
            return;
        }
    }
    ZKGUIWindow* pWindow = GetWindowAt(m_CursorX, m_CursorY, false, false);
    if (!pWindow) return;
    const ZKPoint local = LocalCursor(pWindow);
    const int hit = pWindow->HitTest(local.x, local.y);
    if (IsDestroyed(pWindow)) return;
    if (button == ZK_MOUSE_RIGHT) {
        if (hit == ZK_GUI_HIT_CLIENT) pWindow->OnRButtonUp(local.x, local.y);
        return;
    }
    // A press on the caption or close box takes no capture, so its release arrives here and goes
    // to whatever is now under the cursor.
    if (hit == ZK_GUI_HIT_CLIENT) {
        pWindow->OnLButtonUp(local.x, local.y);
    } else if (hit == ZK_GUI_HIT_CLOSEBOX) {
        // Copied because OnClose may itself destroy the window. If it did, and the id was not used
        // again, DestroyWindow finds nothing and answers false.
        const std::string id = pWindow->m_Name;
        pWindow->OnClose(0, 0);
        DestroyWindow(id);
    }
}

// Null means the key press is dropped. Outside the particle editor that happens with fewer than
// two top-level windows, or when the hovered window is asked for and there is none.
ZKGUIWindow* ZKGUIManager::KeyDownReceiver() {
    if (g_ZKGameHooks.pIsParticleEditor && g_ZKGameHooks.pIsParticleEditor()) return m_pHoverWindow;
    if (m_Windows.size() < 2) return nullptr;
    const bool toTop = g_ZKGameHooks.pKeysToTopWindow && g_ZKGameHooks.pKeysToTopWindow();
    return toTop ? m_Windows.back() : m_pHoverWindow;
}

void ZKGUIManager::OnKeyDownEvent(int code) {
    const unsigned char keyCode = static_cast<unsigned char>(code);
    if (ZKGUIWindow* pWindow = KeyDownReceiver()) pWindow->OnKeyDown(ScanCodeToChar(keyCode), keyCode);
}

void ZKGUIManager::OnKeyUpEvent(int code) {
    const unsigned char keyCode = static_cast<unsigned char>(code);
    // The state changes when the key is let go, so characters typed while it is held still use the
    // old state.
    if (keyCode == host::DIK_CAPITAL) m_CapsLock = !m_CapsLock;
    // Unlike key presses, releases go to the hovered window whatever the hooks answer.
    if (m_pHoverWindow) m_pHoverWindow->OnKeyUp(ScanCodeToChar(keyCode), keyCode);
}

// --- Drawing ---

void ZKGUIManager::Draw() {
    ZKIRenderSystem* pRender = zkgui::Render();
    if (!pRender) return;
    pRender->EnableTexturing();
    // From back to front, so later windows paint over earlier ones. The cursor follows after the
    // loop to stay on top of them all.
    for (size_t i = 0; i < m_Windows.size(); ++i) {
        if (m_Windows[i]->IsVisible()) m_Windows[i]->Draw();
    }
    if (!m_CursorVisible) return;
    if (m_CursorDrawCallback)
        m_CursorDrawCallback();
    else
        DrawCursor();
}

// An arrow with its tip, the hot spot, at the cursor.
void ZKGUIManager::DrawCursor() {
    ZKIRenderSystem* pRender = zkgui::Render();
    const int x = m_CursorX, y = m_CursorY;
    // Screen y grows upwards, so the body hangs below the tip. At (100, 100) the other corners are
    // (115, 89), (109, 89) and (107, 84).
    const ZKPoint points[4] = {{x, y}, {x + 15, y - 11}, {x + 9, y - 11}, {x + 7, y - 16}};
    pRender->DisableTexturing();
    pRender->SetColor(GetColor("COLOR_CURSOR_BACK"));
    pRender->DrawPolygon(points, 4, 1, 0.0f);
    pRender->SetColor(GetColor("COLOR_CURSOR_BORDER"));
    pRender->EnableLineSmooth();
    for (int i = 0; i < 4; ++i) {
        const ZKPoint& a = points[i];
        // The remainder closes the outline: the last line runs from point 3 back to point 0.
        const ZKPoint& b = points[(i + 1) % 4];
        pRender->DrawLine(a.x, a.y, b.x, b.y, 0.0f);
    }
    pRender->DisableLineSmooth();
    pRender->EnableTexturing();
}

// Needs a table of exactly six rows. Colour and texturing are used as the caller left them.
void ZKGUIManager::DrawGlyph(const int (*pLines)[4], int x, int y) {
    ZKIRenderSystem* pRender = zkgui::Render();
    for (int i = 0; i < 6; ++i)
        pRender->DrawLine(x + pLines[i][0], y + pLines[i][1], x + pLines[i][2], y + pLines[i][3], 0.0f);
}

// At (200, 100) the first line of this glyph runs from (200, 101) to (209, 110).
void ZKGUIManager::DrawCloseGlyph(int x, int y) { DrawGlyph(kCloseGlyph, x, y); }
void ZKGUIManager::DrawCloseGlyph(ZKPoint at) { DrawCloseGlyph(at.x, at.y); }
void ZKGUIManager::DrawLeftArrowGlyph(int x, int y) { DrawGlyph(kLeftArrowGlyph, x, y); }
void ZKGUIManager::DrawLeftArrowGlyph(ZKPoint at) { DrawLeftArrowGlyph(at.x, at.y); }
void ZKGUIManager::DrawUpArrowGlyph(int x, int y) { DrawGlyph(kUpArrowGlyph, x, y); }
void ZKGUIManager::DrawUpArrowGlyph(ZKPoint at) { DrawUpArrowGlyph(at.x, at.y); }
void ZKGUIManager::DrawRightArrowGlyph(int x, int y) { DrawGlyph(kRightArrowGlyph, x, y); }
void ZKGUIManager::DrawRightArrowGlyph(ZKPoint at) { DrawRightArrowGlyph(at.x, at.y); }
// Offsets can be negative: at (10, 20) the first line falls from (10, 24) to (15, 19), one pixel
// below the given origin.
void ZKGUIManager::DrawDownArrowGlyph(int x, int y) { DrawGlyph(kDownArrowGlyph, x, y); }
void ZKGUIManager::DrawDownArrowGlyph(ZKPoint at) { DrawDownArrowGlyph(at.x, at.y); }
