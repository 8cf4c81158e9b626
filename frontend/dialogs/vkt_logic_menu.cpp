/*
 * Runs the side panel of LOGIC mode, where puzzles are chosen page by page, and the dialog shown
 * for a solved one. The selector holds the page shown, and a level button combines that page with
 * its own slot into a level index. The current profile's solved flags decide the ticks, the
 * unlocked pages, the puzzle NEXT goes to and the trophies. A page slide takes two callbacks:
 * OnPageStep notes in the run where it will end, and OnPage loads the puzzle afterwards.
 * s_LevelAfterStep carries the choice of NEXT across the slide and is -1 otherwise.
 */
#include "frontend/dialogs/vkt_logic_menu.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/zk_globals.h"
#include "engine/files/zk_file.h"
#include "engine/files/zk_files_manager.h"
#include "frontend/dialogs/vkt_dialog_controls.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/dialogs/vkt_game_panel.h"
#include "frontend/help/vkt_help_widgets.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_logic_buttons.h"
#include "game/board/vkt_game_field.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

const VKTDialogKind kLogicMenu = {"GAMEMENULOGIC", "GAME MENU LOGIC", false, "VKTDLG_GAMEMENULOGIC_TEX"};
// A solved puzzle is played no further until AGAIN, NEXT or another puzzle is
// chosen; the in-game menu may open over it.
const VKTDialogKind kLogicSolved = {"GAMEMENULOGIC_SOLVED", "GAME MENU LOGIC SOLVED", false,
                                    "VKTDLG_LOGICSOLVED_TEX", true, ESCAPE_RULE_OPENS_MENU};

const char* const kPageSelectorId = "DLG_GAMEMENULOGIC2_BUTTONTRI";
// Solved puzzles a page needs before the following one opens.
const int kPageUnlockSolved = 3;
const int kPages = VKT_LOGIC_LEVELS / VKT_LOGIC_PAGE_LEVELS;

// The position in this table is the slot on the page: entry k must be the handler that calls
// LoadPageLevel(k).
const ZKGUICallback kOnLevel[VKT_LOGIC_PAGE_LEVELS] = {
    Dialog_GameMenuLogic_OnLevel1, Dialog_GameMenuLogic_OnLevel2, Dialog_GameMenuLogic_OnLevel3,
    Dialog_GameMenuLogic_OnLevel4, Dialog_GameMenuLogic_OnLevel5,
};

// The level NEXT found on the following page: the page step loads it once the
// selector has slid there, in place of the page's first level.
int s_LevelAfterStep = -1;

// The range includes both ends and counts levels from 0.
struct VKTTrophyRule {
    int trophy;
    int first, last;  // levels
    int solvedNeeded;
};

// The first rule asks for any 3 of the five levels 40 to 44, the others for their whole range of
// 50 and 100. The ranges overlap, so one solved puzzle can fulfil more than one rule.
const VKTTrophyRule kLogicTrophies[] = {
    {13, 40, 44, 3},
    {12, 0, 49, 50},
    {11, 0, 99, 100},
};

const std::vector<std::string>& LevelList(const VKTGameWorld& world) {
    // A mode outside LOGIC to RELAX falls back to the LOGIC list, which keeps the index inside
    // m_LevelLists.
    const int mode = world.m_Mode >= MODE_LOGIC && world.m_Mode <= MODE_RELAX ? world.m_Mode : MODE_LOGIC;
    return world.m_LevelLists[mode];
}

// Levels that can be played: those of the list that have a solved flag.
int PlayableLevels(const VKTGameWorld& world) {
    const int listed = static_cast<int>(LevelList(world).size());
    return listed < VKT_LOGIC_LEVELS ? listed : VKT_LOGIC_LEVELS;
}

// The division drops a remainder: at five levels to a page, a list of 12 gives 2 pages, and its
// last two levels get none.
int PageCount(const VKTGameWorld& world) { return static_cast<int>(LevelList(world).size()) / VKT_LOGIC_PAGE_LEVELS; }

// Null when there is no current profile; IsSolved then reports each level as unsolved. The pointer
// leads into the profile itself, so it must not be kept beyond it.
const uint8_t* SolvedFlags(VKTGameWorld& world) {
    const VKTProfile* pProfile = world.Profiles().Current();
    return pProfile ? pProfile->m_LogicSolved : nullptr;
}

