/*
 * Builds the device and provider lists, keeps one selected entry in each, and turns the result
 * into the settings file. Show comes first: it fills the lists, reads the saved settings and
 * remembers the defaults that Detect goes back to. After that the other calls change memory only,
 * until Ok writes the settings out.
 */
#include "ConfigChoices.h"

#include "TextFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{
// Keeps a selection a valid index or -1: with three names, entry 3 gives -1, as does entry 0 of an
// empty list.
int EntryOf(const std::vector<std::string>& names, int entry)
{
    return entry >= 0 && entry < static_cast<int>(names.size()) ? entry : -1;
}
} // namespace

void ConfigChoices::Show(const std::vector<DeviceRecord>& devices, int defaultDevice,
                         const std::vector<std::string>& providers, int bestProvider, const std::string& settingsPath,
                         const std::string& rankingPath)
{
    deviceNames.clear();
    deviceNumbers.clear();
    deviceSelection = -1;
    providerNames.assign(1, kNoProvider);
    providerSelection = 0;

    this->defaultDevice = defaultDevice;
    hasBestProvider = bestProvider >= 0 && bestProvider < static_cast<int>(providers.size());
    if (hasBestProvider)
    {
        bestProviderName = providers[bestProvider];
        // Set before Read, so the best provider is only a fallback: a settings file that reaches
        // its provider line replaces it.
        settings.soundProvider = bestProviderName;
    }

    // A saved device name takes over from the driver's default device.
    int preselected = defaultDevice;
    // With a name saved, -1 matches no device below, and the number read from the file alone picks
    // the entry.
    if (settings.Read(settingsPath) == ToolSettings::DeviceLine::Named)
        preselected = -1;

    for (int i = 0; i < static_cast<int>(devices.size()); ++i)
    {
        // Entries and device numbers part here: if device 1 of three is unusable, deviceNumbers is
        // {0, 2} and device 2 is entry 1.
        if (!devices[i].usable)
            continue;
        deviceNames.push_back(devices[i].name);
        deviceNumbers.push_back(i);
        if (i == preselected || i == settings.deviceIndex)
            deviceSelection = static_cast<int>(deviceNames.size()) - 1;
    }
    settings.deviceIndex = preselected;

    OfferRankedProviders(providers, rankingPath);
}

// Without a ranking file the list holds just kNoProvider. Each match overwrites the selection, so
// a saved provider ranked below the best one wins.
void ConfigChoices::OfferRankedProviders(const std::vector<std::string>& providers, const std::string& rankingPath)
{
    FilePtr file = OpenTextFile(rankingPath);
    if (!file)
        return;
    std::string line;
    while (ReadTextLine(file.get(), line, ToolSettings::kNameMax))
    {
        // Only providers that opened are offered; the ranking decides their order.
        if (std::find(providers.begin(), providers.end(), line) != providers.end())
        {
            providerNames.push_back(line);
            int entry = static_cast<int>(providerNames.size()) - 1;
            if (hasBestProvider && line == bestProviderName)
                providerSelection = entry;
            if (line == settings.soundProvider)
                providerSelection = entry;
        }
        // Tested for unlisted lines too, so the list ends here even when this provider did not
        // open.
        if (line == kLastRankedProvider)
            break;
    }
}

void ConfigChoices::Detect()
{
    auto found = std::find(deviceNumbers.begin(), deviceNumbers.end(), defaultDevice);
    if (found != deviceNumbers.end())
        deviceSelection = static_cast<int>(found - deviceNumbers.begin());
    settings.deviceIndex = defaultDevice;

    if (!hasBestProvider)
        return;
    auto listed = std::find(providerNames.begin(), providerNames.end(), bestProviderName);
    if (listed != providerNames.end())
        providerSelection = static_cast<int>(listed - providerNames.begin());
}

void ConfigChoices::SafeMode()
{
    deviceSelection = EntryOf(deviceNames, 0);
    providerSelection = EntryOf(providerNames, 0);
}

void ConfigChoices::SelectDevice(int entry)
{
    deviceSelection = EntryOf(deviceNames, entry);
}

void ConfigChoices::SelectProvider(int entry)
{
    providerSelection = EntryOf(providerNames, entry);
}

bool ConfigChoices::Ok(const std::string& settingsPath, std::string& error)
{
    std::string device = deviceSelection >= 0 ? deviceNames[deviceSelection] : std::string();
    bool toSoftware = device == kSoftwareDevice;
    // Compares with the name still in settings, so it must run before deviceName is assigned. A
    // move between two devices that are not kSoftwareDevice keeps the detail values.
    bool fromSoftware = settings.deviceName == kSoftwareDevice;
    if (toSoftware && !fromSoftware)
    {
        settings.screenWidth = -1;
        settings.screenHeight = 240;
        settings.graphicsDetail = 0;
        settings.textureDetail = 0;
        settings.terrainDetailing = 0;
        settings.viewDistance = 0;
        settings.spare20 = 0;
        settings.protectedSpecies = 0;
    }
    else if (!toSoftware && fromSoftware)
    {
        settings.screenWidth = -1;
        settings.screenHeight = -1;
        settings.graphicsDetail = 2;
        settings.textureDetail = 2;
        settings.terrainDetailing = 0;
        settings.viewDistance = 0;
        settings.spare20 = 0;
    }

    settings.deviceName = device;
    settings.soundProvider = providerSelection >= 0 ? providerNames[providerSelection] : std::string();
    // deviceIndex may still hold the default or -1, so the number is found again from the name.
    for (size_t entry = 0; entry < deviceNames.size(); ++entry)
        if (deviceNames[entry] == settings.deviceName)
            settings.deviceIndex = deviceNumbers[entry];

    return settings.Write(settingsPath, error);
}
