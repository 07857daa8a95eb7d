/*
 * Makes the item side of the demo's data in memory: icons, the GPS and camera pictures, the item
 * list and the sounds. Pictures are drawn by small functions of position and sounds are computed
 * sample by sample, so no source art is needed. The functions outside the namespace pair those
 * results with the paths they belong under. The icons take their folders from DemoItemFolders,
 * which joins the tool table with the gun folders and the item list's own folders, so a name added
 * to one of the three gains an icon.
 */
#include "DemoItems.h"

#include "DemoHunt.h"
#include "DemoItemList.h"
#include "DemoSounds.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr uint32_t kMagenta = 0xFFFF00FF;

// Every item and per-hunt tool folder, in item-id order, then the tracking tool, the range
// controls and the scopes.
constexpr const char* kToolFolders[] = {
    "Binoc2X",   "Binoc4X",   "Map1",          "Radio",       "Tent1",    "Tent2",        "Tent3",          "Canteen",
    "RFinder4X", "RFinder6X", "CScent",        "DeerCall",    "RattBag",  "WTLure",       "MDLure",         "TStand",
    "GPS",       "Decoy",     "Feeder",        "DecoyTurkey", "Camera",   "Blind",        "DecoyPronghorn", "FeederAll",
    "LureElk",   "LureBear",  "CallPronghorn", "CallMoose",   "CallElk",  "CallPredator", "CallTurkey",     "Track",
    "Target5",   "Target25",  "Target50",      "Target95",    "TargetIn", "TargetOut",    "Scope4x",        "Scope6x"};

//! A colour of the folder's name, so neighbouring icons differ.
uint32_t NameColour(const std::string& name)
{
    // FNV-1a over the bytes of the name. The cast to uint8_t keeps a negative char from being
    // sign-extended into the upper bits, so the colour is the same whether char is signed or not.
    uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    // Seven bits from each of the three low hash bytes, lifted by 0x50, keep a channel between
    // 0x50 and 0xCF: neither near black nor near white.
    const uint32_t r = 0x50 + (hash & 0x7F), g = 0x50 + ((hash >> 8) & 0x7F), b = 0x50 + ((hash >> 16) & 0x7F);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

//! The one icon writer: a 64 by 64 rounded tile in the name's colour with a lighter disc.
Picture ItemIcon(const std::string& folder)
{
    const uint32_t colour = NameColour(folder);
    Picture icon(64, 64, 0x00000000);
    icon.Fill(
        [colour](float u, float v)
        {
            // Distances from the centre, so one test serves both sides. The order of the tests
            // matters: outside the tile first, then the dark rim, then the disc. The corners go
            // where both distances pass 0.38.
            const float dx = std::fabs(u - 0.5f), dy = std::fabs(v - 0.5f);
            if (dx > 0.46f || dy > 0.46f || (dx > 0.38f && dy > 0.38f))
                return 0x00000000u;
            if (dx > 0.42f || dy > 0.42f)
                return 0xFF202020u;
            // The squared radius 0.06 gives a disc of about 0.245 of the tile's width. The OR can
            // only raise a channel, for example 0x90 to 0xD0, and leaves the alpha at 0xFF.
            if ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) < 0.06f)
                return colour | 0x00404040u;
            return colour;
        });
    return icon;
}

//! The GPS: a dark green body with a light screen on magenta (its colour key).
Picture GpsPicture()
{
    Picture gps(kDemoGpsWidth, kDemoGpsHeight, kMagenta);
    gps.Fill(
        [](float u, float v)
        {
            // Back from fractions to pixels, so the limits below can be read off the 224 by 224
            // picture: an 8 pixel margin in the key colour, and a screen whose right and bottom
            // edges at 216 meet the edge of the body.
            const float x = u * kDemoGpsWidth, y = v * kDemoGpsHeight;
            if (x < 8 || x > kDemoGpsWidth - 8 || y < 8 || y > kDemoGpsHeight - 8)
                return kMagenta;
            if (x > 150 && x < 216 && y > 130 && y < 216)
                return 0xFFB8D8A0u;
            return 0xFF2C4A30u;
        });
    return gps;
}

// A flat button with a dark border. The border is given in fractions of 22 by 14, which makes it a
// little under two pixels wide on all four sides.
Picture GpsButton(uint32_t colour)
{
    Picture button(22, 14, colour);
    button.Fill([colour](float u, float v)
                { return (u < 0.08f || u > 0.92f || v < 0.12f || v > 0.88f) ? 0xFF101010u : colour; });
    return button;
}

