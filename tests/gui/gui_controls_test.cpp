// Push button, check box and edit, driven through the manager.
#include "engine/core/zk_hooks.h"
#include "engine/gui/zk_gui_button.h"
#include "host/input/fake/fake_input.h"
#include "tests/gui/gui_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

namespace guitest {
namespace {

int s_Sounds = 0;
int s_LeftUpResult = 0;

int NoteHandler(ZKGUIWindow* pWindow, int a, int b) {
    g_Events.push_back(pWindow->m_Name + ":handler(" + std::to_string(a) + "," + std::to_string(b) + ")");
    return 1;
}

int LeftUpVote(ZKGUIWindow*, int, int) { return s_LeftUpResult; }

// A focused dialog at (100, 100) with one control of each kind, and a second
// top-level window so that key presses are routed at all.
class GUIControlsTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        s_Sounds = 0;
        g_ZKGameHooks.pButtonClick = [] { ++s_Sounds; };
        Create(ZK_GUI_WINDOW, "OTHER", 600, 400, 100, 100);
        m_pDialog = Create(ZK_GUI_WINDOW, "DLG", 100, 100, 300, 200);
        m_pButton = static_cast<ZKGUIButton*>(Create(ZK_GUI_BUTTON, "DLG_OK", 10, 10, 80, 20, m_pDialog, "OK"));
        m_pCheck = static_cast<ZKGUICheckBox*>(Create(ZK_GUI_CHECKBOX, "DLG_CHECK", 10, 40, 100, 20, m_pDialog, "Sound"));
        m_pEdit = static_cast<ZKGUIEdit*>(Create(ZK_GUI_EDIT, "DLG_EDIT", 10, 70, 160, 20, m_pDialog));
        m_pButton->SetOnClick(NoteHandler);
        m_pCheck->SetOnChange(NoteHandler);
        m_pEdit->SetOnChange(NoteHandler);
        m_Manager.ActivateWindow(m_pDialog);
    }

    ZKGUIWindow* m_pDialog = nullptr;
    ZKGUIButton* m_pButton = nullptr;
    ZKGUICheckBox* m_pCheck = nullptr;
    ZKGUIEdit* m_pEdit = nullptr;
};

TEST_F(GUIControlsTest, AButtonClicksOnAReleaseOverItAfterAPressOnIt) {
    Click(120, 115);
    EXPECT_THAT(g_Events, ElementsAre("DLG_OK:handler(0,0)"));
    EXPECT_EQ(s_Sounds, 1);

    // A release over the button without a press on it does nothing.
    g_Events.clear();
    MoveTo(300, 250);
    Press();
    MoveTo(120, 115);
    Release();
    EXPECT_THAT(g_Events, ElementsAre());
    EXPECT_EQ(s_Sounds, 1);
}

// A tap, or a quick click during a slow frame: press and release read in one frame.
TEST_F(GUIControlsTest, APressAndReleaseReadInOneFrameClick) {
    for (const char* id : {"DLG_OK", "DLG_CHECK"}) {
        const ZKPoint at = m_Manager.FindWindow(id)->GetAbsolutePosition();
        MoveTo(at.x + 10, at.y + 10);
        g_Events.clear();
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80));
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));
        Frame();
        EXPECT_THAT(g_Events, ElementsAre(std::string(id) + ":handler(0,0)")) << id;
    }
    EXPECT_EQ(m_pCheck->IsChecked(), 1);
}

// The press keeps the mouse, so the release reaches the button even off it:
// it must not click there.
TEST_F(GUIControlsTest, APressReleasedOffTheButtonDoesNotClick) {
    MoveTo(120, 115);
    Press();
    MoveTo(300, 250);
    Release();
    MoveTo(120, 115);
    Press();
    Release();
    EXPECT_THAT(g_Events, ElementsAre("DLG_OK:handler(0,0)"));
}

TEST_F(GUIControlsTest, APressCarriedOffAndBackWhileHeldStillClicks) {
    MoveTo(120, 115);
    Press();
    MoveTo(300, 250);   // left with the button held
    MoveTo(121, 115);   // and back, still held
    Release();
    EXPECT_THAT(g_Events, ElementsAre("DLG_OK:handler(0,0)"));
}

TEST_F(GUIControlsTest, APressReleasedElsewhereIsForgottenOnReturn) {
    MoveTo(120, 115);
    Press();
    MoveTo(300, 250);
    Release();          // over the dialog
    MoveTo(120, 115);   // back with the button up
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));   // a stray release
    Frame();
    EXPECT_THAT(g_Events, ElementsAre());
}

