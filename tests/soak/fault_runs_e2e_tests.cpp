// The real game where things go wrong around it. Killed with SIGKILL while it
// saves: the settings and the high scores of a first start, the profiles when
// a player is named, added or the game is closed, the settings from the
// options dialog, a level from the level editor (-editor) and a particle
// system from the particle editor (-pseditor). Each kind is first saved once
// to the end, which gives its new version; then every run starts from the old
// files, is brought to the same save and killed at a random point around it:
// after a random delay of up to three times the time the save took (and a
// little more), or within half a millisecond of the moment the save makes its
// temporary file. Afterwards every file the game writes is byte for byte its
// old version or its new one; a file that was not there before may still be
// missing. And where the machine lets it down: no sound device, a Data folder it may
// not write, a Data folder on a full disk. It keeps running, says what went
// wrong and keeps the files it could not replace.
#include <gtest/gtest.h>

#include <signal.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/game_driver.h"
#include "tests/app/game_process.h"
#include "tests/app/x_session.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const int kSmallW = 137, kSmallH = 63, kBigW = 255, kBigH = 63;
const char* const kSettings = "options.ini";
const char* const kScores = "Data/Scores.dat";
const char* const kProfiles = "Data/profiles.dat";
const char* const kLevel = "Data/Levels/soak.lvl";
const char* const kParticles = "Data/ps/PS00";

// The main menu, its dialogs and the play screen.
const GamePoint kNameAccept = InCentredDialog(399, 348, 65, 95, kSmallW, kSmallH);
const GamePoint kNotYouLink = {512, 582};
const GamePoint kProfileAccept = InCentredDialog(457, 473, 85, 105, kSmallW, kSmallH);
const GamePoint kProfileNew = InCentredDialog(457, 473, 85, 165, kSmallW, kSmallH);
const GamePoint kOptionsSmaller = InCentredDialog(511, 511, 250, 305, 31, 31);
const GamePoint kOptionsApply = InCentredDialog(511, 511, 113, 100, kSmallW, kSmallH);
const GamePoint kGameTypeRelax = {624 + kBigW / 2, 135 + 511 / 2};
const GamePoint kHelpDontShow = {10 + 16, 15 + 16};
const GamePoint kHelpOk = {1024 - 5 - kSmallW / 2, 5 + kSmallH / 2};
// The level editor's window at (770, 0) and the particle editor's main
// window at (5, 433), their controls relative to them.
const GamePoint kEditorFile = {770 + 10 + 70, 280 + 10};
const GamePoint kEditorSave = {770 + 160 + 40, 280 + 10};
const GamePoint kEditorClearAll = {770 + 10 + 55, 235 + 10};
const GamePoint kPsNewEmitter = {5 + 5 + 33, 433 + 8 + 10};
const GamePoint kPsSave = {5 + 55 + 22, 433 + 255 + 10};

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A file's bytes, or "absent"; the inode tells a file written again with
// the same bytes from the one that was there.
struct Version {
    bool present = false;
    std::string bytes;
    ino_t inode = 0;
    bool operator==(const Version& other) const { return present == other.present && bytes == other.bytes; }
};

Version Read(const std::string& path) {
    Version version;
    struct stat st;
    version.present = stat(path.c_str(), &st) == 0;
    if (!version.present) return version;
    version.inode = st.st_ino;
    version.bytes = zktest::ReadFile(path);
    return version;
}

void Put(const std::string& path, const Version& version) {
    std::error_code ignored;
    fs::remove(path, ignored);
    if (version.present) zktest::WriteFile(path, version.bytes);
}

// The temporaries a save of the file writes before it replaces the file.
std::vector<fs::path> Temporaries(const std::string& path) {
    std::vector<fs::path> found;
    const fs::path target(path);
    const std::string prefix = "." + target.filename().string() + ".tmp";
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(target.parent_path().empty() ? "." : target.parent_path(), ignored))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

