#pragma once
#include "game/world/vkt_frontend.h"

// The front end the game starts with while its screens are not built: every
// call is logged by name. Three creatures stand; each release takes one while
// more than one is left, and the ice cube always stands.
class VKTLoggingFrontEnd : public VKTFrontEnd {
public:
    void MainMenu_Show() override;
    void Dialog_NewProfile_Show() override;
    void Dialog_LogicSolved_Show() override;
    void Dialog_Scores_Show() override;
    void Dialog_Achievements_Show() override;
    void Dialog_GameMap_Show() override;
    void Dialog_GameMap_Close() override;
    void Dialog_InGameMenu_Show() override;
    void Dialog_InGameMenu_Close() override;
    void Game_Leave() override;
    void Game_LeaveUnloadableLevel() override;
    ZKGUIWindow* Dialog_Shade_New() override;  // none
    void MainMenu_Update() override;
    void MainMenu_Draw() override;
    void PlayScreen_DrawBesideBoard() override;
    void PlayScreen_DrawOverGUI() override;
    void Achievements_Draw() override;
    void Dialog_GameMenuLogic_UpdateLevels() override;
    void Dialog_GameMenuLogic_UpdatePages() override;
    void Dialog_RelaxRating_Update() override;
    void Dialog_GameMenu_UpdateButtons() override;
    void Control_CreateButtonBonusFly() override;
    void Button_SetType(const char* id, int type) override;
    void BonusFly_Show(int kind, int x, int y) override;
    void BonusFly_Move(int x, int y) override;
    void BonusFly_Hide() override;
    void QuestTimer_Show(float totalSeconds, float elapsedSeconds, bool bWarning) override;
    void Penguins_Spawn(int count) override;
    int Penguins_Count() override;
    void Penguins_Update() override;
    void Penguins_Celebrate() override;
    int Penguin_Release() override;
    void Penguin_Click(int index) override;
    int IceCube_Break() override;

private:
    int m_Penguins = 3;
};
