/*
 * Gives disk streams, files being written and memory blocks one interface for reading, seeking and
 * closing. m_DiskFile selects the branch in Read, Seek and Eof, and LoadToMemory moves an open
 * file from one branch to the other. Each way of opening first passes through ReleaseStreams,
 * which commits a pending write and frees what was held, so an object can be reused without an
 * explicit Close.
 */
#include "engine/files/zk_file.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "host/fs/fs.h"

ZKFile::~ZKFile() { ZKFile::Release(); }

void ZKFile::Release() { m_LastCloseOk = ReleaseStreams(); }

// Leaves m_DiskFile and m_WriteMode alone; the cleared pointers are what make later reads return 0
// and Eof return 1.
bool ZKFile::ReleaseStreams() {
    bool ok = true;
    if (m_pWriter) {
        // After a failed write the short circuit skips Commit, so incomplete data does not replace
        // the target.
        ok = !m_WriteFailed && m_pWriter->Commit();
        if (!ok) GetLog()->Error("ZKFile::Close() Can't write file %s.", m_Name.c_str());
        delete m_pWriter;
        m_pWriter = nullptr;
    } else if (m_FilePtr) {
        // Reached for read streams only; in write mode m_FilePtr belongs to m_pWriter and must not
        // be closed here.
        fclose(m_FilePtr);
    }
    m_FilePtr = nullptr;
    // The flag has to be tested before it is cleared, or a viewed block would be freed under its
    // owner.
    if (!m_bViewOnly) free(m_MemPtr);
    m_bViewOnly = false;
    m_MemPtr = nullptr;
    m_FileSize = 0;
    m_FilePos = 0;
    m_WriteFailed = false;
    return ok;
}

void ZKFile::Serialize() {
    GetLog()->Info("SERIALIZE::ZKFile: DiskFile - %s, WriteMode - %s, FilePos - %d, FileSize - %d, "
                   "FilePtr - 0x%lX, MemPtr - 0x%lX",
                   m_DiskFile ? "Yes" : "No", m_WriteMode ? "Yes" : "No", m_FilePos, m_FileSize,
                   static_cast<unsigned long>(reinterpret_cast<uintptr_t>(m_FilePtr)),
                   static_cast<unsigned long>(reinterpret_cast<uintptr_t>(m_MemPtr)));
}

bool ZKFile::OpenDisk(const std::string& name, int mode) {
    ReleaseStreams();
    m_Name = name;
    m_WriteRefusal.clear();
    const bool writing = mode == ZK_FILE_WRITE;
    FILE* pStream = nullptr;
    if (writing) {
        m_pWriter = new host::AtomicFile;
        if (m_pWriter->Open(name)) {
            pStream = m_pWriter->Stream();
        } else {
            m_WriteRefusal = m_pWriter->Reason();
            delete m_pWriter;
            m_pWriter = nullptr;
        }
    } else {
        pStream = host::OpenFile(name, "rb");
    }
    if (!pStream) return false;
    fseek(pStream, 0, SEEK_END);
    const long size = ftell(pStream);
    fseek(pStream, 0, SEEK_SET);
    // Sizes and positions are kept as int, which sets the limit.
    if (size < 0 || size > INT_MAX) {
        GetLog()->Error("ZKFile::OpenDisk() File %s is too large.", name.c_str());
        // m_FilePtr is not set yet, so ReleaseStreams could not clean up this stream later. The
        // writer is abandoned, not committed, to keep the target as it is.
        if (m_pWriter) {
            m_pWriter->Abandon();
            delete m_pWriter;
            m_pWriter = nullptr;
        } else {
            fclose(pStream);
        }
        return false;
    }
    m_FilePtr = pStream;
    m_FileSize = static_cast<int>(size);
    m_FilePos = 0;
    m_DiskFile = 1;
    m_WriteMode = writing ? 1 : 0;
    return true;
}

// The old contents are freed first, so pBlock must not be the block this file already owns. A
// negative size counts as 0.
void ZKFile::AttachMemory(void* pBlock, int size) {
    ReleaseStreams();
    m_MemPtr = pBlock;
    m_FileSize = size < 0 ? 0 : size;
    m_FilePos = 0;
    m_DiskFile = 0;
    m_WriteMode = 0;
}

void ZKFile::AttachView(const void* pBlock, int size) {
    AttachMemory(const_cast<void*>(pBlock), size);
    // Set after AttachMemory, whose ReleaseStreams clears the flag; set earlier, it would also
    // keep the previous owned block from being freed.
    m_bViewOnly = true;
}

