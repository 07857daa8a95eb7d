#include "game/shell/GameSettings.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace
{
//! Longest line kept; every field is cut to its own width after that.
constexpr size_t kLineMax = 255;

//! The file's lines without their ends ("\n" or "\r\n"), each cut to kLineMax characters.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // CR LF ends, and any stray CR before them, are no part of a value.
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line.substr(0, kLineMax));
        start = next;
    }
    return lines;
}

//! The line cut to a field's width; a value never ends in CR, which reading would take for a
//! line end.
std::string Field(const std::string& line, size_t width)
{
    std::string value = line.substr(0, width);
    while (!value.empty() && value.back() == '\r')
        value.pop_back();
    return value;
}

//! The decimal number the line begins with (after blanks, with a sign), clamped to int32_t.
int32_t LeadingNumber(const std::string& line)
{
    const long long value = std::strtoll(line.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
} // namespace

void GameSettings::Parse(std::string_view text)
{
    const std::vector<std::string> lines = SplitLines(text);
    size_t next = 0;
    auto line = [&](std::string& out)
    {
        if (next >= lines.size())
            return false;
        out = lines[next++];
        return true;
    };
    auto number = [&](int32_t& value)
    {
        std::string text;
        if (line(text))
            value = LeadingNumber(text);
    };

    std::string first;
    if (line(first))
        deviceName = LeadingNumber(first) == -1 ? "Unknown" : Field(first, kNameMax);
    for (int32_t* value : {&deviceIndex, &screenWidth, &screenHeight, &colorDepth, &graphicsDetail, &textureDetail,
                           &masterVolume, &terrainDetailing})
        number(*value);
    std::string hunter;
    if (line(hunter))
        currentHunter = Field(hunter, kHunterMax);
    for (int32_t* value : {&invertMouseY, &mipMapping, &viewDistance})
        number(*value);
    std::string provider;
    if (line(provider))
        soundProvider = Field(provider, kNameMax);
    for (int32_t* value : {&advancedSky, &spare16, &playerWalkSpeed, &trophyAutoClaim, &autoSightGuns, &spare20,
                           &disableMusic, &animalIndicator, &protectedSpecies, &autoFillQuickSlots, &distanceFog})
        number(*value);
}

std::string GameSettings::Text() const
{
    std::string text;
    auto line = [&](const std::string& value) { text += value + "\n"; };
    auto number = [&](int32_t value) { line(std::to_string(value)); };
    line(deviceName);
    for (int32_t value : {deviceIndex, screenWidth, screenHeight, colorDepth, graphicsDetail, textureDetail,
                          masterVolume, terrainDetailing})
        number(value);
    line(currentHunter);
    for (int32_t value : {invertMouseY, mipMapping, viewDistance})
        number(value);
    line(soundProvider);
    for (int32_t value : {advancedSky, spare16, playerWalkSpeed, trophyAutoClaim, autoSightGuns, spare20, disableMusic,
                          animalIndicator, protectedSpecies, autoFillQuickSlots, distanceFog})
        number(value);
    return text;
}
