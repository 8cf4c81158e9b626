/*
 * Holds the engine's shared pointers and the game's hooks in two global structures. Each getter
 * only reads its slot, so it returns null until a pointer is stored there, and callers must allow
 * for that.
 */
#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"

// Both are zeroed before any constructor of a static object runs, so such constructors may already
// fill or read them.
ZKEngineSingletons g_ZKSingletons = {};
ZKGameHooks g_ZKGameHooks = {};

ZKILog* GetLog() { return g_ZKSingletons.pLog; }
ZKApplication* GetApplication() { return g_ZKSingletons.pApplication; }
ZKIWindow* GetWindow() { return g_ZKSingletons.pWindow; }
ZKStartupParams* GetStartupParams() { return g_ZKSingletons.pStartupParams; }
ZKIRenderSystem* GetRenderSystem() { return g_ZKSingletons.pRenderSystem; }
ZKCPUInfo* GetCPUInfo() { return g_ZKSingletons.pCPUInfo; }
ZKDisplayModesManager* GetDisplayModesManager() { return g_ZKSingletons.pDisplayModesManager; }
ZKFilesManager* GetFilesManager() { return g_ZKSingletons.pFilesManager; }
ZKImageCodecManager* GetImageCodecManager() { return g_ZKSingletons.pImageCodecManager; }
ZKGUIFontManager* GetGUIFontManager() { return g_ZKSingletons.pGUIFontManager; }
ZKGUIManager* GetGUIManager() { return g_ZKSingletons.pGUIManager; }
ZKIInput* GetInput() { return g_ZKSingletons.pInput; }
