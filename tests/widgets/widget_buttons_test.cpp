/*
 * Checks the game's buttons, check box, coins and colour bar by the render calls they make. A test
 * writes the skins it needs, attaches a widget, drives it through its own event handlers and
 * compares the recorded calls as text. A picture's cell in its texture tells which state was
 * drawn. The last two tests put a board of their own into the shared world to see a flying bonus
 * button start and end the board's glow.
 */
#include <functional>

#include "engine/render/zk_gui_font.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_quiet_board_host.h"
#include "game/particles/vkt_particle_system.h"
#include "tests/widgets/widget_fixture.h"

namespace widgettest {
namespace {

// The cell ("[u1,v1,u2,v2]") of every textured rectangle drawn.
std::vector<std::string> Cells(const std::vector<std::string>& calls) {
    // A search from the right limited to position 0 is a "starts with" test, so other calls are
    // skipped. The cut runs from '[' to ']' with both kept: a call holding ",[0,0,1,1],0)" gives
    // "[0,0,1,1]".
    std::vector<std::string> cells;
    for (const std::string& call : calls) {
        if (call.rfind("DrawTexturedRect(", 0) != 0) continue;
        cells.push_back(call.substr(call.find('['), call.find(']') - call.find('[') + 1));
    }
    return cells;
}

std::vector<std::string> Texts(const std::vector<std::string>& calls) {
    // Whole calls are kept in drawing order, outline passes included. A caption drawn with its
    // four outline passes therefore gives five entries, the caption itself at index 4.
    std::vector<std::string> texts;
    for (const std::string& call : calls) {
        if (call.rfind("DrawText(", 0) == 0) texts.push_back(call);
    }
    return texts;
}

// Puts a button into a state through its own event handlers.
void SetState(ZKGUIButton* pButton, bool pressed, bool over, bool enabled) {
    // The press is sent even without a hover, so a case can hold the button down with the mouse
    // elsewhere. Enable comes last: a disabled case is a button switched off while already hovered
    // or held.
    if (over) pButton->OnMouseEnter(0, 0);
    if (pressed) pButton->OnLButtonDown(1, 1);
    pButton->Enable(enabled);
}

// One combination of inputs and the row of the skin expected for it, where row 0 is the quarter
// with the highest v.
struct StateCase {
    bool pressed, over, enabled;
    int row;
};

TEST_F(WidgetTest, ButtonStateRowFollowsHoverPressAndEnable) {
    WriteSkin("gui\\btn_big");
    // Row 0 is normal, 1 hovered, 2 pressed and 3 disabled. The last three cases fix the
    // precedence: a hover does not show on a disabled button, a press under the mouse shows even
    // on a disabled one, and a press without the hover draws as normal.
    const StateCase cases[] = {{false, false, true, 0}, {false, true, true, 1}, {true, true, true, 2},
                               {false, false, false, 3}, {false, true, false, 3}, {true, true, false, 2},
                               {true, false, true, 0}};
    int n = 0;
    for (const StateCase& c : cases) {
        auto* pButton = Attach(new VKTButtonBig, "BTN" + std::to_string(n++), 0, 0);
        SetState(pButton, c.pressed, c.over, c.enabled);
        // Each row is a quarter of the texture, counted down from v = 1: row 2 gives 0.25 to 0.5,
        // so the expected cell is "[0,0.25,1,0.5]".
        const float v1 = 0.75f - 0.25f * c.row, v2 = 1.0f - 0.25f * c.row;
        char cell[64];
        std::snprintf(cell, sizeof(cell), "[0,%g,1,%g]", v1, v2);
        EXPECT_EQ(Cells(DrawCalls(pButton)), std::vector<std::string>{cell})
            << "pressed " << c.pressed << " over " << c.over << " enabled " << c.enabled;
    }
}

// One kind of button: how to make it, the type to set, the skin file and texture id it should use,
// its size, and its cells at rest and under the mouse. The cells are compared as text, so they
// have to be spelt exactly as they are recorded.
struct CellCase {
    const char* name;
    std::function<VKTSkinnedButton*()> make;
    int type;
    const char* base;
    const char* id;
    ZKPoint size;
    const char* normal;
    const char* hover;
};

template <class T>
std::function<VKTSkinnedButton*()> Maker() {
    // The table holds factories rather than buttons, so each test run makes a new widget when it
    // needs one. The new T is handed back as a pointer to the common base class.
    return [] { return new T; };
}

// Skins are laid out differently. For an arrow the type picks the row and the hover the next
// column: type 3 goes from "[0,0,0.25,0.25]" to "[0.25,0,0.5,0.25]". The small button moves down a
// row instead, and the flying bonus shows its whole picture in both states.
const CellCase kCells[] = {
    {"ArrowLeft", Maker<VKTButtonArrow>(), 0, "gui\\btn_arrow", "VKTBTN_ARROW_TEX", {31, 31}, "[0,0.75,0.25,1]",
     "[0.25,0.75,0.5,1]"},
    {"ArrowDown", Maker<VKTButtonArrow>(), 3, "gui\\btn_arrow", "VKTBTN_ARROW_TEX", {31, 31}, "[0,0,0.25,0.25]",
     "[0.25,0,0.5,0.25]"},
    {"Small", Maker<VKTButtonSmall>(), 0, "gui\\btn_small", "VKTBTN_SMALL_TEX", {137, 63}, "[0,0.75,0.539062,1]",
     "[0,0.5,0.539062,0.75]"},
    {"GameLogicMenu", Maker<VKTButtonGameLogicMenu>(), 0, "gui\\btn_gamelogicmenu", "VKTBTN_GAMELOGICMENU_TEX",
     {211, 64}, "[0.101562,0.75,0.929688,1]", "[0.101562,0.5,0.929688,0.75]"},
    {"GameMenuHintRight", Maker<VKTButtonGameMenuHint>(), 1, "gui\\btn_gamemenuhint", "VKTBTN_GAMEMENUHINT_TEX",
     {127, 63}, "[0.5,0.75,1,1]", "[0.5,0.5,1,0.75]"},
    {"GameTypeQuest", Maker<VKTButtonGameType>(), 1, "gui\\btn_gametype_quest", "VKTBTN_GAMETYPE_QUEST_TEX",
     {255, 511}, "[0,0,0.5,1]", "[0.5,0,1,1]"},
    {"MapYellow", Maker<VKTButtonMap>(), 0, "gui\\btn_map_yellow", "VKT_BTN_MAP_YELLOW", {64, 64}, "[0,0.5,0.5,1]",
     "[0.5,0.5,1,1]"},
    {"BonusFly", Maker<VKTButtonBonusFly>(), 2, "items\\bonuses\\bonus_03", "VKT_BONUS_03", {48, 48}, "[0,0,1,1]",
     "[0,0,1,1]"},
};

class ButtonCellTest : public WidgetTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(ButtonCellTest, DrawsTheCellOfItsStateFromItsSkinAndEndsWhite) {
    const CellCase& c = GetParam();
    WriteSkin(c.base);
    // The game type, map and flying bonus cases draw one picture out of several, so a sibling of
    // each is on disk too. For the game type cards, the sharing test further down shows that the
    // family is loaded as a whole.
    WriteSkin("gui\\btn_gametype_logic");
    WriteSkin("gui\\btn_map_red");
    WriteSkin("items\\bonuses\\bonus_01");
    VKTSkinnedButton* pButton = Attach(c.make(), "BTN", 40, 50);
    pButton->SetType(c.type);
    EXPECT_EQ(pButton->GetSize().x, c.size.x);
    EXPECT_EQ(pButton->GetSize().y, c.size.y);

