#pragma once
#include <string>

// A display of the test's own (Xvfb) with a window manager (Openbox) on it,
// so focus, minimising and full screen behave as on a desktop, and no other
// window test shares it.
class WindowManagerSession {
public:
    // The screen as Xvfb takes it: width x height x depth.
    explicit WindowManagerSession(std::string screen = "1280x1024x24") : m_Screen(std::move(screen)) {}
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

private:
    bool StartServer();
    bool WaitForManager();
    // The session's own connection to its display, opened on first use.
    void* OwnConnection();

    std::string m_Screen;
    int m_ServerPid = -1;
    int m_ManagerPid = -1;
    std::string m_Display;
    std::string m_Error;
    void* m_pOtherConnection = nullptr;
    unsigned long m_OtherWindow = 0;
};