// Tells within microseconds when a save of one of the files makes its
// temporary, through the kernel's notices on their folders.
class TemporaryWatch {
public:
    explicit TemporaryWatch(const std::vector<std::string>& files) : m_Fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const std::string& file : files) {
            const fs::path path(file);
            const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
            if (m_Fd >= 0) inotify_add_watch(m_Fd, folder.c_str(), IN_CREATE);
            m_Prefixes.push_back("." + path.filename().string() + ".tmp");
        }
    }
    ~TemporaryWatch() {
        if (m_Fd >= 0) close(m_Fd);
    }
    TemporaryWatch(const TemporaryWatch&) = delete;
    TemporaryWatch& operator=(const TemporaryWatch&) = delete;

    // False when none showed by the deadline.
    bool WaitUntil(Clock::time_point deadline) {
        alignas(inotify_event) char buffer[4096];
        while (m_Fd >= 0 && Clock::now() < deadline) {
            pollfd ready = {m_Fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (poll(&ready, 1, int(std::max<long long>(1, left))) <= 0) continue;
            const ssize_t size = read(m_Fd, buffer, sizeof(buffer));
            for (ssize_t at = 0; at < size;) {
                const inotify_event* pEvent = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = pEvent->len ? pEvent->name : "";
                for (const std::string& prefix : m_Prefixes)
                    if (name.rfind(prefix, 0) == 0) return true;
                at += ssize_t(sizeof(inotify_event) + pEvent->len);
            }
        }
        return false;
    }

private:
    int m_Fd;
    std::vector<std::string> m_Prefixes;
};

using Step = std::function<void(GameProcess&, GameDriver&)>;

// One kind of save: the files missing before it (the others are as a first
// run or an earlier save left them), the files it writes, where the game is
// taken before it and the step that sets it off. The kills aim at the first
// file written; every other one must be whole too.
struct Save {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> missingBefore;
    std::vector<std::string> written;
    int kills;
    Step prepare;
    Step trigger;
    Step saveOldVersion;  // for a file no first run writes
};

const char* const kFiles[] = {kSettings, kScores, kProfiles, kLevel, kParticles};

// The pointer held down on a button; the release sets the save off.
void PressOn(GameDriver& hand, GamePoint at) {
    hand.CursorTo(at);
    hand.Xdotool("mousedown 1");
    hand.WaitFrames(2);
}
void Release(GameProcess&, GameDriver& hand) { hand.Xdotool("mouseup 1"); }

void Nothing(GameProcess&, GameDriver&) {}

// A player known from the files goes from the title straight to the menu.
void LeaveTitle(GameProcess& game, GameDriver& hand) {
    const std::string left = "The title screen is left";
    for (int i = 0; i < 20 && !game.WaitForLog(left, 1); ++i) hand.Click({512, 300});
    ASSERT_TRUE(game.WaitForLog(left, 1)) << game.Log();
    hand.WaitFrames(10);
}

// The title reads presses from half a second after its clock starts and
// loads by itself at four; a press before that starts the load at once. The
// window is there before the clock starts, so presses from then on until the
// scores are written start the load at the first frame that reads them, never
// the title's own clock. A press stays down over frames, as a player's does.
// A kill may come before the window does.
void PressFromTheStart(GameProcess& game, GameDriver& hand) {
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(kBusyMachineSeconds);
    while (!hand.TakeWindow(1))
        if (!game.Running() || Clock::now() >= limit) return;
    while (!fs::exists(kScores) && game.Running() && Clock::now() < limit)
        hand.Xdotool("keyup space keydown space sleep 0.05 keyup space sleep 0.05");
}

void LeaveTitleForTheFirstPlayer(GameProcess& game, GameDriver& hand) {
    ASSERT_TRUE(hand.ReachMainMenu("ab", 20)) << game.Log();
    hand.WaitFrames(10);
}

void NameThePlayer(GameProcess& game, GameDriver& hand) {
    ASSERT_NO_FATAL_FAILURE(LeaveTitle(game, hand));
    hand.Key("a");
    hand.Key("b");
    PressOn(hand, kNameAccept);
}

void AddAPlayer(GameProcess& game, GameDriver& hand) {
    ASSERT_NO_FATAL_FAILURE(LeaveTitle(game, hand));
    hand.Click(kNotYouLink);
    hand.Click(kProfileNew);
    hand.Key("c");
    hand.Key("d");
    PressOn(hand, kNameAccept);
}

void CloseTheGame(GameProcess& game, GameDriver&) { ASSERT_TRUE(game.Signal(SIGTERM)); }

void ChooseASmallerWindow(GameProcess& game, GameDriver& hand) {
    ASSERT_NO_FATAL_FAILURE(LeaveTitle(game, hand));
    hand.Click(MainMenuButton(170));
    hand.Click(kOptionsSmaller);
    PressOn(hand, kOptionsApply);
}

