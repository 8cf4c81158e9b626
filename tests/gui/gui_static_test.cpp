// Static text, hyperlink, progress bar and slider.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/gui/zk_gui_static.h"
#include "host/system/fake/fake_system.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/test_env.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

namespace guitest {
namespace {

// Checks static text, links, progress bars and sliders mainly through the render calls they make,
// which DrawCalls returns as strings. The controls sit in a dialog at (100,100), so one created at
// (10,10) draws from (110,110). Mouse input goes through the GUI manager, except where a test
// calls a handler directly to force an order or state. The second window is there to take the
// focus away, since the colours depend on whether the dialog has it. s_Changes counts slider
// callbacks and is set back before each test.
int s_Changes = 0;

class GUIStaticTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        s_Changes = 0;
        Create(ZK_GUI_WINDOW, "OTHER", 600, 400, 100, 100);
        m_pDialog = Create(ZK_GUI_WINDOW, "DLG", 100, 100, 300, 200);
        // Controls draw in grey when their dialog isn't focused, so the expected colours need DLG
        // to be active at the start.
        m_Manager.ActivateWindow(m_pDialog);
    }
    template <class T>
    T* Make(ZKGUIWindowType type, const std::string& id, int x, int y, int w, int h, const std::string& caption = "") {
        // The cast is unchecked: T has to be the class that the manager creates for this type
        // number. A width of -1 keeps the control's default size.
        return static_cast<T*>(Create(type, id, x, y, w, h, m_pDialog, caption));
    }
    ZKGUIWindow* m_pDialog = nullptr;
};

// A colour and enabled state, with the first SetColor call they should lead to.
struct ColorCase {
    ZKColor color;
    bool enabled;
    const char* drawn;
};

TEST_F(GUIStaticTest, AStaticTakesTheCaptionColoursUnlessItHasAColourOfItsOwn) {
    // The percent signs must come out exactly as written, which shows that the caption isn't used
    // as a format string.
    auto* pText = Make<ZKGUIStatic>(ZK_GUI_STATIC, "DLG_TEXT", 10, 10, -1, -1, "%d%% 100%");
    EXPECT_EQ(pText->GetSize().x, 0);   // a static starts with no size
    // Opaque black counts as "no colour of its own", so it turns grey when disabled. An alpha of
    // 254 is enough to make it a colour of its own, which stays even when disabled.
    const ColorCase cases[] = {
        {ZKColor(0, 0, 0, 255), true, "SetColor(#000000FF)"},
        {ZKColor(0, 0, 0, 255), false, "SetColor(#808080FF)"},
        {ZKColor(0, 0, 0, 254), false, "SetColor(#000000FE)"},
        {ZKColor(10, 20, 30, 255), true, "SetColor(#0A141EFF)"},
    };
    for (const ColorCase& c : cases) {
        pText->SetColor(c.color);
        pText->Enable(c.enabled);
        EXPECT_THAT(DrawCalls(pText), ElementsAre(c.drawn, "SetTexture(T1)",
                                                  "DrawText(FONT_BASE_1,16,110,110,\"%d%% 100%\")",
                                                  "SetColor(#FFFFFFFF)"));
    }
    pText->SetCaption("Hi");
    pText->SetSize(100, 40);
    pText->SetCentered(1);
    pText->SetTextSize(8);
    // "Hi" is 20 pixels wide at size 8, so x is 110 + (100-20)/2 = 150 and y is 110 + (40-8)/2 =
    // 126.
    EXPECT_THAT(DrawCalls(pText), Contains("DrawText(FONT_BASE_1,8,150,126,\"Hi\")"));

    pText->SetFontName("FONT_NONE");   // the selected font stays as it was
    m_Fonts.Release();
    // Without any font the texture and text calls are left out, but the colour is still set and
    // then put back to white.
    EXPECT_THAT(DrawCalls(pText), ElementsAre("SetColor(#0A141EFF)", "SetColor(#FFFFFFFF)"));
}

