/*
 * Connects the engine's callbacks and hooks to the one game world. GameConfigure creates the
 * world, loads the options, lays the command line over them and settles the window before it is
 * made; GameMakeWindow tries that window and falls back to simpler ones. GameInit, GameFrame and
 * GameShutdown then drive the world, or the particle editor's hooks when g_bPSEditorMode is set.
 * They share g_pGameWorld, which is null before GameConfigure and again after the world is
 * deleted, so its users test it first.
 */
#include "game/world/vkt_callbacks.h"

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
// All three pointers start null, so the callbacks test each one before calling it.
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

// Marks what the command line leaves alone: it refuses values below 1.
const int kNotGiven = -1;

// The command line's sizes, colour depth and window kind, for this run only.
VKTRunChanges RunChangesOf(const ZKStartupParams& params, const VKTWindowTexts& texts) {
    // A setting still at kNotGiven keeps the value VKTRunChanges starts with, so the options can
    // tell a given value from a missing one. The window kind needs this too: -windowed gives 0,
    // which is not the marker.
    VKTRunChanges changes;
    changes.m_Texts = texts;
    if (params.m_Width != kNotGiven) changes.m_Width = params.m_Width;
    if (params.m_Height != kNotGiven) changes.m_Height = params.m_Height;
    if (params.m_FullScreen != kNotGiven) changes.m_FullScreen = params.m_FullScreen;
    if (params.m_ColorBits != kNotGiven) changes.m_Bpp = params.m_ColorBits;
    return changes;
}

// The run takes the depth its window makes of the one asked for; the settings
// file keeps what it holds.
void TakeStartDepth(ZKStartupParams* pParams, const VKTOptions& options) {
    // A depth from the command line wins over the stored one: 32 given over a stored 16 asks for
    // 32. Only a depth that VKTOfferedDepth() changes is logged, with the place it came from.
    const VKTRunChanges& run = options.RunChanges();
    const int asked = run.m_Bpp > 0 ? run.m_Bpp : options.Values().m_Bpp;
    pParams->m_ColorBits = VKTOfferedDepth(asked);
    if (pParams->m_ColorBits == asked) return;
    const char* where = run.m_Bpp > 0 ? "on the command line" : "in " VKT_OPTIONS_FILE;
    GetLog()->Warning("GameConfigure() - The colour depth %s %s is not one OPTIONS offers (16 or 32); this run uses "
                      "%d bits.",
                      options.StartTexts().m_Bpp.c_str(), where, pParams->m_ColorBits);
}

void LogBounds(const VKTWindowRequest& request, const VKTWindowTexts& texts, const VKTStartWindow& start) {
    // The asked size is the requested one after the bounds; when both sides are equal, nothing was
    // cut and there is nothing to log. The warning prints the texts, so it shows the size as it
    // was written.
    if (start.askedWidth == request.width && start.askedHeight == request.height) return;
    GetLog()->Warning("GameConfigure() - The window size %s x %s is outside %d x %d to %d x %d; using %d x %d.",
                      texts.m_Width.c_str(), texts.m_Height.c_str(), kVKTMinWindowWidth, kVKTMinWindowHeight,
                      kVKTMaxWindowSide, kVKTMaxWindowSide, start.askedWidth, start.askedHeight);
}

// Where a size the command line does not give comes from, for the log.
const char* OriginOf(VKTWindowSource source) {
    switch (source) {
    case VKTWindowSource::DEFAULT: return ", the default";
    case VKTWindowSource::WIDTH_STORED: return ", the stored width with the default height";
    case VKTWindowSource::HEIGHT_STORED: return ", the default width with the stored height";
    default: return " as stored";
    }
}

// The settings file keeps the stored size, written only by OPTIONS: on a
// larger desktop it comes back.
void LogFit(const VKTStartWindow& start, const ZKWindowRoom& room, const char* origin) {
    const char* frameNote = room.frameKnown ? "" : " (the window manager does not say how large its frame is)";
    const long long framedWidth = VKTWithFrame(start.askedWidth, room.frameWidth);
    const long long framedHeight = VKTWithFrame(start.askedHeight, room.frameHeight);
    if (start.choice == VKTWindowChoice::STORED_FITS) {
        GetLog()->Info("GameConfigure() - The window is %d x %d%s; with its frame, %lld x %lld, it fits the "
                       "desktop's usable area of %d x %d%s.",
                       start.width, start.height, origin, framedWidth, framedHeight, room.width, room.height,
                       frameNote);
        return;
    }
    // LogStartWindow() has already dealt with full screen, a given size and an unknown desktop, so
    // what reaches this point is a size that had to be replaced.
    GetLog()->Warning("GameConfigure() - The window size %d x %d does not fit the desktop: with its frame it is %lld "
                      "x %lld, the desktop's usable area %d x %d%s. Using %d x %d, %s; %s is left as it is.",
                      start.askedWidth, start.askedHeight, framedWidth, framedHeight, room.width, room.height,
                      frameNote, start.width, start.height,
                      start.choice == VKTWindowChoice::FITTED ? "the largest offered size that fits"
                                                              : "the smallest offered size, though none fits",
                      VKT_OPTIONS_FILE);
}

