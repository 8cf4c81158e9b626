/*
 * Finds one named entry in an IMP archive and returns its unpacked bytes in a malloc'd block. A
 * file or a memory buffer is wrapped in an imp::Source; Extraction then locates the header, walks
 * the directory block by block until the name matches, and decodes the chain of blocks that holds
 * the entry. Offsets in the header and the entries count from the header position m_H, which is
 * not 0 when other bytes precede the archive. Bit-level decoding is left to imp::ChainDecoder and
 * imp::DecodeDirectoryBlock, and their error codes are passed up unchanged.
 */
#include "engine/files/zk_imp.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/files/zk_imp_decode.h"
#include "host/fs/fs.h"

namespace {

const size_t kHeaderSize = 42;
const uint64_t kMinArchiveSize = 44;
const size_t kMagicSearch = 32768;
const size_t kEntryFixed = 38;
const size_t kMaxComment = 4175;
const unsigned kMaxVersion = 266;
// Entries above this size are refused rather than allocated.
const uint32_t kMaxEntrySize = 256u << 20;
const unsigned char kMagic[4] = {'I', 'M', 'P', '\n'};
const unsigned char kDirTag[6] = {'I', 'M', 'P', 'D', 'E', 0};

// Table for the reflected CRC-32 with polynomial 0xEDB88320. Update neither presets nor inverts
// the register, so callers start with 0xFFFFFFFF and complement the end result; this lets Check
// feed a record in three pieces.
struct CrcTable {
    uint32_t m_Table[256];
    CrcTable() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            m_Table[n] = c;
        }
    }
    uint32_t Update(uint32_t crc, const uint8_t* pData, size_t size) const {
        for (size_t i = 0; i < size; ++i) crc = m_Table[(crc ^ pData[i]) & 0xFF] ^ (crc >> 8);
        return crc;
    }
    // The 16-bit check of a record whose check field (at checkAt) counts as zero.
    uint16_t Check(const uint8_t* pData, size_t size, size_t checkAt) const {
        uint32_t crc = Update(0xFFFFFFFFu, pData, checkAt);
        const uint8_t zero[2] = {0, 0};
        crc = Update(crc, zero, 2);
        crc = Update(crc, pData + checkAt + 2, size - checkAt - 2);
        return static_cast<uint16_t>(~crc);
    }
};

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool SameNameIgnoringCase(const uint8_t* pStored, size_t storedLen, const char* pWanted) {
    if (strlen(pWanted) != storedLen) return false;
    for (size_t i = 0; i < storedLen; ++i) {
        const unsigned char a = pStored[i], b = static_cast<unsigned char>(pWanted[i]);
        const unsigned char la = a >= 'A' && a <= 'Z' ? a + 32 : a;
        const unsigned char lb = b >= 'A' && b <= 'Z' ? b + 32 : b;
        if (la != lb) return false;
    }
    return true;
}

// m_pName points into Extraction::m_Block, so it is valid only until NextEntry loads another
// directory block.
struct Entry {
    unsigned m_Version;
    uint32_t m_ChainOffset;
    uint8_t m_Attributes;
    uint32_t m_StreamPos;
    uint32_t m_Size;
    uint32_t m_Crc;
    const uint8_t* m_pName;
    size_t m_NameLen;
};

// Collects one entry's bytes from the chain's stream as the blocks come out.
class EntrySink {
public:
    EntrySink(uint64_t streamPos, uint32_t size, uint8_t* pOut)
        : m_Pos(streamPos), m_Size(size), m_pOut(pOut) {}
    void Feed(const uint8_t* pBytes, uint64_t streamPos, size_t count);
    bool Done() const { return m_RecordGot == sizeof(m_Record) && m_OutGot == m_Size; }

private:
    uint64_t m_Pos;
    uint32_t m_Size;
    uint8_t* m_pOut;
    uint8_t m_Record[11] = {};
    size_t m_RecordGot = 0;
    uint64_t m_DataStart = 0;
    uint32_t m_OutGot = 0;
};

