/*
 * Asks whether to leave the game: both buttons close the dialog, and YES then tells the platform
 * window to quit, so that the main loop can end by itself.
 */
#include "frontend/dialogs/vkt_quit_dialog.h"

#include "engine/platform/zk_window.h"
#include "frontend/dialogs/vkt_dialog_controls.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

const VKTDialogKind kQuit = {"QUIT", "QUIT", true, "VKTDLG_QUIT_TEX"};

// The frame in progress finishes and the loop ends; the shut-down saves the
// profiles.
int Dialog_Quit_OnYes(ZKGUIWindow*, int, int) {
    // Closed first, so the dialog goes away whether or not there is a window to tell; without one,
    // YES does the same as NO.
    Dialog_Quit_Close(*g_pGameWorld);
    if (ZKIWindow* pWindow = GetWindow()) pWindow->Quit();
    return 1;
}

int Dialog_Quit_OnNo(ZKGUIWindow*, int, int) {
    Dialog_Quit_Close(*g_pGameWorld);
    return 1;
}

}  // namespace

void Dialog_Quit_Show(VKTGameWorld& world) {
    auto* pDialog = VKTDialogOpen<VKTDialogQuit>(world, kQuit);
    if (!pDialog) return;
    VKTDialogSmallButtons(world, pDialog,
                          {{"DLG_QUIT_BTN_YES", "YES", 65, 100, Dialog_Quit_OnYes},
                           {"DLG_QUIT_BTN_NO", "NO", 200, 100, Dialog_Quit_OnNo}});
    world.Layout().DialogCenter(pDialog);
}

void Dialog_Quit_Close(VKTGameWorld& world) { VKTDialogClose(world, kQuit); }
