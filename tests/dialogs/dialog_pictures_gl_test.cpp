// What the player reads on the real dialogs, drawn with the default data set
// through the OpenGL back end under Xvfb: the players list's names against
// their list, the hovered game type's description over the neighbouring
// cards, and the help pages' explanations kept clear of every demonstration
// over whole loops of their scripts. Each case writes its frame as a PNG into
// the test's folder for people to look at.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/image/zk_image.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_help_pages.h"
#include "frontend/dialogs/vkt_profile_dialogs.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_list_box.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "tests/support/gl_window.h"
#include "tools/datagen/dg_canvas.h"
#include "tools/datagen/dg_screens.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;

// The frame that ended last as RGB rows from the bottom, as OpenGL reads it.
class Frame {
public:
    Frame() : m_Pixels(size_t(kWidth) * kHeight * 3) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, m_Pixels.data());
    }
    const unsigned char* At(int x, int y) const { return &m_Pixels[(size_t(y) * kWidth + x) * 3]; }
    unsigned char* At(int x, int y) { return &m_Pixels[(size_t(y) * kWidth + x) * 3]; }
    // Written top row first, as pictures are looked at.
    void WritePng(const std::string& name) const {
        std::vector<unsigned char> top(m_Pixels.size());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(At(0, kHeight - 1 - y), kWidth * 3, &top[size_t(y) * kWidth * 3]);
        const std::vector<uint8_t> png = DGEncodePng(top.data(), kWidth, kHeight, 3);
        FILE* pFile = std::fopen((std::string(DIALOG_PICTURES_DIR) + "/" + name).c_str(), "wb");
        ASSERT_NE(pFile, nullptr) << name;
        std::fwrite(png.data(), 1, png.size(), pFile);
        std::fclose(pFile);
        std::printf("Wrote %s/%s\n", DIALOG_PICTURES_DIR, name.c_str());
    }

private:
    std::vector<unsigned char> m_Pixels;
};

// Relative luminance and contrast ratio as readability is usually judged.
double Luminance(const unsigned char* p) {
    const auto linear = [](unsigned char c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

bool IsWhite(const unsigned char* p) { return p[0] >= 240 && p[1] >= 240 && p[2] >= 240; }

class DialogPicturesGL : public zktest::GLWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenWindow("Brindor dialog pictures test", kWidth, kHeight, BRINDOR_DATA_ROOT));
        ASSERT_NO_FATAL_FAILURE(UseBaseFont());
        m_pWorld = new VKTGameWorld;
        g_pGameWorld = m_pWorld;
        m_pWorld->Init();
        // What loading gives the screens: the shared pictures the help demos draw.
        m_pWorld->Resources_Load();
    }

    void TearDown() override {
        delete m_pWorld;
        g_pGameWorld = nullptr;
        GLWindowTest::TearDown();
    }

    // One frame of the GUI, read back once it has ended.
    Frame Draw() {
        m_pWorld->m_Timer.Update();
        zktest::DrawGUIFrame(m_Render, m_GUI);
        m_Render.EndFrame();
        return Frame();
    }

    VKTGameWorld* m_pWorld = nullptr;
};

TEST_F(DialogPicturesGL, ThePlayersNamesStandOutFromTheirList) {
    for (const char* name : {"ANNA", "BERTRAND", "CARLA"}) m_pWorld->Profiles().Add(name);
    m_pWorld->Profiles().Select(1);
    Dialog_Profile_Show(*m_pWorld);
    auto* pList = dynamic_cast<VKTListBox*>(m_GUI.FindWindow("DLG_PROFILE_LISTBOX"));
    ASSERT_NE(pList, nullptr);
    Draw();   // the dialog's picture is made on its first draw
    const Frame frame = Draw();
    frame.WritePng("players_list.png");

    const ZKPoint at = pList->GetAbsolutePosition(), size = pList->GetSize();
    const int rowHeight = pList->GetRowHeight(), top = at.y + size.y;
    const int textRight = at.x + size.x - m_pWorld->Layout().ScaleX(32);
    for (int row : {0, 2}) {   // not selected: black names on the list itself
        SCOPED_TRACE(row);
        std::vector<double> shades;
        for (int y = top - (row + 1) * rowHeight + 2; y < top - row * rowHeight - 2; ++y)
            for (int x = at.x + 4; x < textRight - 4; ++x) shades.push_back(Luminance(frame.At(x, y)));
        std::sort(shades.begin(), shades.end());
        const double ink = shades[shades.size() / 100], list = shades[shades.size() / 2];
        int inked = 0;
        for (double shade : shades) inked += Contrast(shade, list) >= 3.0;
        EXPECT_GT(inked, 40) << "the name is drawn";
        EXPECT_GE(Contrast(ink, list), 7.0) << "ink " << ink << ", list " << list;
    }
    // The delete question over it, naming the selected player, for people to read.
    Dialog_ProfileDelete_Show(*m_pWorld);
    Draw();
    Draw().WritePng("delete_question.png");
}

