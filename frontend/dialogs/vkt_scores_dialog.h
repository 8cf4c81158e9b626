#pragma once
// The high-score table, best first, with the score the last finished game
// entered in yellow until the table is closed.
class VKTGameWorld;

void Dialog_Scores_Show(VKTGameWorld& world);
void Dialog_Scores_Close(VKTGameWorld& world);
