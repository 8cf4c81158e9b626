// The game executable started with -pseditor in a fresh folder under X,
// driven by real X input (a move, then the press, then the release, each
// given time for a frame), builds a particle system and saves it; the game's
// particle manager then loads the file. A screenshot of the editor goes to the
// test output folder.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "tests/app/game_process.h"
#include "tests/particle_editor/pseditor_window_shot.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

const int kWidth = 1024;
const int kHeight = 768;
const char kOptions[] =
    "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 1024\nHEIGHT : 768\nBPP : 32\nRENDER : OGL\nFULLSCREEN : 0\n";

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe)) out += buffer;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// A program of that name that can be run is in one of the PATH's folders;
// asked of the files alone, so the answer needs no display.
bool IsOnPath(const std::string& program) {
    const char* pPath = std::getenv("PATH");
    const std::string folders = pPath ? pPath : "";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// How long a busy machine's display may take to take a connection.
const int kDisplayAnswerSeconds = 30;

// The least time between the X events a test sends.
const int kFrameGapMs = 120;

class EditorRunTest : public zktest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        const char* pDisplay = std::getenv("DISPLAY");
        ASSERT_NE(pDisplay, nullptr) << "the editor and xdotool need an X display: DISPLAY is not set";
        ASSERT_TRUE(IsOnPath("xdotool")) << "xdotool is needed: it is not on PATH";
        ASSERT_TRUE(psedtest::DisplayAnswers(pDisplay, kDisplayAnswerSeconds))
            << "the X display " << pDisplay << " does not answer (no connection within " << kDisplayAnswerSeconds
            << " s)";
        CopyData();
        zktest::WriteFile("options.ini", kOptions);
    }

    void TearDown() override {
        if (m_pGame && m_pGame->Signal(SIGTERM)) m_pGame->WaitForExit(30);
        m_pGame.reset();
        TempDirTest::TearDown();
    }

    // The editor needs its font and the particle textures of the data set.
    static void CopyData() {
        const fs::path data = fs::path(BRINDOR_EXE).parent_path() / "Data";
        fs::create_directories("Data/ps");
        fs::copy_file(data / "font_base_1.tga", "Data/font_base_1.tga");
        for (const fs::directory_entry& entry : fs::directory_iterator(data / "ps")) {
            if (entry.path().extension() == ".tga") fs::copy_file(entry.path(), fs::path("Data/ps") / entry.path().filename());
        }
    }

    void Start() {
        m_pGame = std::make_unique<GameProcess>(std::getenv("DISPLAY"));
        ASSERT_TRUE(m_pGame->Spawn({"-pseditor"}));
        m_Window = Shell("timeout 30 xdotool search --sync --onlyvisible --name '^Brindor'");
        ASSERT_FALSE(m_Window.empty()) << "no editor window";
        m_Window = m_Window.substr(0, m_Window.find('\n'));
        // The editor takes the mouse only while its window has the focus.
        Shell("timeout 10 xdotool windowfocus --sync " + m_Window);
        Pause(500);
        // The first long move may start anywhere: the second one crosses the whole screen.
        Xdo("mousemove_relative -- 4000 -4000");
    }

    // Exit code; -1 when the editor did not end in time.
    int Stop() {
        m_pGame->Signal(SIGTERM);
        return m_pGame->WaitForExit(30);
    }

    // The editor reads the keyboard as a state once a frame: a press and its
    // release seen in one frame are lost, so each event is given two frames of
    // the editor's own (however slow a busy machine makes them).
    void Xdo(const std::string& args) {
        Shell("timeout 10 xdotool " + args);
        Pause(kFrameGapMs);
        m_pGame->WaitForFrames(2);
    }

    // The editor's cursor follows the pointer's motion, 1.1 pixels a unit,
    // y up, and stops at the screen's edges: a long move to the bottom left
    // puts it at (0, 0), and one move from there reaches the point.
    void CursorTo(int x, int y) {
        Xdo("mousemove_relative -- -4000 4000");
        const int dx = int(std::ceil(x / 1.1));
        const int dy = int(std::ceil(y / 1.1));
        Xdo("mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(-dy));
    }

    void Click(int x, int y) {
        CursorTo(x, y);
        Xdo("mousedown 1");
        Xdo("mouseup 1");
    }

    // Keys one at a time, a frame apart, with the cursor over the edit: first
    // Backspace `erase` times, then the text.
    void Type(int x, int y, int erase, const std::string& text) {
        CursorTo(x, y);
        std::vector<std::string> keys(size_t(erase), "BackSpace");
        for (char c : text) keys.push_back(std::string(1, c));
        for (const std::string& key : keys) {
            Xdo("keydown " + key);
            Xdo("keyup " + key);
        }
    }

    // The window's pixels as a PNG under the test output folder.
    std::string Screenshot(const std::string& name) {
        fs::create_directories(BRINDOR_OUTPUT);
        const std::string path = std::string(BRINDOR_OUTPUT) + "/" + name;
        return psedtest::SaveWindowPng(std::stoul(m_Window), kWidth, kHeight, path) ? path : "";
    }

    std::unique_ptr<GameProcess> m_pGame;
    std::string m_Window;
};

// Points of the 1024 x 768 editor, y up: the main window stands at (5, 433),
// the emitter window at (5, 103), the movement window at (5, 5).
TEST_F(EditorRunTest, BuildsAndSavesASystemThatTheGameLoads) {
    Start();
    Click(5 + 5 + 33, 433 + 8 + 10);          // NEW under the emitter list
    Type(5 + 115 + 15, 103 + 225 + 8, 3, "400");   // EMISSION
    Click(5 + 5 + 70, 5 + 38 + 12);           // the middle of DIRECTION
    Click(5 + 5 + 10, 433 + 180 + 10);        // ENDLESS
    Type(5 + 5 + 70, 433 + 280 + 10, 4, "e2e");    // the file name
    Click(5 + 55 + 22, 433 + 255 + 10);       // SAVE
    ASSERT_TRUE(WaitUntil([] { return fs::exists("Data/ps/e2e"); })) << zktest::ReadFile("stderr.txt");
    Pause(1500);   // the particles spread
    const std::string shot = Screenshot("pseditor_e2e.png");
    EXPECT_FALSE(shot.empty()) << "no screenshot";
    std::printf("Screenshot of the editor: %s\n", shot.c_str());
    EXPECT_EQ(Stop(), 0);

    VKTParticleManager manager;
    ASSERT_EQ(manager.Load("e2e", 0), 1);
    ASSERT_EQ(manager.m_Systems.size(), 1u);
    const VKTParticleSystem* pSystem = manager.m_Systems.front();
    EXPECT_FLOAT_EQ(pSystem->GetLifetime(), -1.0f);
    ASSERT_EQ(pSystem->m_Emitters.size(), 1u);
    const VKTParticleEmitter* pEmitter = pSystem->m_Emitters.front();
    EXPECT_EQ(pEmitter->GetName(), "EMITER_0");
    EXPECT_EQ(pEmitter->GetEmission(), 400);
    EXPECT_NEAR(pEmitter->GetDirection(), 180.0f, 6.0f);
    EXPECT_EQ(pEmitter->GetTexture(), "glow.tga");
    manager.Shutdown();
}

}  // namespace
