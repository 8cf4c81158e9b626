#pragma once
// The main menu: six large buttons over the main-menu screen. Built once and
// kept for the whole run; the screens that lie over it hide it and show it
// again.
#include "engine/gui/zk_gui_window.h"

class VKTGameWorld;

void Dialog_MainMenu_Show(VKTGameWorld& world);

int Dialog_MainMenu_OnStart(ZKGUIWindow* pButton, int, int);
int Dialog_MainMenu_OnAchievements(ZKGUIWindow* pButton, int, int);
int Dialog_MainMenu_OnScores(ZKGUIWindow* pButton, int, int);
int Dialog_MainMenu_OnHelp(ZKGUIWindow* pButton, int, int);
int Dialog_MainMenu_OnOptions(ZKGUIWindow* pButton, int, int);
int Dialog_MainMenu_OnQuit(ZKGUIWindow* pButton, int, int);
