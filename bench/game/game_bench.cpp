// The whole game in one table. Start-up is timed on the real executable as a
// whole process, from its start to its window mapped on the display, to the
// log line of the title that waits for a
// key (the resources are loaded) and to the first frame shown after the line
// of the title left for the main menu; once waiting for the title's own logo
// and once pressing from the start, which makes the title load at once. The
// frames of the main menu, the achievements screen and a level of each mode
// come from the screen and play benchmarks, run as processes of their own
// because frame pacing is chosen once per process: through both back ends,
// unpaced (ZK_VSYNC=0) and paced (ZK_VSYNC=1), each beside the empty frame
// measured in the same process, with the resident memory and the texture bytes
// in use while the scene is up, and the processor time of the main thread and
// of the renderer's own threads in percent of a core. The display lost under
// the main menu, both ways the desktop loses it (the game's window destroyed
// by another program, the game's connection to the X server cut), times the
// game's exit on both back ends; --display-loss runs that section alone. Every
// section says the load average it ran under. Needs a display, xdotool and
// the data set:
//   xvfb-run -a -s "-screen 0 1280x1024x24" <build>/bench/bench_game [--runs N] [--display-loss]
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/world/vkt_profiles.h"
#include "tests/app/game_process.h"
#include "tests/support/test_env.h"
// Last: its macros (None, Bool, Status) would reach the headers above.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

const char kInteractiveLine[] = "The resources are loaded; a key or a click goes on.";
const char kMainMenuLine[] = "The title screen is left for the main menu.";
const int kStartupSeconds = 60;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ---------------------------------------------------------------- start-up

struct Startup {
    double window = -1.0;       // seconds from the start to the game's window mapped
    double interactive = -1.0;  // seconds from the start to the title waiting for a key
    double menu = -1.0;         // seconds from the start to the first main-menu frame shown
};

// One start of the game on a back end ("gl" or "d3d8") from the working
// folder, which holds the data set and one profile, so the title leads
// straight to the main menu.
// The display, told of every window mapped on it from before the game starts.
class MapWatch {
public:
    MapWatch() : m_pDisplay(XOpenDisplay(nullptr)) {
        if (m_pDisplay) XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask);
        if (m_pDisplay) XSync(m_pDisplay, True);
    }
    ~MapWatch() {
        if (m_pDisplay) XCloseDisplay(m_pDisplay);
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;
    // True once a window has been mapped since the watch began.
    bool Mapped() {
        while (m_pDisplay && XPending(m_pDisplay)) {
            XEvent event;
            XNextEvent(m_pDisplay, &event);
            if (event.type == MapNotify) m_bMapped = true;
        }
        return m_bMapped;
    }

private:
    Display* m_pDisplay;
    bool m_bMapped = false;
};

Startup TimeStartup(const char* render, bool bPressAtOnce) {
    Startup result;
    GameProcess game(std::getenv("DISPLAY"));
    MapWatch watch;
    const Clock::time_point start = Clock::now();
    if (!game.Spawn({"-render", render})) return result;
    unsigned long window = 0;
    Clock::time_point lastPress;
    bool bPressedWhenInteractive = false;
    // Clicks go to a corner that no button of the menu covers.
    const auto press = [&] {
        game.Xdotool("mousemove --window " + std::to_string(window) + " 40 40 click 1");
        lastPress = Clock::now();
    };
    while (SecondsSince(start) < kStartupSeconds) {
        if (result.window < 0.0 && watch.Mapped()) result.window = SecondsSince(start);
        const std::string log = game.Log();
        if (result.interactive < 0.0 && log.find(kInteractiveLine) != std::string::npos) {
            result.interactive = SecondsSince(start);
        }
        if (log.find(kMainMenuLine) != std::string::npos) break;
        if (!window && log.find("engine started") != std::string::npos) window = game.WindowNamed("^Brindor");
        if (window && bPressAtOnce && Clock::now() - lastPress > std::chrono::milliseconds(100)) press();
        if (window && result.interactive >= 0.0 && !bPressedWhenInteractive) {
            press();
            bPressedWhenInteractive = true;
        }
        Pause(1);
    }
    // The main menu is drawn in the frame that leaves the title.
    const unsigned long long left = game.Frames();
    while (SecondsSince(start) < kStartupSeconds && game.Frames() <= left) Pause(1);
    if (game.Frames() > left && result.interactive >= 0.0) result.menu = SecondsSince(start);
    return result;
}

