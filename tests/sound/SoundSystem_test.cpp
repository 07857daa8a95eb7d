/*
 * Drives SoundSystem through Create, Init3D and Open3DProvider on a silent output, then checks
 * return codes, public members and the text of "sound.log". The fixture makes a scratch folder
 * current, so the log and the ranking file are found by relative paths. Closing lines reach the
 * log only when the SoundSystem is destroyed, so tests that compare them keep it in an inner block
 * and read the log after it. TESK_BUILD_CONFIG changes the expected log text and leaves out the
 * tests that open providers; TESK_BUILD_GAME adds the one for Release and Reacquire.
 */
#include "AudioTestOutput.h"
#include "SoundFixtures.h"

#include "platform/audio/Output.h"
#include "platform/audio/PositionalVoice.h"
#include "platform/audio/Provider.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Reads the file afresh at each call, relative to the current folder. Some tests call it while
// their SoundSystem is still alive, so they rely on every line having reached the disk by the time
// the logging call returns.
std::vector<std::string> LogLines()
{
    std::istringstream text(ReadText("sound.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// Expected log lines; a line ending in '*' matches any line beginning with the rest.
void ExpectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    // Guards the indexing below, and shows the whole log on a mismatch. A failed ASSERT leaves
    // only this helper, so the calling test runs on.
    ASSERT_EQ(actual.size(), expected.size()) << ReadText("sound.log");
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const std::string& want = expected[i];
        // "\tDevice: silent output*" compares the first 22 characters; a lone "*" compares none
        // and so accepts any line. An actual line shorter than the prefix fails the comparison
        // without throwing.
        if (!want.empty() && want.back() == '*')
            EXPECT_EQ(actual[i].substr(0, want.size() - 1), want.substr(0, want.size() - 1)) << "line " << i;
        else
            EXPECT_EQ(actual[i], want) << "line " << i;
    }
}

// Built anew for each test. A SoundSystem local to a test body is destroyed before these members,
// so its last log lines are still written inside the scratch folder.
class SoundSystemTest : public testing::Test
{
protected:
    CurrentScratchFolder folder;
    SilentPolicy policy;
};

#if defined(TESK_BUILD_CONFIG)
// What a successful Create logs. Both sample counts are fixed at 16, so a test comparing these
// lines must ask Create for 16 handles. The stars cover text that depends on the device or the
// library.
const std::vector<std::string> kCreatedLines = {"Miles Sound System version 6.0h Initialized",
                                                "\tDevice: silent output*",
                                                "\tMiles DLL version: *",
                                                "\tMaximum number of samples: 16",
                                                "\tTotal number of samples allocated: 16",
                                                ""};
const char* const kDeactivatedLine = "Miles Sound System version 6.0m Deactivated";
#else
const std::vector<std::string> kCreatedLines = {"Miles Sound System Initialized",
                                                "\tVersion: *",
                                                "\tDevice: silent output*",
                                                "\tMaximum number of samples: 16",
                                                "\tTotal number of samples allocated: 16",
                                                ""};
const char* const kDeactivatedLine = "Miles Sound System Deactivated";
#endif

// The system is destroyed with its provider still open, and the expected log has no "3D provider
// closed" line for that: the closing goes straight to the system's own lines.
TEST_F(SoundSystemTest, LogHoldsTheStartAndCloseInOrder)
{
    {
        SoundSystem system;
        ASSERT_EQ(system.Create(1, 16, 22050, ".\\Miles"), 0) << system.lastError;
        EXPECT_EQ(system.enabled, 1);
        EXPECT_EQ(system.handle2DCount, 16);
        system.Init3D();
#if !defined(TESK_BUILD_CONFIG)
        ASSERT_EQ(system.Open3DProvider(0), 0);
#endif
    }
    std::vector<std::string> expected = {"***SoundSystem log opened***", ""};
    expected.insert(expected.end(), kCreatedLines.begin(), kCreatedLines.end());
    expected.push_back("Initializing 3D...");
#if !defined(TESK_BUILD_CONFIG)
    // This block ends with an empty line and the closing text starts with one, so two empty lines
    // in a row are expected between them.
    for (const char* line : {"", "Opening 3D provider...", "\t3D provider: Miles Fast 2D Positional Audio",
                             "\tMaximum number of 3D samples: 32", "\tTotal number of 3D samples allocated: 32", ""})
        expected.push_back(line);
#endif
    for (const char* line : {"", "Miles Sound System closed", "", "***SoundSystem log closed***"})
        expected.push_back(line);
    ExpectLines(LogLines(), expected);
}

// A first argument of 0 is no error: Create returns 0 and still stores the rate and the folder,
// but makes no driver. Later calls must cope with the null driver.
TEST_F(SoundSystemTest, DisabledSystemLogsSoAndDoesNothing)
{
    {
        SoundSystem system;
        ASSERT_EQ(system.Create(0, 16, 11025, ".\\Miles"), 0);
        EXPECT_EQ(system.enabled, 0);
        EXPECT_EQ(system.rate, 11025);
        EXPECT_STREQ(system.folder, ".\\Miles");
        system.Init3D();
        EXPECT_EQ(system.providerCount, 0);
        EXPECT_EQ(system.GetBest3DProvider(), -1);
#if !defined(TESK_BUILD_CONFIG)
        EXPECT_EQ(system.Open3DProvider(0), -1);
        EXPECT_EQ(system.GetActive3DSampleCount(), -1);
        // Nothing to compare here; the calls only have to return without a driver.
        system.SetListenerPosition(1, 2, 3);
        system.SetMasterVolume(50);
#endif
        EXPECT_EQ(system.digitalDriver, nullptr);
    }
    // Neither Init3D nor the refused Open3DProvider leaves a line here, unlike on an enabled
    // system, where both write to the log.
    ExpectLines(LogLines(), {"***SoundSystem log opened***", "", kDeactivatedLine, "", "", "Miles Sound System closed",
                             "", "***SoundSystem log closed***"});
}

// The refused second call must leave the first one's driver and enabled flag alone. The error goes
// both to lastError and to the end of the log.
TEST_F(SoundSystemTest, SecondCreateFailsWithItsText)
{
    SoundSystem system;
    ASSERT_EQ(system.Create(1, 4, 22050, "Miles"), 0);
    EXPECT_EQ(system.Create(1, 4, 22050, "Miles"), -1);
    EXPECT_STREQ(system.lastError, "ERROR: SoundSystem::Create - MSS already initialized.");
    EXPECT_EQ(system.enabled, 1);
    EXPECT_NE(system.digitalDriver, nullptr);
    std::vector<std::string> lines = LogLines();
    EXPECT_EQ(lines.back(), "ERROR: SoundSystem::Create - MSS already initialized.");
}

// With no output at all, creation fails with the layer's reason and the system is left
// disabled rather than enabled without an output.
TEST_F(SoundSystemTest, RefusedOutputFailsCreateAndLeavesTheSystemSilent)
{
    // Has to precede Create, whose error is its own prefix followed by the reason "Sound output
    // refused".
    audio::SetOutputPolicy(audio::OutputPolicy::RefuseAll);
    SoundSystem system;
    EXPECT_EQ(system.Create(1, 16, 22050, ".\\Miles"), -1);
    EXPECT_STREQ(system.lastError, "ERROR: SoundSystem::Create - Sound output refused");
    EXPECT_EQ(LogLines().back(), "ERROR: SoundSystem::Create - Sound output refused");
    EXPECT_EQ(system.enabled, 0);
    system.Init3D();
    EXPECT_EQ(system.providerCount, 0);
    EXPECT_EQ(system.GetBest3DProvider(), -1);
}

// "prov.rnk" in the folder ranks provider names best first, one a line.
TEST_F(SoundSystemTest, RankingFileChoosesTheFirstAvailableProvider)
{
    struct Case
    {
        const char* what;
        const char* ranking; // null: no file
        int expected;
        const char* error; // the last error afterwards, or null for none
    };
    // Expected values are provider indexes: 0 is "Miles Fast 2D Positional Audio", 1 is "OpenAL
    // Soft 3D". Lines naming no provider are passed over, so "Nothing" followed by "OpenAL Soft
    // 3D" gives 1, and the CR must be stripped as well as the LF for that name to match. When the
    // lines run out the result is -1 with the fgets() text, the same as for an empty file.
    const Case cases[] = {
        {"second line names one", "Aureal A3D Interactive\nOpenAL Soft 3D\n", 1, nullptr},
        {"first line wins", "Miles Fast 2D Positional Audio\nOpenAL Soft 3D\n", 0, nullptr},
        {"CR LF line ends", "Nothing\r\nOpenAL Soft 3D\r\n", 1, nullptr},
        {"no newline at the end", "Nothing\nMiles Fast 2D Positional Audio", 0, nullptr},
        {"letter case counts", "openal soft 3d\n", -1, "ERROR: SoundSystem::GetBest3DProvider - fgets() error"},
        {"empty", "", -1, "ERROR: SoundSystem::GetBest3DProvider - fgets() error"},
        {"missing", nullptr, -1, "ERROR: SoundSystem::GetBest3DProvider - File .\\Miles\\prov.rnk not found"},
    };
    for (const Case& c : cases)
    {
        // Clears the file of the case before, so that the "missing" case really has none. On the
        // first pass there is nothing to remove, which is not an error.
        std::filesystem::remove("Miles/prov.rnk");
        if (c.ranking)
            folder.WriteText("Miles/prov.rnk", c.ranking);
        // A new system for each case, since lastError must start out null for the cases that
        // expect no error. Its folder is given as ".\\Miles" while the file is written as
        // "Miles/prov.rnk"; both must lead to the same place.
        SoundSystem system;
        ASSERT_EQ(system.Create(1, 16, 22050, ".\\Miles"), 0);
        system.Init3D();
        EXPECT_EQ(system.GetBest3DProvider(), c.expected) << c.what;
        if (c.error)
        {
            EXPECT_STREQ(system.lastError, c.error) << c.what;
            EXPECT_EQ(LogLines().back(), c.error) << c.what;
        }
        else
        {
            EXPECT_EQ(system.lastError, nullptr) << c.what;
        }
    }
}

// The attribute name decides what the pointer must point to: a const char* for "Name", an int for
// "Maximum supported samples".
TEST_F(SoundSystemTest, ProvidersAreListedWithTheirNames)
{
    SoundSystem system;
    ASSERT_EQ(system.Create(1, 16, 22050, ".\\Miles"), 0);
    system.Init3D();
    ASSERT_GE(system.providerCount, 2);
    const char* name = nullptr;
    system.Get3DProviderAttribute(0, "Name", &name);
    EXPECT_STREQ(name, "Miles Fast 2D Positional Audio");
    system.Get3DProviderAttribute(1, "Name", &name);
    EXPECT_STREQ(name, "OpenAL Soft 3D");
    int samples = 0;
    system.Get3DProviderAttribute(0, "Maximum supported samples", &samples);
    EXPECT_EQ(samples, 32);
    // Indexes just past either end of the valid range must leave the caller's variable as it was.
    const char* untouched = "kept";
    system.Get3DProviderAttribute(system.providerCount, "Name", &untouched);
    system.Get3DProviderAttribute(-1, "Name", &untouched);
    EXPECT_STREQ(untouched, "kept");
}

TEST_F(SoundSystemTest, LogLineWritesBoundedLinesOnly)
{
    SoundSystem system;
    // One character over the longest format accepted; adding 1 to the pointer below gives exactly
    // 1792. The limit is on the format and not on the result, so "%s" with all 1793 characters is
    // written whole.
    std::string longFormat(1793, 'x');
    system.LogLine("%s", longFormat.c_str());
    system.LogLine("%s", longFormat.c_str() + 1);
    system.LogLine(longFormat.c_str() + 1);
    system.LogLine(longFormat.c_str());
    system.LogLine("%s%s", longFormat.c_str(), longFormat.c_str());
    std::vector<std::string> lines = LogLines();
    // Two opening lines, which the constructor writes without any Create, and four of the five
    // calls.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].size(), 1793u);
    EXPECT_EQ(lines[3].size(), 1792u);
    EXPECT_EQ(lines[4].size(), 1792u);
    // The format of 1793 characters wrote nothing; the long result is cut at 2047.
    EXPECT_EQ(lines[5].size(), 2047u);
    // The error text is written as it stands, never read as a format again.
    system.SetError("%s", "100% done %s");
    EXPECT_EQ(LogLines().back(), "100% done %s");
}

#if !defined(TESK_BUILD_CONFIG)

TEST_F(SoundSystemTest, ProviderOpensWithItsHandlesAndListener)
{
    SoundSystem system;
    ASSERT_EQ(system.Create(1, 16, 22050, ".\\Miles"), 0);
    system.Init3D();
    EXPECT_EQ(system.GetActive3DSampleCount(), -1);
    EXPECT_EQ(system.Open3DProvider(-1), -1);
    EXPECT_STREQ(system.lastError, "ERROR: SoundSystem::Open3DProvider - Invalid provider index");
    EXPECT_EQ(system.Open3DProvider(system.providerCount), -1);
    // Neither refused index, one below the range and one above it, may change which provider
    // counts as open.
    EXPECT_EQ(system.openProvider, -1);

    ASSERT_EQ(system.Open3DProvider(1), 0);
    EXPECT_EQ(system.openProvider, 1);
    EXPECT_NE(system.listener, nullptr);
    EXPECT_EQ(system.handle3DCount, 32);
    EXPECT_EQ(system.GetActive3DSampleCount(), 0);
    for (int i = 0; i < system.handle3DCount; ++i)
    {
        // User word 0 of each handle holds its own index in handles3D, and a handle reads done
        // before its first play.
        EXPECT_EQ(system.handles3D[i]->UserWord(0), i);
        EXPECT_EQ(system.handles3D[i]->Status(), audio::kVoiceDone);
    }
    // Opening another closes the first with its handles instead of keeping them.
    ASSERT_EQ(system.Open3DProvider(0), 0);
    EXPECT_EQ(system.openProvider, 0);
    EXPECT_EQ(system.handle3DCount, 32);
    EXPECT_FALSE(system.digitalDriver->GetProvider(1)->IsOpen());
    system.SetListenerPosition(1, 2, 3);
    system.SetListenerOrientation(0, 0, 1, 0, 1, 0);
    system.SetMasterVolume(100);
}

// The editor's choice: the first provider whose name contains "Miles Fast", before
// any ranking file is read.
TEST_F(SoundSystemTest, EditorChoosesTheMilesFastProvider)
{
    SoundSystem system;
    ASSERT_EQ(system.Create(1, 16, 22050, ".\\Miles"), 0);
    system.Init3D();
    int choice = -1;
    // Stops at the first match. The name starts as an empty string on each pass, so strstr has
    // valid text even if the call leaves it untouched.
    for (int i = 0; i < system.providerCount && choice < 0; ++i)
    {
        const char* name = "";
        system.Get3DProviderAttribute(i, "Name", &name);
        if (std::strstr(name, "Miles Fast"))
            choice = i;
    }
    EXPECT_EQ(choice, 0);
    EXPECT_EQ(system.Open3DProvider(choice), 0);
}

#endif

#if defined(TESK_BUILD_GAME)

TEST_F(SoundSystemTest, GameLendsTheOutputAndTakesItBack)
{
    {
        SoundSystem system;
        // Before Create there is nothing to lend, which Release counts as success, while
        // Close3DProvider with no provider open is a failure.
        EXPECT_EQ(system.Release(), 0);
        EXPECT_EQ(system.Close3DProvider(), -1);
        ASSERT_EQ(system.Create(1, 2, 22050, ".\\Miles"), 0);
        system.Init3D();
        ASSERT_EQ(system.Open3DProvider(1), 0);
        ASSERT_EQ(system.Release(), 0);
        // Release closes the provider along with its 3D handles, but its index has to be
        // remembered: Reacquire opens provider 1 again without being told, even after the refused
        // second Release in between.
        EXPECT_EQ(system.handle3DCount, 0);
        EXPECT_TRUE(system.digitalDriver->IsReleased());
        EXPECT_EQ(system.Release(), -1);
        EXPECT_STREQ(system.lastError, "ERROR: SoundSystem::Release - The output is already released");
        ASSERT_EQ(system.Reacquire(), 0);
        EXPECT_EQ(system.openProvider, 1);
        EXPECT_EQ(system.handle3DCount, 32);
        EXPECT_EQ(system.Reacquire(), -1);
        EXPECT_STREQ(system.lastError, "ERROR: SoundSystem::Reacquire - The output is not released");
    }
    std::vector<std::string> lines = LogLines();
    // The 25 lines from the opening of the provider to the end, which leaves out what the calls
    // before it logged. Adding or dropping an expected line below means changing this number too.
    std::vector<std::string> tail(lines.end() - 25, lines.end());
    // The refused second Release logs "3D provider closed" once more before its error, as the
    // provider step comes before the output is asked. The refused Reacquire logs its error alone.
    ExpectLines(tail, {"",
                       "Opening 3D provider...",
                       "\t3D provider: OpenAL Soft 3D",
                       "*",
                       "*",
                       "",
                       "",
                       "3D provider closed",
                       "Digital handle released",
                       "",
                       "3D provider closed",
                       "ERROR: SoundSystem::Release - The output is already released",
                       "",
                       "Digital handle reacquired",
                       "",
                       "Opening 3D provider...",
                       "\t3D provider: OpenAL Soft 3D",
                       "*",
                       "*",
                       "",
                       "ERROR: SoundSystem::Reacquire - The output is not released",
                       "",
                       "Miles Sound System closed",
                       "",
                       "***SoundSystem log closed***"});
}

#endif

} // namespace
