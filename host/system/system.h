#pragma once
// Operating-system services the engine needs: clocks, local time, sleeping,
// priorities, processor identification and opening links.
#include <cstdint>
#include <string>

namespace host {

struct LocalTimeOfDay {
    int year, month, day;       // calendar date, month 1..12
    int hour, minute, second;
};

uint32_t TimeMs();              // monotonic milliseconds, wraps at 2^32
uint32_t TickCount();           // the same clock, never 0
LocalTimeOfDay LocalTime();
void SleepMs(uint32_t ms);

// Raised around the processor clock measurement. Mild on purpose: never a
// real-time class.
void RaisePriority();
void RestorePriority();

struct CpuIdResult { uint32_t eax, ebx, ecx, edx; };
bool CpuIdAvailable();
CpuIdResult CpuId(uint32_t leaf);
uint64_t ReadTsc();

// Opens an http, https or mailto link in the desktop's handler, without a shell.
// Any other scheme is refused.
bool OpenUrl(const std::string& url);

}  // namespace host