    std::vector<std::string> calls = DrawCalls(pButton);
    const std::string label = TextureLabel(VKT_TEXTURES_GAME, c.id);
    // Without a label the expected rectangle below could not be built, so the test ends here.
    ASSERT_FALSE(label.empty());
    // The corners are absolute: a 31 by 31 arrow at 40,50 has to reach 71,81.
    const std::string rect = "DrawTexturedRect(" + label + ",40,50," + std::to_string(40 + c.size.x) + "," +
                             std::to_string(50 + c.size.y) + "," + c.normal + ",0)";
    ASSERT_FALSE(Draws(calls).empty());
    EXPECT_EQ(Draws(calls)[0], rect);
    // The colour is renderer state; one left behind would tint whatever is drawn next without
    // setting its own.
    EXPECT_EQ(calls.back(), "SetColor(#FFFFFFFF)");
    pButton->OnMouseEnter(0, 0);
    calls = DrawCalls(pButton);
    EXPECT_EQ(Cells(calls)[0], c.hover);
    EXPECT_EQ(calls.back(), "SetColor(#FFFFFFFF)");
}

INSTANTIATE_TEST_SUITE_P(EverySkinnedButton, ButtonCellTest, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<CellCase>& info) { return info.param.name; });

TEST_F(WidgetTest, CaptionStandsLeftOfCentreAndMovesWithThePress) {
    WriteSkin("gui\\btn_big");
    WriteSkin("gui\\btn_small");
    const struct {
        VKTSkinnedButton* pButton;
        int width, shift;
    } cases[] = {{Attach(new VKTButtonBig, "BIG", 100, 200), 255, 7},
                 {Attach(new VKTButtonSmall, "SMALL", 100, 200), 137, 5}};
    ZKGUIFont* pFont = m_Fonts.GetFont("FONT_BASE_1");
    // The width has to be measured at size 28, the size the captions are drawn in, or the expected
    // x would be off.
    pFont->SetSize(28);
    const float width = float(pFont->GetTextWidth("PLAY"));
    for (const auto& c : cases) {
        c.pButton->SetCaption("PLAY");
        // The caption is centred and then moved left by the shift. For the big button that is 100
        // + 127.5 - half the text's width - 7.
        const float x = 100 + c.width * 0.5f - width * 0.5f - c.shift;
        // Integer division: 200 + 31 - 14 = 217. The text is expected at 220 at rest and at 218
        // when pressed, so a press moves it two units in x and two back in y.
        const int y = 200 + 63 / 2 - 28 / 2;
        char text[96];
        std::snprintf(text, sizeof(text), "DrawText(FONT_BASE_1,28,%g,%g,\"PLAY\")", x, float(y + 3));
        std::vector<std::string> texts = Texts(DrawCalls(c.pButton));
        // Four outline passes come before the caption; the position checked is that of the last
        // call.
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[4], text);
        c.pButton->OnMouseEnter(0, 0);
        c.pButton->OnLButtonDown(1, 1);
        std::snprintf(text, sizeof(text), "DrawText(FONT_BASE_1,28,%g,%g,\"PLAY\")", x + 2, float(y + 1));
        texts = Texts(DrawCalls(c.pButton));
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[4], text);
    }
    EXPECT_EQ(pFont->GetSize(), 28) << "the font's size is put back";
}

