/*
 * Makes the talk files of the people on eight maps and the two sound files they name.
 * DemoConversationFiles writes nothing to disk: it returns paths with bytes, joining the texts of
 * Expert and Warden with murmurs that Voice computes and WavFile wraps. The sound names inside the
 * texts and the paths given to the sounds are separate strings and must be changed together.
 */
#include "DemoConversations.h"

#include "DemoSounds.h"

#include <cmath>
#include <string>

namespace
{
DemoAnimalFile Text(const std::string& path, const std::string& text)
{
    return {path, std::vector<uint8_t>(text.begin(), text.end())};
}

//! A short spoken-like murmur: a tone gliding under a slow swell.
std::vector<int16_t> Voice(double pitch, double seconds)
{
    const int count = static_cast<int>(kDemoSoundRate * seconds);
    std::vector<int16_t> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / kDemoSoundRate;
        // Half a sine over the whole length brings the sound up from silence and back to it, so it
        // doesn't click at the ends; the second factor wavers between 0.2 and 1.0 three times a
        // second.
        const double swell = std::sin(M_PI * i / count) * (0.6 + 0.4 * std::sin(2.0 * M_PI * 3.0 * t));
        // The phase holds a t squared term, so the pitch climbs 40 Hz a second: 180 Hz becomes 260
        // Hz after 2 seconds. The peak of 6000 stays well inside 16 bits.
        out[static_cast<size_t>(i)] =
            static_cast<int16_t>(6000.0 * swell * std::sin(2.0 * M_PI * (pitch + 20.0 * t) * t));
    }
    return out;
}

// The text differs between maps only in the number on the advice page.
std::string Expert(int map)
{
    return ":1 menu -1\n"
           "/ The expert hunter's counter.\n"
           "-2 What can I do for you?\n"
           "10000 Show me your equipment.\n"
           "10001 I would like to buy tags.\n"
           "10002 I need a room for the night.\n"
           "5 Any advice about this area?\n"
           "-1 Goodbye.\n"
           ":2 text 3 1\n"
           "Welcome back. Anything else?\n"
           ":5 text 6 6 ExpertAdvice.wav\n"
           "Map " +
           std::to_string(map) +
           ": the animals water at dawn and dusk.\n"
           "Keep the wind in your face and move slowly.\n"
           ":6 menu 1\n"
           "5 Tell me that again.\n"
           "-1 Thanks, goodbye.\n"
           ":20 text 4 1\n"
           "A room costs $75, and you are short of that.\n"
           ":21 menu 1\n"
           "-2 A room is $75 a night.\n"
           "10003 Here is the money.\n"
           "1 Maybe later.\n";
}

std::string Warden()
{
    return ":1 menu -1\n"
           "-2 Good day, hunter.\n"
           "2 What are the rules here?\n"
           "3 Where is the lodge?\n"
           "-1 Goodbye.\n"
           ":2 text 5 4 WardenRules.wav\n"
           "Shoot only what your tags allow,\n"
           "and claim every animal you take.\n"
           ":3 text 4 1\n"
           "Follow the trail back to the truck.\n"
           ":4 menu 1\n"
           "2 Say that again.\n"
           "-1 Thanks.\n";
}
} // namespace

std::vector<DemoAnimalFile> DemoConversationFiles()
{
    std::vector<DemoAnimalFile> files;
    for (int map = 1; map <= 8; ++map)
    {
        const std::string folder = "GameData/Converse/Map" + std::to_string(map) + "/";
        files.push_back(Text(folder + "ExpertHunter.cnv", Expert(map)));
        files.push_back(Text(folder + "Warden.cnv", Warden()));
    }
    // The voices have no map number in their path, as the talks of all eight maps name the same
    // two files.
    files.push_back({"Sound/Converse/ExpertAdvice.wav", WavFile(Voice(180.0, 2.0))});
    files.push_back({"Sound/Converse/WardenRules.wav", WavFile(Voice(140.0, 1.5))});
    return files;
}
