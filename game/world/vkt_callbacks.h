#pragma once
#include <string>

class ZKApplication;
class ZKIRenderSystem;
class VKTGameWorld;
class VKTParticleEditorApp;
struct ZKStartupParams;

extern VKTGameWorld* g_pGameWorld;
extern int g_bEditorMode;
extern int g_bPSEditorMode;
extern VKTParticleEditorApp* g_pPSEditor;

// The four application callbacks through which the engine drives the game.
void GameConfigure(ZKApplication* pApp, ZKStartupParams* pParams, const std::string& commandLine);
void GameInit(ZKApplication* pApp);
int GameFrame(ZKApplication* pApp, ZKIRenderSystem* pRender);
void GameShutdown(ZKApplication* pApp);

// Applies "-key value" tokens to the engine settings and the two mode flags.
void ApplyCommandLine(ZKStartupParams* pParams, const std::string& commandLine);
