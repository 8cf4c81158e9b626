#pragma once
// The QUEST world map: one button for each location the player has reached
// (the newest red and blinking), MENU and PLAY. A location or PLAY starts the
// location's first level with its creature in the ice cube and closes the map.
#include "engine/gui/zk_gui_window.h"
#include "game/board/vkt_quest_map.h"

class VKTGameWorld;

void Dialog_GameMap_Show(VKTGameWorld& world);
void Dialog_GameMap_Close(VKTGameWorld& world);

// The clicked button's caption is its location number.
int Dialog_GameMap_OnLocation(ZKGUIWindow* pButton, int, int);
int Dialog_GameMap_OnContinue(ZKGUIWindow* pButton, int, int);
