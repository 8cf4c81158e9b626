// Kept apart from the tests: the X headers' macros clash with GoogleTest's.
#include "tests/app/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const char* const SERVER = "/usr/bin/Xvfb";
const char* const OPENBOX_PATH = "/usr/bin/openbox";
const char* const TWM_PATH = "/usr/bin/twm";
// twm's own defaults but for the fonts (the bare virtual server has only
// "fixed") and a window without a place of its own being placed without a
// click.
const char kTwmConfig[] = "RandomPlacement\nTitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
                          "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n";
const int kServerStartMs = 30000;

// The environment of this process with DISPLAY set to the session's.
std::vector<std::string> EnvironmentFor(const std::string& display) {
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p)
        if (std::string(*p).rfind("DISPLAY=", 0) != 0) env.push_back(*p);
    env.push_back("DISPLAY=" + display);
    return env;
}

int Spawn(const char* path, std::vector<std::string> args, std::vector<std::string> env,
          posix_spawn_file_actions_t* pActions) {
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, path, pActions, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

void Stop(int pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The line the server writes once it listens; empty when none came in time
// (a server that neither starts nor ends must not hold the test for ever).
std::string ReadDisplayNumber(int fd) {
    std::string number;
    pollfd reading = {fd, POLLIN, 0};
    char c = 0;
    while (poll(&reading, 1, kServerStartMs) == 1 && read(fd, &c, 1) == 1 && c != '\n') number += c;
    return c == '\n' ? number : "";
}

// The root window's property of that name and type when it holds exactly
// `count` 32-bit items; empty otherwise.
std::vector<long> RootItems(Display* pDisplay, const char* pName, Atom wanted, unsigned long count) {
    Atom type = 0;
    int format = 0;
    unsigned long found = 0, remaining = 0;
    unsigned char* pData = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(pDisplay, DefaultRootWindow(pDisplay), XInternAtom(pDisplay, pName, False), 0, long(count),
                           False, wanted, &type, &format, &found, &remaining, &pData) == Success &&
        type == wanted && found == count)
        items.assign(reinterpret_cast<long*>(pData), reinterpret_cast<long*>(pData) + count);
    if (pData) XFree(pData);
    return items;
}

// A manager that follows the desktop conventions names its check window on
// the root; any manager redirects the root's children to itself.
bool ManagerRunning(Display* pDisplay, WindowManagerSession::Manager manager) {
    if (manager == WindowManagerSession::OPENBOX)
        return !RootItems(pDisplay, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).empty();
    XWindowAttributes root;
    return XGetWindowAttributes(pDisplay, DefaultRootWindow(pDisplay), &root) &&
           (root.all_event_masks & SubstructureRedirectMask);
}

}  // namespace

WindowManagerSession::~WindowManagerSession() {
    ResumeManager();
    if (m_pOtherConnection) XCloseDisplay(static_cast<Display*>(m_pOtherConnection));
    Stop(m_ManagerPid);
    Stop(m_ServerPid);
    if (!m_ManagerConfig.empty()) unlink(m_ManagerConfig.c_str());
}

