// The real game under a window manager on a display of the test's own:
// focus lost and regained, minimised full screen, a closed terminal, a
// full-screen size the desktop lacks, a start that fails, focus storms and the
// title screen left on a key. Frames are counted through ZK_FRAME_COUNT_FILE;
// windows are driven with xdotool.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/app/window_manager_suite.h"
#include "tests/support/test_env.h"

extern char** environ;

namespace {

using std::chrono::milliseconds;

const char* const FULL_SCREEN_GL[] = {"-render", "gl", "-fullscreen", "-width", "1280", "-height", "1024"};

std::vector<std::string> Args(std::initializer_list<const char*> args) { return {args.begin(), args.end()}; }
std::vector<std::string> FullScreenGL() { return {std::begin(FULL_SCREEN_GL), std::end(FULL_SCREEN_GL)}; }

void Pause(int ms) { std::this_thread::sleep_for(milliseconds(ms)); }

class GameUnderWindowManager : public WindowManagerSuite {
protected:
    static void SetUpTestSuite() {
        if (StartSession()) s_pSession->OpenOtherWindow();
    }

    void SetUp() override {
        WindowManagerSuite::SetUp();
        std::filesystem::create_directory("Data");
    }
    void TearDown() override {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        WindowManagerSuite::TearDown();
    }

    // Starts the game paced as a player runs it, and waits for its window to
    // be the active one.
    void StartGame(const std::vector<std::string>& arguments) {
        m_GameWindow = 0;
        ASSERT_NO_FATAL_FAILURE(Spawn(arguments));
        ASSERT_TRUE(WaitForLog("engine started", 30)) << Log();
        for (int i = 0; i < 100 && !m_GameWindow; ++i, Pause(50)) m_GameWindow = WindowNamed("^Brindor");
        ASSERT_NE(m_GameWindow, 0ul);
        ASSERT_TRUE(BecomesActive()) << "active " << ActiveWindow() << ", game " << m_GameWindow;
    }

    void Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv = {}) {
        std::filesystem::remove("Data/g.html");   // a game started before left its own
        std::filesystem::remove("frames");
        std::vector<std::string> args = {BRINDOR_EXE};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env;
        for (char** p = environ; *p; ++p) {
            const std::string entry = *p;
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("ZK_VSYNC=", 0) != 0) env.push_back(entry);
        }
        env.push_back("DISPLAY=" + s_pSession->DisplayName());
        env.push_back("ZK_VSYNC=1");
        env.push_back("ZK_FRAME_COUNT_FILE=" + (std::filesystem::current_path() / "frames").string());
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(posix_spawn(&m_Pid, BRINDOR_EXE, &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    // Exit code, or -1 when the game did not end in time (-2 on a signal).
    int WaitForExit(int seconds) {
        for (int i = 0; i < seconds * 20; ++i, Pause(50)) {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
        }
        return -1;
    }

    bool WaitForLog(const std::string& text, int seconds) {
        for (int i = 0; i < seconds * 20; ++i, Pause(50))
            if (Log().find(text) != std::string::npos) return true;
        return false;
    }
    std::string Log() { return zktest::ReadFile("Data/g.html"); }

    std::string Xdotool(const std::string& arguments) {
        const std::string command = "DISPLAY=" + s_pSession->DisplayName() + " xdotool " + arguments + " 2>/dev/null";
        std::string output;
        if (FILE* pPipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof(buffer), pPipe)) output += buffer;
            pclose(pPipe);
        }
        return output;
    }
    unsigned long WindowNamed(const std::string& pattern) {
        return std::strtoul(Xdotool("search --name '" + pattern + "'").c_str(), nullptr, 10);
    }
    unsigned long ActiveWindow() { return std::strtoul(Xdotool("getactivewindow").c_str(), nullptr, 10); }
    void Activate(unsigned long window, bool wait) {
        Xdotool(std::string("windowactivate ") + (wait ? "--sync " : "") + std::to_string(window));
    }
    void ActivateGame(bool wait) { Activate(m_GameWindow, wait); }
    void ActivateOther(bool wait) { Activate(s_pSession->OtherWindow(), wait); }

