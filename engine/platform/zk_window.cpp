/*
 * Creates the engine's window, pumps its messages and keeps the shared startup settings in step
 * with it. Create corrects the requested size, then passes the object itself to the host so that
 * WndProc can find it again for later messages. Run alternates between dispatching messages and
 * calling the game's frame hook, steered by two flags: m_bActive, which size and activation
 * messages switch, and m_bQuit, which a close or a failed frame sets. Size messages write the new
 * size to the settings before calling the resize handler, because the render system reads it from
 * there.
 */
#include "engine/platform/zk_window.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_display_modes.h"

namespace {

// The process ends when this returns (see host::SetDisplayHandlers): the line
// comes first, so the log says why whatever the saves write after it.
void OnDisplayLost(const char* pWhat) {
    GetLog()->Error("The display was lost (%s); the game ends.", pWhat);
    // The hook is optional. It gets its chance here because control does not come back to the
    // message loop after the display is lost.
    if (g_ZKGameHooks.pSaveAtClose) g_ZKGameHooks.pSaveAtClose();
}

void OnDisplayError(const char* pError) { GetLog()->Warning("%s; the game goes on.", pError); }

}  // namespace

ZKIWindow::~ZKIWindow() { ZKIWindow::Release(); }

void ZKIWindow::Release() {
    if (m_hWnd) {
        // The device context goes first, since releasing it needs a window handle that is still
        // valid. It can be null here: Create calls Release after a failed GetDC.
        if (m_hDC) host::ReleaseDC(m_hWnd, m_hDC);
        host::DestroyWindow(m_hWnd);
        m_hDC = nullptr;
        m_hWnd = nullptr;
    }
    const ZKStartupParams* pParams = GetStartupParams();
    // This stands outside the window test, so a full-screen run gets its desktop mode back even
    // when no window was made or an earlier Release destroyed it.
    if (pParams && pParams->m_FullScreen) RestoreDisplayMode();
}

// A full-screen size the display does not offer would leave most of the screen
// uncovered: the desktop's own mode is taken instead. It goes into the engine's
// settings, which both back ends and the game's layout read.
void ZKIWindow::FitFullScreenToDisplay(host::WindowSettings* pSettings) {
    const ZKDisplayModesManager* pModes = GetDisplayModesManager();
    ZKDisplayMode desktop;
    // The tests run left to right, and the desktop mode is asked for only when a full-screen size
    // is missing from the list. If that query fails too, the requested size stays as it is.
    if (!pSettings->fullScreen || !pModes ||
        pModes->HasMode(pSettings->width, pSettings->height, pSettings->colorBits) ||
        !pModes->GetDesktopMode(&desktop))
        return;
    GetLog()->Warning("ZKIWindow::Create() Full-screen mode %dx%dx%d is not offered by the display; using the "
                      "desktop mode %dx%dx%d.",
                      pSettings->width, pSettings->height, pSettings->colorBits, desktop.width, desktop.height,
                      desktop.bpp);
    pSettings->width = desktop.width;
    pSettings->height = desktop.height;
    pSettings->colorBits = desktop.bpp;
    // ApplyDisplayMode and the render system take their size from this record, not from pSettings.
    // Without the copy the window would have the desktop's size and the back buffer the rejected
    // one.
    if (ZKStartupParams* pParams = GetStartupParams()) {
        pParams->m_Width = desktop.width;
        pParams->m_Height = desktop.height;
        pParams->m_ColorBits = desktop.bpp;
    }
}

// A window goes where the desktop's usable area starts, the area the game
// fitted it to (off a panel, on the monitor that was measured).
void ZKIWindow::PlaceInUsableArea(host::WindowSettings* pSettings) {
    const ZKDisplayModesManager* pModes = GetDisplayModesManager();
    ZKWindowRoom room = {};
    // A full-screen window keeps the position it has in the settings, and so does a window whose
    // usable area can't be determined.
    if (pSettings->fullScreen || !pModes || !pModes->GetWindowRoom(&room)) return;
    pSettings->x = room.x;
    pSettings->y = room.y;
}