// Blocks must arrive in stream order without gaps, since both stages wait for one exact position
// and ignore a piece that does not hold it. An 11-byte record at m_Pos comes first, then as many
// bytes as its 16-bit field at offset 4 says, then the data: with m_Pos 100 and a field of 5, the
// data starts at 116. The counters persist between calls, so record and data may be split across
// blocks.
void EntrySink::Feed(const uint8_t* pBytes, uint64_t streamPos, size_t count) {
    const uint64_t end = streamPos + count;
    while (m_RecordGot < sizeof(m_Record)) {
        const uint64_t want = m_Pos + m_RecordGot;
        if (want < streamPos || want >= end) return;
        m_Record[m_RecordGot++] = pBytes[want - streamPos];
        if (m_RecordGot == sizeof(m_Record)) m_DataStart = m_Pos + 11 + Get16(m_Record + 4);
    }
    const uint64_t want = m_DataStart + m_OutGot;
    if (m_OutGot == m_Size || want < streamPos || want >= end) return;
    const uint64_t take = std::min<uint64_t>(end - want, m_Size - m_OutGot);
    memcpy(m_pOut + m_OutGot, pBytes + (want - streamPos), static_cast<size_t>(take));
    m_OutGot += static_cast<uint32_t>(take);
}

// Turns the 16-bit operand after an 0xE8 byte, the x86 near call, from an absolute into a relative
// value, modulo 65536. With o = 0x10 and a stored 0x0111 the result is 0x0111 - 0x11 = 0x0100. The
// operand is then skipped, so an 0xE8 inside it is not taken for another call.
void CallFilter16(uint8_t* pData, uint32_t size) {
    for (uint32_t o = 0; o + 2 < size; ++o) {
        if (pData[o] != 0xE8) continue;
        const uint32_t v = (Get16(pData + o + 1) - (o + 1)) & 0xFFFF;
        pData[o + 1] = static_cast<uint8_t>(v);
        pData[o + 2] = static_cast<uint8_t>(v >> 8);
        o += 2;
    }
}

void CallFilter32(uint8_t* pData, uint32_t size) {
    for (uint32_t o = 0; o + 4 < size; ++o) {
        if (pData[o] != 0xE8) continue;
        const int64_t v = static_cast<int32_t>(Get32(pData + o + 1));
        const int64_t here = static_cast<int64_t>(o) + 1;
        int64_t out = v;
        // Positions in 0..size - 1 become relative, and negative values down to -here take the
        // outputs this leaves free, so no two inputs collide. With size 1000 and here 100, 300
        // becomes 200, -1 becomes 900 and -100 becomes 999; values outside both ranges stay as
        // they are.
        if (v >= 0 && v < size) {
            out = v - here;
        } else if (v < 0 && v >= -here) {
            out = (static_cast<int64_t>(size) - here) - v - 1;
        }
        const uint32_t u = static_cast<uint32_t>(out);
        for (int b = 0; b < 4; ++b) pData[o + 1 + b] = static_cast<uint8_t>(u >> (8 * b));
        o += 4;
    }
}

class Extraction {
public:
    explicit Extraction(imp::Source* pSource) : m_pSource(pSource) {}
    int Run(int checkOnly, void** ppResult, const char* pFileName, int* pSize);

private:
    int FindHeader();
    int CheckComment(uint32_t offset);
    int NextEntry(Entry* pEntry);
    int Unpack(const Entry& entry, uint8_t* pOut);

    imp::Source* m_pSource;
    CrcTable m_Crc;
    uint64_t m_H = 0;
    uint8_t m_Header[kHeaderSize] = {};
    uint64_t m_NextTag = 0;
    std::vector<uint8_t> m_Block;
    size_t m_BlockPos = 0;
};

// Tries the magic at offset 0 first, then at each later offset where a whole 42-byte header still
// fits in the bytes read. The first hit wins and sets m_H.
int Extraction::FindHeader() {
    const uint64_t size = m_pSource->Size();
    if (size < kMinArchiveSize) return IMP_E_NOT_IMP;
    std::vector<uint8_t> head(kMagicSearch);
    const size_t got = m_pSource->ReadAt(0, head.data(), head.size());
    if (got < 4) return IMP_E_READ;
    bool found = memcmp(head.data(), kMagic, 4) == 0;
    for (size_t p = 1; !found && p + kHeaderSize <= got; ++p) {
        if (memcmp(head.data() + p, kMagic, 4) == 0) {
            m_H = p;
            found = true;
        }
    }
    if (!found) return IMP_E_NOT_IMP;
    if (size < m_H + kHeaderSize) return IMP_E_READ;
    return m_pSource->ReadAt(m_H, m_Header, kHeaderSize) == kHeaderSize ? IMP_OK : IMP_E_READ;
}

