#pragma once
// Test-only IMP writer: a bit-level block assembler and a container writer, used
// to build archives for the reader's tests, fuzz seeds and the benchmark.
#include <cstdint>
#include <string>
#include <vector>

namespace imptest {

using Bytes = std::vector<uint8_t>;

class BitWriter {
public:
    void Put(uint32_t value, int bits);
    void Align();
    void PutBytes(const Bytes& bytes);
    void Patch(size_t bitPos, uint32_t value, int bits);
    size_t BitCount() const { return m_Bits; }
    const Bytes& Data() const { return m_Bytes; }

private:
    Bytes m_Bytes;
    size_t m_Bits = 0;
};

// Canonical code from lengths: shorter codes first, symbols in order within a length.
struct Code {
    std::vector<uint8_t> len;
    std::vector<uint32_t> code;
    void Put(BitWriter* pOut, int symbol) const;
};
Code MakeCode(const std::vector<uint8_t>& lengths);
// Huffman lengths no longer than maxLen; every symbol with a count gets a code.
std::vector<uint8_t> LengthsFor(const std::vector<uint32_t>& counts, int maxLen);

// Writes a pre-code and then the sets of lengths (each set the same size),
// using symbols 0-16 and the zero runs 17/18.
void PutLengthSets(BitWriter* pOut, const std::vector<std::vector<uint8_t>>& sets);

// One LZ token. Distances are written with symbols 2-5 (1-4) or 6-41.
struct LZToken {
    enum Kind { LITERAL, MATCH, NEXT_SET, DELTA } kind;
    uint32_t value;     // literal byte, match distance, delta distance
    uint32_t length;    // match length
};

struct LZOptions {
    int mode = 2;
    bool defaultSet = false;          // use the built-in set (one set)
    int setCount = 1;                 // explicit sets (NEXT_SET tokens switch)
    size_t windowForDefault = 0;      // history + block size, for the default set
};

enum BlockType { BLOCK_STORED = 0, BLOCK_LZ = 1, BLOCK_BWT = 2 };

// One data block with its header. windowBits: the 5 LZ window bits.
Bytes StoredBlock(const Bytes& data, bool last);
Bytes LZBlock(const std::vector<LZToken>& tokens, size_t unpacked, bool last, uint32_t windowBits,
              const LZOptions& options);
Bytes BwtBlock(const Bytes& data, bool last, int tableCount, uint8_t add);

// Greedy LZ tokens for data[start, end) with matches reaching back to windowStart.
std::vector<LZToken> LZTokens(const Bytes& data, size_t windowStart, size_t start, size_t end);

struct EntrySpec {
    std::string name;
    Bytes data;                  // placed in the chain's stream after its record
    int chain = 0;
    uint8_t attributes = 0;
    uint16_t version = 20;
    std::string secondText;
    Bytes extra;
    uint16_t localExtra = 0;     // L: bytes between the record and the data
    bool wrongCrc = false;
    bool wrongCheck = false;
    Bytes output;                // what the reader returns when it differs from data (filters)
    int64_t sizeOverride = -1;   // stated size when it differs from data's
    int64_t posOverride = -1;    // stated stream position when it differs from the record's
};

struct BlockPlan {
    BlockType type;
    size_t size;                 // bytes of the stream; 0 = the rest
    uint32_t windowBits = 30;    // LZ: class (bits 0-1) and index (bits 2-4); 30 keeps 524288
    int tables = 2;              // BWT
};

struct ArchiveLayout {
    Bytes junk;                  // bytes before the header
    std::vector<EntrySpec> entries;
    std::vector<std::vector<BlockPlan>> chains;  // per chain; empty plan = one stored block
    std::string comment;
    bool hasComment = false;
    uint16_t flags = 0;
    bool wrongHeaderCheck = false;
    bool compressDirectory = false;
    size_t directoryBlockMax = 8192;
    bool overrideEntryCount = false;
    int32_t entryCount = 0;
};

// The chain's stream as the entries lay it out.
Bytes ChainStream(const ArchiveLayout& layout, int chain);
Bytes Archive(const ArchiveLayout& layout);

uint32_t Crc32(const Bytes& data);

}  // namespace imptest
