/*
 * Carries out what the game board asks of the rest of the game: input, profile and saved-game
 * data, sounds, effects, textures, windows and front-end actions. Most calls pass straight to the
 * world, its front end or a global manager, with the results turned into plain ints, floats and
 * strings. Profile data is reached through the world's current profile, and without one the reads
 * give 0 and the writes do nothing. The saved-game calls work together across a level: a bad move
 * breaks the clean streak, a finished level lengthens it, and taking the streak resets it.
 */
#include "game/world/vkt_world_board_host.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_static.h"
#include "engine/platform/zk_input.h"
#include "engine/render/zk_render_system.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/board/vkt_game_field.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_frontend.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_owned.h"

namespace {

ZKGUIWindow* FindWindow(const char* id) {
    ZKGUIManager* pGUI = GetGUIManager();
    return pGUI ? pGUI->FindWindow(id) : nullptr;
}

template <class T>
T* FindControl(const char* id) {
    // The cast gives null both for a missing window and for one of another control type, so
    // callers need a single test.
    return dynamic_cast<T*>(FindWindow(id));
}

// The fade callback of a game over.
void LeaveGame() {
    // The callback is a plain function with no object to work on, so it reaches the world through
    // the global, which is tested because the call comes later than the request.
    if (g_pGameWorld) g_pGameWorld->FrontEnd().Game_Leave();
}

}  // namespace

int VKTWorldBoardHost::Screen_GetWidth() { return GetStartupParams()->m_Width; }
int VKTWorldBoardHost::Screen_GetHeight() { return GetStartupParams()->m_Height; }
float VKTWorldBoardHost::Timer_GetDeltaSeconds() { return m_World.m_Timer.GetDeltaSeconds(); }

void VKTWorldBoardHost::Cursor_GetPos(int* pX, int* pY) {
    ZKGUIManager* pGUI = GetGUIManager();
    // Without a GUI the cursor is reported far off the screen's top left corner, where it is over
    // nothing on the board.
    const ZKPoint at = pGUI ? pGUI->GetCursorPos() : ZKPoint{-1000, -1000};
    *pX = at.x;
    *pY = at.y;
}

int VKTWorldBoardHost::Key_IsDown(int code) {
    ZKIInput* pInput = GetInput();
    // Only bit 0x80 says that the key is down, and the answer is brought to 0 or 1: 0x81 gives 1,
    // 0x01 gives 0.
    return pInput && (pInput->GetKey(code) & 0x80) ? 1 : 0;
}

int VKTWorldBoardHost::World_GetMode() { return m_World.m_Mode; }
int VKTWorldBoardHost::World_IsEditorMode() { return g_bEditorMode; }
int VKTWorldBoardHost::World_IsBonusArmed() { return m_World.m_bBonusArmed; }

const std::vector<std::string>& VKTWorldBoardHost::LevelList_Get(int mode) {
    // A reference has to be returned for whatever mode comes in, so one outside 0 to 3 gets list
    // 3: both -1 and 4 end there.
    return m_World.m_LevelLists[mode >= 0 && mode < 4 ? mode : 3];
}

// The current profile is asked for on each call and not kept, so a change of profile takes effect
// at once. Callers must expect null.
VKTProfile* VKTWorldBoardHost::Profile() { return m_World.Profiles().Current(); }

VKTSavedGame* VKTWorldBoardHost::SavedGame(int mode) { return VKTSavedGameOf(Profile(), mode); }

int VKTWorldBoardHost::Profile_AddCounter(int counter, int amount) {
    VKTProfile* pProfile = Profile();
    if (!pProfile) return 0;
    // The position in this array is the meaning of the counter argument: 0 is the QUEST score, 2
    // the crystals in total. Reordering it would send the board's amounts to the wrong fields.
    // Addresses are held so that the sum lands in the profile itself.
    int32_t* pCounters[] = {&pProfile->m_QuestScore, &pProfile->m_RelaxScore, &pProfile->m_CrystalsTotal,
                            &pProfile->m_RelaxGroups, &pProfile->m_RelaxCrystals};
    if (counter < 0 || counter >= static_cast<int>(sizeof(pCounters) / sizeof(pCounters[0]))) return 0;
    *pCounters[counter] = VKTSaturatedAdd(*pCounters[counter], amount);
    // The new total is returned. A refused call returns 0, which the caller cannot tell from a
    // total of 0.
    return *pCounters[counter];
}

