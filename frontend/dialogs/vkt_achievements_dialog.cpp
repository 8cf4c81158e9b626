/*
 * Switches to the trophy screen and back, with m_bInGame choosing between the game and the main
 * menu in both directions. Show hides the screen being left, creates the button, sets the state
 * and loads the pictures. A click on the button arms a fade whose callback runs Close, which
 * undoes those steps. m_bInGame must therefore keep its value between the two, or the wrong screen
 * would come back.
 */
#include "frontend/dialogs/vkt_achievements_dialog.h"

#include <cstdio>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_render_system.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/widgets/vkt_controls.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_owned.h"

namespace {

const char* const kButtonId = "DLG_ACHIEVEMENTS_BTN_CLOSE";
const char* const kShelfId = "VKTDLG_ACHIEVEMENTS_TEX";
const char* const kMainMenuId = "DLG_MAINMENU";
const char* const kGameMapId = "DLG_GAMEMAP";
const char* const kGameWindows[] = {"DLG_GAMEMENU",      "DLG_GAMEMENU_RELAXRATING", "DLG_GAMEMENU_TIMER",
                                    "DLG_GAMEMENULOGIC", "DLG_GAMEMENULOGIC2",       "DLG_GAMEMENULOGIC_SOLVED"};

// Loading and unloading both build the id here, so the two always match: 7 gives
// VKT_TROPHY_TEX_07.
std::string TrophyPictureId(int n) {
    char id[32];
    snprintf(id, sizeof(id), "VKT_TROPHY_TEX_%02d", n);
    return id;
}

void ShowWindow(const char* id, bool show) {
    ZKGUIWindow* pWindow = GetGUIManager()->FindWindow(id);
    // A window that does not exist is passed over, so the whole list of game windows can be used
    // whichever of them are open.
    if (!pWindow) return;
    if (show) {
        pWindow->Show();
    } else {
        pWindow->Hide();
    }
}

void ShowGameWindows(bool show) {
    for (const char* id : kGameWindows) ShowWindow(id, show);
}

// The comet is placed by the screen's update; until then it stands nowhere.
void StartComet(VKTGameWorld& world) {
    VKTParticleSystem* pComet = VKTTakeParticleSystem("PS_TROPHY_SHOW");
    if (pComet) {
        pComet->SetStartPos(-1.0f, -1.0f, -1.0f, -1.0f);
    } else {
        GetLog()->Error("Can't load particle system for Dialog_Achievements_Show");
    }
    // Called even when the load failed; the pointer is then null.
    world.Trophies().StartComet(pComet);
}

// The game's windows step aside and the map closes, to come back on the way
// out while the run still stands on it.
void EnterFromGame(VKTGameWorld& world) {
    ShowGameWindows(false);
    StartComet(world);
    if (GetGUIManager()->FindWindow(kGameMapId)) world.FrontEnd().Dialog_GameMap_Close();
    g_SoundManager.PlaySample("SND_TROPHYGET_ROOM");
}

void LeaveToGame(VKTGameWorld& world) {
    ShowGameWindows(true);
    world.Trophy_End();
    world.Trophies().EndComet();
    // Goes by where the run stands now, not by whether EnterFromGame closed a map.
    if (world.Run().IsOnMap()) world.FrontEnd().Dialog_GameMap_Show();
}

void LeaveToMainMenu() {
    if (!GetGUIManager()->FindWindow(kMainMenuId)) return;
    ShowWindow(kMainMenuId, true);
    // VKTDialogArmFade disables the buttons it is given and does not enable them again, so the
    // screen returned to has to do it.
    VKTEnableWindows({"DLG_MAINMENU_BTN_START", "DLG_MAINMENU_BTN_ACHIEVEMENTS", "DLG_MAINMENU_BTN_SCORES",
                      "DLG_MAINMENU_BTN_OPTIONS", "DLG_MAINMENU_BTN_QUIT"},
                     true);
}

// The shelf first: without it the trophies have nowhere to stand.
void LoadPictures(VKTGameWorld& world) {
    const ZKTextureParams params;
    VKTTextureMaps& textures = world.Textures();
    textures.LoadWithAlpha(VKT_TEXTURES_DIALOG, "gui\\dlg_achievements", kShelfId, params);
    if (!textures.Find(VKT_TEXTURES_DIALOG, kShelfId)) return;
    for (int n = 0; n < TROPHY_COUNT; ++n) {
        char path[32];
        snprintf(path, sizeof(path), "gui\\trophy\\trophy_%02d", n);
        textures.LoadWithAlpha(VKT_TEXTURES_DIALOG, path, TrophyPictureId(n), params);
    }
}

void ReleasePictures(VKTGameWorld& world) {
    VKTTextureMaps& textures = world.Textures();
    // Goes through every id, even if LoadPictures stopped at a missing shelf. The first two ids in
    // the list below are not loaded by LoadPictures but are dropped with the rest.
    for (int n = 0; n < TROPHY_COUNT; ++n) textures.Unload(VKT_TEXTURES_DIALOG, TrophyPictureId(n));
    for (const char* id : {"VKT_TROPHY_TEX_NEWTEXT", "VKT_TROPHY_TEX_SHOWGETTING", kShelfId}) {
        textures.Unload(VKT_TEXTURES_DIALOG, id);
    }
}

// The fade takes a function without arguments, so the world comes from the global.
void CloseAtBlack() { Dialog_Achievements_Close(*g_pGameWorld); }

}  // namespace

void Dialog_Achievements_Show(VKTGameWorld& world) {
    if (world.m_bInGame) {
        EnterFromGame(world);
    } else {
        ShowWindow(kMainMenuId, false);
    }
    // The button has no parent dialog, which is why Close has to destroy it by its own id.
    Control_CreateButtonBigScreen(world, nullptr, kButtonId, world.m_bInGame ? "RETURN TO GAME" : "MAIN MENU", 389,
                                  10, Dialog_Achievements_OnClose);
    world.m_State = STATE_ACHIEVEMENTS;
    // The pop-up is over once the shelf is entered, whether or not its
    // pictures load: its shade would only keep clicks from the button.
    ZKGUIManager* pGUI = GetGUIManager();
    if (pGUI->FindWindow("DLG_TROPHY_DUMMY")) pGUI->DestroyWindow("DLG_TROPHY_DUMMY");
    LoadPictures(world);
}

int Dialog_Achievements_OnClose(ZKGUIWindow*, int, int) {
    // While another fade is running this arms nothing, so a second click cannot queue a second
    // Close. The click is answered with 1 either way.
    VKTDialogArmFade(*g_pGameWorld, {kButtonId}, CloseAtBlack);
    return 1;
}

void Dialog_Achievements_Close(VKTGameWorld& world) {
    if (!world.m_bInGame) LeaveToMainMenu();
    GetGUIManager()->DestroyWindow(kButtonId);
    // Set before LeaveToGame, so ending the trophy and reopening the map already run in the game
    // state.
    world.m_State = world.m_bInGame ? STATE_GAME : STATE_MAINMENU;
    if (world.m_bInGame) LeaveToGame(world);
    // Last, once the button is gone and the state no longer names this screen.
    ReleasePictures(world);
}
