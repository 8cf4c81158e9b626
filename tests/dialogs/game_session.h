#pragma once
// A game between the main menu and the board over a world under test: one
// profile, the menu built, a particle manager whose loads are logged, the
// music ids loaded, and a front end that records what the game asks of the
// screens other than these dialogs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_logging_frontend.h"
#include "tests/dialogs/dialog_fixture.h"

namespace dialogtest {

class RecordingFrontEnd : public VKTLoggingFrontEnd {
public:
    void Dialog_GameMap_Show() override {
        ++mapShows;
        if (onMapShow) onMapShow();
    }
    void Dialog_GameMap_Close() override { onMapClose ? onMapClose() : VKTLoggingFrontEnd::Dialog_GameMap_Close(); }
    void Dialog_Achievements_Show() override {
        onAchievements ? onAchievements() : VKTLoggingFrontEnd::Dialog_Achievements_Show();
    }
    void Dialog_LogicSolved_Show() override {
        onLogicSolved ? onLogicSolved() : VKTLoggingFrontEnd::Dialog_LogicSolved_Show();
    }
    void Dialog_InGameMenu_Show() override;
    void Dialog_InGameMenu_Close() override;
    void Game_Leave() override;
    void Game_LeaveUnloadableLevel() override;
    void Dialog_GameMenu_UpdateButtons() override;
    void Penguins_Spawn(int count) override;
    void Penguin_Click(int index) override {
        ++creatureClicks;
        VKTLoggingFrontEnd::Penguin_Click(index);
    }
    void QuestTimer_Show(float totalSeconds, float elapsedSeconds, bool) override {
        questSeconds = totalSeconds;
        questElapsed = elapsedSeconds;
    }

    int mapShows = 0;
    // Stand in for the screens (or reach the real ones) where a test needs them.
    std::function<void()> onMapShow, onMapClose, onAchievements, onLogicSolved;
    std::vector<int> spawns;
    int creatureClicks = 0;
    // What the countdown shows: the level's seconds and those gone.
    float questSeconds = 0.0f;
    float questElapsed = -1.0f;
};

class GameSessionTest : public DialogTest {
protected:
    void SetUp() override;
    void TearDown() override;

    VKTProfile& Profile() { return *m_pWorld->Profiles().Current(); }
    // Starts a game of the mode at full black: continued through the continue
    // dialog, or new; a mode without levels gets one (WriteLevels).
    void StartGame(int mode, bool bContinue, bool bEditor = false);
    // Leaves it through the fade the way the in-game menu's MAIN MENU does.
    void LeaveThroughMenu();
    // Ends the program as closing its window does; the world is gone after it.
    void CloseTheProgram();
    // Starts the program again on the files the close wrote (profiles and
    // scores) and the level lists it had, at the main menu.
    void ReopenTheProgram();
    // The current profile as "profiles.dat" holds it; false when the file
    // cannot be read.
    bool StoredProfile(VKTProfile* pProfile);
    // The scores "Data\Scores.dat" holds, highest first.
    std::vector<int> StoredScores();
    bool IsOpen(const std::string& id) { return Find(id) != nullptr; }
    // An empty particle system under the id: its load shows as one system.
    void WriteSnow(const char* id);
    int MusicPlays(const char* id);
    bool HasScore(int score) const;
    // Times the GUI drew the cursor since the last call.
    int CursorDraws();
    // Frames of the whole program (fade, board, clocks) over that time, 20 a second.
    void PlayFor(float seconds);

    RecordingFrontEnd m_FrontEnd;
    std::vector<std::string> m_ClosedLevelLists[4];
    VKTParticleManager m_Particles;
    VKTParticleManager* m_pSavedParticles = nullptr;
};

}  // namespace dialogtest