// Into a RELAX level of the editor, the file name typed; a fresh profile's
// first RELAX game opens with the help page.
void OpenTheLevelEditor(GameProcess& game, GameDriver& hand) {
    ASSERT_NO_FATAL_FAILURE(LeaveTitle(game, hand));
    hand.Click(MainMenuButton(410));
    hand.Click(kGameTypeRelax);
    Pause(2500);  // the fade and the board's fly-in
    hand.Click(kHelpDontShow);
    hand.Click(kHelpOk);
    hand.CursorTo(kEditorFile);
    for (int i = 0; i < 10; ++i) hand.Key("BackSpace");
    for (const char* key : {"s", "o", "a", "k"}) hand.Key(key);
}
void ClearTheLevel(GameProcess& game, GameDriver& hand) {
    ASSERT_NO_FATAL_FAILURE(OpenTheLevelEditor(game, hand));
    hand.Click(kEditorClearAll);
    PressOn(hand, kEditorSave);
}

void SaveTheBoardAsItIs(GameProcess& game, GameDriver& hand) {
    ASSERT_NO_FATAL_FAILURE(OpenTheLevelEditor(game, hand));
    hand.Click(kEditorSave);
}

void AddAnEmitter(GameProcess&, GameDriver& hand) {
    hand.WaitFrames(10);
    hand.Click(kPsNewEmitter);
    PressOn(hand, kPsSave);
}
void SaveTheEmptySystem(GameProcess&, GameDriver& hand) {
    hand.WaitFrames(10);
    hand.Click(kPsSave);
}

