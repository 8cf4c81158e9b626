// The GUI manager: registration, lookup, destruction, activation, the
// dispatch of queued input, key conversion, colours and drawing.
#include <algorithm>
#include <typeinfo>

#include "engine/core/zk_hooks.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_listbox.h"
#include "engine/gui/zk_gui_static.h"
#include "host/input/fake/fake_input.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/test_env.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace guitest {
namespace {

// Drives the GUI manager with windows, fake input and a recording renderer, and checks what each
// step leaves behind. Windows passed to Watch add their events to g_Events as strings such as
// "DLG_LEFT:LDown(50,100)", so comparing the whole list checks order as well as content. The list
// keeps growing, and tests clear it once the set-up moves are done. Window and cursor positions
// have y pointing up, and mouse coordinates in events are local to the window that receives them,
// even when the cursor is outside it.
class GUIManagerTest : public GUITest {
protected:
    // Two dialogs side by side, each a panel with one button child.
    void MakeDialogs() {
        m_pLeft = Create(ZK_GUI_WINDOW, "DLG_LEFT", 0, 0, 200, 200);
        m_pRight = Create(ZK_GUI_WINDOW, "DLG_RIGHT", 300, 0, 200, 200);
        // A child's position is relative to its parent. With the left dialog at (0,0), the button
        // covers x 10 to 90 and y 10 to 30 on the screen.
        m_pLeftButton = Create(ZK_GUI_BUTTON, "DLG_LEFT_OK", 10, 10, 80, 20, m_pLeft);
        for (ZKGUIWindow* pWindow : {m_pLeft, m_pRight, m_pLeftButton}) Watch(pWindow);
    }
    ZKGUIWindow* m_pLeft = nullptr;
    ZKGUIWindow* m_pRight = nullptr;
    ZKGUIWindow* m_pLeftButton = nullptr;
};

// Pairs a type number with the exact class expected for it. std::type_info can't be copied, so
// klass is a reference; the object behind a typeid lives until the program ends, which keeps it
// valid.
struct TypeCase {
    ZKGUIWindowType type;
    const std::type_info& klass;
};

TEST_F(GUIManagerTest, CreatesEachTypeAndRefusesUnknownTypesAndTakenIds) {
    const TypeCase cases[] = {
        {ZK_GUI_WINDOW, typeid(ZKGUIWindow)},           {ZK_GUI_BUTTON, typeid(ZKGUIButton)},
        {ZK_GUI_EDIT, typeid(ZKGUIEdit)},               {ZK_GUI_LISTBOX, typeid(ZKGUIListBox)},
        {ZK_GUI_STATIC, typeid(ZKGUIStatic)},           {ZK_GUI_HYPERLINK, typeid(ZKGUIHyperlink)},
        {ZK_GUI_PROGRESSBAR, typeid(ZKGUIProgressBar)}, {ZK_GUI_SLIDER, typeid(ZKGUISlider)},
        {ZK_GUI_SCROLLBAR, typeid(ZKGUIScrollBar)},     {ZK_GUI_CHECKBOX, typeid(ZKGUICheckBox)},
    };
    for (const TypeCase& c : cases) {
        // The id is built from the number of the type, which keeps the ids distinct. The type
        // numbered 1 becomes "W1", the id that the refusals further down rely on being taken.
        const std::string id = "W" + std::to_string(int(c.type));
        ZKGUIWindow* pWindow = m_Manager.CreateGUIWindow(c.type, id, "cap", 5, 6, -1, 30, nullptr, 0);
        ASSERT_NE(pWindow, nullptr);
        // typeid on the dereferenced pointer gives the dynamic class, so a base or derived class
        // in place of the expected one fails here.
        EXPECT_EQ(typeid(*pWindow), c.klass);
        EXPECT_EQ(m_Manager.FindWindow(id), pWindow);
        EXPECT_EQ(pWindow->GetCaption(), "cap");
        EXPECT_EQ(pWindow->GetPosition().x, 5);
        EXPECT_NE(pWindow->GetSize().y, 30);   // a -1 width leaves the whole size alone
    }
    EXPECT_EQ(zktest::TakeLogText().find("Can't"), std::string::npos);

    // Numbers that belong to no window type: a gap, one past the end and a negative. Each must
    // give null and a log line naming the id and caption.
    for (int bad : {2, 11, -1}) {
        EXPECT_EQ(m_Manager.CreateGUIWindow(ZKGUIWindowType(bad), "BAD", "c", 0, 0, 1, 1, nullptr, 0), nullptr);
        EXPECT_THAT(zktest::TakeLogText(), HasSubstr("Can't create GUI window: ID-BAD, Caption-c"));
    }
    EXPECT_EQ(m_Manager.CreateGUIWindow(ZK_GUI_BUTTON, "W1", "again", 0, 0, 1, 1, nullptr, 0), nullptr);
    EXPECT_THAT(zktest::TakeLogText(),
                HasSubstr("Can't create GUI window: ID-W1, Caption-again. It is already exist with this ID"));

    // A refused attach doesn't take ownership, so the test still owns the button and deletes it.
    // After a successful attach, as in the next test, it must not.
    ZKGUIButton* pTaken = new ZKGUIButton();
    EXPECT_FALSE(m_Manager.AttachGUIWindow("W1", "x", 0, 0, 1, 1, nullptr, 0, pTaken));
    EXPECT_THAT(zktest::TakeLogText(), HasSubstr("Can't attach GUI window: ID-W1, Caption-x. It is already exist"));
    delete pTaken;
    // The id is free here, so the null window alone causes the refusal. The message says "create"
    // although the call is an attach.
    EXPECT_FALSE(m_Manager.AttachGUIWindow("NONE", "x", 0, 0, 1, 1, nullptr, 0, nullptr));
    EXPECT_THAT(zktest::TakeLogText(), HasSubstr("Can't create GUI window: ID-NONE, Caption-x"));
}

TEST_F(GUIManagerTest, AttachRegistersUnderTheParentAndCallsOnCreateLast) {
    ZKGUIWindow* pDialog = Create(ZK_GUI_WINDOW, "DLG", 0, 0, 100, 100);
    auto* pButton = new ZKGUIButton();
    // The callback has to be set before the attach, because OnCreate runs inside that call. The 42
    // passed to AttachGUIWindow arrives as its first number.
    pButton->m_Callbacks[ZK_GUI_CB_CREATE] = [](ZKGUIWindow* pWindow, int a, int) {
        // Id, caption, size and parent are in place when OnCreate runs.
        g_Events.push_back(pWindow->m_Name + " " + pWindow->GetCaption() + " " +
                           std::to_string(pWindow->GetSize().x) + " " + pWindow->GetParent()->m_Name + " " +
                           std::to_string(a));
        return 0;
    };
    ASSERT_TRUE(m_Manager.AttachGUIWindow("DLG_OK", "OK", 1, 2, 60, 20, pDialog, 42, pButton));
    EXPECT_THAT(g_Events, ElementsAre("DLG_OK OK 60 DLG 42"));
    EXPECT_THAT(*pDialog->GetChildren(), ElementsAre(pButton));
    EXPECT_EQ(m_Manager.FindWindow("DLG_OK"), pButton);
    EXPECT_EQ(m_Manager.FindWindow("dlg_ok"), nullptr);   // ids are case-sensitive
}

TEST_F(GUIManagerTest, DestroyWindowTakesTheSubtreeAndAChildLeavesItsParent) {
    ZKGUIWindow* pDialog = Create(ZK_GUI_WINDOW, "DLG", 0, 0, 100, 100);
    ZKGUIWindow* pA = Create(ZK_GUI_BUTTON, "A", 0, 0, 10, 10, pDialog);
    Create(ZK_GUI_BUTTON, "B", 0, 0, 10, 10, pDialog);
    ZKGUIWindow* pC = Create(ZK_GUI_BUTTON, "C", 0, 0, 10, 10, pDialog);
    // A grandchild of DLG, there to show that destroying B goes down through its own children and
    // not just one level.
    Create(ZK_GUI_BUTTON, "B_INNER", 0, 0, 10, 10, m_Manager.FindWindow("B"));

    EXPECT_TRUE(m_Manager.DestroyWindow("B"));
    EXPECT_THAT(*pDialog->GetChildren(), ElementsAre(pA, pC));   // order kept
    EXPECT_EQ(m_Manager.FindWindow("B_INNER"), nullptr);
    // An id that went with its parent is treated like one that never existed: the call returns
    // false and logs nothing about the GUI.
    EXPECT_FALSE(m_Manager.DestroyWindow("B_INNER"));
    EXPECT_FALSE(m_Manager.DestroyWindow("NOPE"));
    EXPECT_THAT(zktest::TakeLogText(), testing::Not(HasSubstr("GUI")));

    EXPECT_TRUE(m_Manager.DestroyWindow("DLG"));
    for (const char* id : {"DLG", "A", "C"}) EXPECT_EQ(m_Manager.FindWindow(id), nullptr) << id;
    // Lookup by position must forget the windows too. A stale entry here would hand later mouse
    // input to a destroyed window.
    EXPECT_EQ(m_Manager.GetWindowAt(5, 5, false, true), nullptr);
}

TEST_F(GUIManagerTest, AClickOnAControlActivatesAndRaisesItsDialog) {
    MakeDialogs();
    // Overlap the dialogs so the z-order decides what the point hits.
    m_pRight->SetPosition(50, 0);
    m_pRight->Enable(true);
    m_Manager.ActivateWindow(m_pRight);
    EXPECT_TRUE(m_pRight->IsFocused());

    Click(20, 15);   // on the left dialog's button, left of the right dialog
    // Focus belongs to the top-level dialog. The button receives the press, at 20-10 and 15-10,
    // but doesn't become focused itself.
    EXPECT_TRUE(m_pLeft->IsFocused());
    EXPECT_FALSE(m_pRight->IsFocused());
    EXPECT_FALSE(m_pLeftButton->IsFocused());
    // The point (100,100) lies in both dialogs, the left spanning x 0 to 200 and the right 50 to
    // 250, so the answer shows which one is on top.
    EXPECT_EQ(m_Manager.GetWindowAt(100, 100, false, true), m_pLeft);   // now on top
    EXPECT_THAT(g_Events, testing::Contains("DLG_LEFT_OK:LDown(10,5)"));

    // A right press on the other dialog activates it too.
    MoveTo(240, 100);
    // Button 2 is the right one. At x 240 only the right dialog is under the cursor, because the
    // left one ends at 200, so the press can reach it although it is lower in the z-order.
    Press(2);
    EXPECT_TRUE(m_pRight->IsFocused());
    EXPECT_EQ(m_Manager.GetWindowAt(100, 100, false, true), m_pRight);
}

TEST_F(GUIManagerTest, MouseMotionIsScaledTruncatedAndClamped) {
    // One relative mouse motion and the cursor position expected after it.
    struct Step {
        int dx, dy;
        int x, y;
    };
    // The steps build on each other, starting from (100,300). Motion is scaled by 1.1 and the step
    // itself is truncated: 10 gives 11, while -1 gives -1.1 and so -1, taking 111 to 110.
    // Truncating the resulting position, 109.9, would give 109 instead. A positive dy lowers y, so
    // 10 takes 300 to 289. The later steps overshoot and stop at 0, 800 and 600, the edges
    // included.
    const Step steps[] = {
        {10, 0, 111, 300}, {-1, 0, 110, 300}, {0, 10, 110, 289}, {0, -3, 110, 292},
        {-500, 0, 0, 292}, {0, -1000, 0, 600}, {2000, 0, 800, 600}, {0, 9000, 800, 0},
    };
    m_Manager.SetCursorPos(100, 300);
    for (const Step& s : steps) {
        Move(s.dx, s.dy);
        EXPECT_EQ(m_Manager.GetCursorPos().x, s.x) << s.dx << "," << s.dy;
        EXPECT_EQ(m_Manager.GetCursorPos().y, s.y) << s.dx << "," << s.dy;
    }
}

TEST_F(GUIManagerTest, HoverSendsEnterBeforeLeaveAndMovesOnlyAfterTheFirst) {
    MakeDialogs();
    // The move that brings the cursor onto a window reports only Enter. The next one reports Move
    // with local coordinates: 351-300 gives 51.
    MoveTo(350, 100);
    Move(1, 0);
    MoveTo(50, 100);
    EXPECT_THAT(g_Events, ElementsAre("DLG_RIGHT:Enter(0,0)", "DLG_RIGHT:Move(51,100)", "DLG_LEFT:Enter(0,0)",
                                      "DLG_RIGHT:Leave(0,0)"));
    g_Events.clear();
    MoveTo(600, 500);   // nothing there
    EXPECT_THAT(g_Events, ElementsAre("DLG_LEFT:Leave(0,0)"));
}

TEST_F(GUIManagerTest, ADisabledWindowSwallowsTheMouseAndADisabledChildPassesToItsDialog) {
    MakeDialogs();
    // Covers the whole screen and is created last, so it lies above both dialogs. Being disabled
    // it takes no events itself, yet still keeps them from the windows below.
    ZKGUIWindow* pShade = Create(ZK_GUI_WINDOW, "SHADE", 0, 0, 800, 600);
    pShade->Enable(false);
    Watch(pShade);
    MoveTo(20, 15);
    Press();
    Release();
    EXPECT_THAT(g_Events, IsEmpty());
    EXPECT_FALSE(m_pLeft->IsFocused());
    EXPECT_FALSE(pShade->IsFocused());

    m_Manager.DestroyWindow("SHADE");
    m_pLeftButton->Enable(false);
    Click(20, 15);
    // The coordinates show who handled the click: (20,15) is local to the dialog, whereas the
    // enabled button would have reported (10,5).
    EXPECT_THAT(g_Events, ElementsAre("DLG_LEFT:Enter(0,0)", "DLG_LEFT:LDown(20,15)", "DLG_LEFT:LUp(20,15)"));
}

// A dialog's shade opened under a resting cursor (the quit question over QUIT)
// takes the hover from what it covers at the next frame; once it is closed,
// the next move enters what the cursor is over again.
TEST_F(GUIManagerTest, AShadeOpenedUnderARestingCursorTakesTheHover) {
    MakeDialogs();
    MoveTo(20, 15);
    g_Events.clear();
    ZKGUIWindow* pShade = Create(ZK_GUI_WINDOW, "SHADE", 0, 0, 800, 600);
    pShade->Enable(false);
    // A frame without any mouse motion. The hover must be worked out again here, or the covered
    // button would stay highlighted. SHADE isn't watched, so the button's Leave is all that is
    // recorded.
    Frame();
    EXPECT_THAT(g_Events, ElementsAre("DLG_LEFT_OK:Leave(0,0)"));
    g_Events.clear();
    m_Manager.DestroyWindow("SHADE");
    // Hover comes back only with motion: this frame, with the cursor at rest, must send nothing,
    // and the one-pixel move after it sends the Enter.
    Frame();
    EXPECT_THAT(g_Events, IsEmpty());
    MoveTo(21, 15);
    EXPECT_THAT(g_Events, ElementsAre("DLG_LEFT_OK:Enter(0,0)"));
}

// A drag must not stop when the cursor slips off the control that took the press.
TEST_F(GUIManagerTest, ALeftPressKeepsTheMouseUntilItsRelease) {
    MakeDialogs();
    MoveTo(50, 100);
    g_Events.clear();
    Press();
    // The hover still changes while the button is held, so Enter and Leave are sent as usual. Only
    // the moves and the release stay with the window that took the press, in its own coordinates,
    // hence x 350 in a window 200 wide.
    MoveTo(350, 100);   // onto the other dialog, button held
    Move(1, 0);
    Release();
    // With the capture gone, moves go to the window under the cursor again: 352-300 gives 52.
    Move(1, 0);
    EXPECT_THAT(g_Events, ElementsAre("DLG_LEFT:LDown(50,100)", "DLG_RIGHT:Enter(0,0)", "DLG_LEFT:Leave(0,0)",
                                      "DLG_LEFT:Move(350,100)", "DLG_LEFT:Move(351,100)", "DLG_LEFT:LUp(351,100)",
                                      "DLG_RIGHT:Move(52,100)"));
    EXPECT_EQ(m_Manager.GetMouseCapture(), nullptr);

    // Destroying the window that has the mouse ends the capture.
    Press();
    EXPECT_EQ(m_Manager.GetMouseCapture(), m_pRight);
    m_Manager.DestroyWindow("DLG_RIGHT");
    EXPECT_EQ(m_Manager.GetMouseCapture(), nullptr);
    g_Events.clear();
    MoveTo(50, 100);
    // Nobody holds the mouse now, so the release goes to the hover window, although that window
    // never saw a press.
    Release();
    EXPECT_THAT(g_Events, ElementsAre("DLG_LEFT:Enter(0,0)", "DLG_LEFT:LUp(50,100)"));
}

TEST_F(GUIManagerTest, RightButtonsReachTheClientOnlyAndTheMiddleButtonNobody) {
    ZKGUIWindow* pDialog = Create(ZK_GUI_WINDOW, "DLG", 100, 100, 300, 150);
    Watch(pDialog);
    MoveTo(150, 150);   // client
    // The cursor is at local (50,50), in the client area. Button 2 gives RDown and RUp; button 3,
    // the middle one, leaves no event.
    Press(2);
    Release(2);
    Press(3);
    Release(3);
    // Local y is 140 in a window 150 high, so the point is in the caption along the top edge. The
    // move is reported there, but the right press and release are not.
    MoveTo(150, 240);   // caption
    Press(2);
    Release(2);
    EXPECT_THAT(g_Events, ElementsAre("DLG:Enter(0,0)", "DLG:RDown(50,50)", "DLG:RUp(50,50)", "DLG:Move(50,140)"));
    EXPECT_TRUE(pDialog->IsFocused());
}

TEST_F(GUIManagerTest, TheCloseBoxClosesOnReleaseOnly) {
    ZKGUIWindow* pDialog = Create(ZK_GUI_WINDOW, "DLG", 100, 100, 300, 150);
    Create(ZK_GUI_BUTTON, "DLG_OK", 10, 10, 80, 20, pDialog);
    Watch(pDialog);
    // Local (290,140), ten pixels in from the right and top edges, where the close box is.
    MoveTo(100 + 290, 100 + 140);
    Press();
    EXPECT_NE(m_Manager.FindWindow("DLG"), nullptr);
    EXPECT_TRUE(pDialog->IsFocused());   // activated by the press all the same
    Release();
    // The press on the close box isn't passed on as LDown. The release sends Close, and the window
    // still gets its Leave while it is being destroyed, so handlers must cope with a Leave after
    // Close.
    EXPECT_THAT(g_Events, ElementsAre("DLG:Enter(0,0)", "DLG:Close(0,0)", "DLG:Leave(0,0)"));
    EXPECT_EQ(m_Manager.FindWindow("DLG"), nullptr);
    EXPECT_EQ(m_Manager.FindWindow("DLG_OK"), nullptr);
}

TEST_F(GUIManagerTest, ACaptionDragMovesTheWindowUntilReleaseOrDestruction) {
    ZKGUIWindow* pDialog = Create(ZK_GUI_WINDOW, "DLG", 100, 100, 300, 150);
    MoveTo(110, 240);
    Press();
    // The drag adds the cursor's scaled movement to the window position, so 100 becomes 111 across
    // and, y pointing up, 89 down.
    Move(10, 0);    // 11 pixels right
    Move(0, 10);    // 11 pixels down
    EXPECT_EQ(pDialog->GetPosition().x, 111);
    EXPECT_EQ(pDialog->GetPosition().y, 89);
    Release();
    Move(10, 0);
    EXPECT_EQ(pDialog->GetPosition().x, 111);

    // The window now spans y 89 to 239, so this point is 14 pixels below its top and still in the
    // caption. The press starts a second drag, which the destruction has to end.
    MoveTo(120, 225);
    Press();
    m_Manager.DestroyWindow("DLG");
    Move(10, 0);   // must not reach the destroyed window
    EXPECT_EQ(m_Manager.FindWindow("DLG"), nullptr);
}

// A press and its release read in one frame: the button must see them in that order.
TEST_F(GUIManagerTest, OneProcessInputTakesTheWholeQueueInOrder) {
    MakeDialogs();
    m_Manager.SetCursorPos(350, 100);
    // A motion of zero leaves the cursor at (350,100) but makes the manager look up the window
    // below it, which is where the Enter comes from.
    host::fake::PushMouseItem(host::DIMOFS_X, 0);
    host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80);
    host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0);
    m_Input.Update();
    ASSERT_EQ(m_Input.GetEventCount(), 3);
    // True removes the events as they are handled, leaving the queue empty. With false the press
    // is dispatched just the same but stays queued, so another call would meet it again.
    m_Manager.ProcessInput(true);
    EXPECT_EQ(m_Input.GetEventCount(), 0);
    EXPECT_THAT(g_Events, ElementsAre("DLG_RIGHT:Enter(0,0)", "DLG_RIGHT:LDown(50,100)", "DLG_RIGHT:LUp(50,100)"));

    // Without pop the queue is read and left as it was.
    g_Events.clear();
    host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80);
    m_Input.Update();
    m_Manager.ProcessInput(false);
    EXPECT_EQ(m_Input.GetEventCount(), 1);
    EXPECT_THAT(g_Events, ElementsAre("DLG_RIGHT:LDown(50,100)"));
}

