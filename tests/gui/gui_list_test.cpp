// List box rows and selection, and the scroll bar's arrows, thumb and drag.
#include <algorithm>

#include "engine/gui/zk_gui_listbox.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/test_env.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

namespace guitest {
namespace {

int s_Changes = 0;
int CountChange(ZKGUIWindow*, int, int) { return ++s_Changes; }

// A focused dialog filling the lower left with a list box 200 by 200 at
// (100, 100), 16-pixel rows: 12 whole rows and a partial one of 8 pixels.
class GUIListTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        s_Changes = 0;
        ZKGUIListBox::s_bScrollBarHover = false;
        m_pDialog = Create(ZK_GUI_WINDOW, "DLG", 0, 0, 500, 500);
        m_pList = static_cast<ZKGUIListBox*>(Create(ZK_GUI_LISTBOX, "DLG_LIST", 100, 100, 200, 200, m_pDialog));
        m_pList->SetOnSelect([](ZKGUIWindow* pList, int index, int b) {
            g_Events.push_back(pList->m_Name + ":select(" + std::to_string(index) + "," + std::to_string(b) + ")");
            return 1;
        });
        m_pList->GetScrollBar()->SetOnChange(CountChange);
        m_Manager.ActivateWindow(m_pDialog);
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i) m_pList->AddItem("item " + std::to_string(i));
        m_pList->Draw();   // lays out the scroll bar as every frame does
    }
    // A click at a point local to the list box.
    void ClickList(int x, int y) { Click(100 + x, 100 + y); }
    // The scroll bar stands at (178, 2) in the list box.
    void ClickBar(int x, int y) { ClickList(178 + x, 2 + y); }
    int Pos() { return m_pList->GetScrollBar()->GetPos(); }

    ZKGUIWindow* m_pDialog = nullptr;
    ZKGUIListBox* m_pList = nullptr;
};

struct RowCase {
    int items;
    int y;          // local to the list box
    int selected;   // after the press; the selection was 5 before
};

TEST_F(GUIListTest, APressSelectsTheRowUnderItAndNothingBelowTheLastItem) {
    const RowCase cases[] = {
        {20, 195, 0}, {20, 200, 0}, {20, 185, 0}, {20, 184, 1}, {20, 9, 11}, {20, 8, 12},
        {13, 3, 12},                 // the partial 13th row holds an item
        {12, 3, 5},                  // it holds none
        {12, 100, 6},                // inside the inactive scroll bar column: a row
    };
    for (const RowCase& c : cases) {
        m_pList->Clear();
        Fill(c.items);
        m_pList->SetSelectedIndex(5);
        m_pList->GetScrollBar()->SetPos(0);
        ClickList(c.items == 12 ? 190 : 50, c.y);
        EXPECT_EQ(m_pList->GetSelectedIndex(), c.selected) << c.items << " items, y " << c.y;
    }
}

TEST_F(GUIListTest, TheScrollBarShowsFromAFullPageAndReactsFromOverflow) {
    Fill(12);
    EXPECT_TRUE(m_pList->GetScrollBar()->IsVisible());
    EXPECT_EQ(m_pList->GetScrollBar()->GetMax(), 0);
    m_pList->Clear();
    Fill(11);
    EXPECT_FALSE(m_pList->GetScrollBar()->IsVisible());
    Fill(2);   // 13 items
    EXPECT_EQ(m_pList->GetScrollBar()->GetMax(), 1);
    EXPECT_EQ(m_pList->GetScrollBar()->GetPage(), 1);
    m_pList->SetSelectedIndex(3);
    ClickBar(10, 10);   // the bottom arrow
    EXPECT_EQ(Pos(), 1);
    EXPECT_EQ(m_pList->GetSelectedIndex(), 3);   // the press went to the bar, not to a row
    ClickList(50, 195);                           // row 0 of the view is item 1 now
    EXPECT_EQ(m_pList->GetSelectedIndex(), 1);
}

