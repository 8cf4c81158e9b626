#pragma once
// Dialogs over a world under test, driven by real clicks through the fake
// input (one event a frame) and drawn by the recording render system.
#include <string>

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
};

// The main menu shown for the one player, "ANNA"; what was logged so far is dropped.
class MainMenuTest : public DialogTest {
protected:
    void SetUp() override;
};

}  // namespace dialogtest