// The hook lambdas capture nothing, so the values they return live at namespace scope. Each case
// sets both before it types.
int s_bEditor = 0;
int s_bKeysToTop = 0;

// One combination of hook answers and window count, with the window that should get the key press.
struct RouteCase {
    int editor;
    int keysToTop;
    bool twoWindows;
    const char* receiver;   // of the key press; "" none
};

TEST_F(GUIManagerTest, KeyPressesGoByModeGameHookAndWindowCount) {
    g_ZKGameHooks.pIsParticleEditor = [] { return s_bEditor; };
    g_ZKGameHooks.pKeysToTopWindow = [] { return s_bKeysToTop; };
    const RouteCase cases[] = {
        {1, 1, false, "DLG_LEFT"},    // editor: the hover window, one window or not
        {0, 0, false, ""},            // the game with a single window ignores keys
        {0, 1, false, ""},
        {0, 1, true, "DLG_RIGHT"},    // the game asks for the topmost window wherever the cursor is
        {0, 0, true, "DLG_LEFT"},     // otherwise the hover window
    };
    for (const RouteCase& c : cases) {
        // Each case starts from an empty manager, since DLG_LEFT is created anew and a taken id is
        // refused. Window pointers from the case before must not be used after this.
        m_Manager.Release();
        m_Manager.SetDefaultFontName("FONT_BASE_1");
        m_pLeft = Create(ZK_GUI_WINDOW, "DLG_LEFT", 0, 0, 200, 200);
        Watch(m_pLeft);
        // Created second, so it is the topmost window while the cursor rests on DLG_LEFT. That
        // separates "topmost" from "under the cursor".
        if (c.twoWindows) Watch(Create(ZK_GUI_WINDOW, "DLG_RIGHT", 300, 0, 200, 200));
        s_bEditor = c.editor;
        s_bKeysToTop = c.keysToTop;
        MoveTo(50, 50);
        g_Events.clear();
        // Scan code 30 is the A key, and 97 is the character 'a'. Type sends press and release,
        // which may go to different windows.
        Type(30);
        std::vector<std::string> expected;
        if (*c.receiver) expected.push_back(std::string(c.receiver) + ":KeyDown(97,30)");
        expected.push_back("DLG_LEFT:KeyUp(97,30)");   // releases always go to the hover window
        EXPECT_EQ(g_Events, expected) << c.editor << " " << c.keysToTop << " " << c.twoWindows;
    }
}