bool ZKIWindow::Create(const ZKStartupParams* pSettings, const ZKStartupParams* pParams) {
    const host::WindowClass windowClass = {pParams->m_ClassName, &ZKIWindow::WndProc, pParams->m_hInstance};
    if (!host::RegisterWindowClass(windowClass)) {
        GetLog()->Error("RegisterClassEx failed.");
        return false;
    }
    host::WindowSettings settings = {pSettings->m_Caption,   pSettings->m_Width,     pSettings->m_Height,
                                     pSettings->m_FullScreen != 0, pSettings->m_ColorBits, pSettings->m_DepthBits,
                                     pSettings->m_StencilBits};
    FitFullScreenToDisplay(&settings);
    PlaceInUsableArea(&settings);
    host::SetDisplayHandlers(OnDisplayLost, OnDisplayError);
    // The last argument comes back as lParam of MSG_CREATE, where WndProc stores it. The display
    // handlers are installed before this call, so they are already in place while the window is
    // being made.
    m_hWnd = host::CreateWindow(pParams->m_ClassName, settings, this);
    if (!m_hWnd) {
        GetLog()->Error("CreateWindowEx failed.");
        return false;
    }
    m_hDC = host::GetDC(m_hWnd);
    if (!m_hDC) {
        GetLog()->Error("GetDC failed.");
        // Destroys the window just created, so a failed Create leaves both handles null.
        Release();
        return false;
    }
    return true;
}

// A frame callback the game has not installed counts as "go on".
int ZKIWindow::RunFrame() {
    if (!g_ZKGameHooks.pFrame) return 1;
    return g_ZKGameHooks.pFrame(GetApplication(), GetRenderSystem());
}

void ZKIWindow::Run() {
    // Clearing the flag lets the loop be entered again after an earlier Quit. It also means that a
    // Quit made before Run does not end the loop.
    m_bQuit = 0;
    GetLog()->Info("-------------------------- engine started --------------------------");
    while (!m_bQuit) {
        host::Message message;
        if (m_bActive) {
            // One message is dispatched per pass and the flags are tested again after it, so a
            // close or a lost activation takes effect before the next frame. A frame that returns
            // 0 ends the loop.
            if (host::PeekMessage(&message)) host::DispatchMessage(message);
            else if (!RunFrame()) m_bQuit = 1;
        } else if (host::WaitForMessage(&message)) {
            // When the wait gives no message, the pass does nothing and the loop tests both flags
            // again.
            host::DispatchMessage(message);
        }
    }
    GetLog()->Info("------------------------- engine shutdown -------------------------");
}

// Stops at the message that sets m_bQuit and leaves the rest in the queue. The flag is not cleared
// here, so a Run already under way ends as soon as its caller returns to it.
bool ZKIWindow::AnswerMessages() {
    host::Message message;
    while (!m_bQuit && host::PeekMessage(&message)) host::DispatchMessage(message);
    return m_bQuit != 0;
}

void ZKIWindow::Quit() { m_bQuit = 1; }

void ZKIWindow::Show() {
    if (!m_hWnd) return;
    host::ShowWindow(m_hWnd, host::SHOW_NORMAL);
    host::RaiseWindow(m_hWnd);
}

void ZKIWindow::Hide() {
    if (m_hWnd) host::ShowWindow(m_hWnd, host::SHOW_HIDE);
}

int ZKIWindow::IsActive() { return m_bActive; }

void ZKIWindow::SetActive(int bActive) { m_bActive = bActive; }

// Uses the size the settings hold at this moment, which OnSize may have changed since Create.
// False also means that the mode manager or the settings do not exist.
bool ZKIWindow::ApplyDisplayMode() {
    ZKDisplayModesManager* pModes = GetDisplayModesManager();
    const ZKStartupParams* pParams = GetStartupParams();
    if (!pModes || !pParams) return false;
    return pModes->SetDisplayMode(pParams->m_Width, pParams->m_Height, pParams->m_ColorBits);
}

void ZKIWindow::RestoreDisplayMode() {
    if (ZKDisplayModesManager* pModes = GetDisplayModesManager()) pModes->RestoreDisplayMode();
}

