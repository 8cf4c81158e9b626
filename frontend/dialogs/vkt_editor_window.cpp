/*
 * Builds and removes the level editor's tool window from tables of controls. EditorWindow_Show
 * hands the world's board to the editor's handlers, creates the window, fills it from the common
 * table and adds the tables the game mode calls for; controls that need more setup are then found
 * by id. A click goes straight to the handler named in the table, except SAVE and LOAD, which
 * first check the file name in the edit. EditorWindow_Close takes the board away again and
 * destroys the window.
 */
#include "frontend/dialogs/vkt_editor_window.h"

#include <string>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_listbox.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_static.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_level_editor.h"
#include "game/world/vkt_game_world.h"

namespace {

const char* const kEditorWindowId = "EDITOR_MAINWND";
// The window as laid out for a 1024 x 768 screen. Below 1024 wide it shrinks
// with the layout, its controls and their text with it, so it stays in the
// bottom right corner between the board's right edge and the LOGIC goal or
// QUEST's HINT and MENU above it. The caption band keeps the engine's height
// (its caption is drawn at a fixed size), so only the client area scales.
const ZKPoint kEditorWindowSize = {250, 350};
const int kCaptionBand = 20;
// From the screen's right edge to the window's left.
const int kEditorWindowInsetX = 254;
const int kDesignTextSize = 16;
const char* const kEditorCaption = "EDITOR | PELLORY        . 2K5";
const char* const kDivider = "________________________________";

// The edit names a level file inside the levels folder: no folder of its own
// and no way out of it.
bool IsPlainFileName(const std::string& name) {
    // The search for .. looks anywhere in the name, so a..b is refused too; quest_00 passes.
    return !name.empty() && name.find_first_of("\\/") == std::string::npos && name.find("..") == std::string::npos;
}

// Runs the command only if the edit's text, read at the moment of the click, is a plain file name.
// A missing edit counts as an empty name and is refused the same way. The command gets zeros for
// the two click arguments.
int RunOnPlainFileName(ZKGUIWindow* pWnd, ZKGUICallback command) {
    ZKGUIWindow* pEdit = GetGUIManager()->FindWindow("EDITOR_EDITFILE");
    const std::string name = pEdit ? pEdit->GetCaption() : "";
    if (!IsPlainFileName(name)) {
        GetLog()->Error("EditorWindow - Level file name \"%s\" is refused: it may not be empty or hold \\, / or ..",
                        name.c_str());
        return 1;
    }
    return command(pWnd, 0, 0);
}

int EditorWindow_OnSave(ZKGUIWindow* pWnd, int, int) { return RunOnPlainFileName(pWnd, EditorWnd_OnSaveFile); }
int EditorWindow_OnLoad(ZKGUIWindow* pWnd, int, int) { return RunOnPlainFileName(pWnd, EditorWnd_OnLoadFile); }

// One control of the window, laid out for a 1024 x 768 screen, relative to it.
struct VKTEditorControl {
    ZKGUIWindowType type;
    const char* id;
    const char* caption;
    // y counts upwards from the window's bottom edge: the edit at 280 stands below its FILE INFO
    // line at 310.
    int x, y, w, h;
    // Null for a control that needs no handler; for a check box or a slider it is called on a
    // change, not on a click.
    ZKGUICallback onClick;
};

const VKTEditorControl kCommonControls[] = {
    {ZK_GUI_STATIC, "EDITOR_STATICFILE", "FILE INFO:", 10, 310, -1, -1, nullptr},
    {ZK_GUI_EDIT, "EDITOR_EDITFILE", "", 10, 280, 140, 20, nullptr},
    {ZK_GUI_BUTTON, "EDITOR_SAVEFILE", "SAVE", 160, 280, 80, 20, EditorWindow_OnSave},
    {ZK_GUI_BUTTON, "EDITOR_LOADFILE", "LOAD", 160, 305, 80, 20, EditorWindow_OnLoad},
    {ZK_GUI_STATIC, "EDITOR_STATICDIV1", kDivider, 5, 272, -1, -1, nullptr},
    {ZK_GUI_STATIC, "EDITOR_STATICLEVEL", "LEVEL EDIT TOOLS:", 10, 255, -1, -1, nullptr},
    {ZK_GUI_BUTTON, "EDITOR_LEVELCLEAR", "CLEAR ALL", 10, 235, 110, 20, EditorWnd_OnClearAll},
    {ZK_GUI_BUTTON, "EDITOR_LEVELFILL", "FILL ALL", 130, 235, 110, 20, EditorWnd_OnFillAll},
    {ZK_GUI_BUTTON, "EDITOR_LEVELALLBREAKE", "BREAKE ALL", 10, 210, 110, 20, EditorWnd_OnBreakAll},
    {ZK_GUI_BUTTON, "EDITOR_LEVELALLUNBREAK", "UNBREAKE ALL", 130, 210, 110, 20, EditorWnd_OnUnbreakAll},
    {ZK_GUI_CHECKBOX, "EDITOR_LEVELNEWDEL", "CREATE(LMB) / DELETE(RMB)", 10, 188, 230, 20, EditorWnd_OnNewDelCheck},
    {ZK_GUI_CHECKBOX, "EDITOR_LEVELBREAKED", "BREAKE(LMB)/UNBREAKE(RMB)", 10, 171, 230, 20, EditorWnd_OnBreakedCheck},
    {ZK_GUI_STATIC, "EDITOR_STATICDIV2", kDivider, 5, 167, -1, -1, nullptr},
};

// Used by LOGIC and QUEST. The table gives the list box no rows; FillCrystalList adds them once it
// exists.
const VKTEditorControl kItemControls[] = {
    {ZK_GUI_CHECKBOX, "EDITOR_LEVELSETITEM", "SET(LMB)/REMOVE(RMB)", 10, 146, 230, 20, EditorWnd_OnSetItemCheck},
    {ZK_GUI_LISTBOX, "EDITOR_LISTBOXITEMS", "LISTBOX_ITEMS", 10, 77, 230, 70, nullptr},
    {ZK_GUI_STATIC, "EDITOR_STATICDIV3", kDivider, 5, 70, -1, -1, nullptr},
};

// This table and the QUEST one fill the same strip at the bottom, both starting with a button at y
// 48, so a window may take only one of them.
const VKTEditorControl kLogicControls[] = {
    {ZK_GUI_BUTTON, "EDITOR_LOGIC_SAVELAY", "SAVE LAYOUT", 10, 48, 110, 20, EditorWnd_OnSaveLayout},
    {ZK_GUI_BUTTON, "EDITOR_LOGIC_LOADLAY", "LOAD LAYOUT", 130, 48, 110, 20, EditorWnd_OnLoadLayout},
    {ZK_GUI_BUTTON, "EDITOR_LOGIC_SAVESHU", "SAVE SHUFFLE", 10, 26, 110, 20, EditorWnd_OnSaveShuffle},
    {ZK_GUI_BUTTON, "EDITOR_LOGIC_LOADSHU", "LOAD SHUFFLE", 130, 26, 110, 20, EditorWnd_OnLoadShuffle},
};

const VKTEditorControl kQuestControls[] = {
    {ZK_GUI_BUTTON, "EDITOR_QUEST_SETRANDOM", "SET RANDOM ITEMS", 10, 48, 230, 20, EditorWnd_OnSetRandom},
    {ZK_GUI_STATIC, "EDITOR_STATICQ1", "locks available (min - never)", 30, 28, -1, -1, nullptr},
    {ZK_GUI_SLIDER, "EDITOR_QUEST_LOCKSLIDER", "LOCKS SENSITIVITY", 10, 10, 230, 20, EditorWnd_OnLockSlider},
};

// Row n names crystal kind n - 1.
const char* const kCrystalRows[] = {
    " 1 - BLUE STAR",    " 2 - BROWN RAINDROP", " 3 - BLACK ROMB",      " 4 - GREEN SPHERE",
    " 5 - ORANGE QUAD",  " 6 - RED QUAD",       " 7 - VILOET RAINDROP", " 8 - WHITE STAR",
};

// QUEST and any mode not named here share the last case, as they do in CreateModeControls. The
// names hold no slash and no dots, so they pass IsPlainFileName as they are.
const char* LevelFileName(int mode) {
    switch (mode) {
        case MODE_LOGIC: return "logic_00";
        case MODE_RELAX: return "relax_00";
        default: return "quest_00";
    }
}

// The control types name their events differently, so the handler is tried on each type that can
// take one. A control that fits none of the casts is left without a handler and without a message.
void Bind(ZKGUIWindow* pControl, ZKGUICallback handler) {
    if (auto* pButton = dynamic_cast<ZKGUIButton*>(pControl)) pButton->SetOnClick(handler);
    if (auto* pBox = dynamic_cast<ZKGUICheckBox*>(pControl)) pBox->SetOnChange(handler);
    if (auto* pSlider = dynamic_cast<ZKGUISlider*>(pControl)) pSlider->SetOnChange(handler);
}

void SetTextSize(ZKGUIWindow* pControl, int size) {
    if (auto* pButton = dynamic_cast<ZKGUIButton*>(pControl)) pButton->SetTextSize(size);
    if (auto* pBox = dynamic_cast<ZKGUICheckBox*>(pControl)) pBox->SetTextSize(size);
    if (auto* pEdit = dynamic_cast<ZKGUIEdit*>(pControl)) pEdit->SetTextSize(size);
    if (auto* pStatic = dynamic_cast<ZKGUIStatic*>(pControl)) pStatic->SetTextSize(size);
}

// A width or height of -1 keeps the control's own size.
template <size_t N>
void CreateControls(ZKGUIManager& gui, ZKGUIWindow* pWindow, const VKTLayout& layout,
                    const VKTEditorControl (&controls)[N]) {
    // The cast drops the fraction: at a scale of 0.8 the 16 becomes 12.8 and then 12.
    const int textSize = static_cast<int>(kDesignTextSize * layout.ScaleSize());
    for (const VKTEditorControl& c : controls) {
        const int w = c.w < 0 ? c.w : layout.ScaleX(c.w);
        const int h = c.h < 0 ? c.h : layout.ScaleY(c.h);
        ZKGUIWindow* pControl = gui.CreateGUIWindow(c.type, c.id, c.caption, layout.ScaleX(c.x),
                                                    layout.ScaleY(c.y), w, h, pWindow, 0);
        if (!pControl) continue;
        SetTextSize(pControl, textSize);
        if (c.onClick) Bind(pControl, c.onClick);
    }
}

void FillCrystalList(ZKGUIManager& gui) {
    auto* pList = dynamic_cast<ZKGUIListBox*>(gui.FindWindow("EDITOR_LISTBOXITEMS"));
    if (!pList) return;
    for (const char* row : kCrystalRows) pList->AddItem(row);
}

void SetUpLockSlider(ZKGUIManager& gui) {
    auto* pSlider = dynamic_cast<ZKGUISlider*>(gui.FindWindow("EDITOR_QUEST_LOCKSLIDER"));
    if (!pSlider) return;
    pSlider->SetMax(10.0f);
    pSlider->SetMin(0.0f);
    pSlider->SetValue(0.0f);
}

// Each table goes in before the list or the slider is set up, since both are found by id among the
// created controls.
void CreateModeControls(ZKGUIManager& gui, ZKGUIWindow* pWindow, const VKTLayout& layout, int mode) {
    if (mode == MODE_RELAX) return;
    CreateControls(gui, pWindow, layout, kItemControls);
    FillCrystalList(gui);
    if (mode == MODE_LOGIC) {
        CreateControls(gui, pWindow, layout, kLogicControls);
        return;
    }
    CreateControls(gui, pWindow, layout, kQuestControls);
    SetUpLockSlider(gui);
}

}  // namespace