void LogStartWindow(const VKTWindowRequest& request, const VKTWindowTexts& texts, const VKTStartWindow& start,
                    const ZKWindowRoom& room) {
    LogBounds(request, texts, start);
    // A full-screen size is not measured against the desktop's usable area, so only its bounds are
    // logged.
    if (start.choice == VKTWindowChoice::FULL_SCREEN) return;
    const char* origin = OriginOf(request.source);
    if (start.choice == VKTWindowChoice::GIVEN) {
        GetLog()->Info("GameConfigure() - The window is %d x %d as the command line gives it.", start.width,
                       start.height);
    } else if (start.choice == VKTWindowChoice::DESKTOP_UNKNOWN) {
        GetLog()->Info("GameConfigure() - The display does not say how large the desktop is; the window is %d x %d%s.",
                       start.width, start.height, origin);
    } else {
        LogFit(start, room, origin);
    }
}

// The engine settings take the window the request makes on this desktop; the
// texts name its sides in the log. A full-screen size the display lacks is the
// window's to replace (it takes the desktop's mode).
void TakeStartWindow(ZKStartupParams* pParams, const VKTWindowRequest& request, const VKTWindowTexts& texts) {
    // Zeroed because reading the desktop can fail. The choice then gets null instead of a room of
    // 0 x 0, which would look like a desktop where nothing fits.
    ZKWindowRoom room = {};
    const bool bRoomKnown = VKTReadWindowRoom(&room);
    const VKTStartWindow start = VKTChooseStartWindow(request, bRoomKnown ? &room : nullptr);
    LogStartWindow(request, texts, start, room);
    pParams->m_Width = start.width;
    pParams->m_Height = start.height;
}

// The window and depth of the stored settings with this run's command line.
void TakeStartWindowOf(ZKStartupParams* pParams, const VKTOptions& options) {
    // Together these calls overwrite the depth, the window kind and both sizes, so no kNotGiven is
    // left for the engine. RunChangesOf() must therefore have read the markers before this runs.
    TakeStartDepth(pParams, options);
    const VKTWindowRequest request = options.StartRequest();
    pParams->m_FullScreen = request.fullScreen;
    TakeStartWindow(pParams, request, options.StartTexts());
}

void LogCannotMake(const ZKStartupParams& params, const char* next, const VKTWindowTexts& window, bool fullScreen) {
    GetLog()->Warning("GameMakeWindow() - The window can't be made at %d x %d, %d bits%s; trying the %s window, %s x "
                      "%s, %s bits%s. The settings file is left as it is.",
                      params.m_Width, params.m_Height, params.m_ColorBits, params.m_FullScreen ? ", full screen" : "",
                      next, window.m_Width.c_str(), window.m_Height.c_str(), window.m_Bpp.c_str(),
                      fullScreen ? ", full screen" : "");
}

// A window the command line changed that cannot be made gives way to the
// stored one, as a start without those keys takes it. False when the command
// line changed nothing of the window.
bool UseStoredWindow(ZKStartupParams* pParams) {
    if (!g_pGameWorld || !g_pGameWorld->Options().RunChanges().ChangesWindow()) return false;
    VKTOptions& options = g_pGameWorld->Options();
    // Logged first, while pParams still holds the settings that failed; TakeStartWindowOf()
    // overwrites them. The run changes are dropped before that call, or it would choose the
    // command line's window again.
    LogCannotMake(*pParams, "stored", options.StoredTexts(), options.Values().m_bFullscreen != 0);
    options.SetRunChanges(VKTRunChanges());
    TakeStartWindowOf(pParams, options);
    return true;
}

