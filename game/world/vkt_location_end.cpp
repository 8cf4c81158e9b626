// The end of a QUEST location: the board has finished its last level, the
// run stands between two locations, and the map and the location trophy's
// pop-up open in the next frame of play.
#include "game/world/vkt_frontend.h"
#include "game/world/vkt_game_world.h"

// The map covers the cube and the creatures at once and holds play: a slide
// or a celebration left running would stand under it and go on over the next
// location. The cube is off the screen until the next location slides it in,
// and the creatures stand as a start spawns them.
void VKTGameWorld::Location_Finish(int trophy) {
    m_IceCube.PutAway(m_Layout);
    FrontEnd().Penguins_Spawn(FrontEnd().Penguins_Count());
    m_Run.SetPlace(RUN_BETWEEN_LOCATIONS);
    const bool bGranted = trophy >= 0 && Trophy_Grant(trophy, "Location_Finish", " Its pop-up is due with the map.");
    m_Run.SetLocationScreensDue(bGranted ? trophy : -1);
}

void VKTGameWorld::Location_OpenDueScreens() {
    if (!m_Run.AreLocationScreensDue() || m_Run.IsLeaving()) return;
    const int trophy = m_Run.DueTrophy();
    m_Run.ClearLocationScreens();
    FrontEnd().Dialog_GameMap_Show();
    if (trophy >= 0) m_Trophies.StartPopup(trophy, m_Textures, FrontEnd());
}
