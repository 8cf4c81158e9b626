#include "tests/app/player_road.h"

#include <chrono>
#include <thread>

#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"

namespace playerroad {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

VKTProfile PlayerRoad::SavedProfile() {
    ZKFilesManager files;
    files.SetSearchPath("Data", 1);
    const ZKEngineSingletons saved = g_ZKSingletons;
    g_ZKSingletons.pFilesManager = &files;
    VKTProfiles profiles;
    EXPECT_TRUE(profiles.Load(VKT_PROFILES_FILE));
    g_ZKSingletons = saved;
    EXPECT_EQ(profiles.Count(), 1);
    return profiles.Count() > 0 ? profiles.At(0) : VKTProfile();
}

}  // namespace playerroad
