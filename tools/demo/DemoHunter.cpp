/*
 * Builds the hunter's demo content: HUD and outfit pictures drawn pixel by pixel, short sounds
 * made from noise, body files and the wind flag. Four of the five public functions return lists
 * that pair a path in the game's folders with its content and leave the writing to the caller. The
 * wind flag function instead saves its two files itself under the root it is given. The helpers in
 * the unnamed namespace each return one finished picture or sample list. Nothing here is kept
 * between calls, so the public functions can run in any order.
 */
#include "DemoHunter.h"

#include "DemoSounds.h"
#include "TrueTypeFont.h"
#include "tools/anim/HunterBodyFiles.h"
#include "tools/morph/MorphShapes.h"

#include <cmath>
#include <string>

namespace
{
// Colours are packed with alpha in the top byte, then red, green and blue. The panel's 0xE0 leaves
// it slightly see-through.
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kPanel = 0xE0283020;
constexpr uint32_t kRim = 0xFFB0A070;
constexpr uint32_t kInk = 0xFFF0E8C0;
constexpr float kFlagLength = 120.0f;

//! A panel of the colour with a rim one pixel wide.
Picture Framed(int width, int height, uint32_t fill, uint32_t rim = kRim)
{
    Picture picture(width, height, fill);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                picture.Set(x, y, rim);
    return picture;
}

//! A word centred on a clear picture of the size.
Picture Word(int width, int height, const std::string& text, const TrueTypeFont& font)
{
    Picture picture(width, height, kClear);
    // Height is centred by the ascent alone, so a letter's tail below the baseline does not count.
    // A text wider than the picture gets a negative x, so widths must be chosen to fit the font
    // size.
    font.Draw(picture, (width - font.TextWidth(text)) / 2, (height - font.Ascent()) / 2, text, kInk);
    return picture;
}

//! A ring with the north mark at the top, on clear ground.
Picture Compass()
{
    Picture compass(64, 64, kClear);
    compass.Fill(
        [](float u, float v)
        {
            const float r = std::hypot(u - 0.5f, v - 0.5f);
            // The tests run from the outside in and the first match wins. The rim is tested before
            // the north mark, so the mark starts at the rim's inner edge, about v = 0.08, and ends
            // at v = 0.2.
            if (r > 0.48f)
                return kClear;
            if (r > 0.42f)
                return kRim;
            if (v < 0.2f && std::fabs(u - 0.5f) < 0.04f)
                return 0xFFE02020u;
            return 0xC0202820u;
        });
    return compass;
}

//! The stealth picture of a level: a bar of green to red, lit up to the level's share.
Picture Stealth(int level)
{
    Picture picture = Framed(64, 64, kPanel);
    const uint32_t colours[5] = {0xFFE03020, 0xFFE08020, 0xFFE0D020, 0xFF90D020, 0xFF30C030};
    // The bar is 48 rows high and fills from the bottom, where 56 - y is 1. Integer division gives
    // 9, 19, 28, 38 and 48 lit rows for levels 1 to 5, so level 1 lights y = 47 to 55. The level
    // also picks the colour, red for 1 and green for 5, and must not exceed 5.
    for (int y = 8; y < 56; ++y)
        for (int x = 24; x < 56; ++x)
            if (56 - y <= level * 48 / 5)
                picture.Set(x, y, colours[level - 1]);
    return picture;
}

//! Three posture rows (0-20 crouch, 20-38 run, 38-64 the third), lit or not.
Picture Posture(bool lit, const TrueTypeFont& font)
{
    Picture picture(64, 64, kClear);
    const int rows[4] = {0, 20, 38, 64};
    const char* labels[3] = {"Crouch", "Run", ""};
    for (int strip = 0; strip < 3; ++strip)
    {
        const uint32_t fill = lit ? 0xFF50A040 : 0xFF404838;
        // Each strip stops one pixel short of its bounds, which leaves two clear rows between
        // neighbours: the first fills y = 1 to 18 and the second starts at 21.
        for (int y = rows[strip] + 1; y < rows[strip + 1] - 1; ++y)
            for (int x = 1; x < 63; ++x)
                picture.Set(x, y, fill);
        font.Draw(picture, (64 - font.TextWidth(labels[strip])) / 2, rows[strip] + 3, labels[strip], kInk);
    }
    return picture;
}

//! A footstep: a short burst of filtered noise, its pitch set by the kind and variant.
std::vector<int16_t> Step(int kind, int variant, float loudness)
{
    const int count = kDemoSoundRate / 8;
    std::vector<int16_t> samples(static_cast<size_t>(count));
    // A fixed seed for each kind and variant gives the same samples on every run. Variants below 8
    // keep the seeds of different kinds apart.
    uint32_t seed = 77u + static_cast<uint32_t>(kind * 8 + variant);
    double smooth = 0.0;
    const double keep = 0.55 + 0.1 * kind + 0.05 * variant;
    for (int i = 0; i < count; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        // The upper 16 bits are used because the low bits of such a generator repeat after short
        // periods. They map 0 to 65535 onto -1 to just under 1.
        const double noise = static_cast<double>(seed >> 16) / 32768.0 - 1.0;
        smooth = keep * smooth + (1.0 - keep) * noise;
        // The burst lasts an eighth of a second, so the factor falls from 1 to exp(-3.75), about
        // 0.02, and the end does not click.
        const double decay = std::exp(-30.0 * i / kDemoSoundRate);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(20000.0 * loudness * decay * smooth);
    }
    return samples;
}
} // namespace

