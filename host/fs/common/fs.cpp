/*
 * Turns names that may use backslashes or the wrong letter case into paths that exist on a
 * case-sensitive disk, then opens, lists, copies and replaces files through them. The public calls
 * taking a name pass it through NativePath first; the helpers in the unnamed namespace expect its
 * result. Plain writes go through OpenForWriting, which refuses links, special files and read-only
 * files. AtomicFile applies the same refusal, then collects data in a temporary beside the target:
 * Open, any number of Write calls, then Commit to rename it into place, while Abandon or
 * destruction discards it.
 */
#include "host/fs/fs.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace host {

namespace {

std::string CaseFold(const std::string& s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Uses lstat, so a link counts as existing even when its target does not.
bool ExistsNative(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The on-disk spelling of a missing component that exists under another case,
// or an empty string. When several spellings match, the first in byte order wins
// so the choice never depends on the directory's own order.
std::string FindCaseInsensitive(const std::string& folder, const std::string& component) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    const std::string wanted = CaseFold(component);
    std::string best;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Continues after a match to find the smallest name: with both "Data" and "DATA" on disk
        // and "data" wanted, "DATA" wins.
        if (CaseFold(name) == wanted && (best.empty() || name < best)) best = name;
    }
    closedir(dir);
    return best;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder == "/") return "/" + name;
    return folder + "/" + name;
}

// Follows links. When it reports that nothing exists, errno still holds the reason from stat, and
// OpenFile relies on that.
bool StatRegular(const std::string& path, bool* pExists) {
    struct stat st;
    *pExists = stat(path.c_str(), &st) == 0;
    return *pExists && S_ISREG(st.st_mode);
}

// "r" and "rb" count as reading, while "r+" counts as writing because of the plus.
bool IsWriteMode(const char* mode) {
    return std::strpbrk(mode, "wa+") != nullptr;
}

void SetReason(std::string* pReason, const std::string& reason) {
    if (pReason) *pReason = reason;
}

// Why a file about to be written must be left alone; empty when it may be
// written (a missing file may always be made). The mode bits are checked as well
// as access(): root may write anything, but a file without any write permission
// was made read-only on purpose.
std::string RefusalToWrite(const std::string& path) {
    struct stat st;
    // Only ENOENT means the file is missing and may be created; another lstat error, such as a
    // folder that can't be searched, is itself the refusal.
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0) return "it is read-only";
    return "";
}

// Expects a mode that IsWriteMode accepted, so a leading 'r' here means "r+" and gets O_RDWR
// without O_CREAT: the file must already exist. O_TRUNC is left out on purpose, since it would
// empty the file before OpenForWriting has checked it. O_NONBLOCK keeps the open from hanging on a
// FIFO that has no reader.
int OpenFlags(const char* mode) {
    const bool both = std::strchr(mode, '+') != nullptr || mode[0] == 'r';
    int flags = (both ? O_RDWR : O_WRONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    if (mode[0] != 'r') flags |= O_CREAT;
    if (mode[0] == 'a') flags |= O_APPEND;
    return flags;
}

// Opens for writing without following a link, checks what was opened (the
// name may have changed since it was looked at) and only then truncates.
FILE* OpenForWriting(const std::string& path, const char* mode, std::string* pReason) {
    const std::string refusal = RefusalToWrite(path);
    if (!refusal.empty()) {
        SetReason(pReason, refusal);
        return nullptr;
    }
    const int fd = open(path.c_str(), OpenFlags(mode), 0666);
    if (fd < 0) {
        SetReason(pReason, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        return nullptr;
    }
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Order matters: the file is known to be regular before O_NONBLOCK is removed, and only then
    // does a 'w' mode empty it. The later fdopen does not truncate, so ftruncate is what gives "w"
    // its usual meaning.
    const bool ready = regular && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 &&
                       (mode[0] != 'w' || ftruncate(fd, 0) == 0);
    FILE* pStream = ready ? fdopen(fd, mode) : nullptr;
    if (!pStream) {
        SetReason(pReason, regular ? std::strerror(errno) : "it is not a regular file");
        // With no stream made, nothing else owns the descriptor; after a successful fdopen, fclose
        // on the stream closes it.
        close(fd);
    }
    return pStream;
}

// Keeps the trailing slash, so FolderOf plus BaseOf gives back the path: "a/b.dat" splits into
// "a/" and "b.dat", and "b.dat" into "" and "b.dat". Callers can therefore append a name without
// Join.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporaries are ".<name>.tmp" and six characters from mkstemp.
const char* const kTempInfix = ".tmp";
const size_t kTempRandomChars = 6;

std::string TempPrefix(const std::string& base) { return "." + base + kTempInfix; }

// For base "a.dat" the prefix is ".a.dat.tmp", so ".a.dat.tmpX3k9Qz" matches. ".a.dat.tmp-final"
// has the right length but fails on the dash, which keeps unrelated files from being deleted.
bool IsTempOf(const std::string& entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + kTempRandomChars || entry.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    return std::all_of(entry.begin() + prefix.size(), entry.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A save killed before its rename leaves its temporary; the next save of the
// same target clears them all.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const std::string prefix = TempPrefix(base);
    while (dirent* entry = readdir(dir)) {
        const std::string path = folder + entry->d_name;
        struct stat st;
        // The lstat check limits deletion to regular files; a folder or link with a matching name
        // stays.
        if (IsTempOf(entry->d_name, prefix) && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            unlink(path.c_str());
        }
    }
    closedir(dir);
}

mode_t NewFileMode() {
    // The process mask can only be read by setting it, so it is put back at once. A mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A replacement keeps the permission bits of the file it replaces; a new file gets what an
// ordinary create would give.
mode_t ModeForReplacement(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
}

bool CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof(buffer));
        if (got == 0) return true;
        if (got < 0) return false;
        // write may accept fewer bytes than asked, so the rest is offered again from where it
        // stopped.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
            if (put <= 0) return false;
            done += put;
        }
    }
}

