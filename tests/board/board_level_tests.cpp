/*
 * Checks the level list, the level file format and the start of a saved game. Levels are written
 * with SaveLevel or put together byte by byte, then read back into a field whose cells, layouts
 * and lock sensitivity are compared. A refused file, index, name or save makes the call return 0,
 * and the tests look for a board left as it was. The list and level files are kept in the Levels
 * folder, which the fixture makes before each test, and the log is emptied so that old messages
 * cannot match.
 */
#include <sys/stat.h>
#include <cstdint>
#include <cstring>
#include "host/fs/fs.h"
#include "tests/board/board_fixture.h"

namespace {

class BoardLevelTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        mkdir("Levels", 0755);
        zktest::TakeLogText();
    }
    // A board with every kind of place, and distinct layouts.
    void BuildSample() {
        // Ten cells are present, one of them locked; ice digits given for holes have no effect.
        Load("0123# 4567. A####", "01230 32100 30000");
        for (int i = 0; i < VKT_FIELD_PLACES; ++i) {
            // Covers -1 to 7, the whole range a layout may hold. The start layout runs the other
            // way, so mixing up the two would show.
            m_Field.m_TargetLayout[i] = i % 9 - 1;
            m_Field.m_StartLayout[i] = 7 - i % 9;
        }
        m_Field.m_LockSensitivity = 7;
    }
};

// Four bytes with the lowest first, as level files store them: 7 becomes 07 00 00 00. The shifts
// work on an unsigned value, so -1 comes out as four FF bytes.
std::string Int(int value) {
    std::string bytes(4, '\0');
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(bits >> (8 * i));
    return bytes;
}

int IntAt(const std::string& bytes, size_t offset) {
    uint32_t bits = 0;
    // The cast to uint8_t comes first because a plain char may be signed, and a byte above 7F
    // would then set all the higher bits too.
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<int>(bits);
}

