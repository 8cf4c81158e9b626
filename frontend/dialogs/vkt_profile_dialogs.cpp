/*
 * Lets the player choose, add and delete profiles through three dialogs built from the same kit.
 * The accepting handlers reach the world through g_pGameWorld, change world.Profiles(), save the
 * file and then close their dialog. A row number in the list box doubles as the profile's index,
 * so the list and the stored profiles must change together and keep the same order. The
 * new-profile and delete dialogs update the list box of the profile dialog, found by id, and the
 * new-profile dialog also works without it on a first run.
 */
#include "frontend/dialogs/vkt_profile_dialogs.h"

#include "frontend/dialogs/vkt_dialog_controls.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "frontend/widgets/vkt_list_box.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

const VKTDialogKind kProfile = {"PROFILE", "PROFILE", true, "VKTDLG_PROFILE_TEX"};
const VKTDialogKind kProfileNew = {"PROFILE_NEW", "PROFILE_NEW", true, "VKTDLG_NEWPROFILE_TEX"};
const VKTDialogKind kProfileDelete = {"PROFILE_DELETE", "PROFILE_DELETE", true, "VKTDLG_INFORMATION_TEX"};

const char* const kListId = "DLG_PROFILE_LISTBOX";
const char* const kDeleteId = "DLG_PROFILE_BTN_DELETE";

// Looked up afresh on each call, so no handler keeps a pointer past the closing of the list
// dialog; callers test the result for null.
VKTListBox* ProfileList() { return VKTFindControl<VKTListBox>(kListId); }

void SaveProfiles(VKTGameWorld& world) { world.Profiles().Save(VKT_PROFILES_FILE); }

// The last profile cannot be deleted.
void UpdateDeleteButton(VKTListBox& list) {
    // The test is for exactly one row. An empty list leaves the button enabled, and
    // Dialog_Profile_OnDelete turns that press away with its own count check.
    if (ZKGUIWindow* pDelete = GetGUIManager()->FindWindow(kDeleteId)) pDelete->Enable(list.GetItemCount() != 1);
}

int Dialog_Profile_OnOk(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    const VKTListBox* pList = ProfileList();
    // The row is read before the close below takes the list away; -1 stands for no list and fails
    // the range test, leaving the current profile as it was.
    const int row = pList ? pList->GetSelectedIndex() : -1;
    if (row >= 0 && row < world.Profiles().Count()) world.Profiles().Select(row);
    SaveProfiles(world);
    Dialog_Profile_Close(world);
    return 1;
}

// Leaves the current profile unselected anew, but does not undo profiles added or deleted
// meanwhile: those were saved when they happened.
int Dialog_Profile_OnCancel(ZKGUIWindow*, int, int) {
    Dialog_Profile_Close(*g_pGameWorld);
    return 1;
}

int Dialog_Profile_OnNew(ZKGUIWindow*, int, int) {
    Dialog_ProfileNew_Show(*g_pGameWorld);
    return 1;
}

int Dialog_Profile_OnDelete(ZKGUIWindow*, int, int) {
    const VKTListBox* pList = ProfileList();
    if (pList && pList->GetItemCount() > 0) Dialog_ProfileDelete_Show(*g_pGameWorld);
    return 1;
}

// A profile made from the list dialog is shown there as its last row,
// selected; it becomes current only when the list is accepted.
void ShowNewProfileInList(const std::string& name) {
    VKTListBox* pList = ProfileList();
    if (!pList) return;
    pList->AddItem(name);
    pList->SetSelectedIndex(pList->GetItemCount() - 1);
    // Going from one row to two makes DELETE available again.
    UpdateDeleteButton(*pList);
}

