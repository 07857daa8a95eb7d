/*
 * Turns two constant tables, of weapons and of ammunition, into the comma-separated text the hunt
 * reads, and adds generated thumps, quiz lines, a short movie and a few pictures. The tables are
 * joined by ammunition id: each id a weapon names has its row in the ammunition table. A weapon's
 * place in its table is its list position, and its folder name goes into the paths of its icon,
 * model and fire sound. Everything is built in memory from fixed values and seeds, so repeated
 * calls give the same content.
 */
#include "DemoHunt.h"

#include "DemoMovies.h"
#include "DemoSounds.h"
#include "tools/movie/AviWriter.h"

#include <cmath>
#include <string>

namespace
{
struct DemoGun
{
    const char* name;
    const char* folder;
    int gunNumber;
    int action; // 0 shotgun, 1 rifle, 2 bow
    int capacity;
    // Ids of rows in kAmmo. A weapon with a single kind of ammunition repeats its id, as the last
    // gun does with 67.
    int ammoA, ammoB;
    int shotNoise;
    bool sightable;
};

// By list position 0..16 (item ids 40, 20, 19, 18, 17, 13, 12, 3, 48, 49, 50, 51, 52, 59, 62,
// 65, 66). Rifles carry the number of their outfitter scope entry, bows lie above 5 (their
// arrows' power is the number less 5), the muzzle-loaders are 7 and 16. The ammunition ids
// are the item ids the outfitter sells for each weapon, which the career's slots hold.
constexpr DemoGun kGuns[] = {
    {".50 Calloway", "Calloway50", 7, 1, 1, 41, 42, 140, true},
    {"Compound", "Compound", 6, 2, 1, 38, 39, 10, false},
    {"Recurve", "Recurve", 8, 2, 1, 38, 39, 8, false},
    {".30-06", "Gun3006", 4, 1, 5, 34, 35, 150, true},
    {".338", "Gun338", 3, 1, 4, 36, 37, 160, true},
    {".270", "Gun270", 2, 1, 5, 32, 33, 140, true},
    {".243", "Gun243", 1, 1, 5, 30, 31, 130, true},
    {"12-ga", "Shotgun12", 0, 0, 3, 28, 29, 150, false},
    {"12g-d", "Shotgun12D", 5, 0, 2, 28, 29, 150, false},
    {"12g-t", "Shotgun12T", 10, 0, 3, 28, 29, 150, false},
    {"20-ga", "Shotgun20", 11, 0, 3, 53, 54, 130, false},
    {"10-ga", "Shotgun10", 12, 0, 2, 55, 56, 170, false},
    {"16-ga", "Shotgun16", 15, 0, 3, 57, 58, 140, false},
    {".25-06", "Gun2506", 13, 1, 5, 60, 61, 135, true},
    {".300", "Gun300", 14, 1, 4, 63, 64, 160, true},
    {"Single-Cam", "SingleCam", 9, 2, 1, 38, 39, 9, false},
    {".72 Brakewater", "Brakewater72", 16, 1, 1, 67, 67, 150, true},
};

// One line of the ammunition text, its fields in the order AmmoLines prints them. The name must
// hold no comma, since commas part the fields.
struct DemoAmmo
{
    int id;
    const char* name;
    float pitchOffset, muzzleSpeed, speedAtRange, weight;
    int pellets, damage, referenceRange;
};

constexpr DemoAmmo kAmmo[] = {
    {28, "12-ga slug", 0.0020f, 1600, 1180, 437, 1, 70, 50},
    {29, "12-ga buckshot", 0.0020f, 1325, 1000, 53, 9, 12, 25},
    {30, ".243 100gr", 0.0010f, 2960, 2590, 100, 1, 45, 100},
    {31, ".243 85gr", 0.0010f, 3200, 2780, 85, 1, 40, 100},
    {32, ".270 130gr", 0.0010f, 3060, 2780, 130, 1, 55, 100},
    {33, ".270 150gr", 0.0010f, 2850, 2590, 150, 1, 60, 100},
    {34, ".30-06 150gr", 0.0010f, 2910, 2620, 150, 1, 60, 100},
    {35, ".30-06 180gr", 0.0011f, 2700, 2470, 180, 1, 68, 100},
    {36, ".338 225gr", 0.0012f, 2780, 2570, 225, 1, 75, 100},
    {37, ".338 250gr", 0.0012f, 2660, 2470, 250, 1, 80, 100},
    {38, "Hunting arrow", 0.0f, 280, 260, 400, 1, 50, 20},
    {39, "Broadhead arrow", 0.0f, 270, 250, 420, 1, 55, 20},
    {41, ".50 round ball", 0.0030f, 1800, 1200, 177, 1, 65, 50},
    {42, ".50 conical", 0.0030f, 1600, 1150, 370, 1, 75, 50},
    {53, "20-ga slug", 0.0020f, 1560, 1130, 273, 1, 55, 50},
    {54, "20-ga shot", 0.0020f, 1220, 900, 30, 12, 8, 25},
    {55, "10-ga slug", 0.0020f, 1280, 1000, 766, 1, 80, 50},
    {56, "10-ga buckshot", 0.0020f, 1200, 900, 60, 12, 12, 25},
    {57, "16-ga slug", 0.0020f, 1600, 1150, 350, 1, 60, 50},
    {58, "16-ga buckshot", 0.0020f, 1250, 950, 45, 9, 10, 25},
    {60, ".25-06 117gr", 0.0010f, 2990, 2730, 117, 1, 50, 100},
    {61, ".25-06 120gr", 0.0010f, 2940, 2690, 120, 1, 52, 100},
    {63, ".300 165gr", 0.0010f, 3100, 2870, 165, 1, 66, 100},
    {64, ".300 180gr", 0.0010f, 2960, 2750, 180, 1, 70, 100},
    {67, ".72 round ball", 0.0030f, 1500, 1000, 500, 1, 80, 50},
};

// Takes the characters alone, with no closing zero byte.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Writes one line a weapon. The first record is position 16: ".72 Brakewater,16,", its three
// paths, then "1,1,0,67,67,10000,0.8,1,150,y". The order of the fields must stay that of the
// heading line.
std::string GunLines()
{
    std::string text = "/ name, gun number, icon, model, fire sound, action, capacity, reserved, ammo A, ammo B,\n"
                       "/ drift divisor, drift factor, shells per reload, shot noise, sightable\n";
    // The list keeps the last line first, so the file runs from position 16 down to 0. The
    // wind turns a shot by atan(crosswind in feet a second x factor / divisor): with 10000 a
    // 20 mph crosswind moves it under a foot at 100 yards, as a real one does.
    for (int position = static_cast<int>(std::size(kGuns)) - 1; position >= 0; --position)
    {
        const DemoGun& g = kGuns[position];
        const std::string item = std::string("GameData/Items/") + g.folder + "/";
        // With factor 0.8 and divisor 10000, a 20 mph crosswind of 29.3 feet a second turns the
        // shot by 0.00235 radians, which is 0.7 feet at 300 feet. Bows, action 2, get 0 shells per
        // reload and the others 1.
        text += std::string(g.name) + "," + std::to_string(g.gunNumber) + "," + item + "icon.tga," + item +
                "Base.grn,Sound/" + g.folder + "Fire.wav," + std::to_string(g.action) + "," +
                std::to_string(g.capacity) + ",0," + std::to_string(g.ammoA) + "," + std::to_string(g.ammoB) +
                ",10000,0.8," + std::to_string(g.action == 2 ? 0 : 1) + "," + std::to_string(g.shotNoise) + "," +
                (g.sightable ? "y" : "n") + "\n";
    }
    return text;
}

std::string AmmoLines()
{
    std::string text = "/ id, name, pitch offset, muzzle speed, speed at range, weight, pellets, damage, range\n";
    char line[256];
    for (const DemoAmmo& a : kAmmo)
    {
        // Four decimals keep pitch offsets such as 0.0011 and 0.0012 apart; the speeds and weights
        // are whole numbers already. The first row becomes "28,12-ga
        // slug,0.0020,1600,1180,437,1,70,50".
        std::snprintf(line, sizeof(line), "%d,%s,%.4f,%.0f,%.0f,%.0f,%d,%d,%d\n", a.id, a.name, a.pitchOffset,
                      a.muzzleSpeed, a.speedAtRange, a.weight, a.pellets, a.damage, a.referenceRange);
        text += line;
    }
    return text;
}

//! A short thump: a low tone under decaying noise, each of the six a little lower.
std::vector<int16_t> Thump(int variant)
{
    // A third of a second, 7350 samples.
    const int rate = 22050, count = rate / 3;
    std::vector<int16_t> samples(count);
    // A negative variant wraps round in unsigned arithmetic, which is well defined, so each
    // variant has its own repeatable noise.
    uint32_t seed = 1234u + static_cast<uint32_t>(variant);
    // Variants 0 to 5 go from 90 Hz down to 50 Hz. Negative ones raise the pitch: -8 gives 154 Hz.
    // A variant of 12 or more would leave no tone above zero.
    const double pitch = 90.0 - 8.0 * variant;
    for (int i = 0; i < count; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        // The upper 16 bits are used because the low bits of such a generator repeat after short
        // cycles. They map to -1 up to just below 1.
        const double noise = static_cast<double>(seed >> 16) / 32768.0 - 1.0;
        // Falls to exp(-4), about 0.018, by the last sample, so the sound can stop there without
        // an audible cut.
        const double decay = std::exp(-12.0 * i / rate);
        const double tone = std::sin(2.0 * M_PI * pitch * i / rate);
        // The weights 0.7 and 0.3 add up to 1, so the value stays within 9000 and fits 16 bits.
        samples[i] = static_cast<int16_t>(9000.0 * decay * (0.7 * tone + 0.3 * noise));
    }
    return samples;
}

//! The loading screen's questions: the correct letter, the question and four answers,
//! separated by tabs.
std::string TriviaLines()
{
    // The letter counts the answers from A: in the first line B picks the second one, "A doe". A
    // question or answer must hold no tab itself, or the answers after it would shift.
    return "B,\tWhat is a female deer called?\tA buck\tA doe\tA fawn\tA bull\r\n"
           "C,\tHow many yards are in a hundred feet, rounded down?\t30\t31\t33\t36\r\n"
           "A,\tWhich sense warns a deer first of a hunter upwind?\tSmell\tSight\tHearing\tTouch\r\n"
           "D,\tWhen does a game hour pass on the hunt's clock?\tEvery minute\tEvery hour\tEvery second\t"
           "Every 150 seconds\r\n"
           "A\tWhat is a male turkey called?\tA tom\tA hen\tA jake's mother\tA poult\r\n"
           "B,\tWhich animal bugles in the autumn rut?\tMoose\tElk\tPronghorn\tBlack bear\r\n"
           "C,\tWhat is the fastest land animal of North America?\tElk\tCoyote\tPronghorn\tWhitetail\r\n"
           "A,\tWhen are deer most active?\tDawn and dusk\tNoon\tMidnight\tAll day alike\r\n"
           "D,\tWhat does a deer's raised white tail signal?\tHunger\tPlay\tCalm\tAlarm\r\n"
           "B,\tWhich way should a hunter keep the wind?\tAt his back\tIn his face\tFrom the left\tIt never "
           "matters\r\n"
           "C,\tWhat do rubs on young trees show?\tBeaver work\tStorm damage\tA buck's travel\tA bear's "
           "den\r\n"
           "A,\tWhat colour must hunters wear in many states?\tBlaze orange\tCamouflage green\tWhite\t"
           "Black\r\n"
           "B,\tWhat is a young elk called?\tA kid\tA calf\tA cub\tA kit\r\n"
           "D,\tWhat does a bear eat most of in the autumn?\tFish only\tGrass\tBark\tBerries and nuts\r\n"
           "C,\tHow many toes does a deer's hoof print show?\tOne\tFour\tTwo\tThree\r\n"
           "A,\tWhat is the tag for?\tTo take one animal legally\tTo enter the lodge\tTo buy ammunition\t"
           "To drive the truck\r\n"
           "B,\tWhere does a turkey roost at night?\tIn a burrow\tIn a tree\tIn tall grass\tOn the "
           "water\r\n"
           "D,\tWhich sense does a pronghorn trust most?\tSmell\tHearing\tTaste\tSight\r\n"
           "C,\tWhat does a scope's 4X mean?\tFour shots\tFour inches\tFour times closer\tFour "
           "yards\r\n"
           "A,\tWhat should follow a clean shot?\tWaiting, then tracking\tRunning after it\tShooting "
           "again at once\tLeaving the area\r\n"
           "B,\tWhat is a group of elk called?\tA pack\tA herd\tA flock\tA pride\r\n";
}

//! A marker: a downward triangle of the colour on clear ground.
Picture Marker(uint32_t colour)
{
    // Row y covers x from y / 2 to 15 - y / 2: all 16 pixels in row 0, and the four from 6 to 9 in
    // row 13. The last two rows stay clear.
    Picture marker(16, 16, 0x00000000);
    for (int y = 0; y < 14; ++y)
        for (int x = y / 2; x < 16 - y / 2; ++x)
            marker.Set(x, y, colour);
    return marker;
}
} // namespace