int VKTWorldBoardHost::Profile_GetBonusCount(int kind) {
    VKTProfile* pProfile = Profile();
    return pProfile && kind >= 0 && kind < VKT_BONUS_KINDS ? pProfile->m_Bonuses[kind] : 0;
}

void VKTWorldBoardHost::Profile_SetBonusCount(int kind, int count) {
    VKTProfile* pProfile = Profile();
    // The count replaces the old one and is stored as it comes; only the kind is checked.
    if (pProfile && kind >= 0 && kind < VKT_BONUS_KINDS) pProfile->m_Bonuses[kind] = count;
}

int VKTWorldBoardHost::Profile_IsLogicSolved(int level) {
    VKTProfile* pProfile = Profile();
    // The level is checked against the array's size before it is used as an index, so a level out
    // of range reads as not solved.
    return pProfile && level >= 0 && level < VKT_LOGIC_LEVELS && pProfile->m_LogicSolved[level] ? 1 : 0;
}

void VKTWorldBoardHost::Profile_SetLogicSolved(int level) {
    VKTProfile* pProfile = Profile();
    if (pProfile && level >= 0 && level < VKT_LOGIC_LEVELS) pProfile->m_LogicSolved[level] = 1;
}

// The block is taken whatever its saved flag says: only a missing profile or
// a mode without a saved game has none.
int VKTWorldBoardHost::SavedGame_Read(int mode, VKTSavedBoard* pOut) {
    const VKTSavedGame* pGame = SavedGame(mode);
    // pOut is left untouched in this case, so the caller must look at the result before using it.
    if (!pGame) return 0;
    pOut->m_LevelIndex = pGame->m_LevelIndex;
    for (int i = 0; i < VKT_BONUS_KINDS; ++i) pOut->m_Bonuses[i] = pGame->m_Bonuses[i];
    // Each saved cell is split into three parallel arrays, where the same index means the same
    // cell.
    for (int i = 0; i < VKT_BOARD_CELLS; ++i) {
        pOut->m_Kinds[i] = pGame->m_Cells[i].m_Kind;
        pOut->m_Ice[i] = pGame->m_Cells[i].m_Ice;
        pOut->m_Locks[i] = pGame->m_Cells[i].m_bLock;
    }
    return 1;
}

void VKTWorldBoardHost::SavedGame_SetBadMove(int mode) {
    VKTSavedGame* pGame = SavedGame(mode);
    if (!pGame) return;
    pGame->m_bBadMove = 1;
    pGame->m_CleanLevels = 0;
    // This clears the same mark that VKTTrophies::Grant tests, so after a bad move it no longer
    // holds back a trophy.
    pGame->m_bTrophyAwarded = 0;
}

int VKTWorldBoardHost::SavedGame_TakeCleanStreak(int mode) {
    VKTSavedGame* pGame = SavedGame(mode);
    // Only a streak of exactly 3 counts, and taking it starts the count anew. It has to be asked
    // for between the third and the fourth clean level: once SavedGame_LevelDone has made it 4,
    // this test no longer matches.
    if (!pGame || pGame->m_CleanLevels != 3) return 0;
    pGame->m_CleanLevels = 0;
    return 1;
}

void VKTWorldBoardHost::SavedGame_LevelDone(int mode) {
    VKTSavedGame* pGame = SavedGame(mode);
    if (!pGame) return;
    pGame->m_CleanLevels = VKTSaturatedAdd(pGame->m_CleanLevels, 1);
    // The award mark belongs to one level, so finishing the level lets the next one give a trophy
    // again.
    pGame->m_bTrophyAwarded = 0;
}

int VKTWorldBoardHost::SavedGame_IsQuestHintUsed() {
    const VKTSavedGame* pGame = SavedGame(MODE_QUEST);
    return pGame && pGame->m_bHint ? 1 : 0;
}

