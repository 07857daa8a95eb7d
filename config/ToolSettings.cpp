#include "ToolSettings.h"

#include "TextFile.h"

#include "core/FileIO.h"

#include <utility>

namespace
{
// Longest line kept when reading; every field is cut to its own width after that.
constexpr size_t kLineMax = 255;
} // namespace

ToolSettings::DeviceLine ToolSettings::Read(const std::string& path)
{
    FilePtr file = OpenTextFile(path);
    if (!file)
        return DeviceLine::Absent;

    std::string line;
    // A line that is missing reads as an empty one, so its number is 0.
    auto next = [&]() { return ReadTextLine(file.get(), line, kLineMax); };
    auto nextInt = [&]()
    {
        next();
        return LeadingInt(line);
    };

    next();
    DeviceLine result = DeviceLine::Named;
    if (LeadingInt(line) == -1)
    {
        // No name was saved: the device text stays empty until a device is chosen.
        deviceName.clear();
        result = DeviceLine::Unnamed;
    }
    else
        deviceName = line.substr(0, kNameMax);

    deviceIndex = nextInt();
    screenWidth = nextInt();
    screenHeight = nextInt();
    colorDepth = nextInt();
    graphicsDetail = nextInt();
    textureDetail = nextInt();
    masterVolume = nextInt();
    terrainDetailing = nextInt();
    if (next() && !line.empty())
        currentHunter = line.substr(0, kHunterMax);
    invertMouseY = nextInt();
    mipMapping = nextInt();
    viewDistance = nextInt();

    if (next())
        soundProvider = line.substr(0, kNameMax);
    int* optional[] = {&advancedSky, &spare16,      &playerWalkSpeed, &trophyAutoClaim, &autoSightGuns,
                       &spare20,     &disableMusic, &animalIndicator, &protectedSpecies};
    for (int* value : optional)
        if (next())
            *value = LeadingInt(line);
    return result;
}

bool ToolSettings::Write(const std::string& path, std::string& error) const
{
    // A name that would not read back as itself is refused, not written changed.
    const std::pair<const std::string*, const char*> texts[] = {
        {&deviceName, "device name"}, {&currentHunter, "hunter name"}, {&soundProvider, "sound provider name"}};
    for (const auto& [value, what] : texts)
        if (!FitsOnOneLine(*value))
        {
            error = "Can't write " + path + ": the " + what + " holds a line break";
            return false;
        }

    std::string text;
    auto line = [&](const std::string& value) { text += value + "\n"; };
    auto number = [&](int value) { line(std::to_string(value)); };
    line(deviceName);
    number(deviceIndex);
    number(screenWidth);
    number(screenHeight);
    number(colorDepth);
    number(graphicsDetail);
    number(textureDetail);
    number(masterVolume);
    number(terrainDetailing);
    line(currentHunter);
    number(invertMouseY);
    number(mipMapping);
    number(viewDistance);
    line(soundProvider);
    for (int value : {advancedSky, spare16, playerWalkSpeed, trophyAutoClaim, autoSightGuns, spare20, disableMusic,
                      animalIndicator, protectedSpecies})
        number(value);

    // A failed write never leaves a cut-off settings file behind: the old one stays.
    TeskError failure;
    if (ReplaceFile(path.c_str(), text.data(), text.size(), failure))
        return true;
    error = failure.what();
    return false;
}
