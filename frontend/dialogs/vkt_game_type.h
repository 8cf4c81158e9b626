#pragma once
// The game-type screen (LOGIC, QUEST, RELAX, RETURN TO MENU) over the
// main-menu background, and the continue dialog it asks first when the
// profile holds a saved game of the chosen mode.
#include "engine/gui/zk_gui_window.h"

class VKTGameWorld;
struct VKTProfile;

void Dialog_GameType_Show(VKTGameWorld& world);
void Dialog_GameType_Close(VKTGameWorld& world);
void Dialog_Continue_Show(VKTGameWorld& world);
// With closeGameType the game-type screen goes too (the game begins);
// without, its buttons work again.
void Dialog_Continue_Close(VKTGameWorld& world, bool closeGameType);
// A new QUEST or RELAX game of the profile, as NEW GAME starts it: scores,
// counters and the stored game's progress go; the board and level index
// stored with it, and the QUEST map progress, stay.
void GameType_ResetModeProgress(VKTProfile* pProfile, int mode);

int Dialog_GameType_OnLogic(ZKGUIWindow* pButton, int, int);
int Dialog_GameType_OnQuest(ZKGUIWindow* pButton, int, int);
int Dialog_GameType_OnRelax(ZKGUIWindow* pButton, int, int);
int Dialog_GameType_OnReturn(ZKGUIWindow* pButton, int, int);
int Dialog_Continue_OnContinue(ZKGUIWindow* pButton, int, int);
int Dialog_Continue_OnNew(ZKGUIWindow* pButton, int, int);
int Dialog_Continue_OnCancel(ZKGUIWindow* pButton, int, int);
