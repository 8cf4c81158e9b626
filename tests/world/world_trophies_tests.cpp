// Trophies: which requests are granted, the pop-up's timing and what it owns,
// and the comet of the achievements screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/core/zk_math.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_window.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/board/vkt_game_field.h"
#include "game/particles/vkt_particle_emitter.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_frontend.h"
#include "game/world/vkt_logging_frontend.h"
#include "game/world/vkt_text_tables.h"
#include "host/fs/fs.h"
#include "host/sound/fake/fake_sound.h"
#include "host/system/fake/fake_system.h"
#include "tests/particles/particle_fixture.h"
#include "tests/world/world_fixture.h"

namespace {


// Raised by the CountedShade constructor and lowered by its destructor. SetUp zeroes it and
// TearDown expects zero again, so a test here also fails if a shade it caused to be made is still
// alive at the end.
int g_LiveShades = 0;

// A plain window whose only addition is the counting. The destructor overrides a virtual one, so
// deleting a shade through a ZKGUIWindow pointer still lowers the count.
class CountedShade : public ZKGUIWindow {
public:
    CountedShade() { ++g_LiveShades; }
    ~CountedShade() override { --g_LiveShades; }
};

// The logging front end, with a real shade to attach.
class ShadeFrontEnd : public VKTLoggingFrontEnd {
public:
    // Hands over a raw pointer and keeps no copy, so the caller must attach the shade to something
    // that frees it or delete it itself.
    ZKGUIWindow* Dialog_Shade_New() override { return new CountedShade; }
};

// Runs the trophy code against its own particle manager and a front end that makes counted shades.
// One profile is selected from the start, because requests without a profile are refused and
// Player() dereferences the current one.
class TrophyTest : public worldtest::InputWorldTest {
protected:
    void SetUp() override {
        InputWorldTest::SetUp();
        // The old pointer has to be saved before the next line overwrites it, since TearDown puts
        // it back.
        m_pSavedParticles = g_pParticleManager;
        g_pParticleManager = &m_Particles;
        g_SoundManager.Init();
        m_pWorld->SetFrontEnd(&m_FrontEnd);
        m_pWorld->Profiles().Add("ANNA");
        m_pWorld->Profiles().Select(0);
        g_LiveShades = 0;
    }
    // The base class tears down first, so shades freed there do not count as leaks. The global
    // manager pointer is restored last, because m_Particles dies with the fixture and must not
    // stay reachable through it.
    void TearDown() override {
        InputWorldTest::TearDown();
        EXPECT_EQ(g_LiveShades, 0) << "a shade was leaked";
        m_Particles.DestroyAll();
        g_pParticleManager = m_pSavedParticles;
    }

    // Both effects get the same default text, since the tests care only whether loading works. The
    // folder is relative to the working directory, and tests that need a failed load either skip
    // this call or remove Data again.
    void WriteEffects() {
        std::filesystem::create_directories("Data/ps");
        for (const char* id : {"PS_TROPHY_GAME", "PS_TROPHY_SHOW2"}) {
            zktest::WriteFile(host::NativePath(VKTParticleFileName(id)), particletest::DefaultSystemText());
        }
    }
    // Looks the profile up on each call, so it follows m_pWorld when a test replaces the world. A
    // profile must be selected, as the result is dereferenced unchecked.
    VKTProfile& Player() { return *m_pWorld->Profiles().Current(); }
    VKTTrophies& Trophies() { return m_pWorld->Trophies(); }