TEST_F(GUIControlsTest, ADisabledButtonDoesNotClickAndStaysPressed) {
    MoveTo(120, 115);
    Press();
    m_pButton->Enable(false);
    Release();   // reaches the dialog: a disabled control passes the mouse on
    EXPECT_EQ(m_pButton->OnLButtonUp(10, 5), 0);
    EXPECT_THAT(g_Events, ElementsAre());
    m_pButton->Enable(true);
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));
    Frame();
    EXPECT_THAT(g_Events, ElementsAre("DLG_OK:handler(0,0)"));
}

TEST_F(GUIControlsTest, TheLeftUpCallbackCanVetoTheClick) {
    m_pButton->m_Callbacks[ZK_GUI_CB_LBUTTONUP] = LeftUpVote;
    s_LeftUpResult = 1;
    Click(120, 115);
    EXPECT_THAT(g_Events, ElementsAre());
    s_LeftUpResult = 0;
    Click(121, 115);
    EXPECT_THAT(g_Events, ElementsAre("DLG_OK:handler(0,0)"));
}

TEST_F(GUIControlsTest, AButtonCentresItsCaptionAndSinksItWhilePressed) {
    // "OK" is 2 x 4 + 2 font pixels at 4 screen pixels each: 40 wide.
    const std::vector<std::string> idle = DrawCalls(m_pButton);
    EXPECT_THAT(idle, ElementsAre("DisableTexturing", "SetColor(#E0DFE3E6)", "DrawRect(110,110,190,130,1,0)",
                                  "SetColor(#000000FF)", "EnableLineSmooth", "DrawRect(110,110,190,130,0,0)",
                                  "DisableLineSmooth", "EnableTexturing", "SetColor(#000000FF)", "SetTexture(T1)",
                                  "DrawText(FONT_BASE_1,16,130,112,\"OK\")"));
    MoveTo(120, 115);
    Press();
    EXPECT_THAT(DrawCalls(m_pButton),
                IsSupersetOf({"SetColor(#CCCBCFE6)", "DrawText(FONT_BASE_1,16,131,111,\"OK\")"}));
    // Inactive dialog: the grey caption.
    m_Manager.ActivateWindow(m_Manager.FindWindow("OTHER"));
    EXPECT_THAT(DrawCalls(m_pButton), IsSupersetOf({"SetColor(#808080FF)"}));
}

TEST_F(GUIControlsTest, ACheckBoxTogglesOnACompleteClickOnly) {
    Click(115, 145);
    EXPECT_TRUE(m_pCheck->IsChecked());
    EXPECT_THAT(g_Events, ElementsAre("DLG_CHECK:handler(0,0)"));
    EXPECT_EQ(s_Sounds, 1);
    EXPECT_THAT(DrawCalls(m_pCheck),
                ElementsAre("DisableTexturing", "SetColor(#000000FF)", "EnableLineSmooth",
                            "DrawRect(110,146,120,156,0,0)", "DrawLine(110,146,120,155,0)",
                            "DrawLine(110,155,120,146,0)", "DisableLineSmooth", "EnableTexturing",
                            "SetColor(#000000FF)", "SetTexture(T1)", "DrawText(FONT_BASE_1,16,125,142,\"Sound\")"));

    g_Events.clear();
    m_pCheck->SetChecked(0);
    EXPECT_THAT(g_Events, ElementsAre());
    m_pCheck->Enable(false);
    Click(115, 145);
    EXPECT_FALSE(m_pCheck->IsChecked());
    m_pCheck->Enable(true);
    MoveTo(115, 145);
    Press();
    MoveTo(300, 250);
    Release();
    EXPECT_FALSE(m_pCheck->IsChecked());
    EXPECT_THAT(g_Events, ElementsAre());
}

TEST_F(GUIControlsTest, AnEditTakesPrintableKeysAndBackspace) {
    MoveTo(120, 175);
    Key(42, true);
    Type(30);
    Type(48);
    Key(42, false);
    Type(2);
    Type(57);
    EXPECT_EQ(m_pEdit->GetCaption(), "AB1 ");
    Type(1);    // Escape
    Type(28);   // Return
    Type(200);  // an arrow key
    EXPECT_EQ(m_pEdit->GetCaption(), "AB1 ");
    for (int i = 0; i < 5; ++i) Type(14);
    EXPECT_EQ(m_pEdit->GetCaption(), "");
    // Every release that reaches the edit calls the change handler.
    EXPECT_EQ(g_Events.size(), 1u + 4 + 3 + 5);

    // No length limit in the engine edit.
    m_pEdit->SetCaption(std::string(300, 'x'));
    Type(16);
    EXPECT_EQ(m_pEdit->GetCaption().size(), 301u);
}

