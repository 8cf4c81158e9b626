#pragma once
#include <string>
#include <vector>

#include "game/board/vkt_game_names.h"

class VKTParticleSystem;
class ZKRenderTexture;

// Counters of the current profile that the board raises.
enum VKTProfileCounter {
    COUNTER_QUEST_SCORE = 0,
    COUNTER_RELAX_SCORE,
    COUNTER_CRYSTALS_TOTAL,   // crystals popped over all games
    COUNTER_RELAX_GROUPS,
    COUNTER_RELAX_CRYSTALS,
};

// What a continued game restores: the saved-game block of one mode.
struct VKTSavedBoard {
    int m_LevelIndex;
    int m_Bonuses[5];
    int m_Kinds[100];   // board storage order
    int m_Ice[100];
    int m_Locks[100];
};

// Everything the board asks of the rest of the game. The game world implements
// it; tests pass a fake that records the calls. Without a current profile the
// profile operations do nothing and answer 0.
class VKTBoardHost {
public:
    virtual ~VKTBoardHost() = default;

    virtual int Screen_GetWidth() = 0;
    virtual int Screen_GetHeight() = 0;
    virtual float Timer_GetDeltaSeconds() = 0;        // the world timer's frame seconds
    virtual void Cursor_GetPos(int* pX, int* pY) = 0;  // the GUI cursor, screen pixels
    virtual int Key_IsDown(int code) = 0;              // DirectInput key code

    virtual int World_GetMode() = 0;                   // VKTGameMode
    virtual int World_IsEditorMode() = 0;
    virtual int World_IsBonusArmed() = 0;
    virtual const std::vector<std::string>& LevelList_Get(int mode) = 0;

    // Adds to a VKTProfileCounter and answers the new total.
    virtual int Profile_AddCounter(int counter, int amount) = 0;
    virtual int Profile_GetBonusCount(int kind) = 0;
    virtual void Profile_SetBonusCount(int kind, int count) = 0;
    virtual int Profile_IsLogicSolved(int level) = 0;
    // The saved-game block of QUEST or RELAX, whatever its saved flag says; 0
    // when there is none.
    virtual int SavedGame_Read(int mode, VKTSavedBoard* pOut) = 0;
    // A bad move: bad-move flag 1, clean-level counter and trophy-awarded flag 0.
    virtual void SavedGame_SetBadMove(int mode) = 0;
    // When the clean-level counter is 3 it becomes 0 and the answer is 1.
    virtual int SavedGame_TakeCleanStreak(int mode) = 0;

    // The QUEST progress (highest level index reached) and the first-hint flag.
    virtual int Profile_GetQuestProgress() = 0;
    virtual void Profile_SetQuestProgress(int progress) = 0;
    // When the first-hint flag is 0 it becomes 1 and the answer is 1.
    virtual int Profile_TakeFirstHint() = 0;
    virtual void Profile_SetLogicSolved(int level) = 0;
    // A level finished: clean-level counter + 1, trophy-awarded flag 0.
    virtual void SavedGame_LevelDone(int mode) = 0;
    virtual int SavedGame_IsQuestHintUsed() = 0;
    virtual void World_SetPlayTime(float seconds) = 0;

    virtual void Sound_Play(const char* id) = 0;
    virtual void Trophy_GetStart(int trophy) = 0;       // a VKTTrophy
    // The trophy as Trophy_GetStart grants it, the profile's at once with its
    // date, without a pop-up; a pop-up that runs does not refuse it.
    virtual void Trophy_GetQuietly(int trophy) = 0;
    virtual int Penguin_Release() = 0;                 // 1 when a creature was released
    virtual void Penguins_Celebrate() = 0;
    virtual void IceCube_Break() = 0;
    virtual void Background_Change() = 0;
    virtual void Bonus_Award(int kind, int x, int y) = 0;
    // The fade to black that ends the game.
    virtual void Game_LeaveWithFade() = 0;

    // Particle systems owned by the board.
    // Loads a system with automatic removal and takes it from the particle
    // manager; null when it cannot be loaded (nothing is taken then).
    virtual VKTParticleSystem* Effect_Load(const char* id) = 0;
    virtual void Effect_SetStartPos(VKTParticleSystem* pSystem, float xMin, float yMin, float xMax, float yMax) = 0;
    virtual int Effect_IsFinished(VKTParticleSystem* pSystem) = 0;
    virtual void Effect_Update(VKTParticleSystem* pSystem) = 0;
    virtual void Effect_Render(VKTParticleSystem* pSystem) = 0;
    virtual void Effect_ResetTimers(VKTParticleSystem* pSystem) = 0;
    virtual void Effect_Destroy(VKTParticleSystem* pSystem) = 0;  // clears and frees

    // Textures of the world's maps (VKT_TEXTURES_DIALOG 0, VKT_TEXTURES_GAME 1).
    virtual ZKRenderTexture* Texture_Find(int selector, const char* id) = 0;
    // Makes a dialog-map texture from a picture, or from base + ".jpg" with
    // base + "_alpha.png" as its alpha; null when it cannot be made (logged once).
    virtual ZKRenderTexture* Texture_Make(const char* id, const char* path, int bWithAlpha) = 0;
    virtual void Texture_Unload(int selector, const char* id) = 0;

    // GUI windows by id; a missing window answers 0 / "" and ignores sets.
    virtual int Window_Exists(const char* id) = 0;
    // Absolute position and size; 0 when the window does not exist.
    virtual int Window_GetRect(const char* id, int* pX, int* pY, int* pWidth, int* pHeight) = 0;
    virtual std::string Window_GetCaption(const char* id) = 0;
    virtual void Button_SetType(const char* id, int type) = 0;
    virtual int CheckBox_IsChecked(const char* id) = 0;
    virtual void CheckBox_SetChecked(const char* id, int bChecked) = 0;
    virtual float Slider_GetValue(const char* id) = 0;
    virtual void Slider_SetValue(const char* id, float value) = 0;

    // Panels of the play screen.
    virtual void Control_CreateButtonBonusFly() = 0;   // creates the fly-in button hidden
    // The fly-in button of a won bonus, at screen points.
    virtual void BonusFly_Show(int kind, int x, int y) = 0;
    virtual void BonusFly_Move(int x, int y) = 0;
    virtual void BonusFly_Hide() = 0;
    virtual void Dialog_GameMenuLogic_UpdateLevels() = 0;
    virtual void Dialog_GameMenuLogic_UpdatePages() = 0;
    // The page count after a solved level, recording a newly opened page.
    virtual void Dialog_GameMenuLogic_RefreshPages() = 0;
    virtual void Dialog_LogicSolved_Show() = 0;
    // A QUEST location is finished: the run stands between two locations, and
    // the location's trophy (a VKTTrophy, -1 none) is asked for. The world map
    // and the trophy's pop-up follow once the board's frame is over.
    virtual void Location_Finish(int trophy) = 0;
};
