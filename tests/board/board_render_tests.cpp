/*
 * Checks what the board draws by running one frame against a recording render system and comparing
 * the logged calls as text. The fixture swaps the recorder into the global singletons and
 * registers numbered textures with the fake host, so a picture is recognised by its label, T1 to
 * T9. Tests start a mode, load a board, set fields such as times, flags or drag state directly,
 * then read rectangles, texture coordinates and colours back. Expected rectangles are left,
 * bottom, right, top in pixels, with row 0 at the bottom and 71-pixel cells starting at 34.
 */
#include "engine/core/zk_globals.h"
#include "tests/board/board_fixture.h"
#include "tests/support/recording_render_system.h"

namespace {

class BoardRenderTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The old pointer is kept because the recorder is a member of the fixture and dies with
        // it; TearDown must put the global back before then.
        m_pOldRender = g_ZKSingletons.pRenderSystem;
        g_ZKSingletons.pRenderSystem = &m_Render;
        // Makeable pictures are created on request and logged in m_MadeTextures, while those in
        // m_Textures are found ready. The three banners share T8 and the two red lines share T9,
        // so only the rectangle can tell those apart.
        m_Host.m_Makeable = {{"VKT_FIELDQUAD_STATES_TEX", &m_Quads}, {"VKT_FIELDBORDERS_TEX", &m_Borders}};
        m_Host.m_Textures = {{"VKT_ITEM_01", &m_Item},        {"VKT_LOCK_ANIM_TEX", &m_Lock},
                             {"VKT_SCOREUP_TEX", &m_Score},    {"VKT_HINTARROWHOR_TEX", &m_HintH},
                             {"VKT_HINTARROWVER_TEX", &m_HintV}, {"VKT_TEX_GAMEOVER", &m_Banner},
                             {"VKT_TEX_TIMEOUT", &m_Banner},   {"VKT_TEX_LEVELCOMPLETE", &m_Banner},
                             {"VKT_REDLINEHOR_TEX", &m_Line},  {"VKT_REDLINEVER_TEX", &m_Line}};
    }
    void TearDown() override {
        g_ZKSingletons.pRenderSystem = m_pOldRender;
        BoardTest::TearDown();
    }
    // The drawing calls of one board frame made with the texture's label.
    std::vector<std::string> Drawn(const std::string& label) {
        // Dropping earlier calls first limits the result to this one frame, so a test can call
        // this repeatedly while it changes the field.
        m_Render.ClearCalls();
        m_Field.Render();
        std::vector<std::string> out;
        for (const std::string& call : m_Render.Calls()) {
            // The bracket and comma pin the label to the whole first argument, so T1 would not
            // match T10.
            if (call.find("(" + label + ",") != std::string::npos) out.push_back(call);
        }
        return out;
    }
    // The colour set right before the first drawing with the texture.
    std::string ColourBefore(const std::string& label) {
        m_Render.ClearCalls();
        m_Field.Render();
        std::string colour = "none";
        for (const std::string& call : m_Render.Calls()) {
            // Remembers the latest colour while scanning; the first matching drawing ends the
            // scan, so later popups or locks with the same texture are not seen.
            if (call.rfind("SetColor(", 0) == 0) colour = call;
            if (call.find("(" + label + ",") != std::string::npos) return colour;
        }
        return "not drawn";
    }

    ZKRecordingRenderSystem m_Render;
    ZKRecordingRenderTexture m_Quads{&m_Render, 1}, m_Borders{&m_Render, 2}, m_Item{&m_Render, 3},
        m_Lock{&m_Render, 4}, m_Score{&m_Render, 5}, m_HintH{&m_Render, 6}, m_HintV{&m_Render, 7},
        m_Banner{&m_Render, 8}, m_Line{&m_Render, 9};
    ZKIRenderSystem* m_pOldRender = nullptr;
};

TEST_F(BoardRenderTest, CellBackgroundsShowTheIceAndHolesShowNothing) {
    StartPlay(MODE_QUEST);
    Load("..#.", "0123");
    Cell(3, 0)->m_Ice = 7;  // out of range: drawn as the thickest ice
    EXPECT_EQ(Drawn("T1"), (std::vector<std::string>{
                               "DrawTexturedRect(T1,34,34,105,105,[0,0.5,0.5,1],0)",
                               "DrawTexturedRect(T1,105,34,176,105,[0.5,0.5,1,1],0)",
                               "DrawTexturedRect(T1,247,34,318,105,[0,0,0.5,0.5],0)",
                           }));
    EXPECT_EQ(m_Host.m_MadeTextures.size(), 2u);  // each made once, then found
    Drawn("T1");
    EXPECT_EQ(m_Host.m_MadeTextures,
              (std::vector<std::string>{"VKT_FIELDQUAD_STATES_TEX field_quad_states.bmp",
                                        "VKT_FIELDBORDERS_TEX field_borders +alpha"}));
}

