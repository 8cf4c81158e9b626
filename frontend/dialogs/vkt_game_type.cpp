/*
 * Lets the player pick a mode and, for a mode with a stored game, asks whether to go on with it or
 * start anew. A mode click either arms the fade to Game_Start or opens the continue dialog, whose
 * CONTINUE GAME and NEW GAME buttons arm the same fade. The choice travels to Game_Start in the
 * world's m_Mode and m_bNewGame, so the handlers that arm the fade set them once it has been
 * accepted. The click handlers do not change the profile; the reset of its progress stands apart
 * in GameType_ResetModeProgress.
 */
#include "frontend/dialogs/vkt_game_type.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_manager.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/dialogs/vkt_game_start.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

const VKTDialogKind kGameType = {"GAMETYPE", "GAME TYPE", false, nullptr};
const VKTDialogKind kContinue = {"CONTINUE", "CONTINUE", true, "VKTDLG_CONTINUE_TEX"};

struct Title {
    const char* id;
    const char* caption;
    int x;
    int y;
};

const int kTitleTextSize = 42;
const Title kTitles[] = {
    {"DLG_GAMETYPE_TITLE", "SELECT GAME TYPE", 680, 680},
    {"DLG_GAMETYPE_TITLE_LOGIC", "LOGIC", 297, 597},
    {"DLG_GAMETYPE_TITLE_QUEST", "QUEST", 547, 597},
    {"DLG_GAMETYPE_TITLE_RELAX", "RELAX", 797, 597},
};

// The mode is handed to the control, while a click picks the mode through its own callback, so the
// two must agree within a row.
struct ModeButton {
    const char* id;
    const char* caption;
    int x;
    ZKGUICallback onClick;
    int mode;
};

const ModeButton kModeButtons[] = {
    {"DLG_GAMETYPE_BTN_LOGIC", "LOGIC", 114, Dialog_GameType_OnLogic, MODE_LOGIC},
    {"DLG_GAMETYPE_BTN_QUEST", "QUEST", 369, Dialog_GameType_OnQuest, MODE_QUEST},
    {"DLG_GAMETYPE_BTN_RELAX", "RELAX", 624, Dialog_GameType_OnRelax, MODE_RELAX},
};

struct ContinueButton {
    const char* id;
    const char* caption;
    int y;
    ZKGUICallback onClick;
};

const ContinueButton kContinueButtons[] = {
    {"DLG_CONTINUE_BTN_CONTINUE", "CONTINUE GAME", 217, Dialog_Continue_OnContinue},
    {"DLG_CONTINUE_BTN_NEW", "NEW GAME", 162, Dialog_Continue_OnNew},
    {"DLG_CONTINUE_BTN_CANCEL", "CANCEL", 107, Dialog_Continue_OnCancel},
};

// The ids that are switched off and on together. A button added to the screen must be listed here
// too, or it stays clickable under the continue dialog. At namespace scope the list's backing
// array lives as long as the program runs.
const std::initializer_list<const char*> kGameTypeButtons = {"DLG_GAMETYPE_BTN_LOGIC", "DLG_GAMETYPE_BTN_QUEST",
                                                             "DLG_GAMETYPE_BTN_RELAX", "DLG_GAMETYPE_BTN_RETURN"};
const std::initializer_list<const char*> kContinueButtonIds = {"DLG_CONTINUE_BTN_CONTINUE", "DLG_CONTINUE_BTN_NEW",
                                                               "DLG_CONTINUE_BTN_CANCEL"};

void ClearBonuses(int32_t* pBonuses) {
    for (int i = 0; i < VKT_BONUS_KINDS; ++i) pBonuses[i] = 0;
}

}  // namespace

// A mode without a saved game slot returns before anything is changed. Bonuses stand twice, in the
// profile itself and in the stored game; both sets are cleared, so neither keeps counts from the
// old game.
void GameType_ResetModeProgress(VKTProfile* pProfile, int mode) {
    VKTSavedGame* pGame = VKTSavedGameOf(pProfile, mode);
    if (!pGame) return;
    ClearBonuses(pProfile->m_Bonuses);
    pGame->m_bSaved = 0;
    ClearBonuses(pGame->m_Bonuses);
    pGame->m_PlayTime = 0.0f;
    pGame->m_bBadMove = 0;
    pGame->m_CleanLevels = 0;
    pGame->m_bTrophyAwarded = 0;
    // QUEST returns here so that the RELAX counters below survive a new QUEST game; it begins with
    // score 0 and 3 creatures.
    if (mode == MODE_QUEST) {
        pProfile->m_QuestScore = 0;
        pProfile->m_QuestCreatures = 3;
        return;
    }
    pProfile->m_RelaxScore = 0;
    pProfile->m_RelaxTime = 0.0f;
    pProfile->m_RelaxGroups = 0;
    pProfile->m_RelaxCrystals = 0;
}

