#pragma once
// The dialogs over a world under test, driven like a player: clicks land on
// the middle of a control, keys go to the topmost dialog as in the main menu,
// and what the dialogs ask of the other screens is counted.
#include <string>
#include <vector>

#include "game/world/vkt_logging_frontend.h"
#include "tests/widgets/widget_fixture.h"

namespace dialogtest {

class CountingFrontEnd : public VKTLoggingFrontEnd {
public:
    void MainMenu_Show() override { ++mainMenuShows; }
    void Dialog_InGameMenu_Show() override { ++inGameMenuShows; }

    int mainMenuShows = 0;
    int inGameMenuShows = 0;
};

class DialogPlayerTest : public widgettest::WidgetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ZKGUIWindow* Find(const std::string& id) { return m_Manager.FindWindow(id); }
    bool IsOpen(const std::string& id) { return Find(id) != nullptr; }
    bool IsEnabled(const std::string& id);
    std::string Caption(const std::string& id);
    // Moves onto the control, presses and releases, a frame apart.
    void ClickOn(const std::string& id);
    // Clicks a control at a point given in its own pixels, from its bottom left.
    void ClickAt(const std::string& id, int x, int y);
    // Types lower-case letters through the keyboard device.
    void Type(const std::string& letters);

    // The profiles as a fresh load of the profiles file finds them.
    struct SavedProfiles {
        bool loaded;
        std::vector<std::string> names;
        int current;
    };
    SavedProfiles ReadSavedProfiles();
    void MakeProfiles(const std::vector<std::string>& names, int current);

    CountingFrontEnd m_FrontEnd;
};

}  // namespace dialogtest
