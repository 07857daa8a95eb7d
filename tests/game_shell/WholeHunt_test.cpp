// A whole hunt through the game program as its user plays it: from an empty data root through
// the start-up chain, a new hunter and the menus into a quick hunt, a shot through the scope,
// the claim and the summary; what was heard is read from OpenAL Soft's wave-file writer.
#include "GameFront.h"

#include "game/hunt/SpeciesTable.h"
#include "platform/audio/WavReader.h"
#include "tools/demo/DemoMovies.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <tuple>

namespace
{
//! Mouse-look pixels in a step of aiming.
constexpr int kLookStep = 4;
//! Mouse-look pixels in a step of looking for the animal.
constexpr int kCoarseLookStep = 12;
//! Mouse-look pixels of the turn from the start towards the middle of the road.
constexpr int kTurnToRoad = 360;
//! How well a sound of the data must match the mix to count as heard: chance gives about
//! 0.02 over the compared stretch, the hunt's ambient sounds under it keep a true match
//! below 1.
constexpr double kHeardMatch = 0.35;
//! How the lines of a hunt's log begin.
const char* const kExpectedLog[] = {"Trivia Seed: ",
                                    "Animal Spawn Seed: ",
                                    "  Number ",
                                    "Total Animals Spawned: ",
                                    "Ambient animal: ",
                                    "Map Load Time: ",
                                    "Starting to Unload the area: BEGIN TIMER",
                                    "Unloading area: END TIMER: "};

//! A sound found in the mix: where it begins (seconds) and how well it matched (1 exactly).
struct Heard
{
    double at = -1.0;
    double match = 0.0;
};

//! The mix the writer left, folded to one channel.
struct Mix
{
    std::vector<float> samples;
    int rate = 0;
};

std::vector<float> Mono(const audio::PcmData& pcm)
{
    std::vector<float> mono(pcm.Frames());
    for (size_t frame = 0; frame < mono.size(); ++frame)
        for (int channel = 0; channel < pcm.channels; ++channel)
            mono[frame] += pcm.samples[frame * static_cast<size_t>(pcm.channels) + static_cast<size_t>(channel)];
    return mono;
}

//! The wave file, or as much of it as its writer has written: a file still being written
//! has its sizes filled in only when it is closed, so they are set to what is there.
bool ReadMono(const fs::path& file, Mix& mix, std::string& error)
{
    std::vector<uint8_t> bytes = Bytes(file);
    auto setSize = [&](size_t at, size_t size)
    {
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(size >> (8 * i));
    };
    if (bytes.size() >= 12 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF"))
    {
        setSize(4, bytes.size() - 8);
        for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + static_cast<size_t>(IntAt(bytes, at + 4)))
            if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4, "data"))
            {
                setSize(at + 4, bytes.size() - at - 8);
                break;
            }
            else if (IntAt(bytes, at + 4) < 0)
                break;
    }
    audio::PcmData pcm;
    if (!audio::ReadWav(bytes.data(), bytes.size(), pcm, error))
        return false;
    mix = {Mono(pcm), pcm.rate};
    return true;
}

//! The samples at the rate (linear interpolation), then averaged down by the factor.
std::vector<float> Resampled(const std::vector<float>& samples, int from, int to, int factor)
{
    std::vector<float> out;
    const size_t count = static_cast<size_t>(static_cast<double>(samples.size()) * to / from);
    float sum = 0.0f;
    for (size_t i = 0; i + 1 < count; ++i)
    {
        const double at = static_cast<double>(i) * from / to;
        const size_t k = static_cast<size_t>(at);
        const float t = static_cast<float>(at - static_cast<double>(k));
        sum += k + 1 < samples.size() ? samples[k] * (1.0f - t) + samples[k + 1] * t : samples[k];
        if ((i + 1) % static_cast<size_t>(factor) == 0)
        {
            out.push_back(sum);
            sum = 0.0f;
        }
    }
    return out;
}

