/*
 * Tests how ConfigChoices turns the device table, the opened sound providers, a saved settings
 * file and a ranking file into two selectable lists, and how it writes the result back. Show must
 * come first: it reads both files and fills the lists. SelectDevice, SelectProvider, Detect and
 * SafeMode then move the selections, and Ok looks up the chosen device and writes a 23-line
 * settings file. Two table-driven suites cover showing and writing, while a fixture covers the
 * buttons and failures. Each test works in its own ScratchFolder.
 */
#include "config/ConfigChoices.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using Names = std::vector<std::string>;

// These constants are built in the order they stand, and the later ones copy the earlier ones, so
// the three names must stay above the tables that use them.
const std::string k2D = "Miles Fast 2D Positional Audio";
const std::string k3D = "OpenAL Soft 3D";
const std::string kHrtf = "OpenAL Soft HRTF";
const std::vector<DeviceRecord> kBothDevices = {{"OpenGL", true}, {"Software Rendering", true}};
// This is the order in which the providers opened, not their rank: index 1 is k3D. kHrtf is
// missing, so the ranking below starts with a provider that cannot be offered.
const Names kProviders = {k2D, k3D};
const std::string kRanking = kHrtf + "\n" + k3D + "\n" + k2D + "\n";

//! A settings file whose lines are all set, with the device and provider given.
std::string SavedFile(const std::string& device, int index, const std::string& provider)
{
    return device + "\n" + std::to_string(index) + "\n1024\n768\n16\n1\n1\n64\n1\nJoe\n0\n1\n1\n" + provider +
           "\n1\n1\n1\n1\n1\n3\n0\n0\n1\n";
}

// One run of Show: the inputs come first, the expected lists and selections after them. Positions
// in the lists and positions in the input tables are different numbers, because unusable devices
// are skipped and "None" heads the providers.
struct ShowCase
{
    const char* name;
    std::vector<DeviceRecord> devices;
    // Index into devices, with unusable ones counted.
    int defaultDevice;
    Names providers;
    // Index into providers, not into the shown list; -1 means that there is no best one. With
    // kProviders, 1 is k3D, which also happens to be entry 1 of the shown list {"None", k3D, k2D}.
    int bestProvider;
    std::optional<std::string> saved;   // the settings file, when there is one
    std::optional<std::string> ranking; // the ranking file, when there is one
    Names deviceList;
    // Position in deviceList, or -1 when nothing is selected.
    int deviceSelection;
    int deviceIndex; // the device index setting after showing
    Names providerList;
    // Position in providerList, where entry 0 is "None".
    int providerSelection;
};

