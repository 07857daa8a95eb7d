#pragma once

#include <cstdint>

//! Milliseconds on a monotonic clock; only differences are meaningful. Wraps like the
//! 32-bit tick counts the system compares.
uint32_t MillisecondClock();

//! Sleeps the calling thread for the given milliseconds.
void SleepMilliseconds(uint32_t milliseconds);
