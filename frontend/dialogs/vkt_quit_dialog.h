#pragma once
// The question whether to leave the game; YES ends the program through the
// window's normal shut-down, NO goes back to the main menu.
class VKTGameWorld;

void Dialog_Quit_Show(VKTGameWorld& world);
void Dialog_Quit_Close(VKTGameWorld& world);
