/*
 * Plays through the profile dialogs: making the first profile, choosing one from the list, adding
 * and deleting. Each test fills the world's profiles or leaves them empty, opens a dialog and
 * works it by clicks and keys. The outcome is then compared in up to three places: the list box on
 * screen, the profiles in the world and the profiles file. Rows and profiles share one index,
 * which is what lets a selected row stand for a profile.
 */
#include "frontend/dialogs/vkt_profile_dialogs.h"
#include "frontend/widgets/vkt_list_box.h"
#include "tests/dialogs/dialog_player.h"

namespace dialogtest {
namespace {

const int kKeyBackspace = 14, kKeyReturn = 28;

class ProfileDialogPlayerTest : public DialogPlayerTest {
protected:
    // Looks the list up anew at each call, so no pointer outlives a closed dialog. The result is
    // null when the dialog is not open or the control is not a list box.
    VKTListBox* List() { return dynamic_cast<VKTListBox*>(Find("DLG_PROFILE_LISTBOX")); }
    std::vector<std::string> WorldNames() {
        std::vector<std::string> names;
        for (int i = 0; i < m_pWorld->Profiles().Count(); ++i) names.push_back(m_pWorld->Profiles().At(i).m_Name);
        return names;
    }
};

// On a first run a profile has to be made: CANCEL is disabled, and the main menu is asked for only
// once the name is accepted.
TEST_F(ProfileDialogPlayerTest, FirstRunMakesTheFirstProfileByKeysAndThenBuildsTheMainMenu) {
    m_pWorld->m_bFirstRun = 1;
    Dialog_ProfileNew_Show(*m_pWorld);
    EXPECT_FALSE(IsEnabled("DLG_PROFILE_NEW_BTN_OK"));
    EXPECT_FALSE(IsEnabled("DLG_PROFILE_NEW_BTN_CANCEL"));
    // Neither a click on the disabled CANCEL nor Return on an empty name may close the dialog.
    ClickOn("DLG_PROFILE_NEW_BTN_CANCEL");
    Key(kKeyReturn);
    EXPECT_TRUE(IsOpen("DLG_PROFILE_NEW"));

    Type("jo");
    EXPECT_TRUE(IsEnabled("DLG_PROFILE_NEW_BTN_OK"));
    // Two backspaces take back both letters of "jo", and OK must follow the text back to disabled.
    Key(kKeyBackspace);
    Key(kKeyBackspace);
    EXPECT_FALSE(IsEnabled("DLG_PROFILE_NEW_BTN_OK"));
    EXPECT_EQ(m_FrontEnd.mainMenuShows, 0);

    Type("ann");
    Key(kKeyReturn);
    EXPECT_FALSE(IsOpen("DLG_PROFILE_NEW"));
    EXPECT_FALSE(IsOpen("DLG_PROFILE_NEW_DUMMY"));
    EXPECT_EQ(m_FrontEnd.mainMenuShows, 1);
    EXPECT_EQ(m_pWorld->m_bFirstRun, 0);
    EXPECT_EQ(m_pWorld->Profiles().CurrentIndex(), 0);
    // Only "ann" is expected: had a letter of "jo" survived, the stored name would be longer.
    const SavedProfiles saved = ReadSavedProfiles();
    EXPECT_EQ(saved.names, std::vector<std::string>{"ann"});
    EXPECT_EQ(saved.current, 0);
}

TEST_F(ProfileDialogPlayerTest, ListShowsTheProfilesWithTheCurrentOneSelected) {
    struct Case {
        std::vector<std::string> names;
        int current;
        int selected;
        bool deleteEnabled;
    };
    const Case cases[] = {
        {{"ann", "bob", "cid"}, 1, 1, true},
        {{"ann", "bob"}, -1, 0, true},  // no current profile: the first row stays selected
        {{"ann"}, 0, 0, false},         // the last profile cannot be deleted
    };
    for (const Case& c : cases) {
        // The dialog is reopened for each case over a fresh list; otherwise the names of the case
        // before would still be counted.
        m_pWorld->Profiles() = VKTProfiles();
        MakeProfiles(c.names, c.current);
        Dialog_Profile_Show(*m_pWorld);
        ASSERT_NE(List(), nullptr);
        EXPECT_EQ(List()->GetItemCount(), int(c.names.size()));
        EXPECT_EQ(List()->GetSelectedIndex(), c.selected);
        EXPECT_EQ(IsEnabled("DLG_PROFILE_BTN_DELETE"), c.deleteEnabled) << c.names.size();
        Dialog_Profile_Close(*m_pWorld);
    }
}

TEST_F(ProfileDialogPlayerTest, AcceptMakesTheSelectedRowCurrentAndSavesCancelChangesNothing) {
    MakeProfiles({"ann", "bob", "cid"}, 0);
    Dialog_Profile_Show(*m_pWorld);
    // Row 2 is selected but not accepted, so the current index has to stay 0. No file is expected
    // either, which also shows that MakeProfiles itself saves nothing.
    List()->SetSelectedIndex(2);
    ClickOn("DLG_PROFILE_BTN_CANCEL");
    EXPECT_FALSE(IsOpen("DLG_PROFILE"));
    EXPECT_EQ(m_pWorld->Profiles().CurrentIndex(), 0);
    EXPECT_FALSE(ReadSavedProfiles().loaded);

    Dialog_Profile_Show(*m_pWorld);
    List()->SetSelectedIndex(2);
    ClickOn("DLG_PROFILE_BTN_OK");
    EXPECT_FALSE(IsOpen("DLG_PROFILE"));
    EXPECT_FALSE(IsOpen("DLG_PROFILE_DUMMY"));
    EXPECT_EQ(m_pWorld->Profiles().CurrentIndex(), 2);
    EXPECT_EQ(ReadSavedProfiles().current, 2);
}

// Adding and choosing are separate steps: the new row is selected and saved at once, yet only the
// list's own OK would make it current.
TEST_F(ProfileDialogPlayerTest, NewProfileFromTheListIsItsSelectedLastRowButNotCurrent) {
    MakeProfiles({"ann"}, 0);
    Dialog_Profile_Show(*m_pWorld);
    EXPECT_FALSE(IsEnabled("DLG_PROFILE_BTN_DELETE"));
    ClickOn("DLG_PROFILE_BTN_NEW");
    ASSERT_TRUE(IsOpen("DLG_PROFILE_NEW"));
    EXPECT_TRUE(IsEnabled("DLG_PROFILE_NEW_BTN_CANCEL"));
    // The list under the new dialog takes no click.
    ClickOn("DLG_PROFILE_BTN_CANCEL");
    EXPECT_TRUE(IsOpen("DLG_PROFILE"));

    Type("bob");
    ClickOn("DLG_PROFILE_NEW_BTN_OK");
    EXPECT_FALSE(IsOpen("DLG_PROFILE_NEW"));
    EXPECT_EQ(List()->GetItemCount(), 2);
    EXPECT_EQ(List()->GetSelectedIndex(), 1);
    // With two profiles one may go, so DELETE, disabled while "ann" was alone, has to come alive
    // without the list being reopened.
    EXPECT_TRUE(IsEnabled("DLG_PROFILE_BTN_DELETE"));
    // Unlike on a first run, a profile made from the list must not ask for the main menu again.
    EXPECT_EQ(m_FrontEnd.mainMenuShows, 0);
    // The parentheses keep the macro from splitting its arguments at the comma between the names.
    EXPECT_EQ(ReadSavedProfiles().names, (std::vector<std::string>{"ann", "bob"}));

    // CANCEL drops the selection of row 1, but "bob" stays; both the world and the file still name
    // "ann", index 0, as current.
    ClickOn("DLG_PROFILE_BTN_CANCEL");
    EXPECT_EQ(m_pWorld->Profiles().CurrentIndex(), 0);
    EXPECT_EQ(ReadSavedProfiles().current, 0);
}

// The typed name is dropped with the dialog: the list, the world and the file all stay as they
// were.
TEST_F(ProfileDialogPlayerTest, NewProfileCancelAddsNothing) {
    MakeProfiles({"ann"}, 0);
    Dialog_Profile_Show(*m_pWorld);
    ClickOn("DLG_PROFILE_BTN_NEW");
    Type("bob");
    ClickOn("DLG_PROFILE_NEW_BTN_CANCEL");
    EXPECT_FALSE(IsOpen("DLG_PROFILE_NEW"));
    EXPECT_EQ(List()->GetItemCount(), 1);
    EXPECT_EQ(m_pWorld->Profiles().Count(), 1);
    EXPECT_FALSE(ReadSavedProfiles().loaded);
}

// Removing a row before the current one moves the index down by one: with "cid" current at 2,
// deleting row 0 leaves {"bob", "cid"} and index 1, still "cid". When the current profile itself
// goes, the index stays and names the one that moved up, as 1 goes from "bob" to "cid"; on the
// last row it steps back from 2 to 1. The selected row follows the same rule at the end of the
// list.
TEST_F(ProfileDialogPlayerTest, DeleteKeepsTheCurrentIndexOnTheProfileItNamed) {
    struct Case {
        const char* what;
        int current;
        int selected;
        std::vector<std::string> namesAfter;
        int selectedAfter;
        int currentAfter;
    };
    const Case cases[] = {
        {"last row, current", 2, 2, {"ann", "bob"}, 1, 1},
        {"last row, not current", 1, 2, {"ann", "bob"}, 1, 1},
        {"row before the current one", 2, 0, {"bob", "cid"}, 0, 1},
        {"current first row", 0, 0, {"bob", "cid"}, 0, 0},
        {"current middle row", 1, 1, {"ann", "cid"}, 1, 1},
        {"row after the current one", 0, 1, {"ann", "cid"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pWorld->Profiles() = VKTProfiles();
        MakeProfiles({"ann", "bob", "cid"}, c.current);
        Dialog_Profile_Show(*m_pWorld);
        List()->SetSelectedIndex(c.selected);
        ClickOn("DLG_PROFILE_BTN_DELETE");
        ASSERT_TRUE(IsOpen("DLG_PROFILE_DELETE"));
        ClickOn("DLG_PROFILE_DELETE_BTN_YES");
        EXPECT_FALSE(IsOpen("DLG_PROFILE_DELETE"));
        EXPECT_FALSE(IsOpen("DLG_PROFILE_DELETE_DUMMY"));
        EXPECT_EQ(WorldNames(), c.namesAfter);
        EXPECT_EQ(List()->GetItemCount(), 2);
        EXPECT_EQ(List()->GetSelectedIndex(), c.selectedAfter);
        EXPECT_EQ(m_pWorld->Profiles().CurrentIndex(), c.currentAfter);
        // Two profiles are left in every case, so another delete must still be possible.
        EXPECT_TRUE(IsEnabled("DLG_PROFILE_BTN_DELETE"));
        const SavedProfiles saved = ReadSavedProfiles();
        EXPECT_EQ(saved.names, c.namesAfter);
        EXPECT_EQ(saved.current, c.currentAfter);
        Dialog_Profile_Close(*m_pWorld);
    }
}

// The question names the player that YES removes, whichever row is selected,
// and a name is shown as typed, never read as a format.
TEST_F(ProfileDialogPlayerTest, TheDeleteQuestionNamesTheSelectedPlayer) {
    MakeProfiles({"ann", "100%s bob", "cid"}, 0);
    Dialog_Profile_Show(*m_pWorld);
    // Row 0 comes last on purpose for the delete below: the selection rests there, so YES has to
    // remove "ann". NO closes the question after each round and leaves the rows in place.
    for (int row : {1, 2, 0}) {
        SCOPED_TRACE(row);
        List()->SetSelectedIndex(row);
        ClickOn("DLG_PROFILE_BTN_DELETE");
        ASSERT_TRUE(IsOpen("DLG_PROFILE_DELETE"));
        ZKGUIWindow* pOwner = Find("DLG_PROFILE_DELETE_STR2");
        ASSERT_NE(pOwner, nullptr);
        EXPECT_EQ(pOwner->GetCaption(), "OF " + m_pWorld->Profiles().At(row).m_Name);
        EXPECT_EQ(Find("DLG_PROFILE_DELETE_STR1")->GetCaption(), "ALL INFORMATION AND SAVED GAMES");
        EXPECT_EQ(Find("DLG_PROFILE_DELETE_STR4")->GetCaption(), "YOU WANT TO DELETE THIS PROFILE?");
        ClickOn("DLG_PROFILE_DELETE_BTN_NO");
    }
    ClickOn("DLG_PROFILE_BTN_DELETE");
    ClickOn("DLG_PROFILE_DELETE_BTN_YES");
    EXPECT_EQ(WorldNames(), (std::vector<std::string>{"100%s bob", "cid"})) << "the player named is the one removed";
}

// The current "bob" at index 1 is the row deleted, which leaves "ann" alone and current at 0.
TEST_F(ProfileDialogPlayerTest, DeletingDownToOneProfileDisablesDeleteAndNoKeepsEverything) {
    MakeProfiles({"ann", "bob"}, 1);
    Dialog_Profile_Show(*m_pWorld);
    ClickOn("DLG_PROFILE_BTN_DELETE");
    ClickOn("DLG_PROFILE_DELETE_BTN_NO");
    EXPECT_FALSE(IsOpen("DLG_PROFILE_DELETE"));
    EXPECT_EQ(m_pWorld->Profiles().Count(), 2);
    // No file after NO shows that nothing was written, not merely that the count is unchanged.
    EXPECT_FALSE(ReadSavedProfiles().loaded);

    ClickOn("DLG_PROFILE_BTN_DELETE");
    ClickOn("DLG_PROFILE_DELETE_BTN_YES");
    EXPECT_EQ(WorldNames(), std::vector<std::string>{"ann"});
    EXPECT_EQ(m_pWorld->Profiles().CurrentIndex(), 0);
    EXPECT_FALSE(IsEnabled("DLG_PROFILE_BTN_DELETE"));
    // A click on the disabled button must not bring the question up, or the last profile could be
    // lost.
    ClickOn("DLG_PROFILE_BTN_DELETE");
    EXPECT_FALSE(IsOpen("DLG_PROFILE_DELETE"));
}

// With no row to act on, DELETE asks nothing, and OK closes the dialog without making up a current
// profile: the index stays -1.
TEST_F(ProfileDialogPlayerTest, DeleteOnAnEmptyListDoesNothing) {
    Dialog_Profile_Show(*m_pWorld);
    ASSERT_EQ(List()->GetItemCount(), 0);
    ClickOn("DLG_PROFILE_BTN_DELETE");
    EXPECT_FALSE(IsOpen("DLG_PROFILE_DELETE"));
    ClickOn("DLG_PROFILE_BTN_OK");
    EXPECT_FALSE(IsOpen("DLG_PROFILE"));
    EXPECT_EQ(m_pWorld->Profiles().CurrentIndex(), -1);
}

}  // namespace
}  // namespace dialogtest
