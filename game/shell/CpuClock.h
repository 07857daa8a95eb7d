#pragma once

#include <cstdint>

//! The processor's time-stamp clock, measured once against the monotonic clock over 100 ms.
class CpuClock
{
public:
    //! Measures the clock on the first call; later calls do nothing.
    static void Calibrate();
    static double TicksPerSecond();
    static double TicksPerMillisecond();
    static double TicksPerMicrosecond();
    static double TicksPerNanosecond();
    //! The time-stamp counter now (the monotonic clock in nanoseconds where the processor has
    //! none).
    static uint64_t Ticks();
    //! Whole megahertz: ticks per microsecond, truncated.
    static uint32_t Megahertz();
};
