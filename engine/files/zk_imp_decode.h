#pragma once
// Internals of the IMP reader: byte source, bit reader, Huffman tables and the
// block decoders. Every call works on state passed to it; nothing is static.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace imp {

// Random-access bytes of an archive: a file or a memory block.
class Source {
public:
    virtual ~Source() = default;
    virtual size_t ReadAt(uint64_t pos, void* pDst, size_t size) = 0;
    uint64_t Size() const { return m_Size; }

protected:
    uint64_t m_Size = 0;
};

class FileSource : public Source {
public:
    explicit FileSource(FILE* pStream);
    size_t ReadAt(uint64_t pos, void* pDst, size_t size) override;

private:
    FILE* m_pStream;
};

class MemorySource : public Source {
public:
    MemorySource(const void* pData, size_t size);
    size_t ReadAt(uint64_t pos, void* pDst, size_t size) override;

private:
    const unsigned char* m_pData;
};

// Least significant bit first; bytes past the end of the source read as zero and
// consuming any of them marks the reader overrun.
class BitReader {
public:
    explicit BitReader(Source* pSource) : m_pSource(pSource) {}
    void Start(uint64_t pos);
    uint32_t Peek(int count);          // count <= 24
    void Consume(int count);
    uint32_t Read(int count) { const uint32_t v = Peek(count); Consume(count); return v; }
    void Align() { Consume(static_cast<int>((8 - (m_Consumed & 7)) & 7)); }
    bool Overrun() const { return m_Consumed > m_Available; }

private:
    void Fill();

    Source* m_pSource;
    uint64_t m_NextPos = 0;             // file position of the next piece
    unsigned char m_Piece[256];
    size_t m_PieceLen = 0;
    size_t m_PieceIdx = 0;
    uint64_t m_Reg = 0;
    int m_Bits = 0;
    uint64_t m_Consumed = 0;            // bits consumed since Start
    uint64_t m_Available = 0;           // bits between Start and the end of the source
};

// Canonical Huffman code decoded through a lookup table with a bit-by-bit walk
// for codes longer than the table.
class HuffTable {
public:
    // false when the lengths oversubscribe the code space.
    bool Build(const uint8_t* pLengths, int count, int fastBits);
    // The symbol, or -1 for a pattern that belongs to no code.
    int Decode(BitReader* pBits) const;

private:
    int m_FastBits = 0;
    std::vector<uint16_t> m_Fast;       // symbol << 5 | length; 0 when not resolved
    uint16_t m_Count[17] = {};
    std::vector<uint16_t> m_Sorted;
};

// Output history plus the block being decoded, and the stream position of byte 0.
struct Window {
    std::vector<uint8_t> m_Bytes;
    size_t m_Len = 0;
    uint64_t m_StreamPos = 0;

    void KeepRecent(size_t count);
    bool Reserve(size_t extra);
};

struct DeltaRegion {
    size_t m_Start;
    int m_Distance;
};

// One LZ block body appended to the window. pRegions null: delta regions are invalid.
int DecodeLZBody(BitReader* pBits, Window* pWindow, size_t outSize,
                 std::vector<DeltaRegion>* pRegions, size_t* pProduced);
void ApplyDelta(Window* pWindow, size_t blockEnd, const std::vector<DeltaRegion>& regions);
void UndoDelta(Window* pWindow, size_t blockEnd, const std::vector<DeltaRegion>& regions);

// The data blocks of one chain, decoded block by block into a window.
class ChainDecoder {
public:
    explicit ChainDecoder(Source* pSource) : m_Bits(pSource) {}
    // Decodes the block at pos. On success the new output is
    // [*pNewStart, m_Window.m_Len) of m_Window, in its final form.
    int DecodeBlock(uint64_t pos, size_t* pNewStart, bool* pLast, uint64_t* pNextPos);
    // Call after the new output has been used, before the next block.
    void FinishBlock();
    Window m_Window;

private:
    int DecodeBody(int type, size_t unpacked, size_t* pProduced);

    BitReader m_Bits;
    bool m_First = true;
    size_t m_BlockStart = 0;
    std::vector<DeltaRegion> m_Regions;
};

// Whether the blocks of the chain at pos declare at least needed bytes of
// output, judged from their headers alone; an invalid header ends the chain.
bool ChainReaches(Source* pSource, uint64_t pos, uint64_t needed);

// One directory block body (after its tag) into pOut (at most 8192 bytes).
int DecodeDirectoryBlock(Source* pSource, uint64_t pos, std::vector<uint8_t>* pOut,
                         uint64_t* pPackedSize);

}  // namespace imp