// Creates the first free "<path>.damaged-<n>"; never replaces anything.
int CreateKeptFile(const std::string& path, mode_t mode, int* pNumber) {
    const int kMaxKept = 999;
    for (int n = 1; n <= kMaxKept; ++n) {
        const std::string kept = path + ".damaged-" + std::to_string(n);
        const int fd = open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a taken number moves on to the next one. Any other failure would repeat for each
        // number, so it returns -1 at once with errno set by open.
        if (fd >= 0 || errno != EEXIST) {
            *pNumber = n;
            return fd;
        }
    }
    // Reached when all 999 numbers are taken; errno is set explicitly because callers turn it into
    // the reason, and the number is left unset.
    errno = EEXIST;
    return -1;
}

}  // namespace

// Builds the path one component at a time, correcting each against the folder resolved so far. If
// the disk has "data/Map.txt", then "DATA\map.TXT" becomes "data/Map.txt". Empty and "."
// components are dropped, ".." is kept as written, and an empty name gives ".".
std::string NativePath(const std::string& name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string result = (!path.empty() && path[0] == '/') ? "/" : "";
    bool resolving = true;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") continue;
        if (resolving && component != ".." && !ExistsNative(Join(result, component))) {
            const std::string found = FindCaseInsensitive(result, component);
            if (found.empty()) {
                // Nothing can exist below a missing component, so the remaining ones keep the
                // caller's spelling. This lets a new file be created under the name asked for.
                resolving = false;
            } else {
                component = found;
            }
        }
        result = Join(result, component);
    }
    return result.empty() ? "." : result;
}

FILE* OpenFile(const std::string& name, const char* mode, std::string* pReason) {
    const std::string path = NativePath(name);
    if (IsWriteMode(mode)) return OpenForWriting(path, mode, pReason);
    bool exists = false;
    // Checked before fopen because opening a FIFO for reading would block until a writer appears.
    // Unlike writing, reading accepts a link to a regular file.
    if (!StatRegular(path, &exists)) {
        SetReason(pReason, exists ? "it is not a regular file" : std::strerror(errno));
        return nullptr;
    }
    FILE* pStream = fopen(path.c_str(), mode);
    if (!pStream) SetReason(pReason, std::strerror(errno));
    return pStream;
}

bool Exists(const std::string& name) { return ExistsNative(NativePath(name)); }

bool IsRegularFile(const std::string& name) {
    bool exists = false;
    return StatRegular(NativePath(name), &exists);
}

