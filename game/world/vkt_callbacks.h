#pragma once
#include <string>

class ZKApplication;
class ZKIRenderSystem;
class VKTGameWorld;
class VKTParticleEditorApp;
struct ZKStartupParams;
struct VKTWindowTexts;

extern VKTGameWorld* g_pGameWorld;
extern int g_bEditorMode;
extern int g_bPSEditorMode;
extern VKTParticleEditorApp* g_pPSEditor;

// The particle editor's start, frame and stop. The program installs them at
// start-up; the callbacks run them in particle-editor mode.
struct VKTParticleEditorHooks {
    void (*pStart)();
    void (*pFrame)();
    void (*pStop)();
};
extern VKTParticleEditorHooks g_PSEditorHooks;

// The four application callbacks through which the engine drives the game.
void GameConfigure(ZKApplication* pApp, ZKStartupParams* pParams, const std::string& commandLine);
void GameInit(ZKApplication* pApp);
int GameFrame(ZKApplication* pApp, ZKIRenderSystem* pRender);
void GameShutdown(ZKApplication* pApp);
// What the shut-down writes before it releases the world: the game in
// progress as a close keeps it, and the profiles.
void GameSaveAtClose();

// Makes the window of this run's engine settings through pTryWindow, which
// answers whether it could. Where it cannot, the settings take the stored
// window (when the command line changed it) and then the game's default one
// (size, colour depth, windowed), each try logged. False when none was made.
bool GameMakeWindow(ZKStartupParams* pParams, bool (*pTryWindow)(ZKStartupParams*));

// Applies "-key value" tokens to the engine settings and the two mode flags;
// pTexts, when given, takes the text of each size and colour depth it takes.
void ApplyCommandLine(ZKStartupParams* pParams, const std::string& commandLine, VKTWindowTexts* pTexts = nullptr);
