/*
 * Opens and closes a test window as the engine's global one, keeping the caller's start-up
 * parameters while its own are in force.
 */
#include "tests/render/suite_window.h"

#include "engine/core/zk_globals.h"

namespace rendertest {

ZKIWindow* OpenSuiteWindow(int width, int height, const char* caption, ZKStartupParams* pSaved) {
    *pSaved = *GetStartupParams();
    ZKStartupParams* pParams = GetStartupParams();
    pParams->m_Width = width;
    pParams->m_Height = height;
    pParams->m_FullScreen = 0;
    pParams->m_Caption = caption;
    ZKIWindow* pWindow = new ZKIWindow;
    g_ZKSingletons.pWindow = pWindow;
    // The failure path is the normal close, which nulls pWindow, so the return below gives null.
    if (!pWindow->Create(pParams, pParams)) CloseSuiteWindow(&pWindow, *pSaved);
    return pWindow;
}

void CloseSuiteWindow(ZKIWindow** ppWindow, const ZKStartupParams& saved) {
    g_ZKSingletons.pWindow = nullptr;
    delete *ppWindow;
    *ppWindow = nullptr;
    *GetStartupParams() = saved;
}

}  // namespace rendertest
