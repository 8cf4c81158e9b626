#pragma once
// Runs at full black after a mode was chosen: the menus go and the board
// starts the chosen mode, new or continued.
void Game_Start();
