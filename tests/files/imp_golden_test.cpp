// Block and archive bytes assembled by hand, field by field, from the format;
// they do not come from the test writer, so writer and reader cannot share a
// misreading. Bit fields are listed lowest bit first; Huffman codes first bit first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/zk_imp.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Decode(const Bytes& blocks, int* pResult) {
    Bytes stream;
    *pResult = IMPDecodeChain(blocks.data(), blocks.size(), 1u << 20, &stream);
    return stream;
}

Bytes Text(const char* text) { return Bytes(text, text + strlen(text)); }

// Stored block: type 0, last 1, unpacked 5, packed 11; the 45 header bits end in
// the middle of byte 5, so the data start at byte 6.
const Bytes kStored = {0xB0, 0x00, 0x00, 0x16, 0x00, 0x00, 0x48, 0x45, 0x4C, 0x4C, 0x4F};

// LZ, mode 2, no sets (the built-in set): 'a' 'b' 'c', length 6 (symbol 261)
// at distance 3 (distance symbol 4), 'X'.
const Bytes kLZDefault = {0x51, 0x01, 0x00, 0x1C, 0x00, 0x00, 0x08,
                          0x18, 0x1A, 0x19, 0xFF, 0x20, 0x34, 0x00};

// LZ, mode 1, two explicit sets. Set 1: 'A' 1 bit, 'B' and 256 2 bits. Set 2 is
// written against set 1: 'A' as +1 on 1, 'B' with a repeat (19) of set 1's 2,
// 'C' and 'D' with a doubled repeat (19 again) of the current 2; the zero run
// between the two sets' lengths crosses the set boundary (152 zeros).
// Tokens: A B A 256 | B C A B.
const Bytes kLZSets = {0xF1, 0x00, 0x00, 0x2E, 0x00, 0x00, 0x24, 0x00, 0x52, 0x42, 0x08, 0x62,
                       0x14, 0x20, 0xD8, 0x54, 0xE5, 0xA2, 0xD8, 0x3F, 0x09, 0xB2, 0x21};

// LZ, mode 2, built-in set: "abcdefg"; length 259 (symbol 286, 15 bits 0) at
// distance 7 (symbol 7); 'X'; 4 at distance 100 (symbol 15, extra 3); 5 at
// distance symbol 1 (the second distance, 7); 3 at distance symbol 0 (the last,
// 7); 2 at distance 2 from distance table 1.
const Bytes kLZRepeat = {0x31, 0x23, 0x00, 0x36, 0x00, 0x00, 0x08, 0x18, 0x1A,
                         0x19, 0x9B, 0x98, 0x9A, 0x99, 0xFF, 0x0F, 0x00, 0xA0,
                         0x69, 0x7C, 0xCB, 0xE3, 0x3B, 0x7E, 0x85, 0x2F, 0x0A};

// Two LZ blocks. Block 1: region d=1 over 5 1 1 1, region d=0 over 1 1, region
// d=2 over 10 20 1 1. Block 2 (window class 0 index 0): length 10 at distance 10,
// which copies the decoded (not rebuilt) form of block 1.
const Bytes kDelta = {0x41, 0x01, 0x00, 0x2E, 0x00, 0x00, 0x08, 0xFC, 0x3F, 0xA0, 0x80,
                      0x80, 0x80, 0xFF, 0x07, 0x20, 0xE0, 0xFF, 0x05, 0x85, 0x02, 0x08,
                      0x08, 0x51, 0x01, 0x00, 0x14, 0x00, 0x00, 0x08, 0xFC, 0x62, 0x02};

// Burrows-Wheeler, A = 0x10, two tables. The transformed column of 0,1,...,51
// is 51, origin, 0..50: symbols 52, 257, 2..52 (53 symbols, two groups). Group 0
// selects table 1 (bits 1 0), group 1 then selects table 0, now second in the list.
const Bytes kBwt = {0x92, 0x06, 0x00, 0x8A, 0x00, 0x00, 0x42, 0x80, 0x00, 0x00, 0xC0, 0x10,
                    0x04, 0x50, 0xB6, 0x87, 0x02, 0x08, 0x00, 0xA5, 0x84, 0x00, 0xC8, 0x18,
                    0x84, 0x73, 0x8B, 0x53, 0x79, 0x0A, 0x2D, 0x0F, 0x7D, 0x3F, 0x80, 0x08,
                    0x13, 0xCA, 0xB8, 0x90, 0x4A, 0x1B, 0xEB, 0xB8, 0x9E, 0x1F, 0x84, 0x51,
                    0x9C, 0xA4, 0x59, 0x5E, 0x94, 0x55, 0xDD, 0xB4, 0x5D, 0x3F, 0x8C, 0xD3,
                    0xBC, 0xAC, 0xDB, 0x7E, 0x9C, 0xD7, 0xFD, 0xBC, 0x69};