void EditorWindow_Show(VKTGameWorld& world) {
    ZKGUIManager* pGUI = GetGUIManager();
    if (!pGUI || pGUI->FindWindow(kEditorWindowId)) return;
    EditorWnd_SetField(world.m_pField);
    const VKTLayout& layout = world.Layout();
    // At full scale on a screen 1024 wide the window starts at 1024 - 254 = 770 and, being 250
    // wide, ends 4 pixels short of the edge.
    const int x = GetStartupParams()->m_Width - layout.ScaleX(kEditorWindowInsetX);
    // Only the 330 below the caption are scaled: at a vertical scale of 0.8 they become 264, and
    // with the 20 of the band the window is 284 high, not 280.
    const ZKPoint size = {layout.ScaleX(kEditorWindowSize.x),
                          layout.ScaleY(kEditorWindowSize.y - kCaptionBand) + kCaptionBand};
    ZKGUIWindow* pWindow =
        pGUI->CreateGUIWindow(ZK_GUI_WINDOW, kEditorWindowId, kEditorCaption, x, 0, size.x, size.y, nullptr, 0);
    if (!pWindow) return;
    pWindow->SetStyle(pWindow->GetStyle() & ~ZK_GUI_STYLE_CLOSEBOX);
    CreateControls(*pGUI, pWindow, layout, kCommonControls);
    // Gives SAVE and LOAD a valid name from the start, since the table leaves the edit empty and
    // an empty name is refused.
    if (ZKGUIWindow* pEdit = pGUI->FindWindow("EDITOR_EDITFILE")) pEdit->SetCaption(LevelFileName(world.m_Mode));
    if (auto* pNewDel = dynamic_cast<ZKGUICheckBox*>(pGUI->FindWindow("EDITOR_LEVELNEWDEL"))) pNewDel->SetChecked(1);
    CreateModeControls(*pGUI, pWindow, layout, world.m_Mode);
}

// The board is withdrawn first, and even when the window was never made, so the handlers are not
// left with the board of a game that has ended.
void EditorWindow_Close() {
    EditorWnd_SetField(nullptr);
    if (ZKGUIManager* pGUI = GetGUIManager(); pGUI && pGUI->FindWindow(kEditorWindowId)) {
        pGUI->DestroyWindow(kEditorWindowId);
    }
}
