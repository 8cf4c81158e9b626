/*
 * Plays the scripted demos of the help pages against a stepped clock and compares cursor, cells
 * and ice with their timetables. A timer widget runs each script: every Tick followed by its Draw
 * advances the script, which then moves the cursors and fields attached under the names of its
 * page. The last tests check the cursor's caption and the preview of the logic goal on their own.
 * Sample times must rise within a test, because the scripts only run forwards.
 */
#include "frontend/help/vkt_field_emulator.h"
#include "frontend/help/vkt_help_widgets.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_quiet_board_host.h"
#include "tests/widgets/widget_fixture.h"

namespace widgettest {
namespace {

// The cursor's state after a draw: "text@x,y" and whether the arrow shows.
std::string State(const VKTHelpCursor* pCursor) {
    const ZKPoint at = const_cast<VKTHelpCursor*>(pCursor)->GetPosition();
    // A shown arrow adds nothing to the text, so a plain "@x,y" means no caption and the arrow; "
    // icon" marks the time when the arrow is replaced.
    return pCursor->m_Text + "@" + std::to_string(at.x) + "," + std::to_string(at.y) + (pCursor->m_bArrow ? "" : " icon");
}

class QuestPageTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The timer is given no pointers to the fields, cursors or cube, so the names are what
        // ties the page together and must match exactly.
        m_pTimer = Attach(new VKTHelpAniTimerQuest, "DLG_HELP_QUEST_ANITIMER", 0, 0, 0, 0);
        for (int n = 1; n <= 3; ++n) {
            m_pFields[n - 1] = Attach(new VKTFieldEmulator, "DLG_HELP_QUEST_FIELDEMUL" + std::to_string(n), 0, 0);
            m_pFields[n - 1]->SetGridSize(3, 3);
            for (int c = 0; c < 3; ++c) {
                // The last argument is 1 for a cell without ice, so only the third field starts
                // iced.
                for (int r = 0; r < 3; ++r) m_pFields[n - 1]->SetCell(c, r, 0, n == 3 ? 0 : 1);
            }
        }
        m_pCursors[0] = Attach(new VKTHelpCursor, "DLG_HELP_QUEST_CURSOR1", 0, 0, 0, 0);
        m_pCursors[1] = Attach(new VKTHelpCursor, "DLG_HELP_QUEST_CURSOR2", 0, 0, 0, 0);
        m_pCube = Attach(new VKTHelpIceCube, "DLG_HELP_QUEST_ICECUBE", 0, 0, 0, 0);
    }
    // Runs the script in quarter-second frames up to the clock time.
    void RunTo(float seconds) {
        // The clock carries over between calls, so RunTo(4.0f) after RunTo(2.5f) adds six frames,
        // and a time already passed adds none. The margin of half a frame keeps rounding from
        // adding one frame too many.
        while (m_Clock + 0.125f < seconds) {
            Tick(0.25f);
            m_Clock += 0.25f;
            m_pTimer->Draw();
        }
    }
    float m_Clock = 0.0f;
    VKTHelpAniTimerQuest* m_pTimer = nullptr;
    VKTFieldEmulator* m_pFields[3] = {};
    VKTHelpCursor* m_pCursors[2] = {};
    VKTHelpIceCube* m_pCube = nullptr;
};

TEST_F(QuestPageTest, DragDemoFollowsItsTimetable) {
    // Between key points the cursor moves evenly and its position is cut to whole pixels. From
    // (240, 565) to (170, 640) in one second, half way is (205, 602.5), seen as 205,602. The row
    // at 5.5 s is only a quarter of the way, (222.5, 583.75), because the loop has restarted.
    const struct {
        float t;
        const char* cursor;
    } rows[] = {{0.5f, "@205,602"},          {1.25f, "LEFT BUTTON DOWN@170,640"}, {2.0f, "@135,640"},
                {3.0f, "LEFT BUTTON UP@100,640"}, {4.0f, "@100,640"},         {5.5f, "@222,583"}};
    for (const auto& row : rows) {
        RunTo(row.t);
        EXPECT_EQ(State(m_pCursors[0]), row.cursor) << row.t;
    }
    // The restart sets the time to 0 and drops what was left over: the frame at 5.25 s becomes 0,
    // and the one at 5.5 s becomes 0.25.
    EXPECT_FLOAT_EQ(m_pTimer->m_Time[0], 0.25f) << "the loop restarted after 5 s";
    EXPECT_FLOAT_EQ(m_pFields[0]->GetCell(1, 2)->m_X, 71.0f) << "the dragged row is back in place";
    EXPECT_FALSE(m_pFields[0]->GetCell(1, 2)->m_bPopping);
}

