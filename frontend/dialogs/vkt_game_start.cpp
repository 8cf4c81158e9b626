#include "frontend/dialogs/vkt_game_start.h"

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/dialogs/vkt_editor_window.h"
#include "frontend/dialogs/vkt_game_panel.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_help_pages.h"
#include "frontend/dialogs/vkt_ingame_menu.h"
#include "frontend/dialogs/vkt_logic_menu.h"
#include "frontend/dialogs/vkt_options_dialogs.h"
#include "frontend/dialogs/vkt_scores_dialog.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

const int kFreshCreatures = 3;
// Where the QUEST ice cube rests once slid in, and its hidden x off screen.
const int kIceCubeRestX = 770;
const int kIceCubeRestY = 60;
const int kIceCubeHiddenX = 1024;

// The continue dialog still open and NEW GAME not chosen: the stored game goes on.
bool IsContinue(const VKTGameWorld& world) {
    return GetGUIManager()->FindWindow("DLG_CONTINUE") && !world.m_bNewGame;
}

void SetCreaturesAndClock(VKTGameWorld& world) {
    const VKTProfile* pProfile = world.Profiles().Current();
    if (world.m_Mode == MODE_QUEST && pProfile) {
        world.FrontEnd().Penguins_Spawn(pProfile->m_QuestCreatures);
        world.m_PlayTime = pProfile->m_QuestGame.m_PlayTime;
        return;
    }
    world.FrontEnd().Penguins_Spawn(kFreshCreatures);
    world.m_PlayTime = 0.0f;
}

void ShowSidePanel(VKTGameWorld& world) {
    if (world.m_Mode == MODE_LOGIC) Dialog_GameMenuLogic_Show(world);
    else Dialog_GameMenu_Show(world);
}

// The cube shows the saved location's creature and crack, already in place.
void RestoreIceCube(VKTGameWorld& world) {
    const VKTProfile* pProfile = world.Profiles().Current();
    if (!pProfile) return;
    const int level = pProfile->m_QuestGame.m_LevelIndex;
    world.IceCube().Set(level % 5 + 1, level / 5 + 1);
    world.IceCube().PlaceAt(world.Layout().ScreenScaleX(kIceCubeRestX), world.Layout().ScreenScaleY(kIceCubeRestY));
}

// A saved game that cannot be restored gives way to a new one: nothing of it
// (its clock, its ice cube) is taken over.
void StartBoard(VKTGameWorld& world) {
    const VKTGameRules* pRules = VKTGameRules_Choose(world.m_Mode, g_bEditorMode);
    if (IsContinue(world)) {
        if (world.m_pField->StartGame(1, pRules)) {
            if (world.m_Mode == MODE_QUEST) RestoreIceCube(world);
            return;
        }
        world.m_PlayTime = 0.0f;
    }
    world.m_pField->StartGame(0, pRules);
    world.m_pField->LoadLevelByIndex(world.m_Mode == MODE_LOGIC ? LogicMenu_ProfileLevel(world) : 0);
    if (world.m_Mode == MODE_QUEST) world.FrontEnd().Dialog_GameMap_Show();
}

void LoadSnow(const char* id) {
    if (!g_pParticleManager) return;
    g_pParticleManager->DestroyAll();
    g_pParticleManager->Load(id, 0);
}

// A trophy pop-up, an armed bonus and the dialogs that may stand over the
// play screen do not outlive the game.
void EndPlayScreenExtras(VKTGameWorld& world) {
    world.Trophy_End();
    world.m_bBonusArmed = 0;
    GetGUIManager()->ShowCursor(true);
    Dialog_Options_Close(world);
    Dialog_Information_Close(world);
    Dialog_GameSaved_Close(world);
    Dialog_Help_Close(world);
}

void AddRelaxTime(VKTGameWorld& world) {
    VKTProfile* pProfile = world.Profiles().Current();
    if (pProfile) pProfile->m_RelaxTime = VKTBoundedSeconds(pProfile->m_RelaxTime + world.m_PlayTime);
}

// The game is over: its score goes to the table, and the profiles file is
// written at once, so a game continued and lost is not offered again even
// when the program ends before its close.
void EnterQuestScore(VKTGameWorld& world) {
    if (const VKTProfile* pProfile = world.Profiles().Current()) {
        world.Scores().Add(pProfile->m_QuestScore, pProfile);
        world.Profiles().Save(VKT_PROFILES_FILE);
    }
    Dialog_Scores_Show(world);
}

}  // namespace

void Game_Start() {
    VKTGameWorld& world = *g_pGameWorld;
    if (ZKGUIWindow* pMenu = GetGUIManager()->FindWindow("DLG_MAINMENU")) pMenu->Hide();
    Dialog_GameType_Close(world);
    SetCreaturesAndClock(world);
    g_SoundManager.PlayMusic("MUSIC_GAME");
    world.m_bInGame = 1;
    ShowSidePanel(world);
    // After the side panel, which would otherwise cover the editor's tools
    // (the window stands over the LOGIC panel's lower part).
    if (g_bEditorMode) EditorWindow_Show(world);
    if (world.m_pField) StartBoard(world);
    Dialog_Continue_Close(world, true);
    world.m_State = STATE_GAME;
    if (world.m_Mode == MODE_RELAX) world.m_PlayTime = 0.0f;
    LoadSnow("PS_SNOW_GAME");
    Dialog_Help_ShowAtGameStart(world);
}

void Game_Leave() {
    VKTGameWorld& world = *g_pGameWorld;
    if (world.m_pField) {
        world.m_pField->ReleaseQuadTexture();
        world.m_pField->Clear();
    }
    world.m_bInGame = 0;
    Dialog_InGameMenu_Close(world);
    Dialog_GameMenu_Close(world);
    Dialog_GameMenuLogic_Close(world);
    if (ZKGUIWindow* pMenu = GetGUIManager()->FindWindow("DLG_MAINMENU")) pMenu->Show();
    world.m_State = STATE_MAINMENU;
    g_SoundManager.PlayMusic("MUSIC_MENU");
    EndPlayScreenExtras(world);
    if (g_bEditorMode) EditorWindow_Close();
    world.IceCube().PlaceAt(kIceCubeHiddenX, world.IceCube().Y());
    if (world.m_pField) world.m_pField->m_bGameOver = 0;
    LoadSnow("PS_SNOW_MENU");
    if (world.m_Mode == MODE_RELAX) AddRelaxTime(world);
    if (world.m_Mode == MODE_QUEST && !world.m_bLeftFromMenu) EnterQuestScore(world);
    world.m_bLeftFromMenu = 0;
}
