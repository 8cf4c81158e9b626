#pragma once
// The way into and out of the trophy shelf. From the main menu it is only a
// look; from a game it follows a click on the pop-up of a newly won trophy:
// the game's windows step aside, the comet brings the trophy to its place,
// and on the way back the trophy is recorded and the game comes back as it
// was, with the world map if it was open. The screen's one control is the
// large button at the bottom that leads back.
#include "engine/gui/zk_gui_window.h"

class VKTGameWorld;

// Both run at full black.
void Dialog_Achievements_Show(VKTGameWorld& world);
void Dialog_Achievements_Close(VKTGameWorld& world);

// The button back: fades out to the screen that was left.
int Dialog_Achievements_OnClose(ZKGUIWindow* pButton, int, int);
