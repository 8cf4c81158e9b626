/*
 * Checks the textured dialogs, the help and map pages, the timer and the shade by the draw calls
 * they record. The fixture writes small pictures under the names the dialogs ask for, attaches the
 * dialog, draws it and hands back the recorded calls as text. Expected calls are built from table
 * values and the label of the stored texture. Many tests also destroy the window and check that
 * its texture went with it, since art belongs to the window that shows it. A child window that
 * counts its draws shows whether a dialog passed drawing on to its controls.
 */
#include <functional>
#include <memory>

#include "frontend/widgets/vkt_dialogs.h"
#include "tests/widgets/widget_fixture.h"

namespace widgettest {
namespace {

// A child that only counts its draws.
class CountingWindow : public ZKGUIWindow {
public:
    // Records nothing in the render system, so a dialog's list of draws holds just the dialog's
    // own.
    void Draw() override { ++m_Draws; }
    int m_Draws = 0;
};

// One dialog's expected look. textureId is its key in the dialog texture map, baseName the picture
// pair without suffix, cell the texture rectangle exactly as the recorder prints it, and hit the
// result of a hit test on the dialog.
struct DialogCase {
    const char* name;
    std::function<VKTTexturedDialog*()> make;
    const char* textureId;
    const char* baseName;
    const char* cell;
    int hit;
    ZKPoint size;
};

// Puts off construction. The table is built before any test runs, when there is no world yet, so
// it holds functions that create the dialog once the fixture is set up.
template <class T>
std::function<VKTTexturedDialog*()> Maker() {
    return [] { return new T; };
}

// Ids and file names are spelled out because one does not follow from the other: Scores uses
// dlg_highscores and InGameMenu uses dlg_menu. Cells are fractions of the picture printed with six
// significant digits, so 59/512 reads 0.115234.
const DialogCase kDialogs[] = {
    {"Continue", Maker<VKTDialogContinue>(), "VKTDLG_CONTINUE_TEX", "gui\\dlg_continue",
     "[0.115234,0.0332031,0.914062,0.904297]", ZK_GUI_HIT_CLIENT, {408, 445}},
    {"GameMenu", Maker<VKTDialogGameMenu>(), "VKTDLG_GAMEMENU_TEX", "gui\\dlg_gamemenu", "[0,0,1,1]",
     ZK_GUI_HIT_CLIENT, {300, 150}},
    {"GameMenuLogic", Maker<VKTDialogGameMenuLogic>(), "VKTDLG_GAMEMENULOGIC_TEX", "gui\\dlg_gamemenulogic",
     "[0,0,1,1]", ZK_GUI_HIT_CLIENT, {255, 511}},
    {"GameSaved", Maker<VKTDialogGameSaved>(), "VKTDLG_GAMESAVED_TEX", "gui\\dlg_gamesaved",
     "[0.109375,0.228516,0.90625,0.816406]", ZK_GUI_HIT_CAPTION, {407, 300}},
    {"NotSaved", Maker<VKTDialogNotSaved>(), "VKTDLG_NOTSAVED_TEX", "gui\\dlg_notsaved",
     "[0.109375,0.228516,0.90625,0.816406]", ZK_GUI_HIT_CAPTION, {407, 300}},
    {"Information", Maker<VKTDialogInformation>(), "VKTDLG_INFORMATION_TEX", "gui\\dlg_information",
     "[0.0683594,0.224609,0.957031,0.818359]", ZK_GUI_HIT_CAPTION, {454, 303}},
    {"InGameMenu", Maker<VKTDialogInGameMenu>(), "VKTDLG_INGAMEMENU_TEX", "gui\\dlg_menu",
     "[0.171875,0.0820312,0.869141,0.886719]", ZK_GUI_HIT_CAPTION, {356, 412}},
    {"LogicSolved", Maker<VKTDialogLogicSolved>(), "VKTDLG_LOGICSOLVED_TEX", "gui\\dlg_logic_solved",
     "[0.0742188,0.164062,0.970703,0.791016]", ZK_GUI_HIT_CAPTION, {458, 320}},
    {"MainMenu", Maker<VKTDialogMainMenu>(), "VKTDLG_MAINMENU_TEX", "gui\\dlg_mainmenu",
     "[0.107422,0,0.871094,1]", ZK_GUI_HIT_CLIENT, {390, 511}},
    {"ProfileNew", Maker<VKTDialogProfileNew>(), "VKTDLG_NEWPROFILE_TEX", "gui\\dlg_newprofile",
     "[0.121094,0.142578,0.902344,0.824219]", ZK_GUI_HIT_CLIENT, {399, 348}},
    {"Options", Maker<VKTDialogOptions>(), "VKTDLG_OPTIONS_TEX", "gui\\dlg_options", "[0,0,1,1]",
     ZK_GUI_HIT_CAPTION, {300, 150}},
    {"Profile", Maker<VKTDialogProfile>(), "VKTDLG_PROFILE_TEX", "gui\\dlg_profile",
     "[0.0761719,0.0585938,0.970703,0.984375]", ZK_GUI_HIT_CLIENT, {457, 473}},
    {"Quit", Maker<VKTDialogQuit>(), "VKTDLG_QUIT_TEX", "gui\\dlg_quit", "[0.115234,0,0.914062,1]",
     ZK_GUI_HIT_CAPTION, {408, 255}},
    {"RelaxRating", Maker<VKTDialogRelaxRating>(), "VKTDLG_RELAXRATING_TEX", "gui\\dlg_relaxrating",
     "[0,0.310547,1,1]", ZK_GUI_HIT_CLIENT, {256, 352}},
    {"Scores", Maker<VKTDialogScores>(), "VKTDLG_SCORES_TEX", "gui\\dlg_highscores", "[0.0800781,0,0.960938,1]",
     ZK_GUI_HIT_CAPTION, {450, 511}},
};

class DialogTest : public WidgetTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogTest, DrawsItsArtThenItsControlsAndFreesTheArtWithTheWindow) {
    const DialogCase& c = GetParam();
    // The pictures must exist before the dialog is attached and drawn. They are 8 x 8, so the
    // sizes checked below cannot come from the picture.
    WriteSkin(c.baseName);
    VKTTexturedDialog* pDialog = Attach(c.make(), "DLG", 10, 20);
    EXPECT_EQ(pDialog->GetSize().x, c.size.x);
    EXPECT_EQ(pDialog->GetSize().y, c.size.y);
    EXPECT_EQ(pDialog->HitTest(5, 5), c.hit);
    auto* pChild = Attach(new CountingWindow, "DLG_CHILD", 0, 0, 10, 10, pDialog);

