#pragma once
// The full-screen help page of each mode: its picture, title, animated demos,
// "DON'T SHOW THIS AGAIN" and OK. Opened from the main menu the pages also
// carry NEXT and PREV to leaf through LOGIC, QUEST and RELAX. At most one page
// is open; opening one while another is up does nothing.
#include "engine/gui/zk_gui_window.h"

class VKTGameWorld;

void Dialog_HelpLogic_Show(VKTGameWorld& world);
void Dialog_HelpQuest_Show(VKTGameWorld& world);
void Dialog_HelpRelax_Show(VKTGameWorld& world);
// The page of a mode (LOGIC, QUEST, RELAX).
void Dialog_Help_ShowMode(VKTGameWorld& world, int mode);
void Dialog_Help_Close(VKTGameWorld& world);
// The mode's page at the start of a game while the profile asks for it.
void Dialog_Help_ShowAtGameStart(VKTGameWorld& world);

int Dialog_Help_OnOk(ZKGUIWindow* pButton, int, int);
int Dialog_Help_OnNext(ZKGUIWindow* pButton, int, int);
int Dialog_Help_OnPrev(ZKGUIWindow* pButton, int, int);
// The check box sets the shown page's flag: ticked, the page stays away.
int Dialog_Help_OnDontShow(ZKGUIWindow* pCheckBox, int, int);
