/*
 * Runs the control factory functions against a fixture world and checks what they hand back. A
 * table of factories feeds one parameterized test, which creates each control at the same design
 * position on three screen sizes and compares its position and size with the expected scale. The
 * remaining tests cover what the table cannot: exact truncation, ids already taken, a check box
 * created checked, labels, and the shade. They all go through the fixture's world and window
 * manager, so the screen size has to be set before a control is created.
 */
#include <functional>

#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_controls.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "frontend/widgets/vkt_list_box.h"
#include "frontend/widgets/vkt_logic_buttons.h"
#include "tests/widgets/widget_fixture.h"

namespace widgettest {
namespace {

// Shared by the whole program run, so a test that reads it sets it to zero first.
int g_Changes = 0;
// Has the handler signature the factories accept; a call shows up as a higher g_Changes.
int CountChange(ZKGUIWindow*, int, int) {
    ++g_Changes;
    return 1;
}

typedef std::function<ZKGUIWindow*(VKTGameWorld&)> Factory;

// One table row. screen tells whether the control keeps growing on screens wider than 1024, and
// design is its expected size at 1024 x 768.
struct FactoryCase {
    const char* name;
    Factory make;
    bool screen;
    ZKPoint design;
};

// The explicit return type converts the factory's own widget pointer to ZKGUIWindow*, so that
// factories with different return types fit one table. The nullptr after the coordinates is the
// handler.
#define BUTTON(fn) [](VKTGameWorld& w) -> ZKGUIWindow* { return fn(w, nullptr, "C", "OK", 100, 200, nullptr); }
// For factories with one more integer argument. In the check box row that 1 is the initial checked
// state.
#define TYPED(fn) [](VKTGameWorld& w) -> ZKGUIWindow* { return fn(w, nullptr, "C", "OK", 100, 200, nullptr, 1); }

const FactoryCase kFactories[] = {
    {"ButtonSmall", BUTTON(Control_CreateButtonSmall), false, {137, 63}},
    {"ButtonSmallScreen", BUTTON(Control_CreateButtonSmallScreen), true, {137, 63}},
    {"ButtonBig", BUTTON(Control_CreateButtonBig), false, {255, 63}},
    {"ButtonBigScreen", BUTTON(Control_CreateButtonBigScreen), true, {255, 63}},
    {"ButtonArrow", TYPED(Control_CreateButtonArrow), false, {31, 31}},
    {"ButtonLogicLevel", BUTTON(Control_CreateButtonLogicLevel), true, {37, 37}},
    {"ButtonGameLogicMenu", BUTTON(Control_CreateButtonGameLogicMenu), true, {211, 64}},
    {"ButtonGameMenuHint", TYPED(Control_CreateButtonGameMenuHint), true, {127, 63}},
    {"ButtonBonusFly", TYPED(Control_CreateButtonBonusFly), true, {48, 48}},
    {"ButtonBonus", TYPED(Control_CreateButtonBonus), true, {45, 80}},
    {"ButtonMap", TYPED(Control_CreateButtonMap), true, {64, 64}},
    {"ButtonGameType", TYPED(Control_CreateButtonGameType), true, {255, 511}},
    {"CheckBox", TYPED(Control_CreateCheckBox), false, {190, 32}},
    {"EditProfileName",
     [](VKTGameWorld& w) -> ZKGUIWindow* { return Control_CreateEditProfileName(w, nullptr, "C", "", 100, 200); },
     false,
     {280, 40}},
    {"ListBox", [](VKTGameWorld& w) -> ZKGUIWindow* { return Control_CreateListBox(w, nullptr, "C", "", 100, 200); },
     false,
     {340, 150}},
    {"TrackBar", BUTTON(Control_CreateTrackBar), false, {210, 32}},
};
#undef BUTTON
#undef TYPED

// Smaller than, equal to and larger than the design screen.
struct Screen {
    int width, height;
};
// 1280 x 1024 scales by 1.25 across but by 1.333 down, so a factor applied to the wrong axis shows
// up there; the other two screens scale both axes equally.
const Screen kScreens[] = {{800, 600}, {1024, 768}, {1280, 1024}};

class FactoryTest : public WidgetTest, public ::testing::WithParamInterface<FactoryCase> {};

// The tolerance of 1.0 leaves room for fractions lost to truncation. A 137 wide screen-scaled
// button at 1280 gives 171.25 and may report 171. A world-scaled one at 1280 must stay at 100, 200
// with its design size, while at 800 both kinds shrink by 0.78125.
TEST_P(FactoryTest, PlacesAndSizesItsWidgetByItsScalingOnEveryScreen) {
    const FactoryCase& c = GetParam();
    for (const Screen& s : kScreens) {
        SetScreen(s.width, s.height);
        ZKGUIWindow* pWidget = c.make(*m_pWorld);
        ASSERT_NE(pWidget, nullptr);
        // Screen-scaled controls follow the screen past 1024; world-scaled ones stop there.
        const bool grows = c.screen || s.width < 1024;
        const double kx = grows ? s.width / 1024.0 : 1.0, ky = grows ? s.height / 768.0 : 1.0;
        const ZKPoint at = pWidget->GetPosition(), size = pWidget->GetSize();
        EXPECT_NEAR(at.x, 100 * kx, 1.0) << s.width;
        EXPECT_NEAR(at.y, 200 * ky, 1.0) << s.width;
        EXPECT_NEAR(size.x, c.design.x * kx, 1.0) << s.width;
        EXPECT_NEAR(size.y, c.design.y * ky, 1.0) << s.width;
        EXPECT_EQ(m_Manager.FindWindow("C"), pWidget);
        // The id has to be free again before the next screen size, because a factory returns null
        // for an id in use.
        ASSERT_TRUE(m_Manager.DestroyWindow("C"));
    }
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(EveryControlFactory, FactoryTest, ::testing::ValuesIn(kFactories),
                         [](const ::testing::TestParamInfo<FactoryCase>& info) { return info.param.name; });

// Pins the rounding that the tolerance above leaves open. 200 * 1024 / 768 is 266.67 and must give
// 266; 255 * 1.25 is 318.75 and must give 318; the list's 340 * 0.78125 is 265.6 and must give
// 265. Rounding to nearest would fail all three.
TEST_F(WidgetTest, ScalingsTruncateTheScreenProductsExactly) {
    SetScreen(1280, 1024);
    VKTButtonBig* pBig = Control_CreateButtonBigScreen(*m_pWorld, nullptr, "BIG", "OK", 100, 200, nullptr);
    VKTButtonSmall* pSmall = Control_CreateButtonSmallScreen(*m_pWorld, nullptr, "SMALL", "OK", 100, 200, nullptr);
    ASSERT_NE(pBig, nullptr);
    ASSERT_NE(pSmall, nullptr);
    EXPECT_EQ(pBig->GetPosition().x, 125);
    EXPECT_EQ(pBig->GetPosition().y, 266);
    EXPECT_EQ(pBig->GetSize().x, 318);
    EXPECT_EQ(pBig->GetSize().y, 84);
    EXPECT_EQ(pBig->GetTextSize(), 35) << "the big screen button's text follows the screen";
    EXPECT_EQ(pSmall->GetTextSize(), 28) << "the small one keeps at most its design size";
    SetScreen(800, 600);
    VKTListBox* pList = Control_CreateListBox(*m_pWorld, nullptr, "LIST", "", 100, 200);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetSize().x, 265);
    EXPECT_EQ(pList->GetRowHeight(), 21);
}

// The clash is by id alone: other control types are refused as well, and the first widget stays
// registered with its caption unchanged.
TEST_F(WidgetTest, TakenIdGivesNullAndLeavesTheFirstWidget) {
    VKTButtonSmall* pFirst = Control_CreateButtonSmall(*m_pWorld, nullptr, "DUP", "ONE", 0, 0, nullptr);
    EXPECT_EQ(Control_CreateButtonSmall(*m_pWorld, nullptr, "DUP", "TWO", 0, 0, nullptr), nullptr);
    EXPECT_EQ(Control_CreateNumberLabel(*m_pWorld, nullptr, "DUP", nullptr, 0, 0, 20), nullptr);
    EXPECT_EQ(Control_CreateStatic(*m_pWorld, nullptr, "DUP", "X", 0, 0, 20), nullptr);
    EXPECT_EQ(Control_CreateDialogDummy(*m_pWorld, "DUP", ""), nullptr);
    EXPECT_EQ(m_Manager.FindWindow("DUP"), pFirst);
    EXPECT_EQ(pFirst->GetCaption(), "ONE");
}

// Creating the box checked must set the state without reporting a change, otherwise building a
// page would fire its handlers.
TEST_F(WidgetTest, CheckBoxMadeCheckedShowsItsTickWithoutItsHandler) {
    g_Changes = 0;
    VKTCheckBox* pBox = Control_CreateCheckBox(*m_pWorld, nullptr, "CHECK", "MUSIC", 0, 0, CountChange, 1);
    ASSERT_NE(pBox, nullptr);
    EXPECT_TRUE(pBox->IsChecked());
    EXPECT_EQ(g_Changes, 0);
}

// At 1280 the factors differ between the factories: the number label and the screen static turn 20
// into 25 and the plain static keeps 20. Their width, by contrast, must equal that of a
// default-constructed ZKGUIStatic, which is why one is built for comparison instead of writing a
// number here.
TEST_F(WidgetTest, LabelsKeepTheirOwnSizeAndUseTheBaseFont) {
    SetScreen(1280, 1024);
    const int value = 5;
    VKTNumberLabel* pLabel = Control_CreateNumberLabel(*m_pWorld, nullptr, "NUM", &value, 100, 200, 20);
    ZKGUIStatic* pStatic = Control_CreateStatic(*m_pWorld, nullptr, "TEXT", "HELLO", 100, 200, 20);
    ZKGUIStatic* pScreen = Control_CreateStaticScreen(*m_pWorld, nullptr, "TEXT2", "HELLO", 100, 200, 20);
    VKTButtonLogicSmall* pTicks = Control_CreateButtonLogicSmall(*m_pWorld, nullptr, "TICKS", 100, 200);
    ASSERT_TRUE(pLabel && pStatic && pScreen && pTicks);
    const ZKGUIStatic plain;
    for (ZKGUIStatic* p : {static_cast<ZKGUIStatic*>(pLabel), pStatic, pScreen}) {
        EXPECT_EQ(p->GetSize().x, const_cast<ZKGUIStatic&>(plain).GetSize().x) << p->m_Name;
        EXPECT_EQ(p->GetFontName(), "FONT_BASE_1") << p->m_Name;
    }
    EXPECT_EQ(pLabel->GetTextSize(), 25);
    EXPECT_EQ(pLabel->GetPosition().x, 125);
    EXPECT_EQ(pStatic->GetTextSize(), 20);
    EXPECT_EQ(pStatic->GetPosition().x, 100);
    EXPECT_EQ(pScreen->GetTextSize(), 25);
    EXPECT_EQ(pTicks->GetSize().x, 10);
    EXPECT_EQ(pTicks->GetTextSize(), 52);
    EXPECT_EQ(pTicks->GetCaption(), "CAPTION NOT EXISTS");
}

// No position or size is passed in, so the 800 x 600 result has to come from the world's current
// screen. The hit test uses the centre of that screen.
TEST_F(WidgetTest, ShadeCoversTheScreenAndDrawsNothing) {
    SetScreen(800, 600);
    VKTDialogDummy* pShade = Control_CreateDialogDummy(*m_pWorld, "DLG_X_DUMMY", "");
    ASSERT_NE(pShade, nullptr);
    EXPECT_EQ(pShade->GetSize().x, 800);
    EXPECT_EQ(pShade->GetSize().y, 600);
    EXPECT_TRUE(Draws(DrawCalls(pShade)).empty());
    EXPECT_EQ(m_Manager.GetWindowAt(400, 300, false, false), nullptr) << "it swallows the mouse";
}

}  // namespace
}  // namespace widgettest