// Keeps the order of kGuns, so an index here is the list position, the reverse of the line order
// in the text file.
std::vector<std::string> DemoGunFolders()
{
    std::vector<std::string> folders;
    for (const DemoGun& gun : kGuns)
        folders.push_back(gun.folder);
    return folders;
}

// Collects the text files first, then the sounds, then the movie. The paths are relative, for the
// caller to put under its own root.
std::vector<DemoAnimalFile> DemoHuntFiles()
{
    std::vector<DemoAnimalFile> files;
    files.push_back({"GameData/Items/guninfo.txt", Bytes(GunLines())});
    files.push_back({"GameData/Items/ammoinfo.txt", Bytes(AmmoLines())});
    files.push_back({"GameData/trivia.dat", Bytes(TriviaLines())});
    // File numbers start at 1 and variants at 0, so HitGround1 is the highest of the six thumps.
    for (int i = 1; i <= 6; ++i)
        files.push_back({"Sound/HitGround" + std::to_string(i) + ".wav", WavFile(Thump(i - 1))});
    // Brushing through foliage and opening the pack: softer, higher thumps.
    files.push_back({"Sound/folmove1.wav", WavFile(Thump(-4))});
    files.push_back({"Sound/folmove2.wav", WavFile(Thump(-5))});
    // Variant -8 is the highest thump used here, 154 Hz.
    files.push_back({"Sound/packOpen.wav", WavFile(Thump(-8))});
    // The animals' footsteps on plain ground (light, heavy) and in snow.
    files.push_back({"Sound/walk01.wav", WavFile(Thump(-6))});
    files.push_back({"Sound/walk02.wav", WavFile(Thump(-2))});
    files.push_back({"Sound/snow_walk01.wav", WavFile(Thump(-7))});
    // The video stream comes first, because each frame is added under the number AddVideo returns.
    // The bytes are taken once the frames are in. Each colour of kCampaignEndFrameColours becomes
    // one frame, so a longer list makes a longer movie.
    AviWriter movie;
    const int pictures = movie.AddVideo(kMovieWidth, kMovieHeight, kMovieFramesPerSecond);
    for (uint32_t colour : kCampaignEndFrameColours)
        movie.AddSolidFrame(pictures, colour);
    files.push_back({"Movies/Transitions/CampaignEnd.avi", movie.Bytes()});
    return files;
}

