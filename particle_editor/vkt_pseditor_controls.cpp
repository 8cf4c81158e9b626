/*
 * Builds the editor's windows from row tables and gives the handlers access to controls by id.
 * VKTPSCreateRows joins the window's name and a row's suffix into the id, creates the control and
 * attaches its handler; later code finds the control again through VKTPSFind with that id. The
 * helpers look a control up on each call and keep no pointer, so a window may be closed in
 * between. Text typed into edits goes through VKTPSReadInt or VKTPSReadReal, which refuse numbers
 * their type cannot hold.
 */
#include "particle_editor/vkt_pseditor_controls.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_listbox.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_static.h"
#include "frontend/widgets/vkt_buttons.h"

namespace {

void SetHandler(ZKGUIWindow* pControl, int type, ZKGUICallback handler) {
    if (!handler) return;
    // The casts are unchecked and rely on type being the one the control was created with, as
    // CreateRow passes it.
    switch (type) {
    case ZK_GUI_BUTTON: static_cast<ZKGUIButton*>(pControl)->SetOnClick(handler); break;
    case ZK_GUI_CHECKBOX: static_cast<ZKGUICheckBox*>(pControl)->SetOnChange(handler); break;
    case ZK_GUI_EDIT: static_cast<ZKGUIEdit*>(pControl)->SetOnChange(handler); break;
    case ZK_GUI_SLIDER: static_cast<ZKGUISlider*>(pControl)->SetOnChange(handler); break;
    case ZK_GUI_LISTBOX: static_cast<ZKGUIListBox*>(pControl)->SetOnSelect(handler); break;
    default: break;
    }
}

// The bar shows its second colour at the top: the start colour above the end.
ZKGUIWindow* AttachColorBar(const std::string& id, const VKTPSRow& row, ZKGUIWindow* pParent) {
    VKTColorBar* pBar = new VKTColorBar;
    if (!GetGUIManager()->AttachGUIWindow(id, row.caption, row.x, row.y, row.w, row.h, pParent, 0, pBar)) {
        // A bar that could not be attached has no other owner, so it is deleted here.
        delete pBar;
        return nullptr;
    }
    pBar->m_bHorizontal = 0;
    return pBar;
}

ZKGUIWindow* CreateRow(ZKGUIWindow* pWindow, const VKTPSRow& row) {
    const std::string id = pWindow->m_Name + row.suffix;
    // The colour bar's type, -1, is no ZKGUIWindowType, so it is handled before the cast. Its
    // handler and bDisabled are not used.
    if (row.type == kVKTPSColorBarRow) return AttachColorBar(id, row, pWindow);
    const ZKGUIWindowType type = static_cast<ZKGUIWindowType>(row.type);
    ZKGUIWindow* pControl =
        GetGUIManager()->CreateGUIWindow(type, id, row.caption, row.x, row.y, row.w, row.h, pWindow, 0);
    if (!pControl) return nullptr;
    SetHandler(pControl, row.type, row.handler);
    if (row.bDisabled) pControl->Enable(false);
    return pControl;
}

}  // namespace

ZKGUIWindow* VKTPSCreateWindow(const std::string& id, const std::string& caption, int x, int y, int w, int h) {
    ZKGUIWindow* pWindow = GetGUIManager()->CreateGUIWindow(ZK_GUI_WINDOW, id, caption, x, y, w, h, nullptr, 0);
    if (pWindow) pWindow->SetStyle(pWindow->GetStyle() & ~ZK_GUI_STYLE_CLOSEBOX);
    return pWindow;
}

void VKTPSCreateRows(ZKGUIWindow* pWindow, const VKTPSRow* pRows, size_t count) {
    if (!pWindow) return;
    // A row that cannot be made is skipped and the rest still follow.
    for (size_t i = 0; i < count; ++i) CreateRow(pWindow, pRows[i]);
}

template <class T>
T* VKTPSFind(const std::string& id) {
    ZKGUIManager* pManager = GetGUIManager();
    // Null stands both for a missing window and for one of another type, so callers need a single
    // test.
    return pManager ? dynamic_cast<T*>(pManager->FindWindow(id)) : nullptr;
}

// The template's body is in this file only, so a type used from other files needs its
// instantiation here; without one the program does not link.
template ZKGUIWindow* VKTPSFind<ZKGUIWindow>(const std::string&);
template ZKGUIListBox* VKTPSFind<ZKGUIListBox>(const std::string&);
template ZKGUISlider* VKTPSFind<ZKGUISlider>(const std::string&);
template ZKGUICheckBox* VKTPSFind<ZKGUICheckBox>(const std::string&);
template VKTColorBar* VKTPSFind<VKTColorBar>(const std::string&);

ZKGUIListBox* VKTPSEmitterList() { return VKTPSFind<ZKGUIListBox>("PSEDITOR_MAINWND_EMITLIST"); }

bool VKTPSHasSelection() {
    ZKGUIListBox* pList = VKTPSEmitterList();
    if (!pList) return false;
    const int selected = pList->GetSelectedIndex();
    // An index left over from a longer list counts as no selection: index 3 with 3 rows gives
    // false.
    return pList->GetItemCount() > 0 && selected >= 0 && selected < pList->GetItemCount();
}

bool VKTPSShowForSelection(const char* pWindowId) {
    ZKGUIWindow* pWindow = VKTPSFind<ZKGUIWindow>(pWindowId);
    if (!pWindow) return false;
    if (!VKTPSHasSelection()) {
        pWindow->Hide();
        return false;
    }
    pWindow->Show();
    return true;
}

void VKTPSSetCaption(const std::string& id, const std::string& caption) {
    if (ZKGUIWindow* pControl = VKTPSFind<ZKGUIWindow>(id)) pControl->SetCaption(caption);
}

void VKTPSSetCaptionInt(const std::string& id, int value) { VKTPSSetCaption(id, std::to_string(value)); }

void VKTPSSetCaptionReal(const std::string& id, const char* pFormat, float value) {
    char text[64];
    // The format must take exactly one double. Even the largest float needs only 42 characters
    // with %2.2f, and snprintf cuts off anything longer than the buffer.
    snprintf(text, sizeof(text), pFormat, static_cast<double>(value));
    VKTPSSetCaption(id, text);
}

std::string VKTPSGetCaption(const std::string& id) {
    ZKGUIWindow* pControl = VKTPSFind<ZKGUIWindow>(id);
    return pControl ? pControl->GetCaption() : std::string();
}

bool VKTPSReadInt(const std::string& text, int* pValue) {
    // strtol reports overflow through errno and does not clear it on success, so an old ERANGE
    // would refuse a good number. For 3000000000 a 32-bit long is caught by ERANGE, a 64-bit one
    // by the comparison with INT_MAX.
    errno = 0;
    const long value = strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    *pValue = static_cast<int>(value);
    return true;
}

bool VKTPSReadReal(const std::string& text, float* pValue) {
    const double value = strtod(text.c_str(), nullptr);
    // Tested before the cast, because converting a double beyond float's range is undefined: 1e39
    // is finite as a double but is refused here. On false *pValue is left untouched.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
    *pValue = static_cast<float>(value);
    return true;
}

void VKTPSSetSlider(const std::string& id, float max, float value) {
    ZKGUISlider* pSlider = VKTPSFind<ZKGUISlider>(id);
    if (!pSlider) return;
    // The maximum goes first, so the value is set against the new range and not the old one.
    pSlider->SetMax(max);
    pSlider->SetValue(value);
}

void VKTPSDisable(const std::string& id) {
    if (ZKGUIWindow* pControl = VKTPSFind<ZKGUIWindow>(id)) pControl->Enable(false);
}
