/*
 * Serves time as a steady count cut to 32 bits, so unsigned subtraction stays right across one
 * wrap.
 */
#include "platform/os/Clock.h"

#include <chrono>
#include <thread>

uint32_t MillisecondClock()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SleepMilliseconds(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
