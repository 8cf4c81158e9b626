// The creatures beside the board, the QUEST ice cube and the trophy pop-up
// over a world under test, drawn by the recording render system.
#include <string>
#include <vector>

#include "engine/core/zk_math.h"
#include "frontend/screens/vkt_penguins.h"
#include "frontend/screens/vkt_play_overlays.h"
#include "game/particles/vkt_particle_manager.h"
#include "tests/widgets/widget_fixture.h"

namespace {

// Pins the unit draw of the math table for one test.
class PinnedRandom {
public:
    explicit PinnedRandom(float value) : m_Saved(*g_pMath) {
        s_Value = value;
        g_pMath->RandUnit = [] { return s_Value; };
        g_pMath->RandScaled = [](float x) { return s_Value * x; };
    }
    ~PinnedRandom() { *g_pMath = m_Saved; }

private:
    static float s_Value;
    ZKMathTable m_Saved;
};
float PinnedRandom::s_Value = 0.0f;

class PlayOverlaysTest : public widgettest::WidgetTest {
protected:
    void LoadTexture(int selector, const std::string& id, int width = 8) {
        const std::string file = id + ".bmp";
        WritePicture(file, width, 8);
        m_pWorld->Textures().Load(selector, file, id, ZKTextureParams());
    }
    std::string Label(int selector, const std::string& id) { return TextureLabel(selector, id); }
    std::vector<std::string> Drawn() { return widgettest::Draws(m_Render.TakeCalls()); }

    VKTPenguins m_Penguins;
};

// Penguin 3 leaves first, then 2; the first one never leaves, and with none
// standing nothing happens.
TEST_F(PlayOverlaysTest, ReleaseTakesTheLastStandingUntilOneIsLeft) {
    EXPECT_EQ(m_Penguins.Release(), 0);
    m_Penguins.Spawn(*m_pWorld, 2);
    ASSERT_EQ(m_Penguins.Standing().size(), 2u);
    EXPECT_EQ(m_Penguins.Release(), 1);
    ASSERT_EQ(m_Penguins.Flying().size(), 1u);
    EXPECT_EQ(m_Penguins.Flying()[0].m_TextureId, "VKT_PENGUIN2_TEX");
    EXPECT_EQ(m_Penguins.Release(), 0);
    ASSERT_EQ(m_Penguins.Standing().size(), 1u);
    EXPECT_EQ(m_Penguins.Standing()[0].m_TextureId, "VKT_PENGUIN1_TEX");
}

TEST_F(PlayOverlaysTest, SpawnKeepsTheListsOnNoCountAndStandsAtMostThree) {
    m_Penguins.Spawn(*m_pWorld, 2);
    m_Penguins.Release();
    m_Penguins.Spawn(*m_pWorld, 0);
    EXPECT_EQ(m_Penguins.Standing().size(), 1u);
    EXPECT_EQ(m_Penguins.Flying().size(), 1u);
    m_Penguins.Spawn(*m_pWorld, 7);
    EXPECT_EQ(m_Penguins.Standing().size(), 3u);
    EXPECT_TRUE(m_Penguins.Flying().empty());
    EXPECT_EQ(m_Penguins.Standing()[2].m_TextureId, "VKT_PENGUIN3_TEX");
}

// A falling one moves with its new velocity until it is 200 pixels below the
// bottom; the next update forgets it.
TEST_F(PlayOverlaysTest, FallingPenguinIsForgottenBelowTheScreen) {
    PinnedRandom pinned(0.0f);
    m_Penguins.Spawn(*m_pWorld, 2);
    m_Penguins.Release();
    // With every draw 0: velocity (-150, 20), acceleration (0, -50).
    const float y0 = m_Penguins.Flying()[0].m_Y;
    m_Penguins.Update(1.0f);
    EXPECT_FLOAT_EQ(m_Penguins.Flying()[0].m_Y, y0 - 30.0f);
    while (!m_Penguins.Flying().empty() && m_Penguins.Flying()[0].m_Y >= -200.0f) m_Penguins.Update(0.5f);
    ASSERT_EQ(m_Penguins.Flying().size(), 1u);
    m_Penguins.Update(0.5f);
    EXPECT_TRUE(m_Penguins.Flying().empty());
}

// The draw when the wait ends picks the pose (0 < r < 0.75) or the
// animation; the animation steps at most once a frame and keeps the rest of
// the clock.
TEST_F(PlayOverlaysTest, WaitEndsInPoseOrAnimationThatStepsOnceAFrame) {
    const struct {
        float draw;
        int state;
    } cases[] = {{0.0f, VKTPenguins::STATE_ANIMATE}, {0.5f, VKTPenguins::STATE_POSE},
                 {0.75f, VKTPenguins::STATE_ANIMATE}};
    for (const auto& c : cases) {
        PinnedRandom pinned(c.draw);
        m_Penguins.Spawn(*m_pWorld, 1);
        m_Penguins.Update(20.0f);
        EXPECT_EQ(m_Penguins.Standing()[0].m_State, c.state) << c.draw;
    }
    PinnedRandom pinned(0.0f);
    m_Penguins.Spawn(*m_pWorld, 1);
    m_Penguins.Update(20.0f);
    m_Penguins.Update(0.5f);
    const VKTPenguinSprite& penguin = m_Penguins.Standing()[0];
    EXPECT_EQ(penguin.m_Step, 1);
    EXPECT_NEAR(penguin.m_Clock, 0.3f, 1e-5f);
    EXPECT_EQ(penguin.m_Frame, 5);
    m_Penguins.Update(0.0f);
    EXPECT_EQ(penguin.m_Step, 2);
    EXPECT_EQ(penguin.m_Frame, 8);
}

TEST_F(PlayOverlaysTest, CelebrationWaitsOnFrameZeroUntilItsFirstStep) {
    PinnedRandom pinned(0.5f);   // a start delay of 1 s
    m_Penguins.Spawn(*m_pWorld, 1);
    m_Penguins.Celebrate();
    m_Penguins.Update(1.1f);
    EXPECT_EQ(m_Penguins.Standing()[0].m_Frame, 0);
    m_Penguins.Update(0.03f);
    EXPECT_EQ(m_Penguins.Standing()[0].m_Frame, 1);
}

// Each standing one shows its frame of the 4 x 4 sheet, rows from the top;
// later ones over earlier ones; a missing picture is skipped.
TEST_F(PlayOverlaysTest, StandingPenguinsDrawTheirSheetFrame) {
    LoadTexture(VKT_TEXTURES_GAME, "VKT_PENGUIN1_TEX");
    LoadTexture(VKT_TEXTURES_GAME, "VKT_PENGUIN3_TEX");
    PinnedRandom pinned(0.0f);
    m_Penguins.Spawn(*m_pWorld, 3);
    m_Penguins.Update(20.0f);
    m_Penguins.Update(0.2f);   // step 1: frame 5
    m_Render.ClearCalls();
    m_Penguins.Render(*m_pWorld);
    const std::vector<std::string> draws = Drawn();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], "DrawTexturedRect(" + Label(VKT_TEXTURES_GAME, "VKT_PENGUIN1_TEX") +
                            ",810,585,987,762,[0.25,0.5,0.5,0.75],0)");
    EXPECT_EQ(draws[1].rfind("DrawTexturedRect(" + Label(VKT_TEXTURES_GAME, "VKT_PENGUIN3_TEX") + ",885,585,", 0), 0u);
}

