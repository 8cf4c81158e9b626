/*
 * Tests ZKFile over its two backings, a file on disk and a copy of bytes in memory, and shows
 * where they differ. Reads and seeks are judged by the returned counts, the position and Eof, and
 * LoadToMemory turns one kind into the other. The writing tests look at the target around Close,
 * since new contents appear there only when Close succeeds.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/zk_constants.h"
#include "engine/files/zk_file.h"
#include "tests/support/test_env.h"

namespace {

class ZKFileTest : public zktest::TempDirTest {};

// The caller deletes the result. A failed open is recorded but does not stop the test, as the
// ASSERT macros need a function returning void.
ZKFile* MemoryFile(const std::string& bytes) {
    ZKFile* pFile = new ZKFile;
    EXPECT_TRUE(pFile->OpenMemoryCopy(bytes.data(), static_cast<int>(bytes.size())));
    return pFile;
}

struct MemoryStep {
    int seekOrigin;   // 0: no seek
    int seekOffset;
    unsigned readSize;
    int wantPos;      // after the seek
    int wantRead;
    std::string wantBytes;
    int wantEof;      // after the read
};

TEST_F(ZKFileTest, MemoryFileReadAndSeekTable) {
    // The steps share one file, so each starts where the last one ended. END 4 gives 10 - 4 = 6,
    // reading two bytes moves to 8, CURRENT -3 gives 5, and reading one moves to 6. After BEGIN -2
    // the empty read leaves the position at -2, which is why CURRENT 2 then lands on 0.
    const MemoryStep steps[] = {
        {ZK_SEEK_BEGIN, 4, 16, 4, 6, "456789", 1},      // short read at the end
        {0, 0, 16, 10, 0, "", 1},                      // nothing more
        {ZK_SEEK_END, 0, 4, 10, 0, "", 1},             // END counts back from the size
        {ZK_SEEK_END, 4, 2, 6, 2, "67", 0},
        {ZK_SEEK_CURRENT, -3, 1, 5, 1, "5", 0},
        {ZK_SEEK_BEGIN, -2, 4, -2, 0, "", 1},          // before the block: no bytes
        {ZK_SEEK_CURRENT, 2, 3, 0, 3, "012", 0},
        {ZK_SEEK_BEGIN, 50, 4, 50, 0, "", 1},          // past the end: no bytes
        {ZK_SEEK_END, -5, 4, 15, 0, "", 1},
        {7, 3, 1, 15, 0, "", 1},                       // unknown origin: unchanged
    };
    ZKFile* pFile = MemoryFile("0123456789");
    for (const MemoryStep& s : steps) {
        SCOPED_TRACE(testing::Message() << "origin " << s.seekOrigin << " offset " << s.seekOffset);
        if (s.seekOrigin != 0) {
            EXPECT_EQ(pFile->Seek(s.seekOrigin, s.seekOffset), s.wantPos);
        }
        char buffer[32] = {};
        EXPECT_EQ(pFile->Read(buffer, s.readSize), s.wantRead);
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max(s.wantRead, 0))), s.wantBytes);
        EXPECT_EQ(pFile->Eof(), s.wantEof);
    }
    pFile->Close();
    delete pFile;
}

// The disk file adds the offset to its size, 10 + -4 = 6, while the memory file subtracts it, 10 -
// 4 = 6. Code that seeks from the end must know which kind it holds.
TEST_F(ZKFileTest, SeekFromEndHasOppositeSignsOnDiskAndInMemory) {
    zktest::WriteFile("ten.bin", "0123456789");
    ZKFile disk;
    ASSERT_TRUE(disk.OpenDisk("ten.bin", ZK_FILE_READ));
    ZKFile* pMemory = MemoryFile("0123456789");
    EXPECT_EQ(disk.Seek(ZK_SEEK_END, -4), 6);
    EXPECT_EQ(pMemory->Seek(ZK_SEEK_END, 4), 6);
    EXPECT_EQ(disk.Seek(ZK_SEEK_END, 0), 10);
    EXPECT_EQ(pMemory->Seek(ZK_SEEK_END, 0), 10);
    delete pMemory;
}

// Reading exactly the four bytes does not set Eof; it takes a read that returns less than was
// asked. A loop that tests Eof can therefore meet one read of 0 bytes.
TEST_F(ZKFileTest, DiskEofOnlyAfterShortRead) {
    zktest::WriteFile("four.bin", "abcd");
    ZKFile file;
    ASSERT_TRUE(file.OpenDisk("four.bin", ZK_FILE_READ));
    EXPECT_EQ(file.GetSize(), 4);
    char buffer[8];
    EXPECT_EQ(file.Read(buffer, 4), 4);
    EXPECT_EQ(file.Eof(), 0);
    EXPECT_EQ(file.Read(buffer, 1), 0);
    EXPECT_EQ(file.Eof(), 1);
    EXPECT_EQ(file.Seek(ZK_SEEK_BEGIN, 1), 1);
    EXPECT_EQ(file.Read(buffer, 8), 3);
    EXPECT_EQ(file.Eof(), 1);
}

TEST_F(ZKFileTest, LoadToMemoryReadsFromTheStreamPositionAndKeepsIt) {
    zktest::WriteFile("img.tga", "TGA-DATA");
    ZKFile fresh;
    ASSERT_TRUE(fresh.OpenDisk("img.tga", ZK_FILE_READ));
    fresh.LoadToMemory();
    EXPECT_FALSE(fresh.IsDiskFile());
    EXPECT_EQ(fresh.m_FilePtr, nullptr);
    ASSERT_NE(fresh.GetMemPtr(), nullptr);
    EXPECT_EQ(fresh.GetPos(), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(fresh.GetMemPtr()), fresh.GetSize()), "TGA-DATA");

    ZKFile file;
    ASSERT_TRUE(file.OpenDisk("img.tga", ZK_FILE_READ));
    // With three of the eight bytes skipped, the block holds the last five. Block byte 0 is then
    // file byte 3, though GetPos still says 3.
    EXPECT_EQ(file.Seek(ZK_SEEK_BEGIN, 3), 3);
    file.LoadToMemory();
    EXPECT_EQ(file.GetPos(), 3);
    // The size is what was read, not the file's: no byte of the block is made up.
    ASSERT_EQ(file.GetSize(), 5);
    EXPECT_EQ(std::string(static_cast<const char*>(file.GetMemPtr()), 5), "-DATA");

    zktest::WriteFile("empty.tga", "");
    ZKFile empty;
    ASSERT_TRUE(empty.OpenDisk("empty.tga", ZK_FILE_READ));
    // An empty file still gets a block, and Eof is 1 before any read.
    empty.LoadToMemory();
    EXPECT_NE(empty.GetMemPtr(), nullptr);
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_EQ(empty.Eof(), 1);
}

TEST_F(ZKFileTest, ClosedFilesDoNothing) {
    zktest::WriteFile("a.bin", "abc");
    ZKFile disk;
    ASSERT_TRUE(disk.OpenDisk("a.bin", ZK_FILE_READ));
    EXPECT_TRUE(disk.Close());
    ZKFile* pMemory = MemoryFile("abc");
    pMemory->Close();
    for (ZKFile* pFile : {&disk, pMemory}) {
        char buffer[4];
        EXPECT_EQ(pFile->Read(buffer, 4), 0);
        EXPECT_EQ(pFile->Seek(ZK_SEEK_BEGIN, 1), 0);
        EXPECT_EQ(pFile->Eof(), 1);
        EXPECT_EQ(pFile->GetSize(), 0);
        pFile->Write("x", 1);
        pFile->LoadToMemory();
        EXPECT_TRUE(pFile->Close());
    }
    EXPECT_EQ(disk.IsDiskFile(), true);  // the flags stay
    delete pMemory;
}

TEST_F(ZKFileTest, WriteReplacesTargetOnlyOnClose) {
    zktest::WriteFile("save.dat", "old");
    ZKFile file;
    ASSERT_TRUE(file.OpenDisk("save.dat", ZK_FILE_WRITE));
    EXPECT_TRUE(file.IsWriteMode());
    file.Write("new data", 8);
    // What was written is kept apart from the target until Close, so a reader still sees the old
    // bytes here.
    EXPECT_EQ(zktest::ReadFile("save.dat"), "old");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(zktest::ReadFile("save.dat"), "new data");
}

TEST_F(ZKFileTest, WriteIgnoredOnReadAndMemoryFiles) {
    zktest::WriteFile("ro.dat", "keep");
    ZKFile ro;
    ASSERT_TRUE(ro.OpenDisk("ro.dat", ZK_FILE_READ));
    ro.Write("xxxx", 4);
    EXPECT_TRUE(ro.Close());
    EXPECT_EQ(zktest::ReadFile("ro.dat"), "keep");
    ZKFile* pMemory = MemoryFile("keep");
    pMemory->Write("xxxx", 4);
    EXPECT_EQ(std::string(static_cast<const char*>(pMemory->GetMemPtr()), 4), "keep");
    delete pMemory;
}

TEST_F(ZKFileTest, FailedWriteKeepsOldFileAndCloseReportsIt) {
    zktest::WriteFile("profiles.dat", "good old profile");
    ZKFile file;
    ASSERT_TRUE(file.OpenDisk("profiles.dat", ZK_FILE_WRITE));
    // A file-size limit makes the temporary file's writes fail.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process; once ignored, it lets the write fail with an error
    // instead.
    sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit drops to 64 bytes. The hard one stays, so the process may raise the soft
    // one back.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string big(100000, 'x');
    file.Write(big.data(), static_cast<int>(big.size()));
    // The limit covers the whole process, so it spans just the one Write. As it is lifted before
    // Close, the false result must stem from that earlier write.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    const bool closed = file.Close();
    EXPECT_FALSE(closed);
    EXPECT_EQ(zktest::ReadFile("profiles.dat"), "good old profile");
    EXPECT_NE(zktest::TakeLogText().find("ZKFile::Close() Can't write file profiles.dat."),
              std::string::npos);
    int temps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        temps += entry.path().filename().string() != "profiles.dat";
    }
    EXPECT_EQ(temps, 0);
}

TEST_F(ZKFileTest, WriteOpenRefusesFoldersAndMissingFolders) {
    std::filesystem::create_directory("folder");
    ZKFile file;
    EXPECT_FALSE(file.OpenDisk("folder", ZK_FILE_WRITE));
    EXPECT_FALSE(file.OpenDisk("missing\\x.dat", ZK_FILE_WRITE));
    // On Linux a plain fopen for reading succeeds on a folder, so refusing one takes a check of
    // its own.
    EXPECT_FALSE(file.OpenDisk("folder", ZK_FILE_READ));
}

}  // namespace
