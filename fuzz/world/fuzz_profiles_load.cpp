// Reads arbitrary bytes as "profiles.dat", checks that every value the game
// later uses as an index came out in range, and that what was read survives a
// write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "game/world/vkt_profiles.h"

static void CheckSavedGame(const VKTSavedGame& game) {
    if (game.m_LevelIndex < 0) abort();
    for (const VKTSavedCell& cell : game.m_Cells) {
        if (cell.m_Kind < -1 || cell.m_Kind > 7 || cell.m_Ice < 0 || cell.m_Ice > 3) abort();
    }
}

static void Check(const VKTProfiles& profiles) {
    const int count = profiles.Count();
    if (profiles.CurrentIndex() < -1 || profiles.CurrentIndex() >= count) abort();
    for (int i = 0; i < count; ++i) {
        const VKTProfile& profile = profiles.At(i);
        if (profile.m_Name.size() > VKT_PROFILE_NAME_MAX) abort();
        if (profile.m_LogicLevel < 0 || profile.m_LogicLevel >= VKT_LOGIC_LEVELS) abort();
        if (profile.m_LogicPage < 0 || profile.m_QuestCreatures < 0 || profile.m_QuestCreatures > 3) abort();
        CheckSavedGame(profile.m_QuestGame);
        CheckSavedGame(profile.m_RelaxGame);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    static ZKILog s_Log;  // never opened: lines are formatted and dropped
    g_ZKSingletons.pLog = &s_Log;
    VKTProfiles profiles;
    profiles.Parse(pData, size, "profiles.dat");
    Check(profiles);
    const std::string written = profiles.Serialize();
    VKTProfiles again;
    again.Parse(reinterpret_cast<const unsigned char*>(written.data()), written.size(), "profiles.dat");
    if (profiles.Count() > 0 && again.Serialize() != written) abort();
    return 0;
}
