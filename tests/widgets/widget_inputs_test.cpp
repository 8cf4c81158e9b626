/*
 * Drives list boxes, track bars, a profile name edit, number labels and timed help ticks through a
 * widget fixture, and judges them by their state, the sounds played and the recorded draw calls.
 * The cursor helpers take screen coordinates in which y grows upwards. Draws come back as text,
 * matched by prefix or fragment. Tests that depend on time tick first and draw after. Callbacks
 * are plain functions, so they report through a global or a static that SetUp clears.
 */
#include "engine/render/zk_gui_font.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "frontend/widgets/vkt_list_box.h"
#include "tests/widgets/widget_fixture.h"

namespace widgettest {
namespace {

// rfind from position 0 can match only at the start of a call, so a prefix found further in does
// not count.
int CountPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
    int n = 0;
    for (const std::string& call : calls) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

std::vector<std::string> g_Selections;
int NoteSelection(ZKGUIWindow*, int row, int) {
    g_Selections.push_back(std::to_string(row));
    return 1;
}

class ListBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        WriteSkin("gui\\btn_arrow");
        WriteSkin("gui\\scroll_slider");
        g_Selections.clear();
        // The flag is static and would carry over from an earlier test.
        VKTListBox::s_bScrollBarHover = false;
        m_pList = Attach(new VKTListBox, "LIST", 100, 100);
        m_pList->SetOnSelect(NoteSelection);
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i) m_pList->AddItem("P" + std::to_string(i));
    }
    VKTScrollBar* Bar() { return m_pList->GetScrollBar(); }
    VKTListBox* m_pList = nullptr;
};

// The range is the item count less the five visible rows: 6 items give 1, 60 give 55, and 5 give 0
// with the bar off. A list that never got an item does not follow this and reports 10.
TEST_F(ListBoxTest, ScrollsOnlyOnceItemsOverflowFiveRows) {
    const struct {
        int count;
        bool enabled;
        int max, rows;
    } cases[] = {{0, false, 10, 0}, {5, false, 0, 5}, {6, true, 1, 5}, {60, true, 55, 5}};
    for (const auto& c : cases) {
        // A new list under its own name for each count, so no items or range carry over.
        m_pList = Attach(new VKTListBox, "LIST" + std::to_string(c.count), 100, 100);
        Fill(c.count);
        const std::vector<std::string> calls = DrawCalls(m_pList);
        EXPECT_EQ(Bar()->IsEnabled() != 0, c.enabled) << c.count;
        EXPECT_EQ(Bar()->GetMax(), c.max) << c.count;
        EXPECT_EQ(CountPrefix(calls, "DrawText("), c.rows) << c.count;
        // The first item puts the thumb at the top, also with an empty range.
        const std::vector<std::string> draws = Draws(calls);
        ASSERT_GE(draws.size(), 3u);
        EXPECT_NE(draws[draws.size() - 2].find(",411,183,442,229,"), std::string::npos) << draws[draws.size() - 2];
        EXPECT_EQ(calls.back(), "SetColor(#FFFFFFFF)");
    }
}

// Rows run downwards while y grows upwards: row 1 covers y 194 to 221, so a click at 200 hits it.
TEST_F(ListBoxTest, ClickSelectsTheRowUnderTheCursorAndPlaysTheClick) {
    Fill(6);
    MoveTo(150, 200);
    Press();
    Release();
    EXPECT_EQ(m_pList->GetSelectedIndex(), 1);
    EXPECT_EQ(g_Selections, std::vector<std::string>{"1"});
    EXPECT_EQ(Plays("SND_BTNCLICK"), 1);
    const std::vector<std::string> calls = DrawCalls(m_pList);
    EXPECT_EQ(CountPrefix(calls, "DrawRect(101,194,408,221,1,0)"), 1) << "the selected row is highlighted";
}

TEST_F(ListBoxTest, SelectionAndDeletionRefuseIndexesOutsideTheList) {
    Fill(60);
    // With 60 items the valid indexes are 0 to 59, so 60 is the first one past the end.
    for (int index : {-1, 60, 99}) {
        m_pList->SetSelectedIndex(index);
        m_pList->DeleteItem(index);
    }
    EXPECT_EQ(m_pList->GetSelectedIndex(), 0);
    EXPECT_EQ(m_pList->GetItemCount(), 60);
    EXPECT_TRUE(g_Selections.empty());

    m_pList->SetSelectedIndex(40);
    EXPECT_EQ(Bar()->GetPos(), 1) << "one row down, however far below the window";
    // 55 is the last position for 60 rows. With 59 left the maximum is 59 - 5 = 54, so the bar has
    // to follow.
    Bar()->SetPos(55);
    m_pList->DeleteItem(59);
    EXPECT_EQ(Bar()->GetPos(), 54) << "deleting the last item moves to the new maximum";
}

