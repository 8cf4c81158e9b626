#pragma once
// Files as the engine names them. Names stay in Windows form ("Data\ps\PS_SNOW")
// everywhere inside; these functions turn '\' into '/' at the edge to the OS and
// resolve each path component case-insensitively when the exact name is missing.
#include <cstdio>
#include <string>
#include <vector>

namespace host {

// The native path for a Windows-form name. Components that exist under another
// case are replaced by their on-disk spelling; missing ones are kept as given.
std::string NativePath(const std::string& name);

// fopen over NativePath. Reading refuses anything that is not a regular file.
// Writing refuses a symbolic link, anything else that is not a regular file and
// a file without write permission, so a write never lands on another file.
// On failure pReason, when given, says why in a few words.
FILE* OpenFile(const std::string& name, const char* mode, std::string* pReason = nullptr);

// Whether anything at all (file, folder, link) is there under the name.
bool Exists(const std::string& name);
bool IsRegularFile(const std::string& name);
bool IsDirectory(const std::string& name);

struct DirEntry {
    std::string name;   // the entry's own name, no folder
    bool isDirectory;
};
// The entries of a folder (no "." or ".."), sorted by case-folded name. Symbolic
// links to folders are left out; links to regular files are listed as files.
bool ListDirectory(const std::string& folder, std::vector<DirEntry>* pEntries);

// Copies a file to the first free name "<name>.damaged-<n>" beside it (n from 1),
// so a save may replace a file that was read damaged without losing what it
// held. pKeptName gets the copy's name in the form the name was given.
bool KeepCopy(const std::string& name, std::string* pKeptName, std::string* pReason);

// Writes a file so that nothing is lost on failure: the data goes to a temporary
// file in the target's folder, which replaces the target by rename only when
// every write and the close succeeded. The target must be missing or a regular
// file that may be written (not a link, not read-only); the new file keeps the
// old one's permissions. Temporaries that an earlier, killed save of the same
// target left behind are removed when the next save opens.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();                      // abandons an uncommitted write
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(const std::string& name, bool text = false);
    FILE* Stream() const { return m_pStream; }
    bool Write(const void* pData, size_t size);
    bool Commit();                      // false when any write failed; the old file stays
    void Abandon();
    // Why the last Open or Commit failed, in a few words.
    const std::string& Reason() const { return m_Reason; }

private:
    bool Fail(const std::string& reason);

    FILE* m_pStream = nullptr;
    std::string m_Reason;
    std::string m_Target;
    std::string m_Temp;
};

}  // namespace host
