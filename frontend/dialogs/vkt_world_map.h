#pragma once
// The QUEST world map: one button for each location the player has reached
// (the newest red and blinking), MENU and PLAY. A location or PLAY starts the
// location's first level with its creature in the ice cube and closes the map.
#include "engine/gui/zk_gui_window.h"

class VKTGameWorld;

// The ten locations of five levels each.
const int VKT_MAP_LOCATIONS = 10;
const int VKT_LEVELS_PER_LOCATION = 5;

void Dialog_GameMap_Show(VKTGameWorld& world);
void Dialog_GameMap_Close(VKTGameWorld& world);

// Locations reached at a QUEST progress, 1 to 10; PLAY starts the newest.
int WorldMap_ReachedLocations(int questProgress);

// The clicked button's caption is its location number.
int Dialog_GameMap_OnLocation(ZKGUIWindow* pButton, int, int);
int Dialog_GameMap_OnContinue(ZKGUIWindow* pButton, int, int);
