#pragma once

class VKTGameField;
class ZKGUIWindow;

// Level-editor commands on a board. Place commands take a point in screen
// pixels, do nothing off the board and run on a click's release, before the
// drop of the run the press grabbed. The whole-board commands are for a board
// at rest: changing every cell would pull held, sliding or falling crystals
// from under their run, so the window's buttons wait for the rest (below).
void Editor_CreateCellAt(VKTGameField& field, int x, int y);
void Editor_DeleteCellAt(VKTGameField& field, int x, int y);
void Editor_BreakAt(VKTGameField& field, int x, int y);
void Editor_UnbreakAt(VKTGameField& field, int x, int y);
void Editor_SetItemAt(VKTGameField& field, int x, int y, int kind);
void Editor_RemoveItemAt(VKTGameField& field, int x, int y);

void Editor_ClearAll(VKTGameField& field);
void Editor_FillAll(VKTGameField& field);
void Editor_BreakAll(VKTGameField& field);
void Editor_UnbreakAll(VKTGameField& field);
void Editor_SaveLayout(VKTGameField& field);
void Editor_LoadLayout(VKTGameField& field);
void Editor_SaveShuffle(VKTGameField& field);
void Editor_LoadShuffle(VKTGameField& field);
void Editor_SetRandomItems(VKTGameField& field);

// The board the editor window's callbacks work on (the world's board), set by
// the game start before the window is built and cleared when it closes.
// Commands still waiting then are dropped, each named in the log.
void EditorWnd_SetField(VKTGameField* pField);
// A button clicked while crystals are held, slide or fall waits, named in the
// log, and is carried out here once the board is at rest, in click order. The
// play state calls this every frame after the board's update.
void EditorWnd_RunWaiting();

// GUI callbacks of the editor window's controls; each returns 1.
int EditorWnd_OnClearAll(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnFillAll(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnBreakAll(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnUnbreakAll(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnSaveLayout(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnLoadLayout(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnSaveShuffle(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnLoadShuffle(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnSetRandom(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnSaveFile(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnLoadFile(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnLockSlider(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnNewDelCheck(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnBreakedCheck(ZKGUIWindow* pWnd, int, int);
int EditorWnd_OnSetItemCheck(ZKGUIWindow* pWnd, int, int);