// GoogleTest finds this overload by the argument's type and uses it to print a parameter;
// otherwise a failure would show the struct as raw bytes.
void PrintTo(const ShowCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConfigChoicesShow : public testing::TestWithParam<ShowCase>
{
};

TEST_P(ConfigChoicesShow, FillsAndSelectsTheLists)
{
    const ShowCase& c = GetParam();
    ScratchFolder folder;
    // An unset optional writes no file, yet Show still receives the path, so these cases also
    // cover a file that does not exist.
    if (c.saved)
        folder.Write("wendrelQZ.cfg", *c.saved);
    if (c.ranking)
        folder.Write("Miles/prov.rnk", *c.ranking);
    ConfigChoices choices;
    choices.Show(c.devices, c.defaultDevice, c.providers, c.bestProvider, folder / "wendrelQZ.cfg",
                 folder / "Miles/prov.rnk");
    EXPECT_EQ(choices.DeviceNames(), c.deviceList);
    EXPECT_EQ(choices.DeviceSelection(), c.deviceSelection);
    // The device list is enabled exactly when it has something to choose from, even if nothing in
    // it is selected.
    EXPECT_EQ(choices.DeviceListEnabled(), !c.deviceList.empty());
    // Checked apart from the selection because the two count differently: in
    // UnusableDevicesSkipped the default device 1 is shown as entry 0, and the setting stays 1.
    EXPECT_EQ(choices.Settings().deviceIndex, c.deviceIndex);
    EXPECT_EQ(choices.ProviderNames(), c.providerList);
    EXPECT_EQ(choices.ProviderSelection(), c.providerSelection);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits. The usual outcome runs like this: kHrtf is ranked first but did not open and is skipped,
// then k3D and k2D follow "None", and best provider 1 selects entry 1. In
// StopsAfterTheAlwaysWorkingProvider, k2D closes the list, so kHrtf is left out although it
// opened, and best provider 0, which is k2D, becomes entry 2. Without a ranking file only "None"
// remains, whatever the best provider is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigChoicesShow,
    testing::Values(
        // First run: the driver's default device and the best-ranked provider; a ranked
        // provider that did not open is not offered.
        ShowCase{"NoSettingsFile", kBothDevices, 0, kProviders, 1, std::nullopt, kRanking,
                 Names{"OpenGL", "Software Rendering"}, 0, 0, Names{"None", k3D, k2D}, 1},
        // A saved "None" is never listed, so the best-ranked provider is chosen.
        ShowCase{"SavedNoneGivesBest", kBothDevices, 0, kProviders, 1, SavedFile("OpenGL", 0, "None"), kRanking,
                 Names{"OpenGL", "Software Rendering"}, 0, -1, Names{"None", k3D, k2D}, 1},
        // A saved provider that is listed wins over the best one.
        ShowCase{"SavedProviderWins", kBothDevices, 0, kProviders, 1, SavedFile("OpenGL", 0, k2D), kRanking,
                 Names{"OpenGL", "Software Rendering"}, 0, -1, Names{"None", k3D, k2D}, 2},
        // A saved device name replaces the default: its saved index is selected, the index setting becomes -1.
        ShowCase{"SavedDeviceName", kBothDevices, 0, kProviders, 1, SavedFile("Software Rendering", 1, k3D), kRanking,
                 Names{"OpenGL", "Software Rendering"}, 1, -1, Names{"None", k3D, k2D}, 1},
        // A saved name whose index names no usable device leaves the list without a choice.
        ShowCase{"SavedIndexNotUsable", kBothDevices, 0, kProviders, 1, SavedFile("Other", 7, k3D), kRanking,
                 Names{"OpenGL", "Software Rendering"}, -1, -1, Names{"None", k3D, k2D}, 1},
        // No name saved: both the default device and the saved index match; the later one wins.
        ShowCase{"UnnamedLaterMatchWins", kBothDevices, 0, kProviders, 1, SavedFile("-1", 1, k3D), kRanking,
                 Names{"OpenGL", "Software Rendering"}, 1, 0, Names{"None", k3D, k2D}, 1},
        ShowCase{"UnusableDevicesSkipped",
                 {{"Broken", false}, {"OpenGL", true}, {"Software Rendering", true}},
                 1,
                 kProviders,
                 1,
                 std::nullopt,
                 kRanking,
                 Names{"OpenGL", "Software Rendering"},
                 0,
                 1,
                 Names{"None", k3D, k2D},
                 1},
        ShowCase{"NoUsableDevice",
                 {{"Broken", false}},
                 0,
                 kProviders,
                 1,
                 std::nullopt,
                 kRanking,
                 Names{},
                 -1,
                 0,
                 Names{"None", k3D, k2D},
                 1},
        // Nothing ranked after the provider that always works is offered, even when it opened.
        ShowCase{"StopsAfterTheAlwaysWorkingProvider",
                 kBothDevices,
                 0,
                 {k2D, k3D, kHrtf},
                 0,
                 std::nullopt,
                 k3D + "\n" + k2D + "\n" + kHrtf + "\n",
                 Names{"OpenGL", "Software Rendering"},
                 0,
                 0,
                 Names{"None", k3D, k2D},
                 2},
        ShowCase{"NoRankingFile", kBothDevices, 0, kProviders, 1, std::nullopt, std::nullopt,
                 Names{"OpenGL", "Software Rendering"}, 0, 0, Names{"None"}, 0},
        // Names compare with their case; CR LF line ends are not part of the name.
        ShowCase{"RankingNamesExact", kBothDevices, 0, kProviders, 1, std::nullopt,
                 "openal soft 3d\r\n" + k3D + "\r\n" + k2D + "\r\n", Names{"OpenGL", "Software Rendering"}, 0, 0,
                 Names{"None", k3D, k2D}, 1},
        // Without a best provider a saved "None" stays chosen, and a saved listed provider is chosen.
        ShowCase{"NoBestKeepsNone", kBothDevices, 0, kProviders, -1, SavedFile("OpenGL", 0, "None"), kRanking,
                 Names{"OpenGL", "Software Rendering"}, 0, -1, Names{"None", k3D, k2D}, 0},
        ShowCase{"NoBestSavedListed", kBothDevices, 0, kProviders, -1, SavedFile("OpenGL", 0, k2D), kRanking,
                 Names{"OpenGL", "Software Rendering"}, 0, -1, Names{"None", k3D, k2D}, 2}),
    [](const testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

//! The lines of a written settings file.
Names Lines(const std::string& text)
{
    Names lines;
    size_t start = 0;
    // Each newline ends a line, so text after the last one is dropped: "a\nb\n" and "a\nb\nc" both
    // give two lines. A written file must therefore end its last line to be counted in full.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// One run of Show, a choice and Ok. What matters is the pair of saved and chosen device: whether
// it means a change to or from software decides which settings are reset.
struct OkCase
{
    const char* name;
    std::string savedDevice;
    // Position in the shown list, where the unusable device is missing: 0 is OpenGL and 1 is
    // Software Rendering.
    int chosenEntry;
    Names expectedLines;
};

void PrintTo(const OkCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConfigChoicesOk : public testing::TestWithParam<OkCase>
{
};

TEST_P(ConfigChoicesOk, WritesTheChoiceWithItsDetailRules)
{
    const OkCase& c = GetParam();
    ScratchFolder folder;
    // The saved index is 0 in each case, even beside a software name, so the expected results
    // follow from the saved name alone.
    folder.Write("wendrelQZ.cfg", SavedFile(c.savedDevice, 0, k3D));
    folder.Write("Miles/prov.rnk", kRanking);
    ConfigChoices choices;
    choices.Show({{"OpenGL", true}, {"Broken", false}, {"Software Rendering", true}}, 0, kProviders, 1,
                 folder / "wendrelQZ.cfg", folder / "Miles/prov.rnk");
    choices.SelectDevice(c.chosenEntry);
    // Entry 2 is k2D while the file holds k3D, so each case also shows that the provider is
    // replaced.
    choices.SelectProvider(2);
    std::string error;
    // Ok reads nothing back for the caller; the assertion stops here with its message, since the
    // file would still hold the old lines.
    ASSERT_TRUE(choices.Ok(folder / "wendrelQZ.cfg", error)) << error;
    EXPECT_EQ(Lines(folder.Read("wendrelQZ.cfg")), c.expectedLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigChoicesOk,
    testing::Values(
        // Width, height, colour depth, detail, volume, terrain detailing, hunter, mouse, mip-mapping, view
        // distance, provider, sky, 16, walk speed, auto claim, auto sight, 20, music, indicator, protected.
        OkCase{"ToSoftware", "OpenGL", 1,
               Names{"Software Rendering",
                     "2",
                     "-1",
                     "240",
                     "16",
                     "0",
                     "0",
                     "64",
                     "0",
                     "Joe",
                     "0",
                     "1",
                     "0",
                     k2D,
                     "1",
                     "1",
                     "1",
                     "1",
                     "1",
                     "0",
                     "0",
                     "0",
                     "0"}},
        OkCase{"FromSoftware", "Software Rendering", 0,
               Names{"OpenGL", "0", "-1", "-1", "16", "2", "2", "64", "0", "Joe", "0", "1",
                     "0",      k2D, "1",  "1",  "1",  "1", "1", "0",  "0", "0",   "1"}},
        OkCase{"StaysSoftware", "Software Rendering", 1,
               Names{"Software Rendering",
                     "2",
                     "1024",
                     "768",
                     "16",
                     "1",
                     "1",
                     "64",
                     "1",
                     "Joe",
                     "0",
                     "1",
                     "1",
                     k2D,
                     "1",
                     "1",
                     "1",
                     "1",
                     "1",
                     "3",
                     "0",
                     "0",
                     "1"}},
        OkCase{"StaysHardware", "OpenGL", 0,
               Names{"OpenGL", "0", "1024", "768", "16", "1", "1", "64", "1", "Joe", "0", "1",
                     "1",      k2D, "1",    "1",   "1",  "1", "1", "3",  "0", "0",   "1"}},
        // First run: the saved name is the tool's default, so software counts as a switch.
        OkCase{"UnknownToSoftware", "Unknown Device", 1,
               Names{"Software Rendering",
                     "2",
                     "-1",
                     "240",
                     "16",
                     "0",
                     "0",
                     "64",
                     "0",
                     "Joe",
                     "0",
                     "1",
                     "0",
                     k2D,
                     "1",
                     "1",
                     "1",
                     "1",
                     "1",
                     "0",
                     "0",
                     "0",
                     "0"}}),
    [](const testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

class ConfigChoicesButtons : public testing::Test
{
protected:
    // Writes both files before calling Show, because Show reads them at that moment. The best
    // provider is always index 1, k3D.
    void Show(const std::vector<DeviceRecord>& devices, int defaultDevice, const std::string& saved)
    {
        folder.Write("wendrelQZ.cfg", saved);
        folder.Write("Miles/prov.rnk", kRanking);
        choices.Show(devices, defaultDevice, kProviders, 1, folder / "wendrelQZ.cfg", folder / "Miles/prov.rnk");
    }

    ScratchFolder folder;
    ConfigChoices choices;
};

TEST_F(ConfigChoicesButtons, DetectSelectsTheDefaultDeviceAndTheBestProvider)
{
    Show({{"Broken", false}, {"OpenGL", true}, {"Software Rendering", true}}, 1,
         SavedFile("Software Rendering", 2, k2D));
    // Both starting selections must differ from what Detect should choose, otherwise the checks
    // after it would prove nothing.
    ASSERT_EQ(choices.DeviceSelection(), 1);
    ASSERT_EQ(choices.ProviderSelection(), 2);
    choices.Detect();
    EXPECT_EQ(choices.DeviceSelection(), 0);
    // Default device 1 is list entry 0, because device 0 is unusable; the setting holds the device
    // index, the selection the entry.
    EXPECT_EQ(choices.Settings().deviceIndex, 1);
    EXPECT_EQ(choices.ProviderSelection(), 1);
}

TEST_F(ConfigChoicesButtons, SafeModeSelectsTheFirstDeviceAndNoSound)
{
    // The default device and the saved index both name device 1, so entry 1 is selected at first
    // and safe mode has to move away from it to entry 0.
    Show(kBothDevices, 1, SavedFile("-1", 1, k2D));
    choices.SafeMode();
    EXPECT_EQ(choices.DeviceSelection(), 0);
    EXPECT_EQ(choices.ProviderSelection(), 0);

    std::string error;
    ASSERT_TRUE(choices.Ok(folder / "wendrelQZ.cfg", error)) << error;
    Names lines = Lines(folder.Read("wendrelQZ.cfg"));
    // Stops before the lines are indexed, since a shorter file would be read out of bounds.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0], "OpenGL");
    EXPECT_EQ(lines[1], "0");
    EXPECT_EQ(lines[13], "None");
}

TEST_F(ConfigChoicesButtons, WithoutUsableDevicesNothingIsChosenAndTheIndexStays)
{
    // A saved name turns the index setting into -1 while showing. With no usable device to look
    // up, Ok has nothing to replace it with, so -1 reaches the file.
    Show({{"Broken", false}}, 0, SavedFile("Broken", 0, k2D));
    choices.SafeMode();
    EXPECT_EQ(choices.DeviceSelection(), -1);
    std::string error;
    ASSERT_TRUE(choices.Ok(folder / "wendrelQZ.cfg", error)) << error;
    Names lines = Lines(folder.Read("wendrelQZ.cfg"));
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "-1");
}

TEST_F(ConfigChoicesButtons, OkTakesTheIndexOfTheLastDeviceOfTheChosenName)
{
    Show({{"OpenGL", true}, {"OpenGL", true}, {"Software Rendering", true}}, 2, SavedFile("-1", 0, k2D));
    // Entries 0 and 1 have the same name. Ok finds the index by name and the last match wins, so
    // choosing entry 0 writes 1.
    choices.SelectDevice(0);
    std::string error;
    ASSERT_TRUE(choices.Ok(folder / "wendrelQZ.cfg", error)) << error;
    EXPECT_EQ(Lines(folder.Read("wendrelQZ.cfg"))[1], "1");
}

TEST_F(ConfigChoicesButtons, OkReportsAFileThatCannotBeWritten)
{
    Show(kBothDevices, 0, SavedFile("OpenGL", 0, k2D));
    std::string error;
    // The folder "missing" does not exist and Ok does not create it. The failure comes back as
    // false, with the path in the message.
    EXPECT_FALSE(choices.Ok(folder / "missing/wendrelQZ.cfg", error));
    EXPECT_NE(error.find("missing/wendrelQZ.cfg"), std::string::npos) << error;
}
} // namespace
