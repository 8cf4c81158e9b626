/*
 * Opens, closes and fade-arms dialogs through the shared kit, using two made-up dialog kinds: a
 * modal one with a shade window behind it and a plain one without. The tests look windows up by id
 * in the window manager and count clicks on a single button to learn which window received the
 * input. The counter is shared by the whole file because the button takes a plain function, so
 * SetUp has to clear it before each test.
 */
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "tests/widgets/widget_fixture.h"

namespace widgettest {
namespace {

// The name PROBE gives the window ids DLG_PROBE and, for the shade of a modal kind,
// DLG_PROBE_DUMMY.
const VKTDialogKind kModal = {"PROBE", "PROBE", true, "VKTDLG_QUIT_TEX"};
const VKTDialogKind kPlain = {"BACK", "BACK", false, "VKTDLG_MAINMENU_TEX"};

int s_Clicks = 0;
// The comma operator counts the click but returns 1, whatever the count is.
int CountClick(ZKGUIWindow*, int, int) { return ++s_Clicks, 1; }
void NoAction() {}

class DialogKitTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        s_Clicks = 0;
        WriteSkin("gui\\dlg_quit");
        WriteSkin("gui\\dlg_mainmenu");
        WriteSkin("gui\\btn_big");
    }
    // A plain dialog with one button at its bottom-left corner, as a menu behind a modal dialog.
    VKTDialogMainMenu* OpenBack() {
        VKTDialogMainMenu* pBack = VKTDialogOpen<VKTDialogMainMenu>(*m_pWorld, kPlain);
        Control_CreateButtonBig(*m_pWorld, pBack, "BACK_BTN", "BACK", 0, 0, CountClick);
        return pBack;
    }
    void Click(int x, int y) {
        MoveTo(x, y);
        Press();
        Release();
    }
    ZKGUIWindow* Find(const std::string& id) { return m_Manager.FindWindow(id); }
};

TEST_F(DialogKitTest, ModalDialogLiesOverItsTransparentShadeAtItsLayoutSize) {
    SetScreen(800, 600);
    VKTDialogQuit* pDialog = VKTDialogOpen<VKTDialogQuit>(*m_pWorld, kModal);
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(Find("DLG_PROBE"), pDialog);
    EXPECT_EQ(pDialog->GetCaption(), "PROBE");
    EXPECT_EQ(pDialog->GetSize().x, 318);  // 408 x 800 / 1024, truncated
    EXPECT_EQ(pDialog->GetSize().y, 199);  // 255 x 600 / 768
    m_pWorld->Layout().DialogCenter(pDialog);
    auto* pShade = dynamic_cast<VKTDialogDummy*>(Find("DLG_PROBE_DUMMY"));
    ASSERT_NE(pShade, nullptr);
    EXPECT_EQ(pShade->GetCaption(), "PROBE_DUMMY");
    EXPECT_FALSE(pShade->IsEnabled());
    EXPECT_EQ(pShade->m_ShadeColor.a, 0);
    EXPECT_EQ(pShade->GetSize().x, 800);
    // The centred dialog starts near (241, 200), so (5, 5) can hit just the shade.
    EXPECT_EQ(m_Manager.GetWindowAt(5, 5, true, true), pShade);
    EXPECT_EQ(m_Manager.GetWindowAt(pDialog->GetPosition().x + 5, pDialog->GetPosition().y + 5, true, true), pDialog);
}

TEST_F(DialogKitTest, OpeningAnOpenDialogAgainChangesNothing) {
    VKTDialogQuit* pFirst = VKTDialogOpen<VKTDialogQuit>(*m_pWorld, kModal);
    pFirst->SetPosition(40, 50);
    EXPECT_EQ(VKTDialogOpen<VKTDialogQuit>(*m_pWorld, kModal), nullptr);
    EXPECT_EQ(Find("DLG_PROBE"), pFirst);
    EXPECT_EQ(pFirst->GetPosition().x, 40);
    // The one shade still lies directly under the dialog: the second open made no shade on top.
    EXPECT_EQ(m_Manager.GetWindowAt(1000, 700, true, true), Find("DLG_PROBE_DUMMY"));
}

TEST_F(DialogKitTest, CloseFreesTheBackgroundAndBothWindowsAndAnAbsentDialogIsLeftAlone) {
    OpenBack();
    VKTDialogOpen<VKTDialogQuit>(*m_pWorld, kModal);
    m_Manager.Draw();
    // Counted after a draw, so that the backgrounds of both dialogs are included.
    const int withBoth = TextureCount();
    ASSERT_FALSE(TextureLabel(VKT_TEXTURES_DIALOG, "VKTDLG_QUIT_TEX").empty());

    EXPECT_TRUE(VKTDialogClose(*m_pWorld, kModal));
    EXPECT_EQ(Find("DLG_PROBE"), nullptr);
    EXPECT_EQ(Find("DLG_PROBE_DUMMY"), nullptr);
    EXPECT_EQ(TextureLabel(VKT_TEXTURES_DIALOG, "VKTDLG_QUIT_TEX"), "");
    EXPECT_EQ(TextureCount(), withBoth - 1);

    // Closing the absent dialog reports false and must not touch the plain one, whose window and
    // texture are checked next.
    EXPECT_FALSE(VKTDialogClose(*m_pWorld, kModal));
    EXPECT_NE(Find("DLG_BACK"), nullptr);
    EXPECT_NE(TextureLabel(VKT_TEXTURES_DIALOG, "VKTDLG_MAINMENU_TEX"), "");
    EXPECT_EQ(TextureCount(), withBoth - 1);
}

TEST_F(DialogKitTest, ModalShadeSwallowsClicksOnTheDialogBehindUntilItCloses) {
    OpenBack();
    // Moved to (500, 500) so that the click at (10, 10) meets the shade and not the dialog itself.
    VKTDialogOpen<VKTDialogQuit>(*m_pWorld, kModal)->SetPosition(500, 500);
    Click(10, 10);
    EXPECT_EQ(s_Clicks, 0);
    VKTDialogClose(*m_pWorld, kModal);
    Click(10, 10);
    EXPECT_EQ(s_Clicks, 1);
}

TEST_F(DialogKitTest, ArmingTheFadeDisablesTheButtonsOnlyWhenNoFadeRuns) {
    OpenBack();
    // A fade already running makes the arming fail, and the button then has to stay usable.
    m_pWorld->Fade().Start(NoAction);
    EXPECT_FALSE(VKTDialogArmFade(*m_pWorld, {"BACK_BTN"}, NoAction));
    EXPECT_TRUE(Find("BACK_BTN")->IsEnabled());
    Click(10, 10);
    EXPECT_EQ(s_Clicks, 1);

    // A fresh fade replaces the running one, so the next arming finds none under way.
    m_pWorld->Fade() = VKTFade();
    // An id without a window is skipped and does not make the arming fail.
    EXPECT_TRUE(VKTDialogArmFade(*m_pWorld, {"BACK_BTN", "NO_SUCH_BUTTON"}, NoAction));
    EXPECT_FALSE(Find("BACK_BTN")->IsEnabled());
    EXPECT_EQ(m_pWorld->Fade().Callback(), &NoAction);
    Click(10, 10);
    EXPECT_EQ(s_Clicks, 1);
}

}  // namespace
}  // namespace widgettest
