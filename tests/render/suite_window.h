#pragma once
// The one engine window a suite of window tests draws in.
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_window.h"

namespace rendertest {

// A window of width by height pixels, windowed, under the caption, made the
// engine's one; null (and nothing left behind) where it could not be made.
// The start-up parameters it changes are kept in *pSaved.
ZKIWindow* OpenSuiteWindow(int width, int height, const char* caption, ZKStartupParams* pSaved);
// The window goes, and the start-up parameters are as they were.
void CloseSuiteWindow(ZKIWindow** ppWindow, const ZKStartupParams& saved);

}  // namespace rendertest
