#pragma once
#include <string>
#include <vector>

#include "game/board/vkt_game_names.h"

class VKTParticleSystem;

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
    virtual int World_IsTrophyPopupShowing() = 0;
    virtual const std::vector<std::string>& LevelList_Get(int mode) = 0;

    // Adds to a VKTProfileCounter and answers the new total.
    virtual int Profile_AddCounter(int counter, int amount) = 0;
    virtual int Profile_GetBonusCount(int kind) = 0;
    virtual void Profile_SetBonusCount(int kind, int count) = 0;
    virtual int Profile_IsLogicSolved(int level) = 0;
    // The saved-game block of QUEST or RELAX; 0 when there is none.
    virtual int SavedGame_Read(int mode, VKTSavedBoard* pOut) = 0;
    // A bad move: bad-move flag 1, clean-level counter and trophy-awarded flag 0.
    virtual void SavedGame_SetBadMove(int mode) = 0;
    // When the clean-level counter is 3 it becomes 0 and the answer is 1.
    virtual int SavedGame_TakeCleanStreak(int mode) = 0;

    virtual void Sound_Play(const char* id) = 0;
    virtual void Trophy_GetStart(int trophy) = 0;       // a VKTTrophy
    virtual int Penguin_Release() = 0;                 // 1 when a creature was released
    virtual void Bonus_Award(int kind, int x, int y) = 0;

    // Particle systems owned by the board.
    virtual int Effect_IsFinished(VKTParticleSystem* pSystem) = 0;
    virtual void Effect_Update(VKTParticleSystem* pSystem) = 0;
    virtual void Effect_Destroy(VKTParticleSystem* pSystem) = 0;  // clears and frees

    // GUI windows by id; a missing window answers 0 / "" and ignores sets.
    virtual int Window_Exists(const char* id) = 0;
    virtual std::string Window_GetCaption(const char* id) = 0;
    virtual void Button_SetType(const char* id, int type) = 0;
    virtual int CheckBox_IsChecked(const char* id) = 0;
    virtual void CheckBox_SetChecked(const char* id, int bChecked) = 0;
    virtual float Slider_GetValue(const char* id) = 0;
    virtual void Slider_SetValue(const char* id, float value) = 0;

    // Panels of the play screen.
    virtual void Control_CreateButtonBonusFly() = 0;   // creates the fly-in button hidden
    virtual void Dialog_GameMenuLogic_UpdateLevels() = 0;
    virtual void Dialog_GameMenuLogic_UpdatePages() = 0;
    virtual void Dialog_LogicSolved_Show() = 0;
};
