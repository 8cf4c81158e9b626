/*
 * Builds complete archives in memory from a layout of entries, so that a reader has input to work
 * on. Archive writes the pieces front to back: a header of zeros, an optional comment, the chains
 * and then the directory. Each chain joins its entries' data into one stream, cuts it into blocks
 * by a plan and encodes each block as stored, LZ or BWT through a BitWriter. Both compressed kinds
 * share the same Huffman steps: count symbols, derive lengths, write the lengths, then write the
 * coded symbols. Sizes, offsets and checks depend on bytes that come later, so they are filled in
 * after those bytes exist.
 */
#include "tests/files/imp_writer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <queue>

namespace imptest {

namespace {

// Literal alphabet: 0-255 are bytes, 256 moves to the next set, 257-286 are match lengths and 287
// is a delta. A set holds the lengths for this alphabet followed by those of the distance tables,
// in the order of these constants.
const int kLit = 288;
// The sizes follow from DistanceSymbol: 42 symbols reach distance 1048576, 14 reach 64 and 28
// reach 8192. A longer distance has no symbol in the smaller tables.
const int kDist0 = 42;
const int kDist1 = 14;
const int kDist2 = 28;
const size_t kMaxHistory = 524288;
// Indexed by the 5 window bits of an LZ block: the low two bits pick the row, so they must be 0 to
// 2, and the upper three pick the column. For example, 6 is row 2, column 1, which keeps 131072
// bytes.
const uint32_t kHistory[3][8] = {
    {32768, 65536, 73728, 98304, 122880, 147456, 172032, 196608},
    {32768, 65536, 73728, 98304, 122880, 147456, 172032, 196608},
    {32768, 131072, 196608, 262144, 327680, 393216, 458752, 524288},
};
// First length of each group for symbols 266-285. Every four groups gain one extra bit, so index 0
// covers 11-12 with 1 bit and index 19 covers 227-258 with 5 bits.
const uint32_t kLengthBase[20] = {11, 13, 15, 17, 19, 23, 27, 31, 35, 43,
                                  51, 59, 67, 83, 99, 115, 131, 163, 195, 227};

void PutLE(Bytes* pOut, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) pOut->push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// Overwrites bytes that already exist, so the range from at must lie inside the buffer.
void SetLE(Bytes* pOut, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) (*pOut)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The record is taken by value because the check field has to count as zero while the CRC runs,
// and the caller's bytes must stay as they are. All other fields must be final before this is
// called.
uint16_t Check16(Bytes record, size_t checkAt) {
    record[checkAt] = record[checkAt + 1] = 0;
    return static_cast<uint16_t>(Crc32(record));
}

// Digits 1 and 2 of n in bijective base 2, least significant first.
std::vector<int> Bijective(size_t n) {
    // For example, 5 gives 1, then (5 - 1) / 2 = 2 gives 2, and 1 * 1 + 2 * 2 = 5. There is no
    // zero digit, so a run needs no terminator of its own, and 0 gives an empty list.
    std::vector<int> digits;
    while (n > 0) {
        const int d = (n & 1) ? 1 : 2;
        digits.push_back(d);
        n = (n - static_cast<size_t>(d)) / 2;
    }
    return digits;
}

// The pre-code symbols that write the sets (same rules as the reader's stream).
std::vector<int> LengthSymbols(const std::vector<std::vector<uint8_t>>& sets) {
    // One flat run of lengths: zero runs may cross from one set into the next.
    std::vector<uint8_t> flat;
    for (const std::vector<uint8_t>& set : sets) flat.insert(flat.end(), set.begin(), set.end());
    // The size of the first set is used as the stride between sets, so all sets must have the same
    // size.
    const size_t setSize = sets.empty() ? 0 : sets[0].size();
    std::vector<int> symbols;
    int current = 0;
    size_t i = 0;
    while (i < flat.size()) {
        if (flat[i] == 0) {
            size_t run = 0;
            while (i + run < flat.size() && flat[i + run] == 0) ++run;
            for (int d : Bijective(run)) symbols.push_back(d == 1 ? 17 : 18);
            i += run;
            // After a zero run the next length is coded against 0, unless the previous set has a
            // length at that position.
            current = 0;
            continue;
        }
        // The same position in the previous set is the better predictor, as neighbouring sets tend
        // to be alike. Where there is none, or it is 0, the last nonzero length since the latest
        // zero run serves instead.
        const int previous = i >= setSize ? flat[i - setSize] : 0;
        const int reference = previous != 0 ? previous : current;
        // The difference is kept modulo 17 to stay within symbols 0-16, below the run digits 17
        // and 18. A 9 after an 8 gives 1, and an 8 after a 9 gives 16.
        symbols.push_back((flat[i] - reference + 17) % 17);
        current = flat[i];
        ++i;
    }
    return symbols;
}

// Each value takes 5 bits. Values 0 and 1 are the run digits for zero lengths, so a real length of
// 1 to 16 is moved up by one to 2-17.
void PutPreCode(BitWriter* pOut, const std::vector<uint8_t>& lengths) {
    size_t i = 0;
    while (i < lengths.size()) {
        if (lengths[i] != 0) {
            pOut->Put(lengths[i] + 1u, 5);
            ++i;
            continue;
        }
        size_t run = 0;
        while (i + run < lengths.size() && lengths[i + run] == 0) ++run;
        for (int d : Bijective(run)) pOut->Put(d == 1 ? 0 : 1, 5);
        i += run;
    }
}

// The length must be 2 or more, since 1 would land on symbol 256. A length of 20 finds base 19 at
// index 4, so it writes symbol 270 and then the value 1 in 2 bits. The last symbol carries 15 bits
// and reaches 33026.
void PutLength(BitWriter* pOut, const Code& lit, uint32_t length) {
    if (length <= 10) {
        lit.Put(pOut, static_cast<int>(255 + length));
    } else if (length <= 258) {
        int index = 19;
        while (kLengthBase[index] > length) --index;
        lit.Put(pOut, 266 + index);
        pOut->Put(length - kLengthBase[index], index / 4 + 1);
    } else {
        lit.Put(pOut, 286);
        pOut->Put(length - 259, 15);
    }
}

// Must choose the same symbols as PutLength: the counts behind the code come from here, and a
// symbol that was not counted gets no code.
int LengthSymbol(uint32_t length) {
    if (length <= 10) return static_cast<int>(255 + length);
    if (length <= 258) {
        int index = 19;
        while (kLengthBase[index] > length) --index;
        return 266 + index;
    }
    return 286;
}

// Distance symbol and its extra bits for a distance of 1 or more.
int DistanceSymbol(uint32_t distance, uint32_t* pExtra, int* pExtraBits) {
    *pExtra = 0;
    *pExtraBits = 0;
    // Distances 1-4 map to symbols 2-5 without extra bits; symbols 0 and 1 are not produced here.
    if (distance <= 4) return static_cast<int>(distance + 1);
    // Each k covers two groups of equal width, and both the width and the number of extra bits
    // grow with k. Distance 20 is reached at k = 2, where first is 17 and width is 8, so it gives
    // symbol 10 with the value 3 in 3 bits.
    for (int k = 0; k < 18; ++k) {
        const uint32_t first = (1u << (k + 2)) + 1;
        const uint32_t width = 1u << (k + 1);
        *pExtraBits = k + 1;
        if (distance < first + width) {
            *pExtra = distance - first;
            return 6 + 2 * k;
        }
        if (distance < first + 2 * width) {
            *pExtra = distance - first - width;
            return 7 + 2 * k;
        }
    }
    // Reached for distances above 1048576, which is where the second group of k = 17 ends.
    return -1;
}

// Mode 1 has to be tested first, because it uses one table for all lengths. Otherwise length 2 has
// its own table, and length 3 has one in mode 3.
int DistanceTable(int mode, uint32_t length) {
    if (mode == 1) return 0;
    if (length == 2) return 1;
    return (length == 3 && mode == 3) ? 2 : 0;
}

// Fixed lengths that fill each code exactly, for example 244 of 8 bits, 16 of 9, 5 of 10 and 22 of
// 11 for the literals. Symbol 256 keeps length 0, so this set cannot express a move to the next
// set. The part for the third distance table also stays zero.
std::vector<uint8_t> DefaultLengths(size_t window) {
    std::vector<uint8_t> set(kLit + kDist0 + kDist1 + kDist2, 0);
    for (int s = 0; s < kLit; ++s) {
        if (s <= 243) set[s] = 8;
        else if (s <= 255 || (s >= 257 && s <= 260)) set[s] = 9;
        else if (s >= 261 && s <= 265) set[s] = 10;
        else if (s >= 266) set[s] = 11;
    }
    for (int s = 0; s < kDist0; ++s) {
        // For windows up to 8192 bytes, the 28 symbols given a length are just those that reach
        // distance 8192.
        set[kLit + s] = window > 8192 ? (s <= 21 ? 5 : 6) : (s <= 3 ? 4 : s <= 27 ? 5 : 0);
    }
    for (int s = 0; s < kDist1; ++s) set[kLit + kDist0 + s] = s <= 1 ? 3 : 4;
    return set;
}

}  // namespace

// Bits go out lowest first and fill each byte from its lowest bit. A new byte is added when the
// bit count stands on a byte boundary, so m_Bytes holds m_Bits / 8 bytes, rounded up.
void BitWriter::Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i, ++m_Bits) {
        if ((m_Bits & 7) == 0) m_Bytes.push_back(0);
        if ((value >> i) & 1u) m_Bytes.back() |= static_cast<uint8_t>(1u << (m_Bits & 7));
    }
}