TEST_F(BoardLevelTest, ListLines) {
    struct Case { const char* name; std::string text; std::vector<std::string> names; };
    // LF, CR and CR LF each end a line, and empty lines are dropped. A space at the end stays part
    // of the name.
    const Case cases[] = {
        {"lf", "one\ntwo\n", {"one", "two"}},
        {"crlf", "one\r\ntwo\r\n\r\n", {"one", "two"}},
        {"cr", "one\rtwo", {"one", "two"}},
        {"blank lines", "\n\none\n\n\ntwo words \n", {"one", "two words "}},
        {"no final newline", "one\ntwo", {"one", "two"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        zktest::WriteFile("Levels/Relax.lst", c.text);
        // The old entry shows that a file replaces the list even when it is empty, while a missing
        // file leaves the list alone.
        std::vector<std::string> list = {"old"};
        VKTLevelList_Load(&list, "Levels\\Relax.lst");
        EXPECT_EQ(list, c.names) << c.name;
    }
    std::vector<std::string> list = {"kept"};
    VKTLevelList_Load(&list, "Levels\\Missing.lst");
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
}

TEST_F(BoardLevelTest, SaveAndLoadEachMode) {
    struct Case { int mode; size_t size; const char* kinds; };
    // A file has 4 bytes for the mode, 4 for the sensitivity in QUEST, one presence byte for each
    // of the 100 places, 8 more for each present cell and 800 for the two layouts. With ten cells
    // that is 988 bytes in QUEST and 984 in the other modes.
    const Case cases[] = {
        {MODE_QUEST, 908 + 8 * 10, "0123# 4567. 0####"},  // locks are not stored
        {MODE_RELAX, 904 + 8 * 10, "....# ..... .####"},  // the refill fills it
        {MODE_LOGIC, 904 + 8 * 10, "0.76# .7654 7####"},  // shows the start layout
    };
    for (const Case& c : cases) {
        StartPlay(c.mode);
        BuildSample();
        ASSERT_EQ(m_Field.SaveLevel("Sample"), 1);
        const std::string bytes = zktest::ReadFile("Levels/Sample.lvl");
        ASSERT_EQ(bytes.size(), c.size) << c.mode;
        EXPECT_EQ(IntAt(bytes, 0), c.mode);
        const size_t places = c.mode == MODE_QUEST ? 8 : 4;
        if (c.mode == MODE_QUEST) {
            EXPECT_EQ(IntAt(bytes, 4), 7);
        }
        // Row 9 first: its places are holes, one zero byte each.
        EXPECT_EQ(bytes.substr(places, 70), std::string(70, '\0'));
        // Places 70 and 71, cells (0, 2) and (1, 2): present, ice, kind.
        EXPECT_EQ(bytes[places + 70], 1);
        EXPECT_EQ(IntAt(bytes, places + 71), 0);
        EXPECT_EQ(IntAt(bytes, places + 75), 0);
        // Place 70 took 9 bytes: one for presence and 4 each for ice and kind. Place 71 therefore
        // begins at 79.
        EXPECT_EQ(bytes[places + 79], 1);
        EXPECT_EQ(IntAt(bytes, places + 80), 1);
        EXPECT_EQ(IntAt(bytes, places + 84), 1);
        EXPECT_EQ(IntAt(bytes, bytes.size() - 800), m_Field.m_TargetLayout[0]);
        EXPECT_EQ(IntAt(bytes, bytes.size() - 4), m_Field.m_StartLayout[99]);

        // The index of cell (0, 0), which is 90; the target stored there is 90 % 9 - 1 = -1.
        const int ice = VKTFieldIndex(0, 0);
        // The values the file should bring back are wiped first, so the checks below cannot pass
        // on old ones.
        m_Field.DeleteAllCells();
        m_Field.m_LockSensitivity = 0;
        std::memset(m_Field.m_TargetLayout, 0, sizeof(m_Field.m_TargetLayout));
        m_Field.m_LevelTime = 3.0f;
        m_Field.m_bHintShown = 1;
        ASSERT_EQ(m_Field.LoadLevel("Sample"), 1) << c.mode;
        // LOGIC takes its kinds from the start layout: place 70 holds 7 - 70 % 9 = 0, place 71
        // holds -1 and shows as a dot, and place 72 holds 7, which reads "0.7".
        EXPECT_EQ(Kinds(), c.kinds) << c.mode;
        EXPECT_EQ(Ice(), "0123# 32100 3####") << c.mode;
        EXPECT_EQ(Cell(0, 0)->m_bLocked, 0);
        EXPECT_EQ(m_Field.m_TargetLayout[ice], ice % 9 - 1);
        // A RELAX or LOGIC file stores no sensitivity, so the 0 set above stays.
        EXPECT_EQ(m_Field.m_LockSensitivity, c.mode == MODE_QUEST ? 7 : 0);
        EXPECT_EQ(m_Field.m_LevelTime, 0.0f);
        EXPECT_EQ(m_Field.m_bHintShown, 0);
        EXPECT_EQ(m_Field.m_BorderPieces.empty(), false);
    }
}

TEST_F(BoardLevelTest, LogicLoadMarksTheLevelButtonAndOpensSolved) {
    StartPlay(MODE_LOGIC);
    BuildSample();
    ASSERT_EQ(m_Field.SaveLevel("Sample"), 1);
    m_Field.m_LevelIndex = 7;
    m_Host.m_Solved = {7};
    ASSERT_EQ(m_Field.LoadLevel("Sample"), 1);
    // A page has five buttons numbered from 1, so level 7 belongs to button 7 % 5 + 1 = 3.
    EXPECT_EQ(m_Host.m_ButtonTypes["DLG_GAMEMENULOGIC_SMALLBTN3"], 1);
    EXPECT_EQ(m_Host.m_ButtonTypes["DLG_GAMEMENULOGIC_SMALLBTN1"], 0);
    EXPECT_EQ(m_Host.m_ButtonTypes.size(), 5u);
    EXPECT_EQ(m_Host.m_Calls, std::vector<std::string>{"Dialog_LogicSolved_Show"});
    m_Host.m_Calls.clear();
    m_Host.m_bEditor = 1;
    ASSERT_EQ(m_Field.LoadLevel("Sample"), 1);
    EXPECT_TRUE(m_Host.m_Calls.empty());
}

struct DamageCase {
    const char* name;
    std::string bytes;
};

// A QUEST file with one cell at place 0, built from its parts.
std::string QuestFile(int mode, int sensitivity, int ice, int kind, int layoutValue, size_t cut = std::string::npos) {
    std::string bytes = Int(mode);
    if (mode == MODE_QUEST) bytes += Int(sensitivity);
    bytes += '\1' + Int(ice) + Int(kind) + std::string(99, '\0');
    // The first hundred integers are the target layout and the second the start layout, so number
    // 150 puts the tested value into the start layout.
    for (int i = 0; i < 200; ++i) bytes += Int(i == 150 ? layoutValue : -1);
    return bytes.substr(0, cut);
}

TEST_F(BoardLevelTest, DamagedFilesAreRefusedAndTheBoardStays) {
    // A cut at 13 keeps the 8 byte header, the presence byte and the ice but loses the kind. A cut
    // at 914 leaves the layouts two bytes short of the full 916.
    const DamageCase cases[] = {
        {"empty", ""},
        {"short mode", Int(1).substr(0, 3)},
        {"no sensitivity", Int(1)},
        {"cut in a place", QuestFile(1, 5, 1, 2, 0, 13)},
        {"cut in the layouts", QuestFile(1, 5, 1, 2, 0, 908 + 8 - 2)},
        {"ice 4", QuestFile(1, 5, 4, 2, 0)},
        {"ice -1", QuestFile(1, 5, -1, 2, 0)},
        {"kind 8", QuestFile(1, 5, 1, 8, 0)},
        {"kind -2", QuestFile(1, 5, 1, -2, 0)},
        {"layout 8", QuestFile(1, 5, 1, 2, 8)},
        {"layout -2", QuestFile(1, 5, 1, 2, -2)},
        {"other mode", QuestFile(2, 5, 1, 2, 0)},
        {"unknown mode", QuestFile(9, 5, 1, 2, 0)},
    };
    StartPlay(MODE_QUEST);
    for (const DamageCase& c : cases) {
        Load("0123 4567");
        // Differs from the 5 in the files, so a sensitivity taken over before the whole file was
        // checked would show.
        m_Field.m_LockSensitivity = 3;
        zktest::WriteFile("Levels/Bad.lvl", c.bytes);
        zktest::TakeLogText();
        EXPECT_EQ(m_Field.LoadLevel("Bad"), 0) << c.name;
        EXPECT_EQ(Kinds(), "0123 4567") << c.name;
        EXPECT_EQ(m_Field.m_LockSensitivity, 3) << c.name;
        EXPECT_NE(zktest::TakeLogText().find("Levels\\Bad.lvl"), std::string::npos) << c.name;
    }
    // The good file of the same shape loads, and the sensitivity is clamped.
    struct Clamp { int stored, loaded; };
    for (const Clamp& c : {Clamp{99, 40}, Clamp{-5, 0}, Clamp{40, 40}}) {
        zktest::WriteFile("Levels/Good.lvl", QuestFile(1, c.stored, 1, 2, 0));
        ASSERT_EQ(m_Field.LoadLevel("Good"), 1);
        EXPECT_EQ(m_Field.m_LockSensitivity, c.loaded);
    }
    EXPECT_EQ(Cell(0, 9)->m_Kind, 2);
}

TEST_F(BoardLevelTest, NamesMayLeadIntoSubfoldersButNotOutOfTheLevelsFolder) {
    StartPlay(MODE_QUEST);
    Load("01");
    mkdir("Levels/World1", 0755);
    mkdir("Levels/a", 0755);
    // A part that is just ".." is refused between either kind of slash, even in a/../b, which
    // would stay inside the folder. Dots within a longer name are allowed, as in x..y. A leading
    // slash and a drive letter are refused as well.
    const struct {
        const char* name;
        bool allowed;
    } cases[] = {
        {"World1\\L01", true}, {"a/b", true}, {"x..y", true}, {"..x", true},
        {"..", false}, {"..\\x", false}, {"a\\..\\..\\x", false}, {"a/../b", false}, {"World1\\..", false},
        {"\\x", false}, {"/x", false}, {"C:x", false}, {"c:\\x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zktest::TakeLogText();
        EXPECT_EQ(m_Field.SaveLevel(c.name), c.allowed ? 1 : 0);
        EXPECT_EQ(m_Field.LoadLevel(c.name), c.allowed ? 1 : 0);
        // The message must appear exactly for the refused names; a load that returns 0 could
        // otherwise just mean a missing file.
        EXPECT_EQ(zktest::TakeLogText().find("Bad level name") != std::string::npos, !c.allowed);
    }
    EXPECT_TRUE(host::IsRegularFile("Levels/World1/L01.lvl"));
    // The return values alone would not show a stray file, so the disk is checked too.
    EXPECT_FALSE(host::IsRegularFile("x.lvl"));
    EXPECT_FALSE(host::IsRegularFile("Levels/C:x.lvl"));
}

TEST_F(BoardLevelTest, MissingFileAndFailedSave) {
    StartPlay(MODE_QUEST);
    Load("01");
    EXPECT_EQ(m_Field.LoadLevel("Nothing"), 0);
    EXPECT_EQ(Kinds(), "01");
    // A folder where the file should be: the save fails and says so.
    mkdir("Levels/Blocked.lvl", 0755);
    EXPECT_EQ(m_Field.SaveLevel("Blocked"), 0);
    EXPECT_NE(zktest::TakeLogText().find("VKTGameField::SaveLevel()"), std::string::npos);
    EXPECT_TRUE(host::IsDirectory("Levels/Blocked.lvl"));
}

TEST_F(BoardLevelTest, LoadByIndex) {
    StartPlay(MODE_QUEST);
    Load("01");
    ASSERT_EQ(m_Field.SaveLevel("First"), 1);
    Load("2");
    ASSERT_EQ(m_Field.SaveLevel("Second"), 1);
    m_Host.m_Lists[MODE_QUEST] = {"First", "Second"};
    for (int index : {-1, 2, 100}) {
        EXPECT_EQ(m_Field.LoadLevelByIndex(index), 0) << index;
        EXPECT_EQ(Kinds(), "2") << index;
    }
    // Leftovers of play, set by hand, which the load has to clear.
    m_Field.m_IcePieces.push_back({});
    m_Field.m_LockAnims.push_back({});
    m_Field.m_bHintShown = 1;
    m_Field.m_HintAlpha = 1.0f;
    m_Field.m_bDragging = 1;
    ASSERT_EQ(m_Field.LoadLevelByIndex(0), 1);
    ASSERT_TRUE(Cell(1, 0));
    EXPECT_EQ(Cell(1, 0)->m_Kind, 1);
    EXPECT_EQ(m_Field.m_LevelIndex, 0);
    EXPECT_TRUE(m_Field.m_IcePieces.empty());
    EXPECT_TRUE(m_Field.m_LockAnims.empty());
    EXPECT_EQ(m_Field.m_HintAlpha, 0.0f);
    EXPECT_EQ(m_Field.m_bDragging, 0);
    EXPECT_EQ(m_Field.m_bMoving, 1);
    m_Host.m_Lists[MODE_QUEST].clear();
    EXPECT_EQ(m_Field.LoadLevelByIndex(0), 0);
}

TEST_F(BoardLevelTest, ContinueRestoresTheSavedGame) {
    StartPlay(MODE_QUEST);
    Load("0123 4567");
    ASSERT_EQ(m_Field.SaveLevel("Saved"), 1);
    // The save holds a level index, not a name, so the list has to lead back to the file.
    m_Host.m_Lists[MODE_QUEST] = {"Saved"};
    VKTSavedBoard& save = m_Host.m_Save;
    save.m_LevelIndex = 0;
    // Row 1 starts at place 80 and gets 80 % 8 = 0, then 1, 2, 3; row 0 starts at place 90 and
    // gets 2, 3, 4, 5. With the lock on (2, 1) this reads "01C3 2345". Kinds saved for places that
    // are holes in the level create no cells.
    for (int i = 0; i < VKT_FIELD_PLACES; ++i) save.m_Kinds[i] = i % 8;
    save.m_Ice[VKTFieldIndex(1, 0)] = 2;
    save.m_Locks[VKTFieldIndex(2, 1)] = 1;
    save.m_Bonuses[3] = 4;
    m_Host.m_bHasSave = true;
    ASSERT_EQ(m_Field.StartGame(1, VKTGameRules_Choose(MODE_QUEST, 0)), 1);
    EXPECT_EQ(m_Field.m_bFlyingIn, 0);
    EXPECT_EQ(Kinds(), "01C3 2345");
    EXPECT_EQ(Cell(1, 0)->m_Ice, 2);
    EXPECT_EQ(Cell(2, 1)->m_Frame, VKT_LOCK_FIRST_FRAME);
    EXPECT_EQ(m_Host.m_Bonuses[3], 4);

    // A damaged block is refused before anything changes.
    save.m_Ice[VKTFieldIndex(1, 0)] = 5;
    Load("7");
    EXPECT_EQ(m_Field.StartGame(1, VKTGameRules_Choose(MODE_QUEST, 0)), 0);
    EXPECT_EQ(Kinds(), "7");
    // The ice is made valid again, so the kind 8 is the one thing left to refuse. Place 5 is a
    // hole in this level, yet its kind is still checked.
    save.m_Ice[VKTFieldIndex(1, 0)] = 0;
    save.m_Kinds[5] = 8;
    EXPECT_EQ(m_Field.StartGame(1, VKTGameRules_Choose(MODE_QUEST, 0)), 0);
    m_Host.m_bHasSave = false;
    EXPECT_EQ(m_Field.StartGame(1, VKTGameRules_Choose(MODE_QUEST, 0)), 0);
}

}  // namespace