    const std::vector<std::string> draws = Draws(DrawCalls(pDialog));
    // Looked up after the draw, so the test holds whether the art is loaded on attaching or on
    // drawing.
    const std::string label = TextureLabel(VKT_TEXTURES_DIALOG, c.textureId);
    ASSERT_FALSE(label.empty());
    // The right and bottom edges are position plus size: Continue at 10, 20 with size 408 x 445
    // must end at 418, 465.
    const std::string rect = "DrawTexturedRect(" + label + ",10,20," + std::to_string(10 + c.size.x) + "," +
                             std::to_string(20 + c.size.y) + "," + c.cell + ",0)";
    // Comparing the whole list also rules out a second draw of the art.
    EXPECT_EQ(draws, std::vector<std::string>{rect});
    EXPECT_EQ(pChild->m_Draws, 1);

    ASSERT_TRUE(m_Manager.DestroyWindow("DLG"));
    // An empty label means the id has left the texture map. Both widget pointers are invalid from
    // here on.
    EXPECT_EQ(TextureLabel(VKT_TEXTURES_DIALOG, c.textureId), "");
}

INSTANTIATE_TEST_SUITE_P(EveryTexturedDialog, DialogTest, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

// Two separate reasons for drawing nothing, and in both the children must stay undrawn too. A
// failed load must not leave a texture behind either.
TEST_F(WidgetTest, HiddenDialogOrMissingArtDrawsNoControls) {
    VKTDialogQuit* pDialog = Attach(new VKTDialogQuit, "DLG_QUIT", 0, 0);
    auto* pChild = Attach(new CountingWindow, "DLG_QUIT_CHILD", 0, 0, 10, 10, pDialog);
    EXPECT_TRUE(Draws(DrawCalls(pDialog)).empty()) << "no picture files";
    EXPECT_EQ(pChild->m_Draws, 0);
    EXPECT_EQ(TextureCount(), 0);

    // With the picture files in place, hiding the dialog is the condition under test.
    WriteSkin("gui\\dlg_quit");
    pDialog->Hide();
    EXPECT_TRUE(Draws(DrawCalls(pDialog)).empty());
    EXPECT_EQ(pChild->m_Draws, 0);
}

// The second round uses a new dialog under the same id, so it fails if the first one left a stale
// texture entry or kept the id.
TEST_F(WidgetTest, ReshownDialogReloadsItsArt) {
    WriteSkin("gui\\dlg_scores");
    WriteSkin("gui\\dlg_highscores");
    for (int round = 0; round < 2; ++round) {
        VKTDialogScores* pDialog = Attach(new VKTDialogScores, "DLG_SCORES", 0, 0);
        EXPECT_EQ(Draws(DrawCalls(pDialog)).size(), 1u) << "round " << round;
        ASSERT_TRUE(m_Manager.DestroyWindow("DLG_SCORES"));
        EXPECT_EQ(TextureCount(), 0);
    }
}

// The caption selects the picture, and a caption without one draws nothing.
TEST_F(WidgetTest, HelpPageShowsThePictureOfItsCaptionReducedWhereTexturesAreSmall) {
    WritePicture("gui\\help_logic_back.jpg", 16, 16);
    WritePicture("gui\\help_quest_back.jpg", 8, 8);
    // Caps the texture at 512 x 512, whatever the size of the source picture, while the rectangle
    // drawn must still fill the 1024 x 768 page.
    m_Render.m_Values[ZK_MAX_TEXTURE_WIDTH] = 512;
    m_Render.m_Values[ZK_MAX_TEXTURE_HEIGHT] = 512;
    VKTDialogHelp* pHelp = Attach(new VKTDialogHelp, "DLG_HELP", 0, 0, 1024, 768, nullptr, "HELP LOGIC");
    const std::vector<std::string> calls = DrawCalls(pHelp);
    ASSERT_EQ(Draws(calls).size(), 1u);
    // The label is T2 because the fixture's font has already taken the first texture.
    EXPECT_EQ(Draws(calls)[0], "DrawTexturedRect(T2,0,0,1024,768,0)");
    // A starts-with test, leaving the other arguments open. Being the first call of the draw, it
    // also shows that the page loads its picture while drawing.
    EXPECT_EQ(calls[0].rfind("CreateTexture(512x512", 0), 0u) << calls[0];
    // The draw colour must end up opaque white, or the next textures drawn would be tinted.
    EXPECT_EQ(calls.back(), "SetColor(#FFFFFFFF)");

    ASSERT_TRUE(m_Manager.DestroyWindow("DLG_HELP"));
    EXPECT_EQ(TextureCount(), 0) << "the page frees its picture";
    VKTDialogHelp* pOther = Attach(new VKTDialogHelp, "DLG_HELP", 0, 0, 1024, 768, nullptr, "HELP ELSEWHERE");
    EXPECT_TRUE(Draws(DrawCalls(pOther)).empty());
}

// The map's picture exists from the start, so the empty first draw is due to the help page.
// Destroying that page must bring the map back without attaching it again.
TEST_F(WidgetTest, MapIsHiddenWhileAHelpPageExists) {
    WritePicture("gui\\dlg_map.jpg", 8, 8);
    VKTDialogMap* pMap = Attach(new VKTDialogMap, "DLG_GAMEMAP", 0, 0);
    Attach(new VKTDialogHelp, "DLG_HELP", 0, 0, 1024, 768, nullptr, "HELP QUEST");
    EXPECT_TRUE(Draws(DrawCalls(pMap)).empty());
    ASSERT_TRUE(m_Manager.DestroyWindow("DLG_HELP"));
    EXPECT_EQ(Draws(DrawCalls(pMap)).size(), 1u);
}

// Keeps one attached timer for the tests below. The window manager holds it, so there is no delete
// here.
class TimerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        WriteSkin("gui\\ctrl_timer");
        m_pTimer = Attach(new VKTDialogTimer, "DLG_GAMEMENU_TIMER", 0, 0);
    }
    // The remaining-time bar: the second of the three bar draws.
    std::string Bar() {
        // Four draws are expected, with the three bar draws at index 1 to 3. On any other count
        // the text "missing" matches no expected call, and the test fails with that word in its
        // message.
        const std::vector<std::string> draws = Draws(DrawCalls(m_pTimer));
        return draws.size() == 4 ? draws[2] : "missing";
    }
    VKTDialogTimer* m_pTimer = nullptr;
};

