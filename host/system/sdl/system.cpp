/*
 * Answers the system calls from POSIX services and processor instructions. Durations come from the
 * monotonic clock, which changes to the wall clock do not move, and dates from the wall clock. The
 * priority calls share a saved nice value, so a restore acts only after a raise that succeeded.
 * OpenUrl blocks until the desktop's opener exits.
 */
#include "host/system/system.h"

#include <cerrno>
#include <cpuid.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <x86intrin.h>

extern char** environ;

namespace host {

bool IsOpenableUrl(const std::string& url);

uint32_t TimeMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Computed in 64 bits and cut to 32 only on return, so the value wraps cleanly after about
    // 49.7 days.
    const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

uint32_t TickCount() {
    const uint32_t t = TimeMs();
    return t != 0 ? t : 1;
}

LocalTimeOfDay LocalTime() {
    const time_t now = time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void SleepMs(uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal ends nanosleep early and leaves the remaining time in ts, so the loop sleeps only
    // the rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

static int s_SavedNice = 0;
static bool s_PriorityRaised = false;

void RaisePriority() {
    // Lowering the nice value needs privileges we do not ask for; a failure
    // only makes the clock measurement a little less steady.
    errno = 0;
    // -1 is also a valid nice value, so only errno, cleared just before, tells a failure.
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno != 0) return;
    if (setpriority(PRIO_PROCESS, 0, current - 5) == 0) {
        s_SavedNice = current;
        s_PriorityRaised = true;
    }
}

void RestorePriority() {
    if (!s_PriorityRaised) return;
    setpriority(PRIO_PROCESS, 0, s_SavedNice);
    s_PriorityRaised = false;
}

bool CpuIdAvailable() { return true; }

CpuIdResult CpuId(uint32_t leaf) {
    CpuIdResult r{0, 0, 0, 0};
    __cpuid(leaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

uint64_t ReadTsc() { return __rdtsc(); }

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) return false;
    char program[] = "xdg-open";
    // The argument list wants writable characters, hence the copy. The link is passed as one
    // argument, so characters such as & keep their plain meaning.
    std::string arg = url;
    char* argv[] = {program, &arg[0], nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open hands the link over and exits; reap it so no zombie stays.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace host