// ------------------------------------------------------------ display loss

struct DisplayLoss {
    double seconds = -1.0;  // from the loss to the game's exit
    int exitCode = -1;
};

// One start on a back end to the main menu and the display lost there: the
// game's window destroyed (as xdotool's windowclose does) or the game's
// connection killed by the server (as xkill does), both sent from a
// connection of the bench's own, so the clock starts as the request leaves.
DisplayLoss TimeDisplayLoss(const char* render, bool bKillConnection) {
    DisplayLoss result;
    GameProcess game(std::getenv("DISPLAY"));
    if (!game.Spawn({"-render", render}) || !game.WaitForLog("engine started", kStartupSeconds)) return result;
    unsigned long window = 0;
    WaitUntil([&] { return (window = game.WindowNamed("^Brindor")) != 0; }, kStartupSeconds);
    const bool bMenu = WaitUntil(
        [&] {
            game.Xdotool("mousemove --window " + std::to_string(window) + " 40 40 click 1");
            return game.Log().find(kMainMenuLine) != std::string::npos;
        },
        kStartupSeconds);
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!bMenu || !window || !pDisplay || !game.WaitForFrames(10, kStartupSeconds)) {
        if (pDisplay) XCloseDisplay(pDisplay);
        return result;
    }
    const Clock::time_point lost = Clock::now();
    if (bKillConnection) XKillClient(pDisplay, window);
    else XDestroyWindow(pDisplay, window);
    XFlush(pDisplay);
    while (game.Running() && SecondsSince(lost) < kStartupSeconds) Pause(1);
    if (!game.Running()) result.seconds = SecondsSince(lost);
    result.exitCode = game.WaitForExit(0);
    XCloseDisplay(pDisplay);
    return result;
}

double Median(std::vector<double> values) {
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0.0; }), values.end());
    if (values.empty()) return -1.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// ------------------------------------------------------------------ frames

// One benchmark of a child's JSON report: its name up to the first "/min_time",
// its time per frame in milliseconds and its counters.
struct Run {
    std::string name;
    double ms = -1.0;
    std::map<std::string, double> counters;
    std::string error;
};

// The report is Google Benchmark's JSON, one field a line inside each record
// of "benchmarks".
std::vector<Run> ParseReport(const std::string& json) {
    std::vector<Run> runs;
    size_t at = json.find("\"benchmarks\"");
    if (at == std::string::npos) return runs;
    while ((at = json.find('\n', at)) != std::string::npos) {
        const size_t begin = ++at, end = json.find('\n', begin);
        std::string line = json.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const size_t colon = line.find("\": ");
        if (line.find('{') != std::string::npos && colon == std::string::npos) runs.emplace_back();
        if (colon == std::string::npos || runs.empty()) continue;
        const std::string key = line.substr(line.find('"') + 1, colon - line.find('"') - 1);
        std::string value = line.substr(colon + 3);
        if (!value.empty() && value.back() == ',') value.pop_back();
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        Run& run = runs.back();
        if (key == "name") {
            run.name = value.substr(0, value.find("/min_time"));
        } else if (key == "real_time") {
            run.ms = std::atof(value.c_str());
        } else if (key == "error_message") {
            run.error = value;
        } else if (key.find("_MiB") != std::string::npos || key.find("_pct") != std::string::npos) {
            run.counters[key] = std::atof(value.c_str());
        }
    }
    return runs;
}

