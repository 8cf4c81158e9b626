#pragma once
// A hand on the real game: the pointer and the keys of a game window driven
// through xdotool, in the game's own 1024 x 768 layout (origin bottom left),
// which the game scales to its window.
#include <chrono>
#include <string>

#include "tests/app/game_process.h"
#include "tests/support/window_focus.h"

// Wall-clock seconds since start.
double SecondsSince(std::chrono::steady_clock::time_point start);

struct GamePoint {
    int x;
    int y;
};

// The middle of a control of the given size placed at (x, y) inside a dialog
// of the given size that the game centres.
inline GamePoint InCentredDialog(int dialogW, int dialogH, int x, int y, int w, int h) {
    return {512 - dialogW / 2 + x + w / 2, 384 - dialogH / 2 + y + h / 2};
}

namespace gamelayout {

// The sizes of the small and the big buttons.
const int kSmallW = 137, kSmallH = 63, kBigW = 255, kBigH = 63;
// OK of the first-run dialog that names the first profile.
const GamePoint kNewProfileAccept = InCentredDialog(399, 348, 65, 95, kSmallW, kSmallH);

}  // namespace gamelayout

// The middle of a button of the main menu at the given height: the menu stands
// 10 pixels right of centre with its bottom at 50.
inline GamePoint MainMenuButton(int y) {
    return {512 - 195 + 10 + 62 + gamelayout::kBigW / 2, 50 + y + gamelayout::kBigH / 2};
}

class GameDriver {
public:
    explicit GameDriver(GameProcess& game) : m_Game(game) {}

    // Finds the game's window, learns its size and gives it the focus; false
    // when none came up or the game ended first.
    bool TakeWindow(int seconds = kBusyMachineSeconds);
    unsigned long Window() const { return m_Window; }

    // Lets the game draw a few frames, so that the last input has been seen;
    // false when they did not come. The game draws none while its window is
    // without the focus: the wait gives the focus back to it, and where that
    // does not help for zktest::kNoFrameSeconds it records the stall and
    // gives up, as every wait after it does at once.
    bool WaitFrames(int count);
    // What the driver was doing when the game stopped drawing and what had
    // the focus; empty while the game drew whenever it was waited for.
    const std::string& Stall() const { return m_Stall; }
    void CursorTo(GamePoint at);
    // Move, press and release a frame apart, as a hand does.
    void Click(GamePoint at);
    // The same without waiting for a frame, as a hand quick on a slow game.
    void ClickAtOnce(GamePoint at);
    // Press at one point, move to the other and release there, a frame apart.
    void Drag(GamePoint from, GamePoint to);
    void Key(const std::string& name);
    // Types the text as a quick typist does, through the X server's own input:
    // a key every 12 ms, each held 6 ms, so that several keys, each pressed
    // and released, fall between two frames. Neither waits for a frame.
    void TypeQuickly(const std::string& text);
    // Taps the keys of the list as quickly (X key names, blank-separated).
    void TapQuickly(const std::string& keyNames);
    std::string Xdotool(const std::string& arguments) { return m_Game.Xdotool(arguments); }

    // Clicks until the title is left; false when it never was.
    bool LeaveTitle(int seconds);
    // From the title through the first-run name dialog to the main menu;
    // false when the title was never left.
    bool ReachMainMenu(const std::string& playerName, int seconds);
    // From the main menu through START GAME into a new RELAX level.
    void StartRelaxLevel();

private:
    unsigned long FocusedWindow();
    void ReadWindowSize();
    // A point or a move of the layout in the window's pixels.
    int ToWindowX(int x) const { return x * m_WindowWidth / 1024; }
    int ToWindowY(int y) const { return y * m_WindowHeight / 768; }
    void GiveFocusBack();

    GameProcess& m_Game;
    unsigned long m_Window = 0;
    int m_WindowWidth = 1024, m_WindowHeight = 768;
    std::string m_Doing = "starting";
    int m_Activations = 0;
    std::string m_Stall;
};