TEST_F(ListBoxTest, ClickInAnEmptyListSelectsNothing) {
    MoveTo(150, 200);
    Press();
    Release();
    // An empty list reports index 0 as well, so only the untouched callback list shows that
    // nothing was selected.
    EXPECT_EQ(m_pList->GetSelectedIndex(), 0);
    EXPECT_TRUE(g_Selections.empty());
}

TEST_F(ListBoxTest, ArrowsMoveOneRowOnEachReleaseNotOnThePress) {
    Fill(60);
    MoveTo(420, 110);
    MoveTo(421, 110);
    Press();
    EXPECT_EQ(Bar()->GetPos(), 0);
    Release();
    EXPECT_EQ(Bar()->GetPos(), 1) << "lower arrow";
    MoveTo(420, 240);
    Press();
    Release();
    EXPECT_EQ(Bar()->GetPos(), 0) << "upper arrow";
    Press();
    Release();
    EXPECT_EQ(Bar()->GetPos(), 0) << "nothing above the first row";
    // Three clicks, three sounds: the last one plays though the position cannot go below 0.
    EXPECT_EQ(Plays("SND_BTNCLICK"), 3);
}

// The position grows with the distance below the grab at y 200: 30 pixels give 32 and 50 give 53.
// At 101 the distance is 99 pixels, which would pass 55 and is cut.
TEST_F(ListBoxTest, ThumbDragFollowsTheCursorUntilTheRelease) {
    Fill(60);
    MoveTo(420, 200);
    MoveTo(421, 200);
    Press();
    ASSERT_TRUE(Bar()->IsDragging());
    MoveTo(421, 150);
    EXPECT_EQ(Bar()->GetPos(), 53);
    MoveTo(421, 101);
    EXPECT_EQ(Bar()->GetPos(), 55) << "clamped to the maximum";
    MoveTo(700, 170);
    EXPECT_EQ(Bar()->GetPos(), 32) << "the drag goes on off the list";
    Release();
    EXPECT_FALSE(Bar()->IsDragging());
    // The same move gave 53 during the drag, so a drag that outlived the release would show here.
    MoveTo(421, 200);
    MoveTo(421, 150);
    EXPECT_EQ(Bar()->GetPos(), 32);
}

// The track is 210 pixels long from x 100. 121 lies 21 pixels in, 21 / 210 * 100 = 10, and 163
// gives 63 / 210 * 100 = 30; y plays no part once the drag runs.
TEST_F(WidgetTest, TrackBarDragGoesOnOffTheControlUntilTheRelease) {
    WriteSkin("gui\\trackbar");
    auto* pBar = Attach(new VKTTrackBar, "TRACK", 100, 100);
    pBar->SetMax(100.0f);
    MoveTo(121, 110);
    Press();
    EXPECT_FLOAT_EQ(pBar->GetValue(), 10.0f);
    MoveTo(600, 400);
    EXPECT_FLOAT_EQ(pBar->GetValue(), 100.0f);
    MoveTo(163, 400);
    EXPECT_FLOAT_EQ(pBar->GetValue(), 30.0f);
    Release();
    // A drag still running would make this 20.
    MoveTo(142, 110);
    MoveTo(143, 110);
    EXPECT_FLOAT_EQ(pBar->GetValue(), 30.0f) << "released: moves no longer change it";
}

// The edit and the OK button are children of the dialog. Keys are given to the dialog, so the way
// from there to the edit is covered too.
class ProfileNameTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        s_Submitted = 0;
        m_pDialog = Attach(new VKTDialogProfileNew, "DLG_PROFILE_NEW", 0, 0);
        m_pEdit = Attach(new VKTEditProfileName, "DLG_PROFILE_NEW_EDIT", 10, 10, -1, -1, m_pDialog);
        m_pOk = Attach(new VKTButtonSmall, "DLG_PROFILE_NEW_BTN_OK", 10, 100, -1, -1, m_pDialog);
        m_pEdit->SetOnSubmit(Submit);
    }
    // Adds the profile and closes the dialog, edit and all.
    static int Submit(ZKGUIWindow*, int, int) {
        ++s_Submitted;
        // This destroys the edit while its own key handler is still running, so the handler must
        // not touch the edit after the callback. The fixture's window pointers are dead from here
        // on.
        GetGUIManager()->DestroyWindow("DLG_PROFILE_NEW");
        return 1;
    }
    void Type(char ch, int code) { m_pDialog->OnKeyDown(ch, code); }

    static int s_Submitted;
    VKTDialogProfileNew* m_pDialog = nullptr;
    VKTEditProfileName* m_pEdit = nullptr;
    ZKGUIWindow* m_pOk = nullptr;
};
int ProfileNameTest::s_Submitted = 0;

