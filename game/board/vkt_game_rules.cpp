/*
 * Holds one shared instance of each concrete rule set, along with the goal and end tests that need
 * to look into a field. VKTGameRules_Choose hands out an instance, and its tests work on whatever
 * field they are given. RELAX and QUEST are won by clearing the ice, LOGIC by matching a layout.
 */
#include "game/board/vkt_game_rules.h"
#include "game/board/vkt_board_host.h"
#include "game/board/vkt_game_field.h"

namespace {

// Holes are skipped, so a board without cells counts as free of ice; LoadLevel refuses such files.
bool NoIceLeft(const VKTGameField& field) {
    for (const VKTFieldItem* pCell : field.m_Cells) {
        if (pCell && pCell->m_Ice > 0) return false;
    }
    return true;
}

const VKTGameRulesRelax s_Relax;
const VKTGameRulesLogic s_Logic;
const VKTGameRulesQuest s_Quest;
const VKTGameRulesRelaxEditor s_RelaxEditor;
const VKTGameRulesLogicEditor s_LogicEditor;
const VKTGameRulesQuestEditor s_QuestEditor;

}  // namespace

bool VKTGameRulesRelax::IsLevelComplete(const VKTGameField& field) const { return NoIceLeft(field); }

bool VKTGameRulesQuest::IsLevelComplete(const VKTGameField& field) const { return NoIceLeft(field); }

// Every place, holes included, must match the goal; a hole needs -1 there.
bool VKTGameRulesLogic::IsLevelComplete(const VKTGameField& field) const {
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
        const int kind = field.m_Cells[i] ? field.m_Cells[i]->m_Kind : VKT_KIND_EMPTY;
        if (kind != field.m_TargetLayout[i]) return false;
    }
    return true;
}

// A QUEST game is lost once no move is found and the counts of bonus kinds 0 to 4 are all zero;
// one bonus left keeps it going.
bool VKTGameRulesQuest::IsOutOfMoves(VKTGameField& field) const {
    if (field.FindMoves(1)) return false;
    for (int kind = 0; kind < 5; ++kind) {
        if (field.GetHost()->Profile_GetBonusCount(kind) > 0) return false;
    }
    return true;
}

const VKTGameRules* VKTGameRules_Choose(int mode, int bEditor) {
    switch (mode) {
        // The cast gives ?: a common pointer type, which two sibling classes lack by themselves.
        case MODE_LOGIC: return bEditor ? static_cast<const VKTGameRules*>(&s_LogicEditor) : &s_Logic;
        case MODE_QUEST: return bEditor ? static_cast<const VKTGameRules*>(&s_QuestEditor) : &s_Quest;
        case MODE_RELAX: return bEditor ? static_cast<const VKTGameRules*>(&s_RelaxEditor) : &s_Relax;
        default: return nullptr;
    }
}
