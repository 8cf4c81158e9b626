/*
 * Gives board code its access to the game through the VKTBoardHost interface, with one
 * VKTGameWorld behind it. The host's only data member is a reference to that world, so it has no
 * cache that could go stale. Calls name their target by plain values such as a mode, a level
 * number or a string id, and flags travel as int rather than bool. Results come back as return
 * values or through output pointers.
 */
#pragma once
#include "game/board/vkt_board_host.h"

// Forward declarations are enough here, because this header uses these types only by reference or
// pointer; code that reaches into them needs the full definitions.
class VKTGameWorld;
struct VKTProfile;
struct VKTSavedGame;

// The world as the board sees it: its screen, timer, cursor and keys, the
// current profile, the sounds, the particle systems, the texture maps, the GUI
// windows and, through the front end, the panels and overlays of the play screen.
class VKTWorldBoardHost : public VKTBoardHost {
public:
    // Only binds the reference, so the world must outlive this host.
    explicit VKTWorldBoardHost(VKTGameWorld& world) : m_World(world) {}

    int Screen_GetWidth() override;
    int Screen_GetHeight() override;
    float Timer_GetDeltaSeconds() override;
    void Cursor_GetPos(int* pX, int* pY) override;
    int Key_IsDown(int code) override;

    int World_GetMode() override;
    int World_IsEditorMode() override;
    int World_IsBonusArmed() override;
    // Returned by reference: a caller that needs the list beyond a later change to it has to take
    // its own copy.
    const std::vector<std::string>& LevelList_Get(int mode) override;

    int Profile_AddCounter(int counter, int amount) override;
    int Profile_GetBonusCount(int kind) override;
    void Profile_SetBonusCount(int kind, int count) override;
    int Profile_IsLogicSolved(int level) override;
    int SavedGame_Read(int mode, VKTSavedBoard* pOut) override;
    void SavedGame_SetBadMove(int mode) override;
    int SavedGame_TakeCleanStreak(int mode) override;
    int Profile_GetQuestProgress() override;
    void Profile_SetQuestProgress(int progress) override;
    int Profile_TakeFirstHint() override;
    void Profile_SetLogicSolved(int level) override;
    void SavedGame_LevelDone(int mode) override;
    int SavedGame_IsQuestHintUsed() override;
    void World_SetPlayTime(float seconds) override;

    void Sound_Play(const char* id) override;
    void Trophy_GetStart(int trophy) override;
    void Trophy_GetQuietly(int trophy) override;
    int Penguin_Release() override;
    void Penguins_Celebrate() override;
    void IceCube_Break() override;
    void Background_Change() override;
    void Bonus_Award(int kind, int x, int y) override;
    void Game_LeaveWithFade() override;

    // Particle systems are passed around as raw pointers. The host has no member that records
    // them, so destroying the host does not free a system that was handed out.
    VKTParticleSystem* Effect_Load(const char* id) override;
    void Effect_SetStartPos(VKTParticleSystem* pSystem, float xMin, float yMin, float xMax, float yMax) override;
    int Effect_IsFinished(VKTParticleSystem* pSystem) override;
    void Effect_Update(VKTParticleSystem* pSystem) override;
    void Effect_Render(VKTParticleSystem* pSystem) override;
    void Effect_ResetTimers(VKTParticleSystem* pSystem) override;
    void Effect_Destroy(VKTParticleSystem* pSystem) override;

    ZKRenderTexture* Texture_Find(int selector, const char* id) override;
    ZKRenderTexture* Texture_Make(const char* id, const char* path, int bWithAlpha) override;
    void Texture_Unload(int selector, const char* id) override;

    // Windows and controls are addressed by id on each call, so the board holds no widget pointer
    // that could dangle when a window goes away.
    int Window_Exists(const char* id) override;
    int Window_GetRect(const char* id, int* pX, int* pY, int* pWidth, int* pHeight) override;
    std::string Window_GetCaption(const char* id) override;
    void Button_SetType(const char* id, int type) override;
    int CheckBox_IsChecked(const char* id) override;
    void CheckBox_SetChecked(const char* id, int bChecked) override;
    float Slider_GetValue(const char* id) override;
    void Slider_SetValue(const char* id, float value) override;

    void Control_CreateButtonBonusFly() override;
    void BonusFly_Show(int kind, int x, int y) override;
    void BonusFly_Move(int x, int y) override;
    void BonusFly_Hide() override;
    void Dialog_GameMenuLogic_UpdateLevels() override;
    void Dialog_GameMenuLogic_UpdatePages() override;
    void Dialog_GameMenuLogic_RefreshPages() override;
    void Dialog_LogicSolved_Show() override;
    void Location_Finish(int trophy) override;

private:
    VKTProfile* Profile();
    // The saved-game block of QUEST or RELAX in the current profile, or null.
    VKTSavedGame* SavedGame(int mode);

    // A reference cannot be rebound, so a host serves one world for its whole life and cannot be
    // assigned; a copy would share the same world.
    VKTGameWorld& m_World;
};