// Runs one benchmark program with the given pacing and filter and reads the
// JSON report it writes beside its console table; its output (the sound
// library's complaints among it) is dropped.
std::vector<Run> RunBenchmarks(const char* program, bool bPaced, const std::string& filter) {
    // The screen benchmark works in a folder of its own: the path is whole.
    const std::string report = (std::filesystem::current_path() / "report.json").string();
    std::remove(report.c_str());
    const std::string command = std::string("ZK_VSYNC=") + (bPaced ? "1" : "0") + " '" + program +
                                "' --benchmark_out='" + report + "' --benchmark_out_format=json --benchmark_filter='" +
                                filter + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "bench_game: %s failed\n", command.c_str());
    return ParseReport(zktest::ReadFile(report));
}

const Run* FindRun(const std::vector<Run>& runs, const std::string& name) {
    for (const Run& run : runs)
        if (run.name == name) return &run;
    return nullptr;
}

// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
std::string LoadAverage() {
    std::string text = zktest::ReadFile("/proc/loadavg");
    for (int field = 0, at = 0; at < int(text.size()); ++at) {
        if (text[at] == ' ' && ++field == 3) return text.substr(0, at);
    }
    return text;
}

struct FrameRow {
    std::string screen;
    std::string backEnd;
    bool bPaced;
    Run frame;
    Run empty;
    std::string load;  // when the process ran
};

void AddRow(std::vector<FrameRow>* pRows, const std::string& screen, const std::string& backEnd, bool bPaced,
            const std::vector<Run>& runs, const std::string& frameName, const std::string& emptyName) {
    FrameRow row{screen, backEnd, bPaced, {}, {}, LoadAverage()};
    if (const Run* pFrame = FindRun(runs, frameName)) row.frame = *pFrame;
    else row.frame.error = "did not run";
    if (const Run* pEmpty = FindRun(runs, emptyName)) row.empty = *pEmpty;
    pRows->push_back(row);
}

// The screens in one process per back end; each mode's level in a process of
// its own beside the empty frame, so that its resident memory holds that
// level's scene and no earlier one.
std::vector<FrameRow> TimeFrames(bool bPaced) {
    std::vector<FrameRow> rows;
    const char* const backEnds[][2] = {{"OpenGL", "opengl"}, {"Direct3D8", "direct3d8"}};
    for (const auto& backEnd : backEnds) {
        const std::string name = backEnd[0];
        std::fprintf(stderr, "bench_game: main menu and achievements, %s, %s\n", name.c_str(), bPaced ? "paced" : "unpaced");
        const std::vector<Run> runs = RunBenchmarks(BENCH_MAIN_MENU_EXE, bPaced, "^BM_[A-Za-z]+" + name + "/");
        AddRow(&rows, "main menu", name, bPaced, runs, "BM_MainMenu" + name, "BM_Empty" + name);
        AddRow(&rows, "achievements", name, bPaced, runs, "BM_Achievements" + name, "BM_Empty" + name);
    }
    for (const auto& backEnd : backEnds) {
        for (const char* mode : {"logic", "quest", "relax"}) {
            const std::string empty = std::string("BM_EmptyFrame/") + backEnd[1];
            const std::string play = std::string("BM_PlayFrame/") + backEnd[1] + "/" + mode;
            std::fprintf(stderr, "bench_game: %s level, %s, %s\n", mode, backEnd[0], bPaced ? "paced" : "unpaced");
            const std::vector<Run> runs = RunBenchmarks(BENCH_PLAY_EXE, bPaced, "^(" + empty + "|" + play + ")/");
            std::string screen = mode;
            for (char& c : screen) c = char(std::toupper(c));
            AddRow(&rows, screen + " level", backEnd[0], bPaced, runs, play, empty);
        }
    }
    return rows;
}

// ------------------------------------------------------------------ report

