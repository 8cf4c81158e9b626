/*
 * Round-trips archives through the IMP reader. An ArchiveLayout describes entries, the block plans
 * of their chains and deliberate faults; the test writer turns it into bytes, and the reader must
 * return the entry's data or the expected result code. Entries of one chain lie in one unpacked
 * stream, so a fault in a chain can reach several of them. The tests in memory go through Extract,
 * while the codec test reads real files in a temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/zk_archive_codec.h"
#include "engine/files/zk_imp.h"
#include "tests/files/imp_writer.h"
#include "tests/support/test_env.h"

namespace {

using imptest::ArchiveLayout;
using imptest::BlockPlan;
using imptest::Bytes;
using imptest::EntrySpec;

// Text-like bytes with long and short repeats, so LZ and BWT both have work.
Bytes SampleData(size_t size, uint32_t seed) {
    static const char* kWords[] = {"crystal ", "board ", "level ", "ice ", "bonus ", "QUEST ",
                                   "relax ", "\x01\x02\x03", "chain ", "\xE8\x10\x00"};
    Bytes data;
    uint32_t state = seed;
    while (data.size() < size) {
        // A fixed generator instead of a random one: the same seed gives the same bytes on every
        // run, and a shorter sample is the beginning of a longer one with that seed.
        state = state * 214013u + 2531011u;
        const char* word = kWords[(state >> 16) % 10];
        data.insert(data.end(), word, word + strlen(word));
        // After about one word in eight a stray byte is added, which breaks up the repeats.
        if (((state >> 8) & 7) == 0) data.push_back(static_cast<uint8_t>(state >> 24));
    }
    data.resize(size);
    return data;
}

EntrySpec Entry(const std::string& name, const Bytes& data, int chain = 0) {
    EntrySpec e;
    e.name = name;
    e.data = data;
    e.chain = chain;
    return e;
}

struct Extracted {
    int result;
    Bytes data;
    bool holderNull;
};

Extracted Extract(const Bytes& archive, const std::string& name) {
    // Starts as a non-null junk pointer, so a null afterwards shows that the reader cleared it.
    void* pBlock = reinterpret_cast<void*>(1);
    int size = -1;
    Extracted out;
    out.result = IMPExtractMemory(archive.data(), archive.size(), 0, &pBlock, name.c_str(), &size);
    out.holderNull = pBlock == nullptr;
    if (out.result == IMP_OK && pBlock) {
        // The block belongs to the caller, so the bytes are copied out before it is released with
        // free.
        out.data.assign(static_cast<uint8_t*>(pBlock), static_cast<uint8_t*>(pBlock) + size);
        free(pBlock);
    }
    return out;
}

void ExpectAllEntries(const ArchiveLayout& layout, const char* label) {
    const Bytes archive = imptest::Archive(layout);
    for (const EntrySpec& e : layout.entries) {
        const Extracted got = Extract(archive, e.name);
        EXPECT_EQ(got.result, IMP_OK) << label << ": " << e.name;
        // An empty output means that no filter changes the entry, so its stored data are expected
        // back.
        EXPECT_EQ(got.data, e.output.empty() ? e.data : e.output) << label << ": " << e.name;
    }
}

TEST(ImpReaderTest, ChainsOfEveryBlockKindRoundTrip) {
    using imptest::BLOCK_BWT;
    using imptest::BLOCK_LZ;
    using imptest::BLOCK_STORED;
    // The third number in a plan is the window code, index * 4 + class: 29 is 7 * 4 + 1 and 30 is
    // 7 * 4 + 2.
    struct Case {
        const char* label;
        std::vector<BlockPlan> plan;
    } cases[] = {
        {"one stored block", {}},
        {"one LZ block", {{BLOCK_LZ, 0}}},
        {"one BWT block, several tables", {{BLOCK_BWT, 0, 0, 5}}},
        // Later LZ blocks keep 32768 (class 0), 196608 (class 1 index 7) and
        // 524288 (class 2 index 7) bytes of history; BWT and stored between them.
        {"mixed chain", {{BLOCK_LZ, 70000}, {BLOCK_LZ, 40000, 0}, {BLOCK_BWT, 30000, 0, 3},
                         {BLOCK_LZ, 60000, 29}, {BLOCK_STORED, 5000}, {BLOCK_LZ, 0, 30}}},
    };
    for (const Case& c : cases) {
        ArchiveLayout layout;
        // "third" uses the seed of "first.bin", so it repeats those 90000 bytes and adds 10000
        // more, which gives the chain a repeat over a long distance. In the mixed chain the five
        // sized blocks hold 205000 of the 240000 bytes; the last one, with size 0, takes the
        // remaining 35000.
        layout.entries = {Entry("first.bin", SampleData(90000, 1)), Entry("Gui\\second.txt", SampleData(50000, 2)),
                        Entry("empty", {}), Entry("third", SampleData(100000, 1))};
        layout.chains = {c.plan};
        ExpectAllEntries(layout, c.label);
    }
}

TEST(ImpReaderTest, DirectoryInSeveralCompressedBlocksAndSeveralChains) {
    ArchiveLayout layout;
    for (int i = 0; i < 40; ++i) {
        // i % 3 deals the entries out to the three chains in turn, so neighbours in the directory
        // have their data in different chains.
        EntrySpec e = Entry("Levels\\level" + std::to_string(i) + ".lvl", SampleData(300 + i * 37, i), i % 3);
        e.secondText = "t" + std::to_string(i);
        e.extra = Bytes(static_cast<size_t>(i % 5), 0x5A);
        e.localExtra = static_cast<uint16_t>(i % 4 * 3);
        layout.entries.push_back(e);
    }
    layout.entries.push_back(Entry("Levels", {}, 0));
    layout.entries.back().attributes = 1;
    layout.chains = {{{imptest::BLOCK_LZ, 0}}, {{imptest::BLOCK_BWT, 0}}, {}};
    layout.compressDirectory = true;
    // The 40 names alone take 710 bytes, so a limit of 300 forces the directory into several
    // blocks.
    layout.directoryBlockMax = 300;
    layout.entries.pop_back();
    ExpectAllEntries(layout, "compressed directory");
    layout.compressDirectory = false;
    ExpectAllEntries(layout, "stored directory");
}

// Reads the 32-bit little-endian value at o.
uint32_t Get32(const Bytes& b, size_t o) {
    // The top byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | static_cast<uint32_t>(b[o + 3]) << 24;
}
void Put32(Bytes* pB, size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*pB)[o + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A filter turns the operand after an E8 byte from an absolute target into a relative one by
// subtracting the operand's own position. Positions count from the start of the entry, not of the
// chain: code16.bin lies behind 16400 other bytes, yet its operand at 11 becomes 256 - 11.
TEST(ImpReaderTest, CallFilters) {
    // 16 bytes more than 16 KiB, so calls can be placed at the 16384 boundary and still have room
    // for their operands.
    const size_t size = 16400;
    // 32-bit operands.
    Bytes in32(size, 0x90);
    Bytes out32;
    in32[100] = 0xE8; Put32(&in32, 101, 0xFFFFFFCE);   // -50: (S - 101) - (-50) - 1
    in32[200] = 0xE8; Put32(&in32, 201, 0x7FFFFFFF);   // out of range: stays
    in32[300] = 0xE8; Put32(&in32, 301, 0x000000E8);   // the E8 inside is not looked at again
    in32[16381] = 0xE8; Put32(&in32, 16382, 256);      // operand across the 16 KiB piece boundary
    // Only two bytes follow, and the operand needs four.
    in32[size - 3] = 0xE8;                             // operand runs past the end: stays
    out32 = in32;
    // 16400 - 101 + 50 - 1 = 16348.
    Put32(&out32, 101, static_cast<uint32_t>(size - 101 + 50 - 1));
    // 232 - 301 = -69, stored as 0xFFFFFFBB.
    Put32(&out32, 301, static_cast<uint32_t>(0xE8 - 301));
    Put32(&out32, 16382, static_cast<uint32_t>(256 - 16382));
    // 16-bit operands.
    Bytes in16(size, 0x90);
    in16[10] = 0xE8; in16[11] = 0x00; in16[12] = 0x01;
    // The E8 is the last byte before the boundary, and its whole operand lies behind it.
    in16[16383] = 0xE8; in16[16384] = 0x34; in16[16385] = 0x12;
    in16[size - 2] = 0xE8;
    Bytes out16 = in16;
    // 0x0100 - 11 = 245, or 0x00F5.
    out16[11] = 0xF5; out16[12] = 0x00;
    out16[16384] = 0x34; out16[16385] = 0xD2;  // 0x1234 - 16384
    // Checks the expected bytes against a value worked out by hand: 256 - 16382 = -16126.
    ASSERT_EQ(Get32(out32, 16382), 0xFFFFC102u);

    ArchiveLayout layout;
    EntrySpec e32 = Entry("code32.bin", in32);
    // Attribute 4 selects the 32-bit filter and 2 the 16-bit one. plain.bin holds the same bytes
    // as code16.bin without an attribute and must come back unchanged.
    e32.attributes = 4;
    e32.output = out32;
    EntrySpec e16 = Entry("code16.bin", in16);
    e16.attributes = 2;
    e16.output = out16;
    layout.entries = {e32, e16, Entry("plain.bin", in16)};
    layout.chains = {{{imptest::BLOCK_LZ, 0}}};
    ExpectAllEntries(layout, "filters");
}

ArchiveLayout SmallSpec() {
    ArchiveLayout layout;
    layout.entries = {Entry("a.txt", SampleData(3000, 7)), Entry("b.txt", SampleData(10, 8))};
    layout.chains = {{{imptest::BLOCK_LZ, 0}}};
    return layout;
}

// Sets a header field and writes the header check again.
Bytes WithHeaderField(Bytes archive, size_t h, size_t offset, uint32_t value) {
    Put32(&archive, h + offset, value);
    // The check is the low 16 bits of the CRC-32 over the 42 header bytes, taken with its own two
    // bytes at zero. If it were not renewed, the reader would report the header check and not the
    // changed field.
    archive[h + 40] = archive[h + 41] = 0;
    const uint32_t check = imptest::Crc32(Bytes(archive.begin() + static_cast<long>(h),
                                                 archive.begin() + static_cast<long>(h + 42)));
    archive[h + 40] = static_cast<uint8_t>(check);
    archive[h + 41] = static_cast<uint8_t>(check >> 8);
    return archive;
}

TEST(ImpReaderTest, ResultCodes) {
    const Bytes good = imptest::Archive(SmallSpec());
    // Gives each case a fresh small archive with one edit. The edit is a plain function pointer,
    // so the lambdas passed in cannot capture anything.
    auto layout = [](void (*edit)(ArchiveLayout*)) {
        ArchiveLayout s = SmallSpec();
        edit(&s);
        return imptest::Archive(s);
    };
    Bytes noMagicEarly = good;
    noMagicEarly.insert(noMagicEarly.begin(), 40000, 'x');
    Bytes truncated(good.begin(), good.end() - 20);
    // Some cases also fix the order of the checks. A bad check on a.txt fails a search for b.txt,
    // since the directory is read from its first entry. Flags 5 set bits 0 and 2, and bit 0 is
    // reported. With a size of 20, b.txt would end at 3020 in a stream of 3010 bytes.
    struct Case {
        const char* label;
        Bytes archive;
        const char* name;
        int want;
    } cases[] = {
        {"found", good, "A.TXT", IMP_OK},
        {"no such entry", good, "c.txt", IMP_E_OPEN},
        {"newer version", layout([](ArchiveLayout* s) { s->entries[1].version = 267; }), "b.txt", IMP_E_OPEN},
        {"version's high bits ignored", layout([](ArchiveLayout* s) { s->entries[1].version = 0xF000 | 266; }),
         "b.txt", IMP_OK},
        {"shorter than 44 bytes", Bytes(good.begin(), good.begin() + 43), "a.txt", IMP_E_NOT_IMP},
        {"magic only after 32768 bytes", noMagicEarly, "a.txt", IMP_E_NOT_IMP},
        {"header check", layout([](ArchiveLayout* s) { s->wrongHeaderCheck = true; }), "a.txt", IMP_E_DATA},
        {"entry check", layout([](ArchiveLayout* s) { s->entries[0].wrongCheck = true; }), "b.txt", IMP_E_DIRECTORY},
        {"directory block above 8192", layout([](ArchiveLayout* s) {
             // The 300 extra entries make the directory larger than 8192 bytes, and the raised
             // limit keeps the writer from splitting it.
             for (int i = 0; i < 300; ++i) s->entries.push_back(Entry("pad" + std::to_string(i), {}));
             s->directoryBlockMax = 20000;
         }), "a.txt", IMP_E_DIRECTORY},
        {"comment beyond the end", WithHeaderField(good, 0, 16, 0x100000), "a.txt", IMP_E_READ},
        {"directory beyond the end", WithHeaderField(good, 0, 4, static_cast<uint32_t>(good.size())),
         "a.txt", IMP_E_READ},
        {"entry data ends short", layout([](ArchiveLayout* s) { s->entries[1].sizeOverride = 20; }), "b.txt",
         IMP_E_READ},
        {"truncated archive", truncated, "a.txt", IMP_E_READ},
        {"flag bit 2", layout([](ArchiveLayout* s) { s->flags = 4; }), "a.txt", IMP_E_FLAG2},
        {"flag bit 0", layout([](ArchiveLayout* s) { s->flags = 5; }), "a.txt", IMP_E_FLAG0},
        {"other flags", layout([](ArchiveLayout* s) { s->flags = 0xFF0A; }), "a.txt", IMP_OK},
        {"entry too large", layout([](ArchiveLayout* s) { s->entries[0].sizeOverride = 300 << 20; }), "a.txt",
         IMP_E_MEMORY},
        {"comment", layout([](ArchiveLayout* s) { s->hasComment = true; s->comment = "%s%n not a format"; }),
         "a.txt", IMP_OK},
    };
    for (const Case& c : cases) {
        const Extracted got = Extract(c.archive, c.name);
        EXPECT_EQ(got.result, c.want) << c.label;
        if (c.want != IMP_OK) {
            // On failure the caller must find null in its pointer, not the value it had before.
            EXPECT_TRUE(got.holderNull) << c.label;
        }
    }
    void* pBlock = nullptr;
    EXPECT_EQ(IMPExtractMemory(good.data(), good.size(), 0, nullptr, "a.txt", nullptr), IMP_E_WRITE);
    // A missing archive file gives the same code as a missing entry, so a caller cannot tell them
    // apart by the result.
    EXPECT_EQ(IMPExtract("no-such-archive.imp", 0, &pBlock, "a.txt", nullptr), IMP_E_OPEN);
}

TEST(ImpReaderTest, EntryBeyondItsChainsOutputIsRefusedBeforeDecoding) {
    ArchiveLayout layout;
    layout.entries = {Entry("a.txt", SampleData(200, 1)), Entry("far.txt", {})};
    layout.entries[1].posOverride = 0x7FFFFF00;
    layout.chains = {{{imptest::BLOCK_STORED, 64}, {imptest::BLOCK_LZ, 0}}};
    Bytes archive = imptest::Archive(layout);
    // The second block's LZ mode set to 0: decoding that block fails. It lies
    // after the 42-byte header, the chain's 6-byte tag and the first block.
    const size_t secondBlock = 42 + 6 + (6 + 64);
    // Byte 6 of an LZ block holds its mode, here at 118 + 6 = 124.
    archive[secondBlock + 6] = 0;
    // The chain unpacks to 200 bytes, far less than the entry's position. Decoding first would
    // have met the broken block and given IMP_E_DATA.
    EXPECT_EQ(Extract(archive, "far.txt").result, IMP_E_READ);
    // a.txt has 64 bytes in the first block and 136 in the broken one, so it cannot be extracted
    // without decoding that block.
    EXPECT_EQ(Extract(archive, "a.txt").result, IMP_E_DATA);
}

TEST(ImpReaderTest, NoEntriesGivesSuccessWithoutData) {
    for (int32_t count : {0, -3}) {
        ArchiveLayout layout = SmallSpec();
        layout.overrideEntryCount = true;
        layout.entryCount = count;
        const Extracted got = Extract(imptest::Archive(layout), "a.txt");
        // Success does not promise data: with a count of zero or less the pointer is null, so
        // callers must test it as well as the result.
        EXPECT_EQ(got.result, IMP_OK);
        EXPECT_TRUE(got.holderNull);
    }
}

TEST(ImpReaderTest, CrcMismatchStillReturnsData) {
    ArchiveLayout layout = SmallSpec();
    layout.entries[0].wrongCrc = true;
    // A wrong checksum shows only as this message on stderr, so the capture has to start before
    // the extraction.
    testing::internal::CaptureStderr();
    const Extracted got = Extract(imptest::Archive(layout), "a.txt");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "File fails CRC error check\n");
    EXPECT_EQ(got.result, IMP_OK);
    EXPECT_EQ(got.data, layout.entries[0].data);
}

class ImpCodecTest : public zktest::TempDirTest {};

TEST_F(ImpCodecTest, CodecReadsArchiveFilesAfterJunk) {
    ArchiveLayout layout = SmallSpec();
    layout.junk = Bytes(100, 'j');
    layout.entries.push_back(Entry("GUI\\BTN.JPG", SampleData(500, 3)));
    layout.entries.push_back(Entry("btn.jpg", SampleData(7, 4)));
    const Bytes archive = imptest::Archive(layout);
    zktest::WriteFile("data.pak", std::string(archive.begin(), archive.end()));
    // Starts with the magic but is only 21 bytes long, less than the 44 an archive needs.
    zktest::WriteFile("text.txt", "IMP\n but nothing more");
    ZKArchiveCodecIMP codec;
    EXPECT_TRUE(codec.IsArchive("data.pak"));
    EXPECT_FALSE(codec.IsArchive("text.txt"));
    EXPECT_FALSE(codec.IsArchive("missing.pak"));
    EXPECT_FALSE(codec.IsArchive(std::string(300, 'p')));
    int size = 0;
    // The name matches without regard to case but with its folder: the 500 bytes of GUI\BTN.JPG
    // are expected, not the 7 of btn.jpg.
    void* pBlock = codec.Load("data.pak", "gui\\btn.jpg", &size);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(pBlock), static_cast<uint8_t*>(pBlock) + size), layout.entries[2].data);
    free(pBlock);
    EXPECT_EQ(codec.Load("data.pak", "missing", &size), nullptr);
    // An overlong entry name gives null like a missing one.
    EXPECT_EQ(codec.Load("data.pak", std::string(256, 'n'), &size), nullptr);
}

}  // namespace
