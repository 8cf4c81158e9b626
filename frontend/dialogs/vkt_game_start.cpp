#include "frontend/dialogs/vkt_game_start.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_static.h"
#include "frontend/dialogs/vkt_dialog_controls.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/dialogs/vkt_editor_window.h"
#include "frontend/dialogs/vkt_game_panel.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_help_pages.h"
#include "frontend/dialogs/vkt_ingame_menu.h"
#include "frontend/dialogs/vkt_logic_menu.h"
#include "frontend/dialogs/vkt_options_dialogs.h"
#include "frontend/dialogs/vkt_scores_dialog.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"
#include "game/board/vkt_quest_map.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

const int kFreshCreatures = 3;

// The continue dialog still open and NEW GAME not chosen: the stored game goes on.
bool IsContinue(const VKTGameWorld& world) {
    return GetGUIManager()->FindWindow("DLG_CONTINUE") && !world.m_bNewGame;
}

// QUEST goes on from the stored game's clock (0 in a new game).
void SetClock(VKTGameWorld& world) {
    const VKTProfile* pProfile = world.Profiles().Current();
    world.m_PlayTime = world.m_Mode == MODE_QUEST && pProfile ? pProfile->m_QuestGame.m_PlayTime : 0.0f;
}

void SpawnCreatures(VKTGameWorld& world) {
    const VKTProfile* pProfile = world.Profiles().Current();
    world.FrontEnd().Penguins_Spawn(world.m_Mode == MODE_QUEST && pProfile ? pProfile->m_QuestCreatures
                                                                             : kFreshCreatures);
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
    world.IceCube().Set(WorldMap_StepInLocation(level) + 1, WorldMap_LocationOf(level));
    world.IceCube().PlaceAtRest(world.Layout());
}

const char* ModeName(int mode) { return mode == MODE_QUEST ? "QUEST" : "RELAX"; }

// A continued game takes the stored one, which is then no longer stored. A
// saved game that cannot be restored gives way to a new one, started as NEW
// GAME starts it: nothing of it (its score, bonuses, creatures, clock, ice
// cube) is taken over. A new game resets the mode's progress only once its
// first level has loaded: a game that cannot start changes nothing in the
// profile. The level editor never touches the player's game.
void StartBoard(VKTGameWorld& world) {
    const VKTGameRules* pRules = VKTGameRules_Choose(world.m_Mode, g_bEditorMode);
    if (IsContinue(world)) {
        if (world.m_pField->StartGame(1, pRules)) {
            if (VKTSavedGame* pSaved = VKTSavedGameOf(world.Profiles().Current(), world.m_Mode)) pSaved->m_bSaved = 0;
            if (world.m_Mode == MODE_QUEST) RestoreIceCube(world);
            return;
        }
        GetLog()->Warning("Game_Start() - The saved %s game can't be restored; a new game starts instead.",
                          ModeName(world.m_Mode));
    }
    world.m_pField->StartGame(0, pRules);
    const int level = world.m_Mode == MODE_LOGIC ? LogicMenu_ProfileLevel(world) : 0;
    if (!world.m_pField->LoadLevelByIndex(level)) return;
    if (!g_bEditorMode) {
        GameType_ResetModeProgress(world.Profiles().Current(), world.m_Mode);
        SetClock(world);
    }
    if (world.m_Mode != MODE_QUEST) return;
    world.Run().SetPlace(RUN_BEFORE_FIRST_LEVEL);
    world.FrontEnd().Dialog_GameMap_Show();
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

// The game is over: its score goes to the table, and the profiles file is
// written at once, so a game continued or saved and then lost is not offered
// again even when the program ends before its close.
void EnterQuestScore(VKTGameWorld& world) {
    world.Game_EndLostQuest();
    if (world.Profiles().Current()) world.Profiles().Save(VKT_PROFILES_FILE);
    Dialog_Scores_Show(world);
}

// A message in the look of the information dialog, its lines centred.
const VKTDialogKind kLevelError = {"LEVELERROR", "LEVEL ERROR", true, "VKTDLG_INFORMATION_TEX"};
const int kLevelErrorTextSize = 24;

int Dialog_LevelError_OnOk(ZKGUIWindow*, int, int) {
    Dialog_LevelError_Close(*g_pGameWorld);
    return 1;
}

}  // namespace

