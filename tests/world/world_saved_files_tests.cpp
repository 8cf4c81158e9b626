// The three files the game saves for the player (settings, high scores,
// profiles) under the faults a player's folder can hold: whatever the fault,
// what the player made is still there afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "game/world/vkt_profile.h"
#include "tests/world/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using worldtest::Int;
using worldtest::WorldTest;

// One row of the test parameter. The two functions that build bytes and the two that drive the
// world let a single test body run unchanged against each of the three files.
struct SavedFile {
    const char* label;
    const char* path;  // on disk
    std::string (*whole)();
    std::string (*damaged)();  // null: a damaged file is not kept for this one
    void (*load)(VKTGameWorld*);
    void (*save)(VKTGameWorld*);
};

// The save in kOptions sets another sound volume, so a save that goes through can't leave these
// same bytes.
std::string WholeOptions() {
    return "MUSIC VOLUME : 10\nSOUND VOLUME : 40\nWIDTH : 800\nHEIGHT : 600\nBPP : 16\nRENDER : OGL\nFULLSCREEN : 1\n";
}

// Each record is 24 bytes: a 4-byte score, the 3 letters of the name and 17 zeros that fill the
// name field to 20. The scores rise from first, the order in which the table is stored.
std::string ScoreTable(int first) {
    std::string bytes;
    for (int i = 0; i < VKT_SCORE_COUNT; ++i) bytes += Int(first + i) + "Eve" + std::string(17, '\0');
    return bytes;
}

std::string WholeScores() { return ScoreTable(100); }
// 100 bytes hold four whole records (4 * 24 = 96) and only the score of the fifth, so the cut
// falls inside a record.
std::string DamagedScores() { return ScoreTable(100).substr(0, 100); }

// The length is passed apart from the name so that a record can claim a length its name doesn't
// have. The body is copied raw from the start of the profile object, so VKTProfileBody has to stay
// the leading part of VKTProfile.
std::string ProfileRecord(const std::string& name, int32_t nameLength) {
    VKTProfile profile(name);
    profile.m_QuestScore = 777;
    return Int(nameLength) + name + std::string(reinterpret_cast<const char*>(&profile), sizeof(VKTProfileBody));
}

std::string WholeProfiles() { return Int(2) + Int(1) + ProfileRecord("Ann", 3) + ProfileRecord("Bob", 3); }

// Record 2 of 3 claims a name of 0x7fffffff bytes: only Ann loads, and the
// intact Cid after the damage would be gone with the next save.
std::string DamagedProfiles() {
    return Int(3) + Int(0) + ProfileRecord("Ann", 3) + ProfileRecord("Bob", 0x7fffffff) + ProfileRecord("Cid", 3);
}

const SavedFile kOptions = {
    "options", "options.ini", WholeOptions, nullptr,
    [](VKTGameWorld* pWorld) { pWorld->Options().Load(VKT_OPTIONS_FILE); },
    [](VKTGameWorld* pWorld) {
        // Only one value changes, and the rest go back as they were loaded. Without a change, a
        // save that went through would look the same as one that was refused.
        VKTOptionValues values = pWorld->Options().Values();
        values.m_SoundVolume = 5;
        pWorld->Options().Set(values);
        pWorld->Options().Save(VKT_OPTIONS_FILE);
    }};
// No separate save call is needed, because Add writes the file when the score enters. 99999 beats
// every score in WholeScores, which start at 100 and rise by one, so it does enter.
const SavedFile kScores = {
    "scores", "Data/Scores.dat", WholeScores, DamagedScores,
    [](VKTGameWorld* pWorld) { pWorld->Scores().Load(); },
    [](VKTGameWorld* pWorld) { pWorld->Scores().Add(99999, nullptr); }};
