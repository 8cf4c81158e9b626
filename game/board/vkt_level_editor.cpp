/*
 * Carries out level-editor commands on a board, either at a clicked point or over the whole field.
 * Point commands turn screen pixels into a place index and act at once. The window's buttons go
 * through RunOrWait, which runs a command immediately on a resting board and otherwise queues it
 * in s_Waiting, to be run in click order by EditorWnd_RunWaiting. The callbacks share the board in
 * s_pField and do nothing while it is null, so EditorWnd_SetField has to come first, and has to be
 * called again before that board goes away.
 */
#include "game/board/vkt_level_editor.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"

namespace {

const char* const kToolNewDel = "EDITOR_LEVELNEWDEL";
const char* const kToolBreaked = "EDITOR_LEVELBREAKED";
const char* const kToolSetItem = "EDITOR_LEVELSETITEM";
const char* const kEditFile = "EDITOR_EDITFILE";
const char* const kLockSlider = "EDITOR_QUEST_LOCKSLIDER";

VKTGameField* s_pField = nullptr;

// A window command clicked while the board moved, kept for its rest.
struct VKTWaitingCommand {
    std::string name;  // as the log names it
    std::function<void(VKTGameField&)> run;
};
// Each entry is given the field when it runs, so the queue itself holds no pointer to a board.
std::vector<VKTWaitingCommand> s_Waiting;

// Crystals are held, slide or fall: a whole-board command would pull them
// from under the run.
bool IsBusy(const VKTGameField& field) {
    if (field.m_bDragging) return true;
    for (const VKTFieldItem* pCell : field.m_Cells) {
        // Popping cells do not count as movement, so a command may run while some are still
        // popping.
        if (pCell && pCell->m_State != ITEM_IDLE && pCell->m_State != ITEM_POPPING) return true;
    }
    return false;
}

// The place under a point, whether or not it has a cell; -1 off the board.
int PlaceAt(const VKTGameField& field, int x, int y) {
    const int dx = x - field.m_OriginX;
    const int dy = y - field.m_OriginY;
    // Negative offsets have to be refused before the division, which rounds toward zero: with
    // cells 40 wide, a dx of -5 would land in column 0.
    if (field.m_CellW <= 0 || field.m_CellH <= 0 || dx < 0 || dy < 0) return -1;
    const int column = dx / field.m_CellW;
    const int row = dy / field.m_CellH;
    if (column >= VKT_FIELD_SIZE || row >= VKT_FIELD_SIZE) return -1;
    return VKTFieldIndex(column, row);
}

void PutAtHome(VKTFieldItem* pCell) {
    pCell->m_X = static_cast<float>(pCell->m_HomeX);
    pCell->m_Y = static_cast<float>(pCell->m_HomeY);
    pCell->m_State = ITEM_IDLE;
}

// A click with a tool is also a press that grabbed the run: the clicked cell
// is put home and idle, and the drop that follows the command works from the
// board as the command left it.
VKTFieldItem* CellAt(const VKTGameField& field, int x, int y) {
    const int index = PlaceAt(field, x, y);
    VKTFieldItem* pCell = index < 0 ? nullptr : field.m_Cells[index];
    if (pCell) PutAtHome(pCell);
    return pCell;
}

void AddIce(VKTFieldItem* pCell, int delta) {
    const int ice = pCell->m_Ice + delta;
    // Clamped to 0 through VKT_MAX_ICE, the range ReadLevelData accepts, so that ice set here can
    // be saved and loaded again.
    pCell->m_Ice = ice < 0 ? 0 : ice > VKT_MAX_ICE ? VKT_MAX_ICE : ice;
}

void AddIceToAll(VKTGameField& field, int delta) {
    for (VKTFieldItem* pCell : field.m_Cells) {
        if (pCell) AddIce(pCell, delta);
    }
}

void SaveKinds(const VKTGameField& field, int* pLayout) {
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) pLayout[i] = field.m_Cells[i] ? field.m_Cells[i]->m_Kind : VKT_KIND_EMPTY;
}

void LoadKinds(VKTGameField& field, const int* pLayout) {
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        // A hole stays a hole whatever the layout says there, and VKT_KIND_EMPTY in the layout
        // empties an existing cell.
        if (field.m_Cells[i]) field.m_Cells[i]->m_Kind = pLayout[i];
    }
}