// Moving the count is enough: the partly filled byte is already stored and its unused bits are
// zero.
void BitWriter::Align() { m_Bits = (m_Bits + 7) & ~size_t(7); }

void BitWriter::PutBytes(const Bytes& bytes) {
    Align();
    m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
    // The count must grow along with the bytes, or the next Put would not start a new byte where
    // it should.
    m_Bits += bytes.size() * 8;
}

// Rewrites bits that are already there, clearing as well as setting them, and leaves the write
// position alone.
void BitWriter::Patch(size_t bitPos, uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i, ++bitPos) {
        uint8_t& byte = m_Bytes[bitPos >> 3];
        const uint8_t mask = static_cast<uint8_t>(1u << (bitPos & 7));
        byte = ((value >> i) & 1u) ? (byte | mask) : (byte & ~mask);
    }
}

// Codes are numbered by length first and by symbol within a length, so the lengths alone are
// enough to rebuild them. Lengths {2, 1, 2} give symbol 1 the code 0, symbol 0 the code 10 and
// symbol 2 the code 11.
Code MakeCode(const std::vector<uint8_t>& lengths) {
    Code code;
    code.len = lengths;
    code.code.assign(lengths.size(), 0);
    uint32_t next = 0;
    for (int len = 1; len <= 16; ++len) {
        for (size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s] == len) code.code[s] = next++;
        }
        next <<= 1;
    }
    return code;
}

