/*
 * Declares the implementation of VKTFrontEnd, so that callers can work through that interface
 * without including dialogs or widgets. The main menu and the penguins are held by value because
 * they carry state from one frame to the next, while the dialogs are reached through free
 * functions. An object is made without a world and becomes usable once Install has given it one.
 */
#pragma once
// The front end the game runs with: the screens and dialogs the world and the
// board open, built on the game's widgets.
#include "frontend/screens/vkt_main_menu_screen.h"
#include "frontend/screens/vkt_penguins.h"
#include "game/world/vkt_frontend.h"

class VKTGameWorld;

class VKTGameFrontEnd : public VKTFrontEnd {
public:
    VKTGameFrontEnd();
    // Becomes the world's front end.
    void Install(VKTGameWorld& world);

    void MainMenu_Show() override;
    void Dialog_NewProfile_Show() override;
    void Dialog_Scores_Show() override;
    void Dialog_Achievements_Show() override;
    ZKGUIWindow* Dialog_Shade_New() override;
    void MainMenu_Update() override;
    void MainMenu_Draw() override;
    void Achievements_Draw() override;

    void Dialog_InGameMenu_Show() override;
    void Dialog_InGameMenu_Close() override;
    void Game_Leave() override;
    void Game_LeaveUnloadableLevel() override;
    void Dialog_RelaxRating_Update() override;
    void Dialog_GameMenu_UpdateButtons() override;
    void Control_CreateButtonBonusFly() override;
    void Button_SetType(const char* id, int type) override;
    void BonusFly_Show(int kind, int x, int y) override;
    void BonusFly_Move(int x, int y) override;
    void BonusFly_Hide() override;
    void Dialog_GameMap_Show() override;
    void Dialog_GameMap_Close() override;
    void Dialog_LogicSolved_Show() override;
    void Dialog_GameMenuLogic_UpdateLevels() override;
    void Dialog_GameMenuLogic_UpdatePages() override;
    void QuestTimer_Show(float totalSeconds, float elapsedSeconds, bool bWarning) override;
    void PlayScreen_DrawBesideBoard() override;
    void PlayScreen_DrawOverGUI() override;
    void Penguins_Spawn(int count) override;
    int Penguins_Count() override;
    void Penguins_Update() override;
    void Penguins_Celebrate() override;
    int Penguin_Release() override;
    void Penguin_Click(int index) override;
    int IceCube_Break() override;

private:
    // Not owned, and null until Install; the overrides that use it do not check.
    VKTGameWorld* m_pWorld = nullptr;
    // Remembers the left button between frames, so it has to live as long as the menu runs.
    VKTMainMenuScreen m_MainMenu;
    // Holds the standing and the flying penguins until the next Spawn replaces them.
    VKTPenguins m_Penguins;
};