TEST_F(GUIStaticTest, AHyperlinkOpensItsLinkOnAClickOverIt) {
    auto* pLink = Make<ZKGUIHyperlink>(ZK_GUI_HYPERLINK, "DLG_LINK", 10, 50, -1, -1, "mailto:a@b");
    pLink->SetTextSize(8);
    EXPECT_THAT(DrawCalls(pLink), ElementsAre("SetColor(#000080FF)", "SetTexture(T1)",
                                              "DrawText(FONT_BASE_1,8,110,150,\"mailto:a@b\")"));
    // Ten characters of 4 font pixels and nine gaps of 2 make 58, doubled at size 8. The click
    // below relies on this size to hit the link.
    EXPECT_EQ(pLink->GetSize().x, 116);   // fitted to the caption
    EXPECT_EQ(pLink->GetSize().y, 8);

    // Counted relative to the start, so links opened earlier don't matter.
    const size_t opened = host::fake::OpenedUrls().size();
    Click(120, 155);
    ASSERT_EQ(host::fake::OpenedUrls().size(), opened + 1);
    EXPECT_EQ(host::fake::OpenedUrls().back(), "mailto:a@b");
    EXPECT_THAT(DrawCalls(pLink), Contains("SetColor(#0080FFFF)"));   // under the mouse

    // An URL that has been set takes the place of the caption, which served as the link until now.
    pLink->SetURL("https://example.org/brindor");
    pLink->SetHoverColorName("COLOR_RED");
    EXPECT_THAT(DrawCalls(pLink), Contains("SetColor(#FF0000FF)"));
    Press();
    Release();
    EXPECT_EQ(host::fake::OpenedUrls().back(), "https://example.org/brindor");

    // The file scheme is refused: nothing is opened, the count stays at two and the log names the
    // link.
    pLink->SetURL("file:///etc/passwd");
    Press();
    Release();
    EXPECT_EQ(host::fake::OpenedUrls().size(), opened + 2);
    EXPECT_THAT(zktest::TakeLogText(), HasSubstr("Can't open the link file:///etc/passwd"));

    // A press while the mouse was not over it opens nothing.
    pLink->SetURL("");
    MoveTo(300, 250);
    // The handlers are called directly to put the Enter between press and release. The release
    // finds the mouse over the link, but the press didn't, and both are needed.
    pLink->OnLButtonDown(1, 1);
    pLink->OnMouseEnter(0, 0);
    pLink->OnLButtonUp(1, 1);
    EXPECT_EQ(host::fake::OpenedUrls().size(), opened + 2);

    m_Manager.ActivateWindow(m_Manager.FindWindow("OTHER"));
    EXPECT_THAT(DrawCalls(pLink), Contains("SetColor(#808080FF)"));
}

TEST_F(GUIStaticTest, AProgressBarClampsItsValueAndShowsThePercentage) {
    auto* pBar = Make<ZKGUIProgressBar>(ZK_GUI_PROGRESSBAR, "DLG_BAR", 10, 10, -1, -1);
    pBar->SetValue(150);
    EXPECT_EQ(pBar->GetValue(), 100.0f);
    EXPECT_EQ(pBar->GetCaption(), "100.0");
    // SetPercent changes the value but not the caption; SetValue rewrites it, with one decimal.
    pBar->SetPercent(25);
    EXPECT_EQ(pBar->GetValue(), 25.0f);
    EXPECT_EQ(pBar->GetCaption(), "100.0");
    pBar->SetValue(33.3f);
    EXPECT_NEAR(pBar->GetPercent(), 33.3f, 1e-4);
    EXPECT_EQ(pBar->GetCaption(), "33.3");
    pBar->SetValue(-5);
    EXPECT_EQ(pBar->GetCaption(), "0.0");

    pBar->SetValue(50);
    // The inside runs from 112 to 358, two pixels in from each end of a bar 250 wide. Half of
    // those 246 pixels is 123, so the fill ends at 235. The text starts at 110 + (250-88)/2 = 191.
    EXPECT_THAT(DrawCalls(pBar),
                ElementsAre("DisableTexturing", "SetColor(#E0DFE3E6)", "DrawRect(110,110,360,130,1,0)",
                            "SetColor(#808080FF)", "DrawRect(112,112,235,128,1,0)", "SetColor(#000000FF)",
                            "EnableLineSmooth", "DrawRect(110,110,360,130,0,0)", "DisableLineSmooth",
                            "EnableTexturing", "SetColor(#000000FF)", "SetTexture(T1)",
                            // "50.0": 4 x 4 + 3 x 2 font pixels, 88 screen pixels
                            "DrawText(FONT_BASE_1,16,191,112,\"50.0\")"));
    pBar->ShowText(0);
    DrawCalls(pBar);
    EXPECT_EQ(m_Render.CountCalls("DrawText"), 0);

    // An empty range is 0 percent, never a division by zero.
    pBar->SetMin(5);
    pBar->SetMax(5);
    pBar->SetValue(5);
    EXPECT_EQ(pBar->GetPercent(), 0.0f);
    EXPECT_EQ(pBar->GetCaption(), "0.0");
}