TEST_F(GUIListTest, SelectingBelowTheViewScrollsByOneRowOnly) {
    Fill(20);
    g_Events.clear();
    m_pList->SetSelectedIndex(12);
    EXPECT_EQ(Pos(), 1);
    m_pList->SetSelectedIndex(15);
    EXPECT_EQ(Pos(), 2);
    m_pList->SetSelectedIndex(3);   // above the view: no scrolling back
    EXPECT_EQ(Pos(), 2);
    EXPECT_THAT(g_Events, ElementsAre("DLG_LIST:select(12,0)", "DLG_LIST:select(15,0)", "DLG_LIST:select(3,0)"));

    g_Events.clear();
    for (int refused : {3, 20, -1, 1000}) m_pList->SetSelectedIndex(refused);
    EXPECT_EQ(m_pList->GetSelectedIndex(), 3);
    EXPECT_THAT(g_Events, ElementsAre());
}

TEST_F(GUIListTest, TheVerticalArrowsStepWithinTheRange) {
    Fill(14);   // max 2
    ClickBar(10, 185);   // top arrow at the minimum
    EXPECT_EQ(Pos(), 0);
    EXPECT_EQ(s_Changes, 0);
    for (int expected : {1, 2, 2}) {
        ClickBar(10, 10);   // bottom arrow: toward the maximum
        EXPECT_EQ(Pos(), expected);
    }
    EXPECT_EQ(s_Changes, 2);
    ClickBar(10, 185);
    EXPECT_EQ(Pos(), 1);
    EXPECT_EQ(s_Changes, 3);
}

TEST_F(GUIListTest, DraggingTheThumbFollowsTheCursor) {
    Fill(20);   // max 8: track 153, thumb 20, 16.625 pixels a step; thumb at 155..175 of the bar
    MoveTo(100 + 188, 100 + 2 + 165);
    Press();
    for (int i = 0; i < 5; ++i) Move(0, 10);   // 55 pixels down
    EXPECT_EQ(Pos(), 3);
    EXPECT_EQ(s_Changes, 4);   // every dragging move; the first move into the column is the bar's enter
    Release();
    Move(0, 10);
    EXPECT_EQ(Pos(), 3);
}

TEST_F(GUIListTest, ADraggedThumbFollowsTheCursorOutOfTheList) {
    Fill(20);
    MoveTo(100 + 188, 100 + 2 + 165);
    Press();
    Move(-100, 0);   // out of the scroll bar column
    Move(0, 60);     // 66 pixels down, 3.97 steps
    EXPECT_EQ(Pos(), 3);
    Move(-200, 0);   // out of the list box
    Move(0, 20);     // 88 pixels down in all
    EXPECT_EQ(Pos(), 5);
    Release();
    EXPECT_FALSE(m_pList->GetScrollBar()->IsDragging());
    Move(0, 10);
    EXPECT_EQ(Pos(), 5);
}

struct ShrinkCase {
    const char* change;
    int count;      // items after the change
    int position;   // scroll position after it; it was 8 (the end of 20 items)
};

// Rows are drawn and picked from the scroll position: after shrinking it must
// still lie in the new range, or the first rows could not be reached.
TEST_F(GUIListTest, ShrinkingTheListKeepsTheScrollPositionInItsRange) {
    const ShrinkCase cases[] = {
        {"clear", 0, 0},
        {"clear and refill", 5, 0},
        {"delete 4", 16, 4},
        {"delete 10", 10, 0},
    };
    for (const ShrinkCase& c : cases) {
        m_pList->Clear();
        Fill(20);
        m_pList->GetScrollBar()->SetPos(8);
        const std::string change = c.change;
        if (change == "clear") m_pList->Clear();
        if (change == "clear and refill") {
            m_pList->Clear();
            Fill(5);
        }
        while (m_pList->GetItemCount() > c.count) m_pList->DeleteItem(0);
        EXPECT_EQ(m_pList->GetItemCount(), c.count) << c.change;
        EXPECT_EQ(Pos(), c.position) << c.change;
    }
}