// What a first run leaves: a player "ab", the default settings and scores.
void PlayAFirstRun(const std::string& display) {
    GameProcess game(display);
    GameDriver hand(game);
    ASSERT_TRUE(game.Spawn({}));
    ASSERT_TRUE(game.WaitForLog("engine started", 30)) << game.Log();
    ASSERT_TRUE(hand.TakeWindow());
    ASSERT_NO_FATAL_FAILURE(LeaveTitleForTheFirstPlayer(game, hand));
    ASSERT_TRUE(game.Signal(SIGTERM));
    ASSERT_EQ(game.WaitForExit(30), 0) << game.Log();
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A first start writes the settings at once and the scores when the title
// loads, about four seconds later.
const Save kSaves[] = {
    {"SettingsOfAFirstStart", {}, {kSettings, kScores, kProfiles}, {kSettings, kScores}, 12, nullptr, nullptr, nullptr},
    {"ScoresOfAFirstStart", {}, {kScores, kProfiles}, {kScores}, 12, nullptr, PressFromTheStart, nullptr},
    {"ProfilesOfTheFirstPlayer", {}, {kProfiles}, {kProfiles}, 12, NameThePlayer, Release, nullptr},
    {"ProfilesWithANewPlayer", {}, {}, {kProfiles}, 12, AddAPlayer, Release, nullptr},
    {"ProfilesOnClose", {}, {}, {kProfiles}, 13, LeaveTitle, CloseTheGame, nullptr},
    {"SettingsFromTheOptions", {}, {}, {kSettings}, 13, ChooseASmallerWindow, Release, nullptr},
    {"LevelFromTheEditor", {"-editor"}, {}, {kLevel}, 13, ClearTheLevel, Release, SaveTheBoardAsItIs},
    {"ParticleSystemFromTheEditor", {"-pseditor"}, {}, {kParticles}, 13, AddAnEmitter, Release, SaveTheEmptySystem},
};

class SaveKills : public zktest::TempDirTest, public testing::WithParamInterface<Save> {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(m_Session.Start()) << m_Session.Error();
        zktest::CopyDataSet(BRINDOR_DATA);
        for (const char* file : kFiles) m_Old[file] = Version();
    }

    // The game started on the old files, taken to the moment before the save
    // and the save set off; when the save needs no step, starting it does,
    // and a step that needs no preparation runs from the start.
    Clock::time_point Begin(const Step& prepare, const Step& trigger, const std::vector<std::string>& arguments,
                            GameProcess& game, GameDriver& hand) {
        for (const char* file : kFiles) {
            Put(file, m_Old[file]);
            for (const fs::path& temp : Temporaries(file)) fs::remove(temp);
            m_Placed[file] = Read(file);
        }
        const Clock::time_point started = Clock::now();
        EXPECT_TRUE(game.Spawn(arguments));
        if (!trigger) return started;
        if (prepare) {
            EXPECT_TRUE(game.WaitForLog("engine started", 30)) << game.Log();
            EXPECT_TRUE(hand.TakeWindow());
            prepare(game, hand);
        }
        // The step runs beside the clock: xdotool may still be ending when
        // the game has long acted on what it sent.
        const Clock::time_point triggered = prepare ? Clock::now() : started;
        m_Trigger = std::thread([&game, &hand, trigger] { trigger(game, hand); });
        return triggered;
    }
    void EndTrigger() {
        if (m_Trigger.joinable()) m_Trigger.join();
    }

    bool Changed(const std::string& file) {
        const Version now = Read(file);
        return !(now == m_Placed[file]) || now.inode != m_Placed[file].inode;
    }
    bool AnyChanged() {
        return std::any_of(std::begin(kFiles), std::end(kFiles), [this](const char* file) { return Changed(file); });
    }
    bool AllChanged(const std::vector<std::string>& files) {
        return std::all_of(files.begin(), files.end(), [this](const std::string& file) { return Changed(file); });
    }

    // The save run to its end, which is when every file it writes has
    // changed: a busy machine may write the next one long after the first.
    // The files as it leaves them, and how long after the trigger the first
    // of them changed (the ceiling and more when none did).
    Clock::duration SaveToTheEnd(const Step& prepare, const Step& trigger, const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& written, std::map<std::string, Version>* pVersions) {
        GameProcess game(m_Session.DisplayName());
        GameDriver hand(game);
        const Clock::time_point triggered = Begin(prepare, trigger, arguments, game, hand);
        while (!AnyChanged() && Clock::now() - triggered < std::chrono::seconds(kBusyMachineSeconds))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const Clock::duration took = Clock::now() - triggered;
        while (!AllChanged(written) && Clock::now() - triggered < std::chrono::seconds(kBusyMachineSeconds))
            Pause(10);
        EndTrigger();
        if (game.WaitForExit(0) == -1) {
            game.Signal(SIGKILL);
            game.WaitForExit(10);
        }
        m_Saved.clear();
        for (const char* file : kFiles) {
            (*pVersions)[file] = Read(file);
            if (Changed(file)) m_Saved.push_back(file);
        }
        for (const std::string& file : written) {
            EXPECT_NE(std::find(m_Saved.begin(), m_Saved.end(), file), m_Saved.end()) << "the save never wrote " << file;
        }
        return took;
    }

    void FirstRun() {
        PlayAFirstRun(m_Session.DisplayName());
        for (const char* file : kFiles) m_Old[file] = Read(file);
    }

    // Kills the game once the delay after the trigger is over or, with
    // bAtTemporary, the delay after a temporary of a replaced file shows.
    void KillDuringTheSave(const Save& save, std::chrono::microseconds delay, bool bAtTemporary,
                           Clock::duration saveTime) {
        GameProcess game(m_Session.DisplayName());
        GameDriver hand(game);
        TemporaryWatch watch(m_Saved);
        Clock::time_point from = Begin(save.prepare, save.trigger, save.arguments, game, hand);
        if (bAtTemporary) {
            watch.WaitUntil(from + 2 * saveTime + std::chrono::seconds(1));
            from = Clock::now();
        }
        std::this_thread::sleep_until(from + delay);
        game.Signal(SIGKILL);
        EndTrigger();
        game.WaitForExit(10);
    }

    WindowManagerSession m_Session;
    std::map<std::string, Version> m_Old;
    std::map<std::string, Version> m_Placed;
    std::thread m_Trigger;
    std::vector<std::string> m_Saved;  // the files the save to its end replaced
};