// The null and range checks come before the array access, so callers may pass a level outside the
// flags and get false.
bool IsSolved(const uint8_t* pSolved, int level) {
    return pSolved && level >= 0 && level < VKT_LOGIC_LEVELS && pSolved[level];
}

// The last level is counted too.
int CountSolved(const uint8_t* pSolved, int first, int last) {
    int solved = 0;
    for (int level = first; level <= last; ++level) solved += IsSolved(pSolved, level) ? 1 : 0;
    return solved;
}

VKTButtonLogicTri* PageSelector() { return VKTFindControl<VKTButtonLogicTri>(kPageSelectorId); }

int ShownPage() {
    const VKTButtonLogicTri* pSelector = PageSelector();
    return pSelector ? pSelector->GetPage() : 0;
}

// The world keeps the page the selector shows: a store or a close reads it there.
void SetShownPage(VKTGameWorld& world, int page) {
    VKTButtonLogicTri* pSelector = PageSelector();
    if (!pSelector) return;
    pSelector->SetPage(page);
    // The page is read back from the selector rather than taken from the argument, so the run
    // holds what is really shown.
    world.Run().SetLogicPage(pSelector->GetPage());
}

int ClampPage(const VKTGameWorld& world, int page) {
    // An empty list gives last = -1; the page drops to -1 and the return line lifts it to 0. That
    // is why the upper limit is applied first.
    const int last = PageCount(world) - 1;
    if (page > last) page = last;
    return page < 0 ? 0 : page;
}

void LoadLevel(VKTGameWorld& world, int level) {
    if (world.m_pField) world.m_pField->LoadLevelByIndex(level);
}

// Slots count from 0 but ids from 1: slot 0 is "DLG_GAMEMENULOGIC_SMALLBTN1".
std::string LevelButtonId(int k) {
    char id[48];
    snprintf(id, sizeof id, "DLG_GAMEMENULOGIC_SMALLBTN%d", k + 1);
    return id;
}

// Screen-scaled pixels of a design place or size, unclamped like the panel.
ZKPoint ScreenScaled(const VKTGameWorld& world, ZKPoint design) {
    return {world.Layout().ScreenScaleX(design.x), world.Layout().ScreenScaleY(design.y)};
}

// Returns null both when the dialog is already open and when it cannot be attached, so the callers
// add their controls just to a window made by this call.
template <class T>
T* OpenScreenScaled(VKTGameWorld& world, const VKTDialogKind& kind, ZKPoint at) {
    if (VKTDialogFind(kind)) return nullptr;
    T* pWindow = new T;
    if (!VKTDialogAttach(world, kind, pWindow, ScreenScaled(world, pWindow->GetDefaultSize()))) return nullptr;
    const ZKPoint position = ScreenScaled(world, at);
    pWindow->SetPosition(position.x, position.y);
    return pWindow;
}

template <class T>
T* AttachScreenScaled(VKTGameWorld& world, ZKGUIWindow* pPanel, T* pWidget, const char* id, const char* caption,
                      ZKPoint at) {
    return VKTAttachControl(pWidget, id, caption, ScreenScaled(world, at), ScreenScaled(world, T::GetDefaultSize()),
                            pPanel);
}

void AddPageSelector(VKTGameWorld& world, ZKGUIWindow* pPanel) {
    auto* pSelector = AttachScreenScaled(world, pPanel, new VKTButtonLogicTri, kPageSelectorId, "TRI BUTTON", {27, 120});
    if (!pSelector) return;
    // The selector learns its page count and callbacks before the profile's page is set. That page
    // is clamped, because the list may be shorter than when it was stored.
    pSelector->SetPageCount(PageCount(world));
    pSelector->SetOnPageChange(Dialog_GameMenuLogic_OnPage);
    pSelector->SetOnStepStart(Dialog_GameMenuLogic_OnPageStep);
    const VKTProfile* pProfile = world.Profiles().Current();
    SetShownPage(world, ClampPage(world, pProfile ? pProfile->m_LogicPage : 0));
}