TEST_F(WidgetTest, CaptionIsOutlinedInBlackAndGreyWhenDisabled) {
    WriteSkin("gui\\btn_small");
    // The caption is made of printf conversions, so passing it on as a format string would change
    // the text or write through a missing argument.
    auto* pButton = Attach(new VKTButtonSmall, "SMALL", 0, 0, -1, -1, nullptr, "%s%n");
    pButton->Enable(false);
    const std::vector<std::string> calls = DrawCalls(pButton);
    std::vector<std::string> colours;
    for (const std::string& call : calls) {
        if (call.rfind("SetColor", 0) == 0) colours.push_back(call);
    }
    // White for the skin, black for each of the four outline passes, grey for the disabled
    // caption, and white again at the end.
    const std::vector<std::string> expected = {"SetColor(#FFFFFFFF)", "SetColor(#000000FF)", "SetColor(#000000FF)",
                                               "SetColor(#000000FF)", "SetColor(#000000FF)", "SetColor(#C4C4C4FF)",
                                               "SetColor(#FFFFFFFF)"};
    EXPECT_EQ(colours, expected);
    EXPECT_NE(Texts(calls)[4].find("\"%s%n\""), std::string::npos) << "the caption is never a format";
}

TEST_F(WidgetTest, RedMapButtonBlinksEveryHalfSecondOfDrawnTimeAndYellowNever) {
    WriteSkin("gui\\btn_map_red");
    WriteSkin("gui\\btn_map_yellow");
    auto* pRed = Attach(new VKTButtonMap, "RED", 0, 0);
    auto* pYellow = Attach(new VKTButtonMap, "YELLOW", 100, 0);
    // Type 0 is the yellow button; the other one keeps its default type, which draws the red skin.
    pYellow->SetType(0);
    std::vector<std::string> red, yellow;
    for (int frame = 0; frame < 4; ++frame) {
        // Drawn time reaches 0.3, 0.6, 0.9 and 1.2 s. The half-second marks at 0.5 and 1.0 fall
        // before the second and the fourth frame, hence row0, row3, row3, row0.
        Tick(0.3f);
        red.push_back(Cells(DrawCalls(pRed))[0]);
        yellow.push_back(Cells(DrawCalls(pYellow))[0]);
    }
    const std::string row0 = "[0,0.5,0.5,1]", row3 = "[0.5,0,1,0.5]";
    EXPECT_EQ(red, (std::vector<std::string>{row0, row3, row3, row0}));
    EXPECT_EQ(yellow, (std::vector<std::string>{row0, row0, row0, row0}));
    pRed->OnMouseEnter(0, 0);
    pRed->OnLButtonDown(1, 1);
    EXPECT_EQ(Cells(DrawCalls(pRed))[0], "[0,0,0.5,0.5]") << "pressed under the mouse";
}

