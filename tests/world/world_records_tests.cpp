/*
 * Checks the world's stored records: profiles.dat with its list of profiles, and the table of ten
 * best scores in Data/Scores.dat. Tests write exact bytes or let the world save, then compare what
 * is loaded, what is on disk and what is logged. FileSizeLimit makes a save fail partway, to show
 * that the old file survives. The world's profile list and current index are set directly, and the
 * index has to point at a profile before a score or a board is saved under it. The last test
 * copies a board into the current profile's saved game.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "game/board/vkt_field_item.h"
#include "game/board/vkt_game_field.h"
#include "tests/board/board_fixture.h"
#include "tests/world/world_fixture.h"

namespace {

using worldtest::WorldTest;

// Gives the four bytes of a value in the machine's own order, the same form that IntAt reads back.
std::string Int(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Record offsets depend on name lengths and are often odd, so the bytes are copied instead of read
// through a cast pointer. The caller must make sure that offset + 4 lies within the string.
int32_t IntAt(const std::string& bytes, size_t offset) {
    int32_t v = 0;
    memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// Returns the raw bytes of the fixed-size part without the name, so that two profiles can be
// compared in one step.
std::string Body(const VKTProfileBody& body) {
    return std::string(reinterpret_cast<const char*>(&body), sizeof(body));
}

// The name's length goes first because the name has no terminator. A name of 40 bytes or one with
// a zero inside can therefore be written as easily as "Bob".
std::string Record(const std::string& name, const VKTProfileBody& body) {
    return Int(static_cast<int32_t>(name.size())) + name + Body(body);
}

// Makes writes past a few bytes fail, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Going past the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored the write returns an error instead, which is what the tests need. The destructor
        // restores the limit but not the signal's handling.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        // Lowers only the soft limit. The hard one stays as it was, so the destructor can raise
        // the soft limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_Old); }

private:
    rlimit m_Old;
};

// A profile whose every field holds its own distinct value.
VKTProfile MarkedProfile() {
    VKTProfile p("Ann");
    p.m_QuestScore = 0x01010101;
    p.m_RelaxScore = 0x02020202;
    for (int i = 0; i < VKT_BONUS_KINDS; ++i) p.m_Bonuses[i] = 10 + i;
    p.m_Trophies[15].m_bEarned = 1;
    p.m_Trophies[15].m_Date = {2026, 12, 5, 18, 10, 30, 59, 999};
    p.m_CrystalsTotal = 1000000;
    p.m_bBoardFlag = 1;
    // Marks the last of the 100 solved flags. With the last trophy and the last RELAX cell, it
    // exposes a wrong array length.
    p.m_LogicSolved[99] = 1;
    p.m_LogicPage = 19;
    p.m_LogicLevel = 99;
    p.m_bLogicNewPage = 1;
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
    // Each flag counts for one, so a sum of 3 means that help starts switched on in all three
    // modes.
    EXPECT_EQ(p.m_bLogicHelp + p.m_bRelaxHelp + p.m_bQuestHelp, 3);
    EXPECT_EQ(p.m_QuestCreatures, 3);
    EXPECT_EQ(p.m_QuestGame.m_bHint, 1);
    EXPECT_EQ(p.m_RelaxGame.m_bHint, 0);
    EXPECT_EQ(p.m_QuestGame.m_bSaved + p.m_RelaxGame.m_bSaved, 0);
    for (const VKTSavedCell& cell : p.m_QuestGame.m_Cells) EXPECT_EQ(cell.m_Kind, -1);
    EXPECT_EQ(p.m_RelaxGame.m_Cells[50].m_Kind, -1);
}

TEST_F(WorldTest, ProfileFileLayoutAtEveryOffset) {
    m_pWorld->m_Profiles = {VKTProfile("Bob"), MarkedProfile()};
    // Saves the second profile as current, so that the header's index differs from 0 and can be
    // told from a value left unset.
    m_pWorld->m_CurProfile = 1;
    ASSERT_TRUE(m_pWorld->Profiles_Save("profiles.dat"));
    const std::string file = zktest::ReadFile("profiles.dat");
    // The file is 8 header bytes plus two records of 3003, or 6014. The reads below rely on this
    // size, so a mismatch ends the test here.
    ASSERT_EQ(file.size(), 8u + 2 * (4 + 3 + 2996));
    EXPECT_EQ(IntAt(file, 0), 2);
    EXPECT_EQ(IntAt(file, 4), 1);
    EXPECT_EQ(IntAt(file, 8), 3);
    EXPECT_EQ(file.substr(12, 3), "Bob");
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
    // Joins two bytes with the low one first. The casts to uint8_t stop a byte of 0x80 or more
    // from turning negative where char is signed.
    auto u16At = [&](size_t offset) { return uint16_t(uint8_t(body[offset]) | uint8_t(body[offset + 1]) << 8); };
    // Skips 8 bytes of scores, 20 of bonus counts and 15 trophies of 20 bytes, which gives 328.
    // The date begins 4 bytes later, after the earned flag, and its milliseconds are the last two
    // bytes of the record.
    const size_t trophy15 = 28 + 15 * 20;
    // Both games share one layout of 1248 bytes: 12 values of 4 bytes, then 100 cells of 12. The 4
    // bytes between the end of the first at 1732 and the start of the second at 1736 are the RELAX
    // help flag.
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
    EXPECT_EQ(at(relax + (12 + 99 * 3) * 4), 7);
    EXPECT_EQ(at(relax + (12 + 99 * 3 + 2) * 4), 1);
    EXPECT_EQ(at(1732), 0);
    EXPECT_EQ(at(quest), 1);
    EXPECT_EQ(floatAt(quest + 7 * 4), 321.25f);
    EXPECT_EQ(at(quest + 9 * 4), 2);
    EXPECT_EQ(at(quest + 11 * 4), 1);
    EXPECT_EQ(at(quest + 12 * 4), 5);
    EXPECT_EQ(at(quest + 13 * 4), 2);
    // The second cell was left alone and must read -1, which also confirms that cells are three
    // values apart.
    EXPECT_EQ(at(quest + 15 * 4), -1);
    EXPECT_EQ(at(2984), 50);
    EXPECT_EQ(at(2988), 2);
    EXPECT_EQ(at(2992), 0);

    // A second world does the loading, so nothing left in the first can hide a field that was not
    // written.
    VKTGameWorld loaded;
    ASSERT_TRUE(loaded.Profiles_Load("profiles.dat"));
    ASSERT_EQ(loaded.m_Profiles.size(), 2u);
    EXPECT_EQ(loaded.m_CurProfile, 1);
    EXPECT_EQ(loaded.m_Profiles[0].m_Name, "Bob");
    EXPECT_EQ(loaded.m_Profiles[1].m_Name, "Ann");
    EXPECT_EQ(Body(loaded.m_Profiles[1]), Body(MarkedProfile()));
}

TEST_F(WorldTest, DamagedProfileFilesLoadSafely) {
    const VKTProfile fresh("x");
    VKTProfile badValues("Cy");
    badValues.m_LogicPage = 500;
    badValues.m_LogicLevel = -3;
    badValues.m_QuestCreatures = 1000000;
    // One past the 50 that the layout test stores and gets back, so this tries the upper edge of
    // the range.
    badValues.m_QuestProgress = 51;
    badValues.m_Bonuses[2] = -1;
    badValues.m_QuestGame.m_bSaved = 1;
    badValues.m_QuestGame.m_Cells[4].m_Kind = 9;
    badValues.m_RelaxGame.m_bSaved = 1;
    badValues.m_RelaxGame.m_LevelIndex = 20000;
    const std::string two = Record("Ann", fresh) + Record("Bob", fresh);
    const std::string fortyName(40, 'N');

    // The rows go from files with nothing usable, which must fail, to files that are partly good,
    // which must give what can be read. A record cut after 1000 bytes is discarded whole and "Ann"
    // before it is kept. An index outside the loaded list becomes 0, but -1 stays, as it stands
    // for no current profile. "Al\0ex" is built with an explicit length, or its bytes after the
    // zero would never reach the file.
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
        VKTGameWorld world;
        // The old entry must be gone in every row, including those where loading fails.
        world.m_Profiles = {VKTProfile("old")};
        EXPECT_EQ(world.Profiles_Load("profiles.dat"), c.loads);
        std::vector<std::string> names;
        for (const VKTProfile& p : world.m_Profiles) names.push_back(p.m_Name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(world.m_CurProfile, c.current);
    }

    zktest::WriteFile("profiles.dat", Int(1) + Int(0) + Record("Cy", badValues));
    VKTGameWorld world;
    ASSERT_TRUE(world.Profiles_Load("profiles.dat"));
    const VKTProfile& p = world.m_Profiles[0];
    EXPECT_EQ(p.m_LogicPage, 0);
    EXPECT_EQ(p.m_LogicLevel, 0);
    EXPECT_EQ(p.m_QuestCreatures, 3);
    EXPECT_EQ(p.m_QuestProgress, 0);
    EXPECT_EQ(p.m_Bonuses[2], 0);
    // The name is not part of the body, so "Cy" can equal a fresh "x" once its bad values are back
    // at their defaults.
    EXPECT_EQ(Body(p), Body(fresh));
}

TEST_F(WorldTest, MissingProfilesFileFailsAndAFailedSaveKeepsTheOldFile) {
    EXPECT_FALSE(m_pWorld->Profiles_Load("profiles.dat"));
    m_pWorld->m_Profiles = {VKTProfile("Ann")};
    m_pWorld->m_CurProfile = 0;
    ASSERT_TRUE(m_pWorld->Profiles_Save("profiles.dat"));
    const std::string before = zktest::ReadFile("profiles.dat");
    m_pWorld->Profile_Add("Bob");
    zktest::TakeLogText();
    {
        // Above the fresh log, below two profiles.
        FileSizeLimit limit(4096);
        // The limit of 4096 lies between the 3011 bytes of one profile and the 6014 of two, so the
        // save begins normally and then fails.
        EXPECT_FALSE(m_pWorld->Profiles_Save("profiles.dat"));
    }
    EXPECT_EQ(zktest::ReadFile("profiles.dat"), before);
    EXPECT_NE(zktest::TakeLogText().find("VKTGameWorld::Profiles_Save() - Can't write file profiles.dat."),
              std::string::npos);
    // Counts regular files only, and expects profiles.dat alone once the failed save has cleaned
    // up.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "the temporary file was left behind";
}

TEST_F(WorldTest, ProfilesUnderTheSearchPathAndDeletion) {
    std::filesystem::create_directory("Data");
    m_Files.SetSearchPath("Data", 1);
    m_pWorld->Profile_Add("Ann");
    // Refused because it would leave no profile at all. The same call with a valid index works
    // once there are three.
    EXPECT_FALSE(m_pWorld->Profile_Delete(0));
    m_pWorld->Profile_Add("Bob");
    m_pWorld->Profile_Add("Cy");
    EXPECT_FALSE(m_pWorld->Profile_Delete(3));
    EXPECT_FALSE(m_pWorld->Profile_Delete(-1));
    EXPECT_TRUE(m_pWorld->Profile_Delete(2));
    ASSERT_EQ(m_pWorld->m_Profiles.size(), 2u);
    EXPECT_EQ(m_pWorld->m_Profiles[1].m_Name, "Bob");
    ASSERT_TRUE(m_pWorld->Profiles_Save("profiles.dat"));
    EXPECT_TRUE(std::filesystem::exists("Data/profiles.dat"));
    EXPECT_FALSE(std::filesystem::exists("profiles.dat"));
}

// Builds ten entries of 24 bytes: a score, then a 20-byte name field in which 9 letters are
// followed by 11 zeros. Scores rise from 0 to 9000, so the best one is last.
std::string DefaultScores() {
    std::string bytes;
    for (int i = 0; i < 10; ++i) bytes += Int(i * 1000) + std::string("Anonymous") + std::string(11, '\0');
    return bytes;
}

class ScoresTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The score file lives in this directory, and a later test shows that writing fails
        // without it, so it is made before each test.
        std::filesystem::create_directory("Data");
    }
    std::vector<int> Scores() const {
        std::vector<int> scores;
        for (const VKTScoreEntry& e : m_pWorld->m_Scores) scores.push_back(e.m_Score);
        return scores;
    }
};

TEST_F(ScoresTest, AMissingFileIsWrittenWithTheDefaultTable) {
    m_pWorld->Scores_Load();
    EXPECT_EQ(zktest::ReadFile("Data/Scores.dat"), DefaultScores());
    EXPECT_STREQ(m_pWorld->m_Scores[9].m_Name, "Anonymous");
    EXPECT_EQ(m_pWorld->m_Scores[9].m_Score, 9000);
}

TEST_F(ScoresTest, AddPlacesTheScore) {
    // Place 0 is the best score and 9 the lowest, the reverse of the table's index. A score must
    // beat the lowest entry to get in, so 0 is refused against 0 while 1 takes its place. When
    // 9001 enters, the lowest drops out, the rest move down by one, and it lands at index 9, place
    // 0.
    const struct {
        int score;
        bool entered;
        int place;
        std::vector<int> table;
    } cases[] = {
        {0, false, -1, {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}},
        {1, true, 9, {1, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}},
        {9001, true, 0, {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 9001}},
        {-7, false, -1, {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}},
        {5000, true, 5, {1000, 2000, 3000, 4000, 5000, 5000, 6000, 7000, 8000, 9000}},
    };
    m_pWorld->m_Profiles = {VKTProfile("A name longer than nineteen")};
    m_pWorld->m_CurProfile = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // Starts each row from the default file, since an accepted score is written to disk at
        // once and would carry over into the next.
        zktest::WriteFile("Data/Scores.dat", DefaultScores());
        m_pWorld->Scores_Load();
        EXPECT_EQ(m_pWorld->Scores_Add(c.score), c.entered);
        EXPECT_EQ(m_pWorld->m_LastScorePlace, c.place);
        EXPECT_EQ(Scores(), c.table);
        const std::string file = zktest::ReadFile("Data/Scores.dat");
        ASSERT_EQ(file.size(), 240u);
        // A refused score has place -1, which would give index 10 below, past the end of the
        // table.
        if (!c.entered) continue;
        const VKTScoreEntry& entry = m_pWorld->m_Scores[9 - c.place];
        EXPECT_EQ(entry.m_Score, c.score);
        // The name is cut to 19 characters, leaving the twentieth byte for the terminator.
        EXPECT_EQ(std::string(entry.m_Name, 20), std::string("A name longer than ") + '\0');
        EXPECT_EQ(file.substr((9 - c.place) * 24, 24), Int(c.score) + std::string(entry.m_Name, 20));
    }
    // The last case: an equal score goes just below the one it ties with.
    EXPECT_STREQ(m_pWorld->m_Scores[4].m_Name, "A name longer than ");
    // The earlier 5000 stays one index higher, so the older of two equal scores keeps the better
    // place.
    EXPECT_STREQ(m_pWorld->m_Scores[5].m_Name, "Anonymous");
}

TEST_F(ScoresTest, DamagedFilesKeepTheDefaultsForWhatIsMissing) {
    std::string unterminated = Int(500) + std::string(20, 'Z');
    // Holds two full entries, the second with no terminator in its name, and 3 stray bytes that
    // are too few for a third.
    std::string shortFile = Int(7000) + std::string("Eve") + std::string(17, '\0') + unterminated + "xyz";
    zktest::WriteFile("Data/Scores.dat", shortFile);
    m_pWorld->Scores_Load();
    // The two entries read replace the defaults 0 and 1000, the other eight stay, and the table is
    // sorted. The stray bytes add nothing. "Eve" with 7000 ends up just below the default entry of
    // the same score.
    EXPECT_EQ(Scores(), (std::vector<int>{500, 2000, 3000, 4000, 5000, 6000, 7000, 7000, 8000, 9000}));
    EXPECT_EQ(std::string(m_pWorld->m_Scores[0].m_Name), std::string(19, 'Z'));
    EXPECT_STREQ(m_pWorld->m_Scores[6].m_Name, "Eve");
    EXPECT_EQ(zktest::ReadFile("Data/Scores.dat"), shortFile) << "loading rewrites nothing";

    zktest::WriteFile("Data/Scores.dat", "");
    // The table still holds the scores loaded above, so getting the plain defaults shows that
    // loading resets it first.
    m_pWorld->Scores_Load();
    EXPECT_EQ(Scores(), (std::vector<int>{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}));
}

TEST_F(ScoresTest, AFailedWriteKeepsTheOldFileAndIsLogged) {
    zktest::WriteFile("Data/Scores.dat", DefaultScores());
    m_pWorld->Scores_Load();
    {
        // The table needs 240 bytes, so a limit of 100 stops the write partway.
        FileSizeLimit limit(100);
        // The result tells whether the score entered the table, not whether it was written. The
        // table in memory keeps the score even though the file stays as it was.
        EXPECT_TRUE(m_pWorld->Scores_Add(12345));
    }
    EXPECT_EQ(zktest::ReadFile("Data/Scores.dat"), DefaultScores());
    EXPECT_EQ(m_pWorld->m_Scores[9].m_Score, 12345);

    std::filesystem::remove_all("Data");
    zktest::TakeLogText();
    // One point above the score added before, so it enters again. This time the directory is gone
    // and the file cannot even be created, which has its own log line.
    EXPECT_TRUE(m_pWorld->Scores_Add(12346));
    EXPECT_NE(zktest::TakeLogText().find("Can't create file Data\\Scores.dat"), std::string::npos);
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
    m_pWorld->m_pField = &field;
    m_pWorld->Profile_Add("Ann");
    m_pWorld->m_CurProfile = 0;
    VKTProfile& profile = m_pWorld->m_Profiles[0];
    // Set in the profile, not in the saved game, so finding 9 there later shows that saving copies
    // the player's bonus counts.
    profile.m_Bonuses[4] = 9;
    m_pWorld->m_PlayTime = 75.5f;

    // The two rows differ in the clock: QUEST takes the world's 75.5 seconds, while the RELAX
    // game's time stays 0.
    const struct {
        int mode;
        VKTSavedGame* pSaved;
        float playTime;
    } cases[] = {{MODE_QUEST, &profile.m_QuestGame, 75.5f}, {MODE_RELAX, &profile.m_RelaxGame, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        VKTSavedGame before = *c.pSaved;
        m_pWorld->m_Mode = c.mode;
        m_pWorld->Game_Save();
        const VKTSavedGame& saved = *c.pSaved;
        EXPECT_EQ(saved.m_bSaved, 1);
        EXPECT_EQ(saved.m_Bonuses[4], 9);
        EXPECT_EQ(saved.m_LevelIndex, 17);
        EXPECT_EQ(saved.m_PlayTime, c.playTime);
        // The flag differs between the two games at the start, so this holds only if saving leaves
        // it alone.
        EXPECT_EQ(saved.m_bHint, before.m_bHint);
        const VKTSavedCell& top = saved.m_Cells[VKTFieldIndex(3, 9)];
        // The digits 6, 2 and 1 are the kind, ice and lock set on the cell above.
        EXPECT_EQ(top.m_Kind * 100 + top.m_Ice * 10 + top.m_bLock, 621);
        EXPECT_EQ(saved.m_Cells[VKTFieldIndex(0, 0)].m_Kind, 0);
        EXPECT_EQ(saved.m_Cells[VKTFieldIndex(5, 5)].m_Kind, -1);
    }

    // LOGIC keeps no saved game.
    const std::string quest = Body(profile);
    m_pWorld->m_Mode = MODE_LOGIC;
    m_pWorld->Game_Save();
    // The text was taken after both earlier saves, so a third one in LOGIC would show up as a
    // change in either game.
    EXPECT_EQ(Body(profile), quest);
    // The board is a local object, so the world must let go of it before this function ends.
    m_pWorld->m_pField = nullptr;
}

}  // namespace
