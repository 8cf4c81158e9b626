/*
 * Runs the game's world in a real window with the clock, the random seeds and the working folder
 * under the test's control. SetUp points the engine's global singletons at the fixture's own
 * members and TearDown clears them, so code that reads those globals has to finish in between. A
 * test stores a player and starts the render system, then can go through EnterMenu and StartLevel
 * to RunFrame. Once its world is gone, ForgetWorld empties the managers the world used.
 */
#include "tests/screens/game_window_fixture.h"

#include <unistd.h>

#include <algorithm>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_startup_params.h"
#include "frontend/dialogs/vkt_game_start.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_profiles.h"
#include "host/system/fake/fake_system.h"
#include "tests/app/window_capture.h"
#include "tests/support/test_env.h"

namespace screenstest {

void GameWindowTest::SetUp() {
    m_OldDir = std::filesystem::current_path();
    // The process id keeps test programs that run at the same time out of each other's folders;
    // what an earlier process with the same id left is removed first.
    m_Dir = std::filesystem::temp_directory_path() / ("brindor_game_window." + std::to_string(getpid()));
    std::filesystem::remove_all(m_Dir);
    std::filesystem::create_directories(m_Dir);
    std::filesystem::current_path(m_Dir);
    zktest::CopyDataSet(BRINDOR_DATA);
    ZKStartupParams& params = *GetStartupParams();
    params.m_Caption = "Brindor screens window test";
    params.m_Width = kWidth;
    params.m_Height = kHeight;
    params.m_FullScreen = 0;
    params.m_ExclusiveMouse = 0;
    g_ZKSingletons.pDisplayModesManager = &m_Modes;
    g_ZKSingletons.pWindow = &m_Window;
    g_ZKSingletons.pFilesManager = &m_Files;
    g_ZKSingletons.pImageCodecManager = &m_Codecs;
    g_ZKSingletons.pGUIFontManager = &m_Fonts;
    g_ZKSingletons.pGUIManager = &m_GUI;
    g_pParticleManager = &m_Particles;
    m_CodecSet.RegisterWith(m_Codecs);
    ASSERT_TRUE(m_Window.Create(&params, &params));
    m_Window.Show();
}

void GameWindowTest::TearDown() {
    m_Window.Release();
    g_pParticleManager = nullptr;
    // Only the log and the startup parameters stay; the fixture's members and the test's render
    // system must not be reached through the globals after this.
    g_ZKSingletons = ZKEngineSingletons{GetLog(), nullptr, nullptr, GetStartupParams(), nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    // The process leaves the folder before deleting it, and the error code keeps a failed deletion
    // from throwing.
    std::filesystem::current_path(m_OldDir);
    std::error_code error;
    std::filesystem::remove_all(m_Dir, error);
}

void GameWindowTest::WritePlayer(const VKTProfile& player) {
    VKTProfiles profiles;
    profiles.Add(player.m_Name);
    // Current() has to be the entry just added before the whole profile is copied over it.
    profiles.Select(0);
    *profiles.Current() = player;
    zktest::WriteFile("Data/profiles.dat", profiles.Serialize());
}

void GameWindowTest::StartRender(ZKIRenderSystem* pRender) {
    host::fake::SetTimeMs(kStartMs);
    ZKCRandSeed(1);
    ZKSetRandom64State(1, 0);
    g_ZKSingletons.pRenderSystem = pRender;
    EXPECT_TRUE(pRender->Init());
    ZKSetDefaultRenderStates(pRender);
    pRender->OnWndResize();
}

void GameWindowTest::EnterMenu(VKTGameWorld& world) {
    world.Resources_Load();
    world.FrontEnd().MainMenu_Show();
    world.m_State = STATE_MAINMENU;
    ASSERT_TRUE(world.Profiles().Current());
    ASSERT_TRUE(GetGUIManager()->FindWindow("DLG_MAINMENU"));
}

void GameWindowTest::StartLevel(VKTGameWorld& world, int mode) {
    world.m_Mode = mode;
    world.m_bNewGame = 1;
    Game_Start();
    // The map closes, and the level plays, as the map's PLAY has them (its
    // ice cube left aside).
    if (mode == MODE_QUEST) {
        world.FrontEnd().Dialog_GameMap_Close();
        world.Run().SetPlace(RUN_IN_LEVEL);
    }
    ASSERT_EQ(world.m_State, STATE_GAME);
}

void GameWindowTest::RunFrame(VKTGameWorld& world) {
    // The clock moves before the update, so the picture shows the world 16 ms further on.
    host::fake::AdvanceTimeMs(kFrameMs);
    world.State_Update();
    world.State_Render();
}

void GameWindowTest::ForgetWorld() {
    g_pGameWorld = nullptr;
    m_GUI.Release();
    m_Particles.DestroyAll();
    m_Particles.ReleaseTextures();
    m_Fonts.Release();
}

void GameWindowTest::WritePicture(const std::string& path, const std::vector<unsigned char>& bottomUp) {
    // A full picture is 1024 * 768 * 3 = 2359296 bytes; with another size nothing is written.
    if (bottomUp.size() != size_t(kWidth) * kHeight * 3) return;
    std::vector<unsigned char> rows(bottomUp.size());
    const size_t rowBytes = size_t(kWidth) * 3;
    // Output row 0 takes input row 767, at byte 767 * 3072 = 2356224, and row 767 takes row 0.
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(&bottomUp[size_t(kHeight - 1 - y) * rowBytes], rowBytes, &rows[size_t(y) * rowBytes]);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (WritePng(path, kWidth, kHeight, rows)) std::printf("frame: %s\n", path.c_str());
}

}  // namespace screenstest
