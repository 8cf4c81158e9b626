// The real game started on a default data set with one file damaged:
// truncated, zeroed or with bits flipped. Driven to the main menu and into a
// level, it either runs or ends by itself with the file named in its log; it
// never dies on a signal. A sample holding every kind of file runs by
// default; BRINDOR_DAMAGE_ALL_FILES=1 damages every file of the set in turn.
// Menu snow files that parse but ask for the impossible (the largest rates
// and sizes, NaN and infinity) keep the menu drawing and the game ending on
// SIGTERM. Pictures that load for long do not keep a close of the title's
// load waiting.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/game_driver.h"
#include "tests/app/game_process.h"
#include "tests/app/window_manager_suite.h"
#include "tests/image/image_fixtures.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) { return zktest::ReadFile(path.string()); }
void WriteBytes(const fs::path& path, const std::string& bytes) { zktest::WriteFile(path.string(), bytes); }

void Truncate(const fs::path& path) { WriteBytes(path, ReadBytes(path).substr(0, fs::file_size(path) / 2)); }
void Zero(const fs::path& path) { WriteBytes(path, std::string(fs::file_size(path), '\0')); }
// One bit in every block of 64 bytes, at a place that moves from block to
// block, so that headers and payload are hit alike.
void FlipBits(const fs::path& path) {
    std::string bytes = ReadBytes(path);
    for (size_t block = 0; block * 64 < bytes.size(); ++block) {
        const size_t at = std::min(bytes.size() - 1, block * 64 + block * 7 % 64);
        bytes[at] = char(bytes[at] ^ (1 << block % 8));
    }
    WriteBytes(path, bytes);
}

struct Damage {
    const char* name;
    void (*apply)(const fs::path&);
};
const Damage kDamages[] = {{"truncated", Truncate}, {"zeroed", Zero}, {"bit-flipped", FlipBits}};

// One file of every kind the game reads on the way to a RELAX level.
const char* const kSample[] = {
    "Levels/Relax.lst", "Levels/relax_00.lvl", "Music/menu.ogg",        "gui/mainmenu_back.jpg",
    "gui/dlg_mainmenu_alpha.png", "font_base_1.tga", "field_quad_states.bmp", "ps/PS_SNOW_MENU",
};

std::vector<std::string> FilesToDamage() {
    std::vector<std::string> files;
    const char* pAll = std::getenv("BRINDOR_DAMAGE_ALL_FILES");
    if (!pAll || std::string(pAll) != "1") return {std::begin(kSample), std::end(kSample)};
    for (const auto& entry : fs::recursive_directory_iterator(BRINDOR_DATA))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), BRINDOR_DATA).string());
    return files;
}

class DamagedData : public WindowManagerSuite {
protected:
    // Plays one start on the damaged set; what went wrong, empty when the
    // game ran or reported the file.
    std::string PlayWithDamaged(const std::string& file, const Damage& damage) {
        fs::remove_all("Data");
        zktest::CopyDataSet(BRINDOR_DATA);
        damage.apply(fs::path("Data") / file);
        GameProcess game(s_pSession->DisplayName());
        if (!game.Spawn({})) return "the game did not start";
        GameDriver hand(game);
        if (game.WaitForLog("engine started", 30) && hand.TakeWindow() && hand.ReachMainMenu("ab", 15))
            hand.StartRelaxLevel();
        const int exitCode = game.WaitForExit(0);
        const std::string log = game.Log();
        const std::string errors = zktest::ReadFile("stderr.txt");
        if (errors.find("Sanitizer") != std::string::npos || errors.find("runtime error") != std::string::npos)
            return "a sanitizer report:\n" + errors;
        if (exitCode == -1) return "";
        if (exitCode == -2) return "killed by a signal:\n" + errors;
        if (exitCode != 0) return "exit code " + std::to_string(exitCode);
        const std::string name = fs::path(file).filename().string();
        if (log.find(name) == std::string::npos && errors.find(name) == std::string::npos)
            return "ended without naming the file:\n" + errors;
        return "";
    }
};

