/*
 * Produces the data for the hint box and the rivals: pictures, a text file of hint records made
 * from kHints, and synthesized voices, steps and shots. DemoPeopleFiles gathers the text from
 * DemoHintFile and the samples from Voice and Burst, which WavFile wraps as sound files, while
 * DemoPeoplePictures stands apart. Both return paths with contents and leave the writing to the
 * caller. The noise starts from fixed seeds, so it comes out the same on each run.
 */
#include "DemoPeople.h"

#include "DemoSounds.h"
#include "GamePictures.h"
#include "TrueTypeFont.h"

#include <cmath>
#include <iterator>

namespace
{
// One record of the hint file. It carries no number, so its place in kHints, counted from 0,
// identifies it to a reader that goes by number: "Rescue" is record 17. A record inserted in the
// middle shifts all those after it.
struct Hint
{
    // 0 for the warden's lines, 1 to 6 for the rivals'.
    int portrait;
    const char* title;
    // May span several lines; DemoHintFile adds the last line break and the closing dash line.
    const char* body;
};
// Bodies must not hold a dash: it ends the body.
constexpr Hint kHints[] = {
    {0, "Tag 1", "You took an animal without a tag.\nThat is a $50 fine and 1 point.\nBuy your tags before you shoot."},
    {0, "Tag 2", "Another animal without a tag!\n$100 and 3 points this time."},
    {0, "Tag 3", "Again no tag for that animal.\n$200 and 10 points.\nI will be watching you."},
    {0, "Closed 1", "That species has no open season.\n$75 and 2 points."},
    {0, "Closed 2", "You shot out of season again.\n$200 and 10 points."},
    {0, "Protected", "That animal is protected by law!\n$10,000 and 10 points.\nYour hunt is over."},
    {1, "Rival 1", "Orrin Dalby here. Fine country.\nMay the better hunter win."},
    {2, "Rival 2", "Wade Pellam. I have hunted these\nwoods since I was a boy."},
    {3, "Rival 3", "Cole Varnum. Keep up if you can."},
    {0, "Hours 1", "Shooting hours are from 6 AM\nuntil 5 PM. $10 and 1 point."},
    {0, "Hours 2", "You shot outside the legal hours\nagain. $25 and 2 points."},
    {0, "Hours 3", "Still shooting after hours?\n$50 and 2 points."},
    {0, "Hours 4", "That is enough after hours\nshooting. $200 and 10 points."},
    {0, "Unclaimed 1", "You left a kill behind.\n$50 and 1 point."},
    {0, "Unclaimed 2", "More kills left to rot.\n$50 and 1 point for each."},
    {0, "Respawn 1", "You did not claim your kill.\n$50 and 1 point for each."},
    {0, "Respawn 2", "Again you left your kills.\n$50 and 1 point for each."},
    {0, "Rescue", "The helicopter got you out.\nThe rescue costs you $200."},
    {4, "Rival 4", "Hale Brisco. Patience wins the day."},
    {5, "Rival 5", "Ned Colvane. I rarely miss."},
    {0, "Scouting", "This is the scouting season.\nLook, but do not shoot!\n$100 and 5 points."},
    {0, "Points", "You have 10 penalty points.\nYour hunting license is revoked."},
    {0, "Cash", "You cannot pay your fines.\nThe hunt is over for you."},
    // The lodge: each seated rival's words by the missions completed (below his mark on an
    // even or odd count, or from it on), with his portrait.
    {1, "Orrin even", "Orrin Dalby. Sit down, friend.\nThe fire is warm tonight."},
    {1, "Orrin reached", "Orrin Dalby. You have done well.\nI have little left to teach you."},
    {1, "Orrin odd", "Orrin Dalby. Walk slowly and\nthe woods will show you more."},
    {2, "Wade odd", "Wade Pellam. Watch the wind,\nnot the sky."},
    {2, "Wade reached", "Wade Pellam. Eight done!\nYou hunt like a local now."},
    {2, "Wade even", "Wade Pellam. The deer bed down\nwhere the ridge meets the creek."},
    {4, "Hale odd", "Hale Brisco. A good stand is\nworth a day of walking."},
    {4, "Hale reached", "Hale Brisco. Sixteen missions.\nI tip my hat to you."},
    {4, "Hale even", "Hale Brisco. Sit still, wait\nfor the light to change."},
    {3, "Cole even", "Cole Varnum. Elk answer a call\nat dawn, rarely at noon."},
    {3, "Cole reached", "Cole Varnum. Twelve done.\nMaybe you can keep up after all."},
    {3, "Cole odd", "Cole Varnum. Pack light and\nmove before the sun is up."},
    {5, "Ned even", "Ned Colvane. One shot,\none clean kill."},
    {5, "Ned reached", "Ned Colvane. Twenty!\nYour aim is better than mine."},
    {5, "Ned odd", "Ned Colvane. Check your range\nbefore you squeeze."},
    {6, "Roy odd", "Roy Tessing. The big ones live\nwhere nobody walks."},
    {6, "Roy reached", "Roy Tessing. You have seen it all.\nThe lodge is yours."},
    {6, "Roy even", "Roy Tessing. Come back when\nyou have a story worth telling."},
};
//! Warden lines with a voice: the first tag fines and the protected species.
constexpr int kVoices = 6;

//! A spoken line: a few syllables of a falling tone with a soft start and end.
std::vector<int16_t> Voice(int number)
{
    const int count = kDemoSoundRate * 2 / 3;
    std::vector<int16_t> samples(static_cast<size_t>(count));
    // Each line has a pitch of its own, 12 Hz apart: 152 Hz for number 1 up to 212 Hz for number
    // 6.
    const double base = 140.0 + 12.0 * number;
    double phase = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / kDemoSoundRate;
        // The phase is summed step by step because the pitch changes: it falls by a fifth of the
        // base per second, so number 1 glides from 152 Hz to about 132 Hz.
        phase += 2.0 * M_PI * base * (1.0 - 0.2 * t) / kDemoSoundRate;
        const double syllable = 0.5 - 0.5 * std::cos(2.0 * M_PI * 5.0 * t);
        // Rises over the first 50 ms and falls over the last 50 ms; the nearer end decides.
        const double envelope = std::min(1.0, std::min(t, (count - i) / double(kDemoSoundRate)) * 20.0);
        // The sine and its third harmonic together stay within 1.3, so the peak is below 11700 and
        // fits 16 bits.
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(9000.0 * envelope * syllable * (std::sin(phase) + 0.3 * std::sin(3.0 * phase)));
    }
    return samples;
}

