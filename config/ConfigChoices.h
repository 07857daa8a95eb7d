#pragma once

#include "ToolSettings.h"

#include <string>
#include <vector>

//! One rendering device as the driver describes it.
struct DeviceRecord
{
    std::string name;
    bool usable = false;
};

//! What the configuration window offers and what is chosen in it, without the window: the
//! device and provider lists with their selections, Detect, Safe Mode and OK's rules.
class ConfigChoices
{
public:
    //! The device whose choice lowers the detail settings.
    static constexpr const char* kSoftwareDevice = "Software Rendering";
    //! The provider entry that turns all sound off; always first in the list.
    static constexpr const char* kNoProvider = "None";
    //! The provider that always works: nothing ranked below it is offered.
    static constexpr const char* kLastRankedProvider = "Miles Fast 2D Positional Audio";

    //! Fills both lists when the window is shown. devices is indexed by device number;
    //! providers are the names of the providers that opened, bestProvider indexes them
    //! (-1 when none is ranked). Reads the settings file when it exists and offers the
    //! providers of the ranking file, in its order, down to kLastRankedProvider.
    void Show(const std::vector<DeviceRecord>& devices, int defaultDevice, const std::vector<std::string>& providers,
              int bestProvider, const std::string& settingsPath, const std::string& rankingPath);

    //! Selects the driver's default device and the best-ranked provider.
    void Detect();
    //! Selects the first entry of both lists: the first usable device and "None".
    void SafeMode();
    //! Takes the chosen device and provider into the settings, lowering or raising the
    //! detail settings when the choice moves to or from software rendering, and writes
    //! the settings file. False, with error set, when the file could not be written.
    bool Ok(const std::string& settingsPath, std::string& error);

    const std::vector<std::string>& DeviceNames() const { return deviceNames; }
    //! Entry of the chosen device, -1 when none is chosen.
    int DeviceSelection() const { return deviceSelection; }
    void SelectDevice(int entry);
    //! False when no device is usable.
    bool DeviceListEnabled() const { return !deviceNames.empty(); }

    const std::vector<std::string>& ProviderNames() const { return providerNames; }
    //! Entry of the chosen provider, -1 when none is chosen.
    int ProviderSelection() const { return providerSelection; }
    void SelectProvider(int entry);

    ToolSettings& Settings() { return settings; }
    const ToolSettings& Settings() const { return settings; }

private:
    void OfferRankedProviders(const std::vector<std::string>& providers, const std::string& rankingPath);

    ToolSettings settings;
    std::vector<std::string> deviceNames;
    //! Device number of each entry of deviceNames.
    std::vector<int> deviceNumbers;
    int deviceSelection = -1;
    std::vector<std::string> providerNames;
    int providerSelection = -1;
    int defaultDevice = -1;
    bool hasBestProvider = false;
    std::string bestProviderName;
};
