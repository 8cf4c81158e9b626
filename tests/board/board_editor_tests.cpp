/*
 * Tests the level editor at two levels: the Editor_ commands, which change the field at once, and
 * the EditorWnd_ callbacks, which take their input from window controls and act on the registered
 * field. A callback clicked while the board moves only queues its command, and
 * EditorWnd_RunWaiting carries the queue out once the board is at rest. The tests draw a board,
 * run commands on it and compare the pictures that Kinds and Ice give back. Files are written
 * under Levels, a relative directory that the tests make first.
 */
#include <algorithm>
#include <iterator>
#include <sys/stat.h>
#include "engine/core/zk_math.h"
#include "game/board/vkt_level_editor.h"
#include "host/fs/fs.h"
#include "tests/board/board_fixture.h"

namespace {

// The window callbacks get no field as an argument, so SetUp registers the fixture's field for
// them. TearDown takes it back before the base class cleans up, which also drops commands still
// waiting, so that none reaches the field of the next test.
class BoardEditorTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        EditorWnd_SetField(&m_Field);
        m_Host.m_bEditor = 1;
    }
    void TearDown() override {
        EditorWnd_SetField(nullptr);
        BoardTest::TearDown();
    }
    // The second argument of VKTGameRules_Choose, 1, picks the editor's rule set for the mode.
    void StartEditor(int mode) { Start(mode, VKTGameRules_Choose(mode, 1)); }
    // A marker that only a border rebuild removes.
    void MarkBorders() { m_Field.m_BorderPieces.assign(1, VKTBorderPiece{-1, -1, 99}); }
    // An empty list counts as rebuilt too, since the marker is gone; deleting the last cell would
    // leave such a list.
    bool BordersRebuilt() const {
        return m_Field.m_BorderPieces.empty() || m_Field.m_BorderPieces[0].type != 99;
    }
};

// Each case starts from the same board, where the top row 0#2 is row 1 and the bottom row 345 is
// row 0. Only a command that really adds or removes a cell may rebuild the borders. Ice stays
// within 0 and 3, a new cell comes without crystal or ice, and removing an item keeps the cell and
// its ice.
TEST_F(BoardEditorTest, PlaceCommands) {
    StartEditor(MODE_QUEST);
    struct Case {
        const char* name;
        void (*command)(VKTGameField&, int, int);
        int column, row;
        const char* kinds;
        const char* ice;
        bool bRebuilt;
    };
    const Case cases[] = {
        {"create", Editor_CreateCellAt, 1, 1, "0.2 345", "003 010", true},
        {"create on a cell", Editor_CreateCellAt, 0, 0, "0#2 345", "0#3 010", false},
        {"delete", Editor_DeleteCellAt, 2, 1, "0## 345", "0## 010", true},
        {"delete a hole", Editor_DeleteCellAt, 1, 1, "0#2 345", "0#3 010", false},
        {"break", Editor_BreakAt, 1, 0, "0#2 345", "0#3 000", false},
        {"break at 0", Editor_BreakAt, 0, 0, "0#2 345", "0#3 010", false},
        {"unbreak", Editor_UnbreakAt, 0, 0, "0#2 345", "0#3 110", false},
        {"unbreak at 3", Editor_UnbreakAt, 2, 1, "0#2 345", "0#3 010", false},
        {"remove item", Editor_RemoveItemAt, 2, 0, "0#2 34.", "0#3 010", false},
        {"break a hole", Editor_BreakAt, 1, 1, "0#2 345", "0#3 010", false},
    };
    for (const Case& c : cases) {
        Load("0#2 345", "0#3 010");
        MarkBorders();
        c.command(m_Field, CentreX(c.column), CentreY(c.row));
        EXPECT_EQ(Kinds(), c.kinds) << c.name;
        EXPECT_EQ(Ice(), c.ice) << c.name;
        EXPECT_EQ(BordersRebuilt(), c.bRebuilt) << c.name;
    }
}

TEST_F(BoardEditorTest, SetItemPutsTheCrystalHome) {
    StartEditor(MODE_LOGIC);
    Load("0.");
    // The cell is put 20 pixels off its home and in mid-fall, to show that setting an item also
    // ends the motion.
    Cell(1, 0)->m_X += 20.0f;
    Cell(1, 0)->m_State = ITEM_FALLING;
    Editor_SetItemAt(m_Field, CentreX(1), CentreY(0), 6);
    EXPECT_EQ(Kinds(), "06");
    EXPECT_EQ(Cell(1, 0)->m_X, static_cast<float>(CentreX(1)));
    EXPECT_EQ(Cell(1, 0)->m_State, ITEM_IDLE);
}