std::string Figure(double value, const char* format) {
    if (value < 0.0) return "-";
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

double Counter(const Run& run, const char* name) {
    const auto found = run.counters.find(name);
    return found == run.counters.end() ? -1.0 : found->second;
}

struct StartupRuns {
    std::string key;  // back end, then what the player does
    std::vector<Startup> runs;
    std::string load;
};

void PrintStartup(const std::vector<StartupRuns>& entries, int count) {
    std::printf("\nStart-up of build/brindor as a whole process (seconds, median of %d runs; paced, "
                "a profile present):\n",
                count);
    std::printf("  %-10s %-24s %8s %18s %14s   %s\n", "back end", "the player", "window", "interactive title",
                "main menu", "load average");
    for (const StartupRuns& entry : entries) {
        std::vector<double> window, interactive, menu;
        for (const Startup& s : entry.runs) {
            window.push_back(s.window);
            interactive.push_back(s.interactive);
            menu.push_back(s.menu);
        }
        std::printf("  %-10s %-24s %8s %18s %14s   %s\n", entry.key.substr(0, entry.key.find(' ')).c_str(),
                    entry.key.substr(entry.key.find(' ') + 1).c_str(), Figure(Median(window), "%.3f").c_str(),
                    Figure(Median(interactive), "%.3f").c_str(), Figure(Median(menu), "%.3f").c_str(),
                    entry.load.c_str());
    }
}

void PrintFrames(const std::vector<FrameRow>& rows) {
    std::printf("\nFrames (one run each; the empty frame is measured in the same process; memory while the "
                "scene is up;\nmain%% and render%%: processor time of the main thread and of the renderer's own "
                "threads in %% of one core\nwhile the frames run, e.: the same for the empty frame):\n");
    std::printf("  %-13s %-10s %-8s %10s %10s %8s %13s %13s %7s %7s %7s %7s   %s\n", "screen", "back end", "pacing",
                "frame ms", "empty ms", "ratio", "resident MiB", "textures MiB", "main%", "render%", "e.main%",
                "e.rend%", "load average");
    for (const FrameRow& row : rows) {
        const double ratio = row.frame.ms > 0.0 && row.empty.ms > 0.0 ? row.frame.ms / row.empty.ms : -1.0;
        std::printf("  %-13s %-10s %-8s %10s %10s %8s %13s %13s %7s %7s %7s %7s   %s", row.screen.c_str(), row.backEnd.c_str(),
                    row.bPaced ? "paced" : "unpaced", Figure(row.frame.ms, "%.3f").c_str(),
                    Figure(row.empty.ms, "%.3f").c_str(), Figure(ratio, "%.2f").c_str(),
                    Figure(Counter(row.frame, "resident_MiB"), "%.1f").c_str(),
                    Figure(Counter(row.frame, "textures_MiB"), "%.1f").c_str(),
                    Figure(Counter(row.frame, "main_cpu_pct"), "%.1f").c_str(),
                    Figure(Counter(row.frame, "render_cpu_pct"), "%.1f").c_str(),
                    Figure(Counter(row.empty, "main_cpu_pct"), "%.1f").c_str(),
                    Figure(Counter(row.empty, "render_cpu_pct"), "%.1f").c_str(), row.load.c_str());
        if (!row.frame.error.empty()) std::printf("  (%s)", row.frame.error.c_str());
        std::printf("\n");
    }
}

struct DisplayLossRuns {
    std::string backEnd;
    std::string loss;
    std::vector<DisplayLoss> runs;
    std::string load;
};

void PrintDisplayLoss(const std::vector<DisplayLossRuns>& entries, int count) {
    std::printf("\nThe display lost under the main menu to the game's exit (seconds, of %d runs; paced, "
                "a profile present):\n",
                count);
    std::printf("  %-10s %-34s %8s %8s %8s %12s   %s\n", "back end", "the loss", "median", "min", "max", "exit codes",
                "load average");
    for (const DisplayLossRuns& entry : entries) {
        std::vector<double> seconds;
        std::string codes;
        for (const DisplayLoss& run : entry.runs) {
            seconds.push_back(run.seconds);
            codes += (codes.empty() ? "" : ",") + std::to_string(run.exitCode);
        }
        std::vector<double> ended;
        for (double value : seconds)
            if (value >= 0.0) ended.push_back(value);
        const auto range = std::minmax_element(ended.begin(), ended.end());
        std::printf("  %-10s %-34s %8s %8s %8s %12s   %s\n", entry.backEnd.c_str(), entry.loss.c_str(),
                    Figure(Median(seconds), "%.3f").c_str(),
                    Figure(ended.empty() ? -1.0 : *range.first, "%.3f").c_str(),
                    Figure(ended.empty() ? -1.0 : *range.second, "%.3f").c_str(), codes.c_str(), entry.load.c_str());
    }
}

std::vector<DisplayLossRuns> TimeDisplayLosses(int count) {
    std::vector<DisplayLossRuns> entries;
    for (const char* render : {"gl", "d3d8"}) {
        for (bool bKillConnection : {false, true}) {
            const std::string backEnd = render[0] == 'g' ? "OpenGL" : "Direct3D8";
            const std::string loss =
                bKillConnection ? "the connection killed (xkill)" : "the window destroyed (windowclose)";
            std::fprintf(stderr, "bench_game: display loss, %s, %s\n", backEnd.c_str(), loss.c_str());
            entries.push_back({backEnd, loss, {}, LoadAverage()});
            for (int run = 0; run < count; ++run) entries.back().runs.push_back(TimeDisplayLoss(render, bKillConnection));
        }
    }
    return entries;
}

// A folder of its own with the data set and one player, so the title leads to
// the main menu and nothing is written into the build folder.
bool EnterWorkFolder() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brindor_bench_game";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    std::filesystem::current_path(folder);
    zktest::CopyDataSet(BRINDOR_DATA);
    VKTProfiles profiles;
    profiles.Add("BENCH");
    profiles.Select(0);
    zktest::WriteFile("Data/profiles.dat", profiles.Serialize());
    return std::filesystem::exists("Data/Levels");
}

}  // namespace

