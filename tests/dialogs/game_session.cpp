/*
 * Drives whole games through the real dialog and game functions, with fake time and sound behind
 * them. SetUp swaps in the fixture's own particle manager and front end and finishes at the main
 * menu; StartGame, PlayFor and LeaveThroughMenu then move a game along. CloseTheProgram must run
 * before ReopenTheProgram, which puts back the level lists kept in memory but reloads scores and
 * profiles from disk. The remaining helpers prepare a file or report what was stored, played or
 * drawn.
 */
#include "tests/dialogs/game_session.h"

#include <cstring>
#include <filesystem>

#include "frontend/dialogs/vkt_game_panel.h"
#include "frontend/dialogs/vkt_game_start.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_ingame_menu.h"
#include "frontend/dialogs/vkt_main_menu.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/world/vkt_callbacks.h"
#include "host/sound/fake/fake_sound.h"
#include "host/system/fake/fake_system.h"

namespace dialogtest {

namespace {

// Lives at file scope because the cursor callback is a plain function with no access to the
// fixture.
int s_CursorDraws = 0;
void CountCursor() { ++s_CursorDraws; }

}  // namespace


// The leading :: is needed in these forwarders: without it the name finds the member itself, so
// Game_Leave would recurse endlessly.
void RecordingFrontEnd::Dialog_InGameMenu_Show() { ::Dialog_InGameMenu_Show(*g_pGameWorld); }
void RecordingFrontEnd::Dialog_InGameMenu_Close() { ::Dialog_InGameMenu_Close(*g_pGameWorld); }
void RecordingFrontEnd::Game_Leave() { ::Game_Leave(); }
void RecordingFrontEnd::Game_LeaveUnloadableLevel() { ::Game_LeaveUnloadableLevel(); }
void RecordingFrontEnd::Dialog_GameMenu_UpdateButtons() { ::Dialog_GameMenu_UpdateButtons(*g_pGameWorld); }
void RecordingFrontEnd::Penguins_Spawn(int count) {
    spawns.push_back(count);
    VKTLoggingFrontEnd::Penguins_Spawn(count);
}

void GameSessionTest::SetUp() {
    DialogTest::SetUp();
    m_pSavedParticles = g_pParticleManager;
    g_pParticleManager = &m_Particles;
    m_pWorld->SetFrontEnd(&m_FrontEnd);
    m_pWorld->Profiles().Add("ANNA");
    m_pWorld->Profiles().Select(0);
    // A fresh profile's help pages would open over every game started here.
    VKTProfile& profile = Profile();
    profile.m_bLogicHelp = profile.m_bQuestHelp = profile.m_bRelaxHelp = 0;
    m_pWorld->m_State = STATE_MAINMENU;
    zktest::WriteFile("music.wav", "RIFF");
    for (const char* id : {"MUSIC_GAME", "MUSIC_MENU"}) {
        if (!g_SoundManager.FindMusic(id)) {
            ASSERT_TRUE(g_SoundManager.LoadMusic("music.wav", id));
        }
    }
    Dialog_MainMenu_Show(*m_pWorld);
    m_Manager.SetCursorDrawCallback(CountCursor);
    s_CursorDraws = 0;
}

void GameSessionTest::TearDown() {
    g_bEditorMode = 0;
    // The world is null here if the test ended after CloseTheProgram.
    if (m_pWorld) m_pWorld->SetFrontEnd(nullptr);
    m_Particles.DestroyAll();
    g_pParticleManager = m_pSavedParticles;
    DialogTest::TearDown();
}

void GameSessionTest::StartGame(int mode, bool bContinue, bool bEditor) {
    g_bEditorMode = bEditor ? 1 : 0;
    // Levels a test has already set up for this mode are kept.
    if (m_pWorld->m_LevelLists[mode].empty()) WriteLevels(mode, 1);
    m_pWorld->m_Mode = mode;
    m_pWorld->m_bNewGame = bContinue ? 0 : 1;
    Dialog_GameType_Show(*m_pWorld);
    if (bContinue) Dialog_Continue_Show(*m_pWorld);
    Game_Start();
}

void GameSessionTest::LeaveThroughMenu() {
    Dialog_InGameMenu_Show(*m_pWorld);
    Click("DLG_INGAMEMENU_BTN_MAINMENU");
    if (IsOpen("DLG_GAMESAVED_BTN_OK")) Click("DLG_GAMESAVED_BTN_OK");
    RunFade();
}


void GameSessionTest::PlayFor(float seconds) {
    // Each frame is 50 ms, so 20 make a second. Adding 0.5 rounds to the nearest frame: 0.15
    // seconds gives 3 even if the product falls just under 3, and 0.02 seconds gives none.
    for (int frame = 0; frame < static_cast<int>(seconds * 20.0f + 0.5f); ++frame) {
        m_TimeMs += 50;
        host::fake::SetTimeMs(m_TimeMs);
        m_pWorld->State_Update();
    }
}

void GameSessionTest::CloseTheProgram() {
    // Copied before shutdown, since the world is gone afterwards.
    for (int mode = 0; mode < 4; ++mode) m_ClosedLevelLists[mode] = m_pWorld->m_LevelLists[mode];
    GameShutdown(nullptr);
    m_pWorld = nullptr;
}

void GameSessionTest::ReopenTheProgram() {
    StartWorld();
    m_pWorld->SetFrontEnd(&m_FrontEnd);
    // Cleared so that later checks see only what happens after the restart.
    m_FrontEnd.spawns.clear();
    m_FrontEnd.mapShows = 0;
    for (int mode = 0; mode < 4; ++mode) m_pWorld->m_LevelLists[mode] = m_ClosedLevelLists[mode];
    m_pWorld->Scores().Load();
    ASSERT_TRUE(m_pWorld->Profiles().Load(VKT_PROFILES_FILE));
    m_pWorld->m_State = STATE_MAINMENU;
    Dialog_MainMenu_Show(*m_pWorld);
}

bool GameSessionTest::StoredProfile(VKTProfile* pProfile) {
    VKTProfiles onDisk;
    // Loads into a separate object, so the answer reflects the file and not the running world. On
    // failure *pProfile is left untouched.
    if (!onDisk.Load(VKT_PROFILES_FILE) || onDisk.CurrentIndex() < 0) return false;
    *pProfile = onDisk.At(onDisk.CurrentIndex());
    return true;
}

std::vector<int> GameSessionTest::StoredScores() {
    const std::string bytes = zktest::ReadFile("Data/Scores.dat");
    std::vector<int> scores;
    // A trailing partial record is ignored.
    for (size_t at = 0; at + sizeof(VKTScoreEntry) <= bytes.size(); at += sizeof(VKTScoreEntry)) {
        int32_t score = 0;
        memcpy(&score, bytes.data() + at, sizeof(score));
        // Inserting at the front reverses file order: records 10, 20, 30 come back as 30, 20, 10.
        scores.insert(scores.begin(), score);
    }
    return scores;
}

void GameSessionTest::WriteSnow(const char* id) {
    std::filesystem::create_directories("Data/ps");
    zktest::WriteFile(std::string("Data/ps/") + id, "");
}

int GameSessionTest::MusicPlays(const char* id) {
    const VKTSoundEntry* pEntry = g_SoundManager.FindMusic(id);
    if (!pEntry) return 0;
    // The trailing space ends the number, so sample 1 is not confused with sample 12.
    return host::fake::CountSoundCalls("Play " + std::to_string(pEntry->m_SampleId) + " ");
}

bool GameSessionTest::HasScore(int score) const {
    for (int place = 0; place < VKT_SCORE_COUNT; ++place) {
        if (m_pWorld->Scores().Entry(place).m_Score == score) return true;
    }
    return false;
}

int GameSessionTest::CursorDraws() {
    // Reset first, so the result covers this one Draw.
    s_CursorDraws = 0;
    m_Manager.Draw();
    return s_CursorDraws;
}

}  // namespace dialogtest