struct CharCase {
    int code;
    bool shift;
    bool capsLock;
    char ch;
};

TEST_F(GUIManagerTest, ScanCodesBecomeUSLayoutCharacters) {
    // Shift and caps lock cancel each other out, and caps lock affects digits as well as letters:
    // key 2 gives '!' with either of them and '1' with both. '*' is the answer for a key without a
    // character.
    const CharCase cases[] = {
        {2, false, false, '1'},   {2, true, false, '!'},   {2, false, true, '!'},  {2, true, true, '1'},
        {3, true, false, '@'},    {13, true, false, '+'},  {16, false, true, 'Q'}, {16, false, false, 'q'},
        {27, true, false, '}'},   {30, true, false, 'A'},  {40, false, false, '\''}, {40, true, false, '"'},
        {41, true, false, '~'},   {43, false, false, '\\'}, {43, true, false, '|'}, {48, true, false, 'B'},
        {53, true, false, '?'},   {15, false, false, ' '}, {57, true, false, ' '}, {74, true, false, '-'},
        {78, false, false, '+'},  {83, true, false, '.'},  {1, false, false, '*'}, {14, false, false, '*'},
        {28, false, false, '*'},  {55, false, false, '*'}, {200, true, false, '*'},
    };
    for (const CharCase& c : cases) {
        if (c.capsLock) Type(58);   // toggles on the release
        // Odd codes use the left shift (42) and even codes the right one (54), so the table covers
        // both.
        host::fake::SetKey(c.code % 2 ? 42 : 54, c.shift);
        m_Input.Update();
        EXPECT_EQ(m_Manager.ScanCodeToChar(uint8_t(c.code)), c.ch) << c.code << " " << c.shift << c.capsLock;
        host::fake::SetKey(42, false);
        host::fake::SetKey(54, false);
        // Caps lock is a toggle, so it has to be typed again, or the next case would start with it
        // on.
        if (c.capsLock) Type(58);
        Frame();
    }
    int printable = 0;
    // The counter is an int because a uint8_t would wrap at 255 and never end the loop. Shift must
    // be up here: shifted, the 8 key gives a real '*', which would look like a key without a
    // character.
    for (int code = 0; code < 256; ++code) {
        const bool listed = m_Manager.ScanCodeToChar(uint8_t(code)) != '*';
        EXPECT_EQ(m_Manager.IsPrintableKey(uint8_t(code)), listed) << code;
        printable += listed;
    }
    // The runs 2-13, 15, 16-27, 30-41, 43-53 and 57, then the keypad's 74, 78 and 83: 52 keys in
    // all.
    EXPECT_EQ(printable, 12 + 1 + 12 + 12 + 11 + 1 + 3);
}