struct FillCase {
    bool horizontal;
    int w, h;
    float percent;
    const char* fill;   // the call after the bar colour; none draws no fill
};

TEST_F(GUIStaticTest, AProgressBarFillsExactlyItsShareOfTheInside) {
    auto* pBar = Make<ZKGUIProgressBar>(ZK_GUI_PROGRESSBAR, "DLG_BAR", 10, 10, -1, -1);
    pBar->ShowText(0);
    // Vertical bars fill upwards: the inside is 112 to 208, so half of its 96 pixels ends at 160.
    // At 0 percent no rectangle is drawn at all, rather than one of zero width.
    const FillCase cases[] = {
        {true, 250, 20, 0, "none"},
        {true, 250, 20, 50, "DrawRect(112,112,235,128,1,0)"},
        {true, 250, 20, 100, "DrawRect(112,112,358,128,1,0)"},
        {false, 20, 100, 0, "none"},
        {false, 20, 100, 50, "DrawRect(112,112,126,160,1,0)"},
        {false, 20, 100, 100, "DrawRect(112,112,126,208,1,0)"},
    };
    for (const FillCase& c : cases) {
        if (c.horizontal)
            pBar->SetHorizontal();
        else
            pBar->SetVertical();
        pBar->SetSize(c.w, c.h);
        pBar->SetValue(c.percent);
        const std::vector<std::string> calls = DrawCalls(pBar);
        const auto barColour = std::find(calls.begin(), calls.end(), "SetColor(#808080FF)");
        // Has to stop the test here, because the next line steps on from this iterator.
        ASSERT_NE(barColour, calls.end());
        const std::string next = barColour + 1 == calls.end() ? "" : *(barColour + 1);
        // The search with position 0 tests whether the call starts with DrawRect. Any other call
        // after the bar colour means that no fill was drawn.
        EXPECT_EQ(next.rfind("DrawRect", 0) == 0 ? next : "none", c.fill) << c.horizontal << " " << c.percent;
    }
}

struct SliderCase {
    int x;        // local press point
    float value;
};

TEST_F(GUIStaticTest, ASliderJumpsToThePressAndFollowsTheDrag) {
    auto* pSlider = Make<ZKGUISlider>(ZK_GUI_SLIDER, "DLG_SLIDER", 10, 10, -1, -1);
    pSlider->SetOnChange([](ZKGUIWindow*, int, int) { return ++s_Changes; });
    // The track is inset by 8 pixels at each end, leaving 234 of 250. A press at 125 is 117 along
    // it, so 50 percent; 5 and 245 fall outside and are held at 0 and 100.
    const SliderCase cases[] = {{5, 0.0f}, {125, 50.0f}, {245, 100.0f}, {8, 0.0f}, {242, 100.0f}};
    for (const SliderCase& c : cases) {
        Click(110 + c.x, 120);
        EXPECT_FLOAT_EQ(pSlider->GetValue(), c.value) << c.x;
    }
    EXPECT_EQ(s_Changes, 5);

    MoveTo(110 + 125, 120);
    Press();
    Move(10, 0);   // 11 pixels right
    // The press was 117 pixels along the track, and the drag adds 11, giving 128 of 234.
    EXPECT_FLOAT_EQ(pSlider->GetValue(), 100.0f * 128 / 234);
    Release();
    Move(10, 0);
    EXPECT_FLOAT_EQ(pSlider->GetValue(), 100.0f * 128 / 234);

    pSlider->Enable(false);
    // Called directly so that the slider's own check is tested. If it were enabled, a press at 5
    // would set the value to 0.
    pSlider->OnLButtonDown(5, 5);
    EXPECT_FLOAT_EQ(pSlider->GetValue(), 100.0f * 128 / 234);
}