// Archive after the 5 bytes "JUNK!" (H = 5): header (3 entries, comment
// "hello"), one chain at 51 holding one stored block with a solid stream of two
// entries, then one stored directory block: "Gui\Alpha.TXT" (record L = 2),
// "gui\beta.bin" (16-bit call filter, a second text and an extra field) and the
// folder "gui".
const Bytes kArchive = {
    0x4A, 0x55, 0x4E, 0x4B, 0x21, 0x49, 0x4D, 0x50, 0x0A, 0x62, 0x00, 0x00,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x26, 0x05,
    0x00, 0x86, 0xA6, 0x68, 0x65, 0x6C, 0x6C, 0x6F, 0x58, 0x58, 0x58, 0x58,
    0x58, 0x58, 0x70, 0x04, 0x00, 0x52, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4C, 0x4C, 0x61, 0x6C, 0x70,
    0x68, 0x61, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xE8, 0x10, 0x00, 0xE8, 0xFF, 0x49, 0x4D, 0x50, 0x44, 0x45,
    0x00, 0x60, 0x12, 0x00, 0x32, 0x01, 0x00, 0x14, 0x00, 0x00, 0x00, 0x33,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05,
    0x00, 0x00, 0x00, 0x6A, 0x39, 0xE0, 0xD0, 0x00, 0x00, 0x0D, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x56, 0x22, 0x47, 0x75, 0x69,
    0x5C, 0x41, 0x6C, 0x70, 0x68, 0x61, 0x2E, 0x54, 0x58, 0x54, 0x14, 0x00,
    0x00, 0x00, 0x33, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0x12, 0x00,
    0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0xE7, 0xCC, 0x1C, 0xF2, 0x03, 0x00,
    0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x97, 0x16,
    0x67, 0x75, 0x69, 0x5C, 0x62, 0x65, 0x74, 0x61, 0x2E, 0x62, 0x69, 0x6E,
    0x78, 0x32, 0x01, 0x02, 0x03, 0x14, 0x00, 0x00, 0x00, 0x33, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x88, 0x2C, 0x67, 0x75, 0x69,
};

void Copy(Bytes* pOut, size_t distance, size_t length) {
    for (size_t i = 0; i < length; ++i) pOut->push_back((*pOut)[pOut->size() - distance]);
}

TEST(ImpGoldenTest, BlocksDecodeToHandComputedBytes) {
    Bytes repeat = Text("abcdefg");
    Copy(&repeat, 7, 259);
    repeat.push_back('X');
    Copy(&repeat, 100, 4);
    Copy(&repeat, 7, 5);
    Copy(&repeat, 7, 3);
    Copy(&repeat, 2, 2);
    Bytes ascending;
    for (int b = 0x10; b <= 0x43; ++b) ascending.push_back(static_cast<unsigned char>(b));
    struct Case {
        const char* name;
        const Bytes& blocks;
        Bytes want;
    } cases[] = {
        {"stored, header ends mid-byte", kStored, Text("HELLO")},
        {"LZ with the built-in set", kLZDefault, Text("abcabcabcX")},
        {"LZ with explicit sets", kLZSets, Text("ABABCAB")},
        {"LZ repeat distances and long match", kLZRepeat, repeat},
        {"delta regions", kDelta, {5, 6, 7, 8, 1, 1, 11, 21, 12, 22, 5, 1, 1, 1, 1, 1, 10, 20, 1, 1}},
        {"BWT with two tables", kBwt, ascending},
    };
    for (const Case& c : cases) {
        int result = 1;
        const Bytes stream = Decode(c.blocks, &result);
        EXPECT_EQ(result, IMP_OK) << c.name;
        EXPECT_EQ(stream, c.want) << c.name;
    }
}

