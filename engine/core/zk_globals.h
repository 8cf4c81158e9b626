#pragma once
// The engine's singletons. None of the getters creates anything: the start-up
// code (static objects of the game executable, or a test's set-up) fills them.

class ZKILog;
class ZKApplication;
class ZKIWindow;
struct ZKStartupParams;
class ZKIRenderSystem;
class ZKCPUInfo;
class ZKDisplayModesManager;
class ZKFilesManager;
class ZKImageCodecManager;
class ZKGUIFontManager;
class ZKGUIManager;
class ZKIInput;

ZKILog* GetLog();
ZKApplication* GetApplication();
ZKIWindow* GetWindow();
ZKStartupParams* GetStartupParams();
ZKIRenderSystem* GetRenderSystem();
ZKCPUInfo* GetCPUInfo();
ZKDisplayModesManager* GetDisplayModesManager();
ZKFilesManager* GetFilesManager();
ZKImageCodecManager* GetImageCodecManager();
ZKGUIFontManager* GetGUIFontManager();
ZKGUIManager* GetGUIManager();
ZKIInput* GetInput();

// Where the getters read from. Written only by start-up and tests.
struct ZKEngineSingletons {
    ZKILog* pLog;
    ZKApplication* pApplication;
    ZKIWindow* pWindow;
    ZKStartupParams* pStartupParams;
    ZKIRenderSystem* pRenderSystem;
    ZKCPUInfo* pCPUInfo;
    ZKDisplayModesManager* pDisplayModesManager;
    ZKFilesManager* pFilesManager;
    ZKImageCodecManager* pImageCodecManager;
    ZKGUIFontManager* pGUIFontManager;
    ZKGUIManager* pGUIManager;
    ZKIInput* pInput;
};
extern ZKEngineSingletons g_ZKSingletons;
