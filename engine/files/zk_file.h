#pragma once
#include <cstdio>
#include <string>
#include "engine/core/zk_object.h"

namespace host { class AtomicFile; }

// One open file: a disk file read through a C stream, a disk file being written
// (through a temporary file that replaces the target only when every write
// succeeded), or a memory block holding a file taken out of an archive.
class ZKFile : public ZKObject {
public:
    ZKFile() = default;
    ~ZKFile() override;
    ZKFile(const ZKFile&) = delete;
    ZKFile& operator=(const ZKFile&) = delete;

    // Frees the stream or the block; a write is committed here. The two flags stay.
    void Release() override;
    void Serialize() override;

    // Bytes read: from the stream, or from the block at the current position
    // (0 when the position lies outside the block).
    int Read(void* pDst, unsigned size);
    // Only on a disk file opened for writing; a failed write makes Close fail.
    void Write(const void* pData, int size);
    // Origin ZK_SEEK_BEGIN/CURRENT/END. On disk END adds the offset to the size;
    // on a memory block END counts the offset back from the size.
    int Seek(int origin, int offset);
    int Eof() const;
    // Releases the file. False only when a write-mode file could not be saved
    // (the old file on disk is then untouched).
    bool Close();
    // Turns an open read-mode disk file into a memory file holding the bytes
    // from the stream's current position to the end; the position stays.
    void LoadToMemory();
    void* GetMemPtr() const { return m_MemPtr; }

    // Opening. The files manager uses these; a file may also be opened directly.
    // Mode ZK_FILE_WRITE writes, every other value reads. Nothing is logged.
    bool OpenDisk(const std::string& name, int mode);
    // Takes ownership of a block allocated with malloc.
    void AttachMemory(void* pBlock, int size);
    // A memory file holding a copy of the bytes; false when the copy cannot be made.
    bool OpenMemoryCopy(const void* pData, int size);
    // A memory file reading a block its owner keeps alive and frees itself.
    void AttachView(const void* pBlock, int size);

    // Why the last OpenDisk for writing failed, in a few words.
    const std::string& WriteRefusal() const { return m_WriteRefusal; }
    // The name the file was last opened under, search path included.
    const std::string& GetName() const { return m_Name; }
    int GetSize() const { return m_FileSize; }
    int GetPos() const { return m_FilePos; }
    bool IsDiskFile() const { return m_DiskFile != 0; }
    bool IsWriteMode() const { return m_WriteMode != 0; }
    bool IsOpen() const { return m_FilePtr != nullptr || m_MemPtr != nullptr; }

    int m_WriteMode = 0;
    int m_DiskFile = 0;
    int m_FileSize = 0;
    int m_FilePos = 0;
    FILE* m_FilePtr = nullptr;
    void* m_MemPtr = nullptr;

private:
    bool ReleaseStreams();

    host::AtomicFile* m_pWriter = nullptr;  // set while a write-mode file is open
    bool m_WriteFailed = false;             // a write of the open writer failed
    bool m_LastCloseOk = true;
    bool m_bViewOnly = false;               // m_MemPtr is not ours to free
    std::string m_Name;                     // as opened, for log lines
    std::string m_WriteRefusal;
};