// A hovered card's description runs under the cards right of it; every white
// pixel of the text drawn alone is still white in the screen's frame.
TEST_F(DialogPicturesGL, TheHoveredDescriptionLiesOnTopOfTheNextCards) {
    Dialog_GameType_Show(*m_pWorld);
    const char* cards[] = {"DLG_GAMETYPE_BTN_LOGIC", "DLG_GAMETYPE_BTN_QUEST", "DLG_GAMETYPE_BTN_RELAX"};
    for (int hovered : {0, 1}) {
        SCOPED_TRACE(cards[hovered]);
        auto* pCard = dynamic_cast<VKTButtonGameType*>(m_GUI.FindWindow(cards[hovered]));
        ASSERT_NE(pCard, nullptr);
        m_Render.SetClearColor(ZKColor(0, 0, 0, 255));
        m_Render.ClearColorBuffer();
        ZKBegin2DFrame(&m_Render);
        pCard->OnMouseEnter(0, 0);
        pCard->DrawDescription();
        m_Render.SetProjectionMode(ZK_PROJECTION_END_2D);
        m_Render.EndFrame();
        const Frame alone;
        m_Render.SetClearColor(ZKColor(0x60, 0x80, 0x80, 255));
        Draw();
        const Frame screen = Draw();
        screen.WritePng(std::string("game_type_hover_") + std::to_string(hovered) + ".png");
        pCard->OnMouseLeave(0, 0);

        for (int next = hovered + 1; next < 3; ++next) {
            ZKGUIWindow* pNext = m_GUI.FindWindow(cards[next]);
            const ZKPoint at = pNext->GetAbsolutePosition(), size = pNext->GetSize();
            int white = 0, kept = 0;
            for (int y = at.y; y < at.y + size.y; ++y)
                for (int x = at.x; x < at.x + size.x; ++x) {
                    if (!IsWhite(alone.At(x, y))) continue;
                    ++white;
                    kept += IsWhite(screen.At(x, y));
                }
            EXPECT_GT(white, 100) << cards[next] << ": the line crosses it";
            EXPECT_EQ(kept, white) << cards[next];
        }
    }
}

// Where each page's picture carries its explanations, in screen pixels (y up):
// the text alone as the data set paints it, mapped as the page shows it.
std::vector<bool> TextMask(int page) {
    DGCanvas canvas(1024, 1024);
    DGPaintHelpText(canvas, page);
    const std::vector<uint8_t> rgba = canvas.StraightRGBA();
    std::vector<bool> mask(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int py = std::min(1023, int((kHeight - 1 - y + 0.5) * 1024.0 / kHeight));
            mask[size_t(y) * kWidth + x] = rgba[(size_t(py) * 1024 + x) * 4 + 3] > 48;
        }
    return mask;
}

// The lines of a page that carry the sentence; it may run on from one line
// of its paragraph to the next.
std::vector<DGHelpLine> LinesSaying(const std::vector<DGHelpLine>& lines, const std::string& sentence) {
    std::string text;
    std::vector<size_t> starts;
    for (const DGHelpLine& l : lines) {
        starts.push_back(text.size());
        text += l.text + " ";
    }
    const size_t at = text.find(sentence);
    std::vector<DGHelpLine> saying;
    for (size_t i = 0; at != std::string::npos && i < lines.size(); ++i)
        if (starts[i] < at + sentence.size() && starts[i] + lines[i].text.size() > at) saying.push_back(lines[i]);
    return saying;
}

// A help page says what a hint costs in its mode: the sentence lies inside
// the screen and clear of every control on the page, and the page shows it as
// its picture paints it (the demos never cross any of the page's text: see
// below).
TEST_F(DialogPicturesGL, TheRelaxAndQuestPagesSayWhatAHintCosts) {
    const struct {
        const char* name;
        void (*show)(VKTGameWorld&);
        int page;
        const char* sentence;
        int lightShare;   // at least 1 / lightShare of the letters' pixels light: smaller type has thinner strokes
    } cases[] = {
        {"relax", Dialog_HelpRelax_Show, DG_HELP_RELAX, "A hint costs 100 points.", 4},
        {"quest", Dialog_HelpQuest_Show, DG_HELP_QUEST, "A hint costs 30 seconds and 100 points.", 6},
    };
    m_pWorld->m_State = STATE_MAINMENU;   // with its PREV and NEXT
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DGHelpLine> lines = DGHelpLines(c.page);
        const std::vector<DGHelpLine> saying = LinesSaying(lines, c.sentence);
        std::string page;
        for (const DGHelpLine& l : lines) page += "\n" + l.text;
        ASSERT_FALSE(saying.empty()) << "the page does not say \"" << c.sentence << "\":" << page;
        c.show(*m_pWorld);
        ZKGUIWindow* pPage = m_GUI.FindWindow("DLG_HELP");
        ASSERT_NE(pPage, nullptr);
        Draw();
        Frame frame = Draw();
        const std::vector<bool> text = TextMask(c.page);
        int painted = 0, shown = 0;
        for (const DGHelpLine& line : saying) {
            // Layout units are the screen's pixels here (y up), descenders and accents included.
            const int left = int(std::floor(line.x)), right = int(std::ceil(line.x + line.width));
            const int bottom = int(std::floor(line.y - 0.35 * line.size)), top = int(std::ceil(line.y + line.size));
            EXPECT_GE(left, 0);
            EXPECT_LE(right, kWidth);
            EXPECT_GE(bottom, 0);
            EXPECT_LE(top, kHeight);
            for (ZKGUIWindow* pControl : *pPage->GetChildren()) {
                const ZKPoint at = pControl->GetAbsolutePosition(), size = pControl->GetSize();
                const bool overlaps = at.x < right && at.x + size.x > left && at.y < top && at.y + size.y > bottom;
                EXPECT_FALSE(overlaps) << pControl->m_Name << " at (" << at.x << ", " << at.y << ") " << size.x
                                       << " x " << size.y << " covers the line at (" << left << ", " << bottom
                                       << ") to (" << right << ", " << top << ")";
            }
            for (int y = bottom; y < top; ++y)
                for (int x = left; x < right; ++x) {
                    if (!text[size_t(y) * kWidth + x]) continue;
                    ++painted;
                    shown += Luminance(frame.At(x, y)) > 0.5;
                }
            for (int x = left; x < right; ++x) frame.At(x, bottom)[1] = frame.At(x, top)[1] = 255;
        }
        EXPECT_GT(painted, 1000) << "the sentence is painted";
        EXPECT_GT(shown, painted / c.lightShare) << "light letters over the page";
        frame.WritePng(std::string("help_") + c.name + "_hint_cost.png");
        Dialog_Help_Close(*m_pWorld);
    }
}

