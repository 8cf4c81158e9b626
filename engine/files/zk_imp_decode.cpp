/*
 * Unpacks IMP data blocks and directory blocks. A BitReader delivers a Source's bits lowest first,
 * HuffTable turns them into symbols, and a decoder for stored, LZ or BWT blocks writes its bytes
 * behind the history held in a Window. Users of ChainDecoder loop over DecodeBlock, take the new
 * bytes, then call FinishBlock; it must run before the next DecodeBlock, because matches copy from
 * the bytes as they were before delta decoding. ChainReaches reads block headers alone, to tell
 * whether a chain declares enough data to be worth decoding.
 */
#include "engine/files/zk_imp_decode.h"

#include <algorithm>
#include <cstring>

#include "engine/files/zk_imp.h"

namespace imp {

namespace {

const int kLitSymbols = 288;
const int kDist0Symbols = 42;
const int kDist1Symbols = 14;
const int kDist2Symbols = 28;
const int kPreSymbols = 21;
const int kBwtSymbols = 258;
const size_t kSlack = 512;
const size_t kMaxHistory = 524288;
const size_t kDirectoryBlockMax = 8192;

// Indexed by the low two bits of an LZ block's 5-bit window field, then by its upper three: 9
// gives row 1, column 2, so 73728 bytes of history. Low bits of 3 have no row and are refused by
// DecodeBlock.
const uint32_t kHistory[3][8] = {
    {32768, 65536, 73728, 98304, 122880, 147456, 172032, 196608},
    {32768, 65536, 73728, 98304, 122880, 147456, 172032, 196608},
    {32768, 131072, 196608, 262144, 327680, 393216, 458752, 524288},
};
// First lengths of symbols 266 to 285. Each base is the one before plus the span of that one's
// extra bits (2, 4, 8, 16 or 32), so the ranges join without gaps up to 258.
const uint16_t kLengthBase[20] = {11, 13, 15, 17, 19, 23, 27, 31, 35, 43,
                                  51, 59, 67, 83, 99, 115, 131, 163, 195, 227};

// Code lengths of one LZ set, in their order in the stream.
struct LZSet {
    const uint8_t* pLit;
    const uint8_t* pDist0;
    const uint8_t* pDist1;
    const uint8_t* pDist2;  // null outside mode 3
};

// Lengths for a block that sends none. windowSize, history plus block, bounds how far a match can
// reach: up to 8192 the distance symbols from 28 on get no code, because symbol 27 already covers
// 6145 to 8192. Symbol 256 has length 0, so such a block cannot switch sets.
void DefaultSet(size_t windowSize, uint8_t* pLengths) {
    uint8_t* lit = pLengths;
    uint8_t* dist0 = lit + kLitSymbols;
    uint8_t* dist1 = dist0 + kDist0Symbols;
    memset(pLengths, 0, kLitSymbols + kDist0Symbols + kDist1Symbols + kDist2Symbols);
    for (int s = 0; s < kLitSymbols; ++s) {
        lit[s] = s < 244 ? 8 : s < 256 ? 9 : s == 256 ? 0 : s < 261 ? 9 : s < 266 ? 10 : 11;
    }
    for (int s = 0; s < kDist1Symbols; ++s) dist1[s] = s < 2 ? 3 : 4;
    for (int s = 0; s < kDist0Symbols; ++s) {
        if (windowSize > 8192) {
            dist0[s] = s < 22 ? 5 : 6;
        } else {
            dist0[s] = s < 4 ? 4 : s < 28 ? 5 : 0;
        }
    }
}

// A 5-bit value from 2 to 17 is a code length plus one; 0 and 1 skip zero lengths. Skips in a row
// double their weight, so 0 then 1 skip 1 + 4 = 5 symbols. A skip may carry index past
// kPreSymbols, which is fine because it stores nothing.
int ReadPreCode(BitReader* pBits, HuffTable* pPre) {
    uint8_t lengths[kPreSymbols] = {};
    int index = 0;
    int run = 1;
    while (index < kPreSymbols) {
        const uint32_t v = pBits->Read(5);
        if (v > 17) return IMP_E_DATA;
        if (v >= 2) {
            lengths[index++] = static_cast<uint8_t>(v - 1);
            run = 1;
            continue;
        }
        index += v == 0 ? run : 2 * run;
        run = std::min(run * 2, kPreSymbols);
        if (pBits->Overrun()) return IMP_E_READ;
    }
    return pPre->Build(lengths, kPreSymbols, 6) ? IMP_OK : IMP_E_DATA;
}

// total lengths in sets of setSize; each refers to the same position of the set before.
int ReadLengths(BitReader* pBits, const HuffTable& pre, int setSize, int total, uint8_t* pOut) {
    int index = 0;
    int current = 0;
    int zeros = 1;
    int repeats = 1;
    while (index < total) {
        const int s = pre.Decode(pBits);
        if (s < 0) return IMP_E_DATA;
        if (pBits->Overrun()) return IMP_E_READ;
        if (s <= 16) {
            const int previous = index >= setSize ? pOut[index - setSize] : 0;
            // Symbols 0 to 16 are a difference modulo 17 from the length at this position in the
            // previous set, or from current when that length is 0 or there is no such set. With a
            // reference of 8, symbol 16 gives 24 % 17 = 7 and symbol 0 gives 8 again.
            current = (s + (previous != 0 ? previous : current)) % 17;
            pOut[index++] = static_cast<uint8_t>(current);
            zeros = repeats = 1;
        } else if (s <= 18) {
            // Runs of zeros (17, 18) and of repeats (19, 20) double their weight while the same
            // kind continues: 17 then 18 write 1 + 4 = 5 zeros. Counts are cut at total so that a
            // run cannot write past pOut.
            const int count = std::min(s == 17 ? zeros : 2 * zeros, total - index);
            memset(pOut + index, 0, static_cast<size_t>(count));
            index += count;
            current = 0;
            zeros = std::min(zeros * 2, total);
            repeats = 1;
        } else {
            const int count = std::min(s == 19 ? repeats : 2 * repeats, total - index);
            for (int i = 0; i < count; ++i, ++index) {
                const int previous = index >= setSize ? pOut[index - setSize] : 0;
                if (previous != 0) current = previous;
                pOut[index] = static_cast<uint8_t>(current);
            }
            repeats = std::min(repeats * 2, total);
            zeros = 1;
        }
    }
    return IMP_OK;
}

struct LZTables {
    HuffTable lit;
    HuffTable dist[3];
};

int BuildSet(const uint8_t* pSet, int mode, LZTables* pTables) {
    const uint8_t* dist0 = pSet + kLitSymbols;
    const uint8_t* dist1 = dist0 + kDist0Symbols;
    const uint8_t* dist2 = dist1 + kDist1Symbols;
    bool ok = pTables->lit.Build(pSet, kLitSymbols, 9) && pTables->dist[0].Build(dist0, kDist0Symbols, 7);
    if (mode >= 2) ok = ok && pTables->dist[1].Build(dist1, kDist1Symbols, 7);
    if (mode == 3) ok = ok && pTables->dist[2].Build(dist2, kDist2Symbols, 7);
    return ok ? IMP_OK : IMP_E_DATA;
}

// Symbols 257 to 265 mean lengths 2 to 10 directly. From 266 on, extra bits are added to a base:
// 270 has index 4, base 19 and 2 bits, so 19 to 22. Symbol 286 continues at 259 with 15 bits.
int MatchLength(BitReader* pBits, int symbol) {
    if (symbol <= 265) return symbol - 255;
    if (symbol == 286) return 259 + static_cast<int>(pBits->Read(15));
    const int index = symbol - 266;
    return kLengthBase[index] + static_cast<int>(pBits->Read(index / 4 + 1));
}

// The match distance for a distance symbol; updates the two remembered ones.
uint32_t MatchDistance(BitReader* pBits, int symbol, uint32_t* pLast, uint32_t* pSecond) {
    if (symbol == 0) return *pLast;
    if (symbol == 1) {
        std::swap(*pLast, *pSecond);
        return *pLast;
    }
    // Distances 1 to 4 come directly and leave the remembered pair alone. Higher symbols take k +
    // 1 extra bits: 6 covers 5 to 6, 7 covers 7 to 8, 8 covers 9 to 12 and 9 covers 13 to 16.
    if (symbol <= 5) return static_cast<uint32_t>(symbol - 1);
    const int k = (symbol - 6) / 2;
    uint32_t base = (1u << (k + 2)) + 1;
    if ((symbol - 6) & 1) base += 1u << (k + 1);
    const uint32_t distance = base + pBits->Read(k + 1);
    *pSecond = *pLast;
    *pLast = distance;
    return distance;
}

}  // namespace

FileSource::FileSource(FILE* pStream) : m_pStream(pStream) {
    if (fseeko(pStream, 0, SEEK_END) == 0) {
        const off_t end = ftello(pStream);
        m_Size = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
}

size_t FileSource::ReadAt(uint64_t pos, void* pDst, size_t size) {
    if (pos >= m_Size || size == 0) return 0;
    if (fseeko(m_pStream, static_cast<off_t>(pos), SEEK_SET) != 0) return 0;
    return fread(pDst, 1, size, m_pStream);
}

MemorySource::MemorySource(const void* pData, size_t size)
    : m_pData(static_cast<const unsigned char*>(pData)) {
    m_Size = size;
}

size_t MemorySource::ReadAt(uint64_t pos, void* pDst, size_t size) {
    if (pos >= m_Size || size == 0) return 0;
    const size_t count = static_cast<size_t>(std::min<uint64_t>(size, m_Size - pos));
    memcpy(pDst, m_pData + pos, count);
    return count;
}

void BitReader::Start(uint64_t pos) {
    m_NextPos = pos;
    m_PieceLen = m_PieceIdx = 0;
    m_Reg = 0;
    m_Bits = 0;
    m_Consumed = 0;
    m_Available = pos < m_pSource->Size() ? (m_pSource->Size() - pos) * 8 : 0;
}

// Tops the register up to at least 57 bits, new bytes going in above the old ones. Past the end it
// counts zero bytes instead of failing, so Decode can peek 16 bits near the end, and decoders have
// to test Overrun() to notice missing data.
void BitReader::Fill() {
    while (m_Bits <= 56) {
        if (m_PieceIdx == m_PieceLen) {
            m_PieceLen = m_pSource->ReadAt(m_NextPos, m_Piece, sizeof(m_Piece));
            m_NextPos += m_PieceLen;
            m_PieceIdx = 0;
            if (m_PieceLen == 0) {
                m_Bits += 8;  // a zero byte past the end
                continue;
            }
        }
        m_Reg |= static_cast<uint64_t>(m_Piece[m_PieceIdx++]) << m_Bits;
        m_Bits += 8;
    }
}

uint32_t BitReader::Peek(int count) {
    if (m_Bits < count) Fill();
    return static_cast<uint32_t>(m_Reg & ((1u << count) - 1));
}

void BitReader::Consume(int count) {
    if (m_Bits < count) Fill();
    m_Reg >>= count;
    m_Bits -= count;
    m_Consumed += static_cast<uint64_t>(count);
}

// Builds canonical codes, shorter ones first and equal lengths in symbol order: lengths {1, 2, 2}
// give 0, 10 and 11. Lengths that need more codes than exist are refused. Unused code space is
// accepted, and Decode returns -1 when it meets it.
bool HuffTable::Build(const uint8_t* pLengths, int count, int fastBits) {
    m_FastBits = fastBits;
    memset(m_Count, 0, sizeof(m_Count));
    for (int s = 0; s < count; ++s) ++m_Count[pLengths[s] <= 16 ? pLengths[s] : 0];
    m_Count[0] = 0;
    int left = 1;
    for (int len = 1; len <= 16; ++len) {
        left = (left << 1) - m_Count[len];
        if (left < 0) return false;
    }
    uint16_t offsets[17];
    uint32_t nextCode[17];
    offsets[1] = 0;
    nextCode[1] = 0;
    for (int len = 1; len < 16; ++len) {
        offsets[len + 1] = static_cast<uint16_t>(offsets[len] + m_Count[len]);
        nextCode[len + 1] = (nextCode[len] + m_Count[len]) << 1;
    }
    m_Sorted.assign(static_cast<size_t>(count), 0);
    m_Fast.assign(size_t(1) << fastBits, 0);
    for (int s = 0; s < count; ++s) {
        const int len = pLengths[s];
        if (len == 0 || len > 16) continue;
        m_Sorted[offsets[len]++] = static_cast<uint16_t>(s);
        const uint32_t code = nextCode[len]++;
        if (len > fastBits) continue;
        uint32_t reversed = 0;
        // Codes are built from the highest bit down but arrive with their first bit lowest, so the
        // index is the reversed code, repeated for all values of the bits above it. Code 10 of
        // length 2 becomes 01 and fills slots 1, 5, 9 and so on. An entry packs symbol and length;
        // 0 marks a slot without a short code.
        for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
        for (uint32_t i = reversed; i < m_Fast.size(); i += 1u << len) {
            m_Fast[i] = static_cast<uint16_t>(s << 5 | len);
        }
    }
    return true;
}

int HuffTable::Decode(BitReader* pBits) const {
    const uint32_t bits = pBits->Peek(16);
    const uint16_t entry = m_Fast[bits & ((1u << m_FastBits) - 1)];
    if (entry != 0) {
        pBits->Consume(entry & 31);
        return entry >> 5;
    }
    int code = 0;
    int first = 0;
    int index = 0;
    // Handles codes longer than m_FastBits bit by bit. first is the lowest code of the current
    // length and index its place in m_Sorted. With lengths {1, 2, 2}, bits 1, 1 make code 3 at
    // length 2, where first is 2 and index 1, so the symbol is m_Sorted[2].
    for (int len = 1; len <= 16; ++len) {
        code |= static_cast<int>((bits >> (len - 1)) & 1u);
        const int count = m_Count[len];
        if (code - first < count) {
            pBits->Consume(len);
            return m_Sorted[static_cast<size_t>(index + code - first)];
        }
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return -1;
}

// m_StreamPos is the stream position of m_Bytes[0], so it grows by what is dropped: keeping 30 of
// 100 bytes moves it on by 70.
void Window::KeepRecent(size_t count) {
    if (count >= m_Len) return;
    const size_t drop = m_Len - count;
    memmove(m_Bytes.data(), m_Bytes.data() + drop, count);
    m_Len = count;
    m_StreamPos += drop;
}

bool Window::Reserve(size_t extra) {
    if (m_Bytes.size() >= m_Len + extra) return true;
    try {
        m_Bytes.resize(m_Len + extra);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int DecodeLZBody(BitReader* pBits, Window* pWindow, size_t outSize,
                 std::vector<DeltaRegion>* pRegions, size_t* pProduced) {
    *pProduced = 0;
    // Bytes go behind m_Len, where the caller has reserved outSize; m_Len itself is left for the
    // caller to advance. The mode, 1 to 3, is the number of distance tables in use.
    const int mode = static_cast<int>(pBits->Read(2));
    if (mode == 0) return IMP_E_DATA;
    const int setSize = kLitSymbols + kDist0Symbols + kDist1Symbols + (mode == 3 ? kDist2Symbols : 0);
    const int setCount = static_cast<int>(pBits->Read(6));
    std::vector<uint8_t> lengths;
    if (setCount == 0) {
        lengths.assign(kLitSymbols + kDist0Symbols + kDist1Symbols + kDist2Symbols, 0);
        DefaultSet(pWindow->m_Len + outSize, lengths.data());
    } else {
        HuffTable pre;
        int result = ReadPreCode(pBits, &pre);
        if (result != IMP_OK) return result;
        lengths.assign(static_cast<size_t>(setCount * setSize), 0);
        result = ReadLengths(pBits, pre, setSize, setCount * setSize, lengths.data());
        if (result != IMP_OK) return result;
    }
    const int sets = std::max(setCount, 1);
    int setIndex = 0;
    LZTables tables;
    if (BuildSet(lengths.data(), mode, &tables) != IMP_OK) return IMP_E_DATA;
    uint8_t* out = pWindow->m_Bytes.data();
    const size_t start = pWindow->m_Len;
    const size_t end = start + outSize;
    size_t pos = start;
    uint32_t last = 0;
    uint32_t second = 0;
    while (pos < end) {
        // Zero bits keep coming past the end, so without this test a truncated block could go on
        // producing output.
        if (pBits->Overrun()) return IMP_E_READ;
        const int symbol = tables.lit.Decode(pBits);
        if (symbol < 0) return IMP_E_DATA;
        if (symbol < 256) {
            out[pos++] = static_cast<uint8_t>(symbol);
        } else if (symbol == 256) {
            // 256 switches to the next set of tables; after the last set it ends the block, which
            // then yields fewer bytes than outSize.
            if (++setIndex >= sets) break;
            if (BuildSet(lengths.data() + setIndex * setSize, mode, &tables) != IMP_OK) return IMP_E_DATA;
        } else if (symbol == 287) {
            if (!pRegions) return IMP_E_DATA;
            const int distance = static_cast<int>(pBits->Read(3));
            // A region that starts where the previous one starts replaces it, so
            // the list never outgrows the block.
            if (!pRegions->empty() && pRegions->back().m_Start == pos) {
                pRegions->back().m_Distance = distance;
            } else {
                pRegions->push_back({pos, distance});
            }
        } else {
            const int length = MatchLength(pBits, symbol);
            // A mode-1 block has a single distance table for every match.
            const int table = mode == 1 ? 0 : length == 2 ? 1 : (length == 3 && mode == 3) ? 2 : 0;
            const int distSymbol = tables.dist[table].Decode(pBits);
            if (distSymbol < 0) return IMP_E_DATA;
            const uint32_t distance = MatchDistance(pBits, distSymbol, &last, &second);
            // pos counts from the window's first byte, so distance <= pos keeps the source inside
            // the history. A distance of 0 comes from reusing one before any was remembered.
            if (distance == 0 || distance > pos) return IMP_E_DATA;
            const size_t count = std::min<size_t>(static_cast<size_t>(length), end - pos);
            // Copied byte by byte because source and target may overlap: distance 1 repeats the
            // last byte count times.
            for (size_t i = 0; i < count; ++i, ++pos) out[pos] = out[pos - distance];
        }
    }
    if (pBits->Overrun()) return IMP_E_READ;
    *pProduced = pos - start;
    return IMP_OK;
}

// Adds to each byte the decoded one d places back, in rising order so that sums build on each
// other: 5, 1, 1 with d = 1 and a region starting at the second byte becomes 5, 6, 7. A region
// runs to the start of the next, and d = 0 leaves it unchanged. Starting no lower than d keeps i -
// d from going below 0.
void ApplyDelta(Window* pWindow, size_t blockEnd, const std::vector<DeltaRegion>& regions) {
    uint8_t* bytes = pWindow->m_Bytes.data();
    for (size_t r = 0; r < regions.size(); ++r) {
        const size_t d = static_cast<size_t>(regions[r].m_Distance);
        const size_t stop = r + 1 < regions.size() ? regions[r + 1].m_Start : blockEnd;
        if (d == 0) continue;
        for (size_t i = std::max(regions[r].m_Start, d); i < stop; ++i) {
            bytes[i] = static_cast<uint8_t>(bytes[i] + bytes[i - d]);
        }
    }
}

// Reverses ApplyDelta from the last byte to the first, since each subtraction needs bytes[i - d]
// still summed: 5, 6, 7 gives 7 - 6 = 1, then 6 - 5 = 1.
void UndoDelta(Window* pWindow, size_t blockEnd, const std::vector<DeltaRegion>& regions) {
    uint8_t* bytes = pWindow->m_Bytes.data();
    for (size_t r = regions.size(); r-- > 0;) {
        const size_t d = static_cast<size_t>(regions[r].m_Distance);
        const size_t stop = r + 1 < regions.size() ? regions[r + 1].m_Start : blockEnd;
        if (d == 0) continue;
        const size_t first = std::max(regions[r].m_Start, d);
        for (size_t i = stop; i-- > first;) bytes[i] = static_cast<uint8_t>(bytes[i] - bytes[i - d]);
    }
}

namespace {

int ReadTableSelector(BitReader* pBits, int tableCount) {
    int index = 0;
    while (pBits->Read(1) == 1) {
        if (++index >= tableCount) return -1;
    }
    return index;
}

template <typename T>
T MoveToFront(T* pList, int index) {
    const T value = pList[index];
    memmove(pList + 1, pList, static_cast<size_t>(index) * sizeof(T));
    pList[0] = value;
    return value;
}

// Reads the transformed block: n positions, one of them the origin.
int ReadBwtSymbols(BitReader* pBits, const std::vector<HuffTable>& tables, size_t n,
                   std::vector<uint8_t>* pLast, size_t* pOrigin) {
    uint8_t bytes[256];
    uint8_t tableList[7];
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
    for (int i = 0; i < 7; ++i) tableList[i] = static_cast<uint8_t>(i);
    const int tableCount = static_cast<int>(tables.size());
    size_t filled = 0;
    size_t run = 1;
    int groupLeft = 0;
    int table = 0;
    bool haveOrigin = false;
    uint8_t* out = pLast->data();
    while (filled < n) {
        if (pBits->Overrun()) return IMP_E_READ;
        // A selector names the table for the next 50 symbols by its place in a move-to-front list.
        // Only the first tableCount places can be chosen, so table numbers stay in range.
        if (groupLeft == 0) {
            const int index = ReadTableSelector(pBits, tableCount);
            if (index < 0) return IMP_E_DATA;
            table = MoveToFront(tableList, index);
            groupLeft = 50;
        }
        --groupLeft;
        const int symbol = tables[static_cast<size_t>(table)].Decode(pBits);
        if (symbol < 0) return IMP_E_DATA;
        // Symbols 0 and 1 repeat the front byte, with weights doubling while they follow each
        // other: 1 then 0 gives 2 + 2 = 4 bytes. Testing count against the room left also keeps
        // run from overflowing.
        if (symbol <= 1) {
            const size_t count = symbol == 0 ? run : 2 * run;
            if (count > n - filled) return IMP_E_DATA;
            memset(out + filled, bytes[0], count);
            filled += count;
            run *= 2;
            continue;
        }
        run = 1;
        if (symbol <= 256) {
            out[filled++] = MoveToFront(bytes, symbol - 1);
        } else {
            // Exactly one origin is required; its byte is a placeholder that InverseBwt leaves out
            // of the counts.
            if (haveOrigin) return IMP_E_DATA;
            haveOrigin = true;
            *pOrigin = filled;
            out[filled++] = 0;
        }
    }
    if (pBits->Overrun()) return IMP_E_READ;
    return haveOrigin ? IMP_OK : IMP_E_DATA;
}

// Inverse transform of last (n positions, origin marked) into dst (n - 1 bytes).
void InverseBwt(const std::vector<uint8_t>& last, size_t origin, uint8_t add, uint8_t* pDst) {
    const size_t n = last.size();
    uint32_t start[256];
    uint32_t count[256] = {};
    for (size_t i = 0; i < n; ++i) {
        if (i != origin) ++count[last[i]];
    }
    uint32_t sum = 1;  // the origin sorts first
    for (int b = 0; b < 256; ++b) {
        start[b] = sum;
        sum += count[b];
    }
    // Each entry holds its link and its byte, so the walk makes one load a step.
    std::vector<uint32_t> entries(n);
    // Equal bytes take rising rows, so start[] doubles as the next free row. For last = b, origin,
    // a the links are 2, 0 and 1; the walk takes b from entry 0, then a from entry 2, and fills
    // pDst from the end to give ab. Links must fit in 24 bits, which the 20-bit block size
    // ensures.
    for (size_t i = 0; i < n; ++i) {
        const uint32_t link = i == origin ? 0 : start[last[i]]++;
        entries[i] = link << 8 | last[i];
    }
    uint32_t entry = entries[0];
    for (size_t k = n - 1; k-- > 0;) {
        pDst[k] = static_cast<uint8_t>(entry + add);
        entry = entries[entry >> 8];
    }
}

// Each table has its own pre-code and forms a single set, so its lengths refer to no earlier one.
// The symbol buffer is one longer than the output to hold the origin.
int DecodeBwtBody(BitReader* pBits, Window* pWindow, size_t outSize) {
    const uint8_t add = static_cast<uint8_t>(pBits->Read(8));
    const int tableCount = static_cast<int>(pBits->Read(3));
    if (tableCount == 0) return IMP_E_DATA;
    std::vector<HuffTable> tables(static_cast<size_t>(tableCount));
    uint8_t lengths[kBwtSymbols];
    for (HuffTable& table : tables) {
        HuffTable pre;
        int result = ReadPreCode(pBits, &pre);
        if (result == IMP_OK) result = ReadLengths(pBits, pre, kBwtSymbols, kBwtSymbols, lengths);
        if (result != IMP_OK) return result;
        if (!table.Build(lengths, kBwtSymbols, 9)) return IMP_E_DATA;
    }
    pBits->Align();
    std::vector<uint8_t> last;
    try {
        last.resize(outSize + 1);
    } catch (const std::bad_alloc&) {
        return IMP_E_MEMORY;
    }
    size_t origin = 0;
    const int result = ReadBwtSymbols(pBits, tables, outSize + 1, &last, &origin);
    if (result != IMP_OK) return result;
    InverseBwt(last, origin, add, pWindow->m_Bytes.data() + pWindow->m_Len);
    return IMP_OK;
}

int DecodeStored(BitReader* pBits, Window* pWindow, size_t outSize) {
    pBits->Align();
    uint8_t* out = pWindow->m_Bytes.data() + pWindow->m_Len;
    for (size_t i = 0; i < outSize; ++i) out[i] = static_cast<uint8_t>(pBits->Read(8));
    return pBits->Overrun() ? IMP_E_READ : IMP_OK;
}

bool IsLZ(int type) { return type == 1 || type == 3; }

struct BlockHeader {
    int type;
    bool last;
    size_t unpacked;
    uint64_t packed;

    // The packed size leads to the next block; one smaller than the block's own
    // header would not move past it. A last block has no next one.
    bool PackedSizeFits() const { return last || packed >= (IsLZ(type) ? 7u : 6u); }
};

// These fields take 45 bits, so 6 bytes; an LZ block adds a 5-bit window field, which makes 50
// bits and 7 bytes. Those are the two minimums in PackedSizeFits.
BlockHeader ReadBlockHeader(BitReader* pBits) {
    BlockHeader h;
    h.type = static_cast<int>(pBits->Read(4));
    h.last = pBits->Read(1) != 0;
    h.unpacked = pBits->Read(20);
    h.packed = pBits->Read(20);
    return h;
}

}  // namespace

int ChainDecoder::DecodeBody(int type, size_t unpacked, size_t* pProduced) {
    *pProduced = 0;
    if (IsLZ(type)) return DecodeLZBody(&m_Bits, &m_Window, unpacked, &m_Regions, pProduced);
    const int result = type == 0 ? DecodeStored(&m_Bits, &m_Window, unpacked)
                                 : DecodeBwtBody(&m_Bits, &m_Window, unpacked);
    if (result == IMP_OK) *pProduced = unpacked;
    return result;
}

// Adds up the unpacked sizes from the block headers without decoding a body. The loop ends because
// PackedSizeFits puts each further block at least 6 bytes later.
bool ChainReaches(Source* pSource, uint64_t pos, uint64_t needed) {
    BitReader bits(pSource);
    uint64_t declared = 0;
    while (pos < pSource->Size()) {
        bits.Start(pos);
        const BlockHeader h = ReadBlockHeader(&bits);
        if (h.type > 3 || bits.Overrun() || !h.PackedSizeFits()) return false;
        declared += h.unpacked;
        if (declared >= needed) return true;
        if (h.last) return false;
        pos += h.packed;
    }
    return false;
}

// Trims the history, decodes the block behind it and reports where the new bytes start in
// m_Window. An LZ block that yields less than it declares also counts as the last one. The next
// block lies h.packed bytes after pos, so that size includes the header.
int ChainDecoder::DecodeBlock(uint64_t pos, size_t* pNewStart, bool* pLast, uint64_t* pNextPos) {
    m_Regions.clear();
    m_Bits.Start(pos);
    const BlockHeader h = ReadBlockHeader(&m_Bits);
    const int type = h.type;
    const bool last = h.last;
    const size_t unpacked = h.unpacked;
    if (type > 3 || !h.PackedSizeFits()) return IMP_E_DATA;
    const bool lz = IsLZ(type);
    size_t keep = 0;
    if (lz) {
        const uint32_t window = m_Bits.Read(5);
        if (!m_First) {
            if ((window & 3) == 3) return IMP_E_DATA;
            keep = kHistory[window & 3][window >> 2];
        }
    } else if (!last && unpacked < kMaxHistory) {
        // A stored or BWT block names no window size, so it keeps what, together with the block,
        // makes 524288 bytes, the most a later LZ block can ask for: a block of 100000 keeps
        // 424288.
        keep = kMaxHistory - unpacked;
    }
    if (m_Bits.Overrun()) return IMP_E_READ;
    m_First = false;
    // Old history goes before Reserve, so the buffer grows only for the bytes kept plus the new
    // block.
    m_Window.KeepRecent(keep);
    if (!m_Window.Reserve(unpacked + kSlack)) return IMP_E_MEMORY;
    size_t produced = 0;
    const int result = DecodeBody(type, unpacked, &produced);
    if (result != IMP_OK) return result;
    m_BlockStart = m_Window.m_Len;
    m_Window.m_Len += produced;
    if (!m_Regions.empty()) ApplyDelta(&m_Window, m_Window.m_Len, m_Regions);
    *pNewStart = m_BlockStart;
    *pLast = last || produced < unpacked;
    *pNextPos = pos + h.packed;
    return IMP_OK;
}

// To be called once the caller has taken the block's bytes; clearing the regions keeps a second
// call from subtracting again.
void ChainDecoder::FinishBlock() {
    if (!m_Regions.empty()) UndoDelta(&m_Window, m_Window.m_Len, m_Regions);
    m_Regions.clear();
}

int DecodeDirectoryBlock(Source* pSource, uint64_t pos, std::vector<uint8_t>* pOut,
                         uint64_t* pPackedSize) {
    BitReader bits(pSource);
    bits.Start(pos);
    const uint32_t method = bits.Read(5) & 15;
    const size_t unpacked = bits.Read(20);
    *pPackedSize = bits.Read(20);
    if (method > 1 || unpacked > kDirectoryBlockMax) return IMP_E_DIRECTORY;
    Window window;
    if (!window.Reserve(unpacked + kSlack)) return IMP_E_MEMORY;
    size_t produced = unpacked;
    int result = IMP_OK;
    if (method == 1) {
        // The window field is read just to reach the body: each directory block starts with an
        // empty window. The null region list makes a delta symbol an error here.
        bits.Read(5);
        result = DecodeLZBody(&bits, &window, unpacked, nullptr, &produced);
    } else {
        result = DecodeStored(&bits, &window, unpacked);
    }
    if (result != IMP_OK) return result;
    // An LZ body may yield less than declared, so produced sets the size. *pOut is replaced only
    // when decoding succeeded.
    pOut->assign(window.m_Bytes.begin(), window.m_Bytes.begin() + static_cast<long>(produced));
    return IMP_OK;
}

}  // namespace imp
