/*
 * Checks the high score table against its file, Data/Scores.dat, when that file is whole, missing,
 * short, holds negative scores or can't be written. The table has ten records of 24 bytes, a
 * 4-byte score and a 20-byte name, in rising order. Entries therefore count up from the lowest
 * score while places count down from the best, and place p is entry 9 - p. Load fills the table in
 * memory, and Add changes it and writes the file itself, so a test prepares the file, loads, adds
 * and then compares both sides.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "game/world/vkt_profile.h"
#include "game/world/vkt_scores.h"
#include "tests/world/world_fixture.h"

namespace {

using worldtest::FileSizeLimit;
using worldtest::Int;

// The name's 9 letters and 11 zeros fill its 20 bytes, so the ten records come to 240 bytes with
// scores from 0 to 9000.
std::string DefaultScores() {
    std::string bytes;
    for (int i = 0; i < 10; ++i) bytes += Int(i * 1000) + std::string("Anonymous") + std::string(11, '\0');
    return bytes;
}

// Needs no game world, only the Data folder: the table doesn't create it, and without it a write
// fails.
class ScoresTest : public zktest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directory("Data");
    }
    std::vector<int> Scores() const {
        std::vector<int> scores;
        for (int place = 0; place < VKT_SCORE_COUNT; ++place) scores.push_back(m_Scores.Entry(place).m_Score);
        return scores;
    }
    VKTScores m_Scores;
};

TEST_F(ScoresTest, AMissingFileIsWrittenWithTheDefaultTable) {
    m_Scores.Load();
    EXPECT_EQ(zktest::ReadFile("Data/Scores.dat"), DefaultScores());
    EXPECT_STREQ(m_Scores.Entry(9).m_Name, "Anonymous");
    EXPECT_EQ(m_Scores.Entry(9).m_Score, 9000);
}

TEST_F(ScoresTest, AddPlacesTheScore) {
    // A place of -1 means the score didn't enter. 9001 beats all ten: the 0 drops out, the others
    // move down one entry, and the new score takes place 0, which is entry 9. A score of 0 only
    // equals the lowest and stays out.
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
    const VKTProfile player("A name longer than nineteen");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // The cases share one table, so the file and the memory go back to the defaults before
        // each.
        zktest::WriteFile("Data/Scores.dat", DefaultScores());
        m_Scores.Load();
        EXPECT_EQ(m_Scores.Add(c.score, &player), c.entered);
        EXPECT_EQ(m_Scores.LastPlace(), c.place);
        EXPECT_EQ(Scores(), c.table);
        const std::string file = zktest::ReadFile("Data/Scores.dat");
        ASSERT_EQ(file.size(), 240u);
        // With place -1 the index below would be 10, one past the table.
        if (!c.entered) continue;
        const VKTScoreEntry& entry = m_Scores.Entry(9 - c.place);
        EXPECT_EQ(entry.m_Score, c.score);
        // The 27-letter name is cut to 19 letters, and the comparison over all 20 bytes proves the
        // terminator.
        EXPECT_EQ(std::string(entry.m_Name, 20), std::string("A name longer than ") + '\0');
        // Place 5 is entry 4, so its record starts at byte 96.
        EXPECT_EQ(file.substr((9 - c.place) * 24, 24), Int(c.score) + std::string(entry.m_Name, 20));
    }
    // The last case: an equal score goes just below the one it ties with.
    EXPECT_STREQ(m_Scores.Entry(4).m_Name, "A name longer than ");
    EXPECT_STREQ(m_Scores.Entry(5).m_Name, "Anonymous");
}

TEST_F(ScoresTest, DamagedFilesKeepTheDefaultsForWhatIsMissing) {
    std::string unterminated = Int(500) + std::string(20, 'Z');
    std::string shortFile = Int(7000) + std::string("Eve") + std::string(17, '\0') + unterminated + "xyz";
    zktest::WriteFile("Data/Scores.dat", shortFile);
    m_Scores.Load();
    // The 51 bytes hold two whole records, which replace the defaults 0 and 1000, and a 3-byte
    // tail that is ignored. The result is then sorted, and the 7000 that was read lands just below
    // the default 7000.
    EXPECT_EQ(Scores(), (std::vector<int>{500, 2000, 3000, 4000, 5000, 6000, 7000, 7000, 8000, 9000}));
    // The stored name fills all 20 bytes with no terminator, so its last byte gives way to one.
    EXPECT_EQ(std::string(m_Scores.Entry(0).m_Name), std::string(19, 'Z'));
    EXPECT_STREQ(m_Scores.Entry(6).m_Name, "Eve");
    EXPECT_EQ(zktest::ReadFile("Data/Scores.dat"), shortFile) << "loading rewrites nothing";

    zktest::WriteFile("Data/Scores.dat", "");
    m_Scores.Load();
    // Nothing remains of the table loaded before: each load starts from the defaults.
    EXPECT_EQ(Scores(), (std::vector<int>{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}));
}

// A score is a sum of points, never below 0, as the profile's reader holds
// it: a negative one reads as 0 with its line, and the file it came from is
// kept beside the next one written.
TEST_F(ScoresTest, NegativeScoresReadAsZeroAndTheirFileIsKept) {
    // The logged record number counts from 0 in file order, before sorting. In the first case
    // records 1 and 3 become 0 and move to the front, giving 0, 0, 100, 300.
    const struct {
        const char* what;
        std::vector<int> stored;
        std::vector<int> loaded;
        const char* logged;   // null: the file is whole
    } cases[] = {
        {"the lowest int and -1", {100, INT32_MIN, 300, -1, 500, 600, 700, 800, 900, 1000},
         {0, 0, 100, 300, 500, 600, 700, 800, 900, 1000},
         "Warning: VKTScores::Load() - Data\\Scores.dat, record 1: score -2147483648 out of range, reset."},
        {"-1 as the best", {0, 1, 2, 3, 4, 5, 6, 7, 8, -1}, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8},
         "VKTScores::Load() - Data\\Scores.dat, record 9: score -1 out of range, reset."},
        {"0 and the largest int", {0, 1, 2, 3, 4, 5, 6, 7, 8, INT32_MAX}, {0, 1, 2, 3, 4, 5, 6, 7, 8, INT32_MAX},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy kept by the previous case would make the existence check below pass or fail for
        // the wrong reason.
        std::filesystem::remove("Data/Scores.dat.damaged-1");
        std::string bytes;
        for (int score : c.stored) bytes += Int(score) + "Eve" + std::string(17, '\0');
        zktest::WriteFile("Data/Scores.dat", bytes);
        zktest::TakeLogText();
        m_Scores.Load();
        const std::string log = zktest::TakeLogText();
        EXPECT_EQ(Scores(), c.loaded);
        if (c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
        }
        // The largest int enters even where it ties with the best, since an equal score goes just
        // below it. Entering makes Add write the file, and that is when the damaged one is set
        // aside.
        EXPECT_TRUE(m_Scores.Add(INT32_MAX, nullptr));
        EXPECT_EQ(std::filesystem::exists("Data/Scores.dat.damaged-1"), c.logged != nullptr);
        if (c.logged) {
            EXPECT_TRUE(zktest::ReadFile("Data/Scores.dat.damaged-1") == bytes);
        }
    }
}

TEST_F(ScoresTest, AFailedWriteKeepsTheOldFileAndIsLogged) {
    zktest::WriteFile("Data/Scores.dat", DefaultScores());
    m_Scores.Load();
    {
        // 100 bytes is less than the table's 240, so the write can't finish. Add still returns
        // true, because its result says whether the score entered the table and not whether it
        // reached the disk.
        FileSizeLimit limit(100);
        EXPECT_TRUE(m_Scores.Add(12345, nullptr));
    }
    EXPECT_EQ(zktest::ReadFile("Data/Scores.dat"), DefaultScores());
    EXPECT_EQ(m_Scores.Entry(9).m_Score, 12345);

    std::filesystem::remove_all("Data");
    zktest::TakeLogText();
    EXPECT_TRUE(m_Scores.Add(12346, nullptr));
    EXPECT_NE(zktest::TakeLogText().find("Can't create file Data\\Scores.dat"), std::string::npos);
}

}  // namespace
