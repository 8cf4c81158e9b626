#pragma once
// The player's profiles: the list with ACCEPT, CANCEL, NEW and DELETE, the
// new-profile name dialog (the first dialog of a first run) and the delete
// confirmation above the list. Every change is written to the profiles file
// at once.
class VKTGameWorld;

void Dialog_Profile_Show(VKTGameWorld& world);
void Dialog_Profile_Close(VKTGameWorld& world);
void Dialog_ProfileNew_Show(VKTGameWorld& world);
// On a first run the main menu is built once the first profile is made.
void Dialog_ProfileNew_Close(VKTGameWorld& world);
void Dialog_ProfileDelete_Show(VKTGameWorld& world);
void Dialog_ProfileDelete_Close(VKTGameWorld& world);
