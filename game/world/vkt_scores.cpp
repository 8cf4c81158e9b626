#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "game/world/vkt_game_world.h"
#include "host/fs/fs.h"

namespace {

const size_t kScoresFileSize = sizeof(VKTScoreEntry) * VKT_SCORE_COUNT;

VKTScoreEntry DefaultScore(int place) {
    VKTScoreEntry entry = {};
    entry.m_Score = place * 1000;
    strcpy(entry.m_Name, "Anonymous");
    return entry;
}

bool WriteScores(const VKTScoreEntry* pScores) {
    host::AtomicFile file;
    if (!file.Open(VKT_SCORES_FILE) || !file.Write(pScores, kScoresFileSize) || !file.Commit()) {
        GetLog()->Error("Can't create file %s", VKT_SCORES_FILE);
        return false;
    }
    return true;
}

}  // namespace

void VKTGameWorld::Scores_Load() {
    for (int i = 0; i < VKT_SCORE_COUNT; ++i) m_Scores[i] = DefaultScore(i);
    FILE* pFile = host::OpenFile(VKT_SCORES_FILE, "rb");
    if (!pFile) {
        WriteScores(m_Scores);
        return;
    }
    // Records the file does not hold whole keep their defaults.
    VKTScoreEntry read[VKT_SCORE_COUNT];
    const size_t count = fread(read, sizeof(VKTScoreEntry), VKT_SCORE_COUNT, pFile);
    fclose(pFile);
    if (count < VKT_SCORE_COUNT) {
        GetLog()->Warning("VKTGameWorld::Scores_Load() - %s holds %d of %d records, the rest are defaults.",
                          VKT_SCORES_FILE, static_cast<int>(count), VKT_SCORE_COUNT);
    }
    for (size_t i = 0; i < count; ++i) {
        m_Scores[i] = read[i];
        m_Scores[i].m_Name[VKT_SCORE_NAME_SIZE - 1] = '\0';
    }
    Scores_Sort();
}

bool VKTGameWorld::Scores_Add(int score) {
    m_LastScorePlace = -1;
    if (score <= m_Scores[0].m_Score) return false;
    int below = 0;
    for (int i = 0; i < VKT_SCORE_COUNT; ++i) {
        if (m_Scores[i].m_Score < score) below = i;
    }
    m_LastScorePlace = VKT_SCORE_COUNT - 1 - below;

    VKTScoreEntry entry = {};
    entry.m_Score = score;
    const VKTProfile* pProfile = CurrentProfile();
    snprintf(entry.m_Name, VKT_SCORE_NAME_SIZE, "%s", pProfile ? pProfile->m_Name.c_str() : "Anonymous");
    m_Scores[0] = entry;
    Scores_Sort();
    WriteScores(m_Scores);
    return true;
}

void VKTGameWorld::Scores_Sort() {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < VKT_SCORE_COUNT; ++i) {
            if (m_Scores[i + 1].m_Score < m_Scores[i].m_Score) {
                std::swap(m_Scores[i], m_Scores[i + 1]);
                swapped = true;
            }
        }
    }
}