// The goal layout of a level file: the head is the mode, then for each place
// a presence byte followed, for a present crystal, by its ice and kind.
bool ReadTargetLayout(const std::string& name, int* pLayout) {
    // The unique_ptr deletes the file object on each of the early returns below. The layout is
    // written after the last read has succeeded, so a false result leaves it untouched.
    const std::unique_ptr<ZKFile> pFile(GetFilesManager()->OpenFile("Levels\\" + name + ".lvl", ZK_FILE_READ));
    if (!pFile) return false;
    int32_t mode = 0;
    if (pFile->Read(&mode, 4) != 4) return false;
    int32_t skipped[2];
    // A QUEST file has one more 4-byte value after the mode. It is read to move on to the places
    // and then dropped.
    if (mode == MODE_QUEST && pFile->Read(skipped, 4) != 4) return false;
    for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
        uint8_t present = 0;
        if (pFile->Read(&present, 1) != 1) return false;
        // A present crystal takes 1 + 8 bytes and an absent one 1, so the goal has no fixed offset
        // and the places must be walked one by one.
        if (present && pFile->Read(skipped, 8) != 8) return false;
    }
    int32_t kinds[VKT_BOARD_CELLS];
    if (pFile->Read(kinds, sizeof kinds) != sizeof kinds) return false;
    for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
        // A kind outside the known range becomes an empty place instead of failing the whole
        // layout.
        pLayout[place] = kinds[place] >= VKT_KIND_EMPTY && kinds[place] < VKT_KIND_COUNT ? kinds[place] : VKT_KIND_EMPTY;
    }
    return true;
}

// The puzzle a slide to the page loads: the one NEXT chose there, else the
// page's first.
int LevelAfterSlideTo(int page) {
    const int first = VKT_LOGIC_PAGE_LEVELS * page;
    // With s_LevelAfterStep 17 and five levels to a page, page 3 covers 15 to 19 and gives 17,
    // while page 2 gives its first level, 10. The idle value -1 lies below every page's first
    // level.
    const bool bStepOfNext = s_LevelAfterStep >= first && s_LevelAfterStep < first + VKT_LOGIC_PAGE_LEVELS;
    return bStepOfNext ? s_LevelAfterStep : first;
}

void LoadPageLevel(int k) {
    VKTGameWorld& world = *g_pGameWorld;
    Dialog_LogicSolved_Close(world);
    // Slot 3 on page 2 is level 5 * 2 + 3 = 13.
    LoadLevel(world, VKT_LOGIC_PAGE_LEVELS * ShownPage() + k);
}

// Looks forward to the end of the playable levels and does not come back to those before first; -1
// means none is left there. Without a profile the first level itself is returned if it is
// playable.
int FirstUnsolvedFrom(VKTGameWorld& world, int first) {
    const uint8_t* pSolved = SolvedFlags(world);
    for (int level = first; level < PlayableLevels(world); ++level) {
        if (!IsSolved(pSolved, level)) return level;
    }
    return -1;
}

// The page is set first, because UpdateLevels asks the selector which levels to draw.
void ShowPage(VKTGameWorld& world, int page) {
    SetShownPage(world, page);
    Dialog_GameMenuLogic_UpdatePages(world);
    Dialog_GameMenuLogic_UpdateLevels(world);
}

// Each rule is tested by itself, without stopping at the first one met. Without a profile the
// counts are 0 and no trophy is requested.
void RequestLogicTrophies(VKTGameWorld& world) {
    const uint8_t* pSolved = SolvedFlags(world);
    for (const VKTTrophyRule& rule : kLogicTrophies) {
        if (CountSolved(pSolved, rule.first, rule.last) >= rule.solvedNeeded) world.Trophy_GetStart(rule.trophy);
    }
}

}  // namespace

int LogicMenu_UnlockedPages(const unsigned char* pSolved) {
    int unlocked = 1;
    for (int page = 0; page < kPages; ++page) {
        const int first = page * VKT_LOGIC_PAGE_LEVELS;
        // The first page short of 3 solved ends the count, whatever stands behind it. Pages with
        // 3, 4, 2 and 5 solved give 3 unlocked pages: the first, plus one for each of the two that
        // passed.
        if (CountSolved(pSolved, first, first + VKT_LOGIC_PAGE_LEVELS - 1) < kPageUnlockSolved) break;
        ++unlocked;
    }
    return unlocked;
}

int LogicMenu_ProfileLevel(VKTGameWorld& world) {
    const VKTProfile* pProfile = world.Profiles().Current();
    const int level = pProfile ? pProfile->m_LogicLevel : 0;
    const int last = static_cast<int>(LevelList(world).size()) - 1;
    // A stored level beyond the list becomes the last one, and an empty list gives 0, so the
    // result is a valid index except when the list is empty.
    if (level > last) return last < 0 ? 0 : last;
    return level < 0 ? 0 : level;
}

