// The window base: defaults, hit codes, parents and the default drawing.
#include "tests/gui/gui_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

namespace guitest {
namespace {

// The window is built on the stack without a manager, so each value checked here comes from
// construction alone. State and style are compared as whole bit masks, so an extra flag fails the
// test just as a missing one does.
TEST(GUIWindow, ANewWindowHasTheDocumentedDefaults) {
    ZKGUIWindow window;
    EXPECT_EQ(window.m_Name, "UNKNOWN_WND");
    EXPECT_EQ(window.GetPosition().x, 50);
    EXPECT_EQ(window.GetPosition().y, 50);
    EXPECT_EQ(window.GetSize().x, 300);
    EXPECT_EQ(window.GetSize().y, 150);
    EXPECT_EQ(window.GetState(), ZK_GUI_STATE_VISIBLE | ZK_GUI_STATE_ENABLED);
    EXPECT_EQ(window.GetStyle(), ZK_GUI_STYLE_CAPTION | ZK_GUI_STYLE_CLOSEBOX);
    EXPECT_FALSE(window.IsFocused());
    EXPECT_EQ(window.OnLButtonDown(1, 2), 0);   // no callback: 0
}

// The point is relative to the window's own corner, not to the screen: a default window stands at
// (50, 50), yet x = 10 still hits it. y grows upwards, so the caption is at the high end of the
// height.
struct HitCase {
    int style;
    int x, y;
    int hit;
};

TEST(GUIWindow, HitTestFindsCaptionCloseBoxAndClient) {
    const int kFramed = ZK_GUI_STYLE_CAPTION | ZK_GUI_STYLE_CLOSEBOX;
    // At the default size of 300 by 150, y = 130 is still client and y = 135 is caption. The close
    // box starts 15 pixels in from the right and top edges, at (285, 135), so (290, 140) is inside
    // it while (294, 146) is inside in x but too high. The panel style overrides both and makes
    // the same points client.
    const HitCase cases[] = {
        {kFramed, 10, 135, ZK_GUI_HIT_CAPTION},
        {kFramed, 10, 130, ZK_GUI_HIT_CLIENT},
        {kFramed, 290, 140, ZK_GUI_HIT_CLOSEBOX},
        {kFramed, 294, 146, ZK_GUI_HIT_CAPTION},   // beyond the 10 by 10 box
        {ZK_GUI_STYLE_CAPTION, 290, 140, ZK_GUI_HIT_CAPTION},
        {0, 10, 140, ZK_GUI_HIT_CAPTION},          // the band counts without the caption style
        {kFramed | ZK_GUI_STYLE_PANEL, 290, 140, ZK_GUI_HIT_CLIENT},
        {kFramed | ZK_GUI_STYLE_PANEL, 10, 135, ZK_GUI_HIT_CLIENT},
    };
    for (const HitCase& c : cases) {
        ZKGUIWindow window;
        window.SetStyle(c.style);
        EXPECT_EQ(window.HitTest(c.x, c.y), c.hit) << "style " << c.style << " at " << c.x << "," << c.y;
    }
    ZKGUIWindow custom;
    // The callback's result replaces the geometry: 150 > 100 gives 2, the value of
    // ZK_GUI_HIT_CLOSEBOX, although (150, 10) would otherwise be client area.
    custom.m_Callbacks[ZK_GUI_CB_HITTEST] = [](ZKGUIWindow*, int x, int) { return x > 100 ? 2 : 0; };
    EXPECT_EQ(custom.HitTest(150, 10), ZK_GUI_HIT_CLOSEBOX);
}

// Absolute positions add up the whole parent chain whatever the styles: 100 + 10 + 1 = 111 for the
// control. The search for the top ancestor looks at the style of the parent, not of the window
// that asks: from the control it passes the child-style dialog and stops at the first parent
// without that style.
TEST(GUIWindow, ParentsGiveAbsolutePositionsAndTopAncestors) {
    ZKGUIWindow top, dialog, control, other;
    top.SetPosition(100, 200);
    dialog.SetPosition(10, 20);
    dialog.SetStyle(dialog.GetStyle() | ZK_GUI_STYLE_CHILD);
    control.SetPosition(1, 2);
    dialog.SetParent(&top);
    control.SetParent(&dialog);
    EXPECT_EQ(dialog.GetAbsolutePosition().x, 110);
    EXPECT_EQ(dialog.GetAbsolutePosition().y, 220);
    EXPECT_EQ(control.GetAbsolutePosition().x, 111);
    EXPECT_EQ(control.GetTopAncestor(), &top);   // through the child-style dialog
    EXPECT_EQ(dialog.GetTopAncestor(), &top);
    EXPECT_EQ(top.GetTopAncestor(), nullptr);

    // Without the child style the parent itself is the top ancestor.
    other.SetParent(&control);
    EXPECT_EQ(other.GetTopAncestor(), &control);
    other.SetParent(nullptr);
    control.SetParent(nullptr);
    dialog.SetParent(nullptr);
}

// The last child moves into the slot of the one that leaves, so [a, b, c] without a becomes [c,
// b]. The order of siblings does not survive a detach.
TEST(GUIWindow, SetParentDetachesBySwappingInTheLastChild) {
    ZKGUIWindow parent, other, a, b, c;
    for (ZKGUIWindow* pChild : {&a, &b, &c}) {
        pChild->SetParent(&parent);
        parent.GetChildren()->push_back(pChild);
    }
    a.SetParent(&other);
    EXPECT_THAT(*parent.GetChildren(), ElementsAre(&c, &b));
    EXPECT_EQ(a.GetParent(), &other);
    EXPECT_TRUE(other.GetChildren()->empty());   // the manager appends, not SetParent
    // The list still points to b and c, and locals are destroyed in reverse order, so both are
    // gone before the parent is.
    parent.GetChildren()->clear();
}

class GUIWindowDraw : public GUITest {};

TEST_F(GUIWindowDraw, ACaptionWindowDrawsItsFrameGlyphAndCaptionLiterally) {
    ZKGUIWindow* pWindow = Create(ZK_GUI_WINDOW, "DLG", 10, 20, 300, 150, nullptr, "100% %s%n");
    // ElementsAre fixes the order as well as the calls: fill, outline, divider, glyph, text. The
    // divider is at y = 20 + 150 - 20 = 150, and the glyph's corner is 15 in from the right and
    // top edges: 310 - 15 = 295 and 170 - 15 = 155.
    EXPECT_THAT(DrawCalls(pWindow),
                ElementsAre("DisableTexturing", "SetColor(#E0DFE3E6)", "DrawRoundRect(10,20,300,150,1,0)",
                            "SetColor(#000000FF)", "EnableLineSmooth", "DrawRoundRect(10,20,300,150,0,0)",
                            "DrawLine(10,150,310,150,0)", "DisableLineSmooth", "SetColor(#808080FF)",
                            // the close glyph at (295, 155)
                            "DrawLine(295,156,304,165,0)", "DrawLine(295,157,303,165,0)",
                            "DrawLine(296,156,304,164,0)", "DrawLine(295,164,304,155,0)",
                            "DrawLine(296,164,304,156,0)", "DrawLine(295,163,303,155,0)", "EnableTexturing",
                            "SetTexture(T1)", "DrawText(FONT_BASE_1,16,15,152,\"100% %s%n\")"));
    EXPECT_EQ(Font()->GetSize(), 4);   // the size is given back

    m_Manager.ActivateWindow(pWindow);
    EXPECT_THAT(DrawCalls(pWindow), IsSupersetOf({"SetColor(#000000FF)", "SetTexture(T1)"}));
}

TEST_F(GUIWindowDraw, APanelIsAFilledRectangleAndChildrenDrawEvenWhenHidden) {
    ZKGUIWindow* pPanel = Create(ZK_GUI_WINDOW, "PANEL", 100, 200, 50, 40);
    pPanel->SetStyle(ZK_GUI_STYLE_PANEL);
    // A parented window without the child style draws at its own position.
    ZKGUIWindow* pInner = Create(ZK_GUI_WINDOW, "INNER", 10, 20, 30, 10, pPanel);
    pInner->SetStyle(ZK_GUI_STYLE_PANEL);
    // The parent's draw does not ask whether a child is visible, so the inner rectangle is still
    // expected below, from (10, 20) to (10 + 30, 20 + 10).
    pInner->Hide();
    EXPECT_THAT(DrawCalls(pPanel),
                ElementsAre("DisableTexturing", "SetColor(#E0DFE3E6)", "DrawRect(100,200,150,240,1,0)",
                            "SetColor(#000000FF)", "EnableLineSmooth", "DrawRect(100,200,150,240,0,0)",
                            "DisableLineSmooth", "EnableTexturing", "DisableTexturing", "SetColor(#E0DFE3E6)",
                            "DrawRect(10,20,40,30,1,0)", "SetColor(#000000FF)", "EnableLineSmooth",
                            "DrawRect(10,20,40,30,0,0)", "DisableLineSmooth", "EnableTexturing"));
    // With neither style nothing of its own is drawn.
    pPanel->SetStyle(0);
    pInner->SetStyle(0);
    EXPECT_TRUE(DrawCalls(pPanel).empty());
}

}  // namespace
}  // namespace guitest
