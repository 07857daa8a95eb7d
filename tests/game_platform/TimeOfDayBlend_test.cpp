// The terrain's blend between two time-of-day sections and its progress hook, on an area
// loaded onto the recording device with its sky and camera.
#include "terrain_load/AreaFixture.h"

#include "render/qSprite3D.h"
#include "terrain/qTerrainSky.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// Checks how the terrain carries time-of-day values to the device, the camera and the sky. The
// fixture copies the table kSections into the area before it is loaded, so each expected colour,
// fog start and opacity can be worked out from that table. Tests call SetTimeOfDay or
// BlendTimeOfDay and then read the fields directly, or take them all at once as a Shown and
// compare two of those. The last test goes another way: it hooks the terrain's progress reports
// into a list at file scope and watches load and unload.
struct Section
{
    float ambient[3];
    float sun[3];
    // Measured against a far end of 1.0. Night's 1.5 lies past it, so a blend from day (0.5) into
    // night reaches the limit at factor 0.5.
    float fogStart;
    float fogColor[3];
    float cloudAlpha;
};

// Day, night, dawn and dusk, day with rain, night with rain.
constexpr Section kSections[kAreaSectionCount] = {
    {{1, 1, 1}, {1, 0.9f, 0.8f}, 0.5f, {0.4f, 0.6f, 1}, 0.2f},
    {{0, 0, 0.2f}, {0.1f, 0.1f, 0.3f}, 1.5f, {0, 0, 0.1f}, 0.8f},
    {{0.7f, 0.5f, 0.4f}, {1, 0.6f, 0.2f}, 0.25f, {1, 0.5f, 0}, 0.4f},
    {{0.5f, 0.5f, 0.55f}, {0.6f, 0.6f, 0.6f}, 0.3f, {0.5f, 0.5f, 0.5f}, 1.0f},
    {{0.05f, 0.05f, 0.1f}, {0.1f, 0.1f, 0.15f}, 0.9f, {0.05f, 0.05f, 0.05f}, 0.9f},
};

// The hook is a plain function with no context argument, so its results land at file scope. Tests
// clear the list before each part that reads it.
std::vector<std::pair<int, std::string>> reports;
void RecordReport(int percent, const char* text)
{
    reports.emplace_back(percent, text);
}

//! What the device, the camera and the sky show of light, fog and clouds.
struct Shown
{
    ARGB ambient, sun, background, fogColor;
    bool fog;
    // Reads 1 when the blended fog start leaves no fog and 0 when there is fog, whatever
    // fogDisabled says; the device's flag also follows that option.
    uint8_t terrainFog;
    float fogStart, fogEnd, cloudAlpha;

    // Compares floats exactly, which suits two snapshots of the same section.
    bool operator==(const Shown&) const = default;
};

// Lets a failed comparison print its values. Colours go out in hex; std::dec must come back before
// the numbers, and the cast keeps the uint8_t from printing as a character.
std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << std::hex << s.ambient << " " << s.sun << " " << s.background << " " << s.fogColor << std::dec
               << " fog " << s.fog << "/" << int(s.terrainFog) << " " << s.fogStart << ".." << s.fogEnd << " clouds "
               << s.cloudAlpha;
}

class TimeOfDayBlendTest : public AreaFixture
{
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        for (int s = 0; s < kAreaSectionCount; ++s)
        {
            const Section& v = kSections[s];
            for (int c = 0; c < 3; ++c)
            {
                area.ambient[s][c] = v.ambient[c];
                area.sun[s][c] = v.sun[c];
                area.fogColor[s][c] = v.fogColor[c];
            }
            area.fogStart[s] = v.fogStart;
            area.cloudAlpha[s] = v.cloudAlpha;
        }
        // Must follow the copying above, so that the terrain is loaded with the table's values.
        Load();
    }

    Shown Showing() const
    {
        // Filled by position in the order of Shown's fields. Swapping two colours here would still
        // compile.
        return {device.ambient,   terrain->sunLight->color, device.background,
                camera->fogColor, device.fogEnable,         terrain->terrainFog,
                camera->fogStart, camera->fogEnd,           terrain->sky->cloudAlpha};
    }
};

} // namespace