int VKTWorldBoardHost::Profile_GetQuestProgress() {
    VKTProfile* pProfile = Profile();
    return pProfile ? pProfile->m_QuestProgress : 0;
}

void VKTWorldBoardHost::Profile_SetQuestProgress(int progress) {
    if (VKTProfile* pProfile = Profile()) pProfile->m_QuestProgress = progress;
}

int VKTWorldBoardHost::Profile_TakeFirstHint() {
    VKTProfile* pProfile = Profile();
    // The first call for a profile sets the flag and returns 1; later calls find it set and return
    // 0. No profile also means 0, so no hint is shown as the first without a place to remember it.
    if (!pProfile || pProfile->m_bBoardFlag) return 0;
    pProfile->m_bBoardFlag = 1;
    return 1;
}

void VKTWorldBoardHost::World_SetPlayTime(float seconds) { m_World.m_PlayTime = seconds; }

void VKTWorldBoardHost::Sound_Play(const char* id) { g_SoundManager.PlaySample(id); }
void VKTWorldBoardHost::Trophy_GetStart(int trophy) { m_World.Trophy_GetStart(trophy); }
void VKTWorldBoardHost::Trophy_GetQuietly(int trophy) { m_World.Trophy_GetQuietly(trophy); }
int VKTWorldBoardHost::Penguin_Release() { return m_World.FrontEnd().Penguin_Release(); }
void VKTWorldBoardHost::Penguins_Celebrate() { m_World.FrontEnd().Penguins_Celebrate(); }
void VKTWorldBoardHost::IceCube_Break() { m_World.FrontEnd().IceCube_Break(); }
void VKTWorldBoardHost::Background_Change() { m_World.Background_Change(); }

void VKTWorldBoardHost::Bonus_Award(int kind, int x, int y) {
    // The request goes back to the field that the world holds, and is dropped while there is none.
    if (m_World.m_pField) m_World.m_pField->AwardBonus(kind, x, y);
}

// LeaveGame is handed over as the callback and not called here, so leaving waits for the fade.
void VKTWorldBoardHost::Game_LeaveWithFade() { m_World.Game_LeaveWithFade(LeaveGame); }

// The result may be null when the effect cannot be loaded. The Effect_ calls that follow use the
// pointer without a test, apart from Effect_Destroy, which only passes it on, so the board must
// check it first.
VKTParticleSystem* VKTWorldBoardHost::Effect_Load(const char* id) { return VKTTakeParticleSystem(id); }

void VKTWorldBoardHost::Effect_SetStartPos(VKTParticleSystem* pSystem, float xMin, float yMin, float xMax,
                                           float yMax) {
    pSystem->SetStartPos(xMin, yMin, xMax, yMax);
}

int VKTWorldBoardHost::Effect_IsFinished(VKTParticleSystem* pSystem) { return pSystem->m_bFinished ? 1 : 0; }
void VKTWorldBoardHost::Effect_Update(VKTParticleSystem* pSystem) { pSystem->Update(); }
void VKTWorldBoardHost::Effect_Render(VKTParticleSystem* pSystem) { pSystem->Render(); }
void VKTWorldBoardHost::Effect_ResetTimers(VKTParticleSystem* pSystem) { pSystem->ResetTimers(); }
// The address passed on is that of the local parameter. The caller's own pointer is not changed
// and must not be used afterwards.
void VKTWorldBoardHost::Effect_Destroy(VKTParticleSystem* pSystem) { VKTDestroyParticleSystem(&pSystem); }

ZKRenderTexture* VKTWorldBoardHost::Texture_Find(int selector, const char* id) {
    return m_World.Textures().Find(selector, id);
}

ZKRenderTexture* VKTWorldBoardHost::Texture_Make(const char* id, const char* path, int bWithAlpha) {
    const ZKTextureParams params(ZK_FILTER_LINEAR_MIPMAP_LINEAR, ZK_FILTER_LINEAR, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 1);
    // Both ways store into the dialog textures, so Texture_Unload needs that selector to remove
    // what was made here. With alpha, the path is given without its extension.
    if (bWithAlpha) m_World.Textures().LoadWithAlpha(VKT_TEXTURES_DIALOG, path, id, params);
    else m_World.Textures().Load(VKT_TEXTURES_DIALOG, path, id, params);
    // The texture is looked up by id after the load, so the caller gets the one stored under that
    // id, including one that was there before.
    return m_World.Textures().Find(VKT_TEXTURES_DIALOG, id);
}