// Of the three tool boxes at most one stays ticked.
void UntickOthers(const char* pTicked) {
    if (!s_pField) return;
    VKTBoardHost* pHost = s_pField->GetHost();
    // Unticking a box changes none of the others, so all three may be off.
    if (!pHost->CheckBox_IsChecked(pTicked)) return;
    for (const char* pId : {kToolNewDel, kToolBreaked, kToolSetItem}) {
        // Comparing pointers is enough here because the callers pass these same constants.
        if (pId != pTicked && pHost->Window_Exists(pId)) pHost->CheckBox_SetChecked(pId, 0);
    }
}

void RunWaiting() {
    // Rest is tested once for the whole batch, not again between its commands.
    if (!s_pField || s_Waiting.empty() || IsBusy(*s_pField)) return;
    // The queue is emptied before anything runs, so a command that queued another would not
    // disturb the loop below. The clear() is needed because a moved-from vector has unspecified
    // contents.
    const std::vector<VKTWaitingCommand> commands = std::move(s_Waiting);
    s_Waiting.clear();
    for (const VKTWaitingCommand& command : commands) {
        GetLog()->Message("Level editor - %s is carried out now that the board is at rest.", command.name.c_str());
        command.run(*s_pField);
    }
}

// A command clicked while the board moves waits for its rest, behind any
// that already wait, so none is lost and they keep their order.
int RunOrWait(const char* name, std::function<void(VKTGameField&)> command) {
    if (!s_pField) return 1;
    if (s_Waiting.empty() && !IsBusy(*s_pField)) {
        command(*s_pField);
        return 1;
    }
    GetLog()->Message("Level editor - %s waits until the board is at rest.", name);
    // The name is copied into the entry, as SAVE and LOAD pass the text of a temporary string.
    s_Waiting.push_back({name, std::move(command)});
    // If the board is already at rest and only older commands stood in the way, the whole queue
    // runs now, this command last, without waiting for the next EditorWnd_RunWaiting.
    RunWaiting();
    return 1;
}

}  // namespace

void Editor_CreateCellAt(VKTGameField& field, int x, int y) {
    const int index = PlaceAt(field, x, y);
    if (index < 0 || field.m_Cells[index]) return;
    // Turns the index back into column and row: 37 is column 7, row 6, since the row number falls
    // as the index grows.
    field.CreateCell(index % 10, 9 - index / 10);
    // The borders depend on which places have cells, so they are rebuilt after the change, as in
    // the other commands that add or remove cells.
    field.RebuildBorders();
}

void Editor_DeleteCellAt(VKTGameField& field, int x, int y) {
    const int index = PlaceAt(field, x, y);
    if (index < 0 || !field.m_Cells[index]) return;
    field.DeleteCell(index);
    field.RebuildBorders();
}

void Editor_BreakAt(VKTGameField& field, int x, int y) {
    if (VKTFieldItem* pCell = CellAt(field, x, y)) AddIce(pCell, -1);
}

void Editor_UnbreakAt(VKTGameField& field, int x, int y) {
    if (VKTFieldItem* pCell = CellAt(field, x, y)) AddIce(pCell, 1);
}

void Editor_SetItemAt(VKTGameField& field, int x, int y, int kind) {
    VKTFieldItem* pCell = CellAt(field, x, y);
    // The kind is checked after CellAt, so a kind out of range leaves the crystal as it was
    // although the cell has been put home. VKT_KIND_EMPTY is accepted and empties the cell.
    if (!pCell || kind < VKT_KIND_EMPTY || kind >= VKT_KIND_COUNT) return;
    pCell->m_Kind = kind;
}

void Editor_RemoveItemAt(VKTGameField& field, int x, int y) {
    if (VKTFieldItem* pCell = CellAt(field, x, y)) pCell->m_Kind = VKT_KIND_EMPTY;
}

void Editor_ClearAll(VKTGameField& field) {
    field.DeleteAllCells();
    field.RebuildBorders();
}

void Editor_FillAll(VKTGameField& field) {
    for (int column = 0; column < VKT_FIELD_SIZE; ++column) {
        for (int row = VKT_FIELD_SIZE - 1; row >= 0; --row) field.CreateCell(column, row);
    }
    field.RebuildBorders();
}

void Editor_BreakAll(VKTGameField& field) { AddIceToAll(field, -1); }

void Editor_UnbreakAll(VKTGameField& field) { AddIceToAll(field, 1); }

// The target layout is what LOGIC's IsLevelComplete compares the board with; holes are stored in
// it as VKT_KIND_EMPTY.
void Editor_SaveLayout(VKTGameField& field) { SaveKinds(field, field.m_TargetLayout); }

void Editor_LoadLayout(VKTGameField& field) { LoadKinds(field, field.m_TargetLayout); }

// The start layout is what ShowLogicStart puts on the cells when a LOGIC level is loaded.
void Editor_SaveShuffle(VKTGameField& field) { SaveKinds(field, field.m_StartLayout); }

