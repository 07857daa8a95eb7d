/*
 * Builds the guide's page text, sounds and pictures in memory and returns them with their paths.
 * One area index from 0 to 7 selects the name, the pitch of the call and the panel colour, while
 * the paths use that index plus one. The text names pictures and sounds by path, so a path changed
 * there must change where the file is made as well.
 */
#include "DemoHelp.h"

#include "DemoSounds.h"
#include "GamePictures.h"

#include <cmath>
#include <string>

namespace
{
constexpr const char* kAreas[] = {"Appalachia",        "Desert Southwest", "Grand Teton",  "British Columbia",
                                  "Pacific Northwest", "Colorado",         "Iiliamna, AK", "Northwest Territories"};
constexpr const char* kPageNames[] = {"Landscape", "Climate", "Flora and fauna", "Game", "Gear"};

// A line holding "-" goes before each page but the first, and a "/" line ends the title. The pages
// grow from 6 to 18 lines.
std::string HelpText(int area)
{
    const std::string name = kAreas[area];
    const std::string number = std::to_string(area + 1);
    std::string text;
    for (int page = 0; page < 5; ++page)
    {
        if (page > 0)
            text += "-\n";
        text += std::string(kPageNames[page]) + " of " + name + "\n";
        text += "/\n";
        for (int line = 0; line < 6 + 3 * page; ++line)
            text += "Line " + std::to_string(line + 1) + " of the " + kPageNames[page] + " page.\n";
        if (page == 0)
            text += "/I GameData/Help/area" + number + ".tga\n";
        if (page == 3)
            text += "/S Sound/Help/call" + number + ".wav\nA call heard in " + name + ".\n";
    }
    return text;
}

// Half a second, 11025 samples. The half sine over the whole length brings the volume up from zero
// and back, so the sound has no click at either end. Area 0 sounds at 300 Hz, area 7 at 720 Hz.
std::vector<int16_t> Call(int area)
{
    const int rate = 22050, samples = rate / 2;
    std::vector<int16_t> out(samples);
    const double pitch = 300.0 + 60.0 * area;
    for (int i = 0; i < samples; ++i)
        out[i] = static_cast<int16_t>(7000.0 * std::sin(M_PI * i / samples) * std::sin(2.0 * M_PI * pitch * i / rate));
    return out;
}

//! A loudspeaker on magenta.
Picture SoundIcon()
{
    Picture icon(32, 32, 0xFFFF00FF);
    icon.Fill(
        [](float u, float v)
        {
            const float dy = std::fabs(v - 0.5f);
            if (u > 0.15f && u < 0.35f && dy < 0.12f)
                return 0xFF303030u;
            if (u >= 0.35f && u < 0.6f && dy < 0.12f + (u - 0.35f))
                return 0xFF303030u;
            const float r = std::hypot(u - 0.5f, v - 0.5f);
            if (u > 0.62f && std::fabs(r - 0.3f) < 0.04f)
                return 0xFF303030u;
            return 0xFFFF00FFu;
        });
    return icon;
}
} // namespace

std::vector<DemoAnimalFile> DemoHelpFiles()
{
    std::vector<DemoAnimalFile> files;
    for (int area = 0; area < 8; ++area)
    {
        const std::string text = HelpText(area);
        files.push_back({"GameData/Help/" + std::to_string(area + 1) + ".txt", {text.begin(), text.end()}});
        files.push_back({"Sound/Help/call" + std::to_string(area + 1) + ".wav", WavFile(Call(area))});
    }
    return files;
}

std::vector<NamedPicture> DemoHelpPictures()
{
    std::vector<NamedPicture> pictures;
    pictures.push_back({"GameData/Help/wave.tga", false, SoundIcon()});
    // The step is added to the whole number without one colour channel carrying into the next:
    // area 7 gives 0x68965A.
    for (int area = 0; area < 8; ++area)
        pictures.push_back({"GameData/Help/area" + std::to_string(area + 1) + ".tga", false,
                            Panel(200, 90, 0xFF000000u | static_cast<uint32_t>(0x305030 + 0x080A06 * area))});
    return pictures;
}
