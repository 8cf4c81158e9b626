/*
 * Shows the full-screen help page of a mode and lets the player leaf between the pages. ShowPage
 * attaches the window, then the controls common to the pages, the demos of the mode and, from the
 * main menu, NEXT and PREV. The mode number doubles as the index into kPages. Which page is open
 * is not stored anywhere here: ShownPageMode works it out from the window's caption, and both
 * leafing and the check box depend on that.
 */
#include "frontend/dialogs/vkt_help_pages.h"

#include <string>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_static.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/help/vkt_field_emulator.h"
#include "frontend/help/vkt_help_widgets.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

struct VKTHelpPage {
    VKTDialogKind kind;  // all pages share the id "DLG_HELP"; the caption tells them apart
    const char* title;
};

// The rows stand in the order of the mode numbers, since a mode indexes this table directly. The
// captions must differ from one another, or PageIndex would return the first match for two pages.
const VKTHelpPage kPages[] = {
    {{"HELP", "HELP LOGIC", false, "VKTDLG_HELP_TEX", true}, "LOGIC MODE HELP"},
    {{"HELP", "HELP QUEST", false, "VKTDLG_HELP_TEX", true}, "QUEST MODE HELP"},
    {{"HELP", "HELP RELAX", false, "VKTDLG_HELP_TEX", true}, "RELAX MODE HELP"},
};
const int kPageCount = sizeof kPages / sizeof kPages[0];

const int kButtonMargin = 5;

// A demo field: its grid and kinds row by row (-1 no crystal); iced places
// are listed apart.
struct VKTDemoField {
    const char* suffix;
    int x, y;
    int columns, rows;
    // Indexed by row, then column. A smaller field leaves the rest zero, which is never read
    // because AddField stops at the field's own rows and columns.
    int kinds[4][4];
};

const VKTDemoField kDragField = {"FIELDEMUL1", 64, 460, 3, 3, {{0, 1, 2}, {5, 4, 7}, {6, 5, 5}}};
const VKTDemoField kBonusField = {"FIELDEMUL2", 555, 533, 3, 2, {{0, 7, 3}, {2, 1, 3}}};
const VKTDemoField kIceField = {"FIELDEMUL3", 64, 147, 3, 3, {{0, 1, 2}, {0, 0, 5}, {2, 3, 4}}};
// The -1 corners leave four places without a crystal, so 12 of the 16 places are filled.
const VKTDemoField kLogicField = {
    "FIELDEMUL1", 65, 383, 4, 4, {{-1, 3, 3, -1}, {3, 5, 5, 3}, {3, 3, 5, 5}, {-1, 3, 3, -1}}};

// Comparing a std::string with the table's caption compares the text, not the pointers. A caption
// that matches no page gives -1.
int PageIndex(const std::string& caption) {
    for (int page = 0; page < kPageCount; ++page) {
        if (caption == kPages[page].kind.caption) return page;
    }
    return -1;
}

// The mode of the page shown, -1 when none is.
int ShownPageMode() {
    ZKGUIWindow* pPage = GetGUIManager()->FindWindow("DLG_HELP");
    return pPage ? PageIndex(pPage->GetCaption()) : -1;
}

// Hands out the address, so that one lookup serves both the reading at game start and the writing
// by the check box. Anything but LOGIC and QUEST ends at the RELAX flag, so callers check the
// mode's range first.
int* HelpFlag(VKTProfile& profile, int mode) {
    if (mode == MODE_LOGIC) return &profile.m_bLogicHelp;
    if (mode == MODE_QUEST) return &profile.m_bQuestHelp;
    return &profile.m_bRelaxHelp;
}

// The mode name keeps ids of different pages apart: "QUEST" and "FIELDEMUL1" give
// "DLG_HELP_QUEST_FIELDEMUL1".
std::string DemoId(const char* modeName, const char* suffix) {
    return std::string("DLG_HELP_") + modeName + "_" + suffix;
}

template <class T>
T* AttachDemo(ZKGUIWindow* pPage, T* pWidget, const std::string& id, const char* caption, int x, int y) {
    return VKTAttachControl(pWidget, id, caption, {x, y}, {0, 0}, pPage);
}