// There is one slot: a second handler replaces the first.
void ZKIWindow::SetResizeHandler(ResizeHandler handler, void* pContext) {
    m_pResizeHandler = handler;
    m_pResizeContext = pContext;
}

void ZKIWindow::RemoveResizeHandler(const void* pContext) {
    // The context serves as the owner's key. An owner that has already been replaced can call this
    // late without removing its successor's handler.
    if (m_pResizeContext != pContext) return;
    m_pResizeHandler = nullptr;
    m_pResizeContext = nullptr;
}

intptr_t ZKIWindow::OnSize(host::WindowHandle hWnd, uintptr_t wParam, intptr_t lParam) {
    switch (wParam) {
        case host::SIZE_MINIMIZED:
            // The stored size is left alone, so it still holds the last visible size when the
            // window is restored.
            SetActive(0);
            return 0;
        case host::SIZE_RESTORED:
        case host::SIZE_MAXIMIZED:
        case host::SIZE_MAXSHOW:
        case host::SIZE_MAXHIDE: {
            SetActive(1);
            if (ZKStartupParams* pParams = GetStartupParams()) {
                // The low 16 bits hold the width and the next 16 the height: lParam 0x02580320
                // gives 0x0320 = 800 by 0x0258 = 600.
                pParams->m_Width = int(lParam & 0xFFFF);
                pParams->m_Height = int((lParam >> 16) & 0xFFFF);
            }
            if (m_pResizeHandler) m_pResizeHandler(m_pResizeContext);
            return 0;
        }
        default:
            return host::DefaultWindowProc(hWnd, host::MSG_SIZE, wParam, lParam);
    }
}

intptr_t ZKIWindow::OnActivate(host::WindowHandle hWnd, uintptr_t wParam, intptr_t lParam) {
    switch (wParam & 0xFFFF) {
        case host::ACTIVATE_INACTIVE:
            // The flag changes before the hook runs, so the hook already sees an inactive window.
            // The mode is restored last, once the window has been minimised.
            SetActive(0);
            if (g_ZKGameHooks.pDeactivate) g_ZKGameHooks.pDeactivate();
            host::ShowWindow(hWnd, host::SHOW_MINIMIZE);
            RestoreDisplayMode();
            return 0;
        case host::ACTIVATE_ACTIVE:
        case host::ACTIVATE_CLICK:
            SetActive(1);
            if (g_ZKGameHooks.pActivate) g_ZKGameHooks.pActivate();
            host::ShowWindow(hWnd, host::SHOW_RESTORE);
            // The window is restored first and the mode set after it, from the size in the
            // settings.
            ApplyDisplayMode();
            return 0;
        default:
            return host::DefaultWindowProc(hWnd, host::MSG_ACTIVATE, wParam, lParam);
    }
}

intptr_t ZKIWindow::WndProc(host::WindowHandle hWnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == host::MSG_CREATE) {
        // From here on the window's user data leads back to the object. Messages that arrive
        // earlier find null there and get the default treatment.
        host::SetWindowUserData(hWnd, reinterpret_cast<void*>(lParam));
        return 0;
    }
    ZKIWindow* pWindow = static_cast<ZKIWindow*>(host::GetWindowUserData(hWnd));
    if (!pWindow) return host::DefaultWindowProc(hWnd, message, wParam, lParam);
    switch (message) {
        case host::MSG_SIZE: return pWindow->OnSize(hWnd, wParam, lParam);
        case host::MSG_ACTIVATE: return pWindow->OnActivate(hWnd, wParam, lParam);
        case host::MSG_CLOSE:
            // The message is not passed on to the default procedure. It only sets the flag, so the
            // window and its device context stay valid until Release.
            pWindow->Quit();
            return 0;
        case host::MSG_SYSCOMMAND:
            // No screen saver and no monitor power-down while the game is in front.
            if (wParam == host::SYSCOMMAND_SCREENSAVE || wParam == host::SYSCOMMAND_MONITORPOWER) return 0;
            return host::DefaultWindowProc(hWnd, message, wParam, lParam);
        default:
            return host::DefaultWindowProc(hWnd, message, wParam, lParam);
    }
}
