/*
 * Starts real shell commands to check the exit status, waiting and argument passing of
 * RunProgramAndWait, then compares ProgramFolder with Linux's own record of the running program.
 */
#include "platform/os/Program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
TEST(Program, RunsAProgramToItsEndAndGivesItsExitStatus)
{
    // The status 3 exists only after the sleep, so a call that returned early could not give it.
    EXPECT_EQ(RunProgramAndWait("/bin/sh", {"-c", "sleep 0.2; exit 3"}), 3);
    EXPECT_EQ(RunProgramAndWait("/bin/sh", {"-c", "kill -9 $$"}), -1) << "ended by a signal";
    EXPECT_EQ(RunProgramAndWait("/nonexistent/Wenconf", {}), -1);
    // The program runs in the current folder and sees its arguments as they are.
    const std::string mark = "program-test-mark";
    std::filesystem::remove(mark);
    // "sh" becomes $0 and "a b;c" becomes $1, unsplit.
    EXPECT_EQ(RunProgramAndWait("/bin/sh", {"-c", "printf '%s' \"$1\" > " + mark, "sh", "a b;c"}), 0);
    std::ifstream in(mark);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "a b;c");
    std::filesystem::remove(mark);
}

TEST(Program, ItsFolderIsThatOfTheRunningProgram)
{
    EXPECT_EQ(ProgramFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}
} // namespace