class IceCubeTest : public PlayOverlaysTest {
protected:
    void SetUp() override {
        PlayOverlaysTest::SetUp();
        m_pSaved = g_pParticleManager;
        g_pParticleManager = &m_Particles;
        m_pWorld->m_Mode = MODE_QUEST;
        LoadSample("SND_ICEBREAK");
    }
    void TearDown() override {
        m_pWorld->IceCube().Release();
        m_Particles.DestroyAll();
        g_pParticleManager = m_pSaved;
        PlayOverlaysTest::TearDown();
    }
    VKTParticleManager m_Particles;
    VKTParticleManager* m_pSaved = nullptr;
};

// The fifth crack frees the creature; the sound plays even without the
// break effect, whose absence is logged.
TEST_F(IceCubeTest, FifthBreakFreesTheCreature) {
    m_pWorld->IceCube().Set(4, 2);
    zktest::TakeLogText();
    EXPECT_EQ(IceCube_Break(*m_pWorld), 1);
    EXPECT_EQ(IceCube_Break(*m_pWorld), 0);
    EXPECT_EQ(m_pWorld->IceCube().Stage(), 6);
    EXPECT_EQ(Plays("SND_ICEBREAK"), 2);
    EXPECT_NE(zktest::TakeLogText().find("Can't load particle system for IceCube_Break"), std::string::npos);
    EXPECT_EQ(m_pWorld->IceCube().Effect(), nullptr);
}

