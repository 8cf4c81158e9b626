#include "tests/app/game_driver.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

std::string Point(GamePoint at) { return "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")"; }

const int kModeW = 255, kModeH = 511;

}  // namespace

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool GameDriver::TakeWindow(int seconds) {
    WaitUntil([&] { return (m_Window = m_Game.WindowNamed("^Brindor")) != 0 || !m_Game.Running(); }, seconds);
    if (!m_Window) return false;
    ReadWindowSize();
    // The game takes the mouse and the keys only while its window has the focus.
    Xdotool("windowfocus --sync " + std::to_string(m_Window));
    return true;
}

void GameDriver::ReadWindowSize() {
    const std::string geometry = Xdotool("getwindowgeometry " + std::to_string(m_Window));
    const size_t at = geometry.find("Geometry: ");
    if (at == std::string::npos) return;
    char* pEnd = nullptr;
    const long width = std::strtol(geometry.c_str() + at + 10, &pEnd, 10);
    const long height = *pEnd == 'x' ? std::strtol(pEnd + 1, nullptr, 10) : 0;
    if (width <= 0 || height <= 0) return;
    m_WindowWidth = int(width);
    m_WindowHeight = int(height);
}

// A game with the focus that draws nothing for 2 s (a long load) ends the
// wait, as a game that has ended does.
bool GameDriver::WaitFrames(int count) {
    if (!m_Stall.empty()) return false;
    unsigned long long frames = m_Game.Frames();
    const unsigned long long until = frames + count;
    Clock::time_point drawnAt = Clock::now();
    Clock::time_point focusAskedAt = drawnAt;
    bool bFocused = true;
    while (frames < until && m_Game.Running()) {
        Pause(10);
        const unsigned long long now = m_Game.Frames();
        if (now != frames) {
            frames = now;
            drawnAt = Clock::now();
            bFocused = true;
            continue;
        }
        const double idle = SecondsSince(drawnAt);
        if (bFocused && idle >= 2.0) return false;
        if (idle >= 0.3 && SecondsSince(focusAskedAt) >= 0.25 && m_Window) {
            focusAskedAt = Clock::now();
            bFocused = FocusedWindow() == m_Window;
            if (!bFocused) GiveFocusBack();
        }
        if (idle >= zktest::kNoFrameSeconds) {
            m_Stall = m_Doing + ": the game drew no frame for " + std::to_string(int(zktest::kNoFrameSeconds)) +
                      " s; the focus is on window " + std::to_string(FocusedWindow()) + ", not on the game's " +
                      std::to_string(m_Window) + ", though the driver activated it " + std::to_string(m_Activations) +
                      " times";
            return false;
        }
    }
    return frames >= until;
}

unsigned long GameDriver::FocusedWindow() { return std::strtoul(Xdotool("getwindowfocus").c_str(), nullptr, 10); }

void GameDriver::GiveFocusBack() {
    ++m_Activations;
    const std::string window = std::to_string(m_Window);
    Xdotool("windowactivate " + window);
    Xdotool("windowfocus " + window);
}

// The game's cursor follows the pointer's motion, 1.1 pixels a unit, y up,
// and stops at the window's edges: a long move to the bottom left puts it at
// (0, 0), and one move from there reaches the point.
void GameDriver::CursorTo(GamePoint at) {
    m_Doing = "pointer to " + Point(at);
    Xdotool("mousemove_relative -- -4000 4000");
    WaitFrames(2);
    const int dx = int(std::ceil(ToWindowX(at.x) / 1.1));
    const int dy = int(std::ceil(ToWindowY(at.y) / 1.1));
    Xdotool("mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(-dy));
    WaitFrames(2);
}

void GameDriver::Click(GamePoint at) {
    CursorTo(at);
    m_Doing = "click at " + Point(at);
    Xdotool("mousedown 1");
    WaitFrames(2);
    Xdotool("mouseup 1");
    WaitFrames(4);
}

void GameDriver::ClickAtOnce(GamePoint at) {
    m_Doing = "quick click at " + Point(at);
    Xdotool("mousemove_relative -- -4000 4000");
    Xdotool("mousemove_relative -- " + std::to_string(int(std::ceil(ToWindowX(at.x) / 1.1))) + " " +
            std::to_string(-int(std::ceil(ToWindowY(at.y) / 1.1))));
    Xdotool("click 1");
}

void GameDriver::Drag(GamePoint from, GamePoint to) {
    CursorTo(from);
    m_Doing = "drag from " + Point(from) + " to " + Point(to);
    Xdotool("mousedown 1");
    WaitFrames(3);
    Xdotool("mousemove_relative -- " + std::to_string(int(std::lround(ToWindowX(to.x - from.x) / 1.1))) + " " +
            std::to_string(int(std::lround(ToWindowY(from.y - to.y) / 1.1))));
    WaitFrames(3);
    // The board reads the cursor as the frame before left it: a nudge there
    // and back shows it where the move came to rest before the release.
    Xdotool("mousemove_relative -- 1 0");
    WaitFrames(2);
    Xdotool("mousemove_relative -- -1 0");
    WaitFrames(2);
    Xdotool("mouseup 1");
    WaitFrames(4);
}

void GameDriver::Key(const std::string& name) {
    m_Doing = "key " + name;
    Xdotool("keydown --window " + std::to_string(m_Window) + " " + name);
    WaitFrames(3);
    Xdotool("keyup --window " + std::to_string(m_Window) + " " + name);
    WaitFrames(3);
}

// xdotool holds each key for half the delay and waits the other half; without
// a window it types through the server's test extension, as a keyboard does,
// shift pressed and released around a capital.
void GameDriver::TypeQuickly(const std::string& text) {
    m_Doing = "typing " + text;
    Xdotool("type --delay 12 -- '" + text + "'");
}

void GameDriver::TapQuickly(const std::string& keyNames) {
    m_Doing = "tapping " + keyNames;
    Xdotool("key --delay 12 " + keyNames);
}

// The first press after loading leaves the title.
bool GameDriver::LeaveTitle(int seconds) {
    const std::string left = "The title screen is left";
    for (int i = 0; i < seconds && !m_Game.WaitForLog(left, 1); ++i) Click({512, 300});
    return m_Game.WaitForLog(left, 1);
}

bool GameDriver::ReachMainMenu(const std::string& playerName, int seconds) {
    if (!LeaveTitle(seconds)) return false;
    for (char letter : playerName) Key(std::string(1, letter));
    Click(gamelayout::kNewProfileAccept);
    return true;
}

void GameDriver::StartRelaxLevel() {
    Click(MainMenuButton(410));
    WaitFrames(20);
    Click({624 + kModeW / 2, 135 + kModeH / 2});
    WaitFrames(60);  // the fade into the level
}