TEST_F(WidgetTest, BonusButtonIsDarkWhileThePlayerHasNoneOfItsKind) {
    // A skin for each of the five kinds, though the button under test is set to type 2.
    for (int i = 1; i <= 5; ++i) WriteSkin("gui\\btn_bonus_0" + std::to_string(i));
    m_pWorld->Profiles().Add("ANNA");
    // A profile has to be selected before Current() is dereferenced on the next line.
    m_pWorld->Profiles().Select(0);
    VKTProfile& profile = *m_pWorld->Profiles().Current();
    auto* pButton = Attach(new VKTButtonBonus, "BONUS", 0, 0);
    pButton->SetType(2);
    // The states lie side by side, 0.25 apart in u: dark, normal, hovered, pressed. With a count
    // of 0 the dark cell is expected even under a pressed mouse.
    const struct {
        int count;
        bool over, pressed;
        const char* cell;
    } cases[] = {{0, true, true, "[0,0.367188,0.179688,1]"},   {1, false, false, "[0.25,0.367188,0.429688,1]"},
                 {1, true, false, "[0.5,0.367188,0.679688,1]"}, {3, true, true, "[0.75,0.367188,0.929688,1]"}};
    for (const auto& c : cases) {
        profile.m_Bonuses[2] = c.count;
        if (c.over) pButton->OnMouseEnter(0, 0);
        if (c.pressed) pButton->OnLButtonDown(1, 1);
        EXPECT_EQ(Cells(DrawCalls(pButton))[0], c.cell) << c.count;
        // Ends the hover before the next case. The third case expects the plain hovered cell, so
        // no press from the first may survive until then.
        pButton->OnMouseLeave(0, 0);
    }
}