TEST_F(QuestPageTest, DragMovesTheRowSeventyTwoPixelsPerSecondOnTheDesignScreen) {
    RunTo(2.5f);
    // Cells start at column * 71, and by 2.5 s the drag has run for one full second. The cell in
    // column 1 is then at -1, just past the left edge and not yet wrapped.
    EXPECT_FLOAT_EQ(m_pFields[0]->GetCell(1, 2)->m_X, 71.0f - 72.0f);
    EXPECT_FLOAT_EQ(m_pFields[0]->GetCell(2, 2)->m_X, 142.0f - 72.0f);
    RunTo(4.0f);
    EXPECT_TRUE(m_pFields[0]->GetCell(0, 1)->m_bPopping);
    EXPECT_TRUE(m_pFields[0]->GetCell(2, 2)->m_bPopping);
}

TEST_F(QuestPageTest, BonusDemoSwitchesBetweenArrowAndIcon) {
    // The last row shows the restart: (822, 556) is a quarter of the way from (800, 545) to the
    // first click at (890, 590), where the row at 0.5 s was half way.
    const struct {
        float t;
        const char* cursor;
    } rows[] = {{0.5f, "@845,567"},  {1.25f, "LEFT CLICK@890,590 icon"}, {2.5f, "@777,615 icon"},
                {3.75f, "LEFT CLICK@665,640 icon"}, {4.5f, "@665,640"}, {6.0f, "@822,556"}};
    for (const auto& row : rows) {
        RunTo(row.t);
        EXPECT_EQ(State(m_pCursors[1]), row.cursor) << row.t;
    }
}

TEST_F(QuestPageTest, IceDemoPutsItsIceBackEachLoopAndTheCubeShowsFourStages) {
    std::vector<int> stages;
    for (float t : {0.5f, 1.0f, 2.0f, 2.5f, 3.0f}) {
        RunTo(t);
        stages.push_back(m_pCube->m_Stage);
    }
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4, 4}));
    // At 3 s the ice loop is already in its second round, so this cell has its ice back before it
    // is popped again.
    EXPECT_FALSE(m_pFields[2]->GetCell(1, 1)->m_bNoIce) << "iced again after the 2.5 s loop";
    EXPECT_TRUE(m_pFields[2]->GetCell(0, 0)->m_bNoIce) << "the third popped cell keeps its ice off";
    RunTo(4.75f);
    // Each demo on the page has its own clock and length. This one went back to 0 on the frame at
    // 4.5 s, while the drag demo's first loop is still running.
    EXPECT_FLOAT_EQ(m_pTimer->m_Time[3], 0.25f);
}

TEST_F(WidgetTest, DemosStandStillWhileTheWorldTimerStandsStill) {
    auto* pTimer = Attach(new VKTHelpAniTimerRelax, "DLG_HELP_RELAX_ANITIMER", 0, 0, 0, 0);
    auto* pCursor = Attach(new VKTHelpCursor, "DLG_HELP_RELAX_CURSOR1", 0, 0, 0, 0);
    auto* pField = Attach(new VKTFieldEmulator, "DLG_HELP_RELAX_FIELDEMUL1", 0, 0);
    pField->SetGridSize(3, 3);
    // With a tick of zero, repeated draws still place the cursor at its starting point but add no
    // time.
    Tick(0.0f);
    for (int i = 0; i < 5; ++i) pTimer->Draw();
    EXPECT_FLOAT_EQ(pTimer->m_Time[0], 0.0f);
    EXPECT_EQ(State(pCursor), "@240,565");
    pTimer->Hide();
    Tick(1.0f);
    pTimer->Draw();
    EXPECT_FLOAT_EQ(pTimer->m_Time[0], 0.0f) << "a hidden page does not run";
}

