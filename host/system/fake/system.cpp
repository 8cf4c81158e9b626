/*
 * Answers the system calls from plain variables that tests set, so the clock stands still until a
 * test or SleepMs moves it. The processor calls replay what SetCpu stored, and OpenUrl notes the
 * links that pass the shared check instead of opening them. The slept total and the noted links
 * have no reset and add up over the run.
 */
#include "host/system/fake/fake_system.h"

namespace host {

bool IsOpenableUrl(const std::string& url);

namespace {
uint32_t s_TimeMs = 1000;
LocalTimeOfDay s_LocalTime{2026, 1, 1, 8, 10, 9};
bool s_CpuIdAvailable = false;
std::vector<fake::CpuIdLeaf> s_Leaves;
std::vector<uint64_t> s_Tsc;
size_t s_TscIndex = 0;
uint32_t s_Slept = 0;
std::vector<std::string> s_Urls;
}  // namespace

uint32_t TimeMs() { return s_TimeMs; }
uint32_t TickCount() { return s_TimeMs != 0 ? s_TimeMs : 1; }
LocalTimeOfDay LocalTime() { return s_LocalTime; }
void SleepMs(uint32_t ms) {
    s_Slept += ms;
    // Moves the clock without waiting, so a loop that sleeps until a given time still ends.
    s_TimeMs += ms;
}
void RaisePriority() {}
void RestorePriority() {}
bool CpuIdAvailable() { return s_CpuIdAvailable; }

CpuIdResult CpuId(uint32_t leaf) {
    for (const fake::CpuIdLeaf& l : s_Leaves) {
        if (l.leaf == leaf) return l.result;
    }
    return {0, 0, 0, 0};
}

uint64_t ReadTsc() {
    if (s_Tsc.empty()) return 0;
    // The last reading repeats once the list is used up: 100 and 250 are read as 100, 250, 250.
    const uint64_t v = s_Tsc[s_TscIndex < s_Tsc.size() ? s_TscIndex : s_Tsc.size() - 1];
    ++s_TscIndex;
    return v;
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) return false;
    s_Urls.push_back(url);
    return true;
}

namespace fake {
void SetTimeMs(uint32_t ms) { s_TimeMs = ms; }
void AdvanceTimeMs(uint32_t ms) { s_TimeMs += ms; }
void SetLocalTime(const LocalTimeOfDay& t) { s_LocalTime = t; }
void SetCpu(bool cpuIdAvailable, const std::vector<CpuIdLeaf>& leaves,
            const std::vector<uint64_t>& tscReadings) {
    s_CpuIdAvailable = cpuIdAvailable;
    s_Leaves = leaves;
    s_Tsc = tscReadings;
    s_TscIndex = 0;
}
uint32_t TotalSleptMs() { return s_Slept; }
std::vector<std::string> OpenedUrls() { return s_Urls; }
}  // namespace fake

}  // namespace host