const SavedFile kProfiles = {
    "profiles", "profiles.dat", WholeProfiles, DamagedProfiles,
    [](VKTGameWorld* pWorld) { pWorld->Profiles().Load(VKT_PROFILES_FILE); },
    [](VKTGameWorld* pWorld) {
        // A third profile makes the saved bytes differ from the two in WholeProfiles.
        pWorld->Profiles().Add("Dan");
        pWorld->Profiles().Save(VKT_PROFILES_FILE);
    }};

// The label becomes the last part of the test's name, so it must be unique within a suite and hold
// only letters, digits and underscores.
std::string Label(const ::testing::TestParamInfo<SavedFile>& info) { return info.param.label; }

const uid_t kNobody = 65534;

// Uses lstat, so a link reports its own mode and not that of its target. A missing file gives 0,
// which can't pass for the 0444 the test expects. The mask drops the file type and keeps the
// permission bits.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Temporaries of the program's own pattern left in the file's folder.
int TemporariesBeside(const std::string& path) {
    const fs::path file(path);
    const std::string prefix = "." + file.filename().string() + ".tmp";
    int count = 0;
    // A bare name such as options.ini has an empty parent path, which directory_iterator would
    // reject with an exception, so "." stands in for it.
    for (const auto& entry : fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path())) {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
    }
    return count;
}

class SavedFileTest : public worldtest::WorldTest, public ::testing::WithParamInterface<SavedFile> {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        fs::create_directory("Data");
    }
    const SavedFile& File() const { return GetParam(); }
    // The load has to come first: what the save may do to the file depends on what the load found
    // there.
    void LoadAndSave() {
        File().load(m_pWorld);
        File().save(m_pWorld);
    }
};

// Permission 0444 doesn't stop a rename over the file, which needs write access only to the
// folder, and doesn't bind root at all. The refusal therefore has to come from the save's own
// check. The mode is compared as well, because a replacement could carry other permissions.
TEST_P(SavedFileTest, AReadOnlyFileIsNotReplaced) {
    zktest::WriteFile(File().path, File().whole());
    chmod(File().path, 0444);
    LoadAndSave();
    EXPECT_TRUE(zktest::ReadFile(File().path) == File().whole());
    EXPECT_EQ(ModeOf(File().path), 0444u);
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("Error: "), std::string::npos) << log;
    EXPECT_NE(log.find(". Reason: it is read-only."), std::string::npos) << log;
}

// Two outcomes are ruled out: writing through the link would change the target's bytes, and
// renaming a new file over it would leave a plain file where the link was.
TEST_P(SavedFileTest, ALinkIsNotWrittenThrough) {
    const std::string elsewhere = m_Dir + "/elsewhere.dat";
    zktest::WriteFile(elsewhere, File().whole());
    fs::create_symlink(elsewhere, File().path);
    LoadAndSave();
    EXPECT_TRUE(zktest::ReadFile(elsewhere) == File().whole());
    EXPECT_TRUE(fs::is_symlink(File().path));
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("Error: "), std::string::npos) << log;
    EXPECT_NE(log.find(". Reason: it is a symbolic link."), std::string::npos) << log;
}

// Root reads every file whatever its permissions: run as root, the load and
// save go to a child process that has dropped to an ordinary user.
void AsOrdinaryUser(const std::function<void()>& work) {
    if (geteuid() != 0) return work();
    // The child works on a copy of the world, so nothing it changes in memory comes back. The
    // caller can judge only by what the child leaves outside its own memory, such as the files.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group.
        const bool dropped = setgid(kNobody) == 0 && setuid(kNobody) == 0;
        if (dropped) work();
        // _exit ends the copy here without running exit handlers or static destructors, so it
        // never goes on to the remaining tests. The status tells only whether the drop worked, not
        // how the work went.
        _exit(dropped ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not drop to an ordinary user";
}

TEST_P(SavedFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    zktest::WriteFile(File().path, File().whole());
    // Writable but not readable by its owner, who owns the folders too.
    chmod(File().path, 0200);
    if (geteuid() == 0) {
        // The folders change hands too, so the child could create and rename files in them. The
        // file then survives because the save declines, not because the folder forbids it.
        for (const char* path : {".", "Data", File().path}) ASSERT_EQ(chown(path, kNobody, kNobody), 0);
    }
    AsOrdinaryUser([this] { LoadAndSave(); });
    // Without root the test couldn't read the file back either, so the permission is restored
    // before the comparison.
    chmod(File().path, 0600);
    EXPECT_TRUE(zktest::ReadFile(File().path) == File().whole());
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("Can't read file"), std::string::npos) << log;
    EXPECT_NE(log.find("could not be read; it is left as it is"), std::string::npos) << log;
}

