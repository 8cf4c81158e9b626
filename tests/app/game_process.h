#pragma once
// The real game started on a given X display from the working folder, with
// its frames counted, its log read and its windows driven by xdotool.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// The ceiling of a wait for what the game is to do (end, log a line, draw,
// write a file): long enough for a machine busy with other builds, so that
// only what never comes reaches it.
constexpr int kBusyMachineSeconds = 60;

// Sleeps the given milliseconds.
void Pause(int ms);

// Looks every 50 ms until happened() holds; false when it still did not
// after the given seconds.
bool WaitUntil(const std::function<bool()>& happened, int seconds = kBusyMachineSeconds);

class GameProcess {
public:
    explicit GameProcess(std::string display) : m_Display(std::move(display)) {}
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Paced as a player runs it; the standard error goes to "stderr.txt".
    bool Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv = {});
    // Exit code, or -1 when the game did not end in time (-2 on a signal).
    int WaitForExit(int seconds);
    bool WaitForLog(const std::string& text, int seconds);
    std::string Log() const;
    unsigned long long Frames() const;
    // The game has drawn that many more frames; false when it ended first or
    // they did not come within the seconds.
    bool WaitForFrames(int count, int seconds = kBusyMachineSeconds);
    // Every command ends within 10 s, also one that waits (--sync) for a
    // change that never comes.
    std::string Xdotool(const std::string& arguments) const;
    // A command of another X client (xkill, ...) run on the game's display,
    // bounded the same way; its standard output.
    std::string OnDisplay(const std::string& command) const;
    // The first window whose name matches, 0 for none.
    unsigned long WindowNamed(const std::string& pattern) const;
    // The game has been started and has not ended (an ended game's exit code
    // is still there for WaitForExit).
    bool Running() const;
    // Sends the running game a signal; false when it has ended.
    bool Signal(int signal) const;
    // The resident memory of the running game in KiB, 0 when it has ended.
    long ResidentKiB() const;

private:
    std::string m_Display;
    pid_t m_Pid = -1;
};