void Game_Start() {
    VKTGameWorld& world = *g_pGameWorld;
    if (ZKGUIWindow* pMenu = GetGUIManager()->FindWindow("DLG_MAINMENU")) pMenu->Hide();
    Dialog_GameType_Close(world);
    SetClock(world);
    g_SoundManager.PlayMusic("MUSIC_GAME");
    world.m_bInGame = 1;
    world.Run().Reset();
    ShowSidePanel(world);
    // After the side panel, which would otherwise cover the editor's tools
    // (the window stands over the LOGIC panel's lower part).
    if (g_bEditorMode) EditorWindow_Show(world);
    // The creatures after the board: a stored game that cannot be restored
    // starts anew, with a new game's creatures.
    if (world.m_pField) StartBoard(world);
    SpawnCreatures(world);
    Dialog_Continue_Close(world, true);
    if (world.Game_MustLeaveUnloadableLevel()) {
        Game_Leave();
        return;
    }
    world.m_State = STATE_GAME;
    if (world.m_Mode == MODE_RELAX) world.m_PlayTime = 0.0f;
    world.Game_StartCountdown();
    LoadSnow("PS_SNOW_GAME");
    Dialog_Help_ShowAtGameStart(world);
}

void Game_Leave() {
    VKTGameWorld& world = *g_pGameWorld;
    const bool bLost = world.Game_IsLost();
    const std::string unloadable =
        world.Game_MustLeaveUnloadableLevel() ? world.m_pField->m_UnloadableLevel : std::string();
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
    world.IceCube().PutAway(world.Layout());
    if (world.m_pField) world.m_pField->m_bGameOver = 0;
    LoadSnow("PS_SNOW_MENU");
    if (world.m_Mode == MODE_RELAX) world.Game_AddRelaxTime();
    // Only a lost game enters its score, however it is left, GAME SAVED or
    // not: every other leave has stored the game, had no level to score (the
    // world map of a new game, a level that could not be loaded) or leaves
    // the level editor's board.
    if (world.m_Mode == MODE_QUEST && bLost) EnterQuestScore(world);
    world.Run().Reset();
    if (world.m_pField) world.m_pField->m_UnloadableLevel.clear();
    if (!unloadable.empty()) Dialog_LevelError_Show(world, unloadable);
}

void Game_LeaveUnloadableLevel() {
    VKTGameWorld& world = *g_pGameWorld;
    if (!world.Game_MustLeaveUnloadableLevel() || !world.Game_LeaveWithFade(Game_Leave)) return;
    Dialog_InGameMenu_Close(world);
}

void Dialog_LevelError_Show(VKTGameWorld& world, const std::string& level) {
    auto* pDialog = VKTDialogOpen<VKTDialogInformation>(world, kLevelError);
    if (!pDialog) return;
    const VKTTextLine lines[] = {{"DLG_LEVELERROR_STR1", "THE LEVEL", 0, 205},
                                 {"DLG_LEVELERROR_STR2", level.c_str(), 0, 180},
                                 {"DLG_LEVELERROR_STR3", "CAN'T BE LOADED.", 0, 155}};
    for (const VKTTextLine& line : lines) {
        ZKGUIStatic* pText = VKTDialogWhiteText(world, pDialog, line, kLevelErrorTextSize);
        if (!pText) continue;
        pText->SetCentered(1);
        pText->SetSize(pDialog->GetSize().x, world.Layout().ScaleY(kLevelErrorTextSize));
    }
    VKTDialogSmallButtons(world, pDialog, {{"DLG_LEVELERROR_BTN_OK", "OK", 155, 87, Dialog_LevelError_OnOk}});
    world.Layout().DialogCenter(pDialog);
}

void Dialog_LevelError_Close(VKTGameWorld& world) { VKTDialogClose(world, kLevelError); }