TEST_F(BoardEditorTest, PointsOffTheBoardHitNothing) {
    StartEditor(MODE_QUEST);
    // With a cell on all 100 places, a point wrongly moved to the nearest edge cell would delete
    // it or add ice, and the two sums below would show it. The points lie one pixel outside: 33 is
    // just before the board, 744 just past it.
    Editor_FillAll(m_Field);
    for (const auto& point : {std::pair<int, int>{34 + 710, 100}, {100, 34 + 710}, {33, 100}, {100, 33}}) {
        Editor_DeleteCellAt(m_Field, point.first, point.second);
        Editor_UnbreakAt(m_Field, point.first, point.second);
    }
    int cells = 0, ice = 0;
    for (const VKTFieldItem* pCell : m_Field.m_Cells) {
        cells += pCell != nullptr;
        ice += pCell ? pCell->m_Ice : 0;
    }
    EXPECT_EQ(cells, 100);
    EXPECT_EQ(ice, 0);
    Editor_DeleteCellAt(m_Field, 34 + 709, 34 + 709);
    EXPECT_EQ(m_Field.GetItem(9, 9), nullptr);
}

// Ice 3 stays 3 when a level is added to the whole board, and 0 stays 0 when one is taken: 0#3 010
// becomes 1#3 121, and two breaks then give 0#1 000. FillAll also replaces the cells already
// there, so their crystals and ice are gone.
TEST_F(BoardEditorTest, WholeBoardCommands) {
    StartEditor(MODE_QUEST);
    Load("0#2 345", "0#3 010");
    Editor_UnbreakAll(m_Field);
    EXPECT_EQ(Ice(), "1#3 121");
    Editor_BreakAll(m_Field);
    Editor_BreakAll(m_Field);
    EXPECT_EQ(Ice(), "0#1 000");

    Editor_FillAll(m_Field);
    int cells = 0;
    for (const VKTFieldItem* pCell : m_Field.m_Cells) {
        ASSERT_TRUE(pCell);
        EXPECT_EQ(pCell->m_Kind, -1);
        EXPECT_EQ(pCell->m_Ice, 0);
        ++cells;
    }
    EXPECT_EQ(cells, 100);
    EXPECT_EQ(m_Field.m_BorderPieces.size(), 40u);

    Editor_ClearAll(m_Field);
    for (const VKTFieldItem* pCell : m_Field.m_Cells) EXPECT_EQ(pCell, nullptr);
    EXPECT_TRUE(m_Field.m_BorderPieces.empty());
}

// The two stored layouts are independent. The slide turns row 0 from 23 to 32 and only the shuffle
// is saved again, so loading the layout brings 23 back while loading the shuffle gives 32. A place
// without a cell is stored as -1, and loading creates no cells.
TEST_F(BoardEditorTest, LayoutsAndShuffle) {
    StartEditor(MODE_LOGIC);
    Load("01 23");
    Editor_SaveLayout(m_Field);
    Editor_SaveShuffle(m_Field);
    EXPECT_EQ(m_Field.m_TargetLayout[VKTFieldIndex(1, 0)], 3);
    EXPECT_EQ(m_Field.m_TargetLayout[VKTFieldIndex(5, 5)], -1);
    m_Field.SlideRow(0, 0, 1);
    Editor_SaveShuffle(m_Field);
    EXPECT_EQ(Kinds(), "01 32");
    Editor_LoadLayout(m_Field);
    EXPECT_EQ(Kinds(), "01 23");
    // Fewer cells than the stored layout: the kinds show where cells exist.
    Editor_DeleteCellAt(m_Field, CentreX(0), CentreY(1));
    Editor_LoadShuffle(m_Field);
    EXPECT_EQ(Kinds(), "#1 32");
    Editor_SaveLayout(m_Field);
    EXPECT_EQ(m_Field.m_TargetLayout[VKTFieldIndex(0, 1)], -1);
}

// Stands in for the math table's RandRange and returns s_Range whatever the bounds, so a test
// picks the random value itself. BoardTest::TearDown sets up the math functions again afterwards.
float s_Range = 0.0f;
float FixedRange(float, float) { return s_Range; }

