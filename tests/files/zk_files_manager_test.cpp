/*
 * Tests how the files manager finds a file: under the search path first, then by its plain name,
 * then in the archives collected by SetSearchPath. The fixture registers a ZIP and an IMP codec
 * and points the engine's global at its own manager. Tests then build folders and archives, set
 * the search path, and check the storage list, the log and the bytes that come back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/files/zk_archive_codec.h"
#include "engine/files/zk_files_manager.h"
#include "tests/files/imp_writer.h"
#include "tests/files/zip_fixture.h"
#include "tests/support/test_env.h"

namespace fs = std::filesystem;

namespace {

// The string serves as a byte container. It is built from iterators, so zero bytes in the archive
// do not cut it short, and a caller can append another archive to it.
std::string ImpArchive(const std::vector<std::pair<std::string, std::string>>& files) {
    imptest::ArchiveLayout layout;
    for (const auto& f : files) {
        imptest::EntrySpec e;
        e.name = f.first;
        e.data.assign(f.second.begin(), f.second.end());
        layout.entries.push_back(e);
    }
    const imptest::Bytes bytes = imptest::Archive(layout);
    return std::string(bytes.begin(), bytes.end());
}

class FilesManagerTest : public zktest::TempDirTest {
protected:
    void SetUp() override {
        zktest::TempDirTest::SetUp();
        // ZIP goes in before IMP, and the tests rely on that order: where both accept a file, the
        // ZIP storage is listed and searched first.
        m_Manager.RegisterCodec(&m_Zip);
        m_Manager.RegisterCodec(&m_Imp);
        g_ZKSingletons.pFilesManager = &m_Manager;
        zktest::TakeLogText();
    }
    void TearDown() override {
        // The manager is a member of the fixture, so the global must not outlive it.
        g_ZKSingletons.pFilesManager = nullptr;
        zktest::TempDirTest::TearDown();
    }
    // The file's bytes and whether it came from disk, or "<null>".
    std::string Open(const std::string& name, bool* pDisk = nullptr) {
        ZKFile* pFile = GetFilesManager()->OpenFile(name, ZK_FILE_READ);
        if (!pFile) return "<null>";
        std::string bytes(static_cast<size_t>(pFile->GetSize()), '\0');
        pFile->Read(&bytes[0], static_cast<unsigned>(bytes.size()));
        if (pDisk) *pDisk = pFile->IsDiskFile();
        pFile->Close();
        delete pFile;
        return bytes;
    }
    std::vector<std::string> StoragePaths() const {
        std::vector<std::string> paths;
        for (const ZKArchiveStorage& s : m_Manager.GetStorages()) {
            paths.push_back(s.m_Path + " " + s.m_Codec->m_Name);
        }
        return paths;
    }
    ZKArchiveCodecZIP m_Zip;
    ZKArchiveCodecIMP m_Imp;
    // Declared after the codecs, whose pointers it holds, so that it is destroyed before them.
    ZKFilesManager m_Manager;
};

// Some names exist in several places to show which one wins: a.txt is under Data, beside it and in
// 1.zip, b.txt is a plain file and in 1.zip, and c.txt is in two archives.
TEST_F(FilesManagerTest, LookupPrecedence) {
    fs::create_directories("Data/sub");
    zktest::WriteFile("Data/a.txt", "data-a");
    zktest::WriteFile("a.txt", "plain-a");
    zktest::WriteFile("b.txt", "plain-b");
    ASSERT_TRUE(WriteZip("Data/1.zip", {{"a.txt", "zip-a"}, {"b.txt", "zip-b"}, {"c.txt", "zip1-c"},
                                        {"Levels/d.lst", "zip-d"}}));
    zktest::WriteFile("Data/sub/2.imp", ImpArchive({{"c.txt", "imp-c"}, {"e.txt", "imp-e"}}));
    // One file both codecs accept: an IMP archive with a ZIP archive appended.
    ASSERT_TRUE(WriteZip("zip-part", {{"f.txt", "zip-f"}}));
    // ZIP readers find the directory from the end of the file, while the IMP header is at the
    // front here, so both formats stay readable.
    zktest::WriteFile("Data/both.dat", ImpArchive({{"f.txt", "imp-f"}, {"g.txt", "imp-g"}}) +
                                           zktest::ReadFile("zip-part"));
    zktest::WriteFile("Data/readme.txt", "neither codec accepts this");
    m_Manager.SetSearchPath("Data", 1);
    EXPECT_EQ(m_Manager.GetSearchPath(), "Data\\");
    // Each codec that accepts a file adds its own storage, so both.dat appears twice and
    // readme.txt not at all.
    EXPECT_EQ(StoragePaths(), (std::vector<std::string>{"Data\\1.zip ZIP", "Data\\both.dat ZIP",
                                                        "Data\\both.dat IMP", "Data\\sub\\2.imp IMP"}));
    struct Case {
        const char* name;
        const char* want;
        bool disk;
    } cases[] = {
        {"a.txt", "data-a", true},          // under the search path first
        {"b.txt", "plain-b", true},         // then the plain name
        {"c.txt", "zip1-c", false},         // then the archives in scan order
        {"Levels\\d.lst", "zip-d", false},  // backslashes reach the codec unchanged
        {"e.txt", "imp-e", false},
        {"f.txt", "zip-f", false},          // ZIP registered first, so its storage wins
        {"g.txt", "imp-g", false},
        {"missing.txt", "<null>", false},
    };
    for (const Case& c : cases) {
        bool disk = false;
        EXPECT_EQ(Open(c.name, &disk), c.want) << c.name;
        if (std::string(c.want) != "<null>") {
            EXPECT_EQ(disk, c.disk) << c.name;
        }
    }
    EXPECT_NE(zktest::TakeLogText().find("Can't open file missing.txt."), std::string::npos);
}

TEST_F(FilesManagerTest, ScanRecursesIntoFoldersAndLogsFoundArchives) {
    fs::create_directories("Data/sub/deeper");
    ASSERT_TRUE(WriteZip("Data/sub/deeper/n.zip", {{"n.txt", "nested"}}));
    ZKFilesManager flat;
    flat.RegisterCodec(&m_Zip);
    flat.SetSearchPath("Data", 0);
    EXPECT_TRUE(flat.GetStorages().empty());
    m_Manager.SetSearchPath("Data", 1);
    EXPECT_EQ(StoragePaths(), std::vector<std::string>{"Data\\sub\\deeper\\n.zip ZIP"});
    EXPECT_NE(zktest::TakeLogText().find("Archive Data\\sub\\deeper\\n.zip storage founded. Archive type: ZIP"),
              std::string::npos);
    EXPECT_EQ(Open("n.txt"), "nested");
}

TEST_F(FilesManagerTest, ScanSkipsSymlinkedFoldersAndOverlongPaths) {
    fs::create_directories("Data");
    fs::create_directories("elsewhere");
    ASSERT_TRUE(WriteZip("elsewhere/x.zip", {{"x.txt", "x"}}));
    // The target is relative to Data, where the link sits, and does exist, so x.zip would be
    // listed if the scan followed the link.
    fs::create_directory_symlink("../elsewhere", "Data/link");
    const std::string longName(125, 'd');
    // Two names of 125 characters bring the archive's path to 5 + 125 + 1 + 125 + 9 = 265, while
    // each name alone stays short enough for the file system. Finding ok.zip shows that skipping
    // the folder does not end the scan.
    fs::create_directories("Data/" + longName + "/" + longName);
    ASSERT_TRUE(WriteZip("Data/" + longName + "/" + longName + "/deep.zip", {{"y.txt", "y"}}));
    ASSERT_TRUE(WriteZip("Data/ok.zip", {{"z.txt", "z"}}));
    m_Manager.SetSearchPath("Data", 1);
    EXPECT_EQ(StoragePaths(), std::vector<std::string>{"Data\\ok.zip ZIP"});
}

TEST_F(FilesManagerTest, RegisteringACodecTwiceKeepsOneEntry) {
    ZKArchiveCodecZIP second;
    // Another object of the same codec is refused just like the registered one, so it is not the
    // pointer alone that counts.
    EXPECT_FALSE(m_Manager.RegisterCodec(&second));
    EXPECT_FALSE(m_Manager.RegisterCodec(&m_Zip));
    ASSERT_EQ(m_Manager.GetCodecs().size(), 2u);
    EXPECT_EQ(m_Manager.GetCodecs()[0], &m_Zip);
    const std::string log = zktest::TakeLogText();
    const size_t first = log.find("Archive codec ZIP was already registered.");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(log.find("Archive codec ZIP was already registered.", first + 1), std::string::npos);
    m_Manager.Release();
    EXPECT_TRUE(m_Manager.GetCodecs().empty());
    EXPECT_TRUE(m_Manager.RegisterCodec(&second));
}

TEST_F(FilesManagerTest, WritesGoUnderSearchPathOrPlainName) {
    fs::create_directories("Data");
    m_Manager.SetSearchPath("Data", 1);
    ZKFile* pFile = m_Manager.OpenFile("profiles.dat", ZK_FILE_WRITE);
    ASSERT_NE(pFile, nullptr);
    EXPECT_TRUE(pFile->IsDiskFile());
    pFile->Write("P1", 2);
    EXPECT_TRUE(pFile->Close());
    delete pFile;
    EXPECT_EQ(zktest::ReadFile("Data/profiles.dat"), "P1");

    m_Manager.SetSearchPath("NoSuchFolder", 1);
    // Nothing can be created under the missing folder, so the write falls back to the plain name.
    pFile = m_Manager.OpenFile("plain.dat", ZK_FILE_WRITE);
    ASSERT_NE(pFile, nullptr);
    pFile->Close();
    delete pFile;
    EXPECT_TRUE(fs::exists("plain.dat"));

    // Empties the log so that only the next open is judged. A failed open for writing returns null
    // without the message that a failed read logs.
    zktest::TakeLogText();
    EXPECT_EQ(m_Manager.OpenFile("missing\\x.dat", ZK_FILE_WRITE), nullptr);
    EXPECT_EQ(zktest::TakeLogText().find("Can't open file"), std::string::npos);
}

}  // namespace
