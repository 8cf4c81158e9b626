#pragma once
#include <string>
#include <vector>
#include "engine/render/zk_render_system.h"
#include "game/world/vkt_callbacks.h"   // g_pPSEditor

class ZKGUIWindow;
class VKTParticleEmitter;
class VKTParticleSystem;

// The particle-system editor: one system, built live over a plain background
// colour, edited through five GUI windows and saved to or loaded from a
// particle file by the particle manager. The first system of the manager's
// list is the one being edited.
class VKTParticleEditorApp {
public:
    VKTParticleEditorApp();

    void Init();
    void Update();
    void Render();
    void Shutdown();
    void CenterWindow(ZKGUIWindow* pWindow);

    void MainWnd_Create();
    void EmitterEditWnd_Create();
    void MovementWnd_Create();
    void VisualizationWnd_Create();
    void BackColorWnd_Create();
    void BackColorWnd_Close();

    ZKColor m_BackColor;
    ZKColor m_SavedBackColor;

private:
    void LoadFont();

    int m_bFontAdded;
};

// Makes the editor run in place of the game: the callbacks' particle-editor
// branch starts, runs and stops it through this.
void VKTInstallParticleEditor();

// The system being edited; null while there is none (after a failed start).
VKTParticleSystem* GetCurrentSystem();
// The emitter of the emitter list's selected row; null when no row is
// selected or the row has no emitter.
VKTParticleEmitter* GetSelectedEmitter();

// Keep the windows in step with the current system and selection.
void MainWnd_Refresh();
void EmitterEditWnd_Refresh();
void MovementWnd_Refresh();
void VisualizationWnd_Refresh();

// Control handlers (window, unused, unused) -> 1 unless noted.
int MainWnd_OnLoad(ZKGUIWindow* pWindow, int, int);   // 0 when the file cannot be loaded
int MainWnd_OnSave(ZKGUIWindow* pWindow, int, int);   // what the save answers
int MainWnd_OnNew(ZKGUIWindow* pWindow, int, int);
int MainWnd_OnBackColor(ZKGUIWindow* pWindow, int, int);
int MainWnd_OnLifetime(ZKGUIWindow* pWindow, int, int);
int MainWnd_OnRestart(ZKGUIWindow* pWindow, int, int);
int MainWnd_OnEmitterSelect(ZKGUIWindow* pWindow, int, int);
int MainWnd_OnNewEmitter(ZKGUIWindow* pWindow, int, int);
int MainWnd_OnDeleteEmitter(ZKGUIWindow* pWindow, int, int);
int EmitterEditWnd_OnName(ZKGUIWindow* pWindow, int, int);
int EmitterEditWnd_OnRenderable(ZKGUIWindow* pWindow, int, int);
int VisualizationWnd_OnTextureSelect(ZKGUIWindow* pWindow, int, int);
int VisualizationWnd_OnUpdateList(ZKGUIWindow* pWindow, int, int);
int BackColorWnd_OnOk(ZKGUIWindow* pWindow, int, int);
int BackColorWnd_OnCancel(ZKGUIWindow* pWindow, int, int);

// The particle textures a particle file can name, in the manager's order. A
// texture whose name the file cannot hold (one with a blank) is left out, and
// the log names it once a run.
std::vector<std::string> VKTPSStorableTextures();

// Counts the emitters made by NEW in this run; names the next one.
extern int g_EmitterNameCounter;