// Keys typed faster than the frames reach the edit through the real input
// object in the order typed, each letter with shift as it stood at its press.
TEST_F(GUIControlsTest, KeysTypedBetweenTwoFramesReachAnEditInTheOrderTyped) {
    const int A = host::DIK_A, B = host::DIK_B, SHIFT = host::DIK_LSHIFT;
    const struct {
        const char* what;
        std::vector<std::vector<std::pair<int, bool>>> changesOfEachGap;
        const char* text;
    } rows[] = {
        {"b, a", {{{B, true}, {B, false}, {A, true}, {A, false}}}, "ba"},
        {"a twice", {{{A, true}, {A, false}, {A, true}, {A, false}}}, "aa"},
        {"a, shift down while a is down, b",
         {{{A, true}, {SHIFT, true}, {A, false}, {B, true}, {B, false}, {SHIFT, false}}}, "aB"},
        {"shift held, then b pressed with shift released before it",
         {{{SHIFT, true}}, {{B, true}, {SHIFT, false}, {B, false}}}, "B"},
    };
    MoveTo(120, 175);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        m_pEdit->SetCaption("");
        for (const auto& gap : row.changesOfEachGap) {
            for (const auto& change : gap) host::fake::SetKey(uint8_t(change.first), change.second);
            Frame();
        }
        for (int frame = 0; frame < 8; ++frame) Frame();
        EXPECT_EQ(m_pEdit->GetCaption(), row.text);
    }
}

ZKGUIEdit* s_pEditReadOnClick = nullptr;

int NoteEditOnClick(ZKGUIWindow* pWindow, int, int) {
    g_Events.push_back(pWindow->m_Name + " clicked with \"" + s_pEditReadOnClick->GetCaption() + "\"");
    return 1;
}

// A name typed quickly and OK clicked at once, all between two frames: the
// click waits for the keys, which reach the edit the pointer was on when they
// were typed.
TEST_F(GUIControlsTest, KeysTypedAndThenAClickReachTheEditBeforeTheClick) {
    s_pEditReadOnClick = m_pEdit;
    m_pButton->SetOnClick(NoteEditOnClick);
    MoveTo(120, 175);
    g_Events.clear();
    for (const int code : {host::DIK_T, host::DIK_E, host::DIK_S, host::DIK_S, host::DIK_A}) {
        host::fake::SetKey(uint8_t(code), true);
        host::fake::SetKey(uint8_t(code), false);
    }
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_Y, 54));   // up onto OK, at (120, 116)
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80));
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));
    for (int frame = 0; frame < 12; ++frame) Frame();
    const std::string changed = "DLG_EDIT:handler(0,0)";
    EXPECT_THAT(g_Events, ElementsAre(changed, changed, changed, changed, changed, "DLG_OK clicked with \"tessa\""));
    EXPECT_EQ(m_pEdit->GetCaption(), "tessa");
}

// "ab", c held while the window loses the focus and gets it back (the desktop
// releases it at the loss and presses it again on return), released, "dce".
TEST_F(GUIControlsTest, AKeyHeldOverAFocusChangeTypesItsLetterOnce) {
    const int C = host::DIK_C;
    MoveTo(120, 175);
    Type(host::DIK_A);
    Type(host::DIK_B);
    Key(C, true);
    host::fake::SetKey(C, false);
    host::fake::SetInputFocus(false);
    Frame();
    host::fake::SetInputFocus(true, {C});
    host::fake::SetKey(C, true);
    Frame();
    Frame();
    Key(C, false);
    for (const int code : {int(host::DIK_D), C, int(host::DIK_E)}) Type(code);
    EXPECT_EQ(m_pEdit->GetCaption(), "abcdce");
}

TEST_F(GUIControlsTest, AnEditsKeyUpCallbackCanSwallowTheChange) {
    m_pEdit->m_Callbacks[ZK_GUI_CB_KEYUP] = [](ZKGUIWindow*, int, int) { return 1; };
    MoveTo(120, 175);
    Type(30);
    EXPECT_EQ(m_pEdit->GetCaption(), "a");
    EXPECT_THAT(g_Events, ElementsAre());
}

TEST_F(GUIControlsTest, AnEditDrawsWhiteUnderTheMouseAndItsTextInTheBorderColour) {
    m_pEdit->SetCaption("50% done %d");
    MoveTo(120, 175);
    EXPECT_THAT(DrawCalls(m_pEdit),
                ElementsAre("DisableTexturing", "SetColor(#FFFFFFFF)", "DrawRect(110,170,270,190,1,0)",
                            "SetColor(#000000FF)", "EnableLineSmooth", "DrawRect(110,170,270,190,0,0)",
                            "DisableLineSmooth", "EnableTexturing", "SetTexture(T1)",
                            testing::StartsWith("DrawText(FONT_BASE_1,16,")));
    const std::vector<std::string> calls = DrawCalls(m_pEdit);
    EXPECT_THAT(calls.back(), testing::EndsWith(",172,\"50% done %d\")"));
}

}  // namespace
}  // namespace guitest