//! A burst of noise falling off at the rate: a shot (fast) or a rustle of steps (slow).
std::vector<int16_t> Burst(double seconds, double decay, double loudness, uint32_t seed)
{
    const int count = static_cast<int>(kDemoSoundRate * seconds);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    double smooth = 0.0;
    for (int i = 0; i < count; ++i)
    {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on; the upper 16 bits
        // are then mapped to -1 up to just under 1.
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 16) / 32768.0 - 1.0;
        // A running average that takes off the harshest hiss. It cannot leave -1 to 1, so the cast
        // below fits for a loudness up to 1.
        smooth = 0.6 * smooth + 0.4 * noise;
        const double t = static_cast<double>(i) / kDemoSoundRate;
        // A decay of 0 means two swells a second instead of a fall, as for the rival's steps. With
        // 9, the rifle is down to about 0.5 percent when its 0.6 s end.
        const double level = decay > 0.0 ? std::exp(-decay * t) : 0.5 + 0.5 * std::sin(2.0 * M_PI * 2.0 * t);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(24000.0 * loudness * level * smooth);
    }
    return samples;
}
} // namespace

std::vector<NamedPicture> DemoPeoplePictures()
{
    const TrueTypeFont caption(DejaVu::kSansBold, 14);
    const std::string folder = "GameData/People/";
    std::vector<NamedPicture> pictures;
    Picture warden = Panel(64, 64, 0xFF3A5A3A, 3);
    caption.Draw(warden, (64 - caption.TextWidth("W")) / 2, 32 + caption.Ascent() / 2, "W", 0xFFFFFFFF);
    pictures.push_back({folder + "warden.tga", false, warden});
    pictures.push_back({folder + "window.tga", false, Panel(320, 200, 0xFF2A2A22, 3)});
    // The OK button at (177, 157) of the window.
    pictures.push_back({folder + "okb.tga", false, Button(64, 28, 0xFF2E6A30, "OK", caption)});
    // The other two faces keep the size and caption of the first and change only the colour, so
    // swapping them moves nothing.
    pictures.push_back({folder + "okd.tga", false, Button(64, 28, 0xFF1E4A20, "OK", caption)});
    pictures.push_back({folder + "oko.tga", false, Button(64, 28, 0xFF4E8A50, "OK", caption)});
    return pictures;
}

std::string DemoHintFile()
{
    std::string text;
    // The first record comes out as 0, Tag 1, three lines of body and a line with just a dash.
    for (const Hint& hint : kHints)
        text += std::to_string(hint.portrait) + "\n" + hint.title + "\n" + hint.body + "\n-\n";
    return text;
}

std::vector<DemoAnimalFile> DemoPeopleFiles()
{
    std::vector<DemoAnimalFile> files;
    const std::string hints = DemoHintFile();
    files.push_back({"GameData/People/helper.txt", std::vector<uint8_t>(hints.begin(), hints.end())});
    for (int number = 1; number <= kVoices; ++number)
        files.push_back({"Sound/Warden/v" + std::to_string(number) + ".wav", WavFile(Voice(number))});
    files.push_back({"Sound/RivalWalk.wav", WavFile(Burst(1.0, 0.0, 0.3, 31u))});
    files.push_back({"Sound/RivalFire.wav", WavFile(Burst(0.6, 9.0, 1.0, 37u))});
    files.push_back({"Sound/Rec_bow/fire.wav", WavFile(Burst(0.3, 25.0, 0.6, 41u))});
    return files;
}