TEST_F(GUIManagerTest, NamedColoursAreFixedOnceKnown) {
    EXPECT_EQ(m_Manager.GetColor("COLOR_WND_BACK"), ZKColor(224, 223, 227, 230));
    EXPECT_EQ(m_Manager.GetColor("COLOR_CURSOR_BACK"), ZKColor(64, 64, 64, 255));
    EXPECT_EQ(m_Manager.GetColor("COLOR_LIGHT_BLUE"), ZKColor(0, 128, 255, 255));
    // Adding a name that exists changes nothing; the first value stays.
    m_Manager.AddColor("COLOR_RED", ZKColor(1, 2, 3, 4));
    EXPECT_EQ(m_Manager.GetColor("COLOR_RED"), ZKColor(255, 0, 0, 255));
    // An unknown name gives opaque black, and asking for it also fixes it as black: the AddColor
    // that follows comes too late. Colours must therefore be added before anything looks them up.
    EXPECT_EQ(m_Manager.GetColor("NO_SUCH_COLOR"), ZKColor(0, 0, 0, 255));
    m_Manager.AddColor("NO_SUCH_COLOR", ZKColor(255, 255, 255, 255));
    EXPECT_EQ(m_Manager.GetColor("NO_SUCH_COLOR"), ZKColor(0, 0, 0, 255));
    m_Manager.AddColor("MY_COLOR", ZKColor(9, 8, 7, 6));
    EXPECT_EQ(m_Manager.GetColor("MY_COLOR"), ZKColor(9, 8, 7, 6));
}

