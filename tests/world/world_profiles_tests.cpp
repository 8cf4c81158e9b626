/*
 * Checks that player profiles survive a trip through profiles.dat, and that damaged bytes are
 * repaired on the way in. Tests build a file byte by byte with the helpers at the top, or let
 * Save() write one, then load it and compare fields or raw body bytes. The later tests cover
 * counters that stop at the largest int, failed saves, deletion, the search path and the copying
 * of a board into the current profile's saved game. A profile has to be added and then selected
 * before the saves and board calls that work on the current one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "game/board/vkt_field_item.h"
#include "game/board/vkt_game_field.h"
#include "tests/board/board_fixture.h"
#include "tests/world/world_fixture.h"

namespace {

using worldtest::FileSizeLimit;
using worldtest::Int;
using worldtest::WorldTest;

// Copies through memcpy because records start at odd offsets, such as 3011, where reading through
// an int32_t pointer would be misaligned. The offset is not checked, so callers assert the file
// size first.
int32_t IntAt(const std::string& bytes, size_t offset) {
    int32_t v = 0;
    memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// Takes sizeof the VKTProfileBody, so the name is left out. Two results compare equal only when
// the bodies match byte for byte, which lets one check cover a whole profile.
std::string Body(const VKTProfileBody& body) {
    return std::string(reinterpret_cast<const char*>(&body), sizeof(body));
}

// Lays out one profile as the file holds it: a 4-byte name length, the name without a terminator,
// then the body. For "Ann" that is 4 + 3 + 2996 = 3003 bytes.
std::string Record(const std::string& name, const VKTProfileBody& body) {
    return Int(static_cast<int32_t>(name.size())) + name + Body(body);
}

// A profile whose every field holds its own distinct value.
VKTProfile MarkedProfile() {
    VKTProfile p("Ann");
    p.m_QuestScore = 0x01010101;
    p.m_RelaxScore = 0x02020202;
    for (int i = 0; i < VKT_BONUS_KINDS; ++i) p.m_Bonuses[i] = 10 + i;
    // The last trophy, the last solved flag and the last RELAX cell are marked, so an array that
    // is too short or wrongly spaced shows up at its far end.
    p.m_Trophies[15].m_bEarned = 1;
    p.m_Trophies[15].m_Date = {2026, 12, 5, 18, 10, 30, 59, 999};
    p.m_CrystalsTotal = 1000000;
    p.m_bBoardFlag = 1;
    p.m_LogicSolved[99] = 1;
    p.m_LogicPage = 19;
    p.m_LogicLevel = 99;
    p.m_bLogicNewPage = 1;
    // The three help flags are 1 in a fresh profile, so 0 is the value that proves they were
    // really stored.
    p.m_bLogicHelp = 0;
    p.m_RelaxTime = 12.5f;
    p.m_RelaxGroups = 77;
    p.m_RelaxCrystals = 88;
    p.m_RelaxGame.m_bSaved = 1;
    p.m_RelaxGame.m_LevelIndex = 42;
    p.m_RelaxGame.m_Cells[99] = {7, 3, 1};
    p.m_bRelaxHelp = 0;
    p.m_QuestGame.m_bSaved = 1;
    p.m_QuestGame.m_PlayTime = 321.25f;
    p.m_QuestGame.m_CleanLevels = 2;
    p.m_QuestGame.m_Cells[0] = {5, 2, 0};
    p.m_QuestProgress = 50;
    p.m_QuestCreatures = 2;
    p.m_bQuestHelp = 0;
    return p;
}

TEST_F(WorldTest, FreshProfileDefaults) {
    const VKTProfile p;
    EXPECT_EQ(p.m_Name, "PLAYER");
    EXPECT_EQ(p.m_bLogicHelp + p.m_bRelaxHelp + p.m_bQuestHelp, 3);
    EXPECT_EQ(p.m_QuestCreatures, 3);
    EXPECT_EQ(p.m_QuestGame.m_bHint, 1);
    EXPECT_EQ(p.m_RelaxGame.m_bHint, 0);
    EXPECT_EQ(p.m_QuestGame.m_bSaved + p.m_RelaxGame.m_bSaved, 0);
    // A kind of -1 means an empty cell. Zero cannot mean that, because 0 is a kind a real item can
    // have.
    for (const VKTSavedCell& cell : p.m_QuestGame.m_Cells) EXPECT_EQ(cell.m_Kind, -1);
    EXPECT_EQ(p.m_RelaxGame.m_Cells[50].m_Kind, -1);
}

TEST_F(WorldTest, ProfileFileLayoutAtEveryOffset) {
    VKTProfiles& profiles = m_pWorld->Profiles();
    profiles.Add("Bob");
    profiles.Add("Ann");
    // Replaces the second profile whole, name included. The new name is also "Ann", so the sizes
    // worked out below still hold.
    profiles.At(1) = MarkedProfile();
    profiles.Select(1);
    ASSERT_TRUE(profiles.Save("profiles.dat"));
    const std::string file = zktest::ReadFile("profiles.dat");
    // An 8-byte header and two records of 3003 bytes make 6014. This is an ASSERT because the
    // reads below do not check their offsets.
    ASSERT_EQ(file.size(), 8u + 2 * (4 + 3 + 2996));
    EXPECT_EQ(IntAt(file, 0), 2);
    EXPECT_EQ(IntAt(file, 4), 1);
    EXPECT_EQ(IntAt(file, 8), 3);
    EXPECT_EQ(file.substr(12, 3), "Bob");
    // The second record starts at 8 + 3003 = 3011. Its length and name take 7 bytes more, so its
    // body starts at 3018.
    const size_t second = 8 + 4 + 3 + 2996;
    EXPECT_EQ(IntAt(file, second), 3);
    EXPECT_EQ(file.substr(second + 4, 3), "Ann");

    const std::string body = file.substr(second + 7);
    auto at = [&](size_t offset) { return IntAt(body, offset); };
    auto floatAt = [&](size_t offset) {
        float f;
        memcpy(&f, body.data() + offset, 4);
        return f;
    };
    // Goes through uint8_t because a plain char may be signed. The year 2026 is stored as EA 07,
    // and a sign-extended EA would spoil the sum 234 + 7 * 256.
    auto u16At = [&](size_t offset) { return uint16_t(uint8_t(body[offset]) | uint8_t(body[offset + 1]) << 8); };
    // Two scores and five bonus counts fill the first 28 bytes. A trophy takes 20: a 4-byte earned
    // flag and eight 16-bit date parts. Trophy 15 is thus at 328 and the array ends at 348, where
    // the crystals total begins.
    const size_t trophy15 = 28 + 15 * 20;
    // A saved game is 12 four-byte values and then 100 cells of 3, which is 312 * 4 = 1248 bytes.
    // The RELAX game therefore ends at 1732, where its help flag sits, and the QUEST game runs
    // from 1736 to 2984.
    const size_t relax = 484, quest = 1736;
    EXPECT_EQ(at(0), 0x01010101);
    EXPECT_EQ(at(4), 0x02020202);
    EXPECT_EQ(at(8), 10);
    EXPECT_EQ(at(24), 14);
    EXPECT_EQ(at(trophy15), 1);
    EXPECT_EQ(u16At(trophy15 + 4), 2026);
    EXPECT_EQ(u16At(trophy15 + 6), 12);
    EXPECT_EQ(u16At(trophy15 + 18), 999);
    EXPECT_EQ(at(348), 1000000);
    EXPECT_EQ(at(352), 1);
    // Solved flags take one byte each. The zero just before the marked one shows that they are not
    // four bytes wide and not shifted.
    EXPECT_EQ(body[356 + 98], 0);
    EXPECT_EQ(body[356 + 99], 1);
    EXPECT_EQ(at(456), 19);
    EXPECT_EQ(at(460), 99);
    EXPECT_EQ(at(464), 1);
    EXPECT_EQ(at(468), 0);
    EXPECT_EQ(floatAt(472), 12.5f);
    EXPECT_EQ(at(476), 77);
    EXPECT_EQ(at(480), 88);
    EXPECT_EQ(at(relax), 1);
    EXPECT_EQ(at(relax + 6 * 4), 42);
    EXPECT_EQ(at(relax + 11 * 4), 0);
    // Cell 99 starts at value 12 + 297 = 309 of the game, and its third value is the lock mark.
    EXPECT_EQ(at(relax + (12 + 99 * 3) * 4), 7);
    EXPECT_EQ(at(relax + (12 + 99 * 3 + 2) * 4), 1);
    EXPECT_EQ(at(1732), 0);
    EXPECT_EQ(at(quest), 1);
    EXPECT_EQ(floatAt(quest + 7 * 4), 321.25f);
    EXPECT_EQ(at(quest + 9 * 4), 2);
    EXPECT_EQ(at(quest + 11 * 4), 1);
    EXPECT_EQ(at(quest + 12 * 4), 5);
    EXPECT_EQ(at(quest + 13 * 4), 2);
    EXPECT_EQ(at(quest + 15 * 4), -1);
    EXPECT_EQ(at(2984), 50);
    EXPECT_EQ(at(2988), 2);
    EXPECT_EQ(at(2992), 0);

    VKTProfiles loaded;
    ASSERT_TRUE(loaded.Load("profiles.dat"));
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.CurrentIndex(), 1);
    EXPECT_EQ(loaded.At(0).m_Name, "Bob");
    EXPECT_EQ(loaded.At(1).m_Name, "Ann");
    // Covers the fields not named above, since the whole body has to come back unchanged.
    EXPECT_EQ(Body(loaded.At(1)), Body(MarkedProfile()));
}

TEST_F(WorldTest, DamagedProfileFilesLoadSafely) {
    const VKTProfile fresh("x");
    VKTProfile badValues("Cy");
    badValues.m_LogicPage = 500;
    badValues.m_LogicLevel = -3;
    badValues.m_QuestCreatures = 1000000;
    badValues.m_QuestProgress = 51;
    badValues.m_Bonuses[2] = -1;
    badValues.m_QuestGame.m_bSaved = 1;
    // One saved game is spoilt by a cell kind and the other by its level index, so both reasons
    // for dropping a game are tried in one profile.
    badValues.m_QuestGame.m_Cells[4].m_Kind = 9;
    badValues.m_RelaxGame.m_bSaved = 1;
    badValues.m_RelaxGame.m_LevelIndex = 20000;
    const std::string two = Record("Ann", fresh) + Record("Bob", fresh);
    const std::string fortyName(40, 'N');

    // A file loads if at least one whole record can be read, whatever the count claims: a count of
    // 0x7FFFFFFF still gives the two profiles present. A count of zero or less fails. A long name
    // is cut to 16 bytes but skipped in full, or "Bob" after it would be misread. A current index
    // of -1 is kept as no selection, while -5, or 5 of 2, becomes 0. The truncated case loses Bob,
    // so its index 1 also falls back to 0.
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
        std::vector<std::string> names;
        int current;
    } cases[] = {
        {"empty file", "", false, {}, -1},
        {"header cut", Int(1), false, {}, -1},
        {"negative count", Int(-4) + Int(0) + two, false, {}, -1},
        {"huge count", Int(0x7FFFFFFF) + Int(1) + two, true, {"Ann", "Bob"}, 1},
        {"zero profiles", Int(0) + Int(0), false, {}, -1},
        {"name past the end", Int(1) + Int(0) + Int(5000) + "Ann", false, {}, -1},
        {"negative name length", Int(1) + Int(0) + Int(-2) + Body(fresh), false, {}, -1},
        {"40-byte name", Int(2) + Int(1) + Record(fortyName, fresh) + Record("Bob", fresh), true,
         {std::string(16, 'N'), "Bob"}, 1},
        {"name with a zero", Int(1) + Int(0) + Record(std::string("Al\0ex", 5), fresh), true, {"Al"}, 0},
        {"current -5", Int(2) + Int(-5) + two, true, {"Ann", "Bob"}, 0},
        {"current -1", Int(2) + Int(-1) + two, true, {"Ann", "Bob"}, -1},
        {"current 5 of 2", Int(2) + Int(5) + two, true, {"Ann", "Bob"}, 0},
        {"truncated body", Int(2) + Int(1) + Record("Ann", fresh) + Record("Bob", fresh).substr(0, 1000), true,
         {"Ann"}, 0},
        {"bad values", Int(1) + Int(0) + Record("Cy", badValues), true, {"Cy"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zktest::WriteFile("profiles.dat", c.bytes);
        VKTProfiles profiles;
        // Gives the list something to lose: a failed load must leave it empty with index -1, and a
        // good one must not append to it.
        profiles.Add("old");
        EXPECT_EQ(profiles.Load("profiles.dat"), c.loads);
        std::vector<std::string> names;
        for (int i = 0; i < profiles.Count(); ++i) names.push_back(profiles.At(i).m_Name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(profiles.CurrentIndex(), c.current);
    }

    zktest::WriteFile("profiles.dat", Int(1) + Int(0) + Record("Cy", badValues));
    VKTProfiles profiles;
    ASSERT_TRUE(profiles.Load("profiles.dat"));
    const VKTProfile& p = profiles.At(0);
    EXPECT_EQ(p.m_LogicPage, 0);
    EXPECT_EQ(p.m_LogicLevel, 0);
    EXPECT_EQ(p.m_QuestCreatures, 3);
    EXPECT_EQ(p.m_QuestProgress, 0);
    EXPECT_EQ(p.m_Bonuses[2], 0);
    // Equality with a fresh body shows that both spoilt saved games were reset completely, not
    // just in their bad field.
    EXPECT_EQ(Body(p), Body(fresh));
}

// A negative bonus count in a saved game resets that count alone; the game
// is dropped only when its level or cells are bad.
TEST_F(WorldTest, ANegativeSavedBonusCountResetsOnlyThatCount) {
    // The bonuses column is what the loaded game must hold. One count of -3 among fours gives 4,
    // 0, 4, 4, 4, but a dropped game loses its good counts too and shows five zeros.
    const struct {
        const char* what;
        bool quest;
        int kind, count;
        bool badCell;
        bool kept;
        std::vector<int> bonuses;
    } cases[] = {
        {"RELAX, one count -3", false, 1, -3, false, true, {4, 0, 4, 4, 4}},
        {"QUEST, lowest int", true, 4, INT32_MIN, false, true, {4, 4, 4, 4, 0}},
        {"QUEST, a bad cell as well", true, 0, -1, true, false, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VKTProfile stored("Di");
        VKTSavedGame& game = c.quest ? stored.m_QuestGame : stored.m_RelaxGame;
        game.m_bSaved = 1;
        game.m_LevelIndex = 12;
        game.m_Cells[7] = {3, 1, 0};
        for (int32_t& count : game.m_Bonuses) count = 4;
        game.m_Bonuses[c.kind] = c.count;
        // An ice value of 9 is out of range and costs the whole game. Cell 7 is valid, so finding
        // it empty afterwards proves that the drop reached the good cells as well.
        if (c.badCell) game.m_Cells[8].m_Ice = 9;
        zktest::WriteFile("profiles.dat", Int(1) + Int(0) + Record("Di", stored));
        VKTProfiles profiles;
        ASSERT_TRUE(profiles.Load("profiles.dat"));
        const VKTSavedGame& loaded = c.quest ? profiles.At(0).m_QuestGame : profiles.At(0).m_RelaxGame;
        EXPECT_EQ(loaded.m_bSaved, c.kept ? 1 : 0);
        EXPECT_EQ(loaded.m_LevelIndex, c.kept ? 12 : 0);
        EXPECT_EQ(loaded.m_Cells[7].m_Kind, c.kept ? 3 : -1);
        EXPECT_EQ(std::vector<int>(loaded.m_Bonuses, loaded.m_Bonuses + VKT_BONUS_KINDS), c.bonuses);
    }
}

// Clocks and counters come back in range: a clock that is not a number,
// infinite or negative is 0, one past the longest is the longest; a negative
// counter (a wrapped sum) is 0. The saved game stays.
TEST_F(WorldTest, ClocksAndCountersAreBroughtIntoRangeWhenRead) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    using Field = std::function<float*(VKTProfile&)>;
    // Each accessor picks one clock out of whichever profile it is given, so the same row can
    // write the stored value and later read the loaded one.
    const Field relaxTime = [](VKTProfile& p) { return &p.m_RelaxTime; };
    const Field questClock = [](VKTProfile& p) { return &p.m_QuestGame.m_PlayTime; };
    const Field relaxClock = [](VKTProfile& p) { return &p.m_RelaxGame.m_PlayTime; };
    const struct {
        const char* what;
        Field field;
        float stored, loaded;
    } clocks[] = {
        {"RELAX time NaN", relaxTime, kNaN, 0.0f},
        {"RELAX time infinite", relaxTime, kInf, 0.0f},
        {"RELAX time negative", relaxTime, -5.0f, 0.0f},
        {"RELAX time 3e9 s", relaxTime, 3e9f, VKT_MAX_PLAY_SECONDS},
        {"RELAX time within range", relaxTime, 3725.5f, 3725.5f},
        {"QUEST clock NaN", questClock, kNaN, 0.0f},
        {"QUEST clock minus infinity", questClock, -kInf, 0.0f},
        {"RELAX clock NaN", relaxClock, kNaN, 0.0f},
    };
    for (const auto& c : clocks) {
        SCOPED_TRACE(c.what);
        VKTProfile stored("Ed");
        // Marks the QUEST game as saved so that the last check in the loop can show that a bad
        // clock does not cost the game.
        stored.m_QuestGame.m_bSaved = 1;
        *c.field(stored) = c.stored;
        zktest::WriteFile("profiles.dat", Int(1) + Int(0) + Record("Ed", stored));
        VKTProfiles profiles;
        ASSERT_TRUE(profiles.Load("profiles.dat"));
        // Plain equality is enough even for the NaN rows, because the expected result there is 0.
        // The value in range, 3725.5, is exact as a float and has to come back untouched.
        EXPECT_EQ(*c.field(profiles.At(0)), c.loaded);
        EXPECT_EQ(profiles.At(0).m_QuestGame.m_bSaved, 1);
    }

    using Counter = std::function<int32_t*(VKTProfile&)>;
    // The first row stores -2147483611, which is what a sum 38 past the largest int wraps to.
    // INT32_MAX itself is in range and is kept, so a total that has reached the top is not lost on
    // the next load.
    const struct {
        const char* what;
        Counter counter;
        int32_t stored, loaded;
    } counters[] = {
        {"crystals total wrapped", [](VKTProfile& p) { return &p.m_CrystalsTotal; }, -2147483611, 0},
        {"crystals total at the top", [](VKTProfile& p) { return &p.m_CrystalsTotal; }, INT32_MAX, INT32_MAX},
        {"QUEST score negative", [](VKTProfile& p) { return &p.m_QuestScore; }, -1, 0},
        {"RELAX score", [](VKTProfile& p) { return &p.m_RelaxScore; }, 123456, 123456},
        {"RELAX groups lowest", [](VKTProfile& p) { return &p.m_RelaxGroups; }, INT32_MIN, 0},
        {"RELAX crystals negative", [](VKTProfile& p) { return &p.m_RelaxCrystals; }, -7, 0},
        {"QUEST clean levels negative", [](VKTProfile& p) { return &p.m_QuestGame.m_CleanLevels; }, -2, 0},
    };
    for (const auto& c : counters) {
        SCOPED_TRACE(c.what);
        VKTProfile stored("Ed");
        *c.counter(stored) = c.stored;
        zktest::WriteFile("profiles.dat", Int(1) + Int(0) + Record("Ed", stored));
        VKTProfiles profiles;
        ASSERT_TRUE(profiles.Load("profiles.dat"));
        EXPECT_EQ(*c.counter(profiles.At(0)), c.loaded);
    }
}

// An earned trophy's date that is no day of the calendar, or no time of day,
// is dropped with its line and the trophy kept; the file it came from is kept
// beside the next one saved. An unearned trophy's date is never shown.
TEST_F(WorldTest, ATrophyDateOutOfTheCalendarIsDropped) {
    const VKTDateTime undated = {};
    // Parts are given as year, month, day of week, day, hour, minute, second, millisecond. Years
    // run from 1601 to 30827. The day of week is checked only for its range: 1 January 1601 was a
    // Monday, yet 0 is accepted. A date of all zeros means undated and passes, but a zero year
    // alone does not. An unearned trophy keeps even a nonsense date, without a warning.
    const struct {
        const char* what;
        int32_t earned;
        VKTDateTime stored;
        bool kept;
    } cases[] = {
        {"month 13, day 0, year 65535, hour 25", 1, {65535, 13, 0, 0, 25, 0, 0, 0}, false},
        {"month 13", 1, {2026, 13, 0, 1, 12, 0, 0, 0}, false},
        {"month 0", 1, {2026, 0, 0, 1, 12, 0, 0, 0}, false},
        {"day 0", 1, {2026, 1, 0, 0, 12, 0, 0, 0}, false},
        {"the 31st of April", 1, {2026, 4, 0, 31, 12, 0, 0, 0}, false},
        {"the 29th of February of 2026", 1, {2026, 2, 0, 29, 12, 0, 0, 0}, false},
        {"hour 24", 1, {2026, 1, 0, 1, 24, 0, 0, 0}, false},
        {"minute 60", 1, {2026, 1, 0, 1, 12, 60, 0, 0}, false},
        {"millisecond 1000", 1, {2026, 1, 0, 1, 12, 0, 0, 1000}, false},
        {"day of week 7", 1, {2026, 1, 7, 1, 12, 0, 0, 0}, false},
        {"year 0 of a date", 1, {0, 1, 0, 1, 12, 0, 0, 0}, false},
        // A century year is a leap year only when 400 divides it.
        {"the 29th of February of 1900", 1, {1900, 2, 4, 29, 12, 0, 0, 0}, false},
        {"the 29th of February of 2100", 1, {2100, 2, 1, 29, 12, 0, 0, 0}, false},
        {"the 29th of February of 2000", 1, {2000, 2, 2, 29, 23, 59, 59, 999}, true},
        {"the first year", 1, {1601, 1, 0, 1, 0, 0, 0, 0}, true},
        {"the last year", 1, {30827, 12, 6, 31, 0, 0, 0, 0}, true},
        {"past the last year", 1, {30828, 1, 0, 1, 0, 0, 0, 0}, false},
        {"undated", 1, undated, true},
        {"not earned", 0, {65535, 13, 0, 0, 25, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the copy left by the case before, or the existence check at the end of this one
        // would see it.
        std::filesystem::remove("profiles.dat.damaged-1");
        VKTProfile stored("Fay");
        stored.m_Trophies[6] = {c.earned, c.stored};
        const std::string bytes = Int(1) + Int(0) + Record("Fay", stored);
        zktest::WriteFile("profiles.dat", bytes);
        // Empties the log so that the text taken after loading belongs to this load alone.
        zktest::TakeLogText();
        VKTProfiles profiles;
        ASSERT_TRUE(profiles.Load("profiles.dat"));
        const std::string log = zktest::TakeLogText();
        const VKTTrophyRecord& loaded = profiles.At(0).m_Trophies[6];
        EXPECT_EQ(loaded.m_bEarned, c.earned);
        const VKTDateTime expected = c.kept ? c.stored : undated;
        // Compares all eight parts at once, so a dropped date must be zero throughout and a kept
        // one must be untouched.
        EXPECT_EQ(memcmp(&loaded.m_Date, &expected, sizeof(expected)), 0);
        EXPECT_EQ(log.find("Warning: VKTProfiles::Load() - profiles.dat, profile 0: the date of trophy 6 out of "
                           "range, reset.") != std::string::npos,
                  !c.kept)
            << log;
        profiles.Select(0);
        ASSERT_TRUE(profiles.Save("profiles.dat"));
        // The copy is looked for after Save(), which would otherwise overwrite the last trace of
        // the dropped date. It must hold the original bytes, not the repaired ones.
        EXPECT_EQ(std::filesystem::exists("profiles.dat.damaged-1"), !c.kept);
        if (!c.kept) {
            EXPECT_TRUE(zktest::ReadFile("profiles.dat.damaged-1") == bytes);
        }
    }
}

// What the board adds to the profile stops at the largest int instead of
// wrapping, and is saved that way.
TEST_F(WorldTest, AddingToAProfileCounterSaturates) {
    VKTProfiles& profiles = m_pWorld->Profiles();
    profiles.Add("Ann");
    profiles.Select(0);
    VKTProfile& p = profiles.At(0);
    p.m_CrystalsTotal = INT32_MAX - 1;
    p.m_RelaxScore = INT32_MAX;
    p.m_RelaxGame.m_CleanLevels = INT32_MAX;
    VKTBoardHost& host = m_pWorld->BoardHost();
    // The first call reaches the limit exactly and the second would pass it. Both return the value
    // now stored, not the amount added.
    EXPECT_EQ(host.Profile_AddCounter(COUNTER_CRYSTALS_TOTAL, 1), INT32_MAX);
    EXPECT_EQ(host.Profile_AddCounter(COUNTER_CRYSTALS_TOTAL, 1), INT32_MAX);
    EXPECT_EQ(host.Profile_AddCounter(COUNTER_RELAX_SCORE, 5), INT32_MAX);
    // A counter far from the limit still adds normally, here 0 + 3.
    EXPECT_EQ(host.Profile_AddCounter(COUNTER_RELAX_GROUPS, 3), 3);
    host.SavedGame_LevelDone(MODE_RELAX);
    EXPECT_EQ(p.m_RelaxGame.m_CleanLevels, INT32_MAX);
    ASSERT_TRUE(profiles.Save("profiles.dat"));
    VKTProfiles loaded;
    ASSERT_TRUE(loaded.Load("profiles.dat"));
    EXPECT_EQ(loaded.At(0).m_CrystalsTotal, INT32_MAX);
}

TEST_F(WorldTest, MissingProfilesFileFailsAndAFailedSaveKeepsTheOldFile) {
    VKTProfiles& profiles = m_pWorld->Profiles();
    EXPECT_FALSE(profiles.Load("profiles.dat"));
    profiles.Add("Ann");
    profiles.Select(0);
    ASSERT_TRUE(profiles.Save("profiles.dat"));
    const std::string before = zktest::ReadFile("profiles.dat");
    profiles.Add("Bob");
    zktest::TakeLogText();
    {
        // Above the fresh log, below two profiles.
        FileSizeLimit limit(4096);
        // One profile takes 3011 bytes and two take 6014, so with a limit of 4096 the write fails
        // partway. That is the moment when writing straight over the old file would have destroyed
        // it.
        EXPECT_FALSE(profiles.Save("profiles.dat"));
    }
    EXPECT_EQ(zktest::ReadFile("profiles.dat"), before);
    EXPECT_NE(zktest::TakeLogText().find("VKTProfiles::Save() - Can't write file profiles.dat."),
              std::string::npos);
    // Only profiles.dat may remain, so the test relies on a working directory that holds no other
    // regular file.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "the temporary file was left behind";
}

TEST_F(WorldTest, ProfilesUnderTheSearchPathAndDeletion) {
    std::filesystem::create_directory("Data");
    m_Files.SetSearchPath("Data", 1);
    VKTProfiles& profiles = m_pWorld->Profiles();
    profiles.Add("Ann");
    // The last remaining profile cannot be deleted. With three present, the index 3 is one past
    // the end and is refused like -1.
    EXPECT_FALSE(profiles.Delete(0));
    profiles.Add("Bob");
    profiles.Add("Cy");
    EXPECT_FALSE(profiles.Delete(3));
    EXPECT_FALSE(profiles.Delete(-1));
    EXPECT_TRUE(profiles.Delete(2));
    ASSERT_EQ(profiles.Count(), 2);
    EXPECT_EQ(profiles.At(1).m_Name, "Bob");
    ASSERT_TRUE(profiles.Save("profiles.dat"));
    // The name passed to Save() has no directory, yet the file lands under the search path and not
    // in the working directory.
    EXPECT_TRUE(std::filesystem::exists("Data/profiles.dat"));
    EXPECT_FALSE(std::filesystem::exists("profiles.dat"));
}

}  // namespace

namespace {

TEST_F(WorldTest, GameSaveStoresTheBoardOfTheCurrentMode) {
    // Until the world is the board's host, the board's own test host stands in.
    FakeBoardHost host;
    VKTGameField field(&host);
    field.m_LevelIndex = 17;
    VKTFieldItem* pCell = field.CreateCell(3, 9);
    pCell->m_Kind = 6;
    pCell->m_Ice = 2;
    pCell->m_bLocked = 1;
    field.CreateCell(0, 0)->m_Kind = 0;
    // The field is a local object that dies with this test while the world lives on, so the old
    // pointer has to be put back before returning.
    VKTGameField* pOwnField = m_pWorld->m_pField;  // the world's own board, back after the test
    m_pWorld->m_pField = &field;
    m_pWorld->Profiles().Add("Ann");
    m_pWorld->Profiles().Select(0);
    VKTProfile& profile = m_pWorld->Profiles().At(0);
    profile.m_Bonuses[4] = 9;
    m_pWorld->m_PlayTime = 75.5f;

    // Only QUEST stores the world's clock. The same 75.5 seconds must leave the RELAX game's time
    // at 0.
    const struct {
        int mode;
        VKTSavedGame* pSaved;
        float playTime;
    } cases[] = {{MODE_QUEST, &profile.m_QuestGame, 75.5f}, {MODE_RELAX, &profile.m_RelaxGame, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Keeps a copy from before the save, since the hint flag must not be touched. It starts as
        // 1 for QUEST and 0 for RELAX, so a constant written to both would be caught.
        VKTSavedGame before = *c.pSaved;
        m_pWorld->m_Mode = c.mode;
        m_pWorld->Game_Save();
        const VKTSavedGame& saved = *c.pSaved;
        EXPECT_EQ(saved.m_bSaved, 1);
        EXPECT_EQ(saved.m_Bonuses[4], 9);
        EXPECT_EQ(saved.m_LevelIndex, 17);
        EXPECT_EQ(saved.m_PlayTime, c.playTime);
        EXPECT_EQ(saved.m_bHint, before.m_bHint);
        const VKTSavedCell& top = saved.m_Cells[VKTFieldIndex(3, 9)];
        // Packs the three values into one number: kind 6, ice 2 and lock 1 give 621.
        EXPECT_EQ(top.m_Kind * 100 + top.m_Ice * 10 + top.m_bLock, 621);
        EXPECT_EQ(saved.m_Cells[VKTFieldIndex(0, 0)].m_Kind, 0);
        // No item was created at this place, so it must be saved as empty, unlike the corner just
        // above with its real kind 0.
        EXPECT_EQ(saved.m_Cells[VKTFieldIndex(5, 5)].m_Kind, -1);
    }

    // LOGIC keeps no saved game.
    const std::string quest = Body(profile);
    m_pWorld->m_Mode = MODE_LOGIC;
    m_pWorld->Game_Save();
    // Comparing the whole body shows that a save in LOGIC changes neither saved game nor anything
    // else in the profile.
    EXPECT_EQ(Body(profile), quest);
    m_pWorld->m_pField = pOwnField;
}

}  // namespace
