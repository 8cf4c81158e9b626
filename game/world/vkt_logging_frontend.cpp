/*
 * Answers the game's screen calls without opening or drawing anything: calls for single events
 * leave a log line, while those made each frame do nothing. The one state kept is the number of
 * standing creatures, which Penguins_Spawn sets, Penguin_Release lowers and Penguins_Count
 * reports. The play state steers by these answers: when the QUEST countdown runs out, a release
 * that returns 1 times the level out, and one that returns 0 ends the game.
 */
#include "game/world/vkt_logging_frontend.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"

namespace {

void LogCall(const char* name) { GetLog()->Message("VKTLoggingFrontEnd::%s()", name); }

}  // namespace

void VKTLoggingFrontEnd::MainMenu_Show() { LogCall("MainMenu_Show"); }
void VKTLoggingFrontEnd::Dialog_NewProfile_Show() { LogCall("Dialog_NewProfile_Show"); }
void VKTLoggingFrontEnd::Dialog_LogicSolved_Show() { LogCall("Dialog_LogicSolved_Show"); }
void VKTLoggingFrontEnd::Dialog_Scores_Show() { LogCall("Dialog_Scores_Show"); }
void VKTLoggingFrontEnd::Dialog_Achievements_Show() { LogCall("Dialog_Achievements_Show"); }
void VKTLoggingFrontEnd::Dialog_GameMap_Show() { LogCall("Dialog_GameMap_Show"); }
void VKTLoggingFrontEnd::Dialog_GameMap_Close() { LogCall("Dialog_GameMap_Close"); }
void VKTLoggingFrontEnd::Dialog_InGameMenu_Show() { LogCall("Dialog_InGameMenu_Show"); }
void VKTLoggingFrontEnd::Dialog_InGameMenu_Close() { LogCall("Dialog_InGameMenu_Close"); }
void VKTLoggingFrontEnd::Game_Leave() { LogCall("Game_Leave"); }
void VKTLoggingFrontEnd::Game_LeaveUnloadableLevel() { LogCall("Game_LeaveUnloadableLevel"); }

ZKGUIWindow* VKTLoggingFrontEnd::Dialog_Shade_New() {
    LogCall("Dialog_Shade_New");
    // There is no window to hand out, so a caller has to be ready for null.
    return nullptr;
}
void VKTLoggingFrontEnd::MainMenu_Update() {}  // every menu frame: too many to log
void VKTLoggingFrontEnd::MainMenu_Draw() {}
void VKTLoggingFrontEnd::PlayScreen_DrawBesideBoard() {}  // every play frame
void VKTLoggingFrontEnd::PlayScreen_DrawOverGUI() {}
void VKTLoggingFrontEnd::Achievements_Draw() {}
void VKTLoggingFrontEnd::Dialog_GameMenuLogic_UpdateLevels() { LogCall("Dialog_GameMenuLogic_UpdateLevels"); }
void VKTLoggingFrontEnd::Dialog_GameMenuLogic_UpdatePages() { LogCall("Dialog_GameMenuLogic_UpdatePages"); }
void VKTLoggingFrontEnd::Dialog_RelaxRating_Update() {}  // every RELAX frame: too many to log
void VKTLoggingFrontEnd::Dialog_GameMenu_UpdateButtons() {}  // every play frame
void VKTLoggingFrontEnd::Control_CreateButtonBonusFly() { LogCall("Control_CreateButtonBonusFly"); }

void VKTLoggingFrontEnd::Button_SetType(const char* id, int type) {
    GetLog()->Message("VKTLoggingFrontEnd::Button_SetType(%s, %d)", id, type);
}

void VKTLoggingFrontEnd::BonusFly_Show(int kind, int x, int y) {
    GetLog()->Message("VKTLoggingFrontEnd::BonusFly_Show(%d, %d, %d)", kind, x, y);
}

void VKTLoggingFrontEnd::BonusFly_Move(int, int) {}  // every frame of a flight
void VKTLoggingFrontEnd::BonusFly_Hide() { LogCall("BonusFly_Hide"); }
void VKTLoggingFrontEnd::QuestTimer_Show(float, float, bool) {}  // every QUEST frame
void VKTLoggingFrontEnd::Penguins_Spawn(int count) {
    GetLog()->Message("VKTLoggingFrontEnd::Penguins_Spawn(%d)", count);
    // A count below 1 leaves the standing number as it was and a larger one is held to 3: 5 gives
    // 3, 0 changes nothing.
    if (count >= 1) m_Penguins = count < 3 ? count : 3;
}

// With 2 standing, the play state passes on clicks for indexes 0 and 1 but not 2.
int VKTLoggingFrontEnd::Penguins_Count() { return m_Penguins; }
void VKTLoggingFrontEnd::Penguins_Update() {}  // every play frame
void VKTLoggingFrontEnd::Penguins_Celebrate() { LogCall("Penguins_Celebrate"); }

int VKTLoggingFrontEnd::Penguin_Release() {
    LogCall("Penguin_Release");
    // The last creature stays: starting from 3, the results are 1, 1, then 0 on each later call
    // until a spawn raises the count.
    if (m_Penguins <= 1) return 0;
    --m_Penguins;
    return 1;
}

void VKTLoggingFrontEnd::Penguin_Click(int index) { GetLog()->Message("VKTLoggingFrontEnd::Penguin_Click(%d)", index); }

int VKTLoggingFrontEnd::IceCube_Break() {
    LogCall("IceCube_Break");
    // The same answer on every call, as no state of the cube is kept here.
    return 1;
}