void Code::Put(BitWriter* pOut, int symbol) const {
    // The first bit of the code goes out first.
    const int length = len[static_cast<size_t>(symbol)];
    // BitWriter::Put sends the lowest bit first, so the code is passed one bit at a time from its
    // top. A symbol of length 0 writes nothing at all.
    for (int b = length - 1; b >= 0; --b) pOut->Put((code[static_cast<size_t>(symbol)] >> b) & 1u, 1);
}

// Unused symbols keep length 0. If the tree gets deeper than maxLen, the weights are flattened and
// the tree is built again.
std::vector<uint8_t> LengthsFor(const std::vector<uint32_t>& counts, int maxLen) {
    std::vector<uint32_t> work(counts);
    std::vector<uint8_t> lengths(counts.size(), 0);
    for (;;) {
        std::vector<size_t> used;
        for (size_t s = 0; s < work.size(); ++s) {
            if (work[s] > 0) used.push_back(s);
        }
        if (used.empty()) return lengths;
        // A lone symbol would be the root at depth 0 and take no bits, so it is given one bit.
        if (used.size() == 1) {
            lengths[used[0]] = 1;
            return lengths;
        }
        // Huffman tree over (weight, node); parents recorded to measure depths.
        using Item = std::pair<uint64_t, size_t>;
        // The smallest weight comes out first, and equal weights are ordered by node number, so
        // the same counts give the same lengths.
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
        std::vector<size_t> parent(used.size() * 2, 0);
        for (size_t i = 0; i < used.size(); ++i) heap.push({work[used[i]], i});
        size_t next = used.size();
        while (heap.size() > 1) {
            const Item a = heap.top(); heap.pop();
            const Item b = heap.top(); heap.pop();
            parent[a.second] = parent[b.second] = next;
            heap.push({a.first + b.first, next++});
        }
        const size_t root = next - 1;
        int deepest = 0;
        for (size_t i = 0; i < used.size(); ++i) {
            int depth = 0;
            for (size_t n = i; n != root; n = parent[n]) ++depth;
            lengths[used[i]] = static_cast<uint8_t>(depth);
            deepest = std::max(deepest, depth);
        }
        if (deepest <= maxLen) return lengths;
        // Halving brings the weights closer together and so makes the tree flatter. Rounding up
        // keeps a used symbol at 1 or more; at 0 it would lose its code.
        for (uint32_t& c : work) {
            if (c > 0) c = (c + 1) / 2;
        }
    }
}

void PutLengthSets(BitWriter* pOut, const std::vector<std::vector<uint8_t>>& sets) {
    const std::vector<int> symbols = LengthSymbols(sets);
    // LengthSymbols yields 0-18, so the last two of the 21 counts stay zero and are written as
    // part of a zero run.
    std::vector<uint32_t> counts(21, 0);
    for (int s : symbols) ++counts[static_cast<size_t>(s)];
    const std::vector<uint8_t> preLengths = LengthsFor(counts, 16);
    PutPreCode(pOut, preLengths);
    const Code pre = MakeCode(preLengths);
    for (int s : symbols) pre.Put(pOut, s);
}

