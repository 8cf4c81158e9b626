#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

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
    fs::create_directory_symlink("../elsewhere", "top/linked");
    fs::create_symlink("c.txt", "top/a-link.txt");
    std::vector<host::DirEntry> entries;
    ASSERT_TRUE(host::ListDirectory("TOP", &entries));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name + (e.isDirectory ? "/" : ""));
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
    fprintf(file.Stream(), "%s", "new");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(zktest::ReadFile("options.ini"), "new");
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
        FILE* pFull = freopen("/dev/full", "wb", pStream);
        ASSERT_NE(pFull, nullptr);
        fprintf(pFull, "%s", "lost");
        EXPECT_FALSE(full.Commit());
        EXPECT_EQ(zktest::ReadFile("kept.dat"), "kept");
    }
}

}  // namespace
