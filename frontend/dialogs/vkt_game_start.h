#pragma once
#include <string>

class VKTGameWorld;

// The two fade callbacks between the main menu and a running game; both run
// at full black.
//
// Game_Start: the menus go and the board starts the chosen mode, new or
// continued, with the mode's side panel, creatures, clock and snow, and in
// the level editor its tool window.
void Game_Start();
// Game_Leave: the running game is torn down and the main menu comes back;
// a QUEST game that is over enters its score and shows the table. A level
// that could not be loaded is named in a message over the main menu.
void Game_Leave();
// A level of the running game could not be loaded: the game is left through
// the fade, storing nothing and entering no score. Nothing happens while a
// fade runs or in the level editor.
void Game_LeaveUnloadableLevel();

// The message naming a level that could not be loaded, with its OK.
void Dialog_LevelError_Show(VKTGameWorld& world, const std::string& level);
void Dialog_LevelError_Close(VKTGameWorld& world);
