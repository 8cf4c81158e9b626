#include "game/world/vkt_callbacks.h"

#include <algorithm>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_display_modes.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_window_sizes.h"

VKTGameWorld* g_pGameWorld = nullptr;
int g_bEditorMode = 0;
int g_bPSEditorMode = 0;
VKTParticleEditorApp* g_pPSEditor = nullptr;
VKTParticleEditorHooks g_PSEditorHooks = {};

namespace {

void OnActivate() {
    g_SoundManager.Resume();
    if (g_pGameWorld) g_pGameWorld->App_Activate();
}

void OnDeactivate() {
    g_SoundManager.Pause();
    if (g_pGameWorld) g_pGameWorld->App_Deactivate();
}

void OnButtonClick() { g_SoundManager.PlaySample("SND_BTNCLICK"); }

int IsParticleEditor() { return g_bPSEditorMode; }

// The main menu's dialogs forward keys to their edits wherever the cursor is.
int KeysToTopWindow() { return g_pGameWorld && g_pGameWorld->m_State == STATE_MAINMENU; }

void InstallEngineHooks() {
    g_ZKGameHooks.pFrame = GameFrame;
    g_ZKGameHooks.pActivate = OnActivate;
    g_ZKGameHooks.pDeactivate = OnDeactivate;
    g_ZKGameHooks.pButtonClick = OnButtonClick;
    g_ZKGameHooks.pIsParticleEditor = IsParticleEditor;
    g_ZKGameHooks.pKeysToTopWindow = KeysToTopWindow;
    g_ZKGameHooks.pSaveAtClose = GameSaveAtClose;
}

// Sizes and colour depths of zero or less (a typo on the command line reads as
// 0) would divide by zero in the resize and layout code.
void KeepPositive(int* pValue, int fallback, const char* name) {
    if (*pValue > 0) return;
    GetLog()->Warning("GameConfigure() - %s %d is not valid, using %d.", name, *pValue, fallback);
    *pValue = fallback;
}

const int kSizeNotGiven = -1;
const int kMinWindowWidth = 640;
const int kMinWindowHeight = 480;

// Smaller windows leave nothing usable of the layout.
void KeepMinimumWindow(ZKStartupParams* pParams) {
    const int width = std::max(pParams->m_Width, kMinWindowWidth);
    const int height = std::max(pParams->m_Height, kMinWindowHeight);
    if (width == pParams->m_Width && height == pParams->m_Height) return;
    GetLog()->Warning("GameConfigure() - The window size %d x %d is below 640 x 480; using %d x %d.",
                      pParams->m_Width, pParams->m_Height, width, height);
    pParams->m_Width = width;
    pParams->m_Height = height;
}

// The stored size, unless its window, frame included, would reach off the
// desktop's usable area (the screens are laid out once and cannot be dragged
// into sight): then the largest offered size that fits. The settings file
// keeps the stored size, written only by OPTIONS: on a larger desktop it comes
// back.
void FitStoredWindowToDesktop(ZKStartupParams* pParams) {
    const ZKDisplayModesManager* pModes = GetDisplayModesManager();
    ZKWindowRoom room = {};
    if (!pModes || !pModes->GetWindowRoom(&room)) {
        GetLog()->Info("GameConfigure() - The display does not say how large the desktop is; the window is %d x %d "
                       "as stored.",
                       pParams->m_Width, pParams->m_Height);
        return;
    }
    const int width = pParams->m_Width, height = pParams->m_Height;
    const char* frameNote = room.frameKnown ? "" : " (the window manager does not say how large its frame is)";
    if (VKTWindowFits(room, width, height)) {
        GetLog()->Info("GameConfigure() - The window is %d x %d as stored; with its frame, %d x %d, it fits the "
                       "desktop's usable area of %d x %d%s.",
                       width, height, width + room.frameWidth, height + room.frameHeight, room.width, room.height,
                       frameNote);
        return;
    }
    const VKTWindowSize& fitting = VKTLargestFittingSize(room);
    pParams->m_Width = fitting.width;
    pParams->m_Height = fitting.height;
    GetLog()->Warning("GameConfigure() - The window size %d x %d does not fit the desktop: with its frame it is %d x "
                      "%d, the desktop's usable area %d x %d%s. Using %d x %d, %s; %s is left as it is.",
                      width, height, width + room.frameWidth, height + room.frameHeight, room.width, room.height,
                      frameNote, pParams->m_Width, pParams->m_Height,
                      VKTWindowFits(room, fitting.width, fitting.height) ? "the largest offered size that fits"
                                                                         : "the smallest offered size, though none fits",
                      VKT_OPTIONS_FILE);
}

// A full-screen size the display lacks is the window's to replace (it takes
// the desktop's mode). A size given on the command line is taken as given.
void ChooseWindowSize(ZKStartupParams* pParams, bool bSizeGiven) {
    if (pParams->m_FullScreen) return;
    KeepMinimumWindow(pParams);
    if (!bSizeGiven) {
        FitStoredWindowToDesktop(pParams);
        return;
    }
    GetLog()->Info("GameConfigure() - The window is %d x %d as the command line gives it.", pParams->m_Width,
                   pParams->m_Height);
}

}  // namespace