    // The game window's pixels as rows of RGB from the top, written as a BMP
    // (bottom row first) beside the test binary.
    std::vector<unsigned char> Screenshot(const std::string& name, int* pWidth, int* pHeight) {
        std::vector<unsigned char> rgb;
        Display* pDisplay = XOpenDisplay(s_pSession->DisplayName().c_str());
        if (!pDisplay) return rgb;
        XWindowAttributes attributes;
        XGetWindowAttributes(pDisplay, m_GameWindow, &attributes);
        XImage* pImage = XGetImage(pDisplay, m_GameWindow, 0, 0, attributes.width, attributes.height, AllPlanes,
                                   ZPixmap);
        *pWidth = attributes.width;
        *pHeight = attributes.height;
        for (int y = 0; pImage && y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(pImage, x, y);
                rgb.insert(rgb.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
            }
        }
        if (pImage) XDestroyImage(pImage);
        XCloseDisplay(pDisplay);
        WriteBmp(std::string(ZK_TEST_OUTPUT_DIR) + "/" + name, rgb, *pWidth, *pHeight);
        return rgb;
    }
    static void WriteBmp(const std::string& path, const std::vector<unsigned char>& rgb, int width, int height) {
        const int rowBytes = (width * 3 + 3) & ~3;
        unsigned char header[54] = {'B', 'M'};
        auto put32 = [&header](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i));
        };
        put32(2, uint32_t(54 + rowBytes * height));
        put32(10, 54);
        put32(14, 40);
        put32(18, uint32_t(width));
        put32(22, uint32_t(height));
        header[26] = 1;
        header[28] = 24;
        FILE* pFile = std::fopen(path.c_str(), "wb");
        if (!pFile) return;
        std::fwrite(header, 1, sizeof(header), pFile);
        std::vector<unsigned char> row(size_t(rowBytes), 0);
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
                row[size_t(x) * 3] = p[2];
                row[size_t(x) * 3 + 1] = p[1];
                row[size_t(x) * 3 + 2] = p[0];
            }
            std::fwrite(row.data(), 1, row.size(), pFile);
        }
        std::fclose(pFile);
        std::printf("screenshot: %s\n", path.c_str());
    }

    unsigned long long Frames() { return std::strtoull(zktest::ReadFile("frames").c_str(), nullptr, 10); }
    // Frames keep coming (a slow frame may hold the first one back a while).
    bool Drawing() {
        const unsigned long long before = Frames();
        for (int i = 0; i < 60; ++i, Pause(50))
            if (Frames() >= before + 3) return true;
        return false;
    }
    bool BecomesActive() {
        for (int i = 0; i < 100; ++i, Pause(50))
            if (ActiveWindow() == m_GameWindow) return true;
        return false;
    }

    pid_t m_Pid = -1;
    unsigned long m_GameWindow = 0;
};

struct GameSetup {
    const char* name;
    std::vector<std::string> args;
};
const std::vector<GameSetup>& Setups() {
    static const std::vector<GameSetup> s_Setups = {
        {"windowed Direct3D 8", Args({"-render", "d3d8", "-windowed"})},
        {"windowed OpenGL", Args({"-render", "gl", "-windowed"})},
    };
    return s_Setups;
}

TEST_F(GameUnderWindowManager, FocusLostAndRegainedTwentyTimesEndsActiveAndDrawing) {
    for (const GameSetup& setup : Setups()) {
        SCOPED_TRACE(setup.name);
        StartGame(setup.args);
        for (int cycle = 0; cycle < 20; ++cycle) {
            ActivateOther(true);
            Pause(100);
            ActivateGame(true);
            Pause(100);
        }
        EXPECT_TRUE(BecomesActive());
        EXPECT_TRUE(Drawing());
        kill(m_Pid, SIGTERM);
        EXPECT_EQ(WaitForExit(30), 0);
    }
}