// The server picks a free display number and writes it to a pipe.
bool WindowManagerSession::StartServer() {
    int fds[2];
    if (pipe(fds) != 0) {
        m_Error = "no pipe for the display number";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    m_ServerPid = Spawn(SERVER, {SERVER, "-displayfd", std::to_string(fds[1]), "-screen", "0", m_Screen,
                                 "-nolisten", "tcp"},
                        EnvironmentFor(""), &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        m_Error = std::string("no X server from ") + SERVER;
        return false;
    }
    m_Display = ":" + number;
    return true;
}

bool WindowManagerSession::WaitForManager() {
    Display* pDisplay = XOpenDisplay(m_Display.c_str());
    if (!pDisplay) {
        m_Error = "cannot open display " + m_Display;
        return false;
    }
    bool running = false;
    for (int i = 0; i < 200 && !running; ++i) {
        running = ManagerRunning(pDisplay, m_Manager);
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(pDisplay);
    if (!running) m_Error = std::string("no window manager from ") + (m_Manager == OPENBOX ? OPENBOX_PATH : TWM_PATH);
    return running;
}

bool WindowManagerSession::StartManager() {
    std::vector<std::string> args = {OPENBOX_PATH, "--sm-disable"};
    if (m_Manager == TWM) {
        char path[] = "/tmp/zk_twmrc_XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0) return false;
        m_ManagerConfig = path;
        const bool written = write(fd, kTwmConfig, sizeof(kTwmConfig) - 1) == ssize_t(sizeof(kTwmConfig) - 1);
        close(fd);
        if (!written) return false;
        args = {TWM_PATH, "-f", m_ManagerConfig};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    m_ManagerPid = Spawn(args[0].c_str(), args, EnvironmentFor(m_Display), &actions);
    posix_spawn_file_actions_destroy(&actions);
    return m_ManagerPid > 0;
}

bool WindowManagerSession::Start() {
    if (!StartServer()) return false;
    if (!StartManager()) {
        m_Error = "the window manager could not be started";
        return false;
    }
    return WaitForManager();
}

void* WindowManagerSession::OwnConnection() {
    if (!m_pOtherConnection) m_pOtherConnection = XOpenDisplay(m_Display.c_str());
    return m_pOtherConnection;
}

bool WindowManagerSession::OpenOtherWindow() {
    Display* pDisplay = static_cast<Display*>(OwnConnection());
    if (!pDisplay) return false;
    const int screen = DefaultScreen(pDisplay);
    m_OtherWindow = XCreateSimpleWindow(pDisplay, RootWindow(pDisplay, screen), 100, 100, 300, 200, 1,
                                        BlackPixel(pDisplay, screen), WhitePixel(pDisplay, screen));
    XStoreName(pDisplay, m_OtherWindow, "other program");
    XMapWindow(pDisplay, m_OtherWindow);
    XSync(pDisplay, False);
    return true;
}

namespace {

// The top of the work area the window manager announces on the root; -1 without one.
long WorkAreaTop(Display* pDisplay) {
    const std::vector<long> area = RootItems(pDisplay, "_NET_WORKAREA", XA_CARDINAL, 4);
    return area.empty() ? -1 : area[1];
}

void SetCardinals(Display* pDisplay, Window window, const char* pName, const std::vector<long>& values) {
    XChangeProperty(pDisplay, window, XInternAtom(pDisplay, pName, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
}

}  // namespace

bool WindowManagerSession::OpenTopPanel(int height) {
    Display* pDisplay = static_cast<Display*>(OwnConnection());
    if (!pDisplay) return false;
    const int screen = DefaultScreen(pDisplay);
    const int width = DisplayWidth(pDisplay, screen);
    const Window panel = XCreateSimpleWindow(pDisplay, RootWindow(pDisplay, screen), 0, 0, width, height, 0,
                                             BlackPixel(pDisplay, screen), BlackPixel(pDisplay, screen));
    const Atom dock = XInternAtom(pDisplay, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(pDisplay, panel, XInternAtom(pDisplay, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    SetCardinals(pDisplay, panel, "_NET_WM_STRUT", {0, 0, height, 0});
    SetCardinals(pDisplay, panel, "_NET_WM_STRUT_PARTIAL", {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0});
    // Placed where it asks to be, as panels are, not where the manager would put a new window.
    XSizeHints place{};
    place.flags = USPosition | PPosition;
    XSetWMNormalHints(pDisplay, panel, &place);
    // A manager that has only just come up sometimes leaves the strut of a
    // window mapped that early out of its work area: the panel is mapped
    // again until the work area shows it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        XUnmapWindow(pDisplay, panel);
        XMapWindow(pDisplay, panel);
        XMoveWindow(pDisplay, panel, 0, 0);
        XSync(pDisplay, False);
        for (int i = 0; i < 40; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(50)))
            if (WorkAreaTop(pDisplay) == height) return true;
    }
    return false;
}

void WindowManagerSession::HoldManager() {
    if (m_ManagerPid > 0) kill(m_ManagerPid, SIGSTOP);
}

void WindowManagerSession::ResumeManager() {
    if (m_ManagerPid > 0) kill(m_ManagerPid, SIGCONT);
}

bool WindowManagerSession::RootNamesCheckWindow() {
    Display* pDisplay = static_cast<Display*>(OwnConnection());
    return pDisplay && !RootItems(pDisplay, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).empty();
}

void WindowManagerSession::KillManager() {
    if (m_ManagerPid <= 0) return;
    kill(m_ManagerPid, SIGKILL);
    waitpid(m_ManagerPid, nullptr, 0);
    m_ManagerPid = -1;
}