void GameConfigure(ZKApplication*, ZKStartupParams* pParams, const std::string& commandLine) {
    g_pGameWorld = new VKTGameWorld;
    VKTOptions& options = g_pGameWorld->Options();
    if (!options.Load(VKT_OPTIONS_FILE)) options.Save(VKT_OPTIONS_FILE);
    const VKTOptionValues& values = options.Values();

    pParams->m_Caption = "Brindor      ";
    pParams->m_FullScreen = values.m_bFullscreen;
    // Marks sizes the command line leaves alone: its values never start with '-'.
    pParams->m_Width = pParams->m_Height = kSizeNotGiven;
    pParams->m_FOV = 60.0f;
    pParams->m_Near = 0.1f;
    pParams->m_Far = 50.0f;
    pParams->m_ColorBits = values.m_Bpp;
    pParams->m_DepthBits = 24;
    pParams->m_StencilBits = 0;
    pParams->m_RenderClass = values.m_RenderClassID;
    pParams->m_ExclusiveMouse = 1;

    ApplyCommandLine(pParams, commandLine);
    const bool bSizeGiven = pParams->m_Width != kSizeNotGiven || pParams->m_Height != kSizeNotGiven;
    if (pParams->m_Width == kSizeNotGiven) pParams->m_Width = values.m_Width;
    if (pParams->m_Height == kSizeNotGiven) pParams->m_Height = values.m_Height;
    KeepPositive(&pParams->m_Width, 1024, "width");
    KeepPositive(&pParams->m_Height, 768, "height");
    KeepPositive(&pParams->m_ColorBits, 32, "colour bits");
    ChooseWindowSize(pParams, bSizeGiven);
    InstallEngineHooks();
}

bool GameUseDefaultWindow(ZKStartupParams* pParams) {
    const VKTOptionValues defaults;
    if (pParams->m_Width == defaults.m_Width && pParams->m_Height == defaults.m_Height &&
        pParams->m_ColorBits == defaults.m_Bpp && pParams->m_FullScreen == defaults.m_bFullscreen) {
        return false;
    }
    GetLog()->Warning("GameUseDefaultWindow() - The window can't be made at %d x %d, %d bits%s; trying the default "
                      "window, %d x %d, %d bits%s. The settings file is left as it is.",
                      pParams->m_Width, pParams->m_Height, pParams->m_ColorBits,
                      pParams->m_FullScreen ? ", full screen" : "", defaults.m_Width, defaults.m_Height,
                      defaults.m_Bpp, defaults.m_bFullscreen ? ", full screen" : "");
    pParams->m_Width = defaults.m_Width;
    pParams->m_Height = defaults.m_Height;
    pParams->m_ColorBits = defaults.m_Bpp;
    pParams->m_FullScreen = defaults.m_bFullscreen;
    return true;
}

void GameInit(ZKApplication*) {
    GetLog()->Message("%s", "Brindor v1.0      ");
    if (g_bPSEditorMode) {
        if (g_PSEditorHooks.pStart) g_PSEditorHooks.pStart();
        return;
    }
    if (!g_pGameWorld) return;
    g_pGameWorld->Init();
}

int GameFrame(ZKApplication*, ZKIRenderSystem*) {
    if (g_bPSEditorMode) {
        if (g_PSEditorHooks.pFrame) g_PSEditorHooks.pFrame();
        return 1;
    }
    if (!g_pGameWorld) return 1;
    g_pGameWorld->State_Update();
    g_pGameWorld->State_Render();
    return 1;
}

// The particle editor writes its files only when asked to.
void GameSaveAtClose() {
    if (g_bPSEditorMode || !g_pGameWorld) return;
    g_pGameWorld->Game_KeepAtClose();
    if (g_pGameWorld->Profiles().CurrentIndex() != -1) g_pGameWorld->Profiles().Save(VKT_PROFILES_FILE);
}

void GameShutdown(ZKApplication*) {
    if (g_bPSEditorMode) {
        if (g_PSEditorHooks.pStop) g_PSEditorHooks.pStop();
        return;
    }
    if (!g_pGameWorld) return;
    GameSaveAtClose();
    g_pGameWorld->Release();
    delete g_pGameWorld;
    g_pGameWorld = nullptr;
}
