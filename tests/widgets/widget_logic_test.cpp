/*
 * Checks the level button, which draws a small picture of a level layout, and the page selector,
 * which steps between pages over time and shows a particle effect for a new page. The tests read
 * recorded draw calls by index, so the drawing order is part of what they fix. For the miniature a
 * recording render system also keeps the pixels of the image it was given. The selector's step
 * moves on when it is drawn, so ticking alone changes nothing that a test can see.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/image/zk_image.h"
#include "frontend/widgets/vkt_logic_buttons.h"
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "tests/widgets/widget_fixture.h"

namespace widgettest {
namespace {

std::vector<std::string> Prefixed(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    }
    return found;
}

// Keeps the pixels of level 0 of every image it makes a texture of.
class PixelKeepingRender : public ZKRecordingRenderSystem {
public:
    // A null image or one without levels leaves the former copy in place; the call is recorded
    // either way.
    ZKRenderTexture* CreateTexture(ZKImage* pImage, const ZKTextureParams* pParams) override {
        if (pImage && pImage->GetLevelCount() > 0) {
            m_Format = pImage->GetFormat();
            m_Image = *pImage;
        }
        return ZKRecordingRenderSystem::CreateTexture(pImage, pParams);
    }
    struct Copy {
        int width = 0, height = 0;
        std::vector<unsigned char> pixels;
        // Copies the pixels themselves, because the image may be gone by the time a test looks at
        // them. A format other than RGBA is read as three bytes a pixel.
        Copy& operator=(const ZKImage& image) {
            const ZKImageLevel& level = image.GetLevel(0);
            width = level.width;
            height = level.height;
            const int bytes = image.GetFormat() == ZK_FORMAT_RGBA ? 4 : 3;
            pixels.assign(level.pixels, level.pixels + size_t(width) * height * bytes);
            return *this;
        }
    } m_Image;
    // Pixel takes its bytes per pixel from this, so it has to be set together with m_Image.
    int m_Format = 0;

    std::string Pixel(int x, int y) const {
        const int bytes = m_Format == ZK_FORMAT_RGBA ? 4 : 3;
        // Rows follow each other without padding: in a picture 32 wide with 3 bytes a pixel, (1,
        // 30) starts at (30 * 32 + 1) * 3 = 2883.
        const unsigned char* p = &m_Image.pixels[(size_t(y) * m_Image.width + x) * bytes];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
};

class LevelButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        WriteSkin("gui\\btn_logic1");
        WritePicture("gui\\btn_logic1_back.tga", 32, 32);
        m_pButton = Attach(new VKTButtonLogicLevel, "LEVEL", 100, 100);
    }
    VKTButtonLogicLevel* m_pButton = nullptr;
};

// Cells are two pixels wide and three apart: column c covers x 1 + 3c and 2 + 3c, row r covers y
// 29 - 3r and 30 - 3r. Cell 99 is row 9, column 9, so x 28 to 29 and y 2 to 3. The points between
// and around the blocks keep the picture's 200.
TEST_F(LevelButtonTest, MiniatureDrawsEachCellAsATwoPixelBlockWithRowZeroOnTop) {
    PixelKeepingRender render;
    g_ZKSingletons.pRenderSystem = &render;
    int layout[100];
    // -1 is an empty cell; 0 is a kind with a colour of its own.
    for (int& kind : layout) kind = -1;
    layout[0] = 5;       // row 0, column 0
    layout[99] = 0;      // row 9, column 9
    m_pButton->SetPreview(layout);
    ASSERT_NE(m_pButton->GetPreview(), nullptr);
    const struct {
        int x, y;
        const char* rgb;
    } pixels[] = {{1, 30, "247,0,37"}, {2, 29, "247,0,37"}, {3, 30, "200,200,200"}, {1, 28, "200,200,200"},
                  {28, 3, "95,179,237"}, {29, 2, "95,179,237"}, {0, 31, "200,200,200"}};
    for (const auto& p : pixels) EXPECT_EQ(render.Pixel(p.x, p.y), p.rgb) << p.x << "," << p.y;

    // The second miniature must start from the bare picture again, with no block left from the
    // first.
    for (int& kind : layout) kind = -1;
    m_pButton->SetPreview(layout);
    for (int i = 0; i < 32 * 32 * 3; ++i) ASSERT_EQ(render.m_Image.pixels[size_t(i)], 200) << "a bare background";
    // The miniature was made by the local render system, so the button gives it up before the
    // fixture's one is put back and the local one ends.
    m_pButton->Release();
    g_ZKSingletons.pRenderSystem = &m_Render;
}

TEST_F(LevelButtonTest, MiniatureFilterIsNearestOnlyAtTheDesignWidth) {
    const int layout[100] = {};
    for (int width : {1024, 800}) {
        SetScreen(width, width * 3 / 4);
        // Forgets the textures made so far, so the single one counted below is the miniature. Its
        // arguments hold 40,40 at a width of 1024 and 42,41 at 800.
        m_Render.ClearCalls();
        m_pButton->SetPreview(layout);
        const std::vector<std::string> made = Prefixed(m_Render.Calls(), "CreateTexture(");
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NE(made[0].find(width == 1024 ? ",40,40,44,44,1)" : ",42,41,44,44,1)"), std::string::npos) << made[0];
    }
}

TEST_F(LevelButtonTest, BackgroundThatIsTooSmallOrMissingGivesNoMiniature) {
    WritePicture("gui\\btn_logic1_back.tga", 16, 16);
    // A null layout does not by itself prevent a miniature, as the test of the drawing order
    // shows, so the missing one here is due to the picture.
    m_pButton->SetPreview(nullptr);
    EXPECT_EQ(m_pButton->GetPreview(), nullptr);
    std::remove("gui/btn_logic1_back.tga");
    m_pButton->SetPreview(nullptr);
    EXPECT_EQ(m_pButton->GetPreview(), nullptr);
    EXPECT_EQ(Prefixed(Draws(DrawCalls(m_pButton)), "DrawTexturedRect(").size(), 0u) << "nothing but state cells";
}

TEST_F(LevelButtonTest, DrawsHoverMiniatureFrameAndTickInThatOrder) {
    m_pButton->SetPreview(nullptr);
    m_pButton->OnMouseEnter(0, 0);
    m_pButton->SetType(1);
    m_pButton->SetMarked(1);
    const std::vector<std::string> draws = Draws(DrawCalls(m_pButton));
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_NE(draws[0].find(",100,100,135,135,[0.40625,0.4375,0.679688,0.984375],0)"), std::string::npos) << draws[0];
    // The miniature's 32 by 32 pixels are drawn one to one, from 102 to 134 and from 101 to 133.
    EXPECT_NE(draws[1].find(",102,101,134,133,0)"), std::string::npos) << draws[1];
    EXPECT_NE(draws[2].find(",92,92,142,142,[0,0.21875,0.390625,1],0)"), std::string::npos) << draws[2];
    EXPECT_NE(draws[3].find(",97,100,140,135,[0.6875,0.4375,1,0.984375],0)"), std::string::npos) << draws[3];
}

int g_PageChanges = 0;
int CountPageChange(ZKGUIWindow*, int, int) {
    ++g_PageChanges;
    return 1;
}

class PageSelectorTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        WriteSkin("gui\\btn_logic2");
        g_PageChanges = 0;
        m_pTri = Attach(new VKTButtonLogicTri, "TRI", 100, 100);
        m_pTri->SetOnPageChange(CountPageChange);
        m_pTri->SetPageCount(10);
        m_pTri->SetUnlockedPages(3);
    }
    // A complete click with the cursor at (x, y).
    void ClickAt(int x, int y) {
        // The position goes in twice: on the screen through the manager, and relative to the
        // button at (100, 100) through the handlers. A screen x of 290 is 190 for the button, and
        // the two must agree.
        m_Manager.SetCursorPos(x, y);
        m_pTri->OnMouseEnter(0, 0);
        m_pTri->OnLButtonDown(x - 100, y - 100);
        m_pTri->OnLButtonUp(x - 100, y - 100);
    }
    void ClickLeft() { ClickAt(130, 130); }
    void ClickRight() { ClickAt(290, 130); }
    // Balls and Numbers each draw a frame, so calling one after a tick moves a running step on.
    std::vector<std::string> Balls() { return Prefixed(DrawCalls(m_pTri), "DrawTexturedRect("); }
    std::vector<std::string> Numbers() { return Prefixed(DrawCalls(m_pTri), "DrawText("); }
    // Draws frames until the step is over.
    void FinishStep() {
        // Six frames of 0.1 s cover the half-second step, and the bound ends the loop if the step
        // never does.
        for (int i = 0; i < 6 && m_pTri->IsStepping(); ++i) {
            Tick(0.1f);
            DrawCalls(m_pTri);
        }
    }
    VKTButtonLogicTri* m_pTri = nullptr;
};

// SetPage counts from 0, so 9 is page 10. It also takes pages beyond the three unlocked ones; the
// lock holds back clicks.
TEST_F(PageSelectorTest, FirstAndLastPagesHaveNoOuterBall) {
    EXPECT_EQ(Balls().size(), 2u) << "page 1: no left ball";
    ClickLeft();
    EXPECT_FALSE(m_pTri->IsStepping());
    m_pTri->SetPage(9);
    EXPECT_EQ(Balls().size(), 2u) << "page 10: no right ball";
    m_pTri->SetPage(4);
    const std::vector<std::string> balls = Balls();
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_NE(balls[2].find(",247,105,307,165,"), std::string::npos) << "past the right edge: " << balls[2];
}

TEST_F(PageSelectorTest, LockedNextPageDoesNotStepAndShowsGrey) {
    m_pTri->SetPage(2);  // page 3 of 3 unlocked
    ClickRight();
    EXPECT_FALSE(m_pTri->IsStepping());
    m_Manager.SetCursorPos(290, 130);
    const std::vector<std::string> calls = DrawCalls(m_pTri);
    const std::vector<std::string> balls = Prefixed(calls, "DrawTexturedRect(");
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_NE(balls[2].find("[0,0.179688,0.394531,1]"), std::string::npos) << "normal cell: " << balls[2];
    // The colour is set right before its text, so the call after the grey one must draw the number
    // 4, the locked page.
    auto grey = std::find(calls.begin(), calls.end(), "SetColor(#C4C4C4FF)");
    ASSERT_NE(grey, calls.end());
    EXPECT_NE((grey + 1)->find("\"4\""), std::string::npos);
}

TEST_F(PageSelectorTest, StepTakesHalfASecondOfDrawnTimeAndTwoClicksMoveOnePage) {
    ClickRight();
    // Comes while the first step is still running and has no effect: the page ends at 1 with one
    // change reported.
    ClickRight();
    EXPECT_TRUE(m_pTri->IsStepping());
    Tick(0.3f);
    DrawCalls(m_pTri);
    EXPECT_EQ(m_pTri->GetPage(), 0) << "the page changes only when the step ends";
    Tick(0.3f);
    DrawCalls(m_pTri);
    EXPECT_EQ(m_pTri->GetPage(), 1);
    EXPECT_EQ(g_PageChanges, 1);
    EXPECT_FALSE(m_pTri->IsStepping());
    ClickLeft();
    FinishStep();
    EXPECT_EQ(m_pTri->GetPage(), 0);
    EXPECT_EQ(g_PageChanges, 2);
}

// The incoming number grows evenly, its size cut to a whole number: 64 a second gives 6.4 at 0.1 s
// and 19.2 at 0.3 s, so 6 and 19. Four numbers of five passes make 20 calls; three are left once
// the leaving one is gone.
TEST_F(PageSelectorTest, LeavingNumberShrinksAwayAndTheIncomingOneGrowsFromNothing) {
    m_pTri->SetPage(1);
    ClickRight();
    std::vector<std::string> early, late;
    Tick(0.1f);
    early = Numbers();  // t = 0.1
    Tick(0.2f);
    late = Numbers();   // t = 0.3
    // Each number is five passes; the first number drawn is the incoming p + 2.
    ASSERT_EQ(early.size(), 20u);
    EXPECT_EQ(early[0].rfind("DrawText(FONT_BASE_1,6,", 0), 0u) << early[0];
    EXPECT_NE(early[5].find("\"1\""), std::string::npos) << "the leaving left number";
    EXPECT_EQ(early[5].rfind("DrawText(FONT_BASE_1,25,", 0), 0u) << early[5];
    ASSERT_EQ(late.size(), 15u) << "the leaving number is gone after 0.25 s";
    EXPECT_EQ(late[0].rfind("DrawText(FONT_BASE_1,19,", 0), 0u) << late[0];
}

TEST_F(PageSelectorTest, NewPageEffectRunsWhileTheProfileFlagIsSetAndIsReportedOnceWhenMissing) {
    VKTParticleManager manager;
    VKTParticleManager* pOld = g_pParticleManager;
    g_pParticleManager = &manager;
    m_pWorld->Profiles().Add("ANNA");
    m_pWorld->Profiles().Select(0);
    m_pWorld->Profiles().Current()->m_bLogicNewPage = 1;
    for (int i = 0; i < 3; ++i) DrawCalls(m_pTri);
    const std::string log = zktest::TakeLogText();
    const std::string line = "Can't load particle system for VKTButtonLogicTri";
    EXPECT_NE(log.find(line), std::string::npos);
    // The first and the last find at the same place mean a single line for three draws.
    EXPECT_EQ(log.find(line), log.rfind(line));
    EXPECT_EQ(m_pTri->GetEffect(), nullptr);

    // A second button, since the first has already tried and failed. The system is saved and the
    // manager emptied, so the button has to load it from the file.
    auto* pOther = Attach(new VKTButtonLogicTri, "TRI2", 100, 300);
    std::filesystem::create_directories("Data/ps");
    manager.m_Systems.push_back(new VKTParticleSystem);
    manager.m_Systems.back()->m_Emitters.push_back(new VKTParticleEmitter);
    ASSERT_TRUE(manager.Save("PS_LOGIC_PAGENEW", 0));
    manager.DestroyAll();
    DrawCalls(pOther);
    ASSERT_NE(pOther->GetEffect(), nullptr);
    EXPECT_TRUE(manager.m_Systems.empty()) << "the button took the system over";
    // Where it stands on the LOGIC panel: logic_menu_test.
    m_pWorld->Profiles().Current()->m_bLogicNewPage = 0;
    // Clearing the flag does not remove the effect at once; it goes when a later draw finds its
    // particles dead.
    DrawCalls(pOther);
    Tick(10.0f);  // the last particles die
    DrawCalls(pOther);
    DrawCalls(pOther);
    EXPECT_EQ(pOther->GetEffect(), nullptr) << "let run out, then destroyed";
    // The manager is a local, so the global must not keep pointing to it.
    g_pParticleManager = pOld;
}

}  // namespace
}  // namespace widgettest
