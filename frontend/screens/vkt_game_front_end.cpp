#include "frontend/screens/vkt_game_front_end.h"

#include "frontend/dialogs/vkt_main_menu.h"
#include "frontend/dialogs/vkt_profile_dialogs.h"
#include "frontend/dialogs/vkt_scores_dialog.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/world/vkt_game_world.h"

namespace {

void OpenProfiles(VKTGameWorld& world) { Dialog_Profile_Show(world); }

}  // namespace

VKTGameFrontEnd::VKTGameFrontEnd() : m_MainMenu(OpenProfiles) {}

void VKTGameFrontEnd::Install(VKTGameWorld& world) {
    m_pWorld = &world;
    world.SetFrontEnd(this);
}

void VKTGameFrontEnd::MainMenu_Show() { Dialog_MainMenu_Show(*m_pWorld); }

void VKTGameFrontEnd::Dialog_NewProfile_Show() { ::Dialog_ProfileNew_Show(*m_pWorld); }

void VKTGameFrontEnd::Dialog_Scores_Show() { ::Dialog_Scores_Show(*m_pWorld); }

ZKGUIWindow* VKTGameFrontEnd::Dialog_Shade_New() { return new VKTDialogDummy; }

void VKTGameFrontEnd::MainMenu_Update() { m_MainMenu.Update(*m_pWorld); }

void VKTGameFrontEnd::MainMenu_Draw() { m_MainMenu.Draw(*m_pWorld); }
