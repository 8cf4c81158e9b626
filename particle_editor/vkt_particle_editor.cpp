/*
 * Runs the particle editor as three callbacks, start, frame and stop, that share the one
 * application object in g_pPSEditor. A frame reads input, lets the GUI react, steps the particles,
 * then draws them with the windows on top. No pointer to the edited system or emitter is kept
 * here: GetCurrentSystem and GetSelectedEmitter look them up on each call, from the particle
 * manager's list and the selected list row. Init has to run before the first frame, and Shutdown
 * before the object is deleted.
 */
#include "particle_editor/vkt_particle_editor.h"

#include <memory>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_listbox.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/platform/zk_display_modes.h"
#include "engine/platform/zk_input.h"
#include "engine/render/zk_gui_font.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_callbacks.h"
#include "particle_editor/vkt_pseditor_controls.h"

namespace {

const char kFontName[] = "FONT_BASE_1";
const char kFontFile[] = "font_base_1.tga";
const ZKColor kOpaqueBlack(0, 0, 0, 255);

void StartEditor() {
    // The global is set before Init runs, so code called from Init can already reach the editor
    // through it.
    g_pPSEditor = new VKTParticleEditorApp;
    g_pPSEditor->Init();
}

void RunEditorFrame() {
    if (!g_pPSEditor) return;
    g_pPSEditor->Update();
    g_pPSEditor->Render();
}

void StopEditor() {
    if (!g_pPSEditor) return;
    g_pPSEditor->Shutdown();
    delete g_pPSEditor;
    // With the pointer nulled, a later frame or a second stop does nothing.
    g_pPSEditor = nullptr;
}

}  // namespace

void VKTInstallParticleEditor() { g_PSEditorHooks = VKTParticleEditorHooks{StartEditor, RunEditorFrame, StopEditor}; }

VKTParticleSystem* GetCurrentSystem() {
    if (!g_pParticleManager || g_pParticleManager->m_Systems.empty()) return nullptr;
    return g_pParticleManager->m_Systems.front();
}

VKTParticleEmitter* GetSelectedEmitter() {
    VKTParticleSystem* pSystem = GetCurrentSystem();
    ZKGUIListBox* pList = VKTPSEmitterList();
    if (!pSystem || !pList || !VKTPSHasSelection()) return nullptr;
    const size_t selected = static_cast<size_t>(pList->GetSelectedIndex());
    // VKTPSHasSelection has ruled out a negative index, so the cast cannot turn -1 into a huge
    // number. The size test covers a list with more rows than the system has emitters: row 2
    // selected with 2 emitters gives null.
    return selected < pSystem->m_Emitters.size() ? pSystem->m_Emitters[selected] : nullptr;
}

VKTParticleEditorApp::VKTParticleEditorApp()
    : m_BackColor(kOpaqueBlack), m_SavedBackColor(kOpaqueBlack), m_bFontAdded(0) {}

// Without its font the editor still runs: the windows draw without text.
void VKTParticleEditorApp::LoadFont() {
    std::unique_ptr<ZKImage> pImage(GetImageCodecManager()->LoadImage(kFontFile));
    if (!pImage) {
        GetLog()->Error("VKTParticleEditorApp::Init() - %s is missing; the editor's windows show no text.",
                        kFontFile);
        return;
    }
    ZKGUIFontManager* pFonts = GetGUIFontManager();
    // Render selects the font and Shutdown deletes it only when this is 1.
    m_bFontAdded = pFonts->AddFont(kFontName, pImage.get()) ? 1 : 0;
    pImage->Release();
    if (!m_bFontAdded || !pFonts->SelectFont(kFontName)) return;
    pFonts->GetSelectedFont()->SetSize(16);
}

void VKTParticleEditorApp::Init() {
    const ZKStartupParams* pParams = GetStartupParams();
    GetFilesManager()->SetSearchPath("Data", 1);
    LoadFont();
    ZKGUIManager* pGUI = GetGUIManager();
    pGUI->SetDefaultFontName(kFontName);
    if (ZKDisplayModesManager* pModes = GetDisplayModesManager()) pModes->ShowCursor(0);
    pGUI->ShowCursor(true);
    pGUI->SetCursorPos(pParams->m_Width / 2, pParams->m_Height / 2);
    m_BackColor = kOpaqueBlack;
    g_pParticleManager->LoadTextures("Data\\ps");
    MainWnd_OnNew(nullptr, 0, 0);
    MainWnd_Create();
    EmitterEditWnd_Create();
    MovementWnd_Create();
    VisualizationWnd_Create();
    // The refresh follows the four create calls, because controls are found by id and the helpers
    // pass over one that does not exist yet.
    MainWnd_Refresh();
}

void VKTParticleEditorApp::Update() {
    GetInput()->Update();
    // Handlers run here, so their changes to an emitter are in place before the particles are
    // stepped.
    GetGUIManager()->ProcessInput(true);
    g_pParticleManager->Update();
}

void VKTParticleEditorApp::Render() {
    ZKIRenderSystem* pRender = GetRenderSystem();
    pRender->SetClearColor(m_BackColor);
    pRender->ClearColorBuffer();
    pRender->ClearDepthBuffer();
    ZKBegin2DFrame(pRender);
    // Particles are drawn before the GUI, so the windows lie over them.
    g_pParticleManager->RenderAll();
    // The particles leave their own texture bound; the windows' text needs the font's.
    ZKGUIFontManager* pFonts = GetGUIFontManager();
    if (m_bFontAdded && pFonts->SelectFont(kFontName)) {
        if (ZKRenderTexture* pTexture = pFonts->GetSelectedFont()->GetTexture()) pTexture->Bind();
    }
    GetGUIManager()->Draw();
    ZKEnd2DFrame(pRender);
}

// The font goes with the editor rather than with the font manager's
// destruction at exit, which comes after the render system is gone.
void VKTParticleEditorApp::Shutdown() {
    g_pParticleManager->Shutdown();
    if (m_bFontAdded) GetGUIFontManager()->DeleteFont(kFontName);
    // Cleared so that a repeated Shutdown does not delete the font twice.
    m_bFontAdded = 0;
}

void VKTParticleEditorApp::CenterWindow(ZKGUIWindow* pWindow) {
    const ZKStartupParams* pParams = GetStartupParams();
    const ZKPoint size = pWindow->GetSize();
    // On a 1024 by 768 screen a 300 by 200 window goes to 362, 284.
    pWindow->SetPosition(pParams->m_Width / 2 - size.x / 2, pParams->m_Height / 2 - size.y / 2);
}