namespace {

// Header fields, then the body; the packed size is patched in once known.
BitWriter BlockHeader(int type, bool last, size_t unpacked) {
    BitWriter out;
    out.Put(static_cast<uint32_t>(type), 4);
    out.Put(last ? 1 : 0, 1);
    // The unpacked size has 20 bits, so a block must hold fewer than 1048576 bytes.
    out.Put(static_cast<uint32_t>(unpacked), 20);
    out.Put(0, 20);
    return out;
}

Bytes FinishBlock(BitWriter* pOut) {
    pOut->Align();
    // The packed size starts at bit 4 + 1 + 20 = 25, and it counts the header too. This relies on
    // the block being alone in its BitWriter from bit 0.
    pOut->Patch(25, static_cast<uint32_t>(pOut->Data().size()), 20);
    return pOut->Data();
}

void PutLZBody(BitWriter* pOut, const std::vector<LZToken>& tokens, const LZOptions& options) {
    const int mode = options.mode;
    const size_t setSize = kLit + kDist0 + kDist1 + (mode == 3 ? kDist2 : 0);
    pOut->Put(static_cast<uint32_t>(mode), 2);
    std::vector<std::vector<uint8_t>> sets;
    if (options.defaultSet) {
        // A set count of 0 tells that the default lengths apply and that no sets follow.
        pOut->Put(0, 6);
        sets.push_back(DefaultLengths(options.windowForDefault));
    } else {
        // Fit one set to the tokens of each part between NEXT_SET tokens.
        std::vector<std::vector<uint32_t>> counts(1, std::vector<uint32_t>(setSize, 0));
        // This pass has to count just what the writing pass below sends, with the same set in
        // force for each token.
        for (const LZToken& t : tokens) {
            std::vector<uint32_t>& c = counts.back();
            if (t.kind == LZToken::LITERAL) ++c[t.value];
            if (t.kind == LZToken::DELTA) ++c[287];
            if (t.kind == LZToken::NEXT_SET) {
                // The move itself is still written with the old set, so it is counted there before
                // a new part begins.
                ++c[256];
                counts.emplace_back(setSize, 0);
            }
            if (t.kind == LZToken::MATCH) {
                ++c[static_cast<size_t>(LengthSymbol(t.length))];
                uint32_t extra;
                int bits;
                const int d = DistanceSymbol(t.value, &extra, &bits);
                const size_t base = kLit + (DistanceTable(mode, t.length) == 0 ? 0
                                  : DistanceTable(mode, t.length) == 1 ? kDist0 : kDist0 + kDist1);
                ++c[base + static_cast<size_t>(d)];
            }
        }
        while (static_cast<int>(counts.size()) < options.setCount) counts.emplace_back(setSize, 0);
        // Each alphabet gets a Huffman code of its own. A part without tokens, such as one added
        // to reach setCount, yields zero lengths throughout.
        for (const std::vector<uint32_t>& c : counts) {
            std::vector<uint8_t> set;
            const size_t parts[4][2] = {{0, kLit}, {kLit, kDist0}, {kLit + kDist0, kDist1},
                                        {kLit + kDist0 + kDist1, kDist2}};
            for (int p = 0; p < (mode == 3 ? 4 : 3); ++p) {
                std::vector<uint32_t> part(c.begin() + static_cast<long>(parts[p][0]),
                                           c.begin() + static_cast<long>(parts[p][0] + parts[p][1]));
                const std::vector<uint8_t> lengths = LengthsFor(part, 16);
                set.insert(set.end(), lengths.begin(), lengths.end());
            }
            sets.push_back(set);
        }
        // The count has 6 bits, so at most 63 sets fit.
        pOut->Put(static_cast<uint32_t>(sets.size()), 6);
        PutLengthSets(pOut, sets);
    }
    size_t setIndex = 0;
    auto codes = [&](size_t index, Code* pLit, Code* pDist) {
        const std::vector<uint8_t>& set = sets[index];
        *pLit = MakeCode(std::vector<uint8_t>(set.begin(), set.begin() + kLit));
        pDist[0] = MakeCode(std::vector<uint8_t>(set.begin() + kLit, set.begin() + kLit + kDist0));
        pDist[1] = MakeCode(std::vector<uint8_t>(set.begin() + kLit + kDist0,
                                                 set.begin() + kLit + kDist0 + kDist1));
        if (set.size() > setSize - (mode == 3 ? kDist2 : 0) && mode == 3) {
            pDist[2] = MakeCode(std::vector<uint8_t>(set.begin() + kLit + kDist0 + kDist1, set.end()));
        }
    };
    Code lit;
    Code dist[3];
    codes(0, &lit, dist);
    for (const LZToken& t : tokens) {
        switch (t.kind) {
        case LZToken::LITERAL: lit.Put(pOut, static_cast<int>(t.value)); break;
        case LZToken::DELTA:
            lit.Put(pOut, 287);
            pOut->Put(t.value, 3);
            break;
        case LZToken::NEXT_SET:
            lit.Put(pOut, 256);
            // When no further set exists, the current codes stay in use.
            if (++setIndex < sets.size()) codes(setIndex, &lit, dist);
            break;
        case LZToken::MATCH: {
            PutLength(pOut, lit, t.length);
            uint32_t extra;
            int bits;
            const int d = DistanceSymbol(t.value, &extra, &bits);
            dist[DistanceTable(mode, t.length)].Put(pOut, d);
            pOut->Put(extra, bits);
            break;
        }
        }
    }
}

}  // namespace