int Extraction::CheckComment(uint32_t offset) {
    const uint64_t pos = m_H + offset;
    uint8_t head[4];
    if (pos > m_pSource->Size() || m_pSource->ReadAt(pos, head, 4) != 4) return IMP_E_READ;
    const size_t length = std::min<size_t>(Get16(head), kMaxComment);
    std::vector<uint8_t> text(length);
    if (m_pSource->ReadAt(pos + 4, text.data(), length) != length) return IMP_E_READ;
    const uint32_t crc = ~m_Crc.Update(0xFFFFFFFFu, text.data(), length);
    return static_cast<uint16_t>(crc) == Get16(head + 2) ? IMP_OK : IMP_E_DATA;
}

int Extraction::NextEntry(Entry* pEntry) {
    // A loop rather than a single test, because a directory block may unpack to nothing. It also
    // loads the first block, as m_Block starts empty. The packed size counts from behind the
    // 6-byte tag, hence 6 + packed to reach the next tag.
    while (m_BlockPos == m_Block.size()) {
        uint8_t tag[6];
        if (m_pSource->ReadAt(m_NextTag, tag, 6) != 6) return IMP_E_READ;
        if (memcmp(tag, kDirTag, 6) != 0) return IMP_E_DIRECTORY;
        uint64_t packed = 0;
        const int result = imp::DecodeDirectoryBlock(m_pSource, m_NextTag + 6, &m_Block, &packed);
        if (result != IMP_OK) return result;
        m_BlockPos = 0;
        m_NextTag += 6 + packed;
    }
    const size_t left = m_Block.size() - m_BlockPos;
    const uint8_t* p = m_Block.data() + m_BlockPos;
    if (left < kEntryFixed) return IMP_E_DIRECTORY;
    const size_t nameLen = Get16(p + 26);
    // Besides the name, two more variable parts follow the fixed 38 bytes, with their lengths at
    // offsets 10 and 24. A name of 8, an empty part and one of 5 make 38 + 8 + 0 + 5 = 51 bytes.
    // The sum must be tested against left before the check reads that many.
    const size_t total = kEntryFixed + nameLen + p[10] + Get16(p + 24);
    if (total > left) return IMP_E_DIRECTORY;
    if (m_Crc.Check(p, total, 36) != Get16(p + 36)) return IMP_E_DIRECTORY;
    m_BlockPos += total;
    *pEntry = {static_cast<unsigned>(Get16(p) & 0xFFF), Get32(p + 4), p[11], Get32(p + 12),
               Get32(p + 16), Get32(p + 20), p + kEntryFixed, nameLen};
    return pEntry->m_Version > kMaxVersion ? IMP_E_OPEN : IMP_OK;
}

int Extraction::Unpack(const Entry& entry, uint8_t* pOut) {
    uint64_t pos = m_H + entry.m_ChainOffset + 6;
    // An entry beyond what its chain's blocks declare is refused before any of
    // them is decoded: otherwise a bad position costs the whole rest of the chain.
    if (!imp::ChainReaches(m_pSource, pos, static_cast<uint64_t>(entry.m_StreamPos) + 11 + entry.m_Size))
        return IMP_E_READ;
    imp::ChainDecoder chain(m_pSource);
    EntrySink sink(entry.m_StreamPos, entry.m_Size, pOut);
    bool last = false;
    while (!sink.Done() && !last) {
        if (pos >= m_pSource->Size()) return IMP_E_READ;
        size_t newStart = 0;
        const int result = chain.DecodeBlock(pos, &newStart, &last, &pos);
        if (result != IMP_OK) return result;
        const imp::Window& window = chain.m_Window;
        // Feed has to see the bytes before FinishBlock, which turns delta-coded regions back into
        // the form that later matches copy from.
        sink.Feed(window.m_Bytes.data() + newStart, window.m_StreamPos + newStart,
                  window.m_Len - newStart);
        chain.FinishBlock();
    }
    // ChainReaches goes by declared sizes and leaves out the record's variable part, so the chain
    // can still end before the entry is complete.
    if (!sink.Done()) return IMP_E_READ;
    if (entry.m_Attributes & 2) {
        CallFilter16(pOut, entry.m_Size);
    } else if (entry.m_Attributes & 4) {
        CallFilter32(pOut, entry.m_Size);
    }
    // The stored CRC is compared with the filtered bytes, so it is computed after the call
    // filters.
    const uint32_t crc = ~m_Crc.Update(0xFFFFFFFFu, pOut, entry.m_Size);
    if (crc != entry.m_Crc) fputs("File fails CRC error check\n", stderr);
    return IMP_OK;
}

