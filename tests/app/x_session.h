#pragma once
#include <string>
#include <utility>

// A display of the test's own (Xvfb) with a window manager on it, so focus,
// minimising and full screen behave as on a desktop, and no other window test
// shares it. Openbox follows the desktop conventions; twm predates them and
// only frames windows.
class WindowManagerSession {
public:
    enum Manager { OPENBOX, TWM };
    // The screen as Xvfb takes it: width x height x depth.
    explicit WindowManagerSession(std::string screen = "1280x1024x24", Manager manager = OPENBOX)
        : m_Screen(std::move(screen)), m_Manager(manager) {}
    ~WindowManagerSession();
    WindowManagerSession(const WindowManagerSession&) = delete;
    WindowManagerSession& operator=(const WindowManagerSession&) = delete;

    // False, with the reason in Error(), when the server or the manager did
    // not come up.
    bool Start();
    const std::string& DisplayName() const { return m_Display; }
    const std::string& Error() const { return m_Error; }

    // A plain window of another program that takes the focus when activated.
    bool OpenOtherWindow();
    // The X id of the other window, as xdotool names windows.
    unsigned long OtherWindow() const { return m_OtherWindow; }

    // A panel across the top of the screen, of that height, that the window
    // manager keeps windows off; false when the desktop's usable area did not
    // shrink for it.
    bool OpenTopPanel(int height);

    // Stops the window manager until ResumeManager (or the session's end):
    // requests to it wait, as on a desktop too busy to answer at once.
    void HoldManager();
    void ResumeManager();
    // Kills the window manager as a crash would: its windows go, what it set
    // on the root stays (while another program keeps the server from resetting).
    void KillManager();
    // The root names a window manager's check window, live or not.
    bool RootNamesCheckWindow();

private:
    bool StartServer();
    bool StartManager();
    bool WaitForManager();
    // The session's own connection to its display, opened on first use.
    void* OwnConnection();

    std::string m_Screen;
    Manager m_Manager;
    std::string m_ManagerConfig;   // twm's settings file, removed at the end
    int m_ServerPid = -1;
    int m_ManagerPid = -1;
    std::string m_Display;
    std::string m_Error;
    void* m_pOtherConnection = nullptr;
    unsigned long m_OtherWindow = 0;
};