TEST_P(SaveKills, EveryFileIsItsOldOrItsNewVersion) {
    const Save& save = GetParam();
    // The old versions: what a first run leaves and, for the editors, what
    // they saved before.
    ASSERT_NO_FATAL_FAILURE(FirstRun());
    if (save.saveOldVersion) {
        ASSERT_NO_FATAL_FAILURE(SaveToTheEnd(save.saveOldVersion, Nothing, save.arguments, save.written, &m_Old));
    }
    for (const std::string& file : save.missingBefore) m_Old[file] = Version();
    for (const char* file : {kSettings, kScores, kProfiles}) {
        if (std::find(save.missingBefore.begin(), save.missingBefore.end(), file) == save.missingBefore.end()) {
            ASSERT_TRUE(m_Old[file].present) << file << " was not written by the first run";
        }
    }
    std::map<std::string, Version> newVersions;
    const Clock::duration saveTime = SaveToTheEnd(save.prepare, save.trigger, save.arguments, save.written, &newVersions);
    const bool changes = std::any_of(std::begin(kFiles), std::end(kFiles),
                                     [&](const char* file) { return !(newVersions[file] == m_Old[file]); });
    std::cout << save.name << ": the save took " << std::chrono::duration_cast<std::chrono::milliseconds>(saveTime).count()
              << " ms" << (changes ? "" : "; it writes the old bytes again") << "; it wrote";
    for (const std::string& file : m_Saved) std::cout << " " << file;
    std::cout << std::endl;
    ASSERT_LT(saveTime, std::chrono::seconds(kBusyMachineSeconds)) << "the save never happened";

    std::mt19937 random(std::random_device{}());
    // The game may answer slower on a busy machine than it did once: a kill
    // later than the save took that still found nothing begun widens the
    // window for the next.
    long window = std::chrono::duration_cast<std::chrono::microseconds>(3 * saveTime).count() + 50000;
    std::map<std::string, int> kept, replaced;
    int temporaries = 0;
    for (int kill = 0; kill < save.kills; ++kill) {
        const bool bAtTemporary = kill % 3 == 1;
        const std::chrono::microseconds delay(bAtTemporary ? random() % 500 : random() % window);
        const std::string when = bAtTemporary ? "at the temporary + " + std::to_string(delay.count()) + " us"
                                              : "after " + std::to_string(delay.count()) + " us of a window of " +
                                                    std::to_string(window / 1000) + " ms";
        std::cout << "  kill " << kill << " " << when << std::endl;
        SCOPED_TRACE("kill " + std::to_string(kill) + " " + when);
        ASSERT_NO_FATAL_FAILURE(KillDuringTheSave(save, delay, bAtTemporary, saveTime));
        bool untouched = true;
        for (const char* file : kFiles) {
            const Version now = Read(file);
            const bool whole = now == m_Old[file] || now == newVersions[file] || (!now.present && !m_Old[file].present);
            EXPECT_TRUE(whole) << file << " is neither its old nor its new version (" << now.bytes.size() << " bytes)";
            if (!(newVersions[file] == m_Old[file])) ++(now == m_Old[file] ? kept : replaced)[file];
            const int left = int(Temporaries(file).size());
            temporaries += left;
            untouched = untouched && now == m_Placed[file] && now.inode == m_Placed[file].inode && left == 0;
        }
        if (!bAtTemporary && untouched && delay > saveTime) window *= 2;
    }
    for (const char* file : kFiles) {
        if (kept[file] + replaced[file] == 0) continue;
        std::cout << "  " << file << ": old " << kept[file] << ", new " << replaced[file] << "\n";
        // Kills that all came before the save, or all after it, tested nothing.
        if (file != save.written.front()) continue;
        EXPECT_GT(kept[file], 0) << file;
        EXPECT_GT(replaced[file], 0) << file;
    }
    std::cout << "  " << temporaries << " temporaries left by kills in the middle of a save" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveKills, testing::ValuesIn(kSaves),
                         [](const testing::TestParamInfo<Save>& info) { return std::string(info.param.name); });


class FaultRuns : public zktest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(m_Session.Start()) << m_Session.Error();
    }
    void TearDown() override {
        if (m_bMounted) umount2("Data", MNT_DETACH);
        TempDirTest::TearDown();
    }

    // The default data on a small file system of its own, so that it can be
    // made read-only or full; false where this machine may not mount one.
    bool DataOnItsOwnDisk() {
        fs::create_directory("Data");
        if (mount("tmpfs", "Data", "tmpfs", 0, "size=16m") != 0) return false;
        m_bMounted = true;
        zktest::CopyDataSet(BRINDOR_DATA);
        return true;
    }

    void KeepAFirstRun() {
        ASSERT_NO_FATAL_FAILURE(PlayAFirstRun(m_Session.DisplayName()));
        m_Profiles = zktest::ReadFile(kProfiles);
    }

    // Fills the disk under Data to the last byte.
    void FillData() {
        const std::string block(1 << 16, 'x');
        FILE* pFile = std::fopen("Data/filler", "wb");
        ASSERT_NE(pFile, nullptr);
        while (std::fwrite(block.data(), 1, block.size(), pFile) == block.size()) {
        }
        std::fclose(pFile);
    }

    // The game closed as a desktop closes it: it saves the profiles on its
    // way out, and ends normally whether or not that worked.
    void Close(GameProcess& game) {
        EXPECT_EQ(game.WaitForExit(0), -1) << "the game ended by itself\n" << zktest::ReadFile("stderr.txt");
        ASSERT_TRUE(game.Signal(SIGTERM));
        EXPECT_EQ(game.WaitForExit(30), 0) << zktest::ReadFile("stderr.txt");
    }

    // The profiles as the first run left them, and no temporary beside them.
    void ExpectProfilesKept() {
        EXPECT_EQ(zktest::ReadFile(kProfiles), m_Profiles) << "the profiles were not kept";
        EXPECT_TRUE(Temporaries(kProfiles).empty());
    }

    WindowManagerSession m_Session;
    bool m_bMounted = false;
    std::string m_Profiles;
};

