/*
 * Checks how ToolSettings reads and writes its settings file of one value per line. A read case
 * puts a text into a fresh ScratchFolder, reads it into a default object and compares that with a
 * second default object changed by the case's own function. The write tests compare the file byte
 * for byte and read it back, then make writing fail, through the values or through the file
 * system, and expect the old file to remain. kFullFile and FullFileValues hold the same settings
 * as text and as values, so they must change together.
 */
#include "config/ToolSettings.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <sys/resource.h>

// Shows the values when a comparison fails.
void PrintTo(const ToolSettings& s, std::ostream* out)
{
    *out << "{\"" << s.deviceName << "\" " << s.deviceIndex << ' ' << s.screenWidth << ' ' << s.screenHeight << ' '
         << s.colorDepth << ' ' << s.graphicsDetail << ' ' << s.textureDetail << ' ' << s.masterVolume << ' '
         << s.terrainDetailing << " \"" << s.currentHunter << "\" " << s.invertMouseY << ' ' << s.mipMapping << ' '
         << s.viewDistance << " \"" << s.soundProvider << "\" " << s.advancedSky << ' ' << s.spare16 << ' '
         << s.playerWalkSpeed << ' ' << s.trophyAutoClaim << ' ' << s.autoSightGuns << ' ' << s.spare20 << ' '
         << s.disableMusic << ' ' << s.animalIndicator << ' ' << s.protectedSpecies << '}';
}

namespace
{
const char* const kFullFile =
    "OpenGL\n1\n800\n600\n32\n2\n1\n90\n1\nJoe\n1\n1\n0\nOpenAL Soft 3D\n1\n5\n0\n0\n0\n7\n1\n"
    "1\n0\n";

// Sets a value for each line of kFullFile, so the expected result does not lean on the defaults.
void FullFileValues(ToolSettings& s)
{
    s.deviceName = "OpenGL";
    s.deviceIndex = 1;
    s.screenWidth = 800;
    s.screenHeight = 600;
    s.colorDepth = 32;
    s.graphicsDetail = 2;
    s.textureDetail = 1;
    s.masterVolume = 90;
    s.terrainDetailing = 1;
    s.currentHunter = "Joe";
    s.invertMouseY = 1;
    s.mipMapping = 1;
    s.viewDistance = 0;
    s.soundProvider = "OpenAL Soft 3D";
    s.advancedSky = 1;
    s.spare16 = 5;
    s.playerWalkSpeed = 0;
    s.trophyAutoClaim = 0;
    s.autoSightGuns = 0;
    s.spare20 = 7;
    s.disableMusic = 1;
    s.animalIndicator = 1;
    s.protectedSpecies = 0;
}

struct ReadCase
{
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    // A std::string can carry zero bytes, which the CarriageReturnsAndZeroBytes case needs.
    std::string content;
    // What Read must return. An empty first line still counts as Named; only "-1" is expected to
    // give Unnamed.
    ToolSettings::DeviceLine line;
    std::function<void(ToolSettings&)> expect; // changes the defaults into the expected values
};

class ToolSettingsRead : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ToolSettingsRead, GivesTheExpectedValues)
{
    const ReadCase& c = GetParam();
    ScratchFolder folder;
    folder.Write("wendrelQZ.cfg", c.content);
    ToolSettings read;
    EXPECT_EQ(read.Read(folder / "wendrelQZ.cfg"), c.line);
    // Starts from the same defaults as the object that was read, so a field that the case does not
    // mention must still equal its default.
    ToolSettings expected;
    c.expect(expected);
    EXPECT_EQ(read, expected);
}