TEST_F(BoardRenderTest, APictureThatCannotBeMadeDrawsNothing) {
    StartPlay(MODE_QUEST);
    Load("00");
    // Emptied before the first frame is drawn, since a picture that was already made would simply
    // be found again.
    m_Host.m_Makeable.clear();
    EXPECT_TRUE(Drawn("T1").empty());
    EXPECT_TRUE(Drawn("T2").empty());
    EXPECT_EQ(Drawn("T3").size(), 2u);  // the crystals still are
}

TEST_F(BoardRenderTest, BorderPiecesUseTheirAtlasFrame) {
    StartPlay(MODE_QUEST);
    Load("0");
    const std::vector<std::string> pieces = Drawn("T2");
    // One cell touches four lattice points, and each gets a piece. The first is centred on the
    // cell's corner at 34,34 and is 76 pixels wide, hence -4 to 72. Its texture edges lie 1/256
    // inside a quarter of the atlas: 0.75 + 0.003906 = 0.753906.
    ASSERT_EQ(pieces.size(), 4u);
    // The lattice point below left of the only cell: type 8 (only the top-right place has a cell).
    EXPECT_EQ(pieces[0], "DrawTexturedRect(T2,-4,-4,72,72,[0.753906,0.503906,0.996094,0.746094],0)");
    m_Field.m_OriginY += 100;  // flying: drawn 100 pixels higher
    EXPECT_EQ(Drawn("T2")[0], "DrawTexturedRect(T2,-4,96,72,172,[0.753906,0.503906,0.996094,0.746094],0)");
}

TEST_F(BoardRenderTest, BannerAlphaOverTime) {
    struct Case { float t; int bGameOver; int alpha; };
    // Fades in over half a second, holds until 3.5 and is gone by 4. Halfway in, 127.5 truncates
    // to 127; halfway out gives 128, which is 255 less that 127. A game over banner does not fade
    // out, so 9 seconds still gives 255.
    const Case cases[] = {{0.0f, 0, 0}, {0.25f, 0, 127}, {0.5f, 0, 255}, {3.5f, 0, 255}, {3.75f, 0, 128},
                          {4.2f, 0, 0},  {9.0f, 1, 255}};
    for (const Case& c : cases) {
        StartPlay(MODE_RELAX);
        m_Field.m_bLevelComplete = !c.bGameOver;
        m_Field.m_bGameOver = c.bGameOver;
        m_Field.m_BannerTime = c.t;
        EXPECT_EQ(m_Field.BannerAlpha(), c.alpha) << c.t;
    }
    StartPlay(MODE_QUEST);
    m_Field.m_bTimeOut = 1;
    m_Field.m_BannerTime = 1.0f;
    EXPECT_EQ(Drawn("T8"), std::vector<std::string>{"DrawTexturedRect(T8,131,320,643,448,0)"});
    EXPECT_EQ(ColourBefore("T8"), "SetColor(#FFFFFFFF)");
    // The time-out flag is still set here, yet a single, taller banner is expected: 256 pixels
    // high instead of 128.
    m_Field.m_bGameOver = 1;
    EXPECT_EQ(Drawn("T8"), std::vector<std::string>{"DrawTexturedRect(T8,131,256,643,512,0)"});
    StartPlay(MODE_LOGIC);
    m_Field.m_bLevelComplete = 1;
    EXPECT_TRUE(Drawn("T8").empty());
}

TEST_F(BoardRenderTest, ScorePopupsFadeWithAge) {
    StartPlay(MODE_RELAX);
    // Age 1 of a lifetime of 2 leaves half the alpha, 80 in hex. Fractions of the position are cut
    // off: 10.5 draws at 10, and 10.5 + 64 ends at 74.
    m_Field.m_ScorePopups.push_back({10.5f, 20.5f, 64.0f, 64.0f, 1.0f, 2.0f, 5});
    EXPECT_EQ(Drawn("T5"), std::vector<std::string>{"DrawTexturedRect(T5,10,20,74,84,[0.25,0.25,0.5,0.375],0)"});
    EXPECT_EQ(ColourBefore("T5"), "SetColor(#FFFFFF80)");
    // An age past the lifetime must clamp to alpha 0 and not go negative; the popup is still
    // drawn.
    m_Field.m_ScorePopups.front() = {0.0f, 0.0f, 384.0f, 96.0f, 3.0f, 2.0f, 10};
    EXPECT_EQ(Drawn("T5"), std::vector<std::string>{"DrawTexturedRect(T5,0,0,384,96,[0,0.75,1,1],0)"});
    EXPECT_EQ(ColourBefore("T5"), "SetColor(#FFFFFF00)");
}