void VKTWorldBoardHost::Texture_Unload(int selector, const char* id) { m_World.Textures().Unload(selector, id); }

int VKTWorldBoardHost::Window_Exists(const char* id) { return FindWindow(id) ? 1 : 0; }

int VKTWorldBoardHost::Window_GetRect(const char* id, int* pX, int* pY, int* pWidth, int* pHeight) {
    ZKGUIWindow* pWindow = FindWindow(id);
    // None of the four outputs is written when the window is missing; the 0 returned is the only
    // sign.
    if (!pWindow) return 0;
    const ZKPoint at = pWindow->GetAbsolutePosition();
    const ZKPoint size = pWindow->GetSize();
    *pX = at.x;
    *pY = at.y;
    *pWidth = size.x;
    *pHeight = size.y;
    return 1;
}

std::string VKTWorldBoardHost::Window_GetCaption(const char* id) {
    ZKGUIWindow* pWindow = FindWindow(id);
    // A missing window and one with an empty caption give the same empty string; Window_Exists
    // tells them apart.
    return pWindow ? pWindow->GetCaption() : std::string();
}

void VKTWorldBoardHost::Button_SetType(const char* id, int type) { m_World.FrontEnd().Button_SetType(id, type); }

int VKTWorldBoardHost::CheckBox_IsChecked(const char* id) {
    ZKGUICheckBox* pBox = FindControl<ZKGUICheckBox>(id);
    // A missing box, or a window that is not a check box, reads as unchecked.
    return pBox && pBox->IsChecked() ? 1 : 0;
}

void VKTWorldBoardHost::CheckBox_SetChecked(const char* id, int bChecked) {
    if (ZKGUICheckBox* pBox = FindControl<ZKGUICheckBox>(id)) pBox->SetChecked(bChecked);
}

float VKTWorldBoardHost::Slider_GetValue(const char* id) {
    ZKGUISlider* pSlider = FindControl<ZKGUISlider>(id);
    // 0.0 stands for a missing slider as well as for one set to 0.
    return pSlider ? pSlider->GetValue() : 0.0f;
}

void VKTWorldBoardHost::Slider_SetValue(const char* id, float value) {
    if (ZKGUISlider* pSlider = FindControl<ZKGUISlider>(id)) pSlider->SetValue(value);
}

void VKTWorldBoardHost::Control_CreateButtonBonusFly() { m_World.FrontEnd().Control_CreateButtonBonusFly(); }
void VKTWorldBoardHost::BonusFly_Show(int kind, int x, int y) { m_World.FrontEnd().BonusFly_Show(kind, x, y); }
void VKTWorldBoardHost::BonusFly_Move(int x, int y) { m_World.FrontEnd().BonusFly_Move(x, y); }
void VKTWorldBoardHost::BonusFly_Hide() { m_World.FrontEnd().BonusFly_Hide(); }

void VKTWorldBoardHost::Dialog_GameMenuLogic_UpdateLevels() {
    m_World.FrontEnd().Dialog_GameMenuLogic_UpdateLevels();
}

void VKTWorldBoardHost::Dialog_GameMenuLogic_UpdatePages() { m_World.FrontEnd().Dialog_GameMenuLogic_UpdatePages(); }

void VKTWorldBoardHost::Dialog_GameMenuLogic_RefreshPages() {
    // The flag is raised just for the length of this call and is the only difference from
    // Dialog_GameMenuLogic_UpdatePages. Left at 1, it would make later plain updates look like
    // refreshes.
    m_World.m_bLogicPagesRefresh = 1;
    m_World.FrontEnd().Dialog_GameMenuLogic_UpdatePages();
    m_World.m_bLogicPagesRefresh = 0;
}

void VKTWorldBoardHost::Dialog_LogicSolved_Show() { m_World.FrontEnd().Dialog_LogicSolved_Show(); }
void VKTWorldBoardHost::Location_Finish(int trophy) { m_World.Location_Finish(trophy); }