TEST_F(TimeOfDayBlendTest, BlendingASectionWithItselfShowsTheSection)
{
    for (int s = 0; s < kAreaSectionCount; ++s)
    {
        SCOPED_TRACE(s);
        // No section uses -1, so a call that leaves the range alone shows it. Setting it again
        // before the blend keeps the first call's range from passing as the second's.
        camera->fogStart = camera->fogEnd = -1.0f;
        terrain->SetTimeOfDay(s);
        const Shown set = Showing();
        camera->fogStart = camera->fogEnd = -1.0f;
        device.ambient = device.background = 0;
        // Factor 0 between a section and itself: layer A gets the whole weight, 1 - 0 = 1, and
        // layer B none.
        terrain->BlendTimeOfDay(0.0f, s, s);
        EXPECT_EQ(Showing(), set);
        EXPECT_EQ(terrain->section, s);
        EXPECT_EQ(terrain->targetSection, s);
        EXPECT_EQ(terrain->sky->layerTextureA, s);
        EXPECT_EQ(terrain->sky->layerWeightA, 1.0f);
        EXPECT_EQ(terrain->sky->layerWeightB, 0.0f);
    }
}

TEST_F(TimeOfDayBlendTest, DayIntoNightHalfwayMixesEveryColourAndFadesSunAndMoon)
{
    terrain->BlendTimeOfDay(0.5f, kSectionDay, kSectionNight);
    // Each channel is the mix × 255 cut toward zero: 0.5 → 127, 0.6 → 153, 0.55 → 140.
    EXPECT_EQ(device.ambient, 0xFF7F7F99u);
    EXPECT_EQ(terrain->sunLight->color, 0xFF8C7F8Cu);
    // Background and camera fog share one mix of the two fog colours: 0.2 → 51, 0.3 → 76, 0.55 →
    // 140.
    EXPECT_EQ(device.background, 0xFF334C8Cu);
    EXPECT_EQ(camera->fogColor, 0xFF334C8Cu);
    EXPECT_EQ(terrain->terrainFog, 1) << "fog start 0.5 → 1.0: no fog";
    EXPECT_FALSE(device.fogEnable);
    EXPECT_FLOAT_EQ(terrain->sky->cloudAlpha, 0.5f);
    EXPECT_EQ(terrain->sky->sun->opacity, 0.5f);
    EXPECT_EQ(terrain->sky->moon->opacity, 0.5f);
    EXPECT_EQ(terrain->sky->showSun, 1);
    EXPECT_EQ(terrain->section, kSectionDay);
    EXPECT_EQ(terrain->targetSection, kSectionNight);
    EXPECT_EQ(terrain->sectionBlend, 0.5f);
    EXPECT_EQ(terrain->sky->layerTextureA, kSectionDay);
    EXPECT_EQ(terrain->sky->layerTextureB, kSectionNight);
    EXPECT_EQ(terrain->sky->layerWeightA, 0.5f);
    EXPECT_EQ(terrain->sky->layerWeightB, 0.5f);
}

TEST_F(TimeOfDayBlendTest, FogGoesWhenItsStartReachesTheFarEndWhateverTheOption)
{
    for (uint8_t disabled : {0, 1})
    {
        terrain->fogDisabled = disabled;
        camera->fogStart = -1.0f;
        terrain->BlendTimeOfDay(0.5f, kSectionDay, kSectionNight);
        EXPECT_FALSE(device.fogEnable);
        EXPECT_EQ(camera->fogStart, -1.0f) << "the camera's fog range is left alone";

        // The start is 0.5 × 0.75 + 1.5 × 0.25 = 0.75, short of the far end. The camera gets the
        // range even with the option set; only the device's fog stays off.
        terrain->BlendTimeOfDay(0.25f, kSectionDay, kSectionNight);
        EXPECT_EQ(terrain->terrainFog, 0);
        EXPECT_EQ(device.fogEnable, !disabled);
        EXPECT_FLOAT_EQ(camera->fogStart, 0.75f);
        EXPECT_EQ(camera->fogEnd, 1.0f);
    }
}