TEST_P(SavedFileTest, TheNextSaveRemovesAKilledSavesTemporary) {
    zktest::WriteFile(File().path, File().whole());
    const fs::path file(File().path);
    // For Data/Scores.dat this makes Data/.Scores.dat.tmpK1lLed, the name pattern that
    // TemporariesBeside counts. A count of 0 afterwards means the leftover is gone and the save
    // left no temporary of its own.
    zktest::WriteFile((file.parent_path() / ("." + file.filename().string() + ".tmpK1lLed")).string(), "half");
    LoadAndSave();
    EXPECT_EQ(TemporariesBeside(File().path), 0);
    EXPECT_TRUE(zktest::ReadFile(File().path) != File().whole()) << "the save went through";
}

INSTANTIATE_TEST_SUITE_P(Files, SavedFileTest, ::testing::Values(kOptions, kScores, kProfiles), Label);

using DamagedFileTest = SavedFileTest;

// The load takes what it can from the damaged file, and the save then has to set the old bytes
// aside under the first free number before it writes the new file.
TEST_P(DamagedFileTest, IsKeptBesideTheNewOneBeforeTheSaveReplacesIt) {
    zktest::WriteFile(File().path, File().damaged());
    LoadAndSave();
    const std::string kept = std::string(File().path) + ".damaged-1";
    EXPECT_TRUE(zktest::ReadFile(kept) == File().damaged());
    EXPECT_TRUE(zktest::ReadFile(File().path) != File().damaged());
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("is kept as"), std::string::npos) << log;

    // Once replaced, the file is whole: the next save keeps nothing more.
    File().save(m_pWorld);
    EXPECT_FALSE(fs::exists(std::string(File().path) + ".damaged-2"));
}

// The options row is left out because its damaged function is null and the test calls it.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::Values(kScores, kProfiles), Label);

// The working folder has no profiles.dat, so the load finds the one under Data. The save has to
// aim at that same file and, when it is refused, return false without falling back to the working
// folder.
TEST_F(WorldTest, AProfileFileRefusedUnderTheSearchPathIsNotWrittenElsewhere) {
    fs::create_directory("Data");
    zktest::WriteFile("Data/profiles.dat", WholeProfiles());
    chmod("Data/profiles.dat", 0444);
    m_Files.SetSearchPath("Data", 1);
    ASSERT_TRUE(m_pWorld->Profiles().Load(VKT_PROFILES_FILE));
    m_pWorld->Profiles().Add("Dan");
    EXPECT_FALSE(m_pWorld->Profiles().Save(VKT_PROFILES_FILE));
    EXPECT_FALSE(fs::exists("profiles.dat")) << "the next start would read the old file under Data";
    EXPECT_TRUE(zktest::ReadFile("Data/profiles.dat") == WholeProfiles());
}

// The folder doesn't exist, so the file can't be opened. The failure must show both in the return
// value and in the log, with the path as the caller gave it.
TEST_F(WorldTest, AFailedProfileSaveIsLogged) {
    m_pWorld->Profiles().Add("Ann");
    EXPECT_FALSE(m_pWorld->Profiles().Save("no-such-folder\\profiles.dat"));
    EXPECT_NE(zktest::TakeLogText().find("Error: VKTProfiles::Save() - Can't open file no-such-folder\\profiles.dat"),
              std::string::npos);
}

}  // namespace