const int kKeyA = 30, kKeyBackspace = 14, kKeyReturn = 28, kKeyF1 = 59;

TEST_F(ProfileNameTest, KeepsSixteenCharactersAndEnablesOkOnlyWithAName) {
    Type('\b', kKeyBackspace);
    EXPECT_EQ(m_pEdit->GetCaption(), "");
    EXPECT_FALSE(m_pOk->IsEnabled());
    for (int i = 0; i < 17; ++i) Type('a', kKeyA);
    EXPECT_EQ(m_pEdit->GetCaption(), std::string(16, 'a'));
    EXPECT_TRUE(m_pOk->IsEnabled());
    Type('?', kKeyF1);
    EXPECT_EQ(m_pEdit->GetCaption().size(), 16u) << "keys that print nothing add nothing";
    for (int i = 0; i < 16; ++i) Type('\b', kKeyBackspace);
    EXPECT_FALSE(m_pOk->IsEnabled());
    // One backspace on the empty name, 17 letters, one function key and 16 backspaces make 35.
    EXPECT_EQ(Plays("SND_KEYPRESS"), 1 + 17 + 1 + 16) << "every key sounds, also the refused ones";
}

TEST_F(ProfileNameTest, ReturnSubmitsANameOnlyAndTheDialogMayCloseUnderIt) {
    Type('\r', kKeyReturn);
    EXPECT_EQ(s_Submitted, 0) << "an empty name adds no profile";
    Type('b', 48);
    Type('\r', kKeyReturn);
    EXPECT_EQ(s_Submitted, 1);
    // Looked up by name, because m_pDialog points to a destroyed window by now.
    EXPECT_EQ(m_Manager.FindWindow("DLG_PROFILE_NEW"), nullptr);
}

// The frames fall at 0.3, 0.6 and 0.9 s. The caret is off in the first half second and on in the
// second, so the last two show it.
TEST_F(ProfileNameTest, CaretBlinksEveryHalfSecondUntilTheNameIsFull) {
    for (int i = 0; i < 3; ++i) Type('a', kKeyA);
    std::vector<std::string> texts;
    for (int frame = 0; frame < 3; ++frame) {
        Tick(0.3f);
        const std::vector<std::string> calls = DrawCalls(m_pEdit);
        for (const std::string& call : calls) {
            // Cuts the call at its opening quote, which leaves the text and the closing bracket.
            if (call.rfind("DrawText(", 0) == 0) texts.push_back(call.substr(call.find('"')));
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"\"aaa\")", "\"aaa|\")", "\"aaa|\")"}));
    // 3 + 13 = 16 letters fill the name. No time passes after the frame at 0.9 s, which showed the
    // caret, so its absence now comes from the full name and not from the blink.
    for (int i = 0; i < 13; ++i) Type('a', kKeyA);
    const std::vector<std::string> calls = DrawCalls(m_pEdit);
    EXPECT_EQ(CountPrefix(calls, "DrawText(FONT_BASE_1,28,18,16,\"" + std::string(16, 'a') + "\")"), 1);
}

TEST_F(WidgetTest, NumberLabelShowsItsBoundValueEndingAtItsX) {
    auto* pLabel = Attach(new VKTNumberLabel, "LABEL", 300, 40);
    pLabel->SetTextSize(20);
    ZKGUIFont* pFont = m_Fonts.GetFont("FONT_BASE_1");
    const struct {
        bool bound;
        int value;
        const char* text;
        const char* colour;
    } cases[] = {{true, 0, "0", "#C9DDE8FF"},
                 {true, 1234, "1234", "#FFFF00FF"},
                 {true, 2000000000, "999999999", "#FFFF00FF"},
                 {false, 0, "%d%s", "#FFFF00FF"}};
    int value = 0;
    // Format signs as a caption show that the text is drawn as it stands and not used as a format.
    pLabel->SetCaption("%d%s");
    for (const auto& c : cases) {
        value = c.value;
        pLabel->BindValue(c.bound ? &value : nullptr);
        const std::vector<std::string> calls = DrawCalls(pLabel);
        // The width depends on the size set in the font, so that is set before measuring.
        pFont->SetSize(20);
        const int left = 300 - pFont->GetTextWidth(c.text);
        char text[96];
        std::snprintf(text, sizeof(text), "DrawText(FONT_BASE_1,20,%d,40,\"%s\")", left, c.text);
        EXPECT_EQ(calls[calls.size() - 2], text);
        EXPECT_EQ(calls[calls.size() - 3], std::string("SetColor(") + c.colour + ")");
        EXPECT_EQ(CountPrefix(calls, "SetColor(#000000FF)"), 4);
    }
    value = 7;
    pLabel->BindValue(&value);
    // Release must drop the bound address, because the label stays attached when the local value
    // goes out of scope.
    pLabel->Release();
    pLabel->SetCaption("X");
    const std::vector<std::string> calls = DrawCalls(pLabel);
    EXPECT_NE(calls[calls.size() - 2].find("\"X\""), std::string::npos) << "released: bound to nothing";
}