std::string Repeat(char c, size_t n)
{
    return std::string(n, c);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ToolSettingsRead,
    testing::Values(
        ReadCase{"AllLines", kFullFile, ToolSettings::DeviceLine::Named, FullFileValues},
        ReadCase{"CrLfLineEnds",
                 "OpenGL\r\n1\r\n800\r\n600\r\n32\r\n2\r\n1\r\n90\r\n1\r\nJoe\r\n1\r\n1\r\n0\r\n"
                 "OpenAL Soft 3D\r\n1\r\n5\r\n0\r\n0\r\n0\r\n7\r\n1\r\n1\r\n0\r\n",
                 ToolSettings::DeviceLine::Named, FullFileValues},
        // -1 saves no device name: the name stays empty until a device is chosen.
        ReadCase{"UnnamedDevice", "-1\n1\n", ToolSettings::DeviceLine::Unnamed,
                 [](ToolSettings& s)
                 {
                     s.deviceName = "";
                     s.deviceIndex = 1;
                     s.screenWidth = s.screenHeight = s.masterVolume = s.viewDistance = 0;
                 }},
        // Lines 2 to 13 of a short file read as 0; lines 14 on keep their defaults.
        ReadCase{"FewerLines", "GL\n2\n640\n", ToolSettings::DeviceLine::Named,
                 [](ToolSettings& s)
                 {
                     s.deviceName = "GL";
                     s.deviceIndex = 2;
                     s.screenWidth = 640;
                     s.screenHeight = s.masterVolume = s.viewDistance = 0;
                 }},
        ReadCase{"EmptyFile", "", ToolSettings::DeviceLine::Named,
                 [](ToolSettings& s)
                 {
                     // An empty file is not a missing one: the name is replaced by an empty text,
                     // where a missing file keeps "Unknown Device".
                     s.deviceName = "";
                     s.deviceIndex = s.screenWidth = s.screenHeight = s.masterVolume = s.viewDistance = 0;
                 }},
        // Lines 14 to 23 apply only when present.
        ReadCase{"FourteenLines", "GL\n0\n1\n2\n3\n4\n5\n6\n7\nAnn\n8\n9\n10\n\n", ToolSettings::DeviceLine::Named,
                 [](ToolSettings& s)
                 {
                     s.deviceName = "GL";
                     s.deviceIndex = 0;
                     s.screenWidth = 1;
                     s.screenHeight = 2;
                     s.colorDepth = 3;
                     s.graphicsDetail = 4;
                     s.textureDetail = 5;
                     s.masterVolume = 6;
                     s.terrainDetailing = 7;
                     s.currentHunter = "Ann";
                     s.invertMouseY = 8;
                     s.mipMapping = 9;
                     s.viewDistance = 10;
                     s.soundProvider = "";
                 }},
        // Text that is no number reads as 0, a leading number as itself, an overflow as the limit.
        ReadCase{"NoNumbers", "GL\nabc\n 12px\n-7\n99999999999\n-99999999999\n\n+3\n", ToolSettings::DeviceLine::Named,
                 [](ToolSettings& s)
                 {
                     s.deviceName = "GL";
                     s.deviceIndex = 0;
                     // From " 12px": the leading blank is skipped and the number ends at the "p".
                     s.screenWidth = 12;
                     s.screenHeight = -7;
                     s.colorDepth = 2147483647;
                     // Written as a subtraction because 2147483648 does not fit an int, so the
                     // lowest int has no plain literal.
                     s.graphicsDetail = -2147483647 - 1;
                     // The empty seventh line reads as 0, and "+3" on the line after it still
                     // reaches the volume.
                     s.textureDetail = 0;
                     s.masterVolume = 3;
                     s.terrainDetailing = s.viewDistance = 0;
                 }},
        // An overlong line is cut to its field and does not shift the lines after it.
        ReadCase{"OverlongLines",
                 Repeat('d', 400) + "\n1\n2\n3\n4\n5\n6\n7\n8\n" + Repeat('h', 300) + "\n9\n10\n11\n" +
                     Repeat('p', 600) + "\n12\n",
                 ToolSettings::DeviceLine::Named,
                 [](ToolSettings& s)
                 {
                     // 255 of the 400 characters are kept. The numbers on the following lines
                     // count up from 1, so a leftover piece taken for a line of its own would show
                     // as wrong values.
                     s.deviceName = Repeat('d', 255);
                     s.deviceIndex = 1;
                     s.screenWidth = 2;
                     s.screenHeight = 3;
                     s.colorDepth = 4;
                     s.graphicsDetail = 5;
                     s.textureDetail = 6;
                     s.masterVolume = 7;
                     s.terrainDetailing = 8;
                     // The hunter's field is much shorter than the two others: 19 of 300
                     // characters stay.
                     s.currentHunter = Repeat('h', 19);
                     s.invertMouseY = 9;
                     s.mipMapping = 10;
                     s.viewDistance = 11;
                     s.soundProvider = Repeat('p', 255);
                     s.advancedSky = 12;
                 }},
        // Carriage returns left before a line end belong to no value; one inside a value and
        // a zero byte stay, and the zero ends no line.
        ReadCase{"CarriageReturnsAndZeroBytes",
                 std::string("GL\r\r\n0\n0\n0\n0\n0\n0\n0\n0\nA\0B\n0\n0\n0\nMy\rProvider\r\r\r\n1\n", 48),
                 ToolSettings::DeviceLine::Named,
                 [](ToolSettings& s)
                 {
                     s.deviceName = "GL";
                     s.deviceIndex = s.screenWidth = s.screenHeight = s.masterVolume = s.viewDistance = 0;
                     // The length is given because a plain literal would end at the zero byte and
                     // leave just "A". The 48 after the case's content is there for the same
                     // reason and must be changed along with that text.
                     s.currentHunter = std::string("A\0B", 3);
                     s.soundProvider = "My\rProvider";
                     s.advancedSky = 1;
                 }},
        // An empty hunter line keeps the name; a last line without its newline still counts.
        ReadCase{"EmptyHunterAndNoFinalNewline", "GL\n0\n0\n0\n0\n0\n0\n0\n0\n\n0\n0\n0\nP\n1\n2\n3\n4\n5\n6\n7\n8\n9",
                 ToolSettings::DeviceLine::Named,
                 [](ToolSettings& s)
                 {
                     s.deviceName = "GL";
                     s.deviceIndex = s.screenWidth = s.screenHeight = s.masterVolume = s.viewDistance = 0;
                     s.soundProvider = "P";
                     s.advancedSky = 1;
                     s.spare16 = 2;
                     s.playerWalkSpeed = 3;
                     s.trophyAutoClaim = 4;
                     s.autoSightGuns = 5;
                     s.spare20 = 6;
                     s.disableMusic = 7;
                     s.animalIndicator = 8;
                     s.protectedSpecies = 9;
                 }}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Without a file nothing is set to 0, unlike in the EmptyFile case.
TEST(ToolSettingsReadMissing, KeepsEveryDefault)
{
    ScratchFolder folder;
    ToolSettings read;
    EXPECT_EQ(read.Read(folder / "wendrelQZ.cfg"), ToolSettings::DeviceLine::Absent);
    EXPECT_EQ(read, ToolSettings());
}

TEST(ToolSettingsWrite, WritesTheTwentyThreeLinesAndReadsThemBack)
{
    ScratchFolder folder;
    ToolSettings written;
    FullFileValues(written);
    std::string error;
    ASSERT_TRUE(written.Write(folder / "wendrelQZ.cfg", error)) << error;
    EXPECT_EQ(folder.Read("wendrelQZ.cfg"), kFullFile);

    // An empty hunter name is written as an empty line, and the defaults survive the trip.
    ToolSettings defaults;
    // Goes over the file left by the first Write, so replacing an existing file is checked as
    // well.
    ASSERT_TRUE(defaults.Write(folder / "wendrelQZ.cfg", error)) << error;
    EXPECT_EQ(
        folder.Read("wendrelQZ.cfg"),
        "Unknown Device\n-1\n-1\n480\n0\n0\n0\n100\n0\n\n0\n0\n1\nMiles Fast 2D Positional Audio\n0\n1\n1\n1\n1\n0\n"
        "0\n0\n1\n");
    ToolSettings read;
    read.Read(folder / "wendrelQZ.cfg");
    EXPECT_EQ(read, defaults);
}

// Reading drops carriage returns at the end of a line, and a newline would split the name and
// shift the lines after it. Write therefore has to refuse such names, and the file already there
// must stay as it was.
TEST(ToolSettingsWrite, NamesThatWouldNotReadBackAreRefused)
{
    ScratchFolder folder;
    folder.Write("wendrelQZ.cfg", kFullFile);
    struct Case
    {
        std::function<void(ToolSettings&)> set;
        // The words by which the error message names the field.
        const char* what;
    };
    const Case cases[] = {
        {[](ToolSettings& s) { s.soundProvider = "Provider\r"; }, "sound provider name"},
        {[](ToolSettings& s) { s.soundProvider = "Two\nLines"; }, "sound provider name"},
        {[](ToolSettings& s) { s.deviceName = "GL\r"; }, "device name"},
        {[](ToolSettings& s) { s.currentHunter = "Jo\n"; }, "hunter name"},
    };
    for (const Case& c : cases)
    {
        ToolSettings settings;
        c.set(settings);
        std::string error;
        EXPECT_FALSE(settings.Write(folder / "wendrelQZ.cfg", error)) << c.what;
        EXPECT_EQ(error, "Can't write " + (folder / "wendrelQZ.cfg") + ": the " + c.what + " holds a line break");
        EXPECT_EQ(folder.Read("wendrelQZ.cfg"), kFullFile) << c.what;
    }

    // A carriage return inside a name reads back as it was written.
    ToolSettings inside;
    inside.soundProvider = "My\rProvider";
    std::string error;
    ASSERT_TRUE(inside.Write(folder / "wendrelQZ.cfg", error)) << error;
    ToolSettings read;
    read.Read(folder / "wendrelQZ.cfg");
    EXPECT_EQ(read, inside);
}

TEST(ToolSettingsWrite, FailureIsReportedAndLeavesTheOldFile)
{
    struct Case
    {
        const char* name;
        // Runs after the old file is in place and before Write.
        std::function<void(const ScratchFolder&)> arrange;
        // Relative to the scratch folder.
        std::string path;
        // Takes back what arrange changed for the whole process.
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"no folder", [](const ScratchFolder&) {}, "missing/wendrelQZ.cfg", [] {}},
        // A folder stands where the file should go.
        {"folder in the way", [](const ScratchFolder& f) { std::filesystem::create_directories(f / "taken.cfg/x"); },
         "taken.cfg", [] {}},
        // The new content breaks off part way, as on a full disk.
        {"cut off",
         [](const ScratchFolder&)
         {
             // Writing past the size limit raises SIGXFSZ, which ends the process by default. With
             // the signal ignored, the write fails with an error instead.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit = {16, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         "wendrelQZ.cfg",
         []
         {
             rlimit limit = {RLIM_INFINITY, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
    const std::string old = "Old Device\n3\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        folder.Write("wendrelQZ.cfg", old);
        c.arrange(folder);
        ToolSettings settings;
        std::string error;
        // The result is kept and checked only after undo, since the size limit would also hit
        // other files the test program writes.
        bool written = settings.Write(folder / c.path, error);
        c.undo();
        EXPECT_FALSE(written);
        EXPECT_NE(error.find(folder / c.path), std::string::npos) << error;
        EXPECT_EQ(folder.Read("wendrelQZ.cfg"), old);
        // Counts the entries directly in the folder: the old file alone, or two with the folder
        // taken.cfg beside it. For "no folder" the count of 1 also shows that Write did not create
        // "missing".
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), c.path == "taken.cfg" ? 2 : 1)
            << "a temporary file was left behind";
    }
}

} // namespace