    VKTParticleManager m_Particles;
    VKTParticleManager* m_pSavedParticles = nullptr;
    ShadeFrontEnd m_FrontEnd;
};

// Each refusal on its own, beside the grants next to it.
TEST_F(TrophyTest, RequestsAreGrantedByTheRules) {
    const struct {
        const char* what;
        int mode;
        // Copied to the field's m_LevelTime. The rows with 5.0 (granted) and 4.9 (refused) pin the
        // limit as inclusive.
        float levelSeconds;
        int trophy;
        // Runs after the mode and the level time are set and right before the request. A null
        // entry makes an empty std::function, which the loop skips.
        std::function<void(VKTGameWorld&)> before;
        bool granted;
    } cases[] = {
        {"a feat after five seconds", MODE_QUEST, 5.0f, TROPHY_THREE_GROUPS, nullptr, true},
        {"a feat within five seconds", MODE_QUEST, 4.9f, TROPHY_THREE_GROUPS, nullptr, false},
        {"a finished level's trophy at once", MODE_QUEST, 0.0f, TROPHY_CLEAN_LEVELS, nullptr, true},
        {"the other finished level's trophies", MODE_QUEST, 0.0f, TROPHY_NO_HINTS, nullptr, true},
        {"LOGIC has no wait", MODE_LOGIC, 0.0f, TROPHY_LOGIC_LEVEL_10, nullptr, true},
        {"RELAX waits too", MODE_RELAX, 1.0f, TROPHY_CHAIN_OF_7, nullptr, false},
        {"already earned", MODE_QUEST, 9.0f, TROPHY_THREE_LOCKS,
         [](VKTGameWorld& w) { w.Profiles().Current()->m_Trophies[TROPHY_THREE_LOCKS].m_bEarned = 1; }, false},
        {"a pop-up runs", MODE_LOGIC, 9.0f, TROPHY_THREE_LOCKS, [](VKTGameWorld& w) { w.Trophy_GetStart(2); },
         false},
        {"QUEST level already gave one", MODE_QUEST, 9.0f, TROPHY_THREE_LOCKS,
         [](VKTGameWorld& w) { w.Profiles().Current()->m_QuestGame.m_bTrophyAwarded = 1; }, false},
        {"RELAX level already gave one", MODE_RELAX, 9.0f, TROPHY_THREE_LOCKS,
         [](VKTGameWorld& w) { w.Profiles().Current()->m_RelaxGame.m_bTrophyAwarded = 1; }, false},
        {"the other mode's level does not count", MODE_RELAX, 9.0f, TROPHY_THREE_LOCKS,
         [](VKTGameWorld& w) { w.Profiles().Current()->m_QuestGame.m_bTrophyAwarded = 1; }, true},
        {"no profile", MODE_LOGIC, 9.0f, TROPHY_THREE_LOCKS, [](VKTGameWorld& w) { w.Profiles().Select(-1); },
         false},
        {"no such trophy", MODE_LOGIC, 9.0f, TROPHY_COUNT, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each row keeps earned flags and running pop-ups from leaking into the
        // next one. m_FrontEnd is not handed to the new world.
        delete m_pWorld;
        m_pWorld = new VKTGameWorld;
        m_pWorld->Profiles().Add("ANNA");
        m_pWorld->Profiles().Select(0);
        m_pWorld->m_Mode = c.mode;
        m_pWorld->m_pField->m_LevelTime = c.levelSeconds;
        if (c.before) c.before(*m_pWorld);
        // Sampled after the row's own preparation, which may itself have started a pop-up.
        const bool running = Trophies().IsPopupRunning();
        m_pWorld->Trophy_GetStart(c.trophy);
        // With a pop-up already running, IsPopupRunning() stays true even when the request is
        // refused, so the index must tell the two apart. In the row that starts trophy 2 first, a
        // refusal leaves Index() at 2, which is not the requested trophy, and the expression is
        // false as expected.
        EXPECT_EQ(Trophies().IsPopupRunning() && (!running || Trophies().Index() == c.trophy), c.granted);
        if (c.granted) {
            EXPECT_EQ(Trophies().Index(), c.trophy);
        }
    }
}

// Each way a trophy is granted logs its own line: a road that waits for the
// pop-up of a trophy won in play reads only Trophy_GetStart's.
TEST_F(TrophyTest, EachGrantLogsTheWayItWasGiven) {
    // All the rows grant TROPHY_NO_HINTS, which the log calls trophy 8, so renumbering the
    // trophies means changing this text too.
    const char* const kWon = " - Trophy 8 is won.";
    const struct {
        // Serves twice: as the start of the line this row must log, and as the text that must be
        // absent from the logs of the other rows.
        const char* grantedBy;
        std::function<void(VKTGameWorld&)> grant;
        const char* after;
    } cases[] = {
        {"VKTGameWorld::Trophy_GetStart()", [](VKTGameWorld& w) { w.Trophy_GetStart(TROPHY_NO_HINTS); }, ""},
        {"VKTGameWorld::Trophy_GetQuietly()", [](VKTGameWorld& w) { w.Trophy_GetQuietly(TROPHY_NO_HINTS); },
         " It is the profile's at once, without a pop-up."},
        {"VKTGameWorld::Location_Finish()", [](VKTGameWorld& w) { w.Location_Finish(TROPHY_NO_HINTS); },
         " Its pop-up is due with the map."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grantedBy);
        // The same trophy is granted in each row, and an earned trophy is refused, so the profile
        // has to start out empty again.
        delete m_pWorld;
        m_pWorld = new VKTGameWorld;
        m_pWorld->Profiles().Add("ANNA");
        m_pWorld->Profiles().Select(0);
        // The result is dropped on purpose: it clears out what creating the world and the profile
        // logged, leaving only the grant's own lines for the search below.
        zktest::TakeLogText();
        c.grant(*m_pWorld);
        const std::string log = zktest::TakeLogText();
        EXPECT_NE(log.find(c.grantedBy + std::string(kWon) + c.after), std::string::npos) << log;
        for (const auto& other : cases) {
            // Compares pointers, not text. That is enough because both references point into the
            // same array, so a row has the same pointer as itself.
            if (other.grantedBy == c.grantedBy) continue;
            EXPECT_EQ(log.find(other.grantedBy), std::string::npos) << log;
        }
    }
}

// QUEST grants one trophy a level: a second feat in the level is lost, the
// next level (its flag cleared) grants again.
TEST_F(TrophyTest, QuestGrantsOneTrophyPerLevel) {
    m_pWorld->m_Mode = MODE_QUEST;
    // Well past the five-second wait, so a refusal below cannot come from the level time.
    m_pWorld->m_pField->m_LevelTime = 10.0f;
    m_pWorld->Trophy_GetStart(TROPHY_THREE_GROUPS);
    // Ends the first pop-up, so that the next refusal is due to the level's flag and not to a
    // pop-up still running.
    m_pWorld->Trophy_End();
    m_pWorld->Trophy_GetStart(TROPHY_FOUR_GROUPS);
    EXPECT_FALSE(Trophies().IsPopupRunning());
    Player().m_QuestGame.m_bTrophyAwarded = 0;
    m_pWorld->Trophy_GetStart(TROPHY_FOUR_GROUPS);
    EXPECT_TRUE(Trophies().IsPopupRunning());
    EXPECT_EQ(Trophies().Index(), TROPHY_FOUR_GROUPS);
}

// The pop-up waits half a second, then plays its sound once and shows; its
// pictures, sparkles and shade all go when it is ended.
TEST_F(TrophyTest, ThePopupShowsAfterHalfASecondAndEndsWhole) {
    // Effects and pictures are written before the request, because the pop-up loads them as it
    // starts: the textures and the effect are looked up right after Trophy_GetStart.
    WriteEffects();
    WritePicture("gui\\trophy\\trophy_02.jpg", 8, 8);
    WritePicture("gui\\trophy\\trophy_02_alpha.png", 8, 8);
    WritePicture("gui\\trophy\\trophy_newtext.jpg", 8, 8);
    WritePicture("gui\\trophy\\trophy_newtext_alpha.png", 8, 8);
    // LOGIC mode has no wait, so the request is granted although the level time was never set.
    m_pWorld->m_Mode = MODE_LOGIC;
    m_pWorld->Trophy_GetStart(TROPHY_THREE_GROUPS);
    ASSERT_TRUE(Trophies().IsPopupRunning());
    EXPECT_NE(m_pWorld->Textures().Find(VKT_TEXTURES_DIALOG, "VKT_TROPHY_TEX_SHOWGETTING"), nullptr);
    EXPECT_NE(m_pWorld->Textures().Find(VKT_TEXTURES_DIALOG, "VKT_TROPHY_TEX_NEWTEXT"), nullptr);
    ZKGUIWindow* pShade = m_GUI.FindWindow("DLG_TROPHY_DUMMY");
    ASSERT_NE(pShade, nullptr);
    // The shade must cover the whole 1024 by 768 layout.
    EXPECT_EQ(pShade->GetSize().x, 1024);
    EXPECT_EQ(pShade->GetSize().y, 768);
    ASSERT_NE(Trophies().PopupEffect(), nullptr);
    EXPECT_TRUE(m_Particles.m_Systems.empty()) << "the sparkles belong to the pop-up, not the manager";

    // The running totals are 0.25, 0.45, 0.5 and 0.8 seconds. The third frame reaches the half
    // second, so the pop-up shows and plays; the fourth proves that the sound is not played again.
    const struct {
        float delta;
        bool showing;
        int sounds;
    } frames[] = {{0.25f, false, 0}, {0.2f, false, 0}, {0.05f, true, 1}, {0.3f, true, 1}};
    zktest::WriteFile("trophy.ogg", "sound");
    ASSERT_TRUE(g_SoundManager.LoadSample("trophy.ogg", "SND_TROPHYGET_GAME"));
    // Calls are counted from here, so sounds played earlier do not matter.
    const int before = host::fake::CountSoundCalls("Play");
    for (const auto& frame : frames) {
        Trophies().UpdatePopup(frame.delta);
        EXPECT_EQ(Trophies().IsPopupShowing(), frame.showing) << Trophies().PopupTime();
        EXPECT_EQ(host::fake::CountSoundCalls("Play") - before, frame.sounds) << Trophies().PopupTime();
    }

    m_pWorld->Trophy_End();
    EXPECT_FALSE(Trophies().IsPopupRunning());
    EXPECT_EQ(Trophies().PopupEffect(), nullptr);
    EXPECT_EQ(m_GUI.FindWindow("DLG_TROPHY_DUMMY"), nullptr);
    EXPECT_EQ(m_pWorld->Textures().Find(VKT_TEXTURES_DIALOG, "VKT_TROPHY_TEX_SHOWGETTING"), nullptr);
    EXPECT_EQ(m_pWorld->Textures().Find(VKT_TEXTURES_DIALOG, "VKT_TROPHY_TEX_NEWTEXT"), nullptr);
}

// A pop-up started while the last one's sparkles and shade are still there
// replaces the sparkles and drops the shade it cannot attach; without its
// effect file the pop-up runs the same, with an error line.
TEST_F(TrophyTest, AStartOverLeftoversLeaksNothing) {
    WriteEffects();
    // Goes straight to StartPopup, because Trophy_GetStart would refuse the second request while
    // the first pop-up runs.
    Trophies().StartPopup(TROPHY_THREE_LOCKS, m_pWorld->Textures(), m_FrontEnd);
    Trophies().StartPopup(TROPHY_FOUR_GROUPS, m_pWorld->Textures(), m_FrontEnd);
    EXPECT_NE(Trophies().PopupEffect(), nullptr);
    // A count of 2 would mean that the shade which could not be attached was never deleted.
    EXPECT_EQ(g_LiveShades, 1);
    m_pWorld->Trophy_End();

    std::filesystem::remove_all("Data");
    zktest::TakeLogText();
    Trophies().StartPopup(TROPHY_THREE_LOCKS, m_pWorld->Textures(), m_FrontEnd);
    EXPECT_NE(zktest::TakeLogText().find("Can't load particle system for Trophy_GetStart"), std::string::npos);
    EXPECT_EQ(Trophies().PopupEffect(), nullptr);
    // 0.6 seconds is past the half-second wait, so the pop-up must show even though it has no
    // effect.
    Trophies().UpdatePopup(0.6f);
    EXPECT_TRUE(Trophies().IsPopupShowing());
}

// One turn a second for two seconds, closing in from 150 layout units onto the shelf
// place; at two seconds the trophy is earned and dated and the comet fades.
TEST_F(TrophyTest, TheCometSpiralsOntoTheShelfAndDatesTheTrophy) {
    WriteEffects();
    // StartComet takes no trophy number. The one set here decides where the comet lands and which
    // trophy is earned.
    m_pWorld->Trophies().StartPopup(TROPHY_HALF_GAME, m_pWorld->Textures(), m_FrontEnd);
    // Built by hand with one emitter, so the test can read the position it is moved to. The test
    // never deletes either object after handing the comet over; it keeps the pointers only to look
    // at them.
    VKTParticleSystem* pComet = new VKTParticleSystem;
    VKTParticleEmitter* pEmitter = new VKTParticleEmitter;
    pComet->m_Emitters.push_back(pEmitter);
    pComet->SetLifetime(-1.0f);
    Trophies().StartComet(pComet);
    // Set before the last step, since the trophy takes its date when the comet arrives. The
    // numbers all differ, so mixed-up date fields would show.
    host::fake::SetLocalTime({2026, 12, 18, 15, 4, 5});

    // Trophy 7 sits at (289, 281).
    const struct {
        float delta;
        float x, y;  // layout units
    } steps[] = {
        {0.25f, 289.0f, 281.0f + 131.0f},  // a quarter turn, r = trunc(131.25)
        {0.25f, 289.0f - 112.0f, 281.0f},  // half a turn
        {0.5f, 289.0f + 75.0f, 281.0f},    // one turn
        {0.5f, 289.0f - 37.0f, 281.0f},    // one and a half turns, r = trunc(37.5)
    };
    for (const auto& step : steps) {
        Trophies().UpdateComet(step.delta, &Player());
        SCOPED_TRACE(Trophies().CometTime());
        // Emitter positions are fractions of the screen, hence the factors. The tolerance forgives
        // float rounding but is smaller than the 0.25 that a radius left uncut would add.
        EXPECT_NEAR(pEmitter->GetStartPosMin().x * 1024.0f, step.x, 0.05f);
        EXPECT_NEAR(pEmitter->GetStartPosMin().y * 768.0f, step.y, 0.05f);
        EXPECT_FALSE(Player().m_Trophies[TROPHY_HALF_GAME].m_bEarned);
    }
    // Brings the total to exactly 2.0; the steps are quarters and halves, which floats add without
    // error.
    Trophies().UpdateComet(0.5f, &Player());
    // The lifetime began at -1, so this value can only have been set during the flight.
    EXPECT_EQ(pComet->GetLifetime(), 0.1f);
    ASSERT_NE(Trophies().ShowEffect(), nullptr);
    const VKTTrophyRecord& record = Player().m_Trophies[TROPHY_HALF_GAME];
    EXPECT_EQ(record.m_bEarned, 1);
    EXPECT_EQ(record.m_Date.m_Year, 2026);
    EXPECT_EQ(record.m_Date.m_Day, 18);
    EXPECT_EQ(record.m_Date.m_Minute, 4);
}

// Without its comet (effect file missing) the screen still earns the
// trophy, even when one long frame jumps past the two seconds; opened from
// the menu it flies nothing and earns nothing.
TEST_F(TrophyTest, AMissingCometStillEarnsAndTheMenuScreenEarnsNothing) {
    m_pWorld->Trophies().StartPopup(TROPHY_CHAIN_OF_8, m_pWorld->Textures(), m_FrontEnd);
    Trophies().StartComet(nullptr);
    m_pWorld->m_bInGame = 0;
    m_pWorld->m_Timer.Start();
    // Three seconds would be enough to earn the trophy, so only the menu flag can be holding it
    // back.
    host::fake::AdvanceTimeMs(3000);
    m_pWorld->Achievements_Update();
    EXPECT_FALSE(Player().m_Trophies[TROPHY_CHAIN_OF_8].m_bEarned);
    EXPECT_EQ(Trophies().CometTime(), 0.0f);

    m_pWorld->m_bInGame = 1;
    // Comet time should now be 1.9 s. Were the three seconds spent in the menu counted as well,
    // the trophy would already be earned here.
    host::fake::AdvanceTimeMs(1900);
    m_pWorld->Achievements_Update();
    EXPECT_FALSE(Player().m_Trophies[TROPHY_CHAIN_OF_8].m_bEarned);
    // Jumps from 1.9 to 2.2 s, so no frame ever lands on two seconds exactly.
    host::fake::AdvanceTimeMs(300);
    zktest::TakeLogText();
    m_pWorld->Achievements_Update();
    EXPECT_TRUE(Player().m_Trophies[TROPHY_CHAIN_OF_8].m_bEarned);
    EXPECT_NE(zktest::TakeLogText().find("Can't load particle system for Achievements_Update"), std::string::npos);
}

// The percent check matters if a line is used as a printf format, where the sign would start a
// conversion. Checking entries 0 and 15 of the trophy texts also catches a line inserted or
// dropped between them.
TEST(TextTables, CreditsAndTrophyTextsArePlainText) {
    EXPECT_STREQ(g_CreditsText[3], "        BRINDOR      ");
    for (const char* line : g_CreditsText) EXPECT_EQ(std::string(line).find('%'), std::string::npos) << line;
    EXPECT_STREQ(g_TrophyText[0], "3 GROUPS OF THE SAME TYPE WERE EXPLODED AT ONCE.");
    EXPECT_STREQ(g_TrophyText[15], "YOU HAVE DESTROYED 100 000 CRYSTALS.");
}

}  // namespace
