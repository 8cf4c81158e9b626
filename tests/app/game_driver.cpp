#include "tests/app/game_driver.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

const int kModeW = 255, kModeH = 511;

}  // namespace

bool GameDriver::TakeWindow(int seconds) {
    for (int i = 0; i < seconds * 20 && !m_Window; ++i, Pause(50)) m_Window = m_Game.WindowNamed("^Brindor");
    if (!m_Window) return false;
    // The game takes the mouse and the keys only while its window has the focus.
    Xdotool("windowfocus --sync " + std::to_string(m_Window));
    return true;
}

void GameDriver::WaitFrames(int count) {
    const unsigned long long until = m_Game.Frames() + count;
    for (int i = 0; i < 200 && m_Game.Frames() < until; ++i) Pause(10);
}

// The game's cursor follows the pointer's motion, 1.1 pixels a unit, y up,
// and stops at the window's edges: a long move to the bottom left puts it at
// (0, 0), and one move from there reaches the point.
void GameDriver::CursorTo(GamePoint at) {
    Xdotool("mousemove_relative -- -4000 4000");
    WaitFrames(2);
    const int dx = int(std::ceil(at.x / 1.1));
    const int dy = int(std::ceil(at.y / 1.1));
    Xdotool("mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(-dy));
    WaitFrames(2);
}

void GameDriver::Click(GamePoint at) {
    CursorTo(at);
    Xdotool("mousedown 1");
    WaitFrames(2);
    Xdotool("mouseup 1");
    WaitFrames(4);
}

void GameDriver::Drag(GamePoint from, GamePoint to) {
    CursorTo(from);
    Xdotool("mousedown 1");
    WaitFrames(3);
    Xdotool("mousemove_relative -- " + std::to_string(int(std::lround((to.x - from.x) / 1.1))) + " " +
            std::to_string(int(std::lround((from.y - to.y) / 1.1))));
    WaitFrames(3);
    Xdotool("mouseup 1");
    WaitFrames(4);
}

void GameDriver::Key(const std::string& name) {
    Xdotool("keydown --window " + std::to_string(m_Window) + " " + name);
    WaitFrames(3);
    Xdotool("keyup --window " + std::to_string(m_Window) + " " + name);
    WaitFrames(3);
}

bool GameDriver::ReachMainMenu(const std::string& playerName, int seconds) {
    const std::string left = "The title screen is left";
    // The first press after loading leaves the title.
    for (int i = 0; i < seconds && !m_Game.WaitForLog(left, 1); ++i) Click({512, 300});
    if (!m_Game.WaitForLog(left, 1)) return false;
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