TEST_F(DamagedData, EveryDamagedFileLetsTheGameRunOrIsReported) {
    ASSERT_TRUE(s_pSession->Error().empty()) << s_pSession->Error();
    for (const std::string& file : FilesToDamage()) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(file + " " + damage.name);
            std::cout << file << " " << damage.name << std::endl;
            EXPECT_EQ(PlayWithDamaged(file, damage), "");
        }
    }
}

// The data set's menu snow with every line of a key given one value, and its
// emitter blocks repeated to `blocks` of them.
std::string HostileSnow(const std::vector<std::pair<std::string, std::string>>& keys, int blocks) {
    const std::string text = ReadBytes(fs::path(BRINDOR_DATA) / "ps/PS_SNOW_MENU");
    const size_t first = text.find("\n[ ");
    std::string header = text.substr(0, first), block = text.substr(first);
    const size_t second = block.find("\n[ ", 1);
    if (second != std::string::npos) block = block.substr(0, second);
    for (const auto& key : keys) {
        const size_t at = block.find(key.first + " = ");
        if (at != std::string::npos) block.replace(at, block.find('\n', at) - at, key.first + " = " + key.second);
    }
    const size_t count = header.find("EMITERSCOUNT = ");
    header.replace(count, header.find('\n', count) - count, "EMITERSCOUNT = " + std::to_string(blocks));
    std::string result = header;
    for (int i = 0; i < blocks; ++i) result += block;
    return result + "\n";
}

TEST_F(DamagedData, HostileSnowKeepsTheMenuDrawingAndTheGameAnsweringSigterm) {
    ASSERT_TRUE(s_pSession->Error().empty()) << s_pSession->Error();
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"256 emitters, EMISSION INT_MAX, SIZE 1e38",
         HostileSnow({{"EMISSION", "2147483647"}, {"SIZE", "(1e38)(1e38)(1e38)"}}, 256)},
        {"NaN, inf and 1e38 fields",
         HostileSnow({{"LIFE", "(nan)(inf)"}, {"STARTPOSX", "(1e38)(-inf)"}, {"DIRECTION", "inf"},
                      {"SPEEDLIN", "(1e38)(nan)"}, {"SIZE", "(nan)(1e38)(inf)"}, {"ALPHA", "(inf)(nan)(0.0)"}},
                     3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("Data");
        zktest::CopyDataSet(BRINDOR_DATA);
        WriteBytes("Data/ps/PS_SNOW_MENU", c.file);
        GameProcess game(s_pSession->DisplayName());
        ASSERT_TRUE(game.Spawn({}));
        GameDriver hand(game);
        ASSERT_TRUE(game.WaitForLog("engine started", 30) && hand.TakeWindow() && hand.ReachMainMenu("ab", 30))
            << game.Log();
        // Frames go on under the snow (how fast is no matter here: a busy machine slows them).
        EXPECT_TRUE(game.WaitForFrames(60)) << "the menu under the snow stopped drawing";
        EXPECT_NE(game.Log().find("brought into range"), std::string::npos) << game.Log();
        ASSERT_TRUE(game.Signal(SIGTERM));
        EXPECT_EQ(game.WaitForExit(kBusyMachineSeconds), 0)
            << "no normal exit within " << kBusyMachineSeconds << " s of SIGTERM";
        const std::string errors = zktest::ReadFile("stderr.txt");
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    }
}

// A close (SIGTERM, the window manager's) sent while the title loads a data
// set of slow pictures (the 41 pictures of the crystals, ice cubes,
// creatures, bonuses, banners and play screen's marks as progressive JPEGs of
// 4096 x 4096, a fraction of a second each) ends the game once the picture
// being loaded is in, never coming to the last picture of the load, and every
// file the game keeps is as it was.
const char kLastPictureMissing[] = "Can't open file items\\lock_animation.tga.";