// With the default data set the title loads, shows its logo and the line to
// go on, and a real key press leaves it.
TEST_F(GameUnderWindowManager, TheTitleIsDrawnAndAKeyLeavesIt) {
    std::filesystem::remove_all("Data");
    zktest::CopyDataSet(BRINDOR_DATA);
    for (const GameSetup& setup : Setups()) {
        SCOPED_TRACE(setup.name);
        StartGame(setup.args);
        // Loading has reached the profiles: none yet, a first run.
        ASSERT_TRUE(WaitForLog("Can't open file profiles.dat.", 60)) << Log();
        EXPECT_TRUE(Drawing());
        int width = 0, height = 0;
        const std::string name = std::string("title_") + (setup.args[1] == "gl" ? "gl" : "d3d8") + ".bmp";
        const std::vector<unsigned char> rgb = Screenshot(name, &width, &height);
        ASSERT_EQ(rgb.size(), size_t(width) * height * 3);
        size_t lit = 0;
        for (unsigned char value : rgb) lit += value > 32;
        EXPECT_GT(lit, rgb.size() / 2) << "the logo covers the window";
        EXPECT_EQ(Log().find("The title screen is left"), std::string::npos);
        // Held over several frames: the keyboard is read as a state each frame.
        Xdotool("keydown space");
        Pause(200);
        Xdotool("keyup space");
        EXPECT_TRUE(WaitForLog("VKTGameWorld::Title_Update() - The title screen is left for the main menu.", 10))
            << Log();
        kill(m_Pid, SIGTERM);
        EXPECT_EQ(WaitForExit(30), 0);
    }
}

TEST_F(GameUnderWindowManager, FullScreenOpenGLDrawsNoFrameWhileMinimised) {
    StartGame(FullScreenGL());
    ASSERT_TRUE(Drawing());
    ActivateOther(true);
    Pause(1000);   // the desktop mode comes back and the late events arrive
    const unsigned long long minimised = Frames();
    Pause(2000);
    EXPECT_EQ(Frames(), minimised);
    ActivateGame(true);
    EXPECT_TRUE(BecomesActive());
    EXPECT_TRUE(Drawing());
}

TEST_F(GameUnderWindowManager, AFocusStormEndingOnTheGameLeavesItActiveAndDrawing) {
    for (const GameSetup& setup : Setups()) {
        SCOPED_TRACE(setup.name);
        StartGame(setup.args);
        for (int storm = 0; storm < 3; ++storm) {
            SCOPED_TRACE(storm);
            for (int i = 0; i < 15; ++i) {
                ActivateOther(false);
                ActivateGame(false);
            }
            EXPECT_TRUE(BecomesActive());
            EXPECT_TRUE(Drawing());
        }
        kill(m_Pid, SIGTERM);
        EXPECT_EQ(WaitForExit(30), 0);
    }
}

TEST_F(GameUnderWindowManager, HangUpAndQuitCloseTheGameCleanly) {
    const std::string desktop = Xdotool("getdisplaygeometry");
    for (const int signal : {SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        StartGame(FullScreenGL());
        ASSERT_NE(Log().find("SetDisplayMode(1280x1024x32"), std::string::npos) << Log();
        kill(m_Pid, signal);
        EXPECT_EQ(WaitForExit(30), 0);
        EXPECT_NE(Log().find("------------------------- engine shutdown -------------------------"), std::string::npos);
        EXPECT_EQ(Xdotool("getdisplaygeometry"), desktop);
    }
}

TEST_F(GameUnderWindowManager, AFullScreenSizeTheDesktopLacksRunsInABorderlessWindowOfThatSize) {
    StartGame(Args({"-render", "d3d8", "-fullscreen", "-width", "1024", "-height", "768"}));
    EXPECT_NE(Log().find("Full-screen mode 1024x768 is not available; running in a window of that size."),
              std::string::npos);
    EXPECT_EQ(Log().find("Can't create Direct3D Device"), std::string::npos);
    const std::string geometry = Xdotool("getwindowgeometry " + std::to_string(m_GameWindow));
    EXPECT_NE(geometry.find("Position: 0,0"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 1024x768"), std::string::npos) << geometry;
    EXPECT_TRUE(Drawing());
    kill(m_Pid, SIGTERM);
    EXPECT_EQ(WaitForExit(30), 0);
}

TEST_F(GameUnderWindowManager, AGameThatCannotStartSaysWhyOnStandardError) {
    // No desktop at all: neither the configured window nor the default one can be made.
    ASSERT_NO_FATAL_FAILURE(Spawn(Args({"-windowed"}), {"SDL_VIDEODRIVER=none"}));
    EXPECT_EQ(WaitForExit(30), 0);
    EXPECT_NE(zktest::ReadFile("stderr.txt").find("Brindor cannot start: the window could not be created; the log "
                                                  "Data\\g.html says why."),
              std::string::npos)
        << zktest::ReadFile("stderr.txt");
    EXPECT_NE(Log().find("CreateWindowEx failed."), std::string::npos);
}

}  // namespace
