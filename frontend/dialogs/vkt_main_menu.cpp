/*
 * Builds the main menu from a table of buttons and sends a click on to the screen it stands for.
 * Dialog_MainMenu_Show opens the window, adds the buttons and then places it. The click handlers
 * get no world argument, so they work on g_pGameWorld, which has to be set before a button can be
 * pressed. Achievements alone goes through a fade; the other handlers open their dialog directly.
 */
#include "frontend/dialogs/vkt_main_menu.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_help_pages.h"
#include "frontend/dialogs/vkt_options_dialogs.h"
#include "frontend/dialogs/vkt_quit_dialog.h"
#include "frontend/dialogs/vkt_scores_dialog.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

const VKTDialogKind kMainMenu = {"MAINMENU", "MAIN MENU", false, "VKTDLG_MAINMENU_TEX"};

struct MenuButton {
    const char* id;
    const char* caption;
    int y;
    ZKGUICallback onClick;
};

const int kButtonX = 62;
// One row per button, 60 design units apart from 410 for START down to 110 for QUIT.
// Dialog_MainMenu_OnAchievements names these ids again, so an id changed here has to be changed
// there too.
const MenuButton kButtons[] = {
    {"DLG_MAINMENU_BTN_START", "START GAME", 410, Dialog_MainMenu_OnStart},
    {"DLG_MAINMENU_BTN_ACHIEVEMENTS", "ACHIEVEMENTS", 350, Dialog_MainMenu_OnAchievements},
    {"DLG_MAINMENU_BTN_SCORES", "HIGH SCORES", 290, Dialog_MainMenu_OnScores},
    {"DLG_MAINMENU_BTN_HELP", "HELP", 230, Dialog_MainMenu_OnHelp},
    {"DLG_MAINMENU_BTN_OPTIONS", "OPTIONS", 170, Dialog_MainMenu_OnOptions},
    {"DLG_MAINMENU_BTN_QUIT", "QUIT", 110, Dialog_MainMenu_OnQuit},
};

// The menu stands 10 design pixels right of the screen's centre line and 50
// above the bottom edge.
void PlaceMenu(VKTGameWorld& world, ZKGUIWindow* pMenu) {
    world.Layout().DialogCenter(pMenu);
    const int width = GetStartupParams()->m_Width;
    // Scales the 10 design pixels from the 1024-wide layout and drops the fraction: a width of
    // 1280 gives 12.5, so the shift is 12.
    const int shift = static_cast<int>(static_cast<float>(width * 10) / 1024.0f);
    // Builds on the x that DialogCenter has just set, so the centring has to come first; the
    // centred y is replaced.
    pMenu->SetPosition(pMenu->GetPosition().x + shift, world.Layout().ScaleY(50));
}

// Runs at full black: the achievements screen takes over from the menu.
void ShowAchievements() { g_pGameWorld->FrontEnd().Dialog_Achievements_Show(); }

}  // namespace

void Dialog_MainMenu_Show(VKTGameWorld& world) {
    VKTDialogMainMenu* pMenu = VKTDialogOpen<VKTDialogMainMenu>(world, kMainMenu);
    if (!pMenu) return;
    for (const MenuButton& button : kButtons) {
        Control_CreateButtonBig(world, pMenu, button.id, button.caption, kButtonX, button.y, button.onClick);
    }
    PlaceMenu(world, pMenu);
}

int Dialog_MainMenu_OnStart(ZKGUIWindow*, int, int) {
    Dialog_GameType_Show(*g_pGameWorld);
    return 1;
}

// Help stays usable during the fade; the other buttons come back with the menu.
int Dialog_MainMenu_OnAchievements(ZKGUIWindow*, int, int) {
    VKTDialogArmFade(*g_pGameWorld,
                     {"DLG_MAINMENU_BTN_START", "DLG_MAINMENU_BTN_ACHIEVEMENTS", "DLG_MAINMENU_BTN_SCORES",
                      "DLG_MAINMENU_BTN_OPTIONS", "DLG_MAINMENU_BTN_QUIT"},
                     ShowAchievements);
    return 1;
}

int Dialog_MainMenu_OnScores(ZKGUIWindow*, int, int) {
    Dialog_Scores_Show(*g_pGameWorld);
    return 1;
}

int Dialog_MainMenu_OnHelp(ZKGUIWindow*, int, int) {
    Dialog_HelpLogic_Show(*g_pGameWorld);
    return 1;
}

int Dialog_MainMenu_OnOptions(ZKGUIWindow*, int, int) {
    Dialog_Options_Show(*g_pGameWorld);
    return 1;
}

int Dialog_MainMenu_OnQuit(ZKGUIWindow*, int, int) {
    Dialog_Quit_Show(*g_pGameWorld);
    return 1;
}
