/*
 * Runs one test body over a table with a row for each dialog, covering its whole life: show, show
 * again, draw, close, and close once more when it is not there. Each row supplies the functions to
 * call and the windows, texture, position and size to expect. The order matters, because textures
 * are counted before the first show and compared after the close. A row without a close function
 * ends halfway through.
 */
#include <functional>

#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_main_menu.h"
#include "frontend/dialogs/vkt_options_dialogs.h"
#include "frontend/dialogs/vkt_profile_dialogs.h"
#include "frontend/dialogs/vkt_quit_dialog.h"
#include "frontend/dialogs/vkt_scores_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

namespace dialogtest {
namespace {

// One row a dialog: how it opens and closes, its windows, its background and
// where it stands on a 1024 x 768 screen.
struct Lifecycle {
    // The window id; its part after "DLG_" also names the test.
    const char* id;
    std::function<void(VKTGameWorld&)> show;
    std::function<void(VKTGameWorld&)> close;  // empty for a dialog that is never closed
    const char* shadeId;                       // "" for none
    const char* textureId;                     // "" for none
    const char* skin;
    // The shaded dialogs stand at half the screen less half their size, each half truncated: for
    // DLG_QUIT, y is 768 / 2 - 255 / 2 = 384 - 127 = 257.
    ZKPoint at, size;
};

const Lifecycle kDialogs[] = {
    {"DLG_MAINMENU", Dialog_MainMenu_Show, {}, "", "VKTDLG_MAINMENU_TEX", "gui\\dlg_mainmenu", {327, 50}, {390, 511}},
    {"DLG_GAMETYPE", Dialog_GameType_Show, Dialog_GameType_Close, "", "", "", {0, 0}, {1024, 768}},
    {"DLG_CONTINUE", Dialog_Continue_Show, [](VKTGameWorld& w) { Dialog_Continue_Close(w, false); },
     "DLG_CONTINUE_DUMMY", "VKTDLG_CONTINUE_TEX", "gui\\dlg_continue", {308, 162}, {408, 445}},
    {"DLG_PROFILE", Dialog_Profile_Show, Dialog_Profile_Close, "DLG_PROFILE_DUMMY", "VKTDLG_PROFILE_TEX",
     "gui\\dlg_profile", {284, 148}, {457, 473}},
    {"DLG_PROFILE_NEW", Dialog_ProfileNew_Show, Dialog_ProfileNew_Close, "DLG_PROFILE_NEW_DUMMY",
     "VKTDLG_NEWPROFILE_TEX", "gui\\dlg_newprofile", {313, 210}, {399, 348}},
    // The question is asked of the player selected in the players list.
    {"DLG_PROFILE_DELETE",
     [](VKTGameWorld& w) {
         // The test calls show twice, so a player is added just when the list is empty.
         if (!w.Profiles().Count()) w.Profiles().Add("ann");
         Dialog_Profile_Show(w);
         Dialog_ProfileDelete_Show(w);
     },
     Dialog_ProfileDelete_Close, "DLG_PROFILE_DELETE_DUMMY",
     "VKTDLG_INFORMATION_TEX", "gui\\dlg_information", {285, 233}, {454, 303}},
    {"DLG_OPTIONS", Dialog_Options_Show, Dialog_Options_Close, "DLG_OPTIONS_DUMMY", "VKTDLG_OPTIONS_TEX",
     "gui\\dlg_options", {257, 129}, {511, 511}},
    {"DLG_INFORMATION", Dialog_Information_Show, Dialog_Information_Close, "DLG_INFORMATION_DUMMY",
     "VKTDLG_INFORMATION_TEX", "gui\\dlg_information", {285, 233}, {454, 303}},
    {"DLG_SCORES", Dialog_Scores_Show, Dialog_Scores_Close, "DLG_SCORES_DUMMY", "VKTDLG_SCORES_TEX",
     "gui\\dlg_highscores", {287, 129}, {450, 511}},
    {"DLG_QUIT", Dialog_Quit_Show, Dialog_Quit_Close, "DLG_QUIT_DUMMY", "VKTDLG_QUIT_TEX", "gui\\dlg_quit",
     {308, 257}, {408, 255}},
};

class DialogLifecycleTest : public DialogTest, public ::testing::WithParamInterface<Lifecycle> {
protected:
    // An empty id counts as no texture, which lets rows without a background use the same checks.
    bool HasTexture(const std::string& id) { return !id.empty() && !TextureLabel(VKT_TEXTURES_DIALOG, id).empty(); }
};

TEST_P(DialogLifecycleTest, ShowsOnceCentredOverItsShadeAndCloseTakesEverythingItMade) {
    const Lifecycle& d = GetParam();
    if (*d.skin) WriteSkin(d.skin);
    const int texturesBefore = TextureCount();
    d.show(*m_pWorld);
    ZKGUIWindow* pDialog = Find(d.id);
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->GetPosition().x, d.at.x);
    EXPECT_EQ(pDialog->GetPosition().y, d.at.y);
    EXPECT_EQ(pDialog->GetSize().x, d.size.x);
    EXPECT_EQ(pDialog->GetSize().y, d.size.y);
    ZKGUIWindow* pShade = *d.shadeId ? Find(d.shadeId) : nullptr;
    EXPECT_EQ(pShade != nullptr, *d.shadeId != 0);
    if (pShade) {
        EXPECT_FALSE(pShade->IsEnabled());
        EXPECT_EQ(m_Manager.GetWindowAt(1, 1, true, true), pShade);
    }

    // An odd position marks the window: a second show that placed it again would lose the 3.
    pDialog->SetPosition(3, 4);
    d.show(*m_pWorld);
    EXPECT_EQ(Find(d.id), pDialog);
    EXPECT_EQ(pDialog->GetPosition().x, 3);
    if (pShade) {
        // From (3, 4) the largest shaded dialog, 511 x 511, ends at (514, 515), so this point lies
        // on the shade. A second shade on top would be found here in place of the first.
        EXPECT_EQ(m_Manager.GetWindowAt(1020, 760, true, true), pShade);
    }

    m_Manager.Draw();
    EXPECT_EQ(HasTexture(d.textureId), *d.textureId != 0);
    // The main menu's row has an empty function, and calling that would throw.
    if (!d.close) return;
    d.close(*m_pWorld);
    EXPECT_EQ(Find(d.id), nullptr);
    if (*d.shadeId) {
        EXPECT_EQ(Find(d.shadeId), nullptr);
    }
    EXPECT_FALSE(HasTexture(d.textureId));
    EXPECT_EQ(TextureCount(), texturesBefore);

    // With the main menu open, closing the absent dialog again must take neither the menu nor any
    // texture.
    Dialog_MainMenu_Show(*m_pWorld);
    m_Manager.Draw();
    const int texturesOpen = TextureCount();
    d.close(*m_pWorld);
    EXPECT_NE(Find("DLG_MAINMENU"), nullptr);
    EXPECT_EQ(TextureCount(), texturesOpen);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLifecycleTest, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<Lifecycle>& info) {
                             // Drops the four characters "DLG_", so DLG_PROFILE_NEW runs as
                             // PROFILE_NEW.
                             return std::string(info.param.id).substr(4);
                         });

}  // namespace
}  // namespace dialogtest