// Counted at namespace scope because the cursor callback captures nothing.
int s_CursorDraws = 0;

TEST_F(GUIManagerTest, DrawShowsVisibleTopLevelWindowsThenTheCursor) {
    ZKGUIWindow* pShown = Create(ZK_GUI_WINDOW, "SHOWN", 0, 0, 10, 10);
    ZKGUIWindow* pHidden = Create(ZK_GUI_WINDOW, "HIDDEN", 20, 0, 10, 10);
    pShown->SetStyle(ZK_GUI_STYLE_PANEL);
    pHidden->SetStyle(ZK_GUI_STYLE_PANEL);
    pHidden->Hide();
    m_Manager.SetCursorPos(100, 50);
    m_Manager.Draw();
    std::vector<std::string> calls = m_Render.TakeCalls();
    EXPECT_EQ(calls.front(), "EnableTexturing");
    // The four numbers are the left, bottom, right and top edges, not a size, so the hidden window
    // would show up as 20,0,30,10.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "DrawRect(0,0,10,10,1,0)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "DrawRect(20,0,30,10,1,0)"), 0);
    EXPECT_EQ(calls.back(), "EnableTexturing");   // no cursor yet

    m_Manager.ShowCursor(true);
    // With both windows hidden, the complete call list is the cursor's alone. Its tip is the
    // cursor position (100,50), and the other corners are offsets from it, such as +15,-11 for
    // (115,39).
    pShown->Hide();
    m_Manager.Draw();
    EXPECT_THAT(m_Render.TakeCalls(),
                ElementsAre("EnableTexturing", "DisableTexturing", "SetColor(#404040FF)",
                            "DrawPolygon([(100,50),(115,39),(109,39),(107,34)],4,1,0)", "SetColor(#C0C0C0FF)",
                            "EnableLineSmooth", "DrawLine(100,50,115,39,0)", "DrawLine(115,39,109,39,0)",
                            "DrawLine(109,39,107,34,0)", "DrawLine(107,34,100,50,0)", "DisableLineSmooth",
                            "EnableTexturing"));
    m_Manager.SetCursorDrawCallback([] { ++s_CursorDraws; });
    m_Manager.Draw();
    EXPECT_EQ(s_CursorDraws, 1);
    // The callback replaces the built-in arrow: none of the polygon and line calls remain.
    EXPECT_THAT(m_Render.TakeCalls(), ElementsAre("EnableTexturing"));
}

TEST_F(GUIManagerTest, AMissingFontIsReportedOnceAndSkipsTheText) {
    m_Fonts.Release();   // no font at all
    ZKGUIWindow* pWindow = Create(ZK_GUI_WINDOW, "DLG", 0, 0, 100, 100, nullptr, "Title");
    for (int frame = 0; frame < 3; ++frame) pWindow->Draw();
    const std::string log = zktest::TakeLogText();
    // The first and last match are the same only if the name occurs at most once in three draws.
    // The next check rules out that it is missing altogether.
    EXPECT_EQ(log.find("FONT_BASE_1"), log.rfind("FONT_BASE_1")) << log;
    EXPECT_THAT(log, HasSubstr("Can't select font FONT_BASE_1"));
    EXPECT_EQ(m_Render.CountCalls("DrawText"), 0);
}

}  // namespace
}  // namespace guitest