TEST_F(BoardEditorTest, RandomItemsStayInRange) {
    StartEditor(MODE_QUEST);
    Load("0B 23", "30 00");
    Cell(0, 0)->m_X += 9.0f;
    g_pMath->RandRange = FixedRange;
    // The value is cut to a whole number and held at 7: 7.99 gives 7, 3.5 gives 3, and 8.0, which
    // would name a kind past the last, gives 7 as well.
    for (float value : {8.0f, 7.99f, 0.0f, 3.5f}) {
        s_Range = value;
        Editor_SetRandomItems(m_Field);
        const int expected = value >= 7.0f ? 7 : static_cast<int>(value);
        for (int column = 0; column < 2; ++column) {
            for (int row = 0; row < 2; ++row) EXPECT_EQ(Cell(column, row)->m_Kind, expected) << value;
        }
    }
    EXPECT_EQ(Cell(1, 1)->m_bLocked, 1);
    EXPECT_EQ(Ice(), "30 00");
    EXPECT_EQ(Cell(0, 0)->m_X, static_cast<float>(CentreX(0)));
}

// A button clicked while the run is held or slides is carried out once the
// board is at rest, in click order; SAVE keeps the name it was clicked with.
TEST_F(BoardEditorTest, WindowCommandsClickedWhileTheBoardMovesWaitForItsRest) {
    StartEditor(MODE_LOGIC);
    mkdir("Levels", 0755);
    Load("012 345");
    std::fill(std::begin(m_Field.m_TargetLayout), std::end(m_Field.m_TargetLayout), 7);
    // The text is thrown away here so that the later search sees only what the waiting commands
    // log.
    zktest::TakeLogText();
    m_Field.BeginDrag(CentreX(0), CentreY(0));
    ASSERT_EQ(m_Field.m_bDragging, 1);
    // The callback returns 1 although its command is only queued. The 7s filled in above show
    // whether the layout has been written yet.
    EXPECT_EQ(EditorWnd_OnSaveLayout(nullptr, 0, 0), 1);
    EditorWnd_RunWaiting();
    EXPECT_EQ(m_Field.m_TargetLayout[VKTFieldIndex(0, 0)], 7) << "not while held";
    // A drag of 71 pixels is one cell, so row 0 turns from 345 to 534 on release and place (0, 0)
    // ends with 5. The release point lies off the board and does not undo the drag.
    m_Field.DragMove(CentreX(0) + 71, CentreY(0));
    m_Field.HandleMouseButton(0, 0);
    ASSERT_EQ(Cell(0, 0)->m_State, ITEM_SLIDING);
    m_Host.m_Captions["EDITOR_EDITFILE"] = "Slid";
    EditorWnd_OnSaveFile(nullptr, 0, 0);
    // Changing the caption after the click shows that the name was taken at the click: the file
    // must be Slid, not Other.
    m_Host.m_Captions["EDITOR_EDITFILE"] = "Other";
    EditorWnd_OnClearAll(nullptr, 0, 0);
    EditorWnd_RunWaiting();
    EXPECT_EQ(Kinds(), "012 534") << "nothing while sliding";
    EXPECT_FALSE(host::IsRegularFile("Levels/Slid.lvl"));
    const std::string waiting = zktest::TakeLogText();
    for (const char* line : {"SAVE LAYOUT waits until the board is at rest", "SAVE of Slid waits",
                             "CLEAR ALL waits"}) {
        EXPECT_NE(waiting.find(line), std::string::npos) << line << "\n" << waiting;
    }

    Step(10);
    EditorWnd_RunWaiting();
    EXPECT_EQ(Kinds(), "### ###");
    EXPECT_EQ(m_Field.m_TargetLayout[VKTFieldIndex(0, 0)], 5) << "the layout as the slide left it";
    EXPECT_FALSE(host::IsRegularFile("Levels/Other.lvl"));
    // Loading the file into a new game proves the order: it holds the layout with 5, so SAVE
    // LAYOUT came before it, and it has cells, so CLEAR ALL came after.
    StartEditor(MODE_LOGIC);
    m_Host.m_Captions["EDITOR_EDITFILE"] = "Slid";
    EditorWnd_OnLoadFile(nullptr, 0, 0);
    EXPECT_EQ(m_Field.m_TargetLayout[VKTFieldIndex(0, 0)], 5) << "saved after the slide and SAVE LAYOUT";
    EXPECT_EQ(Kinds().find('#'), std::string::npos) << "saved before CLEAR ALL: " << Kinds();
    EXPECT_NE(zktest::TakeLogText().find("CLEAR ALL is carried out now that the board is at rest"),
              std::string::npos);
}

