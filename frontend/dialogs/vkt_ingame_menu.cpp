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

const VKTDialogKind kInGameMenu = {"INGAMEMENU", "MENU", true, "VKTDLG_INGAMEMENU_TEX"};
const VKTDialogKind kGameSaved = {"GAMESAVED", "GAME SAVED", true, "VKTDLG_GAMESAVED_TEX"};

const VKTButtonSpec kInGameMenuButtons[] = {
    {"DLG_INGAMEMENU_BTN_RETURN", "BACK TO GAME", 52, 265, Dialog_InGameMenu_OnReturn},
    {"DLG_INGAMEMENU_BTN_OPTIONS", "OPTIONS", 52, 210, Dialog_InGameMenu_OnOptions},
    {"DLG_INGAMEMENU_BTN_MAINMENU", "MAIN MENU", 52, 155, Dialog_InGameMenu_OnMainMenu},
    {"DLG_INGAMEMENU_BTN_HELP", "HELP", 52, 100, Dialog_InGameMenu_OnHelp},
};

// The side panel's buttons do nothing more once the game is being left.
void DisablePanelButtons() { VKTEnableWindows({"DLG_GAMEMENU_BTN_MENU", "DLG_GAMEMENU_BTN_HINT"}, false); }

bool IsMapOpen() { return GetGUIManager()->FindWindow("DLG_GAMEMAP") != nullptr; }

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

void Dialog_GameSaved_Show(VKTGameWorld& world) {
    auto* pDialog = VKTDialogOpen<VKTDialogGameSaved>(world, kGameSaved);
    if (!pDialog) return;
    VKTDialogWhiteTexts(world, pDialog,
                        {{"DLG_GAMESAVED_STR1", "NEXT TIME YOU PLAY, YOU", 50, 195},
                         {"DLG_GAMESAVED_STR2", "CAN CHOOSE TO CONTINUE", 55, 175},
                         {"DLG_GAMESAVED_STR3", "FROM WHERE YOU LEFT OFF.", 40, 155}},
                        24);
    VKTDialogSmallButtons(world, pDialog, {{"DLG_GAMESAVED_BTN_OK", "OK", 135, 87, Dialog_GameSaved_OnOk}});
    world.Layout().DialogCenter(pDialog);
    world.Game_Save();
    // The dialog promises the game for next time: it is written now, not
    // only at the close, so a crash or a power cut before then keeps it.
    world.Profiles().Save(VKT_PROFILES_FILE);
    world.m_bLeftFromMenu = 1;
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

// LOGIC leaves at once; a QUEST or RELAX level is stored first and says so,
// unless the world map is open and no level has begun.
int Dialog_InGameMenu_OnMainMenu(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    Dialog_InGameMenu_Close(world);
    if (world.m_Mode == MODE_LOGIC) {
        Dialog_LogicSolved_Close(world);
        DisablePanelButtons();
        world.Fade().Start(Game_Leave);
    } else if (IsMapOpen()) {
        world.m_bLeftFromMenu = 1;
        world.Fade().Start(Game_Leave);
    } else {
        Dialog_GameSaved_Show(world);
    }
    return 1;
}

int Dialog_GameSaved_OnOk(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    Dialog_GameSaved_Close(world);
    DisablePanelButtons();
    world.Fade().Start(Game_Leave);
    return 1;
}
