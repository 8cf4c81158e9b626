#pragma once
// The two fade callbacks between the main menu and a running game; both run
// at full black.
//
// Game_Start: the menus go and the board starts the chosen mode, new or
// continued, with the mode's side panel, creatures, clock and snow, and in
// the level editor its tool window.
void Game_Start();
// Game_Leave: the running game is torn down and the main menu comes back;
// a QUEST game that was neither saved nor left from the world map enters its
// score and shows the table.
void Game_Leave();
