#pragma once
#include <cstdint>

#define VKT_SCORES_FILE "Data\\Scores.dat"

struct VKTProfile;

// One high-score record, 24 bytes in the file and in memory.
const int VKT_SCORE_NAME_SIZE = 20;
const int VKT_SCORE_COUNT = 10;
struct VKTScoreEntry {
    int32_t m_Score;
    char m_Name[VKT_SCORE_NAME_SIZE];  // zero-terminated within the field
};
static_assert(sizeof(VKTScoreEntry) == 24, "score record");

// The high-score table, lowest score first, and its file "Data\Scores.dat",
// which every change rewrites. A file that is there but cannot be read is never
// replaced; one that was read damaged is kept beside the new one first.
class VKTScores {
public:
    // Missing records keep the default table; a missing file is written with it.
    void Load();
    // Enters a score above the lowest one under the player's name ("Anonymous"
    // without a player) and answers whether it was entered.
    bool Add(int score, const VKTProfile* pPlayer);
    void Sort();

    // Place 0 holds the lowest score.
    const VKTScoreEntry& Entry(int place) const { return m_Entries[place]; }
    // The place of the last entered score counted from the top, -1 none.
    int LastPlace() const { return m_LastPlace; }
    void ClearLastPlace() { m_LastPlace = -1; }

private:
    bool Save();

    VKTScoreEntry m_Entries[VKT_SCORE_COUNT] = {};
    int m_LastPlace = -1;
    bool m_bUnreadableFile = false;  // the file is there but could not be read
    bool m_bDamagedFile = false;     // the file was read damaged and not yet kept
};