int main(int argc, char** argv) {
    int count = 3;
    bool bDisplayLossOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "--runs") == 0) count = std::max(1, std::atoi(argv[i + 1]));
        bDisplayLossOnly |= std::strcmp(argv[i], "--display-loss") == 0;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_game: no display (run it under X, e.g. xvfb-run -a)\n");
        return 1;
    }
    if (!EnterWorkFolder()) {
        std::fprintf(stderr, "bench_game: can't copy the data set from %s\n", BRINDOR_DATA);
        return 1;
    }
    // A machine without a sound device still decodes the samples, as a player's does.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (bDisplayLossOnly) {
        PrintDisplayLoss(TimeDisplayLosses(count), count);
        return 0;
    }
    std::vector<StartupRuns> startups;
    for (const char* render : {"gl", "d3d8"}) {
        for (bool bPressAtOnce : {false, true}) {
            const std::string key = std::string(render[0] == 'g' ? "OpenGL" : "Direct3D8") +
                                    (bPressAtOnce ? " pressing from the start" : " waiting for the logo");
            std::fprintf(stderr, "bench_game: start-up, %s\n", key.c_str());
            startups.push_back({key, {}, LoadAverage()});
            for (int run = 0; run < count; ++run) startups.back().runs.push_back(TimeStartup(render, bPressAtOnce));
        }
    }
    std::vector<FrameRow> rows = TimeFrames(false);
    const std::vector<FrameRow> paced = TimeFrames(true);
    rows.insert(rows.end(), paced.begin(), paced.end());
    const std::vector<DisplayLossRuns> losses = TimeDisplayLosses(count);
    PrintStartup(startups, count);
    PrintFrames(rows);
    PrintDisplayLoss(losses, count);
    return 0;
}
