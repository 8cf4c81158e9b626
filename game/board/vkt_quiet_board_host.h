/*
 * Answers the board's host calls with constants or with two members, so a run of the board needs
 * no window, sound, profile or saved game behind it. Nothing passed in is stored: a bonus count or
 * quest progress that the board sets is dropped, and the matching getter goes on returning zero. A
 * derived class overrides the calls it cares about and can reach the mode and the level list
 * directly.
 */
#pragma once
#include <string>
#include <vector>
#include "game/board/vkt_board_host.h"

// A board host with no game around it: a 1024 by 768 screen at 50 frames a
// second, no profile, no windows, no sounds, nothing pressed. Tools that run the
// real board on their own (the level generator, the benchmarks) build on it.
class VKTQuietBoardHost : public VKTBoardHost {
public:
    explicit VKTQuietBoardHost(int mode) : m_Mode(mode) {}

    int Screen_GetWidth() override { return 1024; }
    int Screen_GetHeight() override { return 768; }
    // A fixed step, not measured time: 50 calls advance the board by one second however long they
    // really take.
    float Timer_GetDeltaSeconds() override { return 0.02f; }
    // Far left of and above the 1024 by 768 screen, so the cursor lies over nothing on it. Both
    // pointers are written without a check.
    void Cursor_GetPos(int* pX, int* pY) override { *pX = *pY = -1000; }
    int Key_IsDown(int) override { return 0; }
    int World_GetMode() override { return m_Mode; }
    int World_IsEditorMode() override { return 0; }
    int World_IsBonusArmed() override { return 0; }
    // The argument is ignored: each list asked for is the same member, empty until a derived class
    // fills it.
    const std::vector<std::string>& LevelList_Get(int) override { return m_Levels; }
    // Answers as if the counter had stood at zero: adding 3 gives 3, and adding 3 again still
    // gives 3.
    int Profile_AddCounter(int, int amount) override { return amount; }
    int Profile_GetBonusCount(int) override { return 0; }
    void Profile_SetBonusCount(int, int) override {}
    int Profile_IsLogicSolved(int) override { return 0; }
    int SavedGame_Read(int, VKTSavedBoard*) override { return 0; }
    void SavedGame_SetBadMove(int) override {}
    int SavedGame_TakeCleanStreak(int) override { return 0; }
    int Profile_GetQuestProgress() override { return 0; }
    void Profile_SetQuestProgress(int) override {}
    int Profile_TakeFirstHint() override { return 0; }
    void Profile_SetLogicSolved(int) override {}
    void SavedGame_LevelDone(int) override {}
    int SavedGame_IsQuestHintUsed() override { return 0; }
    void World_SetPlayTime(float) override {}
    void Sound_Play(const char*) override {}
    void Trophy_GetStart(int) override {}
    void Trophy_GetQuietly(int) override {}
    int Penguin_Release() override { return 1; }
    void Penguins_Celebrate() override {}
    void IceCube_Break() override {}
    void Background_Change() override {}
    void Bonus_Award(int, int, int) override {}
    void Game_LeaveWithFade() override {}
    // No effect is ever made; the other effect calls ignore their pointer, so this null can be
    // handed back to them.
    VKTParticleSystem* Effect_Load(const char*) override { return nullptr; }
    void Effect_SetStartPos(VKTParticleSystem*, float, float, float, float) override {}
    // Finished from the start, so code that waits for an effect to end does not wait here.
    int Effect_IsFinished(VKTParticleSystem*) override { return 1; }
    void Effect_Update(VKTParticleSystem*) override {}
    void Effect_Render(VKTParticleSystem*) override {}
    void Effect_ResetTimers(VKTParticleSystem*) override {}
    void Effect_Destroy(VKTParticleSystem*) override {}
    ZKRenderTexture* Texture_Find(int, const char*) override { return nullptr; }
    ZKRenderTexture* Texture_Make(const char*, const char*, int) override { return nullptr; }
    void Texture_Unload(int, const char*) override {}
    int Window_Exists(const char*) override { return 0; }
    // Returns 0 and leaves the four outputs unwritten, so the caller must test the result before
    // reading them.
    int Window_GetRect(const char*, int*, int*, int*, int*) override { return 0; }
    std::string Window_GetCaption(const char*) override { return ""; }
    void Button_SetType(const char*, int) override {}
    int CheckBox_IsChecked(const char*) override { return 0; }
    void CheckBox_SetChecked(const char*, int) override {}
    float Slider_GetValue(const char*) override { return 0.0f; }
    void Slider_SetValue(const char*, float) override {}
    void Control_CreateButtonBonusFly() override {}
    void BonusFly_Show(int, int, int) override {}
    void BonusFly_Move(int, int) override {}
    void BonusFly_Hide() override {}
    void Dialog_GameMenuLogic_UpdateLevels() override {}
    void Dialog_GameMenuLogic_UpdatePages() override {}
    void Dialog_GameMenuLogic_RefreshPages() override {}
    void Dialog_LogicSolved_Show() override {}
    void Location_Finish(int) override {}

protected:
    int m_Mode;
    // Held as a member because LevelList_Get returns a reference, which has to stay valid after
    // the call.
    std::vector<std::string> m_Levels;
};
