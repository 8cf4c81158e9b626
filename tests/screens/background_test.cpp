/*
 * Checks how the world draws its background by comparing recorded render calls, for a still
 * picture, for no picture and for a change between two. The tests draw through Frame(), which
 * keeps just the colour and draw calls. A change needs one frame first to make the current
 * picture, then Background_Change() for the next one, and only then are kind and time set by hand.
 */
#include "game/world/vkt_game_world.h"
#include "tests/widgets/widget_fixture.h"

namespace screentest {
namespace {

class BackgroundTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        WritePicture("back_1.bmp");
        WritePicture("back_2.bmp");
        m_pWorld->m_Backgrounds = {"back_1.bmp", "back_2.bmp"};
    }
    std::vector<std::string> Frame() {
        m_Render.ClearCalls();
        m_pWorld->Background_Render();
        std::vector<std::string> calls;
        for (const std::string& call : m_Render.TakeCalls()) {
            if (call.rfind("Draw", 0) == 0 || call.rfind("SetColor", 0) == 0) calls.push_back(call);
        }
        return calls;
    }
};

TEST_F(BackgroundTest, FirstPictureIsMadeOnTheFirstDrawAndCoversTheScreen) {
    const std::vector<std::string> calls = Frame();
    ASSERT_NE(m_pWorld->m_pBackgroundTex, nullptr);
    const std::string label = ZKRecordingRenderSystem::Label(m_pWorld->m_pBackgroundTex);
    // Comparing the whole list also proves that a still picture sets no colour.
    EXPECT_EQ(calls, std::vector<std::string>{"DrawTexturedRect(" + label + ",0,0,1024,768,-0.9)"});
    EXPECT_EQ(m_pWorld->m_BackgroundIndex, 0);
}

// Covers a listed file that does not exist and then an empty list.
TEST_F(BackgroundTest, NoPictureToMakeDrawsNothing) {
    m_pWorld->m_Backgrounds = {"missing.bmp"};
    EXPECT_TRUE(Frame().empty());
    m_pWorld->m_Backgrounds.clear();
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(m_pWorld->m_pBackgroundTex, nullptr);
}

struct ChangeCase {
    int kind;
    float seconds;
    const char* incoming;  // the incoming picture's colour and draw, its texture written as "N"
};

class BackgroundChangeTest : public BackgroundTest, public ::testing::WithParamInterface<ChangeCase> {};

// The current picture stays whole; the incoming one grows over it.
TEST_P(BackgroundChangeTest, IncomingPictureIsDrawnOverTheCurrentOne) {
    const ChangeCase& c = GetParam();
    Frame();
    m_pWorld->Background_Change();
    ASSERT_NE(m_pWorld->m_pNextBackgroundTex, nullptr);
    m_pWorld->m_BackgroundTransition = c.kind;
    m_pWorld->m_BackgroundTime = c.seconds;
    const std::string current = ZKRecordingRenderSystem::Label(m_pWorld->m_pBackgroundTex);
    const std::string next = ZKRecordingRenderSystem::Label(m_pWorld->m_pNextBackgroundTex);
    std::string incoming = c.incoming;
    // The first capital N is taken as the placeholder, so nothing before it in the case's text may
    // contain one.
    incoming.replace(incoming.find('N'), 1, next);
    const std::vector<std::string> calls = Frame();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], "SetColor(#FFFFFFFF)");
    EXPECT_EQ(calls[1], "DrawTexturedRect(" + current + ",0,0,1024,768,-0.9)");
    EXPECT_EQ(calls[2] + " " + calls[3], incoming);
    // White is set again so the incoming picture's alpha does not tint later drawing.
    EXPECT_EQ(calls[4], "SetColor(#FFFFFFFF)");
}

// A change runs for two seconds, and alpha is the elapsed share of 255, cut to a whole number:
// 1.99 s gives 0.995 * 255 = 253.7, so FD. Kind 0 only fades; kind 1 also widens from the left and
// kind 2 from the top, where 0.5 s shows 768 / 4 = 192 rows.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BackgroundChangeTest,
    ::testing::Values(ChangeCase{0, 1.0f, "SetColor(#FFFFFF7F) DrawTexturedRect(N,0,0,1024,768,-0.9)"},
                      ChangeCase{0, 1.99f, "SetColor(#FFFFFFFD) DrawTexturedRect(N,0,0,1024,768,-0.9)"},
                      ChangeCase{1, 1.0f, "SetColor(#FFFFFF7F) DrawTexturedRect(N,0,0,512,768,[0,0,0.5,1],-0.9)"},
                      ChangeCase{2, 0.5f, "SetColor(#FFFFFF3F) DrawTexturedRect(N,0,0,1024,192,[0,0,1,0.25],-0.9)"}));

}  // namespace
}  // namespace screentest
