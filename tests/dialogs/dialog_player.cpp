/*
 * Plays the user for dialog tests. SetUp hooks a counting front end to the world and puts it in
 * the main-menu state; the click helpers then turn a control's id into screen points for the
 * mouse. ReadSavedProfiles loads the file into a list of its own, so a test can tell what was
 * saved from what the world only holds in memory.
 */
#include "tests/dialogs/dialog_player.h"

#include <map>

#include "engine/core/zk_hooks.h"
#include "game/world/vkt_callbacks.h"

namespace dialogtest {

namespace {

int KeysToTop() { return 1; }

// Keyboard scan codes of the letters.
const std::map<char, int> kLetterKeys = {
    {'a', 30}, {'b', 48}, {'c', 46}, {'d', 32}, {'e', 18}, {'f', 33}, {'g', 34}, {'h', 35}, {'i', 23},
    {'j', 36}, {'k', 37}, {'l', 38}, {'m', 50}, {'n', 49}, {'o', 24}, {'p', 25}, {'q', 16}, {'r', 19},
    {'s', 31}, {'t', 20}, {'u', 22}, {'v', 47}, {'w', 17}, {'x', 45}, {'y', 21}, {'z', 44},
};

}  // namespace

void DialogPlayerTest::SetUp() {
    WidgetTest::SetUp();
    g_ZKGameHooks.pKeysToTopWindow = KeysToTop;
    m_pWorld->SetFrontEnd(&m_FrontEnd);
    m_pWorld->m_State = STATE_MAINMENU;
}

void DialogPlayerTest::TearDown() {
    m_pWorld->SetFrontEnd(nullptr);
    WidgetTest::TearDown();
}

// A missing control fails the test and also reads as disabled, so an expected false cannot pass
// quietly.
bool DialogPlayerTest::IsEnabled(const std::string& id) {
    ZKGUIWindow* pWindow = Find(id);
    EXPECT_NE(pWindow, nullptr) << id;
    return pWindow && pWindow->IsEnabled();
}

std::string DialogPlayerTest::Caption(const std::string& id) {
    ZKGUIWindow* pWindow = Find(id);
    EXPECT_NE(pWindow, nullptr) << id;
    return pWindow ? pWindow->GetCaption() : "";
}

// When the control is missing the assertion leaves only this helper; the calling test runs on with
// the failure recorded.
void DialogPlayerTest::ClickAt(const std::string& id, int x, int y) {
    ZKGUIWindow* pWindow = Find(id);
    ASSERT_NE(pWindow, nullptr) << id;
    const ZKPoint at = pWindow->GetAbsolutePosition();
    MoveTo(at.x + x, at.y + y);
    Press();
    Release();
}

void DialogPlayerTest::ClickOn(const std::string& id) {
    ZKGUIWindow* pWindow = Find(id);
    ASSERT_NE(pWindow, nullptr) << id;
    ClickAt(id, pWindow->GetSize().x / 2, pWindow->GetSize().y / 2);
}

// Anything but a to z, capitals and spaces included, makes at() throw std::out_of_range.
void DialogPlayerTest::Type(const std::string& letters) {
    for (char letter : letters) Key(kLetterKeys.at(letter));
}

DialogPlayerTest::SavedProfiles DialogPlayerTest::ReadSavedProfiles() {
    VKTProfiles profiles;
    SavedProfiles saved = {profiles.Load(VKT_PROFILES_FILE), {}, -1};
    for (int i = 0; i < profiles.Count(); ++i) saved.names.push_back(profiles.At(i).m_Name);
    saved.current = profiles.CurrentIndex();
    return saved;
}

// Adds to the names already there, so a loop over cases must empty the list first.
void DialogPlayerTest::MakeProfiles(const std::vector<std::string>& names, int current) {
    VKTProfiles& profiles = m_pWorld->Profiles();
    for (const std::string& name : names) profiles.Add(name);
    profiles.Select(current);
}

}  // namespace dialogtest
