#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/board/vkt_game_names.h"

// The player's records. The body below is also the byte layout of a profile in
// "profiles.dat" (little-endian, no padding), so the offsets are checked here.

// The date of earning, as the platform's calendar time record stores it.
struct VKTDateTime {
    uint16_t m_Year, m_Month, m_DayOfWeek, m_Day, m_Hour, m_Minute, m_Second, m_Milliseconds;
};
// All zero: a trophy earned without a date known (a profile's date was no
// date and had to be dropped).
bool VKTIsUndated(const VKTDateTime& date);

struct VKTTrophyRecord {
    int32_t m_bEarned;
    VKTDateTime m_Date;
};

struct VKTSavedCell {
    int32_t m_Kind;   // VKT_KIND_EMPTY or 0..7
    int32_t m_Ice;    // 0..3
    int32_t m_bLock;
};

const int VKT_BONUS_KINDS = 5;
const int VKT_BOARD_CELLS = 100;
const int VKT_LOGIC_LEVELS = 100;

// The running game of one mode as stored when the player leaves it.
struct VKTSavedGame {
    int32_t m_bSaved;
    int32_t m_Bonuses[VKT_BONUS_KINDS];
    int32_t m_LevelIndex;
    float m_PlayTime;
    int32_t m_bBadMove;
    int32_t m_CleanLevels;      // levels in a row without a bad move
    int32_t m_bTrophyAwarded;   // a trophy was awarded in the current level
    int32_t m_bHint;            // QUEST: a hint was used in this location
    VKTSavedCell m_Cells[VKT_BOARD_CELLS];  // board storage order
};

struct VKTProfileBody {
    int32_t m_QuestScore;
    int32_t m_RelaxScore;
    int32_t m_Bonuses[VKT_BONUS_KINDS];
    VKTTrophyRecord m_Trophies[TROPHY_COUNT];
    int32_t m_CrystalsTotal;
    int32_t m_bBoardFlag;       // cleared at load; the board sets it at most once per run
    uint8_t m_LogicSolved[VKT_LOGIC_LEVELS];
    int32_t m_LogicPage;
    int32_t m_LogicLevel;
    int32_t m_bLogicNewPage;
    int32_t m_bLogicHelp;
    float m_RelaxTime;
    int32_t m_RelaxGroups;
    int32_t m_RelaxCrystals;
    VKTSavedGame m_RelaxGame;
    int32_t m_bRelaxHelp;
    VKTSavedGame m_QuestGame;
    int32_t m_QuestProgress;
    int32_t m_QuestCreatures;
    int32_t m_bQuestHelp;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the profile body is stored as in memory");
static_assert(sizeof(VKTDateTime) == 16 && sizeof(VKTTrophyRecord) == 20, "trophy record");
static_assert(sizeof(VKTSavedGame) == 312 * 4, "saved game");
static_assert(offsetof(VKTSavedGame, m_LevelIndex) == 6 * 4 && offsetof(VKTSavedGame, m_bHint) == 11 * 4 &&
                  offsetof(VKTSavedGame, m_Cells) == 12 * 4,
              "saved game fields");
static_assert(sizeof(VKTProfileBody) == 2996, "profile body");
static_assert(offsetof(VKTProfileBody, m_RelaxScore) == 4 && offsetof(VKTProfileBody, m_Bonuses) == 8 &&
                  offsetof(VKTProfileBody, m_Trophies) == 28 && offsetof(VKTProfileBody, m_CrystalsTotal) == 348 &&
                  offsetof(VKTProfileBody, m_bBoardFlag) == 352 && offsetof(VKTProfileBody, m_LogicSolved) == 356 &&
                  offsetof(VKTProfileBody, m_LogicPage) == 456 && offsetof(VKTProfileBody, m_LogicLevel) == 460 &&
                  offsetof(VKTProfileBody, m_bLogicNewPage) == 464 && offsetof(VKTProfileBody, m_bLogicHelp) == 468 &&
                  offsetof(VKTProfileBody, m_RelaxTime) == 472 && offsetof(VKTProfileBody, m_RelaxGroups) == 476 &&
                  offsetof(VKTProfileBody, m_RelaxCrystals) == 480 && offsetof(VKTProfileBody, m_RelaxGame) == 484 &&
                  offsetof(VKTProfileBody, m_bRelaxHelp) == 1732 && offsetof(VKTProfileBody, m_QuestGame) == 1736 &&
                  offsetof(VKTProfileBody, m_QuestProgress) == 2984 &&
                  offsetof(VKTProfileBody, m_QuestCreatures) == 2988 && offsetof(VKTProfileBody, m_bQuestHelp) == 2992,
              "profile body fields");

// Names entered in the game have at most this many characters; longer stored
// names are cut to it.
const size_t VKT_PROFILE_NAME_MAX = 16;

struct VKTProfile : public VKTProfileBody {
    explicit VKTProfile(const std::string& name = "PLAYER");
    std::string m_Name;
};

// A saved game with nothing stored: every cell empty.
void VKTClearSavedGame(VKTSavedGame* pGame, int hint);
// The profile's saved game of QUEST or RELAX; null for another mode or no profile.
VKTSavedGame* VKTSavedGameOf(VKTProfile* pProfile, int mode);

// The longest play time a profile keeps, 100000 hours: the clocks shown from
// it, and their sums, stay within an int.
const float VKT_MAX_PLAY_SECONDS = 3600.0f * 100000.0f;

// A play time as a profile keeps it: not a number, infinite or negative is 0,
// more than the longest is the longest.
float VKTBoundedSeconds(float seconds);

// A counter of the profile (scores, crystals, groups, bonuses, levels) after
// adding to it: held to 0..INT32_MAX instead of wrapping.
int32_t VKTSaturatedAdd(int32_t counter, int32_t amount);