TEST_F(BoardEditorTest, CommandsStillWaitingWhenTheEditorCloses) {
    StartEditor(MODE_LOGIC);
    mkdir("Levels", 0755);
    Load("012 345");
    m_Field.BeginDrag(CentreX(0), CentreY(0));
    m_Host.m_Captions["EDITOR_EDITFILE"] = "Held";
    EditorWnd_OnSaveFile(nullptr, 0, 0);
    zktest::TakeLogText();
    // Taking the field away drops the queue and logs what is lost. The same field is then
    // registered again and brought to rest, to show that the old command does not come back to
    // life.
    EditorWnd_SetField(nullptr);
    EXPECT_NE(zktest::TakeLogText().find("SAVE of Held is not carried out: the game was left while the board moved."),
              std::string::npos);
    EditorWnd_SetField(&m_Field);
    m_Field.HandleMouseButton(CentreX(0), CentreY(0));
    Step(10);
    EditorWnd_RunWaiting();
    EXPECT_FALSE(host::IsRegularFile("Levels/Held.lvl"));
}

// In play a click is a press that grabs the run, the tool's command on the
// release, then the drop.
TEST_F(BoardEditorTest, AClickWithAToolChangesTheClickedCell) {
    struct Case {
        const char* name;
        void (*command)(VKTGameField&, int, int);
        const char* kinds;
        const char* ice;
    };
    const Case cases[] = {
        {"set item", [](VKTGameField& f, int x, int y) { Editor_SetItemAt(f, x, y, 7); }, "012 745", "000 100"},
        {"remove item", Editor_RemoveItemAt, "012 .45", "000 100"},
        {"break", Editor_BreakAt, "012 345", "000 000"},
        {"unbreak", Editor_UnbreakAt, "012 345", "000 200"},
        {"delete cell", Editor_DeleteCellAt, "012 #45", "000 #00"},
    };
    for (const Case& c : cases) {
        StartEditor(MODE_LOGIC);
        Load("012 345", "000 100");
        m_Field.BeginDrag(CentreX(0), CentreY(0));
        // One pixel is too little to turn the row, so the neighbours must stay as they were. The
        // command runs while the run is still held, and the drop after it must neither undo the
        // change nor, for the deleted cell, trip over the new hole.
        m_Field.DragMove(CentreX(0) + 1, CentreY(0));
        c.command(m_Field, CentreX(0), CentreY(0));
        m_Field.HandleMouseButton(CentreX(0), CentreY(0));
        Step(10);
        EXPECT_EQ(Kinds(), c.kinds) << c.name;
        EXPECT_EQ(Ice(), c.ice) << c.name;
        EXPECT_EQ(m_Field.m_bDragging, 0) << c.name;
    }
}

TEST_F(BoardEditorTest, FileAndSliderCallbacks) {
    StartEditor(MODE_QUEST);
    mkdir("Levels", 0755);
    Load("01 23");
    m_Host.m_Sliders["EDITOR_QUEST_LOCKSLIDER"] = 9.9f;
    EXPECT_EQ(EditorWnd_OnLockSlider(nullptr, 0, 0), 1);
    // The slider's 9.9 is cut to 9, not rounded. The file keeps this value with the board, so the
    // load below puts 9 back over the 2 and the 0 set in between.
    EXPECT_EQ(m_Field.m_LockSensitivity, 9);
    m_Host.m_Captions["EDITOR_EDITFILE"] = "Mine";
    EXPECT_EQ(EditorWnd_OnSaveFile(nullptr, 0, 0), 1);
    EXPECT_TRUE(host::IsRegularFile("Levels/Mine.lvl"));

    Editor_ClearAll(m_Field);
    m_Field.m_LockSensitivity = 2;
    m_Host.m_Sliders["EDITOR_QUEST_LOCKSLIDER"] = 0.0f;
    EXPECT_EQ(EditorWnd_OnLoadFile(nullptr, 0, 0), 1);
    EXPECT_EQ(Kinds(), "01 23");
    EXPECT_EQ(m_Host.m_Sliders["EDITOR_QUEST_LOCKSLIDER"], 9.0f);

    // A failed load still shows the board's sensitivity on the slider.
    m_Host.m_Captions["EDITOR_EDITFILE"] = "Missing";
    m_Field.m_LockSensitivity = 4;
    EditorWnd_OnLoadFile(nullptr, 0, 0);
    EXPECT_EQ(m_Host.m_Sliders["EDITOR_QUEST_LOCKSLIDER"], 4.0f);
    EXPECT_EQ(Kinds(), "01 23");
}