int Dialog_ProfileNew_OnOk(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    ZKGUIWindow* pEdit = GetGUIManager()->FindWindow("DLG_PROFILE_NEW_EDIT");
    // The edit's submit also lands here, so a disabled ACCEPT button does not keep an empty name
    // out; this test does, and the dialog stays open.
    if (!pEdit || pEdit->GetCaption().empty()) return 1;
    const std::string name = pEdit->GetCaption();
    world.Profiles().Add(name);
    // On a first run there is no list to accept, so the profile at index 0 becomes current at
    // once. The flag must be read before Dialog_ProfileNew_Close clears it.
    if (!world.m_bFirstRun) ShowNewProfileInList(name);
    else if (world.Profiles().Count() > 0) world.Profiles().Select(0);
    SaveProfiles(world);
    Dialog_ProfileNew_Close(world);
    return 1;
}

int Dialog_ProfileNew_OnCancel(ZKGUIWindow*, int, int) {
    Dialog_ProfileNew_Close(*g_pGameWorld);
    return 1;
}

// The current index keeps naming the profile it named; when that profile is
// the one removed, the list's new selection becomes current.
void FollowDeletion(VKTProfiles& profiles, int removed, int selected) {
    // Treats the current index as one counted before the removal. With row 1 removed, current 3
    // becomes 2, current 1 becomes the list's selection, and current 0 stays.
    const int current = profiles.CurrentIndex();
    if (current > removed) profiles.Select(current - 1);
    else if (current == removed) profiles.Select(selected);
}

// Removes the selected row from the profiles first and from the list only if that succeeded, so
// row numbers and profile indices stay in step.
int Dialog_ProfileDelete_OnYes(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    VKTListBox* pList = ProfileList();
    const int count = pList ? pList->GetItemCount() : 0;
    const int row = pList ? pList->GetSelectedIndex() : -1;
    if (row >= 0 && row < count) {
        // Removing the last row would leave the selection past the end, so it moves up first: with
        // 4 rows and row 3 selected, it goes to 2.
        if (row == count - 1) pList->SetSelectedIndex(count - 2);
        if (world.Profiles().Delete(row)) {
            pList->DeleteItem(row);
            FollowDeletion(world.Profiles(), row, pList->GetSelectedIndex());
            SaveProfiles(world);
        }
    }
    Dialog_ProfileDelete_Close(world);
    // The list belongs to the profile dialog, not to the question just closed, so it is still
    // there to be counted.
    if (pList) UpdateDeleteButton(*pList);
    return 1;
}

int Dialog_ProfileDelete_OnNo(ZKGUIWindow*, int, int) {
    Dialog_ProfileDelete_Close(*g_pGameWorld);
    return 1;
}

}  // namespace

void Dialog_Profile_Show(VKTGameWorld& world) {
    auto* pDialog = VKTDialogOpen<VKTDialogProfile>(world, kProfile);
    if (!pDialog) return;
    VKTDialogSmallButtons(world, pDialog,
                          {{"DLG_PROFILE_BTN_OK", "ACCEPT", 85, 105, Dialog_Profile_OnOk},
                           {"DLG_PROFILE_BTN_CANCEL", "CANCEL", 220, 105, Dialog_Profile_OnCancel},
                           {"DLG_PROFILE_BTN_NEW", "NEW", 85, 165, Dialog_Profile_OnNew},
                           {kDeleteId, "DELETE", 220, 165, Dialog_Profile_OnDelete}});
    VKTListBox* pList = Control_CreateListBox(world, pDialog, kListId, "PLAYERS LIST", 50, 240);
    if (pList) {
        const VKTProfiles& profiles = world.Profiles();
        // Rows are added in profile order; the accept and delete handlers rely on this when they
        // use a row as a profile index.
        for (int i = 0; i < profiles.Count(); ++i) pList->AddItem(profiles.At(i).m_Name);
        // Starting on the current profile makes an immediate ACCEPT choose the same one again.
        pList->SetSelectedIndex(profiles.CurrentIndex());
        UpdateDeleteButton(*pList);
    }
    world.Layout().DialogCenter(pDialog);
}

void Dialog_Profile_Close(VKTGameWorld& world) { VKTDialogClose(world, kProfile); }

