/*
 * Shows the high-score table as two columns of text, names and scores, one pair for each entry.
 * Opening builds the rows from world.Scores() once, so a later change to the table does not alter
 * an open dialog. Closing it drops the mark on the latest score.
 */
#include "frontend/dialogs/vkt_scores_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/gui/zk_gui_static.h"
#include "frontend/dialogs/vkt_dialog_controls.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

const VKTDialogKind kScores = {"SCORES", "SCORES", true, "VKTDLG_SCORES_TEX"};

const ZKColor kWhite(255, 255, 255, 255);
const ZKColor kYellow(255, 255, 0, 255);

int Dialog_Scores_OnOk(ZKGUIWindow*, int, int) {
    Dialog_Scores_Close(*g_pGameWorld);
    return 1;
}

// The name field need not hold its terminator: it is read up to its size.
std::string EntryName(const VKTScoreEntry& entry) {
    return std::string(entry.m_Name, strnlen(entry.m_Name, VKT_SCORE_NAME_SIZE));
}

void AddScoreRow(VKTGameWorld& world, ZKGUIWindow* pDialog, int row) {
    // Screen order is the reverse of storage order: row 0 reads index VKT_SCORE_COUNT - 1 and the
    // bottom row reads index 0.
    const VKTScoreEntry& entry = world.Scores().Entry(VKT_SCORE_COUNT - 1 - row);
    // LastPlace is compared with the screen row, not with the storage index used above.
    const ZKColor color = row == world.Scores().LastPlace() ? kYellow : kWhite;
    char nameId[32], scoreId[32], score[16];
    std::snprintf(nameId, sizeof(nameId), "DLG_NAME_STR%d", row);
    std::snprintf(scoreId, sizeof(scoreId), "DLG_SCORE_STR%d", row);
    std::snprintf(score, sizeof(score), "%d", int(entry.m_Score));
    // Rows step down by 28, the text size: row 0 is at 400, row 3 at 316.
    const int y = 400 - 28 * row;
    if (ZKGUIStatic* pName = Control_CreateStatic(world, pDialog, nameId, EntryName(entry), 65, y, 28))
        pName->SetColor(color);
    if (ZKGUIStatic* pScore = Control_CreateStatic(world, pDialog, scoreId, score, 265, y, 28))
        pScore->SetColor(color);
}

}  // namespace

void Dialog_Scores_Show(VKTGameWorld& world) {
    auto* pDialog = VKTDialogOpen<VKTDialogScores>(world, kScores);
    if (!pDialog) return;
    for (int row = 0; row < VKT_SCORE_COUNT; ++row) AddScoreRow(world, pDialog, row);
    VKTDialogSmallButtons(world, pDialog, {{"DLG_SCORES_BTN_OK", "OK", 155, 64, Dialog_Scores_OnOk}});
    world.Layout().DialogCenter(pDialog);
}

// The highlight shows only the first time the table is seen after a game.
void Dialog_Scores_Close(VKTGameWorld& world) {
    if (VKTDialogClose(world, kScores)) world.Scores().ClearLastPlace();
}
