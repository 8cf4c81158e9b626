#include "tests/dialogs/dialog_fixture.h"

#include "frontend/dialogs/vkt_main_menu.h"

namespace dialogtest {

void DialogTest::Click(const std::string& id) {
    ZKGUIWindow* pWindow = Find(id);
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
    for (int frame = 0; frame < 100 && m_pWorld->Fade().IsFading(); ++frame) {
        Tick(0.05f);
        m_pWorld->Fade().Update(m_pWorld->m_Timer);
    }
    ASSERT_FALSE(m_pWorld->Fade().IsFading());
}

}  // namespace dialogtest