void Editor_LoadShuffle(VKTGameField& field) { LoadKinds(field, field.m_StartLayout); }

void Editor_SetRandomItems(VKTGameField& field) {
    for (VKTFieldItem* pCell : field.m_Cells) {
        if (!pCell) continue;
        const int kind = static_cast<int>(g_pMath->RandRange(0.0f, 8.0f));
        // The clamp covers a draw of exactly 8.0, which would otherwise give kind 8, one past the
        // last.
        pCell->m_Kind = kind >= VKT_KIND_COUNT ? VKT_KIND_COUNT - 1 : kind;
        // Also ends a pop in progress, which IsBusy lets through, so the new crystal starts idle
        // in its place.
        PutAtHome(pCell);
    }
}

// Commands that still wait when the board goes are not carried out; the log
// says which.
void EditorWnd_SetField(VKTGameField* pField) {
    for (const VKTWaitingCommand& command : s_Waiting) {
        GetLog()->Warning("Level editor - %s is not carried out: the game was left while the board moved.",
                          command.name.c_str());
    }
    s_Waiting.clear();
    s_pField = pField;
}

void EditorWnd_RunWaiting() { RunWaiting(); }

int EditorWnd_OnClearAll(ZKGUIWindow*, int, int) { return RunOrWait("CLEAR ALL", Editor_ClearAll); }
int EditorWnd_OnFillAll(ZKGUIWindow*, int, int) { return RunOrWait("FILL ALL", Editor_FillAll); }
int EditorWnd_OnBreakAll(ZKGUIWindow*, int, int) { return RunOrWait("BREAKE ALL", Editor_BreakAll); }
int EditorWnd_OnUnbreakAll(ZKGUIWindow*, int, int) { return RunOrWait("UNBREAKE ALL", Editor_UnbreakAll); }
int EditorWnd_OnSaveLayout(ZKGUIWindow*, int, int) { return RunOrWait("SAVE LAYOUT", Editor_SaveLayout); }
int EditorWnd_OnLoadLayout(ZKGUIWindow*, int, int) { return RunOrWait("LOAD LAYOUT", Editor_LoadLayout); }
int EditorWnd_OnSaveShuffle(ZKGUIWindow*, int, int) { return RunOrWait("SAVE SHUFFLE", Editor_SaveShuffle); }
int EditorWnd_OnLoadShuffle(ZKGUIWindow*, int, int) { return RunOrWait("LOAD SHUFFLE", Editor_LoadShuffle); }
int EditorWnd_OnSetRandom(ZKGUIWindow*, int, int) { return RunOrWait("SET RANDOM ITEMS", Editor_SetRandomItems); }

// SAVE and LOAD use the name in the edit when they were clicked.
int EditorWnd_OnSaveFile(ZKGUIWindow*, int, int) {
    if (!s_pField) return 1;
    const std::string name = s_pField->GetHost()->Window_GetCaption(kEditFile);
    // The lambda owns a copy of the name, so typing in the edit while the command waits does not
    // redirect it.
    return RunOrWait(("SAVE of " + name).c_str(), [name](VKTGameField& field) { field.SaveLevel(name); });
}

int EditorWnd_OnLoadFile(ZKGUIWindow*, int, int) {
    if (!s_pField) return 1;
    const std::string name = s_pField->GetHost()->Window_GetCaption(kEditFile);
    return RunOrWait(("LOAD of " + name).c_str(), [name](VKTGameField& field) {
        field.LoadLevel(name);
        if (field.GetMode() == MODE_QUEST) {
            // The value is read back from the field, as loading may have clamped it or, on
            // failure, left the old one in place.
            field.GetHost()->Slider_SetValue(kLockSlider, static_cast<float>(field.m_LockSensitivity));
        }
    });
}

int EditorWnd_OnLockSlider(ZKGUIWindow*, int, int) {
    // Applied at once even while the board moves, as no cell is touched; the fraction of the
    // slider's value is cut off.
    if (s_pField) s_pField->m_LockSensitivity = static_cast<int>(s_pField->GetHost()->Slider_GetValue(kLockSlider));
    return 1;
}

int EditorWnd_OnNewDelCheck(ZKGUIWindow*, int, int) {
    UntickOthers(kToolNewDel);
    return 1;
}

int EditorWnd_OnBreakedCheck(ZKGUIWindow*, int, int) {
    UntickOthers(kToolBreaked);
    return 1;
}

int EditorWnd_OnSetItemCheck(ZKGUIWindow*, int, int) {
    UntickOthers(kToolSetItem);
    return 1;
}
