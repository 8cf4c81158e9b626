#pragma once
// Controls of the fake system backend, for unit tests.
#include <cstdint>
#include <vector>
#include "host/system/system.h"

namespace host::fake {

void SetTimeMs(uint32_t ms);
void AdvanceTimeMs(uint32_t ms);
void SetLocalTime(const LocalTimeOfDay& t);

struct CpuIdLeaf { uint32_t leaf; CpuIdResult result; };
// Scripted processor: whether CPUID exists, the leaves it answers (others give
// zeros), and the time-stamp counter readings handed out in turn.
void SetCpu(bool cpuIdAvailable, const std::vector<CpuIdLeaf>& leaves,
            const std::vector<uint64_t>& tscReadings);

uint32_t TotalSleptMs();
std::vector<std::string> OpenedUrls();

}  // namespace host::fake