VKTFieldEmulator* AddField(VKTGameWorld& world, ZKGUIWindow* pPage, const char* modeName, const VKTDemoField& field) {
    VKTFieldEmulator* pField = Control_CreateFieldEmulator(world, pPage, DemoId(modeName, field.suffix), field.x, field.y);
    if (!pField) return nullptr;
    // The grid gets its size before its cells are filled. The last argument of SetCell is 1 for a
    // plain place here; AddIceField sets 0 on the iced ones.
    pField->SetGridSize(field.columns, field.rows);
    for (int row = 0; row < field.rows; ++row) {
        for (int column = 0; column < field.columns; ++column) pField->SetCell(column, row, field.kinds[row][column], 1);
    }
    return pField;
}

// The ice demo: the first two crystals of the middle row sit on ice.
void AddIceField(VKTGameWorld& world, ZKGUIWindow* pPage, const char* modeName) {
    VKTFieldEmulator* pField = AddField(world, pPage, modeName, kIceField);
    if (!pField) return;
    // Column comes before row: these are places (0,1) and (1,1). Their kind 0 repeats the middle
    // row of kIceField, so just the last argument changes from the 1 that AddField gave them.
    pField->SetCell(0, 1, 0, 0);
    pField->SetCell(1, 1, 0, 0);
}

// QUEST and RELAX share these fields and cursors and differ in the timer class, hence the template
// parameter.
template <class Timer>
void AddDragBonusIceDemos(VKTGameWorld& world, ZKGUIWindow* pPage, const char* modeName) {
    AttachDemo(pPage, new Timer, DemoId(modeName, "ANITIMER"), "NONE", 0, 0);
    AddField(world, pPage, modeName, kDragField);
    AttachDemo(pPage, new VKTHelpCursor, DemoId(modeName, "CURSOR1"), "CURSOR1", 0, 0);
    AddField(world, pPage, modeName, kBonusField);
    AttachDemo(pPage, new VKTHelpCursor, DemoId(modeName, "CURSOR2"), "CURSOR2", 0, 0);
    AddIceField(world, pPage, modeName);
}

void AddLogicDemos(VKTGameWorld& world, ZKGUIWindow* pPage) {
    Control_CreateButtonLogicSmall(world, pPage, "DLG_HELP_LOGIC_ANI_OK", 750, 421);
    AddField(world, pPage, "LOGIC", kLogicField);
    AttachDemo(pPage, new VKTHelpAniTimerLogic, "DLG_HELP_LOGIC_ANITIMER", "NONE", 0, 0);
    AttachDemo(pPage, new VKTHelpCursor, "DLG_HELP_LOGIC_CURSOR1", "NONE", 100, 100);
}

void AddDemos(VKTGameWorld& world, ZKGUIWindow* pPage, int mode) {
    if (mode == MODE_LOGIC) {
        AddLogicDemos(world, pPage);
    } else if (mode == MODE_QUEST) {
        AddDragBonusIceDemos<VKTHelpAniTimerQuest>(world, pPage, "QUEST");
        // The ice cube is the one demo that QUEST has beyond those shared with RELAX.
        AttachDemo(pPage, new VKTHelpIceCube, "DLG_HELP_QUEST_ICECUBE", "ICECUBE", 515, 110);
    } else {
        AddDragBonusIceDemos<VKTHelpAniTimerRelax>(world, pPage, "RELAX");
    }
}

void AddCommonControls(VKTGameWorld& world, ZKGUIWindow* pPage, const VKTHelpPage& page) {
    if (VKTNumberLabel* pTitle = Control_CreateNumberLabel(world, pPage, "DLG_HELP_TITLE_LOGIC", nullptr, 650, 720, 38)) {
        pTitle->SetCaption(page.title);
    }
    Control_CreateCheckBox(world, pPage, "DLG_HELP_CHECKBOX", "", 10, 15, Dialog_Help_OnDontShow, 0);
    if (ZKGUIStatic* pText = Control_CreateStatic(world, pPage, "DLG_HELP_CHECKBOX_STR", "DON'T SHOW THIS AGAIN", 62,
                                                  17, 24)) {
        pText->SetColor(ZKColor(255, 255, 255, 255));
    }
    if (ZKGUIWindow* pOk = Control_CreateButtonSmall(world, pPage, "DLG_HELP_BTN_OK", "OK", 0, 5, Dialog_Help_OnOk)) {
        // The button's width is known once it exists, so it is created at x 0 and then moved to
        // the right edge. On a screen 1024 wide, a button 150 wide goes to 1024 - 150 - 5 = 869.
        pOk->SetPosition(GetStartupParams()->m_Width - pOk->GetSize().x - kButtonMargin, kButtonMargin);
    }
}