TEST_F(WidgetTest, SkinsAreSharedAndAFamilyLoadsOnlyWhenItsFirstIdIsMissing) {
    WriteSkin("gui\\btn_small");
    DrawCalls(Attach(new VKTButtonSmall, "A", 0, 0));
    DrawCalls(Attach(new VKTButtonSmall, "B", 0, 0));
    // Two buttons of one kind have drawn, yet there is one texture: the second found the first
    // one's by its id.
    EXPECT_EQ(TextureCount(), 1);

    WriteSkin("gui\\btn_gametype_logic");
    WriteSkin("gui\\btn_gametype_quest");
    WriteSkin("gui\\btn_gametype_relax");
    auto* pRelax = Attach(new VKTButtonGameType, "RELAX", 0, 0);
    pRelax->SetType(2);
    EXPECT_EQ(Draws(DrawCalls(pRelax)).size(), 1u);
    // One small skin from above plus the three game type skins, although only the relax card was
    // drawn.
    EXPECT_EQ(TextureCount(), 4) << "the whole family is made at once";
    // Removes the third id of the family and leaves the first. The first is what decides about
    // loading, so the relax card stays without a picture and the count stays at 3.
    m_pWorld->Textures().Unload(VKT_TEXTURES_GAME, "VKTBTN_GAMETYPE_RELAX_TEX");
    EXPECT_TRUE(Draws(DrawCalls(pRelax)).empty()) << "a present first id loads none of the others";
    EXPECT_EQ(TextureCount(), 3);
}

TEST_F(WidgetTest, MissingSkinDrawsNothingAndIsLoggedOnce) {
    auto* pButton = Attach(new VKTButtonSmall, "SMALL", 0, 0, -1, -1, nullptr, "OK");
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(Draws(DrawCalls(pButton)).empty());
    const std::string log = zktest::TakeLogText();
    const std::string line = "Can't load gui\\btn_small.jpg";
    ASSERT_NE(log.find(line), std::string::npos);
    // The first and the last match are at the same position, so the line occurs exactly once in
    // three frames.
    EXPECT_EQ(log.find(line), log.rfind(line)) << "logged once, not once a frame";
}

// The description line runs under the neighbouring cards, so it is drawn after
// every card of the screen, at one screen height whichever card is hovered.
TEST_F(WidgetTest, TheHoveredCardsDescriptionIsDrawnAfterAllCardsAtOneScreenHeight) {
    const char* bases[] = {"gui\\btn_gametype_logic", "gui\\btn_gametype_quest", "gui\\btn_gametype_relax"};
    for (const char* base : bases) WriteSkin(base);
    SetScreen(800, 600);
    auto* pScreen = Attach(new VKTDialogGameType, "DLG_GAMETYPE", 0, 0);
    VKTButtonGameType* cards[3];
    for (int type = 0; type < 3; ++type) {
        // The cards are children of the dialog, at x 0, 250 and 500, so drawing the dialog draws
        // them too and shows the order between cards and description.
        cards[type] = Attach(new VKTButtonGameType, "TYPE" + std::to_string(type), 250 * type, 100, -1, -1, pScreen);
        cards[type]->SetType(type);
    }
    // The start of the description's position for each card. The y is 101 in all three, which is
    // the common screen height; the x is further right for the first card.
    const char* expected[] = {"160,101", "46,101", "46,101"};
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(type);
        cards[type]->OnMouseEnter(0, 0);
        const std::vector<std::string> draws = Draws(DrawCalls(pScreen));
        ASSERT_EQ(draws.size(), 3u + 5u) << "three cards, then four outline passes and the text";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(draws[i].find("DrawTexturedRect("), 0u) << draws[i];
        // Matches the beginning of the call, so the description's wording is left open.
        EXPECT_EQ(draws.back().find(std::string("DrawText(FONT_BASE_1,25,") + expected[type]), 0u) << draws.back();
        // Without this the previous card would still be hovered when the next one is entered.
        cards[type]->OnMouseLeave(0, 0);
    }
    EXPECT_EQ(Draws(DrawCalls(pScreen)).size(), 3u) << "no card hovered, no description";
}