//! Finds a sound of the data in the mix by its opening: the normalised correlation of its
//! loud stretch at each place where the mix grows loud at once. The shot is dark noise
//! and the action bright noise, each of its own seed, so another sound matches poorly.
class SoundFinder
{
public:
    explicit SoundFinder(const Mix& mix) : rate(mix.rate), factor(std::max(1, mix.rate / 11025))
    {
        samples = Resampled(mix.samples, mix.rate, mix.rate, factor);
        // Onsets: blocks whose energy is over twice the block's before.
        constexpr size_t kBlock = 64;
        double before = 0.0;
        for (size_t block = 0; block + kBlock <= samples.size(); block += kBlock)
        {
            double energy = 0.0;
            for (size_t i = block; i < block + kBlock; ++i)
                energy += static_cast<double>(samples[i]) * samples[i];
            if (energy > 2.0 * before && energy > 1e4 * kBlock)
                onsets.push_back(block);
            before = energy;
        }
    }

    //! The best match of the sound file over the whole mix.
    Heard Find(const fs::path& sound) const { return Best(sound, 0, samples.size()); }
    //! The best match of the sound file from that place of the mix (seconds) on.
    Heard After(const fs::path& sound, double seconds) const
    {
        return Best(sound, static_cast<size_t>(std::max(0.0, seconds) * rate / factor), samples.size());
    }
    //! The match of the sound file at that place of the mix (seconds), give or take 20 ms.
    Heard At(const fs::path& sound, double seconds) const
    {
        const size_t centre = static_cast<size_t>(seconds * rate / factor),
                     spread = static_cast<size_t>(0.02 * rate / factor);
        return Best(sound, centre > spread ? centre - spread : 0, centre + spread);
    }
    //! The best match of the sound file between those places of the mix (seconds), at every
    //! place: a sound starting over others' tails need not make the mix grow loud at once.
    Heard Between(const fs::path& sound, double from, double to) const
    {
        return Best(sound, static_cast<size_t>(std::max(0.0, from) * rate / factor),
                    static_cast<size_t>(std::max(0.0, to) * rate / factor), true);
    }

private:
    Heard Best(const fs::path& sound, size_t first, size_t last, bool everyPlace = false) const
    {
        Mix opening;
        std::string error;
        if (!ReadMono(sound, opening, error))
        {
            ADD_FAILURE() << sound << ": " << error;
            return {};
        }
        std::vector<float> reference = Resampled(opening.samples, opening.rate, rate, factor);
        // Its first 0.3 seconds, cut where they hold 95 % of their energy: past there a fast
        // falling sound would compare the mix's other sounds with next to nothing.
        reference.resize(std::min(reference.size(), static_cast<size_t>(0.3 * rate / factor)));
        double total = 0.0;
        for (float sample : reference)
            total += static_cast<double>(sample) * sample;
        double referenceEnergy = 0.0;
        size_t kept = 0;
        while (kept < reference.size() && referenceEnergy < 0.95 * total)
        {
            referenceEnergy += static_cast<double>(reference[kept]) * reference[kept];
            ++kept;
        }
        reference.resize(kept);
        Heard best;
        auto tryAt = [&](size_t at)
        {
            if (at < first || at >= last || at + reference.size() > samples.size())
                return;
            double product = 0.0, energy = 0.0;
            for (size_t i = 0; i < reference.size(); ++i)
            {
                product += static_cast<double>(samples[at + i]) * reference[i];
                energy += static_cast<double>(samples[at + i]) * samples[at + i];
            }
            const double match = energy > 0.0 ? product / std::sqrt(energy * referenceEnergy) : 0.0;
            if (match > best.match)
                best = {static_cast<double>(at) * factor / rate, match};
        };
        if (everyPlace || last - first < 4096)
            for (size_t at = first; at < last; ++at)
                tryAt(at);
        else
            for (size_t onset : onsets)
                for (size_t at = onset > 128 ? onset - 128 : 0; at < onset + 64; ++at)
                    tryAt(at);
        return best;
    }

    std::vector<float> samples;
    std::vector<size_t> onsets;
    int rate, factor;
};

