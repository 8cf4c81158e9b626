// Settling the moment for a store: the board is run the way play would run
// it until it is at rest, out of sight and out of earshot.
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"

namespace {

const float kSettleStep = 0.02f;
// Two minutes of play: far longer than any chain with its refills.
const int kSettleMaxSteps = 6000;

// The game as play sees it, at a fixed step, with nothing new shown or heard:
// no sound plays and no particle system, texture or window is made, while the
// windows that stand are read and set as in play (the bonus slot a won bonus
// flies to, the LOGIC panel's marks). A trophy is the profile's without its
// pop-up, and a won bonus flies without its icon. Everything the game keeps
// goes through to the game itself.
class VKTSettleHost : public VKTBoardHost {
public:
    explicit VKTSettleHost(VKTBoardHost& play) : m_Play(play) {}

    int Screen_GetWidth() override { return m_Play.Screen_GetWidth(); }
    int Screen_GetHeight() override { return m_Play.Screen_GetHeight(); }
    float Timer_GetDeltaSeconds() override { return kSettleStep; }
    void Cursor_GetPos(int* pX, int* pY) override { m_Play.Cursor_GetPos(pX, pY); }
    int Key_IsDown(int code) override { return m_Play.Key_IsDown(code); }
    int World_GetMode() override { return m_Play.World_GetMode(); }
    int World_IsEditorMode() override { return m_Play.World_IsEditorMode(); }
    int World_IsBonusArmed() override { return m_Play.World_IsBonusArmed(); }
    const std::vector<std::string>& LevelList_Get(int mode) override { return m_Play.LevelList_Get(mode); }

    int Profile_AddCounter(int counter, int amount) override { return m_Play.Profile_AddCounter(counter, amount); }
    int Profile_GetBonusCount(int kind) override { return m_Play.Profile_GetBonusCount(kind); }
    void Profile_SetBonusCount(int kind, int count) override { m_Play.Profile_SetBonusCount(kind, count); }
    int Profile_IsLogicSolved(int level) override { return m_Play.Profile_IsLogicSolved(level); }
    int SavedGame_Read(int mode, VKTSavedBoard* pOut) override { return m_Play.SavedGame_Read(mode, pOut); }
    void SavedGame_SetBadMove(int mode) override { m_Play.SavedGame_SetBadMove(mode); }
    int SavedGame_TakeCleanStreak(int mode) override { return m_Play.SavedGame_TakeCleanStreak(mode); }
    int Profile_GetQuestProgress() override { return m_Play.Profile_GetQuestProgress(); }
    void Profile_SetQuestProgress(int progress) override { m_Play.Profile_SetQuestProgress(progress); }
    int Profile_TakeFirstHint() override { return m_Play.Profile_TakeFirstHint(); }
    void Profile_SetLogicSolved(int level) override { m_Play.Profile_SetLogicSolved(level); }
    void SavedGame_LevelDone(int mode) override { m_Play.SavedGame_LevelDone(mode); }
    int SavedGame_IsQuestHintUsed() override { return m_Play.SavedGame_IsQuestHintUsed(); }
    void World_SetPlayTime(float seconds) override { m_Play.World_SetPlayTime(seconds); }

    void Sound_Play(const char*) override {}
    void Trophy_GetStart(int trophy) override { m_Play.Trophy_GetQuietly(trophy); }
    void Trophy_GetQuietly(int trophy) override { m_Play.Trophy_GetQuietly(trophy); }
    int Penguin_Release() override { return m_Play.Penguin_Release(); }
    void Penguins_Celebrate() override { m_Play.Penguins_Celebrate(); }
    void IceCube_Break() override {}
    void Background_Change() override {}
    void Bonus_Award(int kind, int x, int y) override { m_Play.Bonus_Award(kind, x, y); }
    void Game_LeaveWithFade() override { m_Play.Game_LeaveWithFade(); }

    VKTParticleSystem* Effect_Load(const char*) override { return nullptr; }
    void Effect_SetStartPos(VKTParticleSystem*, float, float, float, float) override {}
    int Effect_IsFinished(VKTParticleSystem* pSystem) override { return m_Play.Effect_IsFinished(pSystem); }
    void Effect_Update(VKTParticleSystem*) override {}
    void Effect_Render(VKTParticleSystem*) override {}
    void Effect_ResetTimers(VKTParticleSystem*) override {}
    void Effect_Destroy(VKTParticleSystem* pSystem) override { m_Play.Effect_Destroy(pSystem); }

    ZKRenderTexture* Texture_Find(int selector, const char* id) override { return m_Play.Texture_Find(selector, id); }
    ZKRenderTexture* Texture_Make(const char*, const char*, int) override { return nullptr; }
    void Texture_Unload(int selector, const char* id) override { m_Play.Texture_Unload(selector, id); }

    int Window_Exists(const char* id) override { return m_Play.Window_Exists(id); }
    int Window_GetRect(const char* id, int* pX, int* pY, int* pWidth, int* pHeight) override {
        return m_Play.Window_GetRect(id, pX, pY, pWidth, pHeight);
    }
    std::string Window_GetCaption(const char* id) override { return m_Play.Window_GetCaption(id); }
    void Button_SetType(const char* id, int type) override { m_Play.Button_SetType(id, type); }
    int CheckBox_IsChecked(const char* id) override { return m_Play.CheckBox_IsChecked(id); }
    void CheckBox_SetChecked(const char* id, int bChecked) override { m_Play.CheckBox_SetChecked(id, bChecked); }
    float Slider_GetValue(const char* id) override { return m_Play.Slider_GetValue(id); }
    void Slider_SetValue(const char* id, float value) override { m_Play.Slider_SetValue(id, value); }

    void Control_CreateButtonBonusFly() override {}
    void BonusFly_Show(int, int, int) override {}
    void BonusFly_Move(int, int) override {}
    void BonusFly_Hide() override {}
    void Dialog_GameMenuLogic_UpdateLevels() override { m_Play.Dialog_GameMenuLogic_UpdateLevels(); }
    void Dialog_GameMenuLogic_UpdatePages() override { m_Play.Dialog_GameMenuLogic_UpdatePages(); }
    void Dialog_GameMenuLogic_RefreshPages() override { m_Play.Dialog_GameMenuLogic_RefreshPages(); }
    void Dialog_LogicSolved_Show() override {}
    void Location_Finish(int trophy) override { m_Play.Location_Finish(trophy); }

private:
    VKTBoardHost& m_Play;
};

}  // namespace

bool VKTGameField::Settle() {
    VKTBoardHost* pPlay = m_pHost;
    VKTSettleHost quiet(*pPlay);
    m_pHost = &quiet;
    bool bAtRest = false;
    for (int step = 0; step < kSettleMaxSteps && !bAtRest; ++step) {
        if (m_bFlyingIn || m_bFlyingOut) bAtRest = true;
        else bAtRest = SettleStep(kSettleStep);
    }
    m_pHost = pPlay;
    if (!bAtRest) {
        GetLog()->Error("VKTGameField::Settle() - The board is not at rest after %d steps; it is kept as it stands.",
                        kSettleMaxSteps);
    }
    return bAtRest;
}