// The test changes the box first and then runs its callback, which reads the new state and unticks
// the others. A box that has no window must not be touched, hence the count of 0 for the item
// tool.
TEST_F(BoardEditorTest, AtMostOneToolTicked) {
    StartEditor(MODE_RELAX);
    // RELAX has no item tool; its box is absent.
    m_Host.m_Windows = {"EDITOR_LEVELNEWDEL", "EDITOR_LEVELBREAKED"};
    m_Host.m_Checked["EDITOR_LEVELNEWDEL"] = 1;
    m_Host.m_Checked["EDITOR_LEVELBREAKED"] = 1;
    EXPECT_EQ(EditorWnd_OnBreakedCheck(nullptr, 0, 0), 1);
    EXPECT_EQ(m_Host.m_Checked["EDITOR_LEVELNEWDEL"], 0);
    EXPECT_EQ(m_Host.m_Checked["EDITOR_LEVELBREAKED"], 1);
    EXPECT_EQ(m_Host.m_Checked.count("EDITOR_LEVELSETITEM"), 0u);
    // Unticking the ticked box leaves no tool.
    m_Host.m_Checked["EDITOR_LEVELBREAKED"] = 0;
    EditorWnd_OnBreakedCheck(nullptr, 0, 0);
    EXPECT_EQ(m_Host.m_Checked["EDITOR_LEVELNEWDEL"], 0);
    EXPECT_EQ(m_Host.m_Checked["EDITOR_LEVELBREAKED"], 0);

    m_Host.m_Windows.insert("EDITOR_LEVELSETITEM");
    m_Host.m_Checked["EDITOR_LEVELBREAKED"] = 1;
    m_Host.m_Checked["EDITOR_LEVELSETITEM"] = 1;
    EditorWnd_OnSetItemCheck(nullptr, 0, 0);
    EXPECT_EQ(m_Host.m_Checked["EDITOR_LEVELBREAKED"], 0);
    m_Host.m_Checked["EDITOR_LEVELNEWDEL"] = 1;
    EditorWnd_OnNewDelCheck(nullptr, 0, 0);
    EXPECT_EQ(m_Host.m_Checked["EDITOR_LEVELSETITEM"], 0);
}

TEST_F(BoardEditorTest, ButtonCallbacksRunTheirCommands) {
    StartEditor(MODE_LOGIC);
    struct Case { int (*callback)(ZKGUIWindow*, int, int); const char* kinds; const char* ice; };
    const Case cases[] = {
        {EditorWnd_OnClearAll, "", ""},
        {EditorWnd_OnBreakAll, "01", "00"},
        {EditorWnd_OnUnbreakAll, "01", "22"},
        {EditorWnd_OnSaveLayout, "01", "11"},
        {EditorWnd_OnLoadLayout, "..", "11"},     // the target layout is all -1 here
        {EditorWnd_OnSaveShuffle, "01", "11"},
        {EditorWnd_OnLoadShuffle, "..", "11"},
    };
    for (const Case& c : cases) {
        // Both layouts are emptied for each case; otherwise the layout saved by one case would be
        // loaded by a later one, which would then show 01 instead of two empty cells.
        for (int i = 0; i < VKT_FIELD_PLACES; ++i) m_Field.m_TargetLayout[i] = m_Field.m_StartLayout[i] = -1;
        Load("01", "11");
        EXPECT_EQ(c.callback(nullptr, 0, 0), 1);
        if (*c.kinds) {
            EXPECT_EQ(Kinds(), c.kinds);
            EXPECT_EQ(Ice(), c.ice);
        } else {
            EXPECT_EQ(Cell(0, 0), nullptr);
        }
    }
    Load("01");
    g_pMath->RandRange = FixedRange;
    s_Range = 5.0f;
    EditorWnd_OnSetRandom(nullptr, 0, 0);
    EXPECT_EQ(Kinds(), "55");
    EditorWnd_OnFillAll(nullptr, 0, 0);
    // FillAll covers the whole board, but Kinds prints only the area of the last picture, here two
    // cells.
    EXPECT_EQ(Kinds(), "..");
}

}  // namespace