//! The whole hunt with sound on: the game is started with the wave-file writer as its output.
class WholeHunt : public GameFront
{
protected:
    void SetUp() override
    {
        GameFront::SetUp();
        // The start-up and area movies are skipped as a player skips them.
        std::string error;
        fs::copy(GameDataRoot(error) / "Movies", data.path / "Movies", fs::copy_options::recursive);
        fs::create_directories(data.path / "Pictures");
        // The cheat's test animals come in the order of the species table: the deer first.
        std::ifstream in(data.path / kSpeciesFile);
        std::string lines, deer;
        for (std::string line; std::getline(in, line);)
            (line.find(",Whitetail Deer,") != std::string::npos ? deer : lines) += line + "\n";
        in.close();
        std::ofstream(data.path / kSpeciesFile) << lines << deer;
        // An opaque point of the arrow cursor.
        PixelImage arrow;
        ASSERT_TRUE(LoadPicture((data.path / "GameData/Cursor.tga").string(), arrow, error)) << error;
        for (int y = 0; y < arrow.Height() && cursorPoint.first < 0; ++y)
            for (int x = 0; x < arrow.Width() && cursorPoint.first < 0; ++x)
            {
                uint32_t pixel = 0;
                arrow.ReadArgb(x, y, 1, 1, &pixel);
                if (pixel >> 24 == 0xFF && (pixel & 0xFFFFFF) != 0)
                    cursorPoint = {x, y};
            }
        std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << mix.string() << "\n";
    }

    //! Starts the game with sound through the writer; false when its window did not show.
    bool StartWithSound()
    {
        const std::string drivers = std::getenv("ALSOFT_DRIVERS") ? std::getenv("ALSOFT_DRIVERS") : "";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        const bool started = Start({"-win"});
        unsetenv("ALSOFT_CONF");
        setenv("ALSOFT_DRIVERS", drivers.c_str(), 1);
        return started;
    }

    //! Whether the middle of the window shows one of the colours.
    bool ShowsOneOf(const uint32_t* first, const uint32_t* last) const
    {
        return std::find(first, last, display.Pixel(window, 320, 240)) != last;
    }

    //! F12, and the picture it wrote; empty when none came within ten seconds.
    fs::path Screenshot()
    {
        const fs::path shot = data.path / "Pictures" / ("wendrel" + std::to_string(screenshots++) + ".bmp");
        display.Key(window, XK_F12);
        if (!WaitUntil([&]() { return fs::exists(shot); }, 10))
            return {};
        usleep(300000);
        return shot;
    }

    //! The icon's middle on the quick bar's cell (F1 is 0), against the item folder's icon.
    bool QuickSlotHolds(int slot, const std::string& folder) const
    {
        return display.Pixel(window, 64 * (slot + 1) + 32, 480 - 64 + 32) ==
               Picture("GameData/Items/" + folder + "/icon.tga", 32, 32);
    }