TEST_F(DamagedData, ACloseDuringTheTitlesLoadEndsTheGameAfterThePictureBeingLoaded) {
    ASSERT_TRUE(s_pSession->Error().empty()) << s_pSession->Error();
    fs::remove_all("Data");
    zktest::CopyDataSet(BRINDOR_DATA);
    {
        GameProcess first(s_pSession->DisplayName());
        ASSERT_TRUE(first.Spawn({}));
        GameDriver hand(first);
        ASSERT_TRUE(first.WaitForLog("engine started", 30) && hand.TakeWindow() && hand.ReachMainMenu("ab", 30))
            << first.Log();
        ASSERT_TRUE(first.Signal(SIGTERM));
        ASSERT_EQ(first.WaitForExit(30), 0);
    }
    const char* const kKept[] = {"Data/profiles.dat", "Data/Scores.dat", "options.ini"};
    std::vector<std::string> kept;
    for (const char* file : kKept) kept.push_back(ReadBytes(file));
    // The menu's clouds missing: the log tells when the load has passed the
    // menu's pictures and come to the slow ones. The last picture it loads
    // missing too: the log tells whether the load came that far.
    fs::remove("Data/gui/mainmenu_clouds.jpg");
    fs::remove("Data/items/lock_animation.tga");
    const int side = 4096;
    zkimagetest::Bytes pixels(size_t(side) * side * 3);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i / 3 % 251);
    const std::string slow = zkimagetest::MakeJpeg(side, side, 3, pixels, true);
    for (const auto& run : {std::pair<const char*, int>{"items/game_item_%02d.jpg", 8},
                            {"items/icecube/icecube_%d.jpg", 5},
                            {"items/Personages/animal_%02d.jpg", 10},
                            {"items/bonuses/bonus_%02d.jpg", 5},
                            {"gui/penguin_%02d.jpg", 3}}) {
        for (int i = 1; i <= run.second; ++i) {
            char name[64];
            std::snprintf(name, sizeof(name), run.first, i);
            WriteBytes(fs::path("Data") / name, slow);
        }
    }
    for (const char* name : {"gui/cursor.jpg", "level_complete.jpg", "game_over.jpg", "time_out.jpg", "no_moves.jpg",
                             "gui/hint_arrow_hor.jpg", "gui/hint_arrow_ver.jpg", "gui/logic_items.jpg",
                             "gui/scoreup.jpg", "gui/btn_logic1.jpg"})
        WriteBytes(fs::path("Data") / name, slow);
    for (const bool bByWindowManager : {false, true}) {
        SCOPED_TRACE(bByWindowManager ? "the window manager's close" : "SIGTERM");
        GameProcess game(s_pSession->DisplayName());
        ASSERT_TRUE(game.Spawn({}));
        GameDriver hand(game);
        ASSERT_TRUE(game.WaitForLog("engine started", 30) && hand.TakeWindow()) << game.Log();
        ASSERT_TRUE(game.WaitForLog("Can't open file gui\\mainmenu_clouds.jpg.", 60)) << game.Log();
        if (bByWindowManager) hand.Xdotool("key alt+F4");
        else ASSERT_TRUE(game.Signal(SIGTERM));
        EXPECT_EQ(game.WaitForExit(kBusyMachineSeconds), 0)
            << "no normal exit within " << kBusyMachineSeconds << " s of the close";
        EXPECT_NE(game.Log().find("A close came during the load; it stops there."), std::string::npos) << game.Log();
        EXPECT_EQ(game.Log().find(kLastPictureMissing), std::string::npos) << "the load went on to its last picture";
        const std::string errors = zktest::ReadFile("stderr.txt");
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
        for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ReadBytes(kKept[i]), kept[i]) << kKept[i];
        for (const char* folder : {".", "Data"})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

}  // namespace