namespace {

// A mode with a saved game asks first; any other starts a new game through
// the fade. The profile changes only once the new game's level has loaded.
void ChooseMode(int mode) {
    VKTGameWorld& world = *g_pGameWorld;
    const VKTSavedGame* pSaved = VKTSavedGameOf(world.Profiles().Current(), mode);
    if (pSaved && pSaved->m_bSaved) {
        // The mode buttons stay off while the question stands over them; Dialog_Continue_Close
        // switches them on again. The mode is set before any fade here, because CONTINUE GAME
        // looks up the stored game by m_Mode.
        VKTEnableWindows(kGameTypeButtons, false);
        world.m_Mode = mode;
        Dialog_Continue_Show(world);
        return;
    }
    // A refused fade leaves m_Mode as it was.
    if (!VKTDialogArmFade(world, kGameTypeButtons, Game_Start)) return;
    world.m_Mode = mode;
}

}  // namespace

void Dialog_GameType_Show(VKTGameWorld& world) {
    // A second call while the screen is open changes nothing. The main menu is hidden rather than
    // closed, so that RETURN TO MENU can show the same window again.
    if (GetGUIManager()->FindWindow(VKTDialogId(kGameType))) return;
    if (ZKGUIWindow* pMenu = GetGUIManager()->FindWindow("DLG_MAINMENU")) pMenu->Hide();
    const ZKStartupParams* pParams = GetStartupParams();
    auto* pScreen = new VKTDialogGameType;
    if (!VKTDialogAttach(world, kGameType, pScreen, {pParams->m_Width, pParams->m_Height})) return;
    // The mode buttons go first: the mode titles stand on their name plates,
    // inside the cards' tops.
    for (const ModeButton& button : kModeButtons) {
        Control_CreateButtonGameType(world, pScreen, button.id, button.caption, button.x, 135, button.onClick,
                                     button.mode);
    }
    for (const Title& title : kTitles) {
        VKTNumberLabel* pLabel =
            Control_CreateNumberLabel(world, pScreen, title.id, nullptr, title.x, title.y, kTitleTextSize);
        if (pLabel) pLabel->SetCaption(title.caption);
    }
    Control_CreateButtonBigScreen(world, pScreen, "DLG_GAMETYPE_BTN_RETURN", "RETURN TO MENU", 380, 62,
                                  Dialog_GameType_OnReturn);
    world.Layout().DialogCenter(pScreen);
}

void Dialog_GameType_Close(VKTGameWorld& world) { VKTDialogClose(world, kGameType); }

void Dialog_Continue_Show(VKTGameWorld& world) {
    VKTDialogContinue* pDialog = VKTDialogOpen<VKTDialogContinue>(world, kContinue);
    if (!pDialog) return;
    for (const ContinueButton& button : kContinueButtons) {
        Control_CreateButtonBig(world, pDialog, button.id, button.caption, 75, button.y, button.onClick);
    }
    world.Layout().DialogCenter(pDialog);
    // Continuing is the default answer until NEW GAME sets the flag to 1.
    world.m_bNewGame = 0;
}

void Dialog_Continue_Close(VKTGameWorld& world, bool closeGameType) {
    // With no continue dialog open the call ends here, leaving the mode buttons and the game-type
    // screen as they are.
    if (!VKTDialogClose(world, kContinue)) return;
    if (closeGameType) {
        Dialog_GameType_Close(world);
        return;
    }
    VKTEnableWindows(kGameTypeButtons, true);
}

int Dialog_GameType_OnLogic(ZKGUIWindow*, int, int) {
    // LOGIC bypasses ChooseMode, so it starts without asking about a stored game.
    if (VKTDialogArmFade(*g_pGameWorld, kGameTypeButtons, Game_Start)) g_pGameWorld->m_Mode = MODE_LOGIC;
    return 1;
}

int Dialog_GameType_OnQuest(ZKGUIWindow*, int, int) {
    ChooseMode(MODE_QUEST);
    return 1;
}

int Dialog_GameType_OnRelax(ZKGUIWindow*, int, int) {
    ChooseMode(MODE_RELAX);
    return 1;
}

int Dialog_GameType_OnReturn(ZKGUIWindow*, int, int) {
    Dialog_GameType_Close(*g_pGameWorld);
    if (ZKGUIWindow* pMenu = GetGUIManager()->FindWindow("DLG_MAINMENU")) pMenu->Show();
    return 1;
}

int Dialog_Continue_OnContinue(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    if (!VKTDialogArmFade(world, kContinueButtonIds, Game_Start)) return 1;
    world.m_bNewGame = 0;
    // The stored game stays stored until it has begun again (the game start
    // takes it): a close in the fade keeps it.
    if (const VKTSavedGame* pSaved = VKTSavedGameOf(world.Profiles().Current(), world.m_Mode)) {
        // The clock is to go on from the stored time; without a stored game the world's time stays
        // as it is.
        world.m_PlayTime = pSaved->m_PlayTime;
    }
    return 1;
}

int Dialog_Continue_OnNew(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    if (!VKTDialogArmFade(world, kContinueButtonIds, Game_Start)) return 1;
    // The click leaves the stored game untouched and just marks the coming game as new.
    world.m_bNewGame = 1;
    return 1;
}

int Dialog_Continue_OnCancel(ZKGUIWindow*, int, int) {
    // Passing false keeps the game-type screen open with its buttons on again, so another mode can
    // be chosen.
    Dialog_Continue_Close(*g_pGameWorld, false);
    return 1;
}
