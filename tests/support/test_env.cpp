/*
 * Gives the tests their surroundings: a temporary working folder per test, small file helpers and
 * a process-wide log. InstallSingletons has to run before TakeLogText, because it sets the log
 * path that TakeLogText reads and reopens.
 */
#include "tests/support/test_env.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_startup_params.h"

namespace zktest {

static std::string s_LogPath;

void TempDirTest::SetUp() {
    // mkdtemp writes the unique name over the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/zktest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Dir = pattern;
    m_OldDir = std::filesystem::current_path().string();
    std::filesystem::current_path(m_Dir);
}

void TempDirTest::TearDown() {
    // The old folder comes back first, so that the process is not standing in the one being
    // removed.
    std::filesystem::current_path(m_OldDir);
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void CopyDataSet(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    fs::copy(from, to, fs::copy_options::recursive);
    for (const char* written : {"profiles.dat", "Scores.dat", "g.html"}) {
        std::error_code ec;
        fs::remove(fs::path(to) / written, ec);
    }
}

void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
}

std::string TakeLogText() {
    const std::string text = ReadFile(s_LogPath);
    GetLog()->Open(s_LogPath);
    return text;
}

static void RemoveLogFile() { std::remove(s_LogPath.c_str()); }

void InstallSingletons() {
    static ZKILog log;
    static ZKStartupParams params;
    char pattern[] = "/tmp/zktest-log.XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    s_LogPath = pattern;
    // Registered after s_LogPath was constructed, so at exit it runs before that string is
    // destroyed.
    std::atexit(RemoveLogFile);
    log.Open(s_LogPath);
    g_ZKSingletons.pLog = &log;
    g_ZKSingletons.pStartupParams = &params;
}

}  // namespace zktest