TEST_F(GUIListTest, AClickOnTheSelectedRowChoosesItAgain) {
    Fill(20);
    m_pList->GetScrollBar()->SetPos(8);
    m_pList->Clear();
    Fill(5);
    g_Events.clear();
    ClickList(50, 195);   // row 0 of the rebuilt list, selected by the rebuild
    ClickList(50, 195 - 2 * 16);
    ClickList(50, 195 - 2 * 16);
    EXPECT_THAT(g_Events, ElementsAre("DLG_LIST:select(0,0)", "DLG_LIST:select(2,0)", "DLG_LIST:select(2,0)"));
}

// The scroll bars share one hover flag: a list destroyed under the cursor
// must not leave it set for the next list's bar.
TEST_F(GUIListTest, DestroyingAListUnderTheCursorEndsItsScrollBarHover) {
    Fill(20);
    MoveTo(100 + 188, 100 + 100);
    Move(0, 1);
    ASSERT_TRUE(ZKGUIListBox::s_bScrollBarHover);
    m_Manager.DestroyWindow("DLG_LIST");
    EXPECT_FALSE(ZKGUIListBox::s_bScrollBarHover);

    m_pList = static_cast<ZKGUIListBox*>(Create(ZK_GUI_LISTBOX, "DLG_LIST2", 100, 100, 200, 200, m_pDialog));
    Fill(20);
    Move(0, 1);
    Move(0, 1);
    // A bar under the mouse draws its frame in the caption colour, not the grey.
    EXPECT_THAT(DrawCalls(m_pList->GetScrollBar()), Not(Contains("SetColor(#CCCBCFE6)")));
}

TEST_F(GUIListTest, RowsDrawFromTheScrollPositionWithTheSelectionMarked) {
    Fill(13);
    m_pList->SetSelectedIndex(1);
    const std::vector<std::string> calls = DrawCalls(m_pList);
    EXPECT_THAT(calls, IsSupersetOf({"DrawRect(100,100,300,300,1,0)", "DrawText(FONT_BASE_1,16,102,282,\"item 0\")",
                                     "SetColor(#CCCBCFE6)", "DrawRect(101,268,278,283,1,0)",
                                     "DrawText(FONT_BASE_1,16,102,266,\"item 1\")",
                                     "DrawText(FONT_BASE_1,16,102,106,\"item 11\")"}));
    EXPECT_THAT(calls, testing::Not(Contains(HasSubstr("item 12"))));
    // The bar itself: background, frame, two boxes with glyphs, thumb outline.
    EXPECT_THAT(calls, Contains("DrawRect(278,102,298,298,1,0)"));

    m_pList->GetScrollBar()->SetPos(1);
    const std::vector<std::string> scrolled = DrawCalls(m_pList);
    EXPECT_THAT(scrolled, Contains("DrawText(FONT_BASE_1,16,102,282,\"item 1\")"));
    EXPECT_THAT(scrolled, Contains("DrawText(FONT_BASE_1,16,102,106,\"item 12\")"));
}

// The entry just before the first one equal to call.
std::string Before(const std::vector<std::string>& calls, const std::string& call) {
    const auto found = std::find(calls.begin(), calls.end(), call);
    return found == calls.end() || found == calls.begin() ? "" : *(found - 1);
}

TEST_F(GUIListTest, TheArrowUnderThePressedMouseIsLitAndSunk) {
    Fill(20);
    MoveTo(100 + 188, 100 + 12);   // onto the list, over the bar's bottom arrow
    Move(1, 0);                    // the bar's enter
    Move(1, 0);                    // the bar's move
    Press();
    const std::vector<std::string> calls = DrawCalls(m_pList);
    EXPECT_EQ(Before(calls, "DrawRect(280,104,296,124,0,0)"), "SetColor(#000000FF)");
    EXPECT_EQ(Before(calls, "DrawRect(280,276,296,296,0,0)"), "SetColor(#808080FF)");
    EXPECT_THAT(calls, Contains("DrawLine(284,113,289,108,0)"));   // down arrow at (4, 5): sunk
    EXPECT_THAT(calls, Contains("DrawLine(283,284,288,289,0)"));   // up arrow at (3, 7)
    EXPECT_EQ(Before(calls, "DrawRect(280,102,298,298,0,0)"), "");
    EXPECT_THAT(calls, Contains("DrawRect(278,102,298,298,0,0)"));
}