std::vector<NamedPicture> DemoHunterPictures()
{
    const TrueTypeFont small(DejaVu::kSansBold, 9);
    const TrueTypeFont big(DejaVu::kSansBold, 20);
    std::vector<NamedPicture> pictures;
    const std::string folder = "GameData/IntFace/";
    pictures.push_back({folder + "tags.tga", true, Framed(256, 256, kPanel)});
    pictures.push_back({folder + "compass.tga", true, Compass()});
    // The file carries the full day name, the picture just its first three letters: "Monday.tga"
    // shows "Mon".
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
        pictures.push_back({folder + day + ".tga", true, Word(48, 16, std::string(day).substr(0, 3), small)});
    pictures.push_back({folder + "AM.tga", true, Word(20, 16, "AM", small)});
    pictures.push_back({folder + "PM.tga", true, Word(20, 16, "PM", small)});
    pictures.push_back({folder + "Settings0.tga", true, Posture(false, small)});
    pictures.push_back({folder + "Settings1.tga", true, Posture(true, small)});
    Picture bar(4, 64, 0xFFD02020);
    bar.Fill([](float, float v) { return v < 0.5f ? 0xFFE04030u : 0xFFB01818u; });
    pictures.push_back({folder + "lifeBar.tga", false, bar});
    for (int level = 1; level <= 5; ++level)
        pictures.push_back({folder + "Stealth0" + std::to_string(level) + ".tga", true, Stealth(level)});
    pictures.push_back({folder + "invslot.tga", true, Framed(64, 64, 0x80202020)});
    Picture pack = Framed(48, 40, 0xFF6B4A2A);
    pictures.push_back({folder + "backpack.tga", true, pack});
    pictures.push_back({folder + "1X.tga", true, Word(64, 32, "1X", big)});
    pictures.push_back({folder + "4X.tga", true, Word(64, 32, "4X", big)});
    return pictures;
}

std::vector<DemoAnimalFile> DemoHunterSounds()
{
    std::vector<DemoAnimalFile> files;
    const struct
    {
        const char* name;
        float loudness;
    } kinds[] = {{"Walk", 0.6f}, {"Run", 0.8f}, {"Water", 0.7f}, {"crawl", 0.3f}};
    // The row index is also the kind handed to Step, so reordering the table changes the sounds.
    // The right foot adds 2 to the variant: left steps use 1 and 2, right steps 3 and 4, while the
    // file names keep 1 and 2 for both feet.
    for (int kind = 0; kind < 4; ++kind)
        for (const char* foot : {"L", "R"})
            for (int variant = 1; variant <= 2; ++variant)
                files.push_back(
                    {std::string("Sound/") + kinds[kind].name + foot + "_" + std::to_string(variant) + ".wav",
                     WavFile(Step(kind, variant + (foot[0] == 'R' ? 2 : 0), kinds[kind].loudness))});
    files.push_back({"Sound/WaterInto.wav", WavFile(Step(4, 0, 1.0f))});
    files.push_back({"Sound/WaterOut.wav", WavFile(Step(4, 1, 0.8f))});
    files.push_back({"Sound/Slide.wav", WavFile(Step(5, 0, 0.7f))});
    return files;
}