    //! Pixels of the rectangle unlike the colour.
    int Unlike(uint32_t colour, int left, int top, int width, int height) const
    {
        const std::vector<uint32_t> pixels = display.Pixels(window, left, top, width, height);
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != colour; }));
    }

    //! Turns the mouse look down by the pixels: the pointer moved below the middle, and back
    //! there once the game has taken the move (slow frames would otherwise merge two moves).
    bool LookDown(int pixels) const { return Look(0, pixels); }
    //! Turns the mouse look right and down by the pixels, as LookDown does.
    bool Look(int right, int down) const
    {
        display.MovePointer(320 + right, 240 + down);
        return WaitUntil(
            [&]()
            {
                int x = -1, y = -1;
                display.PointerIn(window, &x, &y);
                return x == 320 && y == 240;
            },
            10);
    }

    //! A coarse grid of the window's pixels on the ground before the hunter, under the
    //! horizon (the sky's clouds drift while the view is away, more the slower the frames)
    //! and over the HUD's bar.
    std::vector<uint32_t> Grid() const
    {
        const std::vector<uint32_t> ground = display.Pixels(window, 0, 300, 640, 100);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 100; y += 10)
            for (int x = 5; x < 640; x += 10)
                pixels.push_back(ground[static_cast<size_t>(y * 640 + x)]);
        return pixels;
    }

    //! Whether the pixel shows the animal's hide through the scope: lighter and redder than the
    //! dirt it stands on, redder than the grass.
    static bool Hide(uint32_t pixel)
    {
        const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
        return red >= 50 && red > green && red - blue >= 24;
    }
    bool Hide(int x, int y) const { return Hide(display.Pixel(window, x, y)); }

    //! Whether the scope's centre lies on the animal: three of four points just beside the
    //! reticle's lines show its hide.
    bool HideAtCentre() const
    {
        int count = 0;
        for (const auto& [x, y] : {std::pair{317, 237}, std::pair{323, 237}, std::pair{317, 243}, std::pair{323, 243}})
            count += Hide(x, y) ? 1 : 0;
        return count >= 3;
    }

    //! Where to aim on the animal's body in the scope: of the rows whose longest run of hide is
    //! the longest (its legs side by side make short runs, its head and neck narrow ones), at
    //! those runs' middle, halfway down them; (-1, -1) when none shows. A scoped shot strikes
    //! up to ten pixels off the reticle each way (the sway moves an unseen crosshair), so the
    //! aim is the body's middle, not an edge of it. An animal seen end-on (its body not half
    //! again as wide as it is high; its legs may join the rows) shows its tail in that middle
    //! when it faces away, and a shot there only wounds: the aim goes low on its body instead,
    //! as far below its top as the body is wide, less a sixth.
    std::pair<int, int> BodyInScope() const
    {
        constexpr int kLeft = 196, kTop = 112, kWidth = 248, kHeight = 256, kStep = 4;
        const std::vector<uint32_t> scope = display.Pixels(window, kLeft, kTop, kWidth, kHeight);
        // Per row of samples, its longest run of hide (a single gap bridged: the reticle's
        // line crosses the body) as its first sample and its length.
        std::vector<std::pair<int, int>> runs;
        int widest = 0;
        for (int y = 0; y < kHeight; y += kStep)
        {
            std::pair<int, int> longest{0, 0};
            int start = -1, gap = 0;
            for (int x = 0; x <= kWidth; x += kStep)
            {
                const bool hide = x < kWidth && Hide(scope[static_cast<size_t>(y * kWidth + x)]);
                if (hide && start < 0)
                    start = x;
                gap = hide ? 0 : gap + 1;
                if (start >= 0 && (gap == 2 || x == kWidth))
                {
                    const int length = (x - (gap > 0 ? gap - 1 : 0) * kStep - start) / kStep;
                    if (length > longest.second)
                        longest = {start, length};
                    start = -1;
                    gap = 0;
                }
            }
            widest = std::max(widest, longest.second);
            runs.push_back(longest);
        }
        if (widest < 3)
            return {-1, -1};
        int count = 0, sumX = 0, top = -1, bottom = -1;
        for (int row = 0; row < static_cast<int>(runs.size()); ++row)
            if (const auto [start, length] = runs[static_cast<size_t>(row)]; length * 5 >= widest * 4)
            {
                top = top < 0 ? row : top;
                bottom = row;
                ++count;
                sumX += kLeft + start + (length - 1) * kStep / 2;
            }
        const int width = kStep * widest, height = kStep * (bottom - top + 1);
        if (2 * width < 3 * height)
            return {sumX / count, kTop + kStep * top + 17 * width / 20};
        return {sumX / count, kTop + kStep * (top + (bottom - top) / 2)};
    }

    //! Whether the arrow cursor shows at the pointer (x, y), as it does in pointer mode.
    bool PointerMode(int x, int y) const
    {
        return display.Pixel(window, x - 2 + cursorPoint.first, y - 2 + cursorPoint.second) ==
               Picture("GameData/Cursor.tga", cursorPoint.first, cursorPoint.second);
    }

    //! A left press and release where the pointer is.
    void Click() const
    {
        display.Button(true);
        usleep(150000);
        display.Button(false);
        usleep(300000);
    }

    CareerRecord Career(const std::string& name) const
    {
        const std::vector<uint8_t> bytes = Bytes(data.path / "Hunters" / (name + ".htr"));
        CareerRecord career;
        EXPECT_TRUE(bytes.size() == kProfileSize && career.Read(bytes.data() + 1, bytes.size() - 1));
        return career;
    }

    fs::path conf = data.path / "alsoft.conf";
    fs::path mix = data.path / "hunt-mix.wav";
    int screenshots = 0;
    std::pair<int, int> cursorPoint{-1, -1};
};

} // namespace

