/*
 * Checks that a FolderGuard puts the working folder back when an exception unwinds its scope, and
 * that the millisecond clock covers a sleep.
 */
#include "platform/os/Clock.h"
#include "platform/os/FolderGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

TEST(FolderGuard, RestoresTheFolderEvenWhenLeftByAnException)
{
    auto start = std::filesystem::current_path();
    auto other = std::filesystem::temp_directory_path();
    try
    {
        FolderGuard guard;
        std::filesystem::current_path(other);
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(other));
        throw std::runtime_error("load failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(std::filesystem::current_path(), start);
}

TEST(MillisecondClock, AdvancesAcrossASleep)
{
    uint32_t before = MillisecondClock();
    SleepMilliseconds(20);
    // Unsigned subtraction stays right if the counter wraps between the readings: 5 - 0xFFFFFFF5
    // gives 16.
    uint32_t elapsed = MillisecondClock() - before;
    EXPECT_GE(elapsed, 20u);
}