bool IsDirectory(const std::string& name) {
    struct stat st;
    return stat(NativePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Returns false with an empty list if the folder can't be opened. Links to regular files are
// listed, while links to folders are left out, so a caller that descends can't be led in circles;
// dangling links and special files are skipped too.
bool ListDirectory(const std::string& folder, std::vector<DirEntry>* pEntries) {
    pEntries->clear();
    const std::string path = NativePath(folder);
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string full = Join(path, name);
        struct stat st;
        if (lstat(full.c_str(), &st) != 0) continue;
        const bool link = S_ISLNK(st.st_mode);
        if (link && stat(full.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (!link) pEntries->push_back({name, true});
        } else if (S_ISREG(st.st_mode)) {
            pEntries->push_back({name, false});
        }
    }
    closedir(dir);
    std::sort(pEntries->begin(), pEntries->end(), [](const DirEntry& a, const DirEntry& b) {
        const std::string fa = CaseFold(a.name), fb = CaseFold(b.name);
        // The byte-order tie-break gives names differing only in case a fixed order: "A" comes
        // before "a", and both before "B".
        return fa != fb ? fa < fb : a.name < b.name;
    });
    return true;
}

// Copies the file to the first free numbered name beside it and leaves the original untouched. The
// kept name is built on the caller's spelling, not the resolved path, and is set only on success;
// it must not be null, whereas the reason may be.
bool KeepCopy(const std::string& name, std::string* pKeptName, std::string* pReason) {
    const std::string path = NativePath(name);
    const int from = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (from < 0 || fstat(from, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetReason(pReason, from < 0 ? std::strerror(errno) : "it is not a regular file");
        if (from >= 0) close(from);
        return false;
    }
    int number = 0;
    const int to = CreateKeptFile(path, st.st_mode & 0777, &number);
    bool copied = to >= 0 && CopyBytes(from, to) && fsync(to) == 0;
    // close comes first in the condition so that it runs even when the copy has already failed;
    // its own error also counts as failure.
    if (to >= 0) copied = close(to) == 0 && copied;
    // Taken before the following close and unlink, which could overwrite errno.
    const std::string reason = std::strerror(errno);
    close(from);
    const std::string suffix = ".damaged-" + std::to_string(number);
    if (!copied) {
        if (to >= 0) unlink((path + suffix).c_str());
        SetReason(pReason, reason);
        return false;
    }
    *pKeptName = name + suffix;
    return true;
}

AtomicFile::~AtomicFile() { Abandon(); }

// Returns false so that callers can record a reason and leave in one statement.
bool AtomicFile::Fail(const std::string& reason) {
    m_Reason = reason;
    return false;
}

bool AtomicFile::Open(const std::string& name, bool text) {
    (void)text;  // no line-end translation on this platform
    // Reopening drops an unfinished save, so an object holds at most one temporary.
    Abandon();
    m_Reason.clear();
    const std::string target = NativePath(name);
    const std::string refusal = RefusalToWrite(target);
    if (!refusal.empty()) return Fail(refusal);
    const std::string folder = FolderOf(target);
    RemoveStaleTemporaries(folder, BaseOf(target));
    // The temporary shares the target's folder because rename can't cross file systems. mkstemp
    // replaces the six X characters in place.
    std::string temp = folder + TempPrefix(BaseOf(target)) + std::string(kTempRandomChars, 'X');
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) return Fail(std::strerror(errno));
    // mkstemp creates the file with owner-only access, which the rename would otherwise carry over
    // to the target.
    fchmod(fd, ModeForReplacement(target));
    m_pStream = fdopen(fd, "wb");
    if (!m_pStream) {
        const std::string reason = std::strerror(errno);
        close(fd);
        unlink(temp.c_str());
        return Fail(reason);
    }
    // Set only once everything has succeeded, so a failed Open leaves Abandon nothing to unlink.
    m_Target = target;
    m_Temp = temp;
    return true;
}

bool AtomicFile::Write(const void* pData, size_t size) {
    if (!m_pStream) return false;
    // An empty write succeeds without reading pData.
    return size == 0 || fwrite(pData, 1, size, m_pStream) == size;
}

bool AtomicFile::Commit() {
    if (!m_pStream) return Fail("the file is not open");
    bool ok = fflush(m_pStream) == 0 && !ferror(m_pStream);
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file. fflush comes earlier because fsync does not see bytes still in
    // the stream's buffer.
    ok = ok && fsync(fileno(m_pStream)) == 0;
    // The stream is closed even after a failure, and the pointer is cleared so that Abandon can't
    // close it twice.
    ok = (fclose(m_pStream) == 0) && ok;
    m_pStream = nullptr;
    ok = ok && rename(m_Temp.c_str(), m_Target.c_str()) == 0;
    if (!ok) {
        m_Reason = std::strerror(errno);
        unlink(m_Temp.c_str());
    }
    // Clearing the names ends the save whether it worked or not; a later Abandon then does
    // nothing, and another save needs a new Open.
    m_Temp.clear();
    m_Target.clear();
    return ok;
}

// May be called at any time, including after Commit or on an object never opened. The target is
// not touched, so its previous contents survive.
void AtomicFile::Abandon() {
    if (m_pStream) {
        fclose(m_pStream);
        m_pStream = nullptr;
    }
    if (!m_Temp.empty()) unlink(m_Temp.c_str());
    m_Temp.clear();
    m_Target.clear();
}

}  // namespace host
