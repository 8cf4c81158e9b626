/*
 * Shows the world map and starts the location picked on it. The number of buttons comes from the
 * current profile's quest progress, and each button carries its location number as its caption,
 * which the click handler reads back. A location button and PLAY both end in StartLocation, which
 * loads the level, marks the run as in a level and closes the map. Locations count from 1.
 */
#include "frontend/dialogs/vkt_world_map.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "frontend/dialogs/vkt_dialog_kit.h"
#include "frontend/dialogs/vkt_game_panel.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "game/board/vkt_game_field.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

// The map holds no play of its own: the run's place on it does, from the
// location's end on, before the window opens and while the trophy room has
// closed it.
const VKTDialogKind kGameMap = {"GAMEMAP", "GAME MAP", false, "VKTDLG_MAP_TEX"};

const ZKPoint kLocationAt[VKT_MAP_LOCATIONS] = {
    {190, 365}, {145, 120}, {336, 217}, {663, 256}, {820, 120},
    {763, 400}, {830, 560}, {617, 450}, {400, 470}, {202, 580},
};

const int kNewestColour = 1;  // red, blinking
const int kReachedColour = 0;

// Without a current profile the map is built as for progress 0.
int QuestProgress(VKTGameWorld& world) {
    const VKTProfile* pProfile = world.Profiles().Current();
    return pProfile ? pProfile->m_QuestProgress : 0;
}

void AddLocationButtons(VKTGameWorld& world, ZKGUIWindow* pMap) {
    // kLocationAt is indexed by this count without a further check, so it must not exceed
    // VKT_MAP_LOCATIONS. For n = 3 the button is DLG_GAMEMAP_BTN_BTN3, captioned "3", at {336,
    // 217}.
    const int reached = WorldMap_ReachedLocations(QuestProgress(world));
    char id[48];
    char caption[8];
    for (int n = 1; n <= reached; ++n) {
        snprintf(id, sizeof id, "DLG_GAMEMAP_BTN_BTN%d", n);
        snprintf(caption, sizeof caption, "%d", n);
        const ZKPoint at = kLocationAt[n - 1];
        Control_CreateButtonMap(world, pMap, id, caption, at.x, at.y, Dialog_GameMap_OnLocation,
                                n == reached ? kNewestColour : kReachedColour);
    }
}

// Loads the location's first level, closes the map and, in QUEST, slides in
// the cube with the location's creature; the new location starts without a
// hint taken.
void StartLocation(VKTGameWorld& world, int location) {
    if (world.m_pField) world.m_pField->LoadLevelByIndex(WorldMap_FirstLevelOf(location));
    world.Run().SetPlace(RUN_IN_LEVEL);
    Dialog_GameMap_Close(world);
    if (world.m_Mode == MODE_QUEST) {
        world.IceCube().Set(1, location);
        world.IceCube().SlideIn();
    }
    if (VKTProfile* pProfile = world.Profiles().Current()) pProfile->m_QuestGame.m_bHint = 0;
}

}  // namespace

void Dialog_GameMap_Show(VKTGameWorld& world) {
    // A second request while the map is open leaves the open one as it is.
    if (VKTDialogFind(kGameMap)) return;
    const ZKPoint screen = {GetStartupParams()->m_Width, GetStartupParams()->m_Height};
    auto* pMap = new VKTDialogMap;
    if (!VKTDialogAttach(world, kGameMap, pMap, screen)) return;
    if (VKTNumberLabel* pTitle = Control_CreateNumberLabel(world, pMap, "DLG_GAMEMAP_TITLE", nullptr, 820, 720, 42)) {
        pTitle->SetCaption("WORLD MAP - SELECT LOCATION");
    }
    Control_CreateButtonBigScreen(world, pMap, "DLG_GAMEMAP_BTN_MENU", "MENU", 225, 5, Dialog_GameMenu_OnMenu);
    Control_CreateButtonBigScreen(world, pMap, "DLG_GAMEMAP_BTN_CONTINUE", "PLAY", 545, 5, Dialog_GameMap_OnContinue);
    AddLocationButtons(world, pMap);
}

void Dialog_GameMap_Close(VKTGameWorld& world) { VKTDialogClose(world, kGameMap); }

int Dialog_GameMap_OnLocation(ZKGUIWindow* pButton, int, int) {
    if (!pButton) return 1;
    // atoi gives 0 for a caption that is no number, and the range test refuses it. The number is
    // taken out before StartLocation closes the map that holds the button.
    const int location = std::atoi(pButton->GetCaption().c_str());
    if (location < 1 || location > VKT_MAP_LOCATIONS) return 1;
    StartLocation(*g_pGameWorld, location);
    return 1;
}

int Dialog_GameMap_OnContinue(ZKGUIWindow*, int, int) {
    VKTGameWorld& world = *g_pGameWorld;
    // PLAY goes to the newest location reached, the same one as the red button.
    StartLocation(world, WorldMap_ReachedLocations(QuestProgress(world)));
    return 1;
}
