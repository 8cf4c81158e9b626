/*
 * Drives the small demonstration field of the help pages through drags, pops and creation, and
 * judges it mainly by the draw calls it records. A test sets cells, moves the world timer with
 * Tick and then draws. The draw matters as much as the tick, since animation is checked after it
 * and a pop advances by no more than one frame per draw. Recorded calls are filtered by texture
 * label, which separates crystals from ice.
 */
#include "frontend/help/vkt_field_emulator.h"
#include "tests/widgets/widget_fixture.h"

namespace widgettest {
namespace {

std::vector<std::string> Textured(const std::vector<std::string>& calls, const std::string& label) {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // The label must stand between "(" and ",", so T1 does not match a call that uses T10. The
        // prefix takes in both the Rect and the Quad calls.
        if (call.rfind("DrawTextured", 0) == 0 && call.find("(" + label + ",") != std::string::npos)
            found.push_back(call);
    }
    return found;
}

class EmulatorTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        WritePicture("field_quad_states.bmp");
        WritePicture("item.bmp");
        // The crystal picture is loaded here by hand, while the quad picture is only written to
        // disk and left for the field to load.
        m_pWorld->Textures().Load(VKT_TEXTURES_GAME, "item.bmp", "VKT_ITEM_01", ZKTextureParams());
        m_pField = Attach(new VKTFieldEmulator, "FIELD", 100, 100);
        m_pField->SetGridSize(3, 3);
    }
    std::string Item() { return TextureLabel(VKT_TEXTURES_GAME, "VKT_ITEM_01"); }
    std::string Quad() { return TextureLabel(VKT_TEXTURES_DIALOG, "VKT_FIELDQUAD_STATES_TEX"); }
    VKTFieldEmulator* m_pField = nullptr;
};

// Moves add up, and a cell is 71 pixels wide, so the row is 3 * 71 = 213 long. At -35 the 35
// pixels lost on the left reappear at the right end, from 278 to 313, and the texture is cut at 35
// / 71 * 0.125 = 0.0616197. The next step reaches -72, which wraps to -72 + 213 = 141, and the
// last reaches 241, which wraps to 28.
TEST_F(EmulatorTest, DraggedCrystalWrapsSplitAcrossBothEndsOfItsRow) {
    m_pField->SetCell(0, 2, 0, 1);
    const struct {
        float dx;
        float x;
        std::vector<std::string> draws;
    } steps[] = {
        {-35.0f, -35.0f,
         {"DrawTexturedRect(T3,278,242,313,313,[0,0.875,0.0616197,1],0)",
          "DrawTexturedRect(T3,100,242,136,313,[0.0616197,0.875,0.125,1],0)"}},
        {-37.0f, 141.0f, {"DrawTexturedRect(T3,241,242,312,313,[0,0.875,0.125,1],0)"}},
        {100.0f, 28.0f, {"DrawTexturedRect(T3,128,242,199,313,[0,0.875,0.125,1],0)"}},
    };
    for (const auto& step : steps) {
        m_pField->MoveCell(0, 2, step.dx, 0.0f);
        EXPECT_FLOAT_EQ(m_pField->GetCell(0, 2)->m_X, step.x);
        const std::vector<std::string> calls = DrawCalls(m_pField);
        std::vector<std::string> draws = Textured(calls, Item());
        // The label is replaced by a fixed T3 so that the expected strings do not depend on the
        // number the texture was given.
        for (std::string& d : draws) d.replace(d.find('(') + 1, Item().size(), "T3");
        EXPECT_EQ(draws, step.draws) << step.x;
    }
}