TEST_F(IceCubeTest, BreakOutsideQuestChangesNothing) {
    m_pWorld->IceCube().Set(5, 1);
    m_pWorld->m_Mode = MODE_RELAX;
    EXPECT_EQ(IceCube_Break(*m_pWorld), 1);
    EXPECT_EQ(m_pWorld->IceCube().Stage(), 5);
    EXPECT_EQ(Plays("SND_ICEBREAK"), 0);
}

// The creature under the cube; a narrow creature keeps its shape; a broken
// cube shows the creature alone.
TEST_F(IceCubeTest, CubeDrawsOverItsCreatureUntilBroken) {
    LoadTexture(VKT_TEXTURES_DIALOG, "VKT_ICECUBEPERS2_TEX", 128);
    LoadTexture(VKT_TEXTURES_DIALOG, "VKT_ICECUBE3_TEX");
    m_pWorld->IceCube().Set(3, 2);
    m_pWorld->IceCube().PlaceAt(770, 60);
    m_Render.ClearCalls();
    IceCube_Render(*m_pWorld);
    const std::string creature = Label(VKT_TEXTURES_DIALOG, "VKT_ICECUBEPERS2_TEX");
    const std::string cube = Label(VKT_TEXTURES_DIALOG, "VKT_ICECUBE3_TEX");
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"DrawTexturedRect(" + creature + ",834,60,962,316,0)",
                                                 "DrawTexturedRect(" + cube + ",770,60,1026,316,0)"}));
    m_pWorld->IceCube().Set(6, 2);
    IceCube_Render(*m_pWorld);
    EXPECT_EQ(Drawn().size(), 1u);
    m_pWorld->m_Mode = MODE_LOGIC;
    IceCube_Render(*m_pWorld);
    EXPECT_TRUE(Drawn().empty());
}

// The pop-up stays away in its first half second; then the veil, the rays,
// the trophy and the two lines.
TEST_F(PlayOverlaysTest, TrophyPopupDrawsOnlyOnceItShows) {
    LoadTexture(VKT_TEXTURES_DIALOG, "VKT_TROPHY_TEX_NEWTEXT");
    LoadTexture(VKT_TEXTURES_DIALOG, "VKT_TROPHY_TEX_SHOWGETTING");
    m_pWorld->Trophies().StartPopup(1, m_pWorld->Textures(), m_pWorld->FrontEnd());
    m_Render.ClearCalls();
    Trophy_Render(*m_pWorld);
    EXPECT_TRUE(Drawn().empty());
    m_pWorld->Trophies().UpdatePopup(0.5f);
    Trophy_Render(*m_pWorld);
    const std::vector<std::string> draws = Drawn();
    ASSERT_GE(draws.size(), 4u);
    EXPECT_EQ(draws[0], "DrawRect(5,5,1019,763,1,0)");
    EXPECT_EQ(draws[1].rfind("DrawTexturedQuad(" + Label(VKT_TEXTURES_DIALOG, "VKT_TROPHY_TEX_NEWTEXT") +
                                 ",280,152,744,152,744,616,280,616,",
                             0),
              0u)
        << draws[1];
    EXPECT_EQ(draws[2].rfind("DrawTexturedRect(" + Label(VKT_TEXTURES_DIALOG, "VKT_TROPHY_TEX_SHOWGETTING") +
                                 ",384,256,640,512,",
                             0),
              0u)
        << draws[2];
    m_pWorld->Trophy_End();
}

}  // namespace

namespace {

// The play screen starts on the first background of its list; the world map
// covers the background, the board and the creatures.
TEST_F(PlayOverlaysTest, PlayScreenShowsItsFirstBackgroundUnlessTheMapCoversIt) {
    WritePicture("back1.bmp", 8, 8);
    m_pWorld->m_Backgrounds = {"back1.bmp", "back2.bmp"};
    m_Render.ClearCalls();
    m_pWorld->Game_Render();
    ASSERT_NE(m_pWorld->m_pBackgroundTex, nullptr);
    const std::string background =
        "DrawTexturedRect(" + ZKRecordingRenderSystem::Label(m_pWorld->m_pBackgroundTex) + ",0,0,1024,768,";
    EXPECT_EQ(Drawn().at(0).rfind(background, 0), 0u);
    Attach(new ZKGUIWindow, "DLG_GAMEMAP", 0, 0, 1, 1);
    m_pWorld->Game_Render();
    for (const std::string& draw : Drawn()) EXPECT_NE(draw.rfind(background, 0), 0u);
}

}  // namespace
