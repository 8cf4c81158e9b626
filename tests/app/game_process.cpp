/*
 * Runs the game as a child process and watches it from outside, through its exit status, the log
 * and frame count files read anew at each look, /proc, and shell commands on its display. Spawn
 * sets m_Pid, on which the signals, the exit wait and the memory reading depend; a positive value
 * stands for a child not yet reaped. The timed waits all poll through WaitUntil.
 */
#include "tests/app/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/test_env.h"

extern char** environ;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool WaitUntil(const std::function<bool()>& happened, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The condition is tried before the clock is read, so it gets one look even with 0 seconds.
    for (;; Pause(50)) {
        if (happened()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
    }
}

GameProcess::~GameProcess() {
    if (m_Pid <= 0) return;
    // SIGKILL cannot be caught, so the blocking waitpid that follows comes back and leaves no
    // zombie.
    kill(m_Pid, SIGKILL);
    waitpid(m_Pid, nullptr, 0);
}

bool GameProcess::Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv) {
    std::error_code ignored;  // a read-only Data folder keeps its old log
    std::filesystem::remove("Data/g.html", ignored);  // a game started before left its own
    // Frames() would otherwise go on reporting an earlier game's count.
    std::filesystem::remove("frames", ignored);
    std::vector<std::string> args = {BRINDOR_EXE};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = {"DISPLAY=" + m_Display, "ZK_VSYNC=1",
                                    "ZK_FRAME_COUNT_FILE=" + (std::filesystem::current_path() / "frames").string()};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // A variable set here replaces the inherited one: the game would read the
    // first of two (CTest's SDL_AUDIODRIVER=dummy before a test's own).
    const size_t set = env.size();
    for (char** p = environ; *p; ++p) {
        const std::string entry = *p;
        // The name keeps its "=", so that "DISPLAY=" does not match "DISPLAY_X=1". An entry
        // without "=" gives an empty name (npos + 1 is 0), which would match everything; the check
        // below lets such an entry through.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (size_t i = 0; i < set && !replaced && !name.empty(); ++i)
            replaced = env[i].compare(0, name.size(), name) == 0;
        if (!replaced) env.push_back(entry);
    }
    // The pointers lead into the strings of args and env, so neither vector may change before the
    // spawn.
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int rc = posix_spawn(&m_Pid, BRINDOR_EXE, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // A failed posix_spawn leaves the pid unspecified, and the destructor must not kill a
    // stranger.
    if (rc != 0) m_Pid = -1;
    return rc == 0;
}

int GameProcess::WaitForExit(int seconds) {
    int code = -1;
    WaitUntil(
        [&] {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) != m_Pid) return false;
            // Once reaped, the pid may be given to another process.
            m_Pid = -1;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            return true;
        },
        seconds);
    return code;
}

bool GameProcess::WaitForLog(const std::string& text, int seconds) {
    return WaitUntil([&] { return Log().find(text) != std::string::npos; }, seconds);
}

std::string GameProcess::Log() const { return zktest::ReadFile("Data/g.html"); }

unsigned long long GameProcess::Frames() const {
    return std::strtoull(zktest::ReadFile("frames").c_str(), nullptr, 10);
}

bool GameProcess::WaitForFrames(int count, int seconds) {
    const unsigned long long until = Frames() + count;
    // The count is read again because the wait also stops at the game's end: from 100 with 5 asked
    // for, a game that ended at 105 passes, one that ended at 103 fails.
    return WaitUntil([&] { return Frames() >= until || !Running(); }, seconds) && Frames() >= until;
}

std::string GameProcess::Xdotool(const std::string& arguments) const { return OnDisplay("xdotool " + arguments); }

std::string GameProcess::OnDisplay(const std::string& tool) const {
    // A shell runs this line, so callers quote their own arguments.
    const std::string command = "DISPLAY=" + m_Display + " timeout 10 " + tool + " 2>/dev/null";
    std::string output;
    if (FILE* pPipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof(buffer), pPipe)) output += buffer;
        pclose(pPipe);
    }
    return output;
}

unsigned long GameProcess::WindowNamed(const std::string& pattern) const {
    return std::strtoul(Xdotool("search --name '" + pattern + "'").c_str(), nullptr, 10);
}

long GameProcess::ResidentKiB() const {
    if (m_Pid <= 0) return 0;
    const std::string status = zktest::ReadFile("/proc/" + std::to_string(m_Pid) + "/status");
    const size_t at = status.find("VmRSS:");
    // Skips the 6 characters of "VmRSS:"; strtol passes the blanks and stops at the unit.
    return at == std::string::npos ? 0 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

bool GameProcess::Running() const {
    if (m_Pid <= 0) return false;
    siginfo_t info{};
    // With WNOHANG, waitid also returns 0 for a child still running; si_pid left at 0 tells the
    // two apart.
    return waitid(P_PID, id_t(m_Pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

bool GameProcess::Signal(int signal) const { return m_Pid > 0 && kill(m_Pid, signal) == 0; }
