#pragma once
// A game over the world under test whose front end reaches the world map,
// the LOGIC menu and the help pages themselves, with LOGIC levels written as
// files: three pages of real levels in a list of a hundred names.
#include <string>

#include "game/board/vkt_game_field.h"
#include "tests/dialogs/game_session.h"

namespace dialogtest {

class MapsFrontEnd : public RecordingFrontEnd {
public:
    void Dialog_GameMap_Show() override;
    void Dialog_LogicSolved_Show() override;
    void Dialog_GameMenuLogic_UpdateLevels() override;
    void Dialog_GameMenuLogic_UpdatePages() override;
};

class MapsSessionTest : public GameSessionTest {
protected:
    static const int kLevelFiles = 15;

    void SetUp() override;
    void TearDown() override;
    void SetSolved(std::initializer_list<int> levels);
    void SetSolvedRange(int first, int last);
    void StartLogic();
    // Frames of the given length until the page selector's step has ended.
    void FinishPageStep();
    int LevelIndex() const { return m_pWorld->m_pField->m_LevelIndex; }

    MapsFrontEnd m_MapsFrontEnd;
};

}  // namespace dialogtest