bool WriteDemoWindFlag(const std::filesystem::path& root)
{
    const std::filesystem::path folder = root / "objects" / "windflag";
    std::error_code error;
    // This overload reports a failure through the error code instead of throwing. The function's
    // result rests on the two Save calls alone.
    std::filesystem::create_directories(folder, error);
    // The HUD draws the flag at 0.005 of its loaded size (itself a tenth of the file's) in a
    // view one unit wide: 120 units long, it spans 6 % of the screen.
    MorphModel flag = WavingFlag(8);
    for (std::vector<Vector3>& frame : flag.frames)
        for (Vector3& corner : frame)
            corner *= kFlagLength;
    // Lit, the cloth shows its material's colour.
    flag.base.materials[0].color = 0xFFD02020;
    // Frame 0 is taken after the scaling and the colouring. The assignment replaces the whole
    // base, so the name has to be set after it.
    flag.base = flag.Frame(0);
    flag.base.name = "Flag";
    // The script is saved only once the model has been, so a false result can leave the model file
    // there without its script. The script names the model by its game path, not by the path under
    // root.
    return flag.Model().Save((folder / "flag.tesk").string()) &&
           flag.Script("objects/windflag/flag.tesk").Save((folder / "flag.mph").string());
}

std::vector<DemoAnimalFile> DemoHunterBodyFiles()
{
    std::vector<DemoAnimalFile> files;
    // The reference is not const so that the bytes can be moved out rather than copied.
    for (HunterBodyFile& file : HunterBodyFiles())
        files.push_back({file.path, std::move(file.bytes)});
    const std::string speeds = "/ the hunter's animation speeds\nWalk1 1.0\nRun1 1.5\nCrawl1 0.8\nStartCrouch1 1.2\n"
                               "EndCrouch1 1.2\n";
    files.push_back({"Objects/player/Anims/Speeds.txt", std::vector<uint8_t>(speeds.begin(), speeds.end())});
    return files;
}

std::vector<NamedPicture> DemoOutfitAndTargetPictures()
{
    std::vector<NamedPicture> pictures;
    const struct
    {
        const char* name;
        uint32_t cloth, pattern;
    } outfits[] = {{"street", 0xFF3A4A78, 0xFF2A3458},
                   {"winter", 0xFFE8E8F0, 0xFFB8BCC8},
                   {"forest", 0xFF3E5A2A, 0xFF5C4426},
                   {"desert", 0xFFC8A870, 0xFF9C7C4C}};
    for (const auto& outfit : outfits)
    {
        // A mottled cloth, so the four outfits are told apart at a glance.
        const auto cloth = [&](float u, float v)
        { return (static_cast<int>(u * 8.0f) + static_cast<int>(v * 8.0f)) % 3 == 0 ? outfit.pattern : outfit.cloth; };
        for (const char* body : {"malebody_", "fembody_"})
        {
            Picture picture(64, 64, outfit.cloth);
            // Both bodies share one cloth of 8 by 8 squares, each 8 pixels wide. Square (1, 2)
            // adds up to 3 and takes the pattern colour, square (1, 1) to 2 and takes the cloth
            // colour, which makes diagonal stripes.
            picture.Fill(cloth);
            pictures.push_back({std::string("Objects/player/") + body + outfit.name + ".tga", false, picture});
        }
        Picture bag = Framed(32, 32, outfit.pattern, 0xFF201810);
        pictures.push_back({std::string("Objects/player/gunbag_") + outfit.name + ".tga", false, bag});
    }
    // Target faces: rings, with one, two or three marks at the top so they are told apart.
    for (int face = 1; face <= 3; ++face)
    {
        Picture target(64, 64, 0xFFF0F0E8);
        target.Fill(
            [face](float u, float v)
            {
                // Rings are 0.1 of the picture wide, starting with a dark centre: r = 0.25 falls
                // in band 2, which is dark, and r = 0.35 in band 3, which is light. The red bar is
                // tested first, so it covers the rings, and its full width is 0.1 for face 1 and
                // 0.3 for face 3.
                const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
                if (v < 0.1f && std::fabs(u - 0.5f) < 0.05f * static_cast<float>(face))
                    return 0xFFC02020u;
                return static_cast<int>(r * 10.0f) % 2 == 0 ? 0xFF202020u : 0xFFF0F0E8u;
            });
        pictures.push_back({"Objects/Range1/targ" + std::to_string(face) + ".tga", false, target});
    }
    return pictures;
}