Bytes StoredBlock(const Bytes& data, bool last) {
    BitWriter out = BlockHeader(BLOCK_STORED, last, data.size());
    // The header takes 45 bits, so the aligned data starts at byte 6, and 100 bytes of data make a
    // packed size of 106.
    out.PutBytes(data);
    return FinishBlock(&out);
}

Bytes LZBlock(const std::vector<LZToken>& tokens, size_t unpacked, bool last, uint32_t windowBits,
              const LZOptions& options) {
    BitWriter out = BlockHeader(BLOCK_LZ, last, unpacked);
    out.Put(windowBits, 5);
    PutLZBody(&out, tokens, options);
    return FinishBlock(&out);
}

namespace {

// Suffix array of text + a sentinel smaller than every byte: prefix doubling
// with two counting-sort passes per round.
std::vector<uint32_t> SuffixArray(const Bytes& text) {
    const size_t n = text.size() + 1;
    std::vector<uint32_t> sa(n), rank(n), tmp(n), second(n);
    // The sentinel gets rank 0 and bytes get 1-256, which makes 257 classes at the start.
    for (size_t i = 0; i < n; ++i) rank[i] = i + 1 < n ? text[i] + 1u : 0u;
    size_t classes = 257;
    auto countingSort = [&](const std::vector<uint32_t>& order, std::vector<uint32_t>* pOut) {
        std::vector<uint32_t> count(std::max(classes, n) + 1, 0);
        // Counting one slot higher makes count[r], after the running sum, the first free place for
        // rank r. Equal ranks keep the order they come in, and the second pass depends on that.
        for (uint32_t i : order) ++count[rank[i] + 1];
        for (size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
        for (uint32_t i : order) (*pOut)[count[rank[i]]++] = i;
    };
    std::vector<uint32_t> identity(n);
    std::iota(identity.begin(), identity.end(), 0u);
    countingSort(identity, &sa);
    for (size_t k = 1;; k <<= 1) {
        // Order by the rank k positions further on (suffixes that run out first), then by rank.
        size_t p = 0;
        // Suffixes that start in the last k positions have nothing k further on, so they sort
        // ahead of the others.
        for (size_t i = n - std::min(k, n); i < n; ++i) second[p++] = static_cast<uint32_t>(i);
        for (uint32_t i : sa) {
            if (i >= k) second[p++] = static_cast<uint32_t>(i - k);
        }
        countingSort(second, &sa);
        auto key2 = [&](uint32_t i) { return i + k < n ? static_cast<int64_t>(rank[i + k]) : -1; };
        // New ranks go to tmp because the comparisons still read the old ones.
        tmp[sa[0]] = 0;
        for (size_t i = 1; i < n; ++i) {
            const bool same = rank[sa[i]] == rank[sa[i - 1]] && key2(sa[i]) == key2(sa[i - 1]);
            tmp[sa[i]] = tmp[sa[i - 1]] + (same ? 0 : 1);
        }
        rank.swap(tmp);
        classes = rank[sa[n - 1]] + 1;
        // Done once all ranks differ. The sentinel makes every suffix unique, so this point is
        // reached.
        if (classes == n) break;
    }
    return sa;
}

// Transformed column as symbols 0-257 (run digits, moved bytes, the origin).
std::vector<int> BwtSymbols(const Bytes& text) {
    // For each suffix in sorted order, the byte before it is coded by its place in a move-to-front
    // list. The text "aab" gives 99 for b, 257 for the origin, 99 for a, which b has pushed down
    // one place, and 0 for a run of one.
    const std::vector<uint32_t> sa = SuffixArray(text);
    uint8_t list[256];
    for (int i = 0; i < 256; ++i) list[i] = static_cast<uint8_t>(i);
    std::vector<int> symbols;
    size_t run = 0;
    auto flush = [&]() {
        for (int d : Bijective(run)) symbols.push_back(d == 1 ? 0 : 1);
        run = 0;
    };
    for (uint32_t start : sa) {
        if (start == 0) {
            // The suffix at 0 has no byte before it, so its row is marked with the origin symbol.
            // The pending run must go out first to keep its place in the column.
            flush();
            symbols.push_back(257);
            continue;
        }
        const uint8_t b = text[start - 1];
        int pos = 0;
        while (list[pos] != b) ++pos;
        if (pos == 0) {
            ++run;
            continue;
        }
        flush();
        // Symbols 0 and 1 are taken by the run digits, so places 1-255 become 2-256.
        symbols.push_back(pos + 1);
        memmove(list + 1, list, static_cast<size_t>(pos));
        list[0] = b;
    }
    flush();
    return symbols;
}

}  // namespace

Bytes BwtBlock(const Bytes& data, bool last, int tableCount, uint8_t add) {
    Bytes text(data);
    // The bytes are lowered by add before the transform, and the value is stored in the block so
    // that it can be added back.
    for (uint8_t& b : text) b = static_cast<uint8_t>(b - add);
    const std::vector<int> symbols = BwtSymbols(text);
    const size_t groups = (symbols.size() + 49) / 50;
    std::vector<std::vector<uint32_t>> counts(static_cast<size_t>(tableCount), std::vector<uint32_t>(258, 0));
    // Groups of 50 symbols take the tables in turn, and the writing loop below must assign them in
    // the same way. tableCount must be 1 to 7: it is a divisor here, has 3 bits in the block and
    // indexes a list of seven.
    for (size_t i = 0; i < symbols.size(); ++i) ++counts[(i / 50) % static_cast<size_t>(tableCount)][static_cast<size_t>(symbols[i])];
    BitWriter out = BlockHeader(BLOCK_BWT, last, data.size());
    out.Put(add, 8);
    out.Put(static_cast<uint32_t>(tableCount), 3);
    std::vector<Code> codes;
    for (const std::vector<uint32_t>& c : counts) {
        const std::vector<uint8_t> lengths = LengthsFor(c, 16);
        PutLengthSets(&out, {lengths});
        codes.push_back(MakeCode(lengths));
    }
    out.Align();
    uint8_t tableList[7] = {0, 1, 2, 3, 4, 5, 6};
    for (size_t g = 0; g < groups; ++g) {
        const uint8_t table = static_cast<uint8_t>(g % static_cast<size_t>(tableCount));
        int pos = 0;
        while (tableList[pos] != table) ++pos;
        // The table's place in a move-to-front list goes out as that many ones and a zero. With
        // three tables, the first four groups write 0, 10, 110 and 110.
        for (int i = 0; i < pos; ++i) out.Put(1, 1);
        out.Put(0, 1);
        memmove(tableList + 1, tableList, static_cast<size_t>(pos));
        tableList[0] = table;
        for (size_t i = g * 50; i < std::min(symbols.size(), g * 50 + 50); ++i) codes[table].Put(&out, symbols[i]);
    }
    return FinishBlock(&out);
}

// Greedy matching over hash chains of three-byte strings. Tokens cover start to end, while the
// bytes from windowStart to start serve just as match sources.
std::vector<LZToken> LZTokens(const Bytes& data, size_t windowStart, size_t start, size_t end) {
    const size_t kHashSize = 1u << 16;
    const int kChain = 16;
    std::vector<int64_t> head(kHashSize, -1);
    std::vector<int64_t> prev(end - windowStart, -1);
    auto hash = [&](size_t i) {
        return ((data[i] << 8) ^ (data[i + 1] << 4) ^ data[i + 2]) & (kHashSize - 1);
    };
    auto insert = [&](size_t i) {
        // The last two positions have no three bytes left to hash.
        if (i + 2 >= end) return;
        const size_t h = hash(i);
        prev[i - windowStart] = head[h];
        head[h] = static_cast<int64_t>(i);
    };
    for (size_t i = windowStart; i < start; ++i) insert(i);
    std::vector<LZToken> tokens;
    size_t i = start;
    while (i < end) {
        size_t bestLen = 0, bestDist = 0;
        if (i + 2 < end) {
            int64_t candidate = head[hash(i)];
            // The chain runs from the nearest position to the farthest and ends at -1. The limit
            // of 16 steps bounds the time spent on repetitive data.
            for (int c = 0; c < kChain && candidate >= static_cast<int64_t>(windowStart); ++c) {
                const size_t from = static_cast<size_t>(candidate);
                // The bytes are compared in full, as different strings can share a hash. A match
                // may run into the bytes it produces: "aaaa" becomes a literal and a match of
                // length 3 at distance 1. The cap of 32000 stays below the longest length that
                // PutLength can write.
                size_t len = 0;
                while (i + len < end && len < 32000 && data[from + len] == data[i + len]) ++len;
                // A tie keeps the earlier candidate, which is the nearer one.
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = i - from;
                }
                candidate = prev[from - windowStart];
            }
        }
        if (bestLen >= 3) {
            tokens.push_back({LZToken::MATCH, static_cast<uint32_t>(bestDist), static_cast<uint32_t>(bestLen)});
            // Positions inside the match are entered too, so that later matches can start there.
            for (size_t k = 0; k < bestLen; ++k) insert(i + k);
            i += bestLen;
        } else {
            tokens.push_back({LZToken::LITERAL, data[i], 0});
            insert(i);
            ++i;
        }
    }
    return tokens;
}

