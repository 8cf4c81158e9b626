#include "frontend/dialogs/vkt_game_start.h"

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

// The continue dialog still open and NEW GAME not chosen: the stored game goes on.
bool IsContinue(VKTGameWorld& world) {
    return GetGUIManager()->FindWindow("DLG_CONTINUE") && !world.m_bNewGame;
}

void StartBoard(VKTGameWorld& world) {
    const VKTGameRules* pRules = VKTGameRules_Choose(world.m_Mode, g_bEditorMode);
    if (IsContinue(world)) {
        world.m_pField->StartGame(1, pRules);
        return;
    }
    world.m_pField->StartGame(0, pRules);
    const VKTProfile* pProfile = world.Profiles().Current();
    world.m_pField->LoadLevelByIndex(world.m_Mode == MODE_LOGIC && pProfile ? pProfile->m_LogicLevel : 0);
}

}  // namespace

void Game_Start() {
    VKTGameWorld& world = *g_pGameWorld;
    if (ZKGUIWindow* pMenu = GetGUIManager()->FindWindow("DLG_MAINMENU")) pMenu->Hide();
    Dialog_GameType_Close(world);
    const VKTProfile* pProfile = world.Profiles().Current();
    world.m_PlayTime = world.m_Mode == MODE_QUEST && pProfile ? pProfile->m_QuestGame.m_PlayTime : 0.0f;
    g_SoundManager.PlayMusic("MUSIC_GAME");
    world.m_bInGame = 1;
    if (world.m_pField) StartBoard(world);
    Dialog_Continue_Close(world, true);
    world.m_State = STATE_GAME;
    if (g_pParticleManager) {
        g_pParticleManager->DestroyAll();
        g_pParticleManager->Load("PS_SNOW_GAME", 0);
    }
}
