// The windows' places, the lifetime controls, the texture list and restart.
#include <string>
#include <gtest/gtest.h>

#include "engine/core/zk_startup_params.h"
#include "host/input/input.h"
#include "host/system/fake/fake_system.h"
#include "tests/particle_editor/pseditor_fixture.h"

namespace psedtest {
namespace {

// Drives the editor through faked clicks, keys and frames, then looks at both ends: the captions,
// boxes and lists on the screen, and the particle system and emitter behind them. StartEditor
// comes before any window is looked up, and the id macros joined to a suffix name the controls
// inside a window. An emitter must be made with the new-emitter button before a test picks its
// texture or lets the system run. Saved systems go through files under Data/ps, which a test may
// change between saving and loading.
class EditorWindowTest : public EditorTest {};

struct Place {
    const char* id;
    int x, y, w, h;
};

TEST_F(EditorWindowTest, WindowsKeepTheirSizesAndCornersOnEveryScreen) {
    struct Screen {
        int width, height;
        std::vector<Place> places;
    };
    // Windows hang on the corners with a gap of 5. MAIN ends at 433 + 330 = 763 on a height of 768
    // and at 145 + 330 = 475 on 480; VW ends at 869 + 150 = 1019 of 1024 and at 485 + 150 = 635 of
    // 640. Sizes do not shrink, so on the small screen EW and VW start above the top edge at -185
    // and MW runs past the right one.
    const Screen screens[] = {
        {1024, 768, {{MAIN, 5, 433, 150, 330}, {EW, 5, 103, 150, 325}, {MW, 5, 5, 1014, 93}, {VW, 869, 103, 150, 660}}},
        {640, 480, {{MAIN, 5, 145, 150, 330}, {EW, 5, -185, 150, 325}, {MW, 5, 5, 1014, 93}, {VW, 485, -185, 150, 660}}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.width);
        // The size has to be set before StartEditor, since the places and the centred cursor
        // checked below follow from it.
        GetStartupParams()->m_Width = screen.width;
        GetStartupParams()->m_Height = screen.height;
        StartEditor();
        EXPECT_EQ(m_Manager.GetCursorPos().x, screen.width / 2);
        EXPECT_EQ(m_Manager.GetCursorPos().y, screen.height / 2);
        for (const Place& place : screen.places) {
            ZKGUIWindow* pWindow = Find(place.id);
            ASSERT_NE(pWindow, nullptr) << place.id;
            EXPECT_EQ(pWindow->GetPosition().x, place.x) << place.id;
            EXPECT_EQ(pWindow->GetPosition().y, place.y) << place.id;
            EXPECT_EQ(pWindow->GetSize().x, place.w) << place.id;
            EXPECT_EQ(pWindow->GetSize().y, place.h) << place.id;
            EXPECT_EQ(pWindow->GetStyle() & ZK_GUI_STYLE_CLOSEBOX, 0) << place.id;
        }
        // The next screen needs an editor built anew, so this one is taken down inside the loop.
        StopEditor();
        m_Manager.Release();
    }
}

TEST_F(EditorWindowTest, LifetimeEditAppliesNumbersBetweenZeroAndTenThousand) {
    const struct {
        const char* typed;
        float lifetime;
    } cases[] = {
        {"25", 25.0f},       // 2, then 25
        {"2.5", 2.5f},
        {"0", 10.0f},        // 0 is not a lifetime: the one before stays
        {"10000", 1000.0f},  // 1000 is taken, 10000 is not
        {"abc", 10.0f},
    };
    StartEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        System()->SetLifetime(10.0f);
        // The edit is emptied so that the typed characters do not join the last case's text; the
        // lifetime of 10 set above shows when an entry was refused.
        Find(MAIN "_LIFETIMEEDIT")->SetCaption("");
        Type(MAIN "_LIFETIMEEDIT", c.typed);
        EXPECT_FLOAT_EQ(System()->GetLifetime(), c.lifetime);
    }
    Click(MAIN "_ENDLESSCHECKBOX");
    EXPECT_FLOAT_EQ(System()->GetLifetime(), -1.0f);
    // The 7 typed while the box is checked waits in the edit and becomes the lifetime once the box
    // is cleared.
    Retype(MAIN "_LIFETIMEEDIT", "7");
    EXPECT_FLOAT_EQ(System()->GetLifetime(), -1.0f);   // endless whatever the edit says
    Click(MAIN "_ENDLESSCHECKBOX");
    EXPECT_FLOAT_EQ(System()->GetLifetime(), 7.0f);
}

TEST_F(EditorWindowTest, LoadedLifetimeShowsInTheEditOrAsEndless) {
    // A lifetime of zero or less checks the endless box, and the edit then shows 10.0 instead of
    // the number from the file.
    const struct {
        const char* lifetime;
        const char* shown;
        bool endless;
    } cases[] = {
        {"2.500000", " 2.50", false},
        {"0.000000", "10.0", true},
        {"-1.000000", "10.0", true},
    };
    StartEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lifetime);
        // A saved system with one emitter, its lifetime line changed.
        Click(MAIN "_NEWEMITER");
        ASSERT_EQ(MainWnd_OnSave(nullptr, 0, 0), 1);
        std::string text = zktest::ReadFile("Data/ps/PS00");
        const size_t line = text.find("PSLIFETIME = ");
        // The text is replaced up to the line feed, which stays, so the following lines keep their
        // places. If the key were not found, replace would throw.
        text.replace(line, text.find('\n', line) - line, std::string("PSLIFETIME = ") + c.lifetime);
        zktest::WriteFile("Data/ps/PS00", text);
        Click(MAIN "_LOAD");
        EXPECT_EQ(Caption(MAIN "_LIFETIMEEDIT"), c.shown);
        EXPECT_EQ(Checked(MAIN "_ENDLESSCHECKBOX"), c.endless);
    }
}