TEST_F(GUIStaticTest, ASliderDragFollowsTheCursorOffTheSliderUntilTheRelease) {
    auto* pSlider = Make<ZKGUISlider>(ZK_GUI_SLIDER, "DLG_SLIDER", 10, 10, -1, -1);
    MoveTo(110 + 125, 120);
    Press();
    // The cursor drops 55 pixels to y 65, while the dialog starts at 100. The value stays at 50
    // because only the horizontal position counts.
    Move(0, 50);    // below the dialog: nothing under the cursor
    EXPECT_FLOAT_EQ(pSlider->GetValue(), 50.0f);
    Move(50, 0);    // 55 pixels right, still off the slider
    // 117 + 55 = 172 pixels along the track.
    EXPECT_FLOAT_EQ(pSlider->GetValue(), 100.0f * 172 / 234);
    Move(200, 0);   // past its right end
    EXPECT_FLOAT_EQ(pSlider->GetValue(), 100.0f);
    Release();
    MoveTo(110 + 50, 120);   // back over it with the button up
    Move(1, 0);
    EXPECT_FLOAT_EQ(pSlider->GetValue(), 100.0f);
}

// A range and value, with the screen x expected for the middle of the thumb.
struct ThumbCase {
    float min, max, value;
    int tx;
};

TEST_F(GUIStaticTest, TheSliderThumbSitsAtTheValuesShareOfTheTrack) {
    auto* pSlider = Make<ZKGUISlider>(ZK_GUI_SLIDER, "DLG_SLIDER", 10, 10, -1, -1);
    // The middle is 118 plus the value's share of 234 pixels: 50 of 100 gives 118 + 117 = 235. For
    // minus infinity the offset stops at INT_MIN before 118 is added; at the other end the sum
    // itself is held at INT_MAX, as adding 118 would overflow.
    const ThumbCase cases[] = {
        {0, 100, 50, 110 + 125}, {-10, 10, 0, 110 + 125}, {0, 100, 0, 118},
        {0, 100, 500, 118 + 1170},   // stored unclamped, drawn beyond the end
        {3, 3, 3, 118},              // an empty range: the start of the track
        // Values no track can show stop at the ends of the int range, and a
        // range wider than a float holds still puts 0 in its middle.
        {0, 100, 1e38f, INT_MAX}, {0, 100, -INFINITY, INT_MIN + 118}, {0, 100, NAN, 118}, {-3e38f, 3e38f, 0, 110 + 125},
    };
    for (const ThumbCase& c : cases) {
        pSlider->SetMin(c.min);
        pSlider->SetMax(c.max);
        pSlider->SetValue(c.value);
        const std::string circle = "DrawCircle(" + std::to_string(c.tx) + ",120,7,";
        // The thumb is drawn twice with radius 7, filled and as an outline. The matcher ignores
        // the order and the other calls.
        EXPECT_THAT(DrawCalls(pSlider), IsSupersetOf({circle + "1,0)", circle + "0,0)"})) << c.value;
    }
    pSlider->SetMin(0);
    pSlider->SetMax(100);
    pSlider->SetValue(1e38f);
    // The track line stops at the thumb's left edge, INT_MAX - 7. Sums with the thumb position
    // must not overflow either.
    EXPECT_THAT(DrawCalls(pSlider), Contains("DrawLine(2147483640,122,121,122,0)"));
    pSlider->SetValue(50);
    const std::vector<std::string> calls = DrawCalls(pSlider);
    // With the thumb at 235, the track is drawn in two parts that leave out its 7-pixel radius:
    // from 242 to the right and from 228 to the left.
    EXPECT_THAT(calls, IsSupersetOf({"SetColor(#CCCBCFE6)", "DrawLine(242,122,349,122,0)",
                                     "DrawLine(228,122,121,122,0)", "DrawLine(117,120,118,119,0)"}));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("DrawLine", 0) == 0; }),
              12);
}

}  // namespace
}  // namespace guitest
