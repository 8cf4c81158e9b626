/*
 * Keeps the high scores in a fixed array sorted upwards and mirrors it to a file of raw records.
 * Load starts from defaults, lays the whole records of the file over them, repairs bad fields and
 * sorts. Add relies on that order: it replaces the lowest entry, sorts again and saves. Load also
 * sets two flags that steer Save: an unreadable file blocks writing, a damaged one must be copied
 * first.
 */
#include "game/world/vkt_scores.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "game/world/vkt_profile.h"
#include "game/world/vkt_save_log.h"
#include "host/fs/fs.h"

namespace {

// Ten records of 24 bytes make 240.
const size_t kScoresFileSize = sizeof(VKTScoreEntry) * VKT_SCORE_COUNT;

// Place 0 gets 0 and place 9 gets 9000, so the defaults are already in order.
VKTScoreEntry DefaultScore(int place) {
    VKTScoreEntry entry = {};
    entry.m_Score = place * 1000;
    strcpy(entry.m_Name, "Anonymous");
    return entry;
}

// A record whose name fills its field without a terminator was not written by
// the game.
bool NameIsTerminated(const VKTScoreEntry& entry) {
    return memchr(entry.m_Name, '\0', VKT_SCORE_NAME_SIZE) != nullptr;
}

// Scores are sums of points, as the profile's: a negative one (a wrapped sum
// or damaged bytes) is 0.
bool KeepScore(VKTScoreEntry* pEntry, int record) {
    if (pEntry->m_Score >= 0) return true;
    GetLog()->Warning("VKTScores::Load() - %s, record %d: score %d out of range, reset.", VKT_SCORES_FILE, record,
                      pEntry->m_Score);
    pEntry->m_Score = 0;
    return false;
}

}  // namespace

bool VKTScores::Save() {
    if (m_bUnreadableFile) {
        GetLog()->Error("VKTScores::Save() - %s could not be read; it is left as it is.", VKT_SCORES_FILE);
        return false;
    }
    if (m_bDamagedFile) {
        std::string kept, reason;
        if (!host::KeepCopy(VKT_SCORES_FILE, &kept, &reason)) {
            GetLog()->Error("VKTScores::Save() - Can't keep the damaged file %s (%s); it is left as it is.",
                            VKT_SCORES_FILE, reason.c_str());
            return false;
        }
        GetLog()->Warning("VKTScores::Save() - The damaged file %s is kept as %s.", VKT_SCORES_FILE, kept.c_str());
        // Cleared only once the copy exists: a failed copy is tried again at the next save, a
        // successful one is not repeated.
        m_bDamagedFile = false;
    }
    host::AtomicFile file;
    if (!file.Open(VKT_SCORES_FILE) || !file.Write(m_Entries, kScoresFileSize) || !file.Commit()) {
        VKTLogSaveFailure("VKTScores::Save()", "Can't create", VKT_SCORES_FILE, file.Reason());
        return false;
    }
    return true;
}

void VKTScores::Load() {
    for (int i = 0; i < VKT_SCORE_COUNT; ++i) m_Entries[i] = DefaultScore(i);
    std::string reason;
    FILE* pFile = host::OpenFile(VKT_SCORES_FILE, "rb", &reason);
    // A failed open means unreadable only if the file is there; otherwise it is missing and the
    // defaults are written below.
    m_bUnreadableFile = !pFile && host::Exists(VKT_SCORES_FILE);
    m_bDamagedFile = false;
    if (m_bUnreadableFile) {
        GetLog()->Error("VKTScores::Load() - Can't read file %s. Reason: %s. The default table is used and the file is "
                        "left as it is.",
                        VKT_SCORES_FILE, reason.c_str());
        return;
    }
    if (!pFile) {
        Save();
        return;
    }
    // Records the file does not hold whole keep their defaults. One byte more
    // than the table tells a longer file from an exact one.
    unsigned char bytes[kScoresFileSize + 1];
    const size_t size = fread(bytes, 1, sizeof(bytes), pFile);
    fclose(pFile);
    // A file of 100 bytes gives 4 whole records and leaves 6 defaults. A file of 300 bytes is read
    // up to 241, gives 10 records and still counts as damaged.
    const size_t count = size / sizeof(VKTScoreEntry) < VKT_SCORE_COUNT ? size / sizeof(VKTScoreEntry) : VKT_SCORE_COUNT;
    m_bDamagedFile = size != kScoresFileSize;
    for (size_t i = 0; i < count; ++i) {
        memcpy(&m_Entries[i], bytes + i * sizeof(VKTScoreEntry), sizeof(VKTScoreEntry));
        if (!NameIsTerminated(m_Entries[i])) m_bDamagedFile = true;
        // Terminated only after the check above, which would otherwise always pass.
        m_Entries[i].m_Name[VKT_SCORE_NAME_SIZE - 1] = '\0';
        if (!KeepScore(&m_Entries[i], static_cast<int>(i))) m_bDamagedFile = true;
    }
    if (count < VKT_SCORE_COUNT) {
        GetLog()->Warning("VKTScores::Load() - %s holds %d of %d records, the rest are defaults.",
                          VKT_SCORES_FILE, static_cast<int>(count), VKT_SCORE_COUNT);
    } else if (m_bDamagedFile) {
        GetLog()->Warning("VKTScores::Load() - %s is damaged; what it holds whole is used.", VKT_SCORES_FILE);
    }
    // Loaded records and remaining defaults may be out of order together.
    Sort();
}

bool VKTScores::Add(int score, const VKTProfile* pPlayer) {
    m_LastPlace = -1;
    // A score equal to the lowest is not entered.
    if (score <= m_Entries[0].m_Score) return false;
    int below = 0;
    for (int i = 0; i < VKT_SCORE_COUNT; ++i) {
        if (m_Entries[i].m_Score < score) below = i;
    }
    // With the default table, 4500 lies above places 0 to 4, so below is 4 and the place from the
    // top is 5, under 9000 to 5000.
    m_LastPlace = VKT_SCORE_COUNT - 1 - below;

    VKTScoreEntry entry = {};
    entry.m_Score = score;
    // A longer name is cut to 19 characters and the terminator.
    snprintf(entry.m_Name, VKT_SCORE_NAME_SIZE, "%s", pPlayer ? pPlayer->m_Name.c_str() : "Anonymous");
    m_Entries[0] = entry;
    Sort();
    // If this save fails, the score still stands in memory and the answer stays true.
    Save();
    return true;
}

// Only a strictly smaller neighbour is swapped, so equal scores keep their order and the loop
// ends; a new score thus lands below an older equal one.
void VKTScores::Sort() {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < VKT_SCORE_COUNT; ++i) {
            if (m_Entries[i + 1].m_Score < m_Entries[i].m_Score) {
                std::swap(m_Entries[i], m_Entries[i + 1]);
                swapped = true;
            }
        }
    }
}