// From nothing to the summary: the start-up chain, a new hunter, a quick hunt in the first area
// with the hub's equipment, a game animal brought 25 ahead, ranged, shot through the 6X scope
// and claimed; the profile then holds the shot, the hit and the trophy.
TEST_F(WholeHunt, AHunterMadeAtTheStartShootsAGameAnimalThroughTheScopeClaimsItAndTheProfileKeepsIt)
{
    std::string error;
    // The logo (a key skipped it already), the intro and the start-up picture, each skipped.
    ASSERT_TRUE(StartWithSound()) << game->Output();
    ASSERT_TRUE(
        WaitUntil([&]() { return ShowsOneOf(std::begin(kIntroFrameColours), std::end(kIntroFrameColours)); }, 30))
        << game->Output();
    display.Key(window, XK_space);
    const std::string startup = "GameData/Menus/startup.tga";
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 320, 240) == Picture(startup, 320, 240); }, 30));
    display.Key(window, XK_space);
    ASSERT_TRUE(WaitFor(kNewHunter)) << game->Output();

    // A new hunter, then the lodge, the main menu and a quick hunt.
    Type({XK_h, XK_u, XK_n, XK_t, XK_e, XK_r});
    ClickAt(538, 436);
    ASSERT_TRUE(WaitFor(kLodge)) << game->Output();
    const CareerRecord created = Career("hunter");
    EXPECT_EQ(created.shotsFired, 0);
    EXPECT_EQ(created.shotsHit, 0);
    Type({XK_Return});
    ASSERT_TRUE(WaitFor(kMain)) << game->Output();
    Type({XK_Return});
    ASSERT_TRUE(WaitFor(kNewGame)) << game->Output();
    ClickAt(49, 223);
    const std::string hub = "GameData/Menus/Hubs/QuickHunt.tga";
    ASSERT_TRUE(WaitFor(hub)) << game->Output();
    // Auto-equip (its press acts), then Hunt through the area's movie.
    ClickAt(373, 252);
    ClickAt(550, 436);
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 320, 240) == kAreaMovieColours[0]; }, 30))
        << game->Output();
    display.Key(window, XK_space);
    ASSERT_TRUE(WaitForAreaLoad()) << game->Output();
    usleep(1500000);
    display.Focus(window);

    // The kit of the first area: the 7mm rifle on F1, the 6X range finder on F3, the map on F4.
    // A slow first frame may draw the bar late.
    EXPECT_TRUE(WaitUntil([&]() { return QuickSlotHolds(0, "Gun2506"); }, 10));
    EXPECT_TRUE(QuickSlotHolds(2, "RFinder6X"));
    EXPECT_TRUE(QuickSlotHolds(3, "Map1"));
    Type({XK_b});
    EXPECT_TRUE(WaitUntil(
        [&]() { return display.Pixel(window, 128, 240) == Picture("GameData/IntFace/openpack.tga", 128, 16); }, 10));
    Type({XK_b});

    // The code word, the hunter unseen, and a feeding game animal 25 ahead. (The code word's
    // B opens the pack; B again closes it.)
    Type({XK_p, XK_l, XK_u, XK_m, XK_b, XK_w, XK_a, XK_t, XK_e, XK_r, XK_b});
    CtrlKey(XK_h);

    // The 6X range finder: its overlay's dark border at the corner, and once the mouse look
    // has brought the reticle onto the animal its name at (4, 32) and the range at H - 32.
    const std::string overlay = "GameData/Items/RFinder4X/rangesw.tga";
    const uint32_t border = Picture(overlay, 0, 0);
    Type({XK_F3});
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 2, 470) == border; }, 10));
    // 25 ahead of the start lies the road's cut edge, and an animal standing across it
    // follows the ground under its feet onto its side: the hunter turns right first (the
    // mouse look turns the 6X view slowly), so the animal comes on the road.
    for (int turned = 0; turned < kTurnToRoad; turned += 60)
        ASSERT_TRUE(Look(60, 0));
    CtrlKey(XK_a);
    // Ctrl alone toggles crouching, as each Ctrl key above did: one more leaves the hunter
    // crouched to aim, and Ctrl N below stands him up again to walk.
    Type({XK_Control_L});
    usleep(1500000);
    auto named = [&]() { return Unlike(border, 4, 32, 120, 14) > 0; };
    auto ranged = [&]() { return Unlike(border, 220, 448, 200, 16) > 0; };
    // Down in coarse steps of mouse look until the reticle names the animal (it feeds for half
    // a minute at least: on a slow machine fine steps all the way would outlast that), then
    // from above it in fine steps over it: the longest run of steps whose reticle names it is
    // its body (the head and the legs are thinner), and the first aim a quarter of it down
    // from its top; the rifle's scope then sets the aim on the body as it shows it.
    int down = 0;
    while (down < 300 && !named())
    {
        ASSERT_TRUE(LookDown(kCoarseLookStep));
        down += kCoarseLookStep;
        usleep(100000);
    }
    ASSERT_TRUE(named()) << "the reticle never held the animal";
    // The frame read may lag the look by a step.
    const int back = std::min(down, 2 * kCoarseLookStep);
    ASSERT_TRUE(LookDown(-back));
    down -= back;
    int run = -1, first = -1, last = -1;
    for (down += kLookStep; down <= 300 && (last < 0 || down < last + 40); down += kLookStep)
    {
        ASSERT_TRUE(LookDown(kLookStep));
        usleep(100000);
        if (!named())
            run = -1;
        else if (run < 0)
            run = down;
        else if (down - run > last - first)
            first = run, last = down;
    }
    ASSERT_GE(first, 0) << "the reticle never held the animal";
    EXPECT_TRUE(ranged()) << "the yards text";
    EXPECT_EQ(Unlike(border, 4, 60, 100, 100), 0) << "nothing else on the border";
    const int aim = first + (last - first) / 4;

    // The rifle: a left release opens its scope, whose reticle lies at (192, 112); the same
    // mouse look lowers the aim onto the animal, and the shot kills it.
    Type({XK_F3});
    Type({XK_F1});
    usleep(2000000);
    display.MovePointer(320, 240);
    Click();
    usleep(500000);
    const fs::path scoped = Screenshot();
    ASSERT_FALSE(scoped.empty()) << "F12 wrote no picture";
    {
        PixelImage shot, reticle;
        ASSERT_TRUE(LoadPicture(scoped.string(), shot, error)) << error;
        ASSERT_TRUE(LoadPicture((data.path / "Objects/Scope/reticle.tga").string(), reticle, error)) << error;
        auto at = [](const PixelImage& image, int x, int y)
        {
            uint32_t pixel = 0;
            image.ReadArgb(x, y, 1, 1, &pixel);
            return pixel;
        };
        // Every opaque pixel of the reticle where its top left at (192, 112) puts it; its
        // lines end there, so past their ends the scene shows.
        int opaque = 0, mismatched = 0;
        uint32_t line = 0;
        for (int y = 0; y < reticle.Height(); ++y)
            for (int x = 0; x < reticle.Width(); ++x)
                if (const uint32_t pixel = at(reticle, x, y); pixel >> 24 == 0xFF)
                {
                    ++opaque;
                    line = pixel & 0xFFFFFF;
                    mismatched += (at(shot, 192 + x, 112 + y) & 0xFFFFFF) != line ? 1 : 0;
                }
        EXPECT_GT(opaque, 400);
        EXPECT_EQ(mismatched, 0);
        for (const auto& [x, y] : {std::pair{320, 104}, std::pair{320, 376}, std::pair{184, 240}, std::pair{456, 240}})
            EXPECT_NE(at(shot, x, y) & 0xFFFFFF, line) << x << ", " << y;
    }
    // In few large steps: the scope's sway drifts the aim while it is up.
    for (int down = 0; down < aim; down += std::min(aim - down, 3 * kLookStep))
        ASSERT_TRUE(LookDown(std::min(aim - down, 3 * kLookStep)));
    // The bolt sounds once the shot's sound has played out, and only while the rifle is up
    // (putting it away stops it); a loaded machine's mixer may lag the frames by seconds, so
    // the mix is read as it is written until both have been heard in full. Where it stands
    // before the shot is read before the last aim: on a slow machine the read takes seconds,
    // in which the scope's sway carries the aim off a small body.
    const fs::path fireSound = data.path / "Sound/Gun2506Fire.wav", cockSound = data.path / "Sound/RCock.wav";
    Mix beforeShot;
    ASSERT_TRUE(ReadMono(mix, beforeShot, error)) << error;
    const double shotFrom = static_cast<double>(beforeShot.samples.size()) / beforeShot.rate;
    // The animal stirs as it feeds and the scope sways: the aim is set on the body as the
    // scope shows it now, sideways too (an animal standing end-on is narrow), a mouse-look
    // pixel turning the 6X view by about one and a half of its pixels; the shot follows at
    // once.
    for (int tries = 0; tries < 10; ++tries)
    {
        const auto [x, y] = BodyInScope();
        ASSERT_GE(x, 0) << "the scope lost the animal";
        if (std::abs(x - 320) <= 3 && std::abs(y - 240) <= 3 && HideAtCentre())
            break;
        ASSERT_TRUE(Look((x - 320) * 2 / 3, (y - 240) * 2 / 3));
        usleep(300000);
    }
    EXPECT_TRUE(HideAtCentre()) << "the reticle is off the animal";
    Click();
    Heard firstFire, firstCock;
    EXPECT_TRUE(WaitUntil(
        [&]()
        {
            Mix written;
            std::string unread;
            if (!ReadMono(mix, written, unread))
                return false;
            const SoundFinder finder(written);
            firstFire = finder.After(fireSound, shotFrom - 0.1);
            firstCock = finder.Between(cockSound, firstFire.at + 0.3, firstFire.at + 1.5);
            return firstFire.match > kHeardMatch && firstCock.match > kHeardMatch;
        },
        60))
        << "the shot " << firstFire.match << " at " << firstFire.at << ", the bolt " << firstCock.match << " at "
        << firstCock.at;
    // F1 puts the rifle away. F8: the tracking tool flies the view to the carcass once the
    // animal has died, and back.
    // The rifle keeps the keys while its shot and bolt play: F1 again until the scope is gone.
    auto scopeGone = [&]() { return display.Pixel(window, 320, 4) != 0; };
    for (int tries = 0; tries < 5 && !scopeGone(); ++tries)
    {
        Type({XK_F1});
        WaitUntil(scopeGone, 5);
    }
    ASSERT_TRUE(scopeGone()) << "the rifle was not put away";
    usleep(500000);
    const std::vector<uint32_t> before = Grid();
    auto changed = [&]()
    {
        const std::vector<uint32_t> now = Grid();
        size_t count = 0;
        for (size_t i = 0; i < now.size(); ++i)
            count += now[i] != before[i] ? 1 : 0;
        return static_cast<double>(count) / static_cast<double>(now.size());
    };
    // Any key ends a flight, so F8 is pressed again only when none began.
    bool flew = false;
    for (int tries = 0; tries < 6 && !flew; ++tries)
    {
        Type({XK_F8});
        flew = WaitUntil([&]() { return changed() > 0.6; }, 8);
    }
    ASSERT_TRUE(flew) << "no carcass to fly to";
    ASSERT_TRUE(WaitUntil([&]() { return changed() < 0.2; }, 40)) << "the view came back: " << changed();

    // A wounded animal may run before it dies: Ctrl N puts the hunter 25 behind the newest game
    // animal, the carcass, looking on along his heading, wherever it fell.
    CtrlKey(XK_n);
    // Walked up to it, a click on it in pointer mode claims it: the trophy card shows.
    display.Focus(window);
    display.Press(XK_w, true);
    usleep(3000000);
    display.Press(XK_w, false);
    const std::string card = "GameData/Menus/Trophy/trophy.tga";
    auto cardShows = [&]() { return display.Pixel(window, 170 + 6, 140 + 6) == Picture(card, 6, 6); };
    // A slow frame may show the card after its wait: it is looked for again before each
    // further click, which would otherwise land on the card.
    bool claimed = false;
    for (int at = 0; !(claimed = cardShows()) && at < 3 * 27; ++at)
    {
        // Down the middle column, then the columns either side of it.
        const int x = 320 + (at / 27 == 1 ? -24 : at / 27 == 2 ? 24 : 0), y = 250 + at % 27 * 6;
        // A click in mouse look turns pointer mode on, where the arrow shows at the pointer.
        display.MovePointer(320, 240);
        if (!PointerMode(320, 240))
            Click();
        ASSERT_TRUE(WaitUntil([&]() { return PointerMode(320, 240) || cardShows(); }, 10));
        display.MovePointer(x, y);
        usleep(150000);
        if (cardShows())
            continue;
        Click();
        WaitUntil(cardShows, 3);
    }
    ASSERT_TRUE(claimed) << "the carcass was not claimed";
    Type({XK_Return});
    ASSERT_TRUE(WaitUntil([&]() { return !cardShows(); }, 10));

    // The map on F4: a flag placed on it and labelled "buck".
    Type({XK_F4});
    const std::string mapPanel = "GameData/Items/Map1/intface.tga";
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 95 + 3, 3) == Picture(mapPanel, 3, 3); }, 10));
    ClickAt(460, 60);
    display.MovePointer(250, 200);
    usleep(300000);
    Click();
    Type({XK_b, XK_u, XK_c, XK_k, XK_Return});
    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 95 + 3, 3) != Picture(mapPanel, 3, 3); }, 10));

    // End Game from the ESC menu: the summary, and the profile written.
    ASSERT_NO_FATAL_FAILURE(EscMenu(253));
    ASSERT_TRUE(WaitFor(kSummary)) << game->Output();

    // The profile: the shot and the hit, the 6X scope of the rifle, the trophy as the best of
    // its species at its distance, and the flag.
    const CareerRecord career = Career("hunter");
    EXPECT_EQ(career.shotsFired, created.shotsFired + 1);
    EXPECT_EQ(career.shotsHit, created.shotsHit + 1);
    EXPECT_EQ(career.scopes[13], 2) << "the 7mm rifle's scope entry";
    int32_t deer = -1;
    {
        qList<SpeciesInfo> species;
        ReadSpeciesFile(species, (data.path / kSpeciesFile).c_str(), nullptr);
        for (auto* node = species.head; node; node = node->next)
            if (std::string(node->item->name) == "Whitetail Deer")
                deer = node->item->index;
        DeleteSpecies(species);
    }
    ASSERT_EQ(career.bestTrophyCount, 1);
    const TrophyRecord& best = career.bestTrophies[0];
    EXPECT_EQ(best.species, deer);
    EXPECT_GE(best.distance, 20);
    EXPECT_LE(best.distance, 30);
    EXPECT_GT(best.weight, 0);
    std::vector<std::tuple<int32_t, int32_t, std::string, std::string>> flags;
    for (const auto& mark : career.areaMapMarks)
    {
        const std::vector<uint8_t> bytes(std::begin(mark), std::end(mark));
        if (IntAt(bytes, 0) != -1)
            flags.emplace_back(IntAt(bytes, 0), IntAt(bytes, 4), reinterpret_cast<const char*>(&mark[8]),
                               reinterpret_cast<const char*>(&mark[8 + 256]));
    }
    EXPECT_EQ(flags, (std::vector<std::tuple<int32_t, int32_t, std::string, std::string>>{{250, 200, "buck", ""}}));

    // Enter to the main menu, and the game quits there: no leak and no error on the way out.
    Type({XK_Return});
    ASSERT_TRUE(WaitFor(kMain)) << game->Output();
    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 30));
    Type({XK_y});
    ASSERT_EQ(game->Wait(60), 0) << game->Output();
    EXPECT_EQ(game->Output().find("Sanitizer"), std::string::npos) << game->Output();
    EXPECT_EQ(game->Output().find("runtime error"), std::string::npos) << game->Output();
    // Only the lines a hunt logs: its seeds and spawns, its ambient animals, the load and the
    // unload; no warning.
    std::istringstream log(Log());
    for (std::string line; std::getline(log, line);)
    {
        const bool expected = std::any_of(std::begin(kExpectedLog), std::end(kExpectedLog),
                                          [&](const char* start) { return line.starts_with(start); });
        EXPECT_TRUE(expected) << line;
    }

    // Heard: the pack opening, then the shot and after it the rifle's bolt; each sound matches
    // where it was found far better than the other one does there.
    Mix heard;
    ASSERT_TRUE(ReadMono(mix, heard, error)) << error;
    const SoundFinder finder(heard);
    const fs::path packSound = data.path / "Sound/packOpen.wav";
    const Heard pack = finder.Find(packSound), fire = finder.Find(fireSound),
                cock = finder.Between(cockSound, fire.at + 0.3, fire.at + 1.5);
    EXPECT_GT(pack.match, kHeardMatch);
    EXPECT_GT(fire.match, kHeardMatch);
    EXPECT_GT(cock.match, kHeardMatch) << "the bolt at " << cock.at << ", the shot at " << fire.at;
    EXPECT_LT(pack.at, fire.at);
    // The bolt follows when the shot's sound (half a second) has ended.
    EXPECT_GT(cock.at, fire.at + 0.45);
    EXPECT_LT(cock.at, fire.at + 1.5);
    EXPECT_LT(finder.At(cockSound, fire.at).match, fire.match / 2);
    EXPECT_LT(finder.At(fireSound, cock.at).match, cock.match / 2);
}
