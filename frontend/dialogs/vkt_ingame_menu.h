#pragma once
// The in-game menu that pauses a running game (back to the game, options,
// main menu, help), and the notice that a QUEST or RELAX game left through
// MAIN MENU was stored and can be continued next time.
#include "engine/gui/zk_gui_window.h"

class VKTGameWorld;

void Dialog_InGameMenu_Show(VKTGameWorld& world);
void Dialog_InGameMenu_Close(VKTGameWorld& world);
// Stores the running game in the current profile; leaving it then enters no
// high score.
void Dialog_GameSaved_Show(VKTGameWorld& world);
void Dialog_GameSaved_Close(VKTGameWorld& world);

int Dialog_InGameMenu_OnReturn(ZKGUIWindow* pButton, int, int);
int Dialog_InGameMenu_OnOptions(ZKGUIWindow* pButton, int, int);
int Dialog_InGameMenu_OnMainMenu(ZKGUIWindow* pButton, int, int);
int Dialog_InGameMenu_OnHelp(ZKGUIWindow* pButton, int, int);
int Dialog_GameSaved_OnOk(ZKGUIWindow* pButton, int, int);
