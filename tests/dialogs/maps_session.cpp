/*
 * Sets up LOGIC games on level files it writes itself, and routes four front end calls to the real
 * dialogs. SetUp swaps MapsFrontEnd into the world and fills the level list; tests then mark
 * levels solved, start a game and step the page selector through its animation.
 */
#include "tests/dialogs/maps_session.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "frontend/dialogs/vkt_logic_menu.h"
#include "frontend/dialogs/vkt_world_map.h"
#include "frontend/widgets/vkt_logic_buttons.h"
#include "game/board/vkt_game_field.h"
#include "game/world/vkt_callbacks.h"

namespace dialogtest {

namespace {

// A LOGIC level of a full board; its goal differs from level to level.
std::string LogicLevelFile(int index) {
    std::string bytes;
    AppendInt(&bytes, MODE_LOGIC);
    for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
        bytes.push_back(1);
        AppendInt(&bytes, 0);
        AppendInt(&bytes, place % 8);
    }
    // The goal comes before the starting board, and the order matters to the reader of the file.
    // For index 3, place 9 has goal (9 + 3) % 8 = 4 and starts as 9 % 8 = 1.
    for (int place = 0; place < VKT_BOARD_CELLS; ++place) AppendInt(&bytes, (place + index) % 8);
    for (int place = 0; place < VKT_BOARD_CELLS; ++place) AppendInt(&bytes, place % 8);
    return bytes;
}

std::string LevelName(int index) {
    char name[16];
    snprintf(name, sizeof name, "logic_%02d", index);
    return name;
}

}  // namespace

void MapsFrontEnd::Dialog_GameMap_Show() {
    // The base class still gets the call; the three overrides below bypass it. The leading ::
    // picks the free function, which this member's name would otherwise hide.
    RecordingFrontEnd::Dialog_GameMap_Show();
    ::Dialog_GameMap_Show(*g_pGameWorld);
}
void MapsFrontEnd::Dialog_LogicSolved_Show() { ::Dialog_LogicSolved_Show(*g_pGameWorld); }
void MapsFrontEnd::Dialog_GameMenuLogic_UpdateLevels() { ::Dialog_GameMenuLogic_UpdateLevels(*g_pGameWorld); }
void MapsFrontEnd::Dialog_GameMenuLogic_UpdatePages() { ::Dialog_GameMenuLogic_UpdatePages(*g_pGameWorld); }

void MapsSessionTest::SetUp() {
    GameSessionTest::SetUp();
    m_pWorld->SetFrontEnd(&m_MapsFrontEnd);
    std::filesystem::create_directories("Levels");
    std::vector<std::string>& list = m_pWorld->m_LevelLists[MODE_LOGIC];
    // Emptied first so that a name's place in the list equals its level index. Names from
    // kLevelFiles on get no file here.
    list.clear();
    for (int index = 0; index < VKT_LOGIC_LEVELS; ++index) {
        list.push_back(LevelName(index));
        if (index < kLevelFiles) zktest::WriteFile("Levels/" + LevelName(index) + ".lvl", LogicLevelFile(index));
    }
    WritePicture("gui\\btn_logic1_back.tga", 32, 32);
    WriteSkin("gui\\dlg_gamemenulogic");
}

void MapsSessionTest::TearDown() {
    // m_MapsFrontEnd is destroyed before the base class's members, so the world must let go of it
    // first.
    m_pWorld->SetFrontEnd(&m_FrontEnd);
    GameSessionTest::TearDown();
}

void MapsSessionTest::SetSolved(std::initializer_list<int> levels) {
    for (int level : levels) Profile().m_LogicSolved[level] = 1;
}

void MapsSessionTest::SetSolvedRange(int first, int last) {
    // Both ends count: 0 to 4 marks five levels. Flags already set stay set.
    for (int level = first; level <= last; ++level) Profile().m_LogicSolved[level] = 1;
}

void MapsSessionTest::StartLogic() { StartGame(MODE_LOGIC, false); }

void MapsSessionTest::FinishPageStep() {
    auto* pSelector = dynamic_cast<VKTButtonLogicTri*>(Find("DLG_GAMEMENULOGIC2_BUTTONTRI"));
    ASSERT_NE(pSelector, nullptr);
    // At most 40 frames of 0.05 s, two seconds in all, so a step that never ends fails the
    // assertion below instead of hanging the test.
    for (int frame = 0; frame < 40 && pSelector->IsStepping(); ++frame) {
        Tick(0.05f);
        m_Manager.Draw();
    }
    ASSERT_FALSE(pSelector->IsStepping());
}

}  // namespace dialogtest