void Dialog_GameMenuLogic_Show(VKTGameWorld& world) {
    auto* pPanel = OpenScreenScaled<VKTDialogGameMenuLogic>(world, kLogicMenu, {770, 87});
    if (!pPanel) return;
    AttachScreenScaled(world, pPanel, new VKTLogicPreview, "DLG_GAMEMENULOGIC_PREVIEW", "GAME MENU LOGIC PREVIEW",
                       {44, 302});
    for (int k = 0; k < VKT_LOGIC_PAGE_LEVELS; ++k) {
        // The five buttons stand 44 design pixels apart, at x 22, 66, 110, 154 and 198. Their
        // captions are empty because UpdateLevels gives them miniatures.
        Control_CreateButtonLogicLevel(world, pPanel, LevelButtonId(k), "", 22 + 44 * k, 237, kOnLevel[k]);
    }
    AddPageSelector(world, pPanel);
    Control_CreateButtonGameLogicMenu(world, pPanel, "DLG_GAMEMENU_BTN_MENU", "MENU", 26, 57, Dialog_GameMenu_OnMenu);
    s_LevelAfterStep = -1;
}

void Dialog_GameMenuLogic_Close(VKTGameWorld& world) {
    // The other modes have no LOGIC panel, so a general close may call this without touching their
    // run.
    if (world.m_Mode != MODE_LOGIC) return;
    world.Game_KeepLogicPlace();
    Dialog_LogicSolved_Close(world);
    VKTDialogClose(world, kLogicMenu);
    s_LevelAfterStep = -1;
}

void Dialog_GameMenuLogic_UpdatePages(VKTGameWorld& world) {
    VKTButtonLogicTri* pSelector = PageSelector();
    if (!pSelector) return;
    const int unlocked = LogicMenu_UnlockedPages(SolvedFlags(world));
    VKTProfile* pProfile = world.Profiles().Current();
    // The new count is compared with the selector's old one, so this must come before
    // SetUnlockedPages. The profile's new-page mark is set when the number grows while
    // m_bLogicPagesRefresh is on; otherwise just the selector is updated.
    if (world.m_bLogicPagesRefresh && unlocked > pSelector->GetUnlockedPages() && pProfile) {
        pProfile->m_bLogicNewPage = 1;
    }
    pSelector->SetUnlockedPages(unlocked);
}

// A puzzle whose goal cannot be read shows an empty button, with neither a
// miniature nor a tick; the puzzles after it on the page show theirs.
void Dialog_GameMenuLogic_UpdateLevels(VKTGameWorld& world) {
    const std::vector<std::string>& list = LevelList(world);
    const uint8_t* pSolved = SolvedFlags(world);
    const int first = VKT_LOGIC_PAGE_LEVELS * ShownPage();
    for (int k = 0; k < VKT_LOGIC_PAGE_LEVELS; ++k) {
        VKTButtonLogicLevel* pButton = VKTFindControl<VKTButtonLogicLevel>(LevelButtonId(k).c_str());
        if (!pButton) continue;
        const int level = first + k;
        int layout[VKT_BOARD_CELLS];
        // The bounds are tested before list[level] is used, so slots past the end of a short list
        // end up as empty buttons too.
        if (level < 0 || level >= static_cast<int>(list.size()) || !ReadTargetLayout(list[level], layout)) {
            pButton->ReleasePreview();
            pButton->SetMarked(0);
            continue;
        }
        pButton->SetPreview(layout);
        pButton->SetMarked(IsSolved(pSolved, level) ? 1 : 0);
    }
}

void Dialog_LogicSolved_Show(VKTGameWorld& world) {
    auto* pDialog = OpenScreenScaled<VKTDialogLogicSolved>(world, kLogicSolved, {165, 190});
    if (!pDialog) return;
    Control_CreateButtonSmallScreen(world, pDialog, "DLG_GAMEMENULOGIC_SOLVED_AGAIN", "AGAIN", 80, 115,
                                    Dialog_LogicSolved_OnAgain);
    ZKGUIWindow* pNext = Control_CreateButtonSmallScreen(world, pDialog, "DLG_GAMEMENULOGIC_SOLVED_NEXT", "NEXT", 230,
                                                         115, Dialog_LogicSolved_OnNext);
    // Counts the full set of flags, not just the listed levels; NEXT is disabled once each of them
    // is set.
    const bool bAllSolved = CountSolved(SolvedFlags(world), 0, VKT_LOGIC_LEVELS - 1) == VKT_LOGIC_LEVELS;
    if (pNext) pNext->Enable(!bAllSolved);
    // Reached when the dialog has really opened; a repeated call while it is up returned above and
    // requests nothing.
    RequestLogicTrophies(world);
}