// Copies before releasing anything: pData may point into the current block, and on failure the
// current file stays open.
bool ZKFile::OpenMemoryCopy(const void* pData, int size) {
    if (size < 0) return false;
    void* pBlock = malloc(size > 0 ? static_cast<size_t>(size) : 1);
    if (!pBlock) return false;
    if (size > 0) memcpy(pBlock, pData, static_cast<size_t>(size));
    AttachMemory(pBlock, size);
    return true;
}

// On disk the C stream tracks the position and m_FilePos changes only with Seek; in memory
// m_FilePos is the position. With 10 bytes, position 7 and a request for 5, it copies 3 and stops
// at 10.
int ZKFile::Read(void* pDst, unsigned size) {
    if (m_DiskFile) {
        if (!m_FilePtr || m_WriteMode) return 0;
        return static_cast<int>(fread(pDst, 1, size, m_FilePtr));
    }
    if (!m_MemPtr || m_FilePos < 0 || m_FilePos >= m_FileSize) return 0;
    const unsigned left = static_cast<unsigned>(m_FileSize - m_FilePos);
    const unsigned count = size < left ? size : left;
    memcpy(pDst, static_cast<const char*>(m_MemPtr) + m_FilePos, count);
    m_FilePos += static_cast<int>(count);
    return static_cast<int>(count);
}

void ZKFile::Write(const void* pData, int size) {
    if (!m_WriteMode || !m_DiskFile || !m_pWriter || size <= 0) return;
    // The failure is remembered until release; a later successful write does not clear it.
    if (!m_pWriter->Write(pData, static_cast<size_t>(size))) m_WriteFailed = true;
}

int ZKFile::Seek(int origin, int offset) {
    if (m_DiskFile) {
        if (!m_FilePtr) return 0;
        const int whence = origin == ZK_SEEK_BEGIN ? SEEK_SET
                         : origin == ZK_SEEK_CURRENT ? SEEK_CUR
                         : origin == ZK_SEEK_END ? SEEK_END : -1;
        // An unknown origin moves nothing, on disk or in memory.
        if (whence < 0) return m_FilePos;
        fseek(m_FilePtr, offset, whence);
        const long pos = ftell(m_FilePtr);
        m_FilePos = pos < 0 || pos > INT_MAX ? m_FilePos : static_cast<int>(pos);
        return m_FilePos;
    }
    if (!m_MemPtr) return 0;
    // 64-bit sums: a position that would overflow is pinned past the end.
    long long pos = m_FilePos;
    if (origin == ZK_SEEK_BEGIN) {
        pos = offset;
    } else if (origin == ZK_SEEK_CURRENT) {
        pos += offset;
    } else if (origin == ZK_SEEK_END) {
        // With 100 bytes, an offset of 10 from the end gives 90 here, while the disk branch would
        // go to 110.
        pos = static_cast<long long>(m_FileSize) - offset;
    }
    if (pos > INT_MAX) pos = INT_MAX;
    if (pos < INT_MIN) pos = INT_MIN;
    m_FilePos = static_cast<int>(pos);
    return m_FilePos;
}

int ZKFile::Eof() const {
    // The stream reports its end only after a read has run into it; a memory file does so as soon
    // as the position reaches the size.
    if (m_DiskFile) return !m_FilePtr || feof(m_FilePtr) ? 1 : 0;
    // A position before the block also counts as the end, so read loops stop.
    return m_MemPtr && m_FilePos >= 0 && m_FilePos < m_FileSize ? 0 : 1;
}

bool ZKFile::Close() {
    Release();
    return m_LastCloseOk;
}

void ZKFile::LoadToMemory() {
    if (!m_DiskFile || !m_FilePtr || m_WriteMode) return;
    // At least one byte, so an empty file still has a block and counts as open.
    const size_t capacity = m_FileSize > 0 ? static_cast<size_t>(m_FileSize) : 1;
    void* pBlock = malloc(capacity);
    // On failure the disk file stays open and readable as before.
    if (!pBlock) {
        GetLog()->Error("Can't allocate %d bytes of memory", m_FileSize);
        return;
    }
    // From the stream's position on; the size becomes what was actually read, so
    // the block never holds bytes that did not come from the file.
    const size_t got = fread(pBlock, 1, static_cast<size_t>(m_FileSize), m_FilePtr);
    fclose(m_FilePtr);
    m_FilePtr = nullptr;
    m_MemPtr = pBlock;
    m_FileSize = static_cast<int>(got);
    // Switches Read, Seek and Eof to the block. ReleaseStreams owns it from here, as m_bViewOnly
    // was cleared when the file was opened.
    m_DiskFile = 0;
}
