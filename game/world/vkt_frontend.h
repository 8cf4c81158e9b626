#pragma once

// The screens, dialogs and play-screen overlays that the world and the board
// open or update. The front end implements it and the game's start-up installs
// it in the world (VKTGameWorld::SetFrontEnd), so the world never includes a
// front-end header. Points are screen pixels, origin bottom left.
class ZKGUIWindow;

class VKTFrontEnd {
public:
    virtual ~VKTFrontEnd() = default;

    // Screens and dialogs.
    virtual void MainMenu_Show() = 0;
    virtual void Dialog_NewProfile_Show() = 0;    // the first run's profile dialog
    virtual void Dialog_LogicSolved_Show() = 0;
    virtual void Dialog_Scores_Show() = 0;
    virtual void Dialog_Achievements_Show() = 0;  // a fade callback: runs at full black
    virtual void Dialog_GameMap_Show() = 0;       // the QUEST world map
    virtual void Dialog_GameMap_Close() = 0;
    virtual void Dialog_InGameMenu_Show() = 0;
    virtual void Dialog_InGameMenu_Close() = 0;
    virtual void Game_Leave() = 0;                // a fade callback: ends the running game
    // The board could not load a level of the running game: the game is left.
    virtual void Game_LeaveUnloadableLevel() = 0;
    // A new modal shade (disabled, so it swallows the mouse), not yet attached
    // to the GUI: the caller attaches it or deletes it. Null when there is none.
    virtual ZKGUIWindow* Dialog_Shade_New() = 0;

    // The main-menu screen inside the world's frame: its input and animation
    // once the world timer has ticked, and its drawing under the fade.
    virtual void MainMenu_Update() = 0;
    virtual void MainMenu_Draw() = 0;
    // The achievements screen's drawing inside the world's frame, under the fade.
    virtual void Achievements_Draw() = 0;

    // The play screen's own drawing: beside the board (the creatures and the
    // ice cube) while no full-screen page covers it, and over the GUI (the
    // armed bonus's icon, the trophy pop-up).
    virtual void PlayScreen_DrawBesideBoard() = 0;
    virtual void PlayScreen_DrawOverGUI() = 0;

    // The side panel of the play screen.
    virtual void Dialog_GameMenuLogic_UpdateLevels() = 0;
    virtual void Dialog_GameMenuLogic_UpdatePages() = 0;
    virtual void Dialog_RelaxRating_Update() = 0;
    // Every play frame: the side panel's buttons and the world map's MENU
    // show whether their clicks are taken now.
    virtual void Dialog_GameMenu_UpdateButtons() = 0;
    virtual void Control_CreateButtonBonusFly() = 0;   // the fly-in button, hidden
    virtual void Button_SetType(const char* id, int type) = 0;  // a panel button's icon or state
    // The fly-in button of a won bonus: shown marked with the kind's icon at a
    // point, moved along the flight, hidden on arrival.
    virtual void BonusFly_Show(int kind, int x, int y) = 0;
    virtual void BonusFly_Move(int x, int y) = 0;
    virtual void BonusFly_Hide() = 0;
    // The QUEST countdown of the side panel shows the seconds of the level
    // played, those gone, and the bar's warning picture or its own.
    virtual void QuestTimer_Show(float totalSeconds, float elapsedSeconds, bool bWarning) = 0;

    // The creatures standing beside the board.
    // At most three stand; a count below 1 changes nothing.
    virtual void Penguins_Spawn(int count) = 0;
    virtual int Penguins_Count() = 0;
    virtual void Penguins_Update() = 0;
    virtual void Penguins_Celebrate() = 0;
    virtual int Penguin_Release() = 0;                // 1 when a creature left
    virtual void Penguin_Click(int index) = 0;        // 0..2, a standing one was clicked
    // 1 while the QUEST ice cube still stands, 0 when this break freed the creature.
    virtual int IceCube_Break() = 0;
};
