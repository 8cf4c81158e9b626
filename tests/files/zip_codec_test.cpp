/*
 * Exercises the ZIP codec on small archives that WriteZip makes in a temporary folder. The
 * fixture's Load copies the codec's block into a string and frees it, so one table can compare
 * contents and failures alike. Recognising an archive is tested apart from loading, by content and
 * not by extension.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/files/zk_archive_codec.h"
#include "tests/files/zip_fixture.h"
#include "tests/support/test_env.h"

namespace {

class ZipCodecTest : public zktest::TempDirTest {
protected:
    // The entry's bytes, or "<null>" when Load fails.
    std::string Load(const std::string& name) {
        // Starts at -1 so that a block returned without its size makes the string constructor
        // throw instead of passing for an empty entry.
        int size = -1;
        void* pBlock = m_Codec.Load("test.zip", name, &size);
        if (!pBlock) return "<null>";
        std::string bytes(static_cast<const char*>(pBlock), static_cast<size_t>(size));
        free(pBlock);
        return bytes;
    }
    ZKArchiveCodecZIP m_Codec;
};

TEST_F(ZipCodecTest, LoadsEntriesByName) {
    // 5000 equal bytes shrink a lot when deflated, so a codec that reported the packed size would
    // fail the comparison.
    const std::string text(5000, 'q');
    ASSERT_TRUE(WriteZip("test.zip", {{"stored.txt", "plain bytes", false},
                                      {"deflated.txt", text, true},
                                      {"empty.txt", "", true},
                                      {"bad_crc.bin", "payload", false, true},
                                      {"GUI/A.PNG", "upper", true},
                                      {"gui/b.png", "lower", true}}));
    struct Case {
        const char* name;
        std::string want;
    } cases[] = {
        {"stored.txt", "plain bytes"},
        {"deflated.txt", text},
        {"empty.txt", ""},
        {"bad_crc.bin", "payload"},   // a CRC mismatch still returns the data
        {"gui\\a.png", "upper"},      // backslashes become slashes, case is ignored
        {"GUI\\B.PNG", "lower"},
        {"a.png", "<null>"},          // the folder part must match
        {"b.png", "<null>"},
        {"missing.txt", "<null>"},
        {"", "<null>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Load(c.name), c.want) << c.name;
}

// Null means failure, so an entry of no bytes still has to give a pointer, with size 0. This one
// is stored, while the table's empty entry asks for deflate.
TEST_F(ZipCodecTest, EmptyEntryIsValidBlock) {
    ASSERT_TRUE(WriteZip("test.zip", {{"zero.bin", "", false}}));
    int size = -1;
    void* pBlock = m_Codec.Load("test.zip", "zero.bin", &size);
    EXPECT_NE(pBlock, nullptr);
    EXPECT_EQ(size, 0);
    free(pBlock);
}

TEST_F(ZipCodecTest, IsArchiveByContent) {
    ASSERT_TRUE(WriteZip("renamed.dat", {{"x", "y", true}}));
    zktest::WriteFile("notes.zip", "just some text, not an archive");
    EXPECT_TRUE(m_Codec.IsArchive("renamed.dat"));
    EXPECT_TRUE(m_Codec.IsArchive("RENAMED.DAT"));  // names resolve without regard to case
    EXPECT_FALSE(m_Codec.IsArchive("notes.zip"));
    EXPECT_FALSE(m_Codec.IsArchive("missing.zip"));
    int size = 0;
    EXPECT_EQ(m_Codec.Load("missing.zip", "x", &size), nullptr);
}

}  // namespace
