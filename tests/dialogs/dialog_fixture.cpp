/*
 * Drives dialogs in tests through simulated pointer input and timed ticks, and writes the level
 * files they need. Clicks by window id resolve to a screen point, then become a move, press and
 * release. Level files share one byte layout, built in memory and written once per listed name.
 */
#include "tests/dialogs/dialog_fixture.h"

#include <filesystem>
#include <vector>

#include "frontend/dialogs/vkt_main_menu.h"
#include "game/board/vkt_game_names.h"

namespace dialogtest {

void AppendInt(std::string* pBytes, int32_t value) {
    // Going through unsigned keeps the shifts well defined for negatives; the low byte goes first
    // on any host, so 258 becomes 2, 1, 0, 0.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) pBytes->push_back(static_cast<char>(bits >> shift));
}

void DialogTest::Click(const std::string& id) {
    ZKGUIWindow* pWindow = Find(id);
    // A failed assert returns from this function only, so the caller carries on.
    ASSERT_NE(pWindow, nullptr) << id;
    const ZKPoint at = pWindow->GetAbsolutePosition();
    const ZKPoint size = pWindow->GetSize();
    ClickAt(at.x + size.x / 2, at.y + size.y / 2);
}

void DialogTest::ClickAt(int x, int y) {
    MoveTo(x, y);
    Press();
    Release();
}

void MainMenuTest::SetUp() {
    DialogTest::SetUp();
    m_pWorld->Profiles().Add("ANNA");
    m_pWorld->Profiles().Select(0);
    Dialog_MainMenu_Show(*m_pWorld);
    zktest::TakeLogText();
}

void DialogTest::RunFade() {
    // The cap of 100 steps, 5 seconds at 0.05 each, makes a stuck fade fail instead of hanging.
    for (int frame = 0; frame < 100 && m_pWorld->Fade().IsFading(); ++frame) {
        Tick(0.05f);
        m_pWorld->Fade().Update(m_pWorld->m_Timer);
    }
    ASSERT_FALSE(m_pWorld->Fade().IsFading());
}

std::string DialogTest::LevelFileBytes(int mode, int ice, int (*kindAt)(int place)) {
    std::string level;
    AppendInt(&level, mode);
    if (mode == MODE_QUEST) AppendInt(&level, 0);
    for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
        level.push_back(IsLevelHole(place) ? 0 : 1);
        // A hole is just its zero byte, with no ice or kind after it.
        if (IsLevelHole(place)) continue;
        AppendInt(&level, ice);
        AppendInt(&level, kindAt(place));
    }
    for (int layout = 0; layout < 2 * VKT_BOARD_CELLS; ++layout) AppendInt(&level, VKT_KIND_EMPTY);
    return level;
}

void DialogTest::WriteLevels(int mode, int count) {
    const std::string level = LevelFileBytes(mode, 0, [](int) { return VKT_KIND_EMPTY; });
    std::filesystem::create_directories("Levels");
    std::vector<std::string>& list = m_pWorld->m_LevelLists[mode];
    list.clear();
    for (int index = 0; index < count; ++index) {
        // Indexed by mode, so mode must be 0 to 2.
        static const char* const kPrefixes[] = {"logic_", "quest_", "relax_"};
        list.push_back(kPrefixes[mode] + std::to_string(index));
        zktest::WriteFile("Levels/" + list.back() + ".lvl", level);
    }
}

}  // namespace dialogtest