TEST_F(WidgetTest, CheckBoxShowsItsTickWhenChecked) {
    WriteSkin("gui\\checkbox");
    auto* pBox = Attach(new VKTCheckBox, "CHECK", 10, 10, -1, -1, nullptr, "MUSIC");
    // Unchecked, the box is a single rectangle; checked, it uses a different box cell and a second
    // rectangle for the tick.
    EXPECT_EQ(Cells(DrawCalls(pBox)), std::vector<std::string>{"[0.382812,0.546875,0.640625,1]"});
    pBox->SetChecked(1);
    pBox->OnMouseEnter(0, 0);
    const std::vector<std::string> calls = DrawCalls(pBox);
    EXPECT_EQ(Cells(calls),
              (std::vector<std::string>{"[0.382812,0.09375,0.640625,0.546875]", "[0,0.34375,0.382812,1]"}));
    // The tick is larger than the box: with the control at 10,10 it starts 5 units before the
    // corner and ends at x 58, which is 48 past it.
    EXPECT_EQ(Draws(calls)[1], "DrawTexturedRect(" + TextureLabel(VKT_TEXTURES_GAME, "VKTCHECKBOX_TEX") +
                                  ",5,5,58,51,[0,0.34375,0.382812,1],0)");
    EXPECT_EQ(calls.back(), "SetColor(#FFFFFFFF)");
}

// The tick reaches 48 layout units right of the box's corner; a caption nearly
// as wide as the control (as "DIRECTX" is in the options dialog) never starts
// under it.
TEST_F(WidgetTest, CheckBoxCaptionStartsRightOfTheTick) {
    WriteSkin("gui\\checkbox");
    auto* pBox = Attach(new VKTCheckBox, "CHECK", 10, 10, 350, 32, nullptr, "DIRECTX");
    pBox->SetChecked(1);
    const std::vector<std::string> texts = Texts(DrawCalls(pBox));
    ASSERT_EQ(texts.size(), 1u);
    const std::string prefix = "DrawText(FONT_BASE_1,28,";
    ASSERT_EQ(texts[0].find(prefix), 0u) << texts[0];
    // The number after the prefix is the caption's x, and stod stops at the comma behind it. The
    // caption has to start at 58 or beyond, where the tick ends.
    EXPECT_GE(std::stod(texts[0].substr(prefix.size())), 10 + 48) << texts[0];
}

TEST_F(WidgetTest, CoinsTurnFiveFramesASecond) {
    WriteSkin("gui\\money");
    auto* pCoin = Attach(new VKTMoneyCoins, "COIN", 0, 0);
    pCoin->m_Kind = 1;
    std::vector<std::string> cells;
    // At five frames a second a step takes 0.2 s. After 0.15 s the coin is on frame 0; after 0.65
    // s it moves one step and keeps 0.45 s; the third draw, with no time added, spends another 0.2
    // s of that and reaches frame 2.
    for (float seconds : {0.15f, 0.5f, 0.0f}) {
        Tick(seconds);
        cells.push_back(Cells(DrawCalls(pCoin))[0]);
    }
    // A long frame advances one step only; the rest carries over.
    EXPECT_EQ(cells, (std::vector<std::string>{"[0,0.5,0.125,0.75]", "[0.125,0.5,0.25,0.75]", "[0.25,0.5,0.375,0.75]"}));
    // The coins' texture belongs to the dialog set, not to the game set the buttons use.
    EXPECT_FALSE(TextureLabel(VKT_TEXTURES_DIALOG, "VKT_MONEYCOINS_TEX").empty());
}

