// The main window: the file name with LOAD, SAVE and NEW, the background
// colour, the system's lifetime and restart, and the list of emitters.
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_listbox.h"
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "particle_editor/vkt_particle_editor.h"
#include "particle_editor/vkt_pseditor_controls.h"

int g_EmitterNameCounter = 0;

namespace {

#define MAIN "PSEDITOR_MAINWND"

// Built in two parts: the lifetime handler runs once in between, when its
// edit and check box exist.
const VKTPSRow kFileAndLifetimeRows[] = {
    {ZK_GUI_EDIT, "_NAMEEDIT", "PS00", 5, 280, 140, 20, nullptr, 0},
    {ZK_GUI_BUTTON, "_LOAD", "LOAD", 5, 255, 45, 20, MainWnd_OnLoad, 0},
    {ZK_GUI_BUTTON, "_SAVE", "SAVE", 55, 255, 45, 20, MainWnd_OnSave, 0},
    {ZK_GUI_BUTTON, "_NEW", "NEW", 105, 255, 40, 20, MainWnd_OnNew, 0},
    {ZK_GUI_BUTTON, "_BACKCOLOR", "SET BACK COLOR", 5, 230, 140, 20, MainWnd_OnBackColor, 0},
    {ZK_GUI_STATIC, "_STATIC1", kVKTPSSeparator, 1, 215, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC2", "LIFETIME:", 5, 200, -1, -1, nullptr, 0},
    {ZK_GUI_EDIT, "_LIFETIMEEDIT", "10.0", 75, 202, 70, 15, MainWnd_OnLifetime, 0},
    {ZK_GUI_CHECKBOX, "_ENDLESSCHECKBOX", "ENDLESS", 5, 180, 70, 20, MainWnd_OnLifetime, 0},
    {ZK_GUI_BUTTON, "_RESTART", "RESTART PSYSTEM", 5, 160, 140, 20, MainWnd_OnRestart, 0},
};

const VKTPSRow kEmitterListRows[] = {
    {ZK_GUI_STATIC, "_STATIC3", kVKTPSSeparator, 1, 145, -1, -1, nullptr, 0},
    {ZK_GUI_STATIC, "_STATIC4", "EMITERS LIST:", 25, 132, -1, -1, nullptr, 0},
    {ZK_GUI_LISTBOX, "_EMITLIST", "EMITERS LIST", 5, 32, 140, 100, MainWnd_OnEmitterSelect, 0},
    {ZK_GUI_BUTTON, "_NEWEMITER", "NEW", 5, 8, 67, 20, MainWnd_OnNewEmitter, 0},
    {ZK_GUI_BUTTON, "_DELETEEMITER", "DELETE", 78, 8, 67, 20, MainWnd_OnDeleteEmitter, 0},
};

void RefreshEmitterWindows() {
    EmitterEditWnd_Refresh();
    MovementWnd_Refresh();
    VisualizationWnd_Refresh();
}

void ShowLifetime(float lifetime) {
    ZKGUICheckBox* pEndless = VKTPSFind<ZKGUICheckBox>(MAIN "_ENDLESSCHECKBOX");
    if (lifetime > 0.0f) {
        VKTPSSetCaptionReal(MAIN "_LIFETIMEEDIT", "%5.2f", lifetime);
        if (pEndless) pEndless->SetChecked(0);
    } else {
        VKTPSSetCaption(MAIN "_LIFETIMEEDIT", "10.0");
        if (pEndless) pEndless->SetChecked(1);
    }
}

// The list rows are the emitters' names; the selected row is kept without
// running the select handler, which would start this refresh again.
void FillEmitterList(ZKGUIListBox* pList, const VKTParticleSystem& system, int selected) {
    for (const VKTParticleEmitter* pEmitter : system.m_Emitters) pList->AddItem(pEmitter->GetName());
    pList->SetOnSelect(nullptr);
    pList->SetSelectedIndex(selected);
    pList->SetOnSelect(MainWnd_OnEmitterSelect);
}

// The systems before the last one, cleared and destroyed.
void DestroyAllButLast(std::list<VKTParticleSystem*>* pSystems) {
    while (pSystems->size() > 1) {
        VKTParticleSystem* pOld = pSystems->front();
        pSystems->pop_front();
        pOld->Clear();
        delete pOld;
    }
}

// The particle manager refuses, and logs, a name that would reach outside
// "Data\ps" and anything there that is not a regular file.
std::string FileNameTyped() { return VKTPSGetCaption(MAIN "_NAMEEDIT"); }

}  // namespace

void VKTParticleEditorApp::MainWnd_Create() {
    ZKGUIWindow* pWindow =
        VKTPSCreateWindow(MAIN, "PSEDITOR. QOV 2K5", 5, GetStartupParams()->m_Height - 335, 150, 330);
    VKTPSCreateRows(pWindow, kFileAndLifetimeRows, sizeof(kFileAndLifetimeRows) / sizeof(kFileAndLifetimeRows[0]));
    MainWnd_OnLifetime(nullptr, 0, 0);
    VKTPSCreateRows(pWindow, kEmitterListRows, sizeof(kEmitterListRows) / sizeof(kEmitterListRows[0]));
}

void MainWnd_Refresh() {
    ZKGUIListBox* pList = VKTPSEmitterList();
    if (!pList) return;
    const int selected = pList->GetSelectedIndex();
    pList->Clear();
    const VKTParticleSystem* pSystem = GetCurrentSystem();
    if (!pSystem || pSystem->m_Emitters.empty()) {
        // Nothing to edit: the emitter windows go away with the last emitter.
        RefreshEmitterWindows();
        return;
    }
    FillEmitterList(pList, *pSystem, selected);
    ShowLifetime(pSystem->GetLifetime());
    RefreshEmitterWindows();
}

// The current system is replaced only by one that was read.
int MainWnd_OnLoad(ZKGUIWindow*, int, int) {
    if (!g_pParticleManager || !g_pParticleManager->Load(FileNameTyped(), 0)) return 0;
    DestroyAllButLast(&g_pParticleManager->m_Systems);
    MainWnd_Refresh();
    return 1;
}

int MainWnd_OnSave(ZKGUIWindow*, int, int) {
    return g_pParticleManager ? g_pParticleManager->Save(FileNameTyped(), 0) : 0;
}

int MainWnd_OnNew(ZKGUIWindow*, int, int) {
    if (!g_pParticleManager) return 1;
    g_pParticleManager->DestroyAll();
    VKTParticleSystem* pSystem = new VKTParticleSystem;
    g_pParticleManager->m_Systems.push_back(pSystem);
    pSystem->SetAutoRemove(0);
    MainWnd_Refresh();
    return 1;
}

int MainWnd_OnBackColor(ZKGUIWindow*, int, int) {
    if (g_pPSEditor) g_pPSEditor->BackColorWnd_Create();
    return 1;
}

int MainWnd_OnLifetime(ZKGUIWindow*, int, int) {
    VKTParticleSystem* pSystem = GetCurrentSystem();
    if (!pSystem) return 1;
    ZKGUICheckBox* pEndless = VKTPSFind<ZKGUICheckBox>(MAIN "_ENDLESSCHECKBOX");
    if (pEndless && pEndless->IsChecked()) {
        pSystem->SetLifetime(-1.0f);
        return 1;
    }
    float lifetime = 0.0f;
    const bool bRead = VKTPSReadReal(VKTPSGetCaption(MAIN "_LIFETIMEEDIT"), &lifetime);
    if (bRead && lifetime > 0.0f && lifetime < 10000.0f) pSystem->SetLifetime(lifetime);
    return 1;
}

int MainWnd_OnRestart(ZKGUIWindow*, int, int) {
    if (VKTParticleSystem* pSystem = GetCurrentSystem()) pSystem->Restart();
    return 1;
}

int MainWnd_OnEmitterSelect(ZKGUIWindow*, int, int) {
    MainWnd_Refresh();
    return 1;
}

// The new emitter takes the first texture a file can name; without one it
// keeps the emitter's own "no texture" name.
int MainWnd_OnNewEmitter(ZKGUIWindow*, int, int) {
    VKTParticleSystem* pSystem = GetCurrentSystem();
    if (!pSystem) return 1;
    VKTParticleEmitter* pEmitter = new VKTParticleEmitter;
    const std::vector<std::string> textures = VKTPSStorableTextures();
    if (!textures.empty()) pEmitter->SetTexture(textures.front());
    char name[32];
    snprintf(name, sizeof(name), "EMITER_%d", g_EmitterNameCounter);
    ++g_EmitterNameCounter;
    pEmitter->SetName(name);
    pSystem->m_Emitters.push_back(pEmitter);
    MainWnd_Refresh();
    return 1;
}

int MainWnd_OnDeleteEmitter(ZKGUIWindow*, int, int) {
    VKTParticleSystem* pSystem = GetCurrentSystem();
    ZKGUIListBox* pList = VKTPSEmitterList();
    if (!pSystem || !pList || !VKTPSHasSelection()) return 1;
    const int selected = pList->GetSelectedIndex();
    if (selected >= static_cast<int>(pSystem->m_Emitters.size())) return 1;
    VKTParticleEmitter* pEmitter = pSystem->m_Emitters[selected];
    pEmitter->Reset();
    delete pEmitter;
    pSystem->m_Emitters.erase(pSystem->m_Emitters.begin() + selected);
    const int count = pList->DeleteItem(selected);
    // The list refuses to select row -1: with no row left it is emptied.
    if (count == 0) pList->Clear();
    if (count > 0 && pList->GetSelectedIndex() >= count) pList->SetSelectedIndex(count - 1);
    RefreshEmitterWindows();
    return 1;
}