// The bar shows the picture the game asks for, and the timer itself never
// ticks, not even in the countdown's last seconds.
TEST_F(TimerTest, DrawsTheWarningPictureTheGameAsksFor) {
    // 20 seconds remain, so a timer that chose its picture or its sound from the time left would
    // be caught.
    m_pTimer->m_TotalTime = 270.0f;
    m_pTimer->m_ElapsedTime = 250.0f;
    // The second number of the cell is the row of the picture. Going from false to true and back
    // checks that the warning does not stick.
    const struct {
        bool bWarning;
        const char* row;
    } cases[] = {{false, "[0.00390625,0.203125,"}, {true, "[0.00390625,0.0546875,"}, {false, "[0.00390625,0.203125,"}};
    for (const auto& c : cases) {
        m_pTimer->m_bWarning = c.bWarning;
        Tick(1.0f);
        EXPECT_NE(Bar().find(c.row), std::string::npos) << c.bWarning << ": " << Bar();
    }
    EXPECT_EQ(Plays("SND_TIMER"), 0);
}

// The share of the total left; a timer the game has given nothing yet shows
// no time left.
TEST_F(TimerTest, RemainingBarShrinksWithTheElapsedTimeAndNeverInverts) {
    // The bar is 198 pixels wide when full. With 150 of 600 seconds gone, 0.75 * 198 is 148.5,
    // truncated to 148. An elapsed time beyond the total stops at the left edge, a negative one at
    // the right edge, and a total of zero counts as no time left.
    const int left = 780, right = 978;
    const auto barEndsAt = [&](int x) {
        // The bar is drawn before its texture label is looked up, and position 0 makes this a
        // starts-with test on the call.
        return Bar().find("DrawTexturedRect(" + TextureLabel(VKT_TEXTURES_DIALOG, "VKTDLG_TIMER_TEX") + ",780,20," +
                          std::to_string(x) + ",37,") == 0u;
    };
    EXPECT_TRUE(barEndsAt(left)) << "a new timer: " << Bar();
    const struct {
        float total;
        float elapsed;
        int barRight;
    } cases[] = {{270.0f, 0.0f, right},   {270.0f, 135.0f, left + 99}, {270.0f, 270.0f, left},
                 {270.0f, 400.0f, left},  {270.0f, -10.0f, right},     {600.0f, 150.0f, left + 148},
                 {0.0f, 0.0f, left}};
    for (const auto& c : cases) {
        m_pTimer->m_TotalTime = c.total;
        m_pTimer->m_ElapsedTime = c.elapsed;
        EXPECT_TRUE(barEndsAt(c.barRight)) << c.total << ", " << c.elapsed << ": " << Bar();
    }
}

TEST_F(WidgetTest, ShadeSwallowsTheMouseAndFillsOnlyWithAVisibleColour) {
    VKTDialogDummy* pShade = Attach(new VKTDialogDummy, "DLG_X_DUMMY", 0, 0, 1024, 768);
    Attach(new CountingWindow, "DLG_X_DUMMY_CHILD", 0, 0, 10, 10, pShade);
    EXPECT_FALSE(pShade->IsEnabled());
    // The point also lies inside the child, so the shade has to block the windows on it as well as
    // itself.
    EXPECT_EQ(m_Manager.GetWindowAt(5, 5, false, false), nullptr);
    EXPECT_EQ(Draws(DrawCalls(pShade)), std::vector<std::string>{"DrawRect(0,0,1024,768,1,0)"});
    // The fill is untextured, so texturing has to be on again for whatever is drawn next.
    EXPECT_TRUE(m_Render.IsEnabled("Texturing"));
    // With zero alpha the fill must be skipped altogether rather than drawn invisibly.
    pShade->m_ShadeColor = ZKColor(255, 255, 255, 0);
    EXPECT_TRUE(Draws(DrawCalls(pShade)).empty());
}

}  // namespace
}  // namespace widgettest