TEST_F(WidgetTest, LogicDemoDragsFourCellsAndShowsTheTickAfterTheDrag) {
    WriteSkin("gui\\btn_logic1");
    m_pWorld->Textures().LoadWithAlpha(VKT_TEXTURES_GAME, "gui\\btn_logic1", "VKTBTN_LOGICSMALL_TEX", ZKTextureParams());
    auto* pTimer = Attach(new VKTHelpAniTimerLogic, "DLG_HELP_LOGIC_ANITIMER", 0, 0, 0, 0);
    auto* pField = Attach(new VKTFieldEmulator, "DLG_HELP_LOGIC_FIELDEMUL1", 0, 0);
    auto* pCursor = Attach(new VKTHelpCursor, "DLG_HELP_LOGIC_CURSOR1", 0, 0, 0, 0);
    pField->SetGridSize(4, 3);
    // Each row is half a second further on. The tick mark first appears at 3.5 s, after the button
    // is released at 3 s, and it is still drawn on the restart frame at 5.5 s, when the cursor is
    // already back at its start.
    const struct {
        const char* cursor;
        int ticks;
    } frames[] = {{"@275,525", 0},         {"LEFT BUTTON DOWN@240,560", 0}, {"LEFT BUTTON DOWN@240,560", 0},
                  {"@205,560", 0},         {"@170,560", 0},                 {"LEFT BUTTON UP@170,560", 0},
                  {"@170,560", 1},         {"@170,560", 1},                 {"@170,560", 1},
                  {"@170,560", 1},         {"@310,490", 1}};
    for (const auto& frame : frames) {
        Tick(0.5f);
        // Drawing the timer is also what advances the script, so it must happen exactly once per
        // row and before the cursor is read.
        const std::vector<std::string> draws = Draws(DrawCalls(pTimer));
        EXPECT_EQ(State(pCursor), frame.cursor) << pTimer->m_Time;
        EXPECT_EQ(int(draws.size()), frame.ticks) << pTimer->m_Time;
    }
    EXPECT_FLOAT_EQ(pField->GetCell(3, 2)->m_X, 213.0f) << "reset when the loop restarts";
}

TEST_F(WidgetTest, CursorCaptionsOfOneCharacterAreNotDrawn) {
    auto* pCursor = Attach(new VKTHelpCursor, "CURSOR", 100, 100, 0, 0);
    // A caption needs at least two characters to be drawn, and is then drawn in five passes. The
    // "%s%n" case shows that the text is not treated as a format.
    const struct {
        const char* text;
        int passes;
    } cases[] = {{"", 0}, {"X", 0}, {"LEFT CLICK", 5}, {"%s%n", 5}};
    for (const auto& c : cases) {
        pCursor->SetText(c.text);
        const std::vector<std::string> draws = Draws(DrawCalls(pCursor));
        int texts = 0;
        for (const std::string& d : draws) texts += d.rfind("DrawText(", 0) == 0 ? 1 : 0;
        EXPECT_EQ(texts, c.passes) << c.text;
        if (c.passes) {
            EXPECT_NE(draws.back().find(std::string("\"") + c.text + "\""), std::string::npos);
        }
    }
}

TEST_F(WidgetTest, LogicPreviewDrawsTheGoalWithItsRowZeroOnTop) {
    WritePicture("icons.bmp");
    m_pWorld->Textures().Load(VKT_TEXTURES_GAME, "icons.bmp", "VKT_LOGICITEMSPREVIEW_TEX", ZKTextureParams());
    // The host is declared before the field, which keeps a pointer to it, so the field is
    // destroyed first.
    VKTQuietBoardHost host(MODE_LOGIC);
    VKTGameField field(&host);
    // -1 marks an empty cell; with the whole layout at -1 the preview draws nothing.
    for (int& kind : field.m_TargetLayout) kind = -1;
    VKTGameField* pOwnField = m_pWorld->m_pField;  // the world's own board, back after the test
    m_pWorld->m_pField = &field;
    auto* pPreview = Attach(new VKTLogicPreview, "PREVIEW", 10, 20);
    EXPECT_EQ(pPreview->GetSize().x, 184);
    EXPECT_TRUE(Draws(DrawCalls(pPreview)).empty()) << "an empty goal";
    field.m_TargetLayout[2] = 3;  // row 0, column 2
    const std::vector<std::string> draws = Draws(DrawCalls(pPreview));
    ASSERT_EQ(draws.size(), 1u);
    // Kind 3 selects its picture by eighths of the texture: 3 * 0.125 = 0.375 up to 0.5. The icon
    // is 16 pixels square, and its lower edge is 173 - 20 = 153 above the widget's own, which puts
    // row 0 near the top since y grows upwards.
    EXPECT_NE(draws[0].find(",44,173,60,189,[0.375,0.75,0.5,1],0)"), std::string::npos) << draws[0];
    m_pWorld->m_pField = pOwnField;
}

}  // namespace
}  // namespace widgettest