TEST_F(EditorWindowTest, UpdateListShowsNewTexturesInOrderAndKeepsTheEmittersOne) {
    StartEditor();
    Click(MAIN "_NEWEMITER");
    Click(VW "_TEXTURESLIST", 40, List(VW "_TEXTURESLIST")->GetSize().y - 24);   // spark.tga
    WriteTexture("Data/ps/halo.tga");
    Click(VW "_UPDATELIST");
    ZKGUIListBox* pList = List(VW "_TEXTURESLIST");
    ASSERT_EQ(pList->GetItemCount(), 3);
    EXPECT_EQ(pList->GetItem(1), "halo.tga");
    // The selection follows the name and not the row: halo.tga sorts in before spark.tga and
    // pushes it from row 1 to row 2.
    EXPECT_EQ(pList->GetSelectedIndex(), 2);
    EXPECT_EQ(Emitter()->GetTexture(), "spark.tga");

    // A texture no file gives: row 0 is shown selected, the emitter keeps its name.
    Emitter()->SetTexture("gone.tga");
    Click(VW "_UPDATELIST");
    EXPECT_EQ(pList->GetSelectedIndex(), 0);
    EXPECT_EQ(Emitter()->GetTexture(), "gone.tga");
}

TEST_F(EditorWindowTest, KeysReachOnlyTheEditUnderTheCursor) {
    StartEditor();
    MoveTo(600, 300);   // over no window
    Key(host::DIK_5);
    MoveOver(MAIN "_LOAD");
    Key(host::DIK_5);
    EXPECT_EQ(Caption(MAIN "_NAMEEDIT"), "PS00");
    EXPECT_EQ(Caption(MAIN "_LIFETIMEEDIT"), "10.0");
}

TEST_F(EditorWindowTest, RestartRunsAFinishedSystemAgain) {
    StartEditor();
    Click(MAIN "_NEWEMITER");
    Retype(MAIN "_LIFETIMEEDIT", "1");
    // At most 30 steps of 200 ms, 6 s in all, so a system that never finishes fails the assertion
    // below instead of hanging the test.
    for (int i = 0; i < 30 && !System()->m_bFinished; ++i) {
        host::fake::AdvanceTimeMs(200);
        Frame();
    }
    ASSERT_TRUE(System()->m_bFinished);
    ASSERT_EQ(m_Particles.m_Systems.size(), 1u) << "the edited system is never removed";
    Click(MAIN "_RESTART");
    EXPECT_FALSE(System()->m_bFinished);
    Frame();
    EXPECT_FALSE(Emitter()->m_Particles.empty());
}

}  // namespace
}  // namespace psedtest
