/*
 * Exercises the host file layer inside a temporary working folder: looking up Windows-style names,
 * opening streams, listing folders, replacing files atomically and keeping copies of damaged ones.
 * The atomic-write tests follow one path, Open, then Write or Stream, then Commit, and check the
 * target after leaving that path at different points. A table of possible targets drives two
 * parameterised tests, which compare a snapshot of the folder before and after a refused write.
 * Paths are relative, so the tests rely on the fixture's folder being the current one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <set>

#include "engine/core/zk_log.h"
#include "host/fs/fs.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;
using FsTest = zktest::TempDirTest;

TEST_F(FsTest, WindowsNamesResolveCaseInsensitively) {
    fs::create_directories("Data/gui");
    zktest::WriteFile("Data/gui/Button.JPG", "x");
    const struct { const char* name; const char* native; } cases[] = {
        {"Data\\gui\\Button.JPG", "Data/gui/Button.JPG"},
        {"data\\GUI\\button.jpg", "Data/gui/Button.JPG"},
        {"DATA/Gui/BUTTON.jpg", "Data/gui/Button.JPG"},
        {"Data\\missing\\Button.JPG", "Data/missing/Button.JPG"},  // unresolved parts kept as given
        {"Data\\gui\\new.txt", "Data/gui/new.txt"},
        {".\\data\\gui", "Data/gui"},
    };
    for (const auto& c : cases) EXPECT_EQ(host::NativePath(c.name), c.native) << c.name;
    FILE* pFile = host::OpenFile("data\\GUI\\BUTTON.JPG", "rb");
    ASSERT_NE(pFile, nullptr);
    fclose(pFile);
}

TEST_F(FsTest, OnlyRegularFilesOpen) {
    fs::create_directories("Data/folder");
    // On Linux a plain fopen of a folder with "rb" can succeed and fail only at the first read, so
    // the refusal needs a check of the file type.
    EXPECT_EQ(host::OpenFile("Data\\folder", "rb"), nullptr);
    EXPECT_EQ(host::OpenFile("Data\\folder", "wb"), nullptr);
    EXPECT_EQ(host::OpenFile("Data\\absent.bin", "rb"), nullptr);
    ASSERT_EQ(mkfifo("Data/pipe", 0600), 0);
    EXPECT_EQ(host::OpenFile("Data\\pipe", "rb"), nullptr);  // would block forever otherwise
    EXPECT_FALSE(host::IsRegularFile("Data\\pipe"));
    EXPECT_TRUE(host::IsDirectory("data\\FOLDER"));
}

TEST_F(FsTest, ListingIsSortedAndSkipsLinkedFolders) {
    fs::create_directories("top/Sub");
    fs::create_directories("elsewhere");
    zktest::WriteFile("top/b.zip", "");
    zktest::WriteFile("top/A.imp", "");
    zktest::WriteFile("top/c.txt", "");
    // A link's text is resolved from the folder that holds the link, so ../elsewhere starts at top
    // and reaches the folder made above.
    fs::create_directory_symlink("../elsewhere", "top/linked");
    fs::create_symlink("c.txt", "top/a-link.txt");
    std::vector<host::DirEntry> entries;
    ASSERT_TRUE(host::ListDirectory("TOP", &entries));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name + (e.isDirectory ? "/" : ""));
    // The order ignores case: plain byte order would put A.imp and Sub before a-link.txt. After
    // folding, a-link.txt still comes before A.imp because '-' (45) sorts before '.' (46).
    EXPECT_EQ(names, (std::vector<std::string>{"a-link.txt", "A.imp", "b.zip", "c.txt", "Sub/"}));
    EXPECT_FALSE(host::ListDirectory("absent", &entries));
}

TEST_F(FsTest, AtomicWriteReplacesOnlyOnSuccess) {
    zktest::WriteFile("options.ini", "old");
    {
        host::AtomicFile file;
        ASSERT_TRUE(file.Open("OPTIONS.INI"));
        ASSERT_TRUE(file.Write("new", 3));
        // Abandoned without commit: the old file stays whole.
    }
    EXPECT_EQ(zktest::ReadFile("options.ini"), "old");
    host::AtomicFile file;
    ASSERT_TRUE(file.Open("options.ini"));
    // Text printed straight to the stream bypasses Write, yet Commit must still flush and publish
    // it.
    fprintf(file.Stream(), "%s", "new");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(zktest::ReadFile("options.ini"), "new");
    // The one entry left is options.ini itself, so neither the abandoned save nor the committed
    // one leaves a temporary behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(FsTest, AtomicWriteFailuresKeepTheOldFile) {
    fs::create_directories("folder");
    host::AtomicFile file;
    EXPECT_FALSE(file.Open("folder"));               // not a regular file
    EXPECT_FALSE(file.Open("absent\\options.ini"));  // no folder to write into
    EXPECT_FALSE(file.Commit());

    if (fs::exists("/dev/full")) {
        // A full disk: writes fail at flush time and the target is not touched.
        zktest::WriteFile("kept.dat", "kept");
        host::AtomicFile full;
        ASSERT_TRUE(full.Open("kept.dat"));
        FILE* pStream = full.Stream();
        // freopen keeps the same FILE object and swaps the file beneath it, so the stream held by
        // full stays valid. The four bytes fit in the stdio buffer, and the device's no-space
        // error appears only when they are flushed, so Commit has to check the flush as well as
        // earlier writes.
        FILE* pFull = freopen("/dev/full", "wb", pStream);
        ASSERT_NE(pFull, nullptr);
        fprintf(pFull, "%s", "lost");
        EXPECT_FALSE(full.Commit());
        EXPECT_EQ(zktest::ReadFile("kept.dat"), "kept");
    }
}

// Gives the permission, set-id and sticky bits, or 0 when the path can't be examined. lstat looks
// at a link itself, not at its target.
mode_t ModeOf(const char* path) {
    struct stat st;
    return lstat(path, &st) == 0 ? (st.st_mode & 07777) : 0;
}

// What a save finds in place of its target. Every case but the first two must
// leave the target and whatever it points at exactly as they were.
struct WriteFault {
    // Also becomes the test's name, so entries must still differ once their punctuation has turned
    // into underscores.
    const char* what;
    std::function<void()> make;
    const char* reason;  // empty when the write goes ahead
};

const WriteFault kWriteFaults[] = {
    {"missing", [] {}, ""},
    {"writable", [] { zktest::WriteFile("save.dat", "old"); }, ""},
    {"link to a file",
     [] {
         zktest::WriteFile("other.dat", "other");
         fs::create_symlink("other.dat", "save.dat");
     },
     "symbolic link"},
    {"dangling link", [] { fs::create_symlink("nowhere.dat", "save.dat"); }, "symbolic link"},
    {"folder", [] { fs::create_directory("save.dat"); }, "not a regular file"},
    {"pipe", [] { ASSERT_EQ(mkfifo("save.dat", 0600), 0); }, "not a regular file"},
    {"read-only",
     [] {
         zktest::WriteFile("save.dat", "old");
         // Renaming over a file needs write permission on the folder, not on the file, so a
         // replace by rename would succeed here unless the target's mode is checked first.
         chmod("save.dat", 0444);
     },
     "read-only"},
};

// Names, modes, link targets and contents of the working folder.
std::string Snapshot() {
    // Directory iteration has no fixed order; the sorted set makes two snapshots comparable. A
    // read-only save.dat holding "old" gives "save.dat:292=old;", as 0444 is 292 in decimal.
    std::set<std::string> lines;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        std::string line = name + ":" + std::to_string(ModeOf(name.c_str()));
        if (entry.is_symlink()) line += "->" + fs::read_symlink(entry.path()).string();
        // This test follows links, so a link to a file also records the target's contents. Pipes
        // are left out, since reading one could block.
        if (entry.is_regular_file()) line += "=" + zktest::ReadFile(name);
        lines.insert(line);
    }
    std::string text;
    for (const std::string& line : lines) text += line + ";";
    return text;
}

// TempDirTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FsWriteFaultTest : public zktest::TempDirTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(FsWriteFaultTest, SavesWriteOnlyRegularWritableFiles) {
    GetParam().make();
    const std::string before = Snapshot();
    const bool allowed = *GetParam().reason == '\0';
    host::AtomicFile file;
    EXPECT_EQ(file.Open("save.dat"), allowed);
    if (allowed) {
        ASSERT_TRUE(file.Write("new", 3));
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(zktest::ReadFile("save.dat"), "new");
        return;
    }
    EXPECT_NE(file.Reason().find(GetParam().reason), std::string::npos) << file.Reason();
    EXPECT_FALSE(file.Commit());
    // A leftover temporary would add an entry, so equal snapshots rule that out too.
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(FsWriteFaultTest, StreamsOpenedForWritingRefuseTheSameFiles) {
    GetParam().make();
    const std::string before = Snapshot();
    const bool allowed = *GetParam().reason == '\0';
    // With the missing target the first mode creates the file and the later ones meet an existing
    // one. Refusals are compared after each mode, because "wb" could truncate a file and any of
    // the three could create the target of a dangling link.
    for (const char* mode : {"wb", "w+t", "ab"}) {
        std::string reason;
        FILE* pFile = host::OpenFile("SAVE.DAT", mode, &reason);
        EXPECT_EQ(pFile != nullptr, allowed) << mode;
        if (pFile) {
            fclose(pFile);
            continue;
        }
        EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << mode << ": " << reason;
        EXPECT_EQ(Snapshot(), before) << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FsWriteFaultTest, ::testing::ValuesIn(kWriteFaults),
                         [](const ::testing::TestParamInfo<WriteFault>& info) {
                             std::string name = info.param.what;
                             // GoogleTest accepts only letters, digits and underscores here: "link
                             // to a file" becomes link_to_a_file. The cast matters because isalnum
                             // is undefined for negative char values.
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST_F(FsTest, TheLogRefusesALinkedFile) {
    zktest::WriteFile("victim.txt", "precious");
    fs::create_symlink("victim.txt", "g.html");
    ZKILog log;
    EXPECT_FALSE(log.Open("g.html"));
    // Logging after a failed Open must neither crash nor reach the link's target.
    log.Error("%s", "not written anywhere");
    EXPECT_EQ(zktest::ReadFile("victim.txt"), "precious");
}

TEST_F(FsTest, ReplacedFilesKeepTheirPermissions) {
    zktest::WriteFile("save.dat", "old");
    chmod("save.dat", 0600);
    host::AtomicFile file;
    ASSERT_TRUE(file.Open("save.dat"));
    // Nothing was written, and Commit still succeeds; the file put in place must carry over the
    // old mode.
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ModeOf("save.dat"), 0600u);
}

TEST_F(FsTest, TheNextSaveRemovesTemporariesOfAKilledOne) {
    zktest::WriteFile("save.dat", "old");
    zktest::WriteFile(".save.dat.tmpAb12Cd", "half a save");  // left by a killed save
    zktest::WriteFile(".save.dat.tmpzz99QQ", "another");
    zktest::WriteFile(".other.dat.tmpAb12Cd", "another file's save in progress");
    // "-notes" has six characters, like the endings of the two removed files, so length alone
    // can't decide what is deleted; the '-' sets it apart.
    zktest::WriteFile(".save.dat.tmp-notes", "not of our pattern");
    host::AtomicFile file;
    ASSERT_TRUE(file.Open("save.dat"));
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(zktest::ReadFile("save.dat"), "new");
    EXPECT_FALSE(fs::exists(".save.dat.tmpAb12Cd"));
    EXPECT_FALSE(fs::exists(".save.dat.tmpzz99QQ"));
    EXPECT_TRUE(fs::exists(".other.dat.tmpAb12Cd"));
    EXPECT_TRUE(fs::exists(".save.dat.tmp-notes"));
}

TEST_F(FsTest, DamagedFilesAreKeptUnderFreeNames) {
    zktest::WriteFile("profiles.dat", "damaged bytes");
    std::string kept, reason;
    ASSERT_TRUE(host::KeepCopy("PROFILES.DAT", &kept, &reason)) << reason;
    // The reported name repeats the caller's spelling and adds the first free number. The second
    // call uses lower case, still finds number 1 taken and gets 2.
    EXPECT_EQ(kept, "PROFILES.DAT.damaged-1");
    zktest::WriteFile("profiles.dat", "damaged again");
    ASSERT_TRUE(host::KeepCopy("profiles.dat", &kept, &reason)) << reason;
    EXPECT_EQ(kept, "profiles.dat.damaged-2");
    EXPECT_EQ(zktest::ReadFile("profiles.dat.damaged-1"), "damaged bytes");
    EXPECT_EQ(zktest::ReadFile("profiles.dat.damaged-2"), "damaged again");
    EXPECT_EQ(zktest::ReadFile("profiles.dat"), "damaged again");

    EXPECT_FALSE(host::KeepCopy("absent.dat", &kept, &reason));
    EXPECT_FALSE(reason.empty());
    fs::create_symlink("profiles.dat", "linked.dat");
    EXPECT_FALSE(host::KeepCopy("linked.dat", &kept, &reason));
}

}  // namespace