void Dialog_LogicSolved_Close(VKTGameWorld& world) { VKTDialogClose(world, kLogicSolved); }

// A click callback does not say which slot it belongs to, so each of the five slots has a handler
// with its number built in.
int Dialog_GameMenuLogic_OnLevel1(ZKGUIWindow*, int, int) {
    LoadPageLevel(0);
    return 1;
}

int Dialog_GameMenuLogic_OnLevel2(ZKGUIWindow*, int, int) {
    LoadPageLevel(1);
    return 1;
}

int Dialog_GameMenuLogic_OnLevel3(ZKGUIWindow*, int, int) {
    LoadPageLevel(2);
    return 1;
}

int Dialog_GameMenuLogic_OnLevel4(ZKGUIWindow*, int, int) {
    LoadPageLevel(3);
    return 1;
}

int Dialog_GameMenuLogic_OnLevel5(ZKGUIWindow*, int, int) {
    LoadPageLevel(4);
    return 1;
}

// While a page slides in, the run already stands where the slide ends: a
// close inside it keeps that page and the puzzle it loads.
int Dialog_GameMenuLogic_OnPageStep(ZKGUIWindow*, int, int) {
    const VKTButtonLogicTri* pSelector = PageSelector();
    if (!pSelector) return 1;
    // The target is asked for rather than the shown page, since the slide has only begun.
    // LevelAfterSlideTo gives the same answer here as in OnPage as long as s_LevelAfterStep is
    // unchanged.
    const int page = pSelector->StepTarget();
    g_pGameWorld->Run().SetLogicSlide(page, LevelAfterSlideTo(page));
    return 1;
}

int Dialog_GameMenuLogic_OnPage(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    Dialog_LogicSolved_Close(world);
    Dialog_GameMenuLogic_UpdateLevels(world);
    const int page = ShownPage();
    world.Run().SetLogicPage(page);
    const VKTButtonLogicTri* pSelector = PageSelector();
    VKTProfile* pProfile = world.Profiles().Current();
    // Arriving at the last unlocked page means the new page has been seen, so its mark in the
    // profile goes out. The index counts from 0, hence the - 1.
    if (pSelector && pProfile && page == pSelector->GetUnlockedPages() - 1) pProfile->m_bLogicNewPage = 0;
    LoadLevel(world, LevelAfterSlideTo(page));
    // Cleared after the load, which still needs it; left set, a later slide to the same page would
    // load this puzzle instead of the page's first.
    s_LevelAfterStep = -1;
    return 1;
}

int Dialog_LogicSolved_OnAgain(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    if (world.m_pField) LoadLevel(world, world.m_pField->m_LevelIndex);
    Dialog_LogicSolved_Close(world);
    return 1;
}

// Searches from the first level of the current page, so an unsolved level
// left behind on this page comes first.
int Dialog_LogicSolved_OnNext(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    Dialog_LogicSolved_Close(world);
    if (!world.m_pField) return 1;
    // The page comes from the level on the board, not from the selector, which the player may have
    // moved meanwhile.
    const int page = world.m_pField->m_LevelIndex / VKT_LOGIC_PAGE_LEVELS;
    if (page < 0 || page >= kPages) return 1;
    const int level = FirstUnsolvedFrom(world, VKT_LOGIC_PAGE_LEVELS * page);
    if (level < 0) return 1;
    // The puzzle is loaded at once, even if a slide follows; OnPage then loads the same one again
    // at the slide's end.
    LoadLevel(world, level);
    const int levelPage = level / VKT_LOGIC_PAGE_LEVELS;
    VKTButtonLogicTri* pSelector = PageSelector();
    if (levelPage == page + 1 && pSelector) {
        // Must be set before NextPage, so that the callbacks of the step find it. With level 7
        // solved and 12 the first unsolved from level 5 on, page 1 slides to page 2 and 12 is
        // loaded there, not 10.
        s_LevelAfterStep = level;
        pSelector->NextPage();
        if (pSelector->IsStepping()) return 1;
        // No slide has started, so no OnPage will use up the level. It is cleared, and the page is
        // shown directly below, as it is for a level on the same page or more than one page ahead.
        s_LevelAfterStep = -1;
    }
    ShowPage(world, levelPage);
    return 1;
}
