#pragma once
#include <cstdint>
#include "engine/core/zk_object.h"
#include "host/video/video.h"

struct ZKStartupParams;

// The engine's one window and its message loop. While the application is
// active the loop runs a frame whenever no message is waiting; while it is
// inactive it sleeps until a message comes. Losing the activation pauses the
// game, minimises the window and gives the desktop its mode back; regaining it
// undoes all three.
class ZKIWindow : public ZKObject {
public:
    ZKIWindow() = default;
    ~ZKIWindow() override;
    void Release() override;
    void Serialize() override {}

    // Registers the window class and creates the window, hidden. The window
    // settings are read from pSettings (caption on), the instance and class
    // name from pParams; the engine passes its one record for both. A
    // full-screen size the display lacks becomes the desktop's own mode.
    virtual bool Create(const ZKStartupParams* pSettings, const ZKStartupParams* pParams);
    virtual void Run();
    // Dispatches every message waiting, without a frame, for a caller that
    // holds the loop up (a long load): true when a close came and the loop
    // is to end.
    bool AnswerMessages();
    virtual void Quit();
    virtual void Show();
    virtual void Hide();
    virtual int IsActive();
    virtual void SetActive(int bActive);
    virtual bool ApplyDisplayMode();
    virtual void RestoreDisplayMode();

    // Called on every size change of the client area, once the settings hold
    // the new size; the render system installs its own when it starts.
    using ResizeHandler = void (*)(void* pContext);
    void SetResizeHandler(ResizeHandler handler, void* pContext);
    // Removes the handler installed with pContext, and no other.
    void RemoveResizeHandler(const void* pContext);

    host::WindowHandle GetHWND() const { return m_hWnd; }
    host::DeviceContext GetHDC() const { return m_hDC; }

    static intptr_t WndProc(host::WindowHandle hWnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

private:
    static void FitFullScreenToDisplay(host::WindowSettings* pSettings);
    static void PlaceInUsableArea(host::WindowSettings* pSettings);
    intptr_t OnSize(host::WindowHandle hWnd, uintptr_t wParam, intptr_t lParam);
    intptr_t OnActivate(host::WindowHandle hWnd, uintptr_t wParam, intptr_t lParam);
    int RunFrame();

    int m_bActive = 0;
    int m_bQuit = 0;
    host::WindowHandle m_hWnd = nullptr;
    host::DeviceContext m_hDC = nullptr;
    ResizeHandler m_pResizeHandler = nullptr;
    void* m_pResizeContext = nullptr;
};
