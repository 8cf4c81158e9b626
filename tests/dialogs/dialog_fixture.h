#pragma once
// Dialogs over a world under test, driven by real clicks through the fake
// input (one event a frame) and drawn by the recording render system.
#include <cstdint>
#include <string>

#include "game/world/vkt_profile.h"
#include "tests/widgets/widget_fixture.h"

namespace dialogtest {

class DialogTest : public widgettest::WidgetTest {
protected:
    ZKGUIWindow* Find(const std::string& id) { return m_Manager.FindWindow(id); }
    // Move onto the middle of the window, press, release: a frame each.
    void Click(const std::string& id);
    void ClickAt(int x, int y);
    // Runs the fade to its end, with its action at full black.
    void RunFade();
    // The mode's level list of that many levels, each a file of a board
    // without ice or crystals whose two corner places (IsLevelHole) have no cell.
    void WriteLevels(int mode, int count);
    static bool IsLevelHole(int place) { return place == 0 || place == VKT_BOARD_CELLS - 1; }
    // A level file of the mode: every cell but the two holes, with that ice
    // and the crystal kindAt gives its place; no target or start layout.
    static std::string LevelFileBytes(int mode, int ice, int (*kindAt)(int place));
};

// A little-endian int as the level files hold it.
void AppendInt(std::string* pBytes, int32_t value);

// The main menu shown for the one player, "ANNA"; what was logged so far is dropped.
class MainMenuTest : public DialogTest {
protected:
    void SetUp() override;
};

}  // namespace dialogtest