TEST_F(BoardRenderTest, LockAnimationSizes) {
    StartPlay(MODE_QUEST);
    Load("00");
    // Storage row 9 is the bottom row, so this lock is centred on cell 1,0 at 140,69 and is 600
    // pixels wide at this moment. The broken lock below is centred on its own stored point,
    // 500,400, not on its cell.
    m_Field.m_LockAnims.push_back({9, 1, 0.1f, 0, 0, 1});       // placed: shrinks onto the cell
    m_Field.m_LockAnims.push_back({9, 0, 0.25f, 500, 400, 0});  // broken: grows and fades
    EXPECT_EQ(Drawn("T4"), (std::vector<std::string>{"DrawTexturedRect(T4,-160,-231,440,369,0)",
                                                     "DrawTexturedRect(T4,313,213,687,587,0)"}));
    // ColourBefore stops at the first lock drawn, so the placed one has to go before the broken
    // one's fading colour can be read.
    m_Field.m_LockAnims.erase(m_Field.m_LockAnims.begin());
    EXPECT_EQ(ColourBefore("T4"), "SetColor(#FFFFFF7F)");
}

TEST_F(BoardRenderTest, HintPieces) {
    struct Case { int fromCol, fromRow, toCol, toRow; std::vector<std::string> pieces; };
    const Case cases[] = {
        {0, 0, 1, 0, {"DrawTexturedRect(T6,84,-9,144,146,[0.625,0.5,0.859375,1],0)"}},
        {0, 0, 2, 0,
         {"DrawTexturedRect(T6,-9,-9,155,146,[0,0.5,0.5,1],0)",
          "DrawTexturedRect(T6,155,-9,215,146,[0.625,0.5,0.859375,1],0)"}},
        {0, 0, 3, 0,
         {"DrawTexturedRect(T6,-9,-9,146,146,[0,0.5,0.5,1],0)",
          "DrawTexturedRect(T6,146,-9,226,146,[0.5,0.5,0.625,1],0)",
          "DrawTexturedRect(T6,226,-9,286,146,[0.625,0.5,0.859375,1],0)"}},
        {2, 0, 1, 0, {"DrawTexturedRect(T6,138,-9,198,146,[0.859375,0.5,0.625,1],0)"}},
        {0, 0, 0, 1, {"DrawTexturedRect(T7,-9,84,146,144,[0,0.625,0.5,0.859375],0)"}},
    };
    for (const Case& c : cases) {
        StartPlay(MODE_QUEST);
        m_Field.m_HintFromCol = c.fromCol;
        m_Field.m_HintFromRow = c.fromRow;
        m_Field.m_HintToCol = c.toCol;
        m_Field.m_HintToRow = c.toRow;
        m_Field.m_bHintShown = 1;
        m_Field.m_HintAlpha = 1.0f;
        EXPECT_EQ(Drawn(c.fromRow == c.toRow ? "T6" : "T7"), c.pieces) << c.toCol << "," << c.toRow;
    }
}

// During a drag the grabbed cell's locked run is marked over its whole length.
TEST_F(BoardRenderTest, ALockedRunIsMarkedWhileDragging) {
    StartPlay(MODE_QUEST);
    Load("#00 0A0 #00");
    EXPECT_TRUE(Drawn("T9").empty());
    // The grabbed cell is not the locked one: the lock at column 1 blocks the whole row run,
    // marked from 34 to 247. Column 2 holds no lock, so no second line appears.
    m_Field.BeginDrag(CentreX(2), CentreY(1));
    EXPECT_EQ(Drawn("T9"), std::vector<std::string>{"DrawTexturedRect(T9,34,105,247,176,0)"});
    m_Field.HandleMouseButton(CentreX(2), CentreY(1));
    Load("#00 0A0 #00");
    // Here the lock sits in the grabbed cell's column, so the line is vertical over rows 0 to 2.
    // The row run starts after the hole and has no lock.
    m_Field.BeginDrag(CentreX(1), CentreY(0));
    EXPECT_EQ(Drawn("T9"), std::vector<std::string>{"DrawTexturedRect(T9,105,34,176,247,0)"});
}

// Three cells, then a hole: the crystal leaving the run's right end comes in
// at the run's left end, not at the board's edge.
TEST_F(BoardRenderTest, ACrystalSlidingOffARunIsSplitAcrossItsEnds) {
    StartPlay(MODE_LOGIC);
    Load("#000#0");
    VKTFieldItem* pCell = Cell(3, 0);
    pCell->m_State = ITEM_SLIDING;
    pCell->m_X += 20;
    const std::vector<std::string> drawn = Drawn("T3");
    // Four crystals give five drawings because the sliding one is cut in two; its parts follow
    // those of columns 1 and 2, at indexes 2 and 3.
    ASSERT_EQ(drawn.size(), 5u);
    // 19 pixels past the run's right end at 318 reappear from its left end at 105.
    EXPECT_EQ(drawn[2], "DrawTexturedRect(T3,267,34,318,104,[0,0.875,0.0915493,1],0)");
    EXPECT_EQ(drawn[3], "DrawTexturedRect(T3,105,34,124,104,[0.0915493,0.875,0.125,1],0)");
}

}  // namespace