TEST(ImpGoldenTest, CorruptedBlocksFail) {
    struct Case {
        const char* name;
        const Bytes& blocks;
        size_t byte;
        unsigned char value;
        int want;
    } cases[] = {
        {"block type 4", kStored, 0, 0xB4, IMP_E_DATA},
        {"LZ mode 0", kLZDefault, 6, 0x00, IMP_E_DATA},
        {"BWT with no tables", kBwt, 6, 0x02, IMP_E_DATA},   // T's three bits cleared
        {"stored data past the end", kStored, 1, 0x10, IMP_E_READ},  // unpacked 133
        {"window class 3 on a later LZ block", kDelta, 28, 0x60, IMP_E_DATA},
    };
    for (const Case& c : cases) {
        Bytes blocks(c.blocks);
        blocks[c.byte] = c.value;
        int result = 0;
        Decode(blocks, &result);
        EXPECT_EQ(result, c.want) << c.name;
    }
}

// The packed size only finds the next block, so a last block's is not checked.
TEST(ImpGoldenTest, PackedSizeBelowTheHeaderIsRefusedOnlyBeforeALastBlock) {
    Bytes last(kStored);
    last[3] = 0x02;  // packed size 1
    int result = 1;
    EXPECT_EQ(Decode(last, &result), Text("HELLO"));
    EXPECT_EQ(result, IMP_OK);
    Bytes notLast(last);
    notLast[0] = 0xA0;  // the last flag cleared
    Decode(notLast, &result);
    EXPECT_EQ(result, IMP_E_DATA);
}

TEST(ImpGoldenTest, BlockType3IsLZ) {
    Bytes blocks(kLZDefault);
    blocks[0] = 0x53;
    int result = 1;
    EXPECT_EQ(Decode(blocks, &result), Text("abcabcabcX"));
    EXPECT_EQ(result, IMP_OK);
}

TEST(ImpGoldenTest, DistanceBeforeTheWindowIsInvalid) {
    // kLZDefault with the match's distance symbol 4 (3) turned into symbol 5 (4),
    // reaching one byte before the first.
    Bytes blocks(kLZDefault);
    blocks[12] = 0x35;
    int result = 0;
    Decode(blocks, &result);
    EXPECT_EQ(result, IMP_E_DATA);
}

std::string Extract(const Bytes& archive, const char* name, int* pResult) {
    void* pBlock = reinterpret_cast<void*>(1);
    int size = -1;
    *pResult = IMPExtractMemory(archive.data(), archive.size(), 0, &pBlock, name, &size);
    if (*pResult != IMP_OK || !pBlock) {
        EXPECT_EQ(pBlock, nullptr);
        return "<null>";
    }
    std::string bytes(static_cast<const char*>(pBlock), static_cast<size_t>(size));
    free(pBlock);
    return bytes;
}

TEST(ImpGoldenTest, ArchiveWithJunkPrefixSolidChainAndFilter) {
    EXPECT_EQ(IMPExtractMemory(kArchive.data(), kArchive.size(), 1, nullptr, nullptr, nullptr), IMP_OK);
    struct Case {
        const char* name;
        std::string want;
        int result;
    } cases[] = {
        {"gui\\alpha.txt", "alpha", IMP_OK},
        {"GUI\\BETA.BIN", std::string("\x00\xE8\x0E\x00\xE8\xFF", 6), IMP_OK},
        {"gui", "<null>", IMP_E_OPEN},        // a folder has nothing to extract
        {"alpha.txt", "<null>", IMP_E_OPEN},  // the folder part must match
    };
    for (const Case& c : cases) {
        int result = 1;
        EXPECT_EQ(Extract(kArchive, c.name, &result), c.want) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

TEST(ImpGoldenTest, ArchiveChecks) {
    struct Case {
        const char* name;
        size_t byte;
        int want;
    } cases[] = {
        {"header check", 45, IMP_E_DATA},
        {"comment text", 51, IMP_E_DATA},
        {"entry check", 150, IMP_E_DIRECTORY},      // a byte of the first entry's name
        {"directory tag", 108, IMP_E_DIRECTORY},
    };
    for (const Case& c : cases) {
        Bytes archive(kArchive);
        archive[c.byte] ^= 0x01;
        int result = 0;
        Extract(archive, "gui\\alpha.txt", &result);
        EXPECT_EQ(result, c.want) << c.name;
        // The check-only call looks at the magic and the header's place only.
        EXPECT_EQ(IMPExtractMemory(archive.data(), archive.size(), 1, nullptr, nullptr, nullptr), IMP_OK);
    }
}

}  // namespace