void Dialog_ProfileNew_Show(VKTGameWorld& world) {
    auto* pDialog = VKTDialogOpen<VKTDialogProfileNew>(world, kProfileNew);
    if (!pDialog) return;
    VKTDialogWhiteTexts(world, pDialog,
                        {{"DLG_PROFILE_NEW_STR1", "ENTER YOUR NAME TO", 65, 245},
                         {"DLG_PROFILE_NEW_STR2", "CREATE A NEW PROFILE", 55, 222}},
                        26);
    if (VKTEditProfileName* pEdit = Control_CreateEditProfileName(world, pDialog, "DLG_PROFILE_NEW_EDIT", "", 55, 173))
        pEdit->SetOnSubmit(Dialog_ProfileNew_OnOk);
    VKTDialogSmallButtons(world, pDialog,
                          {{"DLG_PROFILE_NEW_BTN_OK", "ACCEPT", 65, 95, Dialog_ProfileNew_OnOk},
                           {"DLG_PROFILE_NEW_BTN_CANCEL", "CANCEL", 200, 95, Dialog_ProfileNew_OnCancel}});
    // The edit starts with an empty caption, so there is nothing to accept yet.
    VKTEnableWindows({"DLG_PROFILE_NEW_BTN_OK"}, false);
    // A first run has no profile to fall back on: one must be made.
    if (world.m_bFirstRun) VKTEnableWindows({"DLG_PROFILE_NEW_BTN_CANCEL"}, false);
    world.Layout().DialogCenter(pDialog);
}

void Dialog_ProfileNew_Close(VKTGameWorld& world) {
    // The menu is shown only when a dialog was really closed during a first run. Clearing the flag
    // afterwards keeps a later close from showing the menu again.
    if (!VKTDialogClose(world, kProfileNew) || !world.m_bFirstRun) return;
    world.FrontEnd().MainMenu_Show();
    world.m_bFirstRun = 0;
}

// The question names the player YES removes: the list's selected row.
void Dialog_ProfileDelete_Show(VKTGameWorld& world) {
    const VKTListBox* pList = ProfileList();
    const int row = pList ? pList->GetSelectedIndex() : -1;
    // Checked against the profiles, not the list, because At(row) below reads from them.
    if (row < 0 || row >= world.Profiles().Count()) return;
    auto* pDialog = VKTDialogOpen<VKTDialogInformation>(world, kProfileDelete);
    if (!pDialog) return;
    const int textSize = 22;
    VKTDialogWhiteTexts(world, pDialog,
                        {{"DLG_PROFILE_DELETE_STR1", "ALL INFORMATION AND SAVED GAMES", 40, 210},
                         {"DLG_PROFILE_DELETE_STR3", "WILL BE REMOVED. ARE YOU SURE", 51, 170},
                         {"DLG_PROFILE_DELETE_STR4", "YOU WANT TO DELETE THIS PROFILE?", 34, 150}},
                        textSize);
    // Held in a local so that the pointer from c_str() stays valid through the call below.
    const std::string owner = std::string("OF ") + world.Profiles().At(row).m_Name;
    // The name's width is not known beforehand, so this line starts at x 0, spans the whole dialog
    // and is centred. Its y of 190 puts it between the first line at 210 and the third at 170.
    if (ZKGUIStatic* pOwner =
            VKTDialogWhiteText(world, pDialog, {"DLG_PROFILE_DELETE_STR2", owner.c_str(), 0, 190}, textSize)) {
        pOwner->SetCentered(1);
        pOwner->SetSize(pDialog->GetSize().x, world.Layout().ScaleY(textSize));
    }
    VKTDialogSmallButtons(world, pDialog,
                          {{"DLG_PROFILE_DELETE_BTN_YES", "YES", 90, 88, Dialog_ProfileDelete_OnYes},
                           {"DLG_PROFILE_DELETE_BTN_NO", "NO", 225, 88, Dialog_ProfileDelete_OnNo}});
    world.Layout().DialogCenter(pDialog);
}

void Dialog_ProfileDelete_Close(VKTGameWorld& world) { VKTDialogClose(world, kProfileDelete); }