void AddLeafButtons(VKTGameWorld& world, ZKGUIWindow* pPage, int mode) {
    ZKGUIWindow* pNext = Control_CreateButtonSmall(world, pPage, "DLG_HELP_BTN_NEXT", "NEXT >>", 550, 5,
                                                   Dialog_Help_OnNext);
    ZKGUIWindow* pPrev = Control_CreateButtonSmall(world, pPage, "DLG_HELP_BTN_PREV", "<< PREV", 400, 5,
                                                   Dialog_Help_OnPrev);
    // The ends do not wrap around: NEXT is off on the last page (mode 2) and PREV on the first
    // (mode 0). Both buttons are still created there.
    if (pNext) pNext->Enable(mode != kPageCount - 1);
    if (pPrev) pPrev->Enable(mode != 0);
}

void ShowPage(VKTGameWorld& world, int mode) {
    // A mode outside 0 to 2 or a page already open ends the call before a window is made.
    if (mode < 0 || mode >= kPageCount || GetGUIManager()->FindWindow("DLG_HELP")) return;
    const VKTHelpPage& page = kPages[mode];
    const ZKPoint screen = {GetStartupParams()->m_Width, GetStartupParams()->m_Height};
    auto* pPage = new VKTDialogHelp;
    if (!VKTDialogAttach(world, page.kind, pPage, screen)) return;
    AddCommonControls(world, pPage, page);
    AddDemos(world, pPage, mode);
    // During a game the page belongs to the mode being played, so it gets no way to leaf to the
    // others.
    if (world.m_State == STATE_MAINMENU) AddLeafButtons(world, pPage, mode);
    world.Layout().DialogCenter(pPage);
}

// NEXT and PREV replace the page by its neighbour.
void LeafTo(int step) {
    const int mode = ShownPageMode();
    const int target = mode + step;
    // The mode needs its own check: with no page open it is -1, and a step of 1 would give target
    // 0, which passes the range test.
    if (mode < 0 || target < 0 || target >= kPageCount) return;
    VKTGameWorld& world = *g_pGameWorld;
    // The old page must go first, as ShowPage refuses to open while a window with the shared id
    // exists. The mode was read above because the caption goes with the page.
    Dialog_Help_Close(world);
    ShowPage(world, target);
}

}  // namespace

void Dialog_HelpLogic_Show(VKTGameWorld& world) { ShowPage(world, MODE_LOGIC); }
void Dialog_HelpQuest_Show(VKTGameWorld& world) { ShowPage(world, MODE_QUEST); }
void Dialog_HelpRelax_Show(VKTGameWorld& world) { ShowPage(world, MODE_RELAX); }
void Dialog_Help_ShowMode(VKTGameWorld& world, int mode) { ShowPage(world, mode); }

// The first row's kind closes whichever page is open, since the pages share one id.
void Dialog_Help_Close(VKTGameWorld& world) { VKTDialogClose(world, kPages[0].kind); }

void Dialog_Help_ShowAtGameStart(VKTGameWorld& world) {
    VKTProfile* pProfile = world.Profiles().Current();
    // The range is tested before HelpFlag is called, which would otherwise answer for an unknown
    // mode with the RELAX flag. A nonzero flag means the page is wanted.
    if (pProfile && world.m_Mode >= 0 && world.m_Mode < kPageCount && *HelpFlag(*pProfile, world.m_Mode)) {
        ShowPage(world, world.m_Mode);
    }
}

int Dialog_Help_OnOk(ZKGUIWindow*, int, int) {
    Dialog_Help_Close(*g_pGameWorld);
    return 1;
}

int Dialog_Help_OnNext(ZKGUIWindow*, int, int) {
    LeafTo(1);
    return 1;
}

int Dialog_Help_OnPrev(ZKGUIWindow*, int, int) {
    LeafTo(-1);
    return 1;
}

int Dialog_Help_OnDontShow(ZKGUIWindow* pCheckBox, int, int) {
    auto* pBox = dynamic_cast<ZKGUICheckBox*>(pCheckBox);
    VKTProfile* pProfile = g_pGameWorld->Profiles().Current();
    const int mode = ShownPageMode();
    // The flag holds "show the page", the opposite of the box: ticked stores 0, unticked stores 1.
    // Without a page, a profile or a real check box nothing is stored.
    if (!pBox || !pProfile || mode < 0) return 1;
    *HelpFlag(*pProfile, mode) = pBox->IsChecked() ? 0 : 1;
    return 1;
}
