// The background colour window: three components by slider or edit, OK keeps
// the colour, CANCEL goes back to the colour of the moment it opened.
#include <cstdint>
#include <string>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_saturate.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_static.h"
#include "game/particles/vkt_particle_emitter.h"
#include "particle_editor/vkt_particle_editor.h"
#include "particle_editor/vkt_pseditor_controls.h"

namespace {

#define BACK "PSEDITOR_BACKCOLORWND"

// One colour component: its byte in the colour and its pair of controls.
struct Component {
    const char* slider;
    const char* edit;
    // A pointer to member lets one handler serve all three components: for the red row,
    // m_BackColor.*byte is m_BackColor.r.
    uint8_t ZKColor::*byte;
};

const Component kComponents[] = {
    {BACK "_REDSLIDER", BACK "_REDEDIT", &ZKColor::r},
    {BACK "_GREENSLIDER", BACK "_GREENEDIT", &ZKColor::g},
    {BACK "_BLUESLIDER", BACK "_BLUEEDIT", &ZKColor::b},
};

// Matches either control of a row, so the slider and the edit handler share the lookup. An id
// outside the table gives null, and the handlers then do nothing.
const Component* FindComponent(const std::string& id) {
    for (const Component& component : kComponents) {
        if (id == component.slider || id == component.edit) return &component;
    }
    return nullptr;
}

int OnComponentSlider(ZKGUIWindow* pSlider, int, int) {
    const Component* pComponent = FindComponent(pSlider->m_Name);
    if (!pComponent || !g_pPSEditor) return 1;
    const int value = ZKTruncToInt(static_cast<ZKGUISlider*>(pSlider)->GetValue());
    // The value is truncated, so a slider at 127.9 stores and shows 127. It goes straight into
    // m_BackColor, which the next Render clears the screen with, so the change is seen at once.
    g_pPSEditor->m_BackColor.*pComponent->byte = static_cast<uint8_t>(value & 0xFF);
    VKTPSSetCaptionInt(pComponent->edit, value);
    return 1;
}

int OnComponentEdit(ZKGUIWindow* pEdit, int, int) {
    const Component* pComponent = FindComponent(pEdit->m_Name);
    if (!pComponent || !g_pPSEditor) return 1;
    int value = 0;
    // 256 or -1 is refused and leaves colour and slider as they were, with the caption as typed.
    // Text that is no number reads as 0, which is in range and sets the component to 0.
    if (!VKTPSReadInt(pEdit->GetCaption(), &value) || value < 0 || value > 255) return 1;
    if (ZKGUISlider* pSlider = VKTPSFind<ZKGUISlider>(pComponent->slider)) pSlider->SetValue(float(value));
    g_pPSEditor->m_BackColor.*pComponent->byte = static_cast<uint8_t>(value);
    return 1;
}

void CreateComponentRow(ZKGUIWindow* pWindow, const char* pLabel, const char* pName, int y, uint8_t value) {
    ZKGUIManager* pManager = GetGUIManager();
    // The ids made here must match kComponents: RED gives PSEDITOR_BACKCOLORWND_REDSLIDER and
    // PSEDITOR_BACKCOLORWND_REDEDIT. With another name the handlers would find no component.
    const std::string id = std::string(BACK) + "_" + pName;
    pManager->CreateGUIWindow(ZK_GUI_STATIC, id + "STATIC", pLabel, 8, y + 3, -1, -1, pWindow, 0);
    ZKGUIWindow* pSlider =
        pManager->CreateGUIWindow(ZK_GUI_SLIDER, id + "SLIDER", std::string(pLabel) + " SLIDER", 50, y, 200, 25, pWindow, 0);
    if (ZKGUISlider* pBar = dynamic_cast<ZKGUISlider*>(pSlider)) {
        pBar->SetMin(0.0f);
        pBar->SetMax(255.0f);
        // Set after the range, so it meets limits of 0 to 255, and before the handler is attached,
        // so filling in the start value cannot call OnComponentSlider.
        pBar->SetValue(value);
        pBar->SetOnChange(OnComponentSlider);
    }
    ZKGUIWindow* pEdit =
        pManager->CreateGUIWindow(ZK_GUI_EDIT, id + "EDIT", std::to_string(value), 255, y + 5, 35, 15, pWindow, 0);
    if (ZKGUIEdit* pText = dynamic_cast<ZKGUIEdit*>(pEdit)) pText->SetOnChange(OnComponentEdit);
}

}  // namespace

void VKTParticleEditorApp::BackColorWnd_Create() {
    ZKGUIManager* pManager = GetGUIManager();
    // An open window is left alone. Going on would overwrite m_SavedBackColor with the colour
    // being edited, and CANCEL could no longer return to the earlier one.
    if (pManager->FindWindow(BACK)) return;
    m_SavedBackColor = m_BackColor;
    ZKGUIWindow* pWindow = pManager->CreateGUIWindow(ZK_GUI_WINDOW, BACK, "CHANGE BACK COLOR", 0, 0, 300, 125,
                                                     nullptr, 0);
    if (!pWindow) return;
    pManager->ActivateWindow(pWindow);
    pWindow->SetStyle(pWindow->GetStyle() & ~ZK_GUI_STYLE_CLOSEBOX);
    CreateComponentRow(pWindow, "RED", "RED", 75, m_BackColor.r);
    CreateComponentRow(pWindow, "GREEN", "GREEN", 55, m_BackColor.g);
    CreateComponentRow(pWindow, "BLUE", "BLUE", 35, m_BackColor.b);
    const VKTPSRow buttons[] = {
        {ZK_GUI_BUTTON, "_OK", "OK", 60, 12, -1, -1, BackColorWnd_OnOk, 0},
        {ZK_GUI_BUTTON, "_CANCEL", "CANCEL", 160, 12, -1, -1, BackColorWnd_OnCancel, 0},
    };
    // The count must match the table, since VKTPSCreateRows reads that many rows from the bare
    // pointer.
    VKTPSCreateRows(pWindow, buttons, 2);
    CenterWindow(pWindow);
}

void VKTParticleEditorApp::BackColorWnd_Close() { GetGUIManager()->DestroyWindow(BACK); }

int BackColorWnd_OnOk(ZKGUIWindow*, int, int) {
    // The sliders and edits have already written m_BackColor, so OK only has to close the window.
    if (g_pPSEditor) g_pPSEditor->BackColorWnd_Close();
    return 1;
}

int BackColorWnd_OnCancel(ZKGUIWindow*, int, int) {
    if (!g_pPSEditor) return 1;
    // Changes were applied live, so cancelling means putting back the copy taken when the window
    // opened.
    g_pPSEditor->m_BackColor = g_pPSEditor->m_SavedBackColor;
    g_pPSEditor->BackColorWnd_Close();
    return 1;
}