// The pictures with alpha below FF, the markers and the claim prompt, carry true in their entry;
// the opaque pack carries false.
std::vector<NamedPicture> DemoHuntPictures()
{
    Picture pack(256, 192, 0xFF5A3D22);
    // The two border limits differ because the picture is wider than high: 0.03 of 256 and 0.04 of
    // 192 are both 7.68 pixels, so the frame looks equally thick on every side.
    pack.Fill([](float u, float v)
              { return (u < 0.03f || u > 0.97f || v < 0.04f || v > 0.96f) ? 0xFF2E1E10u : 0xFF6B4A2Au; });
    Picture claim(160, 40, 0xE0202020);
    // The frame is opaque, while the field inside has alpha E0 and lets a little of the scene
    // through.
    claim.Fill([](float u, float v)
               { return (u < 0.02f || u > 0.98f || v < 0.06f || v > 0.94f) ? 0xFFE0C040u : 0xE0203020u; });
    return {
        {"GameData/IntFace/openpack.tga", false, pack},
        {"GameData/Indicate.tga", true, Marker(0xFFF0D020)},
        {"GameData/IndicateDead.tga", true, Marker(0xFF909090)},
        {"GameData/IndicateVarmint.tga", true, Marker(0xFFE04020)},
        {"GameData/IndicateHuman.tga", true, Marker(0xFF40A0F0)},
        {"GameData/MSG/claimtrophy.tga", true, claim},
    };
}