TEST_F(TimeOfDayBlendTest, SunAndMoonFollowTheSectionsPassedFromAndTo)
{
    // At factor 0.25: sun fade, moon fade and whether the sun shows, for each (from, to).
    using Sky = std::tuple<float, float, int>;
    // Day into night at 0.25 leaves the sun at 1 - 0.25 = 0.75 and brings the moon to 0.25; night
    // into day is the reverse. A hidden sun still has its opacity checked, as in night to night.
    const Sky kDay{1, 0, 1}, kFromNight{0.25f, 0.75f, 1}, kFromRain{0.25f, 0, 1};
    const Sky kIntoNight{0.75f, 0.25f, 1}, kNightToNight{0.75f, 1, 0}, kIntoRain{0.75f, 0, 1};
    const Sky expected[kAreaSectionCount][kAreaSectionCount] = {
        // to:  day        night          dawn/dusk   day with rain      night with rain
        {kDay, kIntoNight, kDay, kIntoRain, kIntoNight},                       // from day
        {kFromNight, kNightToNight, kFromNight, kNightToNight, kNightToNight}, // from night
        {kDay, kIntoNight, kDay, kIntoRain, kIntoNight},                       // from dawn/dusk
        {kFromRain, kIntoNight, kFromRain, Sky{0.75f, 0, 0}, kIntoNight},      // from day with rain
        {kFromNight, kNightToNight, kFromNight, kNightToNight, kNightToNight}, // from night with rain
    };
    const qTerrainSky& sky = *terrain->sky;
    for (int from = 0; from < kAreaSectionCount; ++from)
        for (int to = 0; to < kAreaSectionCount; ++to)
        {
            // Puts the terrain in a section other than "from" first, so the result has to come
            // from the arguments and not from the current section.
            terrain->SetTimeOfDay((from + 2) % kAreaSectionCount);
            terrain->BlendTimeOfDay(0.25f, from, to);
            const auto [sun, moon, shown] = expected[from][to];
            EXPECT_EQ(sky.sun->opacity, sun) << from << " to " << to;
            EXPECT_EQ(sky.moon->opacity, moon) << from << " to " << to;
            EXPECT_EQ(sky.showSun, shown) << from << " to " << to;
        }

    // Sections outside the five change nothing.
    terrain->BlendTimeOfDay(0.5f, kSectionDay, kSectionNight);
    // -1 and 5 are the nearest indices outside 0 to 4, tried on both sides. The factor 0.75 would
    // show in sectionBlend if a call got through.
    for (auto [from, to] : {std::pair{-1, 0}, {0, 5}, {5, 1}})
    {
        terrain->BlendTimeOfDay(0.75f, from, to);
        EXPECT_EQ(terrain->sectionBlend, 0.5f);
        EXPECT_EQ(sky.moon->opacity, 0.5f);
    }
}

TEST_F(TimeOfDayBlendTest, NoProgressIsReportedOnceTheHookIsTakenAway)
{
    reports.clear();
    terrain->SetProgressCallback(RecordReport);
    terrain->Unload();
    // Stops the test here if nothing came, since front() on an empty vector is undefined.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), std::make_pair(13, std::string("Ter: Start Destroying terrain")));

    reports.clear();
    terrain->SetProgressCallback(nullptr);
    // The area was unloaded above, so it is loaded again; a full load and unload then run with a
    // null hook.
    Load();
    terrain->Unload();
    EXPECT_TRUE(reports.empty());
}
