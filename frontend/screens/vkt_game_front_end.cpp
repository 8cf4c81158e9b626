/*
 * Answers the requests the world and the board make through VKTFrontEnd by passing each on to a
 * dialog function, the main-menu screen, the penguins or the achievements screen. Install ties the
 * object to its world and has to come first, because most of the methods dereference m_pWorld
 * unchecked. Little is decided here: the exceptions are the type check on buttons and the drawing
 * order around the board and over the GUI.
 */
#include "frontend/screens/vkt_game_front_end.h"

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "frontend/dialogs/vkt_achievements_dialog.h"
#include "frontend/dialogs/vkt_game_panel.h"
#include "frontend/dialogs/vkt_game_start.h"
#include "frontend/dialogs/vkt_ingame_menu.h"
#include "frontend/dialogs/vkt_logic_menu.h"
#include "frontend/dialogs/vkt_main_menu.h"
#include "frontend/dialogs/vkt_profile_dialogs.h"
#include "frontend/dialogs/vkt_scores_dialog.h"
#include "frontend/dialogs/vkt_world_map.h"
#include "frontend/screens/vkt_achievements_screen.h"
#include "frontend/screens/vkt_play_overlays.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/world/vkt_cursor.h"
#include "game/world/vkt_game_world.h"

namespace {

// A plain function, because VKTMainMenuScreen takes a function pointer and so needs to know
// nothing of the profile dialog.
void OpenProfiles(VKTGameWorld& world) { Dialog_Profile_Show(world); }

}  // namespace

VKTGameFrontEnd::VKTGameFrontEnd() : m_MainMenu(OpenProfiles) {}

void VKTGameFrontEnd::Install(VKTGameWorld& world) {
    // Set before the world learns of this object, so that a call coming back from the world finds
    // it ready. The world is not owned and has to outlive its use here.
    m_pWorld = &world;
    world.SetFrontEnd(this);
}

void VKTGameFrontEnd::MainMenu_Show() { Dialog_MainMenu_Show(*m_pWorld); }

void VKTGameFrontEnd::Dialog_NewProfile_Show() { ::Dialog_ProfileNew_Show(*m_pWorld); }

// The leading :: is needed: inside the class the method of the same name hides the free function.
void VKTGameFrontEnd::Dialog_Scores_Show() { ::Dialog_Scores_Show(*m_pWorld); }

void VKTGameFrontEnd::Dialog_Achievements_Show() { ::Dialog_Achievements_Show(*m_pWorld); }

// Makes a new shade on every call and keeps no pointer to it.
ZKGUIWindow* VKTGameFrontEnd::Dialog_Shade_New() { return new VKTDialogDummy; }

void VKTGameFrontEnd::MainMenu_Update() { m_MainMenu.Update(*m_pWorld); }

void VKTGameFrontEnd::MainMenu_Draw() { m_MainMenu.Draw(*m_pWorld); }

void VKTGameFrontEnd::Dialog_InGameMenu_Show() { ::Dialog_InGameMenu_Show(*m_pWorld); }

void VKTGameFrontEnd::Dialog_InGameMenu_Close() { ::Dialog_InGameMenu_Close(*m_pWorld); }

// Without the :: this would call itself without end, as both functions take the same arguments.
// The same holds for the BonusFly and QuestTimer methods below.
void VKTGameFrontEnd::Game_Leave() { ::Game_Leave(); }

void VKTGameFrontEnd::Game_LeaveUnloadableLevel() { ::Game_LeaveUnloadableLevel(); }

void VKTGameFrontEnd::Dialog_RelaxRating_Update() { ::Dialog_RelaxRating_Update(*m_pWorld); }

void VKTGameFrontEnd::Dialog_GameMenu_UpdateButtons() { ::Dialog_GameMenu_UpdateButtons(*m_pWorld); }

void VKTGameFrontEnd::Control_CreateButtonBonusFly() { BonusFly_Create(*m_pWorld); }

void VKTGameFrontEnd::Button_SetType(const char* id, int type) {
    // The cast gives null both for an id that is not found and for a window of another class, so
    // either request is ignored.
    if (auto* pButton = dynamic_cast<VKTSkinnedButton*>(GetGUIManager()->FindWindow(id))) pButton->SetType(type);
}

void VKTGameFrontEnd::BonusFly_Show(int kind, int x, int y) { ::BonusFly_Show(kind, x, y); }

void VKTGameFrontEnd::BonusFly_Move(int x, int y) { ::BonusFly_Move(x, y); }

void VKTGameFrontEnd::BonusFly_Hide() { ::BonusFly_Hide(); }

void VKTGameFrontEnd::Dialog_GameMap_Show() { ::Dialog_GameMap_Show(*m_pWorld); }

void VKTGameFrontEnd::Dialog_GameMap_Close() { ::Dialog_GameMap_Close(*m_pWorld); }

void VKTGameFrontEnd::Dialog_LogicSolved_Show() { ::Dialog_LogicSolved_Show(*m_pWorld); }

void VKTGameFrontEnd::Dialog_GameMenuLogic_UpdateLevels() { ::Dialog_GameMenuLogic_UpdateLevels(*m_pWorld); }

void VKTGameFrontEnd::Dialog_GameMenuLogic_UpdatePages() { ::Dialog_GameMenuLogic_UpdatePages(*m_pWorld); }

void VKTGameFrontEnd::QuestTimer_Show(float totalSeconds, float elapsedSeconds, bool bWarning) {
    ::QuestTimer_Show(totalSeconds, elapsedSeconds, bWarning);
}

void VKTGameFrontEnd::PlayScreen_DrawBesideBoard() {
    // Penguins come first, so the ice cube covers them where they overlap.
    m_Penguins.Render(*m_pWorld);
    IceCube_Render(*m_pWorld);
}

// The cursor is drawn again over the pop-up.
void VKTGameFrontEnd::PlayScreen_DrawOverGUI() {
    if (!VKTPlayScreenIsCovered()) BonusIcon_Render(*m_pWorld);
    // The trophy pop-up goes over the bonus icon; with no pop-up there is nothing more to draw.
    if (!m_pWorld->Trophies().IsPopupShowing()) return;
    Trophy_Render(*m_pWorld);
    Cursor_Render();
}

void VKTGameFrontEnd::Penguins_Spawn(int count) { m_Penguins.Spawn(*m_pWorld, count); }

// Counts the standing penguins only; one released into flight drops out at once.
int VKTGameFrontEnd::Penguins_Count() { return static_cast<int>(m_Penguins.Standing().size()); }

void VKTGameFrontEnd::Penguins_Update() { m_Penguins.Update(m_pWorld->m_Timer.GetDeltaSeconds()); }

void VKTGameFrontEnd::Penguins_Celebrate() { m_Penguins.Celebrate(); }

// Gives 1 when a penguin took off and 0 when one or none was left standing.
int VKTGameFrontEnd::Penguin_Release() { return m_Penguins.Release(); }

// The index needs no check here, as VKTPenguins::Click ignores one out of range.
void VKTGameFrontEnd::Penguin_Click(int index) { m_Penguins.Click(index); }

int VKTGameFrontEnd::IceCube_Break() { return ::IceCube_Break(*m_pWorld); }

void VKTGameFrontEnd::Achievements_Draw() { VKTAchievementsScreen::Draw(*m_pWorld); }