TEST_F(GUIListTest, ItemIndexesAreCheckedAgainstBothEnds) {
    Fill(3);
    EXPECT_EQ(m_pList->GetItem(2), "item 2");
    EXPECT_EQ(m_pList->GetItem(-1), "");
    EXPECT_THAT(zktest::TakeLogText(), HasSubstr("ZKGUIListBox::GetItem() Index -1 is out of range"));
    EXPECT_EQ(m_pList->GetItem(3), "");
    EXPECT_EQ(m_pList->DeleteItem(3), 3);
    EXPECT_THAT(zktest::TakeLogText(), HasSubstr("ZKGUIListBox::DeleteItem() Index 3 is out of range"));
    EXPECT_EQ(m_pList->DeleteItem(0), 2);
    EXPECT_EQ(m_pList->GetItem(0), "item 1");
}

class GUIScrollBarTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        s_Changes = 0;
        m_pDialog = Create(ZK_GUI_WINDOW, "DLG", 0, 0, 500, 500);
        m_pBar = static_cast<ZKGUIScrollBar*>(Create(ZK_GUI_SCROLLBAR, "DLG_BAR", 50, 50, 250, 20, m_pDialog));
        m_pBar->SetOnChange(CountChange);
    }
    ZKGUIWindow* m_pDialog = nullptr;
    ZKGUIScrollBar* m_pBar = nullptr;
};

TEST_F(GUIScrollBarTest, AHorizontalThumbIsPageOverRangeOfTheTrack) {
    // 250 by 20, 0 to 10, page 5, position 5: track 207, thumb 103.5.
    const std::vector<std::string> calls = DrawCalls(m_pBar);
    EXPECT_THAT(calls, IsSupersetOf({"DrawRect(50,50,300,70,1,0)", "DrawRect(52,52,72,68,0,0)",
                                     "DrawRect(278,52,298,68,0,0)", "DrawRect(123,52,226,68,0,0)"}));
    // The left glyph sits at (6, 4) in its box.
    EXPECT_THAT(calls, Contains("DrawLine(58,60,63,65,0)"));

    m_pBar->SetMax(0);   // an empty range: the thumb stands at the start
    m_pBar->SetPos(0);
    EXPECT_THAT(DrawCalls(m_pBar), Contains("DrawRect(72,52,279,68,0,0)"));
}

TEST_F(GUIScrollBarTest, HorizontalArrowsStepAndADisabledBarIgnoresReleases) {
    Click(60, 60);   // left box
    EXPECT_EQ(m_pBar->GetPos(), 4);
    Click(290, 60);  // right box
    Click(290, 60);
    EXPECT_EQ(m_pBar->GetPos(), 6);
    EXPECT_EQ(s_Changes, 3);

    m_pBar->Enable(false);
    m_pBar->m_Callbacks[ZK_GUI_CB_LBUTTONUP] = [](ZKGUIWindow*, int, int) { return ++s_Changes; };
    m_pBar->OnLButtonDown(10, 10);
    m_pBar->OnLButtonUp(10, 10);
    EXPECT_EQ(m_pBar->GetPos(), 6);
    EXPECT_EQ(s_Changes, 3);   // neither the step nor the left-up callback
}

TEST_F(GUIScrollBarTest, APositionStaysInsideTheRangeAndAnEmptyRangeDoesNotDrag) {
    m_pBar->SetPos(11);
    EXPECT_EQ(m_pBar->GetPos(), 10);
    m_pBar->SetPos(-3);
    EXPECT_EQ(m_pBar->GetPos(), 0);
    m_pBar->SetMax(-4);   // max below min: the minimum wins
    m_pBar->SetPos(2);
    EXPECT_EQ(m_pBar->GetPos(), 0);

    m_pBar->SetMax(0);
    MoveTo(100, 60);
    Press();
    Move(30, 0);
    EXPECT_EQ(m_pBar->GetPos(), 0);
}

}  // namespace
}  // namespace guitest
