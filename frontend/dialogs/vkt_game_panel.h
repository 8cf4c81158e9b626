#pragma once
// The side panel of a QUEST or RELAX game: the score, the five bonuses with
// their counts, HINT and MENU; below it the QUEST countdown or the RELAX
// rating with the player's counters and clocks. Built once per game, at the
// start, and removed when the game is left.
#include "engine/gui/zk_gui_window.h"

class VKTGameWorld;

void Dialog_GameMenu_Show(VKTGameWorld& world);
// Also closes the world map.
void Dialog_GameMenu_Close(VKTGameWorld& world);
// The QUEST countdown below the panel shows what the game gives it: the
// seconds of the level played, those gone and the bar's picture.
void QuestTimer_Show(float totalSeconds, float elapsedSeconds, bool bWarning);
// The icon of a won bonus flying to its slot: made hidden in the panel when
// the board starts, shown marked with the kind's icon at a screen point,
// moved along the flight and hidden on arrival.
void BonusFly_Create(VKTGameWorld& world);
void BonusFly_Show(int kind, int x, int y);
void BonusFly_Move(int x, int y);
void BonusFly_Hide();
// Every RELAX play frame: the counters, the score in coins and the clocks.
void Dialog_RelaxRating_Update(VKTGameWorld& world);
// Every play frame: HINT and the bonuses are enabled while play moves, MENU
// (the panel's and the world map's) while the in-game menu may open; the
// clicks themselves ask the same.
void Dialog_GameMenu_UpdateButtons(const VKTGameWorld& world);

int Dialog_GameMenu_OnHint(ZKGUIWindow* pButton, int, int);
// The button's type is the bonus kind.
int Dialog_GameMenu_OnBonus(ZKGUIWindow* pButton, int, int);
// Also the world map's MENU.
int Dialog_GameMenu_OnMenu(ZKGUIWindow* pButton, int, int);
