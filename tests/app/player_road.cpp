#include "tests/app/player_road.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"

namespace playerroad {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {

// Runs the profiles' file access through a files manager that looks in the
// game's data folder, as the game's own does.
template <class Access>
bool InDataFolder(Access access) {
    ZKFilesManager files;
    files.SetSearchPath("Data", 1);
    const ZKEngineSingletons saved = g_ZKSingletons;
    g_ZKSingletons.pFilesManager = &files;
    const bool done = access();
    g_ZKSingletons = saved;
    return done;
}

}  // namespace

VKTProfile PlayerRoad::SavedProfile() {
    VKTProfiles profiles;
    EXPECT_TRUE(InDataFolder([&] { return profiles.Load(VKT_PROFILES_FILE); }));
    EXPECT_EQ(profiles.Count(), 1);
    return profiles.Count() > 0 ? profiles.At(0) : VKTProfile();
}

bool PlayerRoad::StoreProfile(const VKTProfile& profile) {
    VKTProfiles profiles;
    profiles.Add(profile.m_Name);
    profiles.At(0) = profile;
    profiles.Select(0);
    return InDataFolder([&] { return profiles.Save(VKT_PROFILES_FILE); });
}

namespace {

const int kWidth = 1024, kHeight = 768;
// The inside of a cell, clear of its frame and of its neighbours' glow.
const int kCellInset = 12, kCellSize = 71;

// Calls visit(offset) for the first channel of every pixel inside the cell.
template <class Visit>
bool ForCellPixels(const Picture& picture, int column, int row, Visit visit) {
    if (picture.size() != size_t(kWidth) * kHeight * 3) return false;
    const int left = 34 + kCellSize * column + kCellInset;
    const int top = kHeight - (34 + kCellSize * (row + 1)) + kCellInset;
    for (int y = top; y < top + kCellSize - 2 * kCellInset; ++y) {
        for (int x = left; x < left + kCellSize - 2 * kCellInset; ++x) visit((size_t(y) * kWidth + x) * 3);
    }
    return true;
}

}  // namespace

double CellSpread(const Picture& picture, int column, int row) {
    double sum = 0.0, squares = 0.0, count = 0.0;
    const bool whole = ForCellPixels(picture, column, row, [&](size_t at) {
        const double luma = (picture[at] + picture[at + 1] + picture[at + 2]) / 3.0;
        sum += luma;
        squares += luma * luma;
        count += 1.0;
    });
    if (!whole || count == 0.0) return -1.0;
    const double mean = sum / count;
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

int CrystalsShown(const Picture& picture) {
    int shown = 0;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) shown += CellSpread(picture, column, row) > kCrystalSpread;
    }
    return shown;
}

double CellDifference(const Picture& a, const Picture& b, int column, int row) {
    if (a.size() != b.size()) return 255.0;
    double sum = 0.0, count = 0.0;
    const bool whole = ForCellPixels(a, column, row, [&](size_t at) {
        for (size_t i = at; i < at + 3; ++i) sum += std::abs(int(a[i]) - int(b[i]));
        count += 3.0;
    });
    return whole && count > 0.0 ? sum / count : 255.0;
}

void PlayerRoad::Quit() {
    Click(kMenuQuit);
    Click(kQuitYes);
    EXPECT_EQ(m_pGame->WaitForExit(60), 0) << zktest::ReadFile("stderr.txt");
}

}  // namespace playerroad
