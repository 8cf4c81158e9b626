// Saves killed at random points: a child process saves the settings, the high
// scores and the profiles over and over until it is killed with SIGKILL. Every
// file afterwards must be a whole version, never older than before the kill,
// and the next save must leave no temporary file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "game/world/vkt_profile.h"
#include "tests/support/test_env.h"
#include "tests/world/world_fixture.h"

namespace {

namespace fs = std::filesystem;

const int kKills = 60;
// The version is hidden in the value itself: a width of 647 is version 7, and a best score of
// 1000007 is version 7.
const int kWidthOfVersion0 = 640;
const int kScoreOfVersion0 = 1000000;
const char* const kFiles[] = {VKT_OPTIONS_FILE, "Data/Scores.dat", VKT_PROFILES_FILE};

// Version v of each file, made and read through the game's own parts.
void SaveOptions(VKTOptions* pOptions, int version) {
    VKTOptionValues values;
    values.m_Width = kWidthOfVersion0 + version;
    pOptions->Set(values);
    pOptions->Save(VKT_OPTIONS_FILE);
}

int OptionsVersion() {
    VKTOptions options;
    options.Load(VKT_OPTIONS_FILE);
    return options.Values().m_Width - kWidthOfVersion0;
}

// The profile count changes with the version, so a file cut anywhere differs
// from every whole one.
VKTProfiles ProfilesOfVersion(int version) {
    VKTProfiles profiles;
    // Version 4 has 4 % 3 + 1 = 2 profiles, P0 and P1, both with quest score 4, and P1 is
    // selected.
    for (int i = 0; i <= version % 3; ++i) {
        profiles.Add("P" + std::to_string(i));
        profiles.At(i).m_QuestScore = version;
    }
    profiles.Select(version % 3);
    return profiles;
}

int ProfilesVersion() {
    const std::string bytes = zktest::ReadFile(VKT_PROFILES_FILE);
    VKTProfiles profiles;
    // -1 is below the versions saved, which start at 1, so an unreadable file fails the comparison
    // with the version before the kill.
    if (!profiles.Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), VKT_PROFILES_FILE)) return -1;
    return profiles.At(0).m_QuestScore;
}

// Each version enters one score above all others.
int ScoresVersion() {
    VKTScores scores;
    scores.Load();
    // The table is in ascending order, so its last entry is the best score.
    const int best = scores.Entry(VKT_SCORE_COUNT - 1).m_Score;
    return best >= kScoreOfVersion0 ? best - kScoreOfVersion0 : 0;
}

// Builds the expected table without the game's score code. Each version puts one score on top and
// pushes the rest down a place: at version 2 the top two places hold 1000002 and 1000001, and a
// lower place p holds (p + 2) * 1000. A score added with a null name is stored as "Anonymous",
// padded with zeros to 20 bytes.
std::string ScoresOfVersion(int version) {
    std::string bytes;
    for (int place = 0; place < VKT_SCORE_COUNT; ++place) {
        const int fromTop = VKT_SCORE_COUNT - 1 - place;
        const int score = version - fromTop > 0 ? kScoreOfVersion0 + version - fromTop : (place + version) * 1000;
        bytes += worldtest::Int(score) + "Anonymous" + std::string(11, '\0');
    }
    return bytes;
}

// Kept per file because a kill can land between two saves: options may be at version 8 while
// scores and profiles are still at 7.
struct Versions {
    int options, scores, profiles;
};

Versions ReadVersions() { return {OptionsVersion(), ScoresVersion(), ProfilesVersion()}; }

class SaveKillTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        fs::create_directory("Data");
        // Writes version 1 of each file, so there is a whole version to fall back on before the
        // first kill.
        SaveAll({0, 0, 0});
    }

    // One save of each file at the next version.
    void SaveAll(const Versions& current) {
        SaveOptions(&m_pWorld->Options(), current.options + 1);
        // After a kill the table in memory is older than the file the child wrote, so it is read
        // again before the next score goes on top. No save call follows Add, so Add itself has to
        // write the file.
        m_pWorld->Scores().Load();
        m_pWorld->Scores().Add(kScoreOfVersion0 + current.scores + 1, nullptr);
        ProfilesOfVersion(current.profiles + 1).Save(VKT_PROFILES_FILE);
    }

    // Saves every file at ever newer versions until killed.
    [[noreturn]] void SaveUntilKilled() {
        Versions versions = ReadVersions();
        for (;;) {
            SaveAll(versions);
            ++versions.options;
            ++versions.scores;
            ++versions.profiles;
        }
    }

    void ExpectWholeFiles(const Versions& versions) {
        EXPECT_EQ(zktest::ReadFile(VKT_OPTIONS_FILE),
                  "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : " + std::to_string(kWidthOfVersion0 + versions.options) +
                      "\nHEIGHT : 768\nBPP : 32\nRENDER : DX8\nFULLSCREEN : 0\n");
        // EXPECT_TRUE on the comparison keeps the binary contents out of the failure message.
        EXPECT_TRUE(zktest::ReadFile("Data/Scores.dat") == ScoresOfVersion(versions.scores))
            << "scores file is not version " << versions.scores;
        EXPECT_TRUE(zktest::ReadFile(VKT_PROFILES_FILE) == ProfilesOfVersion(versions.profiles).Serialize())
            << "profiles file is not version " << versions.profiles;
    }
};

int TemporariesLeft() {
    int count = 0;
    for (const char* file : kFiles) {
        const fs::path path(file);
        const std::string prefix = "." + path.filename().string() + ".tmp";
        // A bare file name has an empty parent path, which cannot be listed, so the current
        // directory stands in for it.
        for (const auto& entry : fs::directory_iterator(path.parent_path().empty() ? "." : path.parent_path())) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
        }
    }
    return count;
}

TEST_F(SaveKillTest, EveryFileIsWholeAfterAKillAndTheNextSaveLeavesNoTemporary) {
    const unsigned seed = std::random_device()();
    // Put into each failure message so the same delays can be used again, though where a kill
    // lands still depends on scheduling.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    Versions before = ReadVersions();
    int killsInsideASave = 0;
    // Stops at the first failing round. The loop variable hides the function of the same name,
    // hence ::kill below.
    for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveUntilKilled();
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone also ensures that nothing writes to the files while they
        // are read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

        const Versions after = ReadVersions();
        ExpectWholeFiles(after);
        EXPECT_GE(after.options, before.options);
        EXPECT_GE(after.scores, before.scores);
        EXPECT_GE(after.profiles, before.profiles);
        // Counted before the next save, which is expected to remove what the kill left.
        if (TemporariesLeft() > 0) ++killsInsideASave;

        SaveAll(after);
        EXPECT_EQ(TemporariesLeft(), 0) << "after kill " << kill;
        before = ReadVersions();
        EXPECT_EQ(before.options, after.options + 1);
    }
    RecordProperty("kills_inside_a_save", killsInsideASave);
    std::printf("%d of %d kills left a temporary behind\n", killsInsideASave, kKills);
    // Without this the test could pass with kills that only landed between saves and proved
    // nothing.
    EXPECT_GT(killsInsideASave, 0) << "no kill landed inside a save";
}

}  // namespace