//! Black with a thin grey frame around the see-through magenta window.
Picture CameraOverlay()
{
    // The window is stored as left, top, width, height, so 114, 102, 400, 274 ends at 514 and 376.
    // Those ends are exclusive in the loops below.
    const int left = kDemoCameraWindow[0], top = kDemoCameraWindow[1];
    const int right = left + kDemoCameraWindow[2], bottom = top + kDemoCameraWindow[3];
    Picture overlay(640, 480, 0xFF000000);
    // Runs three pixels past the window on each side, x 111 to 516 and y 99 to 378, which stays
    // inside 640 by 480. What lies outside the window becomes the frame.
    for (int y = top - 3; y < bottom + 3; ++y)
        for (int x = left - 3; x < right + 3; ++x)
            overlay.Set(x, y, x >= left && x < right && y >= top && y < bottom ? kMagenta : 0xFF808080u);
    return overlay;
}

//! Three falling gulps.
std::vector<int16_t> Gulp()
{
    const int rate = 22050, count = rate / 2;
    std::vector<int16_t> samples(count);
    for (int i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        // Runs from 0 to 1 three times in the half second, once for each gulp.
        const double phase = std::fmod(t, 1.0 / 6.0) * 6.0;
        const double pitch = 320.0 - 180.0 * phase;
        // Zero at both ends of a gulp, so the jump of the phase back to 0 is not heard as a click.
        // The peak of 8000 fits well within int16_t.
        const double envelope = std::sin(M_PI * phase);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(8000.0 * envelope * std::sin(2.0 * M_PI * pitch * t));
    }
    return samples;
}
//! Half a second of a tone that swells and fades.
std::vector<int16_t> Tone(double pitch)
{
    const int rate = 22050, count = rate / 2;
    std::vector<int16_t> samples(count);
    for (int i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        // The first sine covers half a period in the half second: silent at 0, loudest at 0.25 s
        // and silent again at the end, so the sound can stop without a click.
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(7000.0 * std::sin(M_PI * t * 2.0) * std::sin(2.0 * M_PI * pitch * t));
    }
    return samples;
}
} // namespace

std::vector<std::string> DemoItemFolders()
{
    // The order is tools, guns, then the list's own folders. Nothing removes duplicates, so a
    // folder named by two sources would give two icons with the same path.
    std::vector<std::string> folders(std::begin(kToolFolders), std::end(kToolFolders));
    for (const std::string& gun : DemoGunFolders())
        folders.push_back(gun);
    for (const std::string& own : DemoItemListOwnFolders())
        folders.push_back(own);
    return folders;
}

std::vector<NamedPicture> DemoItemPictures()
{
    std::vector<NamedPicture> pictures;
    for (const std::string& folder : DemoItemFolders())
        pictures.push_back({"GameData/Items/" + folder + "/icon.tga", true, ItemIcon(folder)});
    pictures.push_back({"GameData/Items/GPS/gps.tga", false, GpsPicture()});
    // Four buttons in two shades each: the name ending in "d" has about two thirds of the
    // brightness of the one ending in "b".
    const struct
    {
        const char* name;
        uint32_t colour;
    } buttons[] = {{"placeb", 0xFF3070C0},   {"placed", 0xFF204880},   {"locatemb", 0xFF30A050},
                   {"locatemd", 0xFF206830}, {"locatetb", 0xFFC09030}, {"locatetd", 0xFF806020},
                   {"closeb", 0xFFC03030},   {"closed", 0xFF802020}};
    for (const auto& button : buttons)
        pictures.push_back(
            {std::string("GameData/Items/GPS/") + button.name + ".tga", false, GpsButton(button.colour)});
    pictures.push_back({"GameData/Items/Camera/overlay.tga", false, CameraOverlay()});
    return pictures;
}

std::vector<DemoAnimalFile> DemoItemFiles()
{
    // Kept in a local because the vector is built from two iterators, which must come from the
    // same string. The bytes are the text alone, with no terminating zero.
    const std::string list = DemoItemListText();
    return {{"GameData/Items/iteminfo.txt", std::vector<uint8_t>(list.begin(), list.end())}};
}

std::vector<DemoAnimalFile> DemoItemSounds()
{
    std::vector<DemoAnimalFile> sounds = {{"Sound/gulp.wav", WavFile(Gulp())}};
    // The calls, lures, scent and rattling bag: a short tone each, a pitch of its own.
    const char* const calls[] = {"CScent",   "DeerCall",      "RattBag",   "WTLure",  "MDLure",       "ElkLure",
                                 "BearLure", "CallPronghorn", "CallMoose", "CallElk", "CallPredator", "CallTurkey"};
    double pitch = 180.0;
    for (const char* call : calls)
    {
        sounds.push_back({std::string("Sound/") + call + ".wav", WavFile(Tone(pitch))});
        // The pitch depends on the position in the list: 180 Hz, 201.6 Hz and so on up to about
        // 626 Hz for the twelfth. A name inserted in the middle shifts the pitch of those after
        // it.
        pitch *= 1.12;
    }
    return sounds;
}