int Extraction::Run(int checkOnly, void** ppResult, const char* pFileName, int* pSize) {
    int result = FindHeader();
    if (result != IMP_OK || checkOnly) return result;
    // The header's own check comes before its other fields are used. A checkOnly call has already
    // returned, so it needs just the magic and a complete header.
    if (m_Crc.Check(m_Header, kHeaderSize, 40) != Get16(m_Header + 40)) return IMP_E_DATA;
    const int32_t entryCount = static_cast<int32_t>(Get32(m_Header + 8));
    if (entryCount <= 0) return IMP_OK;
    if (m_Header[38] & 1) return IMP_E_FLAG0;
    if (m_Header[38] & 4) return IMP_E_FLAG2;
    const uint32_t commentOffset = Get32(m_Header + 16);
    if (commentOffset != 0 && (result = CheckComment(commentOffset)) != IMP_OK) return result;
    m_NextTag = m_H + Get32(m_Header + 4);
    if (m_NextTag >= m_pSource->Size()) return IMP_E_READ;
    for (int32_t i = 0; i < entryCount; ++i) {
        Entry entry;
        if ((result = NextEntry(&entry)) != IMP_OK) return result;
        // The first matching entry wins; entries with attribute bit 0 set are passed over whatever
        // their name.
        if ((entry.m_Attributes & 1) || !SameNameIgnoringCase(entry.m_pName, entry.m_NameLen, pFileName)) {
            continue;
        }
        if (entry.m_Size > kMaxEntrySize) return IMP_E_MEMORY;
        // An empty entry still gets a one-byte block, since a null *ppResult with IMP_OK means an
        // archive without entries.
        uint8_t* pBlock = static_cast<uint8_t*>(malloc(entry.m_Size > 0 ? entry.m_Size : 1));
        if (!pBlock) return IMP_E_MEMORY;
        result = Unpack(entry, pBlock);
        if (result != IMP_OK) {
            free(pBlock);
            return result;
        }
        *ppResult = pBlock;
        *pSize = static_cast<int>(entry.m_Size);
        return IMP_OK;
    }
    return IMP_E_OPEN;
}

int RunExtraction(imp::Source* pSource, int checkOnly, void** ppResult, const char* pFileName,
                  int* pSize) {
    // With checkOnly set the three pointers are not used and may be null. Otherwise *ppResult is
    // cleared before the archive is read, so an error leaves it null.
    if (!checkOnly) {
        if (!ppResult || !pFileName || !pSize) return IMP_E_WRITE;
        *ppResult = nullptr;
    }
    try {
        Extraction extraction(pSource);
        return extraction.Run(checkOnly, ppResult, pFileName, pSize);
    } catch (const std::bad_alloc&) {
        return IMP_E_MEMORY;
    }
}

}  // namespace

int IMPExtract(const char* pArchivePath, int checkOnly, void** ppResult, const char* pFileName,
               int* pSize) {
    FILE* pStream = host::OpenFile(pArchivePath, "rb");
    if (!pStream) return IMP_E_OPEN;
    imp::FileSource source(pStream);
    const int result = RunExtraction(&source, checkOnly, ppResult, pFileName, pSize);
    fclose(pStream);
    return result;
}

int IMPExtractMemory(const void* pArchive, size_t archiveSize, int checkOnly, void** ppResult,
                     const char* pFileName, int* pSize) {
    imp::MemorySource source(pArchive, archiveSize);
    return RunExtraction(&source, checkOnly, ppResult, pFileName, pSize);
}

// Unlike Unpack, this starts at the first block itself, with no 6 bytes to skip. maxBytes bounds
// the whole of *pStream: if it already holds 10 bytes and maxBytes is 100, at most 90 are added.
// On an error the blocks decoded so far stay in it.
int IMPDecodeChain(const void* pData, size_t size, size_t maxBytes,
                   std::vector<unsigned char>* pStream) {
    imp::MemorySource source(pData, size);
    imp::ChainDecoder chain(&source);
    uint64_t pos = 0;
    bool last = false;
    try {
        while (!last && pStream->size() < maxBytes) {
            if (pos >= size) return IMP_E_READ;
            size_t newStart = 0;
            const int result = chain.DecodeBlock(pos, &newStart, &last, &pos);
            if (result != IMP_OK) return result;
            const imp::Window& window = chain.m_Window;
            const size_t count = std::min(window.m_Len - newStart, maxBytes - pStream->size());
            pStream->insert(pStream->end(), window.m_Bytes.begin() + static_cast<long>(newStart),
                            window.m_Bytes.begin() + static_cast<long>(newStart + count));
            chain.FinishBlock();
        }
    } catch (const std::bad_alloc&) {
        return IMP_E_MEMORY;
    }
    return IMP_OK;
}
