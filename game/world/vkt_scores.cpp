#include "game/world/vkt_scores.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "game/world/vkt_profile.h"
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

void VKTScores::Load() {
    for (int i = 0; i < VKT_SCORE_COUNT; ++i) m_Entries[i] = DefaultScore(i);
    FILE* pFile = host::OpenFile(VKT_SCORES_FILE, "rb");
    if (!pFile) {
        WriteScores(m_Entries);
        return;
    }
    // Records the file does not hold whole keep their defaults.
    VKTScoreEntry read[VKT_SCORE_COUNT];
    const size_t count = fread(read, sizeof(VKTScoreEntry), VKT_SCORE_COUNT, pFile);
    fclose(pFile);
    if (count < VKT_SCORE_COUNT) {
        GetLog()->Warning("VKTScores::Load() - %s holds %d of %d records, the rest are defaults.",
                          VKT_SCORES_FILE, static_cast<int>(count), VKT_SCORE_COUNT);
    }
    for (size_t i = 0; i < count; ++i) {
        m_Entries[i] = read[i];
        m_Entries[i].m_Name[VKT_SCORE_NAME_SIZE - 1] = '\0';
    }
    Sort();
}

bool VKTScores::Add(int score, const VKTProfile* pPlayer) {
    m_LastPlace = -1;
    if (score <= m_Entries[0].m_Score) return false;
    int below = 0;
    for (int i = 0; i < VKT_SCORE_COUNT; ++i) {
        if (m_Entries[i].m_Score < score) below = i;
    }
    m_LastPlace = VKT_SCORE_COUNT - 1 - below;

    VKTScoreEntry entry = {};
    entry.m_Score = score;
    snprintf(entry.m_Name, VKT_SCORE_NAME_SIZE, "%s", pPlayer ? pPlayer->m_Name.c_str() : "Anonymous");
    m_Entries[0] = entry;
    Sort();
    WriteScores(m_Entries);
    return true;
}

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
