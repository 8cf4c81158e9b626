#pragma once
// The LOGIC side panel: the goal preview, the five levels of the shown page
// with their miniatures and ticks, the page selector and MENU; and the dialog
// over a solved level that offers to play it AGAIN or go to the NEXT unsolved
// one. A page opens once every earlier page has three solved levels. The panel
// keeps the player's page and level in the profile when the game is left.
#include "engine/gui/zk_gui_window.h"

class VKTGameWorld;

const int VKT_LOGIC_PAGE_LEVELS = 5;

void Dialog_GameMenuLogic_Show(VKTGameWorld& world);
// Stores the page and level in the profile, then removes the panel and the
// solved dialog; only in a LOGIC game.
void Dialog_GameMenuLogic_Close(VKTGameWorld& world);
// Recounts the unlocked pages; a page earned by a completed level raises the
// profile's new-page flag.
void Dialog_GameMenuLogic_UpdatePages(VKTGameWorld& world);
// Miniatures and ticks of the shown page's five levels.
void Dialog_GameMenuLogic_UpdateLevels(VKTGameWorld& world);
void Dialog_LogicSolved_Show(VKTGameWorld& world);
void Dialog_LogicSolved_Close(VKTGameWorld& world);

// 1 plus the leading pages with at least three solved levels (1 to 21).
int LogicMenu_UnlockedPages(const unsigned char* pSolved);
// The profile's LOGIC level held inside the level list (0 for an empty one).
int LogicMenu_ProfileLevel(VKTGameWorld& world);

int Dialog_GameMenuLogic_OnLevel1(ZKGUIWindow* pButton, int, int);
int Dialog_GameMenuLogic_OnLevel2(ZKGUIWindow* pButton, int, int);
int Dialog_GameMenuLogic_OnLevel3(ZKGUIWindow* pButton, int, int);
int Dialog_GameMenuLogic_OnLevel4(ZKGUIWindow* pButton, int, int);
int Dialog_GameMenuLogic_OnLevel5(ZKGUIWindow* pButton, int, int);
// A page step of the selector has finished.
int Dialog_GameMenuLogic_OnPage(ZKGUIWindow* pButton, int, int);
// A page step of the selector begins.
int Dialog_GameMenuLogic_OnPageStep(ZKGUIWindow* pButton, int, int);
int Dialog_LogicSolved_OnAgain(ZKGUIWindow* pButton, int, int);
int Dialog_LogicSolved_OnNext(ZKGUIWindow* pButton, int, int);
