#pragma once
// The level editor's tool window beside the board: the level file, the
// whole-board tools, the three click tools and, by mode, the crystal list,
// the layout and shuffle buttons (LOGIC) or the random fill and the lock
// sensitivity (QUEST). It has no close box: it lives as long as the game.
class VKTGameWorld;

void EditorWindow_Show(VKTGameWorld& world);
void EditorWindow_Close();