// The last try: the game's default window. False when the run's already was.
bool UseDefaultWindow(ZKStartupParams* pParams) {
    const VKTOptionValues defaults;
    // All four settings must match for the default to count as tried already. This is also the
    // case when the stored window, taken just before, equals the default.
    if (pParams->m_Width == defaults.m_Width && pParams->m_Height == defaults.m_Height &&
        pParams->m_ColorBits == defaults.m_Bpp && pParams->m_FullScreen == defaults.m_bFullscreen) {
        return false;
    }
    LogCannotMake(*pParams, "default", VKTTextsOf(defaults), defaults.m_bFullscreen != 0);
    // TakeStartWindow() writes the two sizes only, so depth and window kind are set here. It still
    // fits the default size to the desktop, so the window tried can differ from the default size.
    pParams->m_ColorBits = defaults.m_Bpp;
    pParams->m_FullScreen = defaults.m_bFullscreen;
    TakeStartWindow(pParams,
                    {defaults.m_Width, defaults.m_Height, defaults.m_bFullscreen != 0, VKTWindowSource::DEFAULT},
                    VKTTextsOf(defaults));
    return true;
}

}  // namespace

void GameConfigure(ZKApplication*, ZKStartupParams* pParams, const std::string& commandLine) {
    g_pGameWorld = new VKTGameWorld;
    VKTOptions& options = g_pGameWorld->Options();
    // When the options can't be loaded, the file is written at once with the values in memory,
    // before the command line is read, so nothing given for this run gets into it.
    if (!options.Load(VKT_OPTIONS_FILE)) options.Save(VKT_OPTIONS_FILE);
    const VKTOptionValues& values = options.Values();

    pParams->m_Caption = "Brindor      ";
    // The markers must be in place before ApplyCommandLine(), which writes only the keys it
    // accepts. With "-width 1280" the width becomes 1280 and the other three stay -1, so
    // RunChangesOf() passes on the width alone.
    pParams->m_FullScreen = pParams->m_Width = pParams->m_Height = pParams->m_ColorBits = kNotGiven;
    pParams->m_FOV = 60.0f;
    pParams->m_Near = 0.1f;
    pParams->m_Far = 50.0f;
    pParams->m_DepthBits = 24;
    pParams->m_StencilBits = 0;
    // The render class has no marker: the stored one is set here, and an accepted -render replaces
    // it directly.
    pParams->m_RenderClass = values.m_RenderClassID;
    pParams->m_ExclusiveMouse = 1;

    VKTWindowTexts givenTexts;
    ApplyCommandLine(pParams, commandLine, &givenTexts);
    // The run changes must be stored before the next call, which reads them back through the
    // options.
    options.SetRunChanges(RunChangesOf(*pParams, givenTexts));
    TakeStartWindowOf(pParams, options);
    InstallEngineHooks();
}

// Makes up to three tries. Each fallback rewrites pParams before its try, and one that answers
// false skips its try, so a window already refused is not asked for again without need.
bool GameMakeWindow(ZKStartupParams* pParams, bool (*pTryWindow)(ZKStartupParams*)) {
    if (pTryWindow(pParams)) return true;
    if (UseStoredWindow(pParams) && pTryWindow(pParams)) return true;
    return UseDefaultWindow(pParams) && pTryWindow(pParams);
}

void GameInit(ZKApplication*) {
    GetLog()->Message("%s", "Brindor v1.0      ");
    // GameConfigure makes a world in this mode too, but Init() is not called on it here. GameFrame
    // has to branch on the same flag, or it would update a world that was not initialised.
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
    // Updated before it is rendered, so the frame shows the state this update leaves.
    g_pGameWorld->State_Update();
    g_pGameWorld->State_Render();
    return 1;
}

// The particle editor writes its files only when asked to.
void GameSaveAtClose() {
    if (g_bPSEditorMode || !g_pGameWorld) return;
    // Runs as an engine hook and again from GameShutdown, so it must bear being called more than
    // once. The game is kept first, so that whatever this changes in the profiles is in the file
    // saved next. An index of -1 means no current profile, and the file is left alone.
    g_pGameWorld->Game_KeepAtClose();
    if (g_pGameWorld->Profiles().CurrentIndex() != -1) g_pGameWorld->Profiles().Save(VKT_PROFILES_FILE);
}

void GameShutdown(ZKApplication*) {
    if (g_bPSEditorMode) {
        if (g_PSEditorHooks.pStop) g_PSEditorHooks.pStop();
        return;
    }
    if (!g_pGameWorld) return;
    // Saving reads the world, so it comes before Release() and the delete. The pointer is cleared
    // last, so that a hook called afterwards finds null and leaves the world out.
    GameSaveAtClose();
    g_pGameWorld->Release();
    delete g_pGameWorld;
    g_pGameWorld = nullptr;
}