// Here x is relative to the bar: 105 of 210 pixels is 50, and places outside are cut to the ends.
// The thumb's left edge runs from 94 to 288, so 50 puts it at 94 + 194 / 2 = 191.
TEST_F(WidgetTest, TrackBarTakesTheValueOfTheClickedPlaceWithinItsRange) {
    WriteSkin("gui\\trackbar");
    auto* pBar = Attach(new VKTTrackBar, "TRACK", 100, 100);
    pBar->SetMin(0.0f);
    pBar->SetMax(100.0f);
    const struct {
        int x;
        float value;
        int thumbLeft;
    } cases[] = {{0, 0.0f, 94}, {105, 50.0f, 191}, {210, 100.0f, 288}, {400, 100.0f, 288}, {-30, 0.0f, 94}};
    for (const auto& c : cases) {
        pBar->OnLButtonDown(c.x, 5);
        EXPECT_FLOAT_EQ(pBar->GetValue(), c.value) << c.x;
        const std::vector<std::string> draws = Draws(DrawCalls(pBar));
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_NE(draws[1].find("," + std::to_string(c.thumbLeft) + ",100,"), std::string::npos) << draws[1];
        // Ends the drag, so each press starts afresh and the move after the loop finds none
        // running.
        pBar->OnLButtonUp(c.x, 5);
    }
    pBar->OnMouseMove(210, 5);
    EXPECT_FLOAT_EQ(pBar->GetValue(), 0.0f) << "no drag, no change";
}

// A volume far outside the range (a hand-edited settings file) draws the thumb
// at the end of the int range on its own side, never wrapped round to the other.
TEST_F(WidgetTest, TrackBarThumbOfAWildValueStaysOnItsSide) {
    WriteSkin("gui\\trackbar");
    auto* pBar = Attach(new VKTTrackBar, "TRACK", 100, 100);
    // -2147483548 is the int minimum plus the bar's x of 100, and the right edge lies 33 further.
    // On the other side both edges stop at the int maximum.
    const struct {
        float value;
        const char* thumb;
    } cases[] = {{2147483647.0f, ",2147483647,100,2147483647,132,"}, {-2147483648.0f, ",-2147483548,100,-2147483515,132,"}};
    for (const auto& c : cases) {
        pBar->SetValue(c.value);
        const std::vector<std::string> draws = Draws(DrawCalls(pBar));
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_NE(draws[1].find(c.thumb), std::string::npos) << draws[1];
    }
}

TEST_F(WidgetTest, LogicHelpTicksAppearOneASecondAndVanishWithTheLoop) {
    WriteSkin("gui\\btn_logic1");
    auto* pTicks = Attach(new VKTButtonLogicSmall, "DLG_HELP_LOGIC_ANI_OK", 100, 300);
    std::vector<int> ticks, twos;
    for (int second = 0; second < 7; ++second) {
        // The shorter first tick puts the samples at 0.5, 1.5 and so on to 6.5 s, clear of the
        // moments of change.
        Tick(second == 0 ? 0.5f : 1.0f);
        const std::vector<std::string> calls = DrawCalls(pTicks);
        ticks.push_back(CountPrefix(Draws(calls), "DrawTexturedRect("));
        twos.push_back(CountPrefix(calls, "DrawText(FONT_BASE_1,42,"));
    }
    EXPECT_EQ(ticks, (std::vector<int>{0, 1, 2, 3, 3, 3, 0}));
    EXPECT_EQ(twos, (std::vector<int>{0, 0, 0, 0, 5, 5, 0}));
}

}  // namespace
}  // namespace widgettest