TEST_F(WidgetTest, ColorBarDrawsWithTexturingOffAndLeavesItOn) {
    auto* pBar = Attach(new VKTColorBar, "BAR", 0, 0, 100, 10);
    // Only the first colour is set; the second stays at its default, the white in the expected
    // gradient.
    pBar->m_Color1 = ZKColor(255, 0, 0, 255);
    const std::vector<std::string> calls = DrawCalls(pBar);
    // The order matters: the gradient has to fall between the two switches, since texturing left
    // off would spoil the textured widgets drawn later.
    const std::vector<std::string> expected = {"DisableTexturing", "DrawGradientRect(0,0,100,10,#FF0000FF,#FFFFFFFF,1,0)",
                                               "EnableTexturing", "SetColor(#FFFFFFFF)"};
    EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace widgettest

namespace widgettest {
namespace {

TEST_F(WidgetTest, HidingAMarkedFlyingBonusLetsTheBoardsGlowRunOut) {
    VKTQuietBoardHost host(MODE_QUEST);
    VKTGameField field(&host);
    VKTParticleSystem glow;
    // A negative lifetime stands for a glow still running; hiding the marked button has to turn it
    // into 0.
    glow.SetLifetime(-1.0f);
    field.m_pBonusButtonEffect = &glow;
    VKTGameField* pOwnField = m_pWorld->m_pField;  // the world's own board, back after the test
    m_pWorld->m_pField = &field;
    auto* pPlain = Attach(new VKTButtonBonusFly, "FLY1", 0, 0);
    pPlain->Hide();
    EXPECT_FLOAT_EQ(glow.GetLifetime(), -1.0f) << "an unmarked button leaves the glow alone";
    auto* pMarked = Attach(new VKTButtonBonusFly, "FLY2", 0, 0);
    pMarked->SetMarked(1);
    pMarked->Hide();
    EXPECT_FALSE(pMarked->IsVisible());
    EXPECT_FLOAT_EQ(glow.GetLifetime(), 0.0f);
    pMarked->Show();
    EXPECT_TRUE(pMarked->IsVisible());
    // The glow is a local and is destroyed before the field, so the field must let go of it first.
    // The world in turn must not keep a pointer to this local field.
    field.m_pBonusButtonEffect = nullptr;
    m_pWorld->m_pField = pOwnField;
}

}  // namespace
}  // namespace widgettest

namespace widgettest {
namespace {

// A board host whose effects are real systems, their loads recorded by id.
class GlowHost : public VKTQuietBoardHost {
public:
    GlowHost() : VKTQuietBoardHost(MODE_RELAX) {}
    VKTParticleSystem* Effect_Load(const char* id) override {
        m_Loads.push_back(id);
        // Made with new and handed to the caller; Effect_Destroy is the matching delete.
        return new VKTParticleSystem;
    }
    void Effect_Destroy(VKTParticleSystem* pSystem) override { delete pSystem; }
    std::vector<std::string> m_Loads;
};

TEST_F(WidgetTest, ShowingAMarkedFlyingBonusStartsTheBoardsGlow) {
    GlowHost host;
    VKTGameField field(&host);
    // The world's own board comes back however the test ends.
    struct BoardSwap {
        VKTGameWorld* pWorld;
        VKTGameField* pOwn;
        // The swap is declared after the field and so is destroyed before it: the world has its
        // own board back while the test's board still exists. This also covers the early return of
        // a failed ASSERT.
        ~BoardSwap() { pWorld->m_pField = pOwn; }
    } swap{m_pWorld, m_pWorld->m_pField};
    m_pWorld->m_pField = &field;
    auto* pPlain = Attach(new VKTButtonBonusFly, "FLY1", 0, 0);
    pPlain->Show();
    EXPECT_TRUE(host.m_Loads.empty()) << "an unmarked button starts no glow";
    auto* pMarked = Attach(new VKTButtonBonusFly, "FLY2", 0, 0);
    pMarked->SetMarked(1);
    pMarked->Show();
    EXPECT_TRUE(pMarked->IsVisible());
    // Exactly one load, although Show was called on two buttons: the unmarked one added nothing.
    EXPECT_EQ(host.m_Loads, std::vector<std::string>{"PS_BONUS_BTN"});
    ASSERT_NE(field.m_pBonusButtonEffect, nullptr);
    // The glow runs until the flight ends and the button is hidden.
    field.m_pBonusButtonEffect->SetLifetime(-1.0f);
    pMarked->Hide();
    EXPECT_FLOAT_EQ(field.m_pBonusButtonEffect->GetLifetime(), 0.0f);
    // Hiding only set the lifetime to 0 and left the effect in place; Clear is what makes the
    // field drop the pointer.
    field.Clear();
    EXPECT_EQ(field.m_pBonusButtonEffect, nullptr);
}

}  // namespace
}  // namespace widgettest
