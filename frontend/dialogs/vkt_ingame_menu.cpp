#include "frontend/dialogs/vkt_ingame_menu.h"

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "frontend/dialogs/vkt_dialog_controls.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/dialogs/vkt_game_start.h"
#include "frontend/dialogs/vkt_help_pages.h"
#include "frontend/dialogs/vkt_logic_menu.h"
#include "frontend/dialogs/vkt_options_dialogs.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

const VKTDialogKind kInGameMenu = {"INGAMEMENU", "MENU", true, "VKTDLG_INGAMEMENU_TEX", true, ESCAPE_RULE_CLOSES};
// GAME SAVED holds no play of its own: the leave its opening starts does,
// from the store to the main menu, the fade after OK included.
const VKTDialogKind kGameSaved = {"GAMESAVED", "GAME SAVED", true, "VKTDLG_GAMESAVED_TEX"};
// The same dialog when the save failed, titled so in its picture.
const VKTDialogKind kNotSaved = {"GAMESAVED", "NOT SAVED", true, "VKTDLG_NOTSAVED_TEX"};
const int kGameSavedTextSize = 24;

const VKTButtonSpec kInGameMenuButtons[] = {
    {"DLG_INGAMEMENU_BTN_RETURN", "BACK TO GAME", 52, 265, Dialog_InGameMenu_OnReturn},
    {"DLG_INGAMEMENU_BTN_OPTIONS", "OPTIONS", 52, 210, Dialog_InGameMenu_OnOptions},
    {"DLG_INGAMEMENU_BTN_MAINMENU", "MAIN MENU", 52, 155, Dialog_InGameMenu_OnMainMenu},
    {"DLG_INGAMEMENU_BTN_HELP", "HELP", 52, 100, Dialog_InGameMenu_OnHelp},
};


// No level of a new game has begun, or the level could not be loaded: there
// is no game to store.
bool HasNoLevel(const VKTGameWorld& world) {
    return world.Run().Place() == RUN_BEFORE_FIRST_LEVEL || world.Game_IsLevelUnloadable();
}

}  // namespace

void Dialog_InGameMenu_Show(VKTGameWorld& world) {
    auto* pDialog = VKTDialogOpen<VKTDialogInGameMenu>(world, kInGameMenu);
    if (!pDialog) return;
    for (const VKTButtonSpec& button : kInGameMenuButtons) {
        Control_CreateButtonBig(world, pDialog, button.id, button.caption, button.x, button.y, button.onClick);
    }
    world.Layout().DialogCenter(pDialog);
}

void Dialog_InGameMenu_Close(VKTGameWorld& world) { VKTDialogClose(world, kInGameMenu); }

// The dialog promises the game for next time: it is written into the
// profiles file now, not only at the close, so a crash or a power cut before
// then keeps it. A write that fails makes no promise and says so instead,
// under its own title.
void Dialog_GameSaved_Show(VKTGameWorld& world) {
    if (VKTDialogFind(kGameSaved)) return;
    const bool bSaved = world.Game_Save() && world.Profiles().Save(VKT_PROFILES_FILE);
    // The game is lost, or the cascade the store ran to its end lost it: it
    // is left as a lost game is, its score to the table, nothing stored.
    if (world.Game_IsLost()) {
        world.Game_LeaveWithFade(Game_Leave);
        return;
    }
    ZKGUIWindow* pDialog = bSaved ? static_cast<ZKGUIWindow*>(VKTDialogOpen<VKTDialogGameSaved>(world, kGameSaved))
                                  : VKTDialogOpen<VKTDialogNotSaved>(world, kNotSaved);
    if (!pDialog) return;
    if (bSaved) {
        VKTDialogWhiteTexts(world, pDialog,
                            {{"DLG_GAMESAVED_STR1", "NEXT TIME YOU PLAY, YOU", 50, 195},
                             {"DLG_GAMESAVED_STR2", "CAN CHOOSE TO CONTINUE", 55, 175},
                             {"DLG_GAMESAVED_STR3", "FROM WHERE YOU LEFT OFF.", 40, 155}},
                            kGameSavedTextSize);
    } else {
        VKTDialogWhiteTexts(world, pDialog, {{"DLG_GAMESAVED_STR_FAILED", "THE GAME COULD NOT BE SAVED.", 35, 175}},
                            kGameSavedTextSize);
    }
    VKTDialogSmallButtons(world, pDialog, {{"DLG_GAMESAVED_BTN_OK", "OK", 135, 87, Dialog_GameSaved_OnOk}});
    world.Layout().DialogCenter(pDialog);
    // OK is the dialog's only way on: the game is being left.
    world.Run().StartLeave();
}

void Dialog_GameSaved_Close(VKTGameWorld& world) { VKTDialogClose(world, kGameSaved); }

int Dialog_InGameMenu_OnReturn(ZKGUIWindow*, int, int) {
    Dialog_InGameMenu_Close(*g_pGameWorld);
    return 1;
}

int Dialog_InGameMenu_OnOptions(ZKGUIWindow*, int, int) {
    Dialog_InGameMenu_Close(*g_pGameWorld);
    Dialog_Options_Show(*g_pGameWorld);
    return 1;
}

int Dialog_InGameMenu_OnHelp(ZKGUIWindow*, int, int) {
    Dialog_InGameMenu_Close(*g_pGameWorld);
    Dialog_Help_ShowMode(*g_pGameWorld, g_pGameWorld->m_Mode);
    return 1;
}

// LOGIC leaves at once; a QUEST or RELAX game is stored first and says so (on
// the world map between two locations too), unless the world map of a new
// game is open and no level has begun (or its level could not be loaded), or
// the game is lost, already or by the cascade its store runs to its end:
// a lost game is never stored, and its score goes to the table as when its
// banner ends. While a fade runs the click is not taken and the menu stays.
// The level editor's board is never the player's game: the editor leaves at
// once, storing nothing and entering no score.
int Dialog_InGameMenu_OnMainMenu(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    if (world.Fade().IsFading()) return 1;
    Dialog_InGameMenu_Close(world);
    if (world.m_Mode == MODE_LOGIC) {
        Dialog_LogicSolved_Close(world);
        world.Game_LeaveWithFade(Game_Leave);
    } else if (g_bEditorMode || HasNoLevel(world)) {
        world.Game_LeaveWithFade(Game_Leave);
    } else {
        Dialog_GameSaved_Show(world);
    }
    return 1;
}

int Dialog_GameSaved_OnOk(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    if (world.Fade().IsFading()) return 1;
    Dialog_GameSaved_Close(world);
    world.Game_LeaveWithFade(Game_Leave);
    return 1;
}