TEST_F(EmulatorTest, PoppingAnIcedCellThrowsOneFadingPieceAndTakesItsIceForGood) {
    m_pField->SetCell(1, 1, 0, 0);
    const std::vector<std::string> first = DrawCalls(m_pField);
    EXPECT_EQ(Textured(first, Quad()).size(), 1u) << "the ice background";
    m_pField->StartPop(1, 1);
    m_pField->StartPop(1, 1);
    ASSERT_EQ(m_pField->GetIcePieces().size(), 1u) << "a popping cell is not popped again";
    // This is a copy, so the start values stay at hand for comparison after the list has changed
    // or emptied. The start is the middle of cell (1, 1) relative to the field: 71 + 35.5, without
    // the field's own 100.
    const VKTIcePiece piece = m_pField->GetIcePieces()[0];
    EXPECT_FLOAT_EQ(piece.startX, 71 + 35.5f);
    EXPECT_FLOAT_EQ(piece.startY, 71 + 35.5f);
    Tick(0.6f);
    const std::vector<std::string> calls = DrawCalls(m_pField);
    const std::vector<std::string> quads = Textured(calls, Quad());
    ASSERT_EQ(quads.size(), 1u) << "no background, one flying piece";
    EXPECT_EQ(quads[0].rfind("DrawTexturedQuad(", 0), 0u);
    EXPECT_LT(m_pField->GetIcePieces()[0].alpha, 1.0f) << "fading in its second half";
    // Without a downward pull the piece would be exactly at startY + velY * 0.6; y grows upwards,
    // so a smaller value means it is falling.
    EXPECT_LT(m_pField->GetIcePieces()[0].y, piece.startY + piece.velY * 0.6f) << "falling";
    Tick(0.5f);
    DrawCalls(m_pField);
    EXPECT_TRUE(m_pField->GetIcePieces().empty()) << "gone within a second";
    m_pField->StopPop(1, 1);
    // StopPop lets the cell be popped again, but the first pop took its ice, so no second piece is
    // thrown.
    m_pField->StartPop(1, 1);
    EXPECT_TRUE(m_pField->GetIcePieces().empty()) << "the ice does not come back";
}

TEST_F(EmulatorTest, PopShowsTwelveFramesAtMostOneADrawThenNothingUntilStopped) {
    m_pField->SetCell(0, 0, 0, 1);
    m_pField->StartPop(0, 0);
    std::vector<int> frames;
    for (int draw = 0; draw < 14; ++draw) {
        // The first tick is 25 times longer than the others, yet the pop moves on by one frame
        // only. Frame 0 is therefore never recorded: eleven draws show frames 1 to 11, and the
        // last three show nothing, noted as -1.
        Tick(draw == 0 ? 1.0f : 0.04f);
        const std::vector<std::string> calls = DrawCalls(m_pField);
        const std::vector<std::string> draws = Textured(calls, Item());
        frames.push_back(draws.empty() ? -1 : m_pField->GetCell(0, 0)->m_PopFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, -1, -1}));
    m_pField->StopPop(0, 0);
    const std::vector<std::string> draws = Textured(DrawCalls(m_pField), Item());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].find("[0,0.875,0.125,1]"), std::string::npos) << "the idle crystal is back";
}

TEST_F(EmulatorTest, MissingQuadPictureDrawsNothing) {
    // SetUp has already attached the field, so this works only because the picture is not read
    // until later. The crystal is not drawn either, although its own texture is loaded.
    std::remove("field_quad_states.bmp");
    m_pField->SetCell(0, 0, 0, 1);
    EXPECT_TRUE(Draws(DrawCalls(m_pField)).empty());
}

// The base fixture is used because EmulatorTest already has a window called FIELD, and a taken
// name makes the factory return null. Positions scale from 1024 by 768 and are cut to whole
// pixels: 200 * 1024 / 768 = 266.67 gives 266. Each round destroys its window to free the name for
// the next.
TEST_F(WidgetTest, FieldEmulatorFactoryPlacesItByTheScreen) {
    const struct {
        int width, height, x, y;
    } screens[] = {{800, 600, 78, 156}, {1024, 768, 100, 200}, {1280, 1024, 125, 266}};
    for (const auto& s : screens) {
        SetScreen(s.width, s.height);
        VKTFieldEmulator* pField = Control_CreateFieldEmulator(*m_pWorld, nullptr, "FIELD", 100, 200);
        ASSERT_NE(pField, nullptr);
        EXPECT_EQ(pField->GetPosition().x, s.x);
        EXPECT_EQ(pField->GetPosition().y, s.y);
        EXPECT_EQ(pField->GetSize().x, 10);
        EXPECT_EQ(pField->GetCaption(), "CAPTION NOT EXISTS");
        EXPECT_EQ(Control_CreateFieldEmulator(*m_pWorld, nullptr, "FIELD", 0, 0), nullptr);
        ASSERT_TRUE(m_Manager.DestroyWindow("FIELD"));
    }
}

}  // namespace
}  // namespace widgettest