uint32_t Crc32(const Bytes& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : data) {
        crc ^= b;
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, which applies
        // the polynomial without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

Bytes ChainStream(const ArchiveLayout& layout, int chain) {
    Bytes stream;
    for (const EntrySpec& e : layout.entries) {
        // Entries with attribute bit 0 set add nothing to the stream. Archive must skip the same
        // ones when it works out positions.
        if (e.chain != chain || (e.attributes & 1)) continue;
        Bytes record(11, 0);
        // The 11-byte record stays zero but for the length of the filler that follows it.
        SetLE(&record, 4, e.localExtra, 2);
        stream.insert(stream.end(), record.begin(), record.end());
        stream.insert(stream.end(), e.localExtra, 0xAA);
        stream.insert(stream.end(), e.data.begin(), e.data.end());
    }
    return stream;
}

namespace {

Bytes ChainBlocks(const Bytes& stream, const std::vector<BlockPlan>& plan) {
    Bytes out;
    size_t pos = 0;
    size_t windowStart = 0;
    const std::vector<BlockPlan> steps = plan.empty() ? std::vector<BlockPlan>{{BLOCK_STORED, 0}} : plan;
    for (size_t b = 0; b < steps.size(); ++b) {
        const bool last = b + 1 == steps.size();
        // The last block takes all that remains, whatever its planned size, and so does a size of
        // 0 earlier on. With 100 bytes and sizes 30, 0 and 40, the blocks hold 30, 70 and 0 bytes.
        const size_t size = last || steps[b].size == 0 ? stream.size() - pos
                                                       : std::min(steps[b].size, stream.size() - pos);
        const Bytes part(stream.begin() + static_cast<long>(pos), stream.begin() + static_cast<long>(pos + size));
        Bytes block;
        if (steps[b].type == BLOCK_LZ) {
            // The first block has no history before it, so its window bits are written as 0.
            const uint32_t bits = b == 0 ? 0 : steps[b].windowBits;
            if (b > 0) {
                const size_t keep = kHistory[bits & 3][bits >> 2];
                // The window start moves forward and not back, so history dropped by one block is
                // not used by a later one.
                windowStart = std::max(windowStart, pos > keep ? pos - keep : 0);
            }
            LZOptions options;
            block = LZBlock(LZTokens(stream, windowStart, pos, pos + size), size, last, bits, options);
        } else {
            // Together with the block itself, the history kept makes up 524288 bytes: a block of
            // 1000 leaves 523288 before it. The last block, or one of that size or more, keeps
            // none.
            const size_t keep = last || size >= kMaxHistory ? 0 : kMaxHistory - size;
            windowStart = std::max(windowStart, pos > keep ? pos - keep : 0);
            if (keep == 0) windowStart = pos;
            block = steps[b].type == BLOCK_STORED ? StoredBlock(part, last)
                                                  : BwtBlock(part, last, steps[b].tables, 0x11);
        }
        out.insert(out.end(), block.begin(), block.end());
        pos += size;
    }
    return out;
}

Bytes EntryRecord(const EntrySpec& e, uint32_t chainOffset, uint32_t streamPos) {
    Bytes r;
    PutLE(&r, e.version, 2);
    PutLE(&r, 0, 2);
    PutLE(&r, chainOffset, 4);
    PutLE(&r, 0, 2);
    // One byte holds this length, so the second text can have at most 255 bytes.
    r.push_back(static_cast<uint8_t>(e.secondText.size()));
    r.push_back(e.attributes);
    // A negative override means that the real value is used, here and for the size.
    PutLE(&r, e.posOverride >= 0 ? static_cast<uint32_t>(e.posOverride) : streamPos, 4);
    const Bytes& output = e.output.empty() ? e.data : e.output;
    PutLE(&r, e.sizeOverride >= 0 ? static_cast<uint32_t>(e.sizeOverride) : static_cast<uint32_t>(output.size()), 4);
    // Flipping one bit is sure to give a value that differs from the right one.
    PutLE(&r, Crc32(output) ^ (e.wrongCrc ? 1u : 0u), 4);
    PutLE(&r, static_cast<uint32_t>(e.extra.size()), 2);
    PutLE(&r, static_cast<uint32_t>(e.name.size()), 2);
    PutLE(&r, 0x12345678, 4);
    PutLE(&r, 0x9ABCDEF0, 4);
    PutLE(&r, 0, 2);
    r.insert(r.end(), e.name.begin(), e.name.end());
    r.insert(r.end(), e.secondText.begin(), e.secondText.end());
    r.insert(r.end(), e.extra.begin(), e.extra.end());
    // The fixed part is 38 bytes with the check at 36. It covers the name, second text and extra
    // as well, so it has to come after them.
    SetLE(&r, 36, Check16(r, 36) ^ (e.wrongCheck ? 1u : 0u), 2);
    return r;
}

Bytes DirectoryBlock(const Bytes& body, bool compress) {
    BitWriter out;
    for (char c : std::string("IMPDE")) out.Put(static_cast<uint8_t>(c), 8);
    out.Put(0, 8);
    // These five bits stand where BlockHeader puts the 4-bit type and the last flag, so the flag
    // is 0 here.
    out.Put(compress ? 1 : 0, 5);
    out.Put(static_cast<uint32_t>(body.size()), 20);
    out.Put(0, 20);
    if (compress) {
        out.Put(0, 5);
        std::vector<LZToken> tokens;
        // The body is sent as literals alone, so no distance code is needed and the default set
        // can write all of it.
        for (uint8_t b : body) tokens.push_back({LZToken::LITERAL, b, 0});
        LZOptions options;
        options.mode = 1;
        options.defaultSet = true;
        options.windowForDefault = body.size();
        PutLZBody(&out, tokens, options);
    } else {
        out.PutBytes(body);
    }
    out.Align();
    // The six tag bytes take 48 bits, which shifts the size field from bit 25 to 73. The size
    // leaves the tag out.
    out.Patch(48 + 25, static_cast<uint32_t>(out.Data().size() - 6), 20);
    return out.Data();
}

}  // namespace

Bytes Archive(const ArchiveLayout& layout) {
    Bytes file(layout.junk);
    // Offsets stored in the file count from the header at h, not from the start of the junk.
    const size_t h = file.size();
    file.resize(h + 42, 0);
    if (layout.hasComment) {
        SetLE(&file, h + 16, static_cast<uint32_t>(file.size() - h), 4);
        const Bytes text(layout.comment.begin(), layout.comment.end());
        PutLE(&file, static_cast<uint32_t>(text.size()), 2);
        PutLE(&file, Crc32(text) & 0xFFFF, 2);
        file.insert(file.end(), text.begin(), text.end());
    }
    std::vector<uint32_t> chainOffsets;
    // There is at least one chain, and enough of them to include the highest one an entry names. A
    // chain without a plan becomes one stored block.
    size_t chainCount = std::max<size_t>(layout.chains.size(), 1);
    for (const EntrySpec& e : layout.entries) chainCount = std::max(chainCount, static_cast<size_t>(e.chain) + 1);
    for (size_t c = 0; c < chainCount; ++c) {
        chainOffsets.push_back(static_cast<uint32_t>(file.size() - h));
        for (char ch : std::string("CHAIN\n")) file.push_back(static_cast<uint8_t>(ch));
        const Bytes blocks = ChainBlocks(ChainStream(layout, static_cast<int>(c)),
                                         c < layout.chains.size() ? layout.chains[c] : std::vector<BlockPlan>{});
        file.insert(file.end(), blocks.begin(), blocks.end());
    }
    SetLE(&file, h + 4, static_cast<uint32_t>(file.size() - h), 4);
    std::vector<uint32_t> streamPos(chainOffsets.size(), 0);
    Bytes body;
    for (const EntrySpec& e : layout.entries) {
        const uint32_t pos = streamPos[static_cast<size_t>(e.chain)];
        // The advance must equal what ChainStream adds for the entry. A skipped entry records the
        // current position and does not move it.
        if (!(e.attributes & 1)) {
            streamPos[static_cast<size_t>(e.chain)] += static_cast<uint32_t>(11 + e.localExtra + e.data.size());
        }
        const Bytes record = EntryRecord(e, chainOffsets[static_cast<size_t>(e.chain)], pos);
        // A record is not split between blocks. One that is larger than the limit gets a block of
        // its own, as an empty body is not written out here.
        if (!body.empty() && body.size() + record.size() > layout.directoryBlockMax) {
            const Bytes block = DirectoryBlock(body, layout.compressDirectory);
            file.insert(file.end(), block.begin(), block.end());
            body.clear();
        }
        body.insert(body.end(), record.begin(), record.end());
    }
    // Runs even without entries, so the directory has at least one block.
    const Bytes block = DirectoryBlock(body, layout.compressDirectory);
    file.insert(file.end(), block.begin(), block.end());
    const char magic[4] = {'I', 'M', 'P', '\n'};
    memcpy(&file[h], magic, 4);
    const int32_t count = layout.overrideEntryCount ? layout.entryCount
                                                  : static_cast<int32_t>(layout.entries.size());
    SetLE(&file, h + 8, static_cast<uint32_t>(count), 4);
    SetLE(&file, h + 38, layout.flags, 2);
    Bytes header(file.begin() + static_cast<long>(h), file.begin() + static_cast<long>(h + 42));
    // This must be the last change to the header, since the check covers all 42 bytes with its own
    // field taken as zero.
    SetLE(&file, h + 40, Check16(header, 40) ^ (layout.wrongHeaderCheck ? 1u : 0u), 2);
    return file;
}

}  // namespace imptest
