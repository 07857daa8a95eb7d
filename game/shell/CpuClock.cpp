/*
 * Measures how fast the time-stamp counter runs and keeps the rate for the whole process. The rate
 * methods go through TicksPerSecond, which calibrates on demand, so the first of them to be called
 * blocks for about 100 ms.
 */
#include "game/shell/CpuClock.h"

#include <ctime>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace
{
// Zero means not yet measured.
double ticksPerSecond = 0;

uint64_t TimeStamp()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
#endif
}

//! The monotonic clock in nanoseconds, standing for the performance counter.
uint64_t Nanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}
} // namespace

uint64_t CpuClock::Ticks()
{
    return TimeStamp();
}

void CpuClock::Calibrate()
{
    if (ticksPerSecond > 0)
        return;
    const uint64_t stampStart = TimeStamp();
    const uint64_t counterStart = Nanoseconds();
    // Spins instead of sleeping until 100,000,000 ns have passed.
    while (Nanoseconds() - counterStart < 100000000u)
    {
    }
    const uint64_t stampEnd = TimeStamp();
    const uint64_t counterEnd = Nanoseconds();
    // Divides by the time really elapsed, so overshooting the wait does no harm: 300,000,000 ticks
    // in 0.1 s give 3e9.
    ticksPerSecond =
        static_cast<double>(stampEnd - stampStart) / (static_cast<double>(counterEnd - counterStart) / 1e9);
}

double CpuClock::TicksPerSecond()
{
    Calibrate();
    return ticksPerSecond;
}

double CpuClock::TicksPerMillisecond()
{
    return TicksPerSecond() / 1e3;
}

double CpuClock::TicksPerMicrosecond()
{
    return TicksPerSecond() / 1e6;
}

double CpuClock::TicksPerNanosecond()
{
    return TicksPerSecond() / 1e9;
}

uint32_t CpuClock::Megahertz()
{
    return static_cast<uint32_t>(TicksPerMicrosecond());
}
