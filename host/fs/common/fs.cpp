#include "host/fs/fs.h"

#include <dirent.h>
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
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Exists(const std::string& path) {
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

bool StatRegular(const std::string& path, bool* pExists) {
    struct stat st;
    *pExists = stat(path.c_str(), &st) == 0;
    return *pExists && S_ISREG(st.st_mode);
}

bool IsWriteMode(const char* mode) {
    return std::strpbrk(mode, "wa+") != nullptr;
}

}  // namespace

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
        if (resolving && component != ".." && !Exists(Join(result, component))) {
            const std::string found = FindCaseInsensitive(result, component);
            if (found.empty()) {
                resolving = false;
            } else {
                component = found;
            }
        }
        result = Join(result, component);
    }
    return result.empty() ? "." : result;
}

FILE* OpenFile(const std::string& name, const char* mode) {
    const std::string path = NativePath(name);
    bool exists = false;
    const bool regular = StatRegular(path, &exists);
    if (IsWriteMode(mode) ? (exists && !regular) : !regular) return nullptr;
    return fopen(path.c_str(), mode);
}

bool IsRegularFile(const std::string& name) {
    bool exists = false;
    return StatRegular(NativePath(name), &exists);
}

bool IsDirectory(const std::string& name) {
    struct stat st;
    return stat(NativePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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
        return fa != fb ? fa < fb : a.name < b.name;
    });
    return true;
}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Open(const std::string& name, bool text) {
    (void)text;  // no line-end translation on this platform
    Abandon();
    const std::string target = NativePath(name);
    bool exists = false;
    if (!StatRegular(target, &exists) && exists) return false;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = folder + "." + base + ".tmpXXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) return false;
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    m_pStream = fdopen(fd, "wb");
    if (!m_pStream) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    m_Target = target;
    m_Temp = temp;
    return true;
}

bool AtomicFile::Write(const void* pData, size_t size) {
    if (!m_pStream) return false;
    return size == 0 || fwrite(pData, 1, size, m_pStream) == size;
}

bool AtomicFile::Commit() {
    if (!m_pStream) return false;
    bool ok = fflush(m_pStream) == 0 && !ferror(m_pStream);
    ok = ok && fsync(fileno(m_pStream)) == 0;
    ok = (fclose(m_pStream) == 0) && ok;
    m_pStream = nullptr;
    ok = ok && rename(m_Temp.c_str(), m_Target.c_str()) == 0;
    if (!ok) unlink(m_Temp.c_str());
    m_Temp.clear();
    m_Target.clear();
    return ok;
}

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