struct HelpPageCase {
    const char* name;
    std::function<void(VKTGameWorld&)> show;
    int page;
    std::vector<const char*> demos;   // every widget that moves
};

class HelpPagesGL : public DialogPicturesGL, public ::testing::WithParamInterface<HelpPageCase> {};

// Over more than a whole loop of every script on the page, no pixel the demos
// change from the still page lies on the page's text.
TEST_P(HelpPagesGL, NoDemonstrationEverCrossesTheText) {
    const HelpPageCase& c = GetParam();
    c.show(*m_pWorld);
    const auto showDemos = [&](bool show) {
        for (const char* id : c.demos) {
            ZKGUIWindow* pWidget = m_GUI.FindWindow(id);
            ASSERT_NE(pWidget, nullptr) << id;
            if (show) pWidget->Show();
            else pWidget->Hide();
        }
    };
    ASSERT_NO_FATAL_FAILURE(showDemos(false));
    Draw();
    const Frame still = Draw();
    ASSERT_NO_FATAL_FAILURE(showDemos(true));
    const std::vector<bool> text = TextMask(c.page);

    Frame paths = still;   // the demos' paths over the still page, in magenta
    int frames = 0, crossings = 0, firstX = -1, firstY = -1;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(6500)) {
        const Frame frame = Draw();
        if (frames++ == 30) frame.WritePng(std::string("help_") + c.name + ".png");
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char *p = frame.At(x, y), *q = still.At(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 60) continue;
                unsigned char* mark = paths.At(x, y);
                mark[0] = 255, mark[1] = 0, mark[2] = 255;
                if (!text[size_t(y) * kWidth + x]) continue;
                if (!crossings++) firstX = x, firstY = y;
            }
    }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (text[size_t(y) * kWidth + x] && paths.At(x, y)[1] != 0) paths.At(x, y)[1] = 255;
    paths.WritePng(std::string("help_paths_") + c.name + ".png");
    EXPECT_GT(frames, 60);
    EXPECT_EQ(crossings, 0) << "first at (" << firstX << ", " << firstY << ") in layout units (" << firstX * 1024 / kWidth
                            << ", " << firstY * 768 / kHeight << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpPagesGL,
    ::testing::Values(
        HelpPageCase{"Logic", Dialog_HelpLogic_Show, DG_HELP_LOGIC,
                     {"DLG_HELP_LOGIC_ANI_OK", "DLG_HELP_LOGIC_FIELDEMUL1", "DLG_HELP_LOGIC_ANITIMER",
                      "DLG_HELP_LOGIC_CURSOR1"}},
        HelpPageCase{"Quest", Dialog_HelpQuest_Show, DG_HELP_QUEST,
                     {"DLG_HELP_QUEST_ANITIMER", "DLG_HELP_QUEST_FIELDEMUL1", "DLG_HELP_QUEST_CURSOR1",
                      "DLG_HELP_QUEST_FIELDEMUL2", "DLG_HELP_QUEST_CURSOR2", "DLG_HELP_QUEST_FIELDEMUL3",
                      "DLG_HELP_QUEST_ICECUBE"}},
        HelpPageCase{"Relax", Dialog_HelpRelax_Show, DG_HELP_RELAX,
                     {"DLG_HELP_RELAX_ANITIMER", "DLG_HELP_RELAX_FIELDEMUL1", "DLG_HELP_RELAX_CURSOR1",
                      "DLG_HELP_RELAX_FIELDEMUL2", "DLG_HELP_RELAX_CURSOR2", "DLG_HELP_RELAX_FIELDEMUL3"}}),
    [](const ::testing::TestParamInfo<HelpPageCase>& info) { return std::string(info.param.name); });

}  // namespace