TEST_F(FaultRuns, WithoutASoundDeviceTheGamePlaysSilently) {
    zktest::CopyDataSet(BRINDOR_DATA);
    GameProcess game(m_Session.DisplayName());
    GameDriver hand(game);
    // No such driver: SDL finds no device, whichever drivers this machine has.
    ASSERT_TRUE(game.Spawn({}, {"SDL_AUDIODRIVER=no-such-device"}));
    ASSERT_TRUE(hand.TakeWindow(30));
    ASSERT_NO_FATAL_FAILURE(LeaveTitleForTheFirstPlayer(game, hand));
    hand.StartRelaxLevel();
    EXPECT_EQ(game.WaitForExit(0), -1) << zktest::ReadFile("stderr.txt");
    EXPECT_EQ(Count(game.Log(), "Can't init sound engine."), 1) << game.Log();
}

// Without a log the title cannot be watched: a key now and then starts the
// load and then leaves the title; on the menu it does nothing.
TEST_F(FaultRuns, AReadOnlyDataFolderIsReportedAndTheGameRuns) {
    if (!DataOnItsOwnDisk()) GTEST_SKIP() << "no file system can be mounted here";
    ASSERT_NO_FATAL_FAILURE(KeepAFirstRun());
    ASSERT_EQ(mount(nullptr, "Data", nullptr, MS_REMOUNT | MS_RDONLY, "size=16m"), 0);
    GameProcess game(m_Session.DisplayName());
    GameDriver hand(game);
    ASSERT_TRUE(game.Spawn({}));
    ASSERT_TRUE(hand.TakeWindow(30));
    for (int i = 0; i < 5; ++i) {
        hand.Key("space");
        Pause(1000);
    }
    ASSERT_NO_FATAL_FAILURE(Close(game));
    const std::string told = zktest::ReadFile("stderr.txt");
    EXPECT_NE(told.find("cannot open the log file"), std::string::npos) << told;
    EXPECT_NE(told.find("Error: VKTProfiles::Save() - Can't open file profiles.dat"), std::string::npos) << told;
    ExpectProfilesKept();
}

// The log lies on the full disk too. The block it last wrote still takes a
// few lines; what no longer fits the game says on the standard error. Every
// save fails, is reported and keeps the profiles as they were.
TEST_F(FaultRuns, AFullDiskIsReportedAndTheGameRuns) {
    if (!DataOnItsOwnDisk()) GTEST_SKIP() << "no file system can be mounted here";
    ASSERT_NO_FATAL_FAILURE(KeepAFirstRun());
    GameProcess game(m_Session.DisplayName());
    GameDriver hand(game);
    ASSERT_TRUE(game.Spawn({}));
    ASSERT_TRUE(game.WaitForLog("engine started", 30));
    ASSERT_TRUE(hand.TakeWindow(30));
    ASSERT_NO_FATAL_FAILURE(LeaveTitle(game, hand));
    ASSERT_NO_FATAL_FAILURE(FillData());
    // The profile dialog's ACCEPT saves the profiles, as the close does; the
    // reports of enough of them overflow what the log can still take.
    const int kAccepts = 16;
    for (int i = 0; i < kAccepts; ++i) {
        hand.Click(kNotYouLink);
        hand.Click(kProfileAccept);
    }
    hand.WaitFrames(30);
    ASSERT_NO_FATAL_FAILURE(Close(game));
    const std::string failed = "Error: VKTProfiles::Save() - Can't write file profiles.dat.";
    const std::string log = game.Log(), told = zktest::ReadFile("stderr.txt");
    std::cout << "failed saves reported in the log " << Count(log, failed) << ", on the standard error "
              << Count(told, failed) << std::endl;
    EXPECT_EQ(Count(log, failed) + Count(told, failed), kAccepts + 1) << log << told;
    EXPECT_GT(Count(told, failed), 0) << told;
    ExpectProfilesKept();
}

}  // namespace
