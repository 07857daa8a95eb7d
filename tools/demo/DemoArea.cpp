/*
 * Fills an area document with a complete demo landscape built from a generated terrain: settings,
 * maps, an object library and placed objects. A table of entry specs becomes the library, and each
 * entry's index is remembered by name so that later steps can place objects by name. Hand-set
 * places come next and leave circles of ground marked as cleared; random scattering then fills the
 * rest while keeping out of those circles. The steps therefore depend on their order, and they
 * share one random generator, the cabin and bridge positions and the list of clearings. The
 * viewpoints and the lake centre are computed separately, because both the builder and the start
 * position need them.
 */
#include "DemoArea.h"

#include "DemoAnimals.h"
#include "DemoRandom.h"
#include "DemoTiles.h"
#include "Noise.h"
#include "terrain/FixedText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr int32_t kSize = DemoTerrain::kSize;

//! One object-library entry: its name (one word, as LOD and COLMESH lines name entries),
//! model file relative to the area's folder, library group and property lines.
struct EntrySpec
{
    // The three names are plain pointers that are not copied, so they must point to text that
    // outlives the list, such as string literals. Only the property lines own their text.
    const char* name;
    const char* model;
    const char* library;
    std::vector<std::string> props;
};

// A whole property line that is used as it stands.
const char* const kShadowTex = "SHADOWTEX ../SharedTex/treeshadow.tga 1.3 1.3";
// Only the beginning of a property line: each user appends a position, as in " 0 11.7 0" for
// LampPost, and wraps this in std::string so that the two can be joined.
const char* const kGlow = "GLOW ../SharedTex/glow.tga";

std::vector<EntrySpec> LibrarySpecs()
{
    // The order of the rows decides the index each entry gets in Library(). Rows refer to each
    // other by name inside their property lines: "LOD PineTallFar 350 100000" needs the row
    // PineTallFar, and "COLMESH CabinCollision" needs CabinCollision. Rename both places together,
    // along with any Place or PlaceOnGround call that uses the name.
    std::vector<EntrySpec> specs = {
        {"PineTall",
         "../Objects/Trees/PineTall.tesk",
         "Trees",
         {"LOD PineTallFar 350 100000", kShadowTex, "COLLISION CYLINDER 2"}},
        {"PineMedium",
         "../Objects/Trees/PineMedium.tesk",
         "Trees",
         {"LOD PineMediumFar 300 100000", kShadowTex, "COLLISION CYLINDER 1.5"}},
        {"PineSmall",
         "../Objects/Trees/PineSmall.tesk",
         "Trees",
         {"DRAWDIST 700", "SWAYPROX 12", "DETAIL 1", "ZALPHA"}},
        {"Oak",
         "../Objects/Trees/Oak.tesk",
         "Trees",
         {"LOD BroadleafFar 300 100000", kShadowTex, "COLLISION CYLINDER 2", "ZALPHA"}},
        {"Birch", "../Objects/Trees/Birch.tesk", "Trees", {"SWAYPROX 20", "DRAWDIST 900", "DENSITY", kShadowTex}},
        {"DeadTree",
         "../Objects/Trees/DeadTree.tesk",
         "Trees",
         {"COLLISION CYLINDER 1", "SOUNDRAND ../Sound/owl.wav 20 300 20 60 1 1 20000 24000 0 100"}},
        {"PineTallFar", "../Objects/Trees/PineTallFar.tesk", "LOD", {}},
        {"PineMediumFar", "../Objects/Trees/PineMediumFar.tesk", "LOD", {}},
        {"BroadleafFar", "../Objects/Trees/BroadleafFar.tesk", "LOD", {}},
        {"BushRound",
         "../Objects/Plants/BushRound.tesk",
         "Bushes",
         {"SWAYPROX 15", "DRAWDIST 600", "NOCOLLISION", "DETAIL 1"}},
        {"BushWide", "../Objects/Plants/BushWide.tesk", "Bushes", {"SWAYPROX 20", "DRAWDIST 700", "NOCOLLISION"}},
        {"Fern",
         "../Objects/Plants/Fern.tesk",
         "Bushes",
         {"DRAWDIST 400", "NOCOLLISION", "DENSITY", "DISTSCALE 0.4", "NOSHADOW"}},
        {"Reeds",
         "../Objects/Plants/Reeds.tesk",
         "Bushes",
         {"SWAY X 1.5 -4 4", "DRAWDIST 500", "NOCOLLISION", "NOCOLLISIONALPHA"}},
        {"GrassTuft", "../Objects/Plants/GrassTuft.tesk", "Detail", {}},
        {"Flowers", "../Objects/Plants/Flowers.tesk", "Flowers", {}},
        {"Pebbles", "../Objects/Rocks/Pebbles.tesk", "Rocks", {"NOCOLLISION", "DRAWDIST 300", "DENSITY"}},
        {"RockSmall", "../Objects/Rocks/RockSmall.tesk", "Rocks", {"COLLISION", "DRAWDIST 800", "DETAIL 1"}},
        {"RockMedium", "../Objects/Rocks/RockMedium.tesk", "Rocks", {"COLLISION SPHERE", "DYNSHADOW 200"}},
        {"RockLarge",
         "../Objects/Rocks/RockLarge.tesk",
         "Rocks",
         {"COLLISION SPHERE 10", "DYNSHADOW 300", "IGNORESHADOW"}},
        {"Boulder", "../Objects/Rocks/Boulder.tesk", "Rocks", {"COLLISION", "DYNSHADOW", "STRUCTURE 110 110 110"}},
        {"Cabin",
         "../Objects/Buildings/Cabin.tesk",
         "Buildings",
         {"STRUCTURE 150 90 40", "COLMESH CabinCollision", "PARTICLE ../Particles/smoke.par 8.1 25.5 3.3",
          "INDOORSHADE", kShadowTex}},
        {"CabinCollision", "../Objects/Buildings/CabinCollision.tesk", "Collision", {"INVISIBLE", "NOCOLLISION"}},
        {"Dock",
         "../Objects/Buildings/Dock.tesk",
         "Buildings",
         {"STRUCTURE 120 90 60", "COLLISION CYLINDER 16",
          "SOUNDRAND ../Sound/splash.wav 10 200 4 12 1 1 18000 26000 100 60"}},
        {"Fence",
         "../Objects/Buildings/Fence.tesk",
         "Buildings",
         {"STRUCTURE 140 110 70", "COLLISION", "DRAWDIST 800"}},
        {"SignPost",
         "../Objects/Buildings/SignPost.tesk",
         "Buildings",
         {"TRIGGER 1 3 Welcome to Demo Valley", "COLLISION"}},
        {"WoodPile", "../Objects/Buildings/WoodPile.tesk", "Buildings", {"AMBONLY", "COLLISION", "STATIONARY"}},
        {kLockedEntry, "../Objects/Buildings/SignPost.tesk", "Buildings", {"EDITLOCK", "COLLISION"}},
        {"Bridge", "../Objects/Bridge.oct", "Buildings", {"STRUCTURE 130 100 70"}},
        {"LampPost",
         "../Objects/Props/LampPost.tesk",
         "Props",
         {"LIGHT 120 1.0 0.85 0.55", std::string(kGlow) + " 0 11.7 0", "DYNSHADOW 150", "DRAWDIST 1100",
          "FULLBRIGHT Lamp Glass"}},
        {"CampFire",
         "../Objects/Props/CampFire.tesk",
         "Props",
         {"PARTICLE ../Particles/campfire.par 0 0.5 0", "LIGHT 90 1.0 0.6 0.25 FLICKER 60 180 70 100",
          "SOUNDLOOP ../Sound/fire.wav 8 160 100 100", std::string(kGlow) + " 0 2 0", "IGNORESHADOW"}},
        {"FallenLog", "../Objects/Props/FallenLog.tesk", "Props", {"COLLISION", "DRAWDIST 900", "PHYSICS 40"}},
        {"Buoy", "../Objects/Props/Buoy.tesk", "Props", {"YBOB 0.6 1.5", "DRAWDIST 800", "NOCOLLISION"}},
        {"Weathervane",
         "../Objects/Props/Weathervane.tesk",
         "Props",
         {"ROTATE Y 0.8", "STRUCTURE 90 90 90", "DRAWDIST 900"}},
        {"WindChimes",
         "../Objects/Props/WindChimes.tesk",
         "Props",
         {"SOUNDPROX ../Sound/chimes.wav 30", "SWAYPROX 20", "COLLISION"}},
        {"Lantern",
         "../Objects/Props/Marker.tesk",
         "Props",
         {"DYNLIGHT 60 255 200 120 FLICKER 100 300 70 100", "FULLBRIGHT", "NOCOLLISION"}},
        {"Spoor", "../Objects/Props/Hoofprint.tesk", "Markers", {"SPOOR", "NOCOLLISION", "DRAWDIST 300"}},
        {"StreamSound",
         "../Objects/Props/Marker.tesk",
         "Sounds",
         {"INVISIBLE", "SOUNDLOOP ../Sound/stream.wav 15 220 100 70"}},
        {"BirdSong",
         "../Objects/Props/Marker.tesk",
         "Sounds",
         {"INVISIBLE", "SOUNDRAND ../Sound/birds.wav 10 260 5 15 1 1 20000 24000 100 0"}},
        {"Crickets",
         "../Objects/Props/Marker.tesk",
         "Sounds",
         {"INVISIBLE", "SOUNDLOOP ../Sound/crickets.wav 10 180 0 100"}},
        {"AnimalSpawn", "../Objects/Props/Marker.tesk", "Markers", {"INVISIBLE", "ANIMAL", "SKILLS 0.8 0.6"}},
        {"DuckSpawn", "../Objects/Props/Marker.tesk", "Markers", {"INVISIBLE", "DUCKSPAWN"}},
        {"Trigger", "../Objects/Props/Marker.tesk", "Markers", {"INVISIBLE", "TRIGGER 2 0 40"}},
        {"Guide", "../Objects/Props/Marker.tesk", "Markers", {"NEUTRAL Guide 1 0", "STATIONARY 3", "COLLISION"}},
        {"TruckStop", "../Objects/Props/Marker.tesk", "Markers", {"INVISIBLE", "TRUCKSTOP", "MULTISTART"}},
        {"ItemCache",
         "../Objects/Props/Marker.tesk",
         "Markers",
         {"LOOSEITEM 3", "TRIGGER 3 2 2 Knife ../SharedTex/marker.tga ../Objects/Props/Marker.tesk"}},
        {"Vehicle",
         "../Objects/Props/Marker.tesk",
         "Markers",
         {"VEHICLE ../GameData/atv.txt", "VEHICLES ../GameData/atv.txt"}},
    };
    // The waypoints of the trail from the bridge to the cabin, one entry per index.
    static const char* const kWaypointNames[] = {"Waypoint0", "Waypoint1", "Waypoint2", "Waypoint3",
                                                 "Waypoint4", "Waypoint5", "Waypoint6", "Waypoint7"};
    // The names come from a static array because EntrySpec keeps only the pointer; text built
    // inside this loop would be gone when the list is returned. The count of 8 must match the loop
    // in Trail(), which looks up Waypoint0 to Waypoint7.
    for (int i = 0; i < 8; ++i)
        specs.push_back(
            {kWaypointNames[i],
             "../Objects/Props/Marker.tesk",
             "Markers",
             {"INVISIBLE", "WAYPOINT " + std::to_string(DemoSpeciesId::kWhitetail) + " " + std::to_string(i)}});
    return specs;
}

//! A circle on the ground kept free of scattered objects.
struct Clearing
{
    // Centre and radius in world units; height plays no part.
    float x, z, radius;
};

// Holds references to the terrain and the document, so it must not outlive either. Build() is
// meant to run once per object, since it appends to the clearings and Library() numbers its
// entries from 0.
class AreaBuilder
{
public:
    // The generator is seeded from the terrain's own seed plus an offset. All random choices draw
    // from it in turn, so an added or removed draw changes the placements that follow it.
    AreaBuilder(const DemoTerrain& terrain_, AreaFile& area_)
        : terrain(terrain_), area(area_), random(DemoTerrain::kSeed + 101)
    {
    }

    // Library() has to come before Landmarks() and Scatter(), because Entry() throws for a name
    // that has not been registered. Landmarks() has to come before Scatter(), because it adds most
    // of the clearings that scattering avoids. The view clearings are centred 40 units ahead of
    // the camera with radius 70, so each reaches from 30 units behind the camera to 110 in front.
    void Build()
    {
        // The views the demo is looked at from stay free of trees in front of the camera.
        for (const DemoViewpoint& view : DemoViewpoints(terrain))
            clearings.push_back(
                {view.position.x + std::sin(view.yaw) * 40, view.position.z + std::cos(view.yaw) * 40, 70});
        Settings();
        Maps();
        Library();
        Landmarks();
        Scatter();
    }

private:
    // ---- settings and maps ----

    void Settings()
    {
        SetFixedText(area.name, "Demo Valley");
        SetFixedText(area.tilesDir, std::string(DemoLayout::kTilesFolder) + "/");
        SetFixedText(area.objTexDir, ".");
        SetFixedText(area.cloudsName, "../sky/clouds.tga");
        SetFixedText(area.waterName, "../Water/water");
        area.detailTile = 4.0f;
        // Height scale and cell size are taken from the terrain because every object is placed
        // with positions and heights computed from that same terrain. Other values here would
        // leave objects off the ground.
        area.heightScale = DemoTerrain::kHeightScale;
        area.fpp = DemoTerrain::kCellSize;
        area.clip = 1400.0f;
        // File numbers start at 1 while sections start at 0, so section 0 uses sky1.tga.
        for (int s = 0; s < kAreaSectionCount; ++s)
            SetFixedText(area.skyName[s], "../sky/sky" + std::to_string(s + 1) + ".tga");

        struct Section
        {
            float fogStart;
            float fog[3], ambient[3], sun[3];
            float clouds;
        };
        // Rows are read by section number, so their order must stay that of the section constants
        // used for the sounds below. Within a row come fog start, fog colour, ambient colour, sun
        // colour and cloud opacity.
        static const Section kSections[kAreaSectionCount] = {
            {0.55f, {0.67f, 0.80f, 0.92f}, {0.55f, 0.55f, 0.55f}, {1.0f, 0.96f, 0.86f}, 0.6f},   // Day
            {0.40f, {0.05f, 0.08f, 0.16f}, {0.12f, 0.13f, 0.20f}, {0.15f, 0.17f, 0.28f}, 0.15f}, // Night
            {0.50f, {0.85f, 0.60f, 0.42f}, {0.45f, 0.38f, 0.36f}, {1.0f, 0.62f, 0.38f}, 0.45f},  // DawnDusk
            {0.25f, {0.62f, 0.65f, 0.68f}, {0.45f, 0.45f, 0.48f}, {0.5f, 0.5f, 0.52f}, 0.95f},   // DayWeather
            {0.20f, {0.08f, 0.08f, 0.10f}, {0.10f, 0.10f, 0.12f}, {0.08f, 0.08f, 0.10f}, 0.8f},  // NightWeather
        };
        for (int s = 0; s < kAreaSectionCount; ++s)
        {
            const Section& section = kSections[s];
            area.fogStart[s] = section.fogStart;
            area.cloudAlpha[s] = section.clouds;
            for (int c = 0; c < 3; ++c)
            {
                area.fogColor[s][c] = section.fog[c];
                area.ambient[s][c] = section.ambient[c];
                area.sun[s][c] = section.sun[c];
            }
        }
        // Ambient sounds the game plays between pauses of Min to Max seconds.
        auto sound = [&](int index, int section, const char* file, int32_t min, int32_t max)
        {
            SetFixedText(area.soundName[index][section], file);
            area.soundMin[index][section] = min;
            area.soundMax[index][section] = max;
        };
        // Slot 0 is filled for all five sections, slot 1 only for Night and DayWeather; the other
        // slots keep what the reset document holds.
        sound(0, kSectionDay, "../Sound/birds.wav", 4, 15);
        sound(0, kSectionDawnDusk, "../Sound/birds.wav", 8, 25);
        sound(0, kSectionNight, "../Sound/crickets.wav", 2, 6);
        sound(0, kSectionDayWeather, "../Sound/wind.wav", 3, 10);
        sound(0, kSectionNightWeather, "../Sound/wind.wav", 3, 10);
        sound(1, kSectionNight, "../Sound/owl.wav", 20, 60);
        sound(1, kSectionDayWeather, "../Sound/splash.wav", 30, 90);
    }

    void Maps()
    {
        area.width = kSize;
        area.height = kSize;
        area.heightMap = terrain.HeightMap();
        area.colorMap = terrain.ColorMap();
        area.waterMap = terrain.WaterMap();
    }

    void Library()
    {
        // Counts the entries added here from 0, which gives the right library index only when the
        // document's library was empty at the start. This is why the document must be reset first.
        int16_t index = 0;
        for (const EntrySpec& entrySpec : LibrarySpecs())
        {
            char library[kAreaTextSize];
            SetFixedText(library, entrySpec.library);
            AreaEntry* entry = area.AddEntry(entrySpec.model, entrySpec.name, library);
            // An entry that could not be added, or one with more property lines than an entry has
            // room for, stops the whole build by exception. The document is then left partly
            // filled.
            if (entry == nullptr || entrySpec.props.size() > static_cast<size_t>(kPropertyLineCount))
                throw std::runtime_error(std::string("library entry not added: ") + entrySpec.name);
            for (size_t line = 0; line < entrySpec.props.size(); ++line)
            {
                // A line may have at most kPropertyLineSize - 1 characters. Longer ones are
                // refused here instead of being handed to the fixed-size field.
                if (entrySpec.props[line].size() >= static_cast<size_t>(kPropertyLineSize))
                    throw std::runtime_error("property line too long: " + entrySpec.props[line]);
                SetFixedText(entry->props[line], entrySpec.props[line]);
            }
            // Names must be unique: a second row with the same name would replace the first one's
            // index, and objects would silently use the later entry.
            entries[entrySpec.name] = index++;
        }
    }

    // ---- placing ----

    int16_t Entry(const std::string& name) const
    {
        // Throwing on an unknown name makes a misspelt entry in any placing step end the build
        // rather than place the wrong object.
        const auto found = entries.find(name);
        if (found == entries.end())
            throw std::runtime_error("no library entry " + name);
        return found->second;
    }

    //! Places an object; yaw turns the model's +z towards (sin yaw, 0, cos yaw).
    void Place(const std::string& name, const Vector3& at, float yaw, float scale = 1.0f)
    {
        // The rotation is a quaternion about the y axis, which is why the angle is halved. A yaw
        // of pi/2 gives (0, 0.707, 0, 0.707) and turns the model's +z to world +x.
        area.AddInstance(Entry(name), at.x, at.y, at.z, 0, std::sin(yaw * 0.5f), 0, std::cos(yaw * 0.5f), scale);
    }

    //! Places an object on the ground at x, z, raised by lift.
    void PlaceOnGround(const std::string& name, float x, float z, float yaw, float scale = 1.0f, float lift = 0.0f)
    {
        // A negative lift sinks the object a little, which keeps the edges of its base from
        // hanging in the air on sloping ground.
        Place(name, {x, terrain.GroundAt(x, z) + lift, z}, yaw, scale);
    }

    // The inverse of the (sin yaw, cos yaw) convention used in Place(), hence dx before dz: (0, 1)
    // gives 0 and (1, 0) gives pi/2.
    static float Yaw(float dx, float dz) { return std::atan2(dx, dz); }

    // Turns map fractions into a world point on the ground: u and v of 0 name the first sample and
    // 1 the last, so they are scaled by kSize - 1 rather than kSize.
    Vector3 AtMap(float u, float v) const
    {
        const Vector3 p = DemoTerrain::WorldOf(u * (kSize - 1), v * (kSize - 1));
        return {p.x, terrain.GroundAt(p.x, p.z), p.z};
    }

    //! The sample under world x, z, clamped to the map.
    void Sample(float x, float z, int32_t* column, int32_t* row) const
    {
        // Rounds to the nearest sample instead of cutting off, and a point beyond the map yields
        // the sample at its edge, so the result can be used as an index without further checks.
        float c, r;
        DemoTerrain::GridOf(x, z, &c, &r);
        *column = std::clamp(static_cast<int32_t>(std::lround(c)), 0, kSize - 1);
        *row = std::clamp(static_cast<int32_t>(std::lround(r)), 0, kSize - 1);
    }

    //! Samples from the nearest wet sample, up to limit.
    int32_t WaterDistance(int32_t column, int32_t row, int32_t limit) const
    {
        // Searches square rings of growing size, so the first wet sample found is the nearest,
        // with a diagonal neighbour counting as distance 1. Distance 0 is the sample itself. If
        // nothing is wet within limit the result is limit + 1, so callers test "<= limit": with
        // limit 3, a result of 4 means no water within 3 samples.
        for (int32_t d = 0; d <= limit; ++d)
            for (int32_t dr = -d; dr <= d; ++dr)
                for (int32_t dc = -d; dc <= d; ++dc)
                {
                    // Skips the inside of the square, which smaller values of d have already
                    // tested.
                    if (std::max(std::abs(dr), std::abs(dc)) != d)
                        continue;
                    const int32_t c = column + dc, r = row + dr;
                    // Samples outside the map are passed over, so the map's edge counts as dry.
                    if (c >= 0 && r >= 0 && c < kSize && r < kSize && terrain.Wet(c, r))
                        return d;
                }
        return limit + 1;
    }

    // Compares squared distances, which avoids a square root for every clearing. A point exactly
    // on the circle is not cleared, and without clearings the answer is false.
    bool Cleared(float x, float z) const
    {
        return std::any_of(clearings.begin(), clearings.end(),
                           [&](const Clearing& c)
                           { return (x - c.x) * (x - c.x) + (z - c.z) * (z - c.z) < c.radius * c.radius; });
    }

    //! A random world point on the map, at least margin from its edge.
    void RandomPoint(float* x, float* z, float margin = 30.0f)
    {
        // The world origin lies in the middle of the map, so half its width bounds both axes. The
        // margin is in world units and must stay below that half width for the range to keep its
        // order.
        const float half = DemoTerrain::kCellSize * (kSize - 1) * 0.5f - margin;
        *x = random.Range(-half, half);
        *z = random.Range(-half, half);
    }

    // ---- the places that are set by hand ----

    void Landmarks()
    {
        // Homestead() sets cabinAt, which Dock() and Trail() read, and Bridge() sets bridgeAt,
        // which Trail() also reads. Moving any of them ahead of its source would have it work from
        // a position not yet set.
        LockedSign();
        Homestead();
        Dock();
        SecondCamp();
        Bridge();
        Trail();
        RiverSounds();
    }

    //! A sign the editor may not drag, facing the home view from the clearing before it.
    void LockedSign()
    {
        const DemoViewpoint home = DemoViewpoints(terrain).front();
        const Vector3 ahead{std::sin(home.yaw), 0, std::cos(home.yaw)};
        // 80 units ahead of the camera and 12 to the side. That is about 42 units from the centre
        // of the home view's clearing, inside its radius of 70, so no scattered tree can stand on
        // the sign.
        const Vector3 at = home.position + ahead * 80.0f + Vector3{ahead.z, 0, -ahead.x} * 12.0f;
        PlaceOnGround(kLockedEntry, at.x, at.z, home.yaw);
    }

    //! The cabin on the flattest dry ground near the lake's north-east shore, with its yard.
    void Homestead()
    {
        // Tries every sample in a fixed window and keeps the best score; on a tie the earlier one
        // stays. If no sample is far enough from water, the column and row remain 0.
        float bestScore = -1e9f;
        int32_t bestC = 0, bestR = 0;
        for (int32_t r = 130; r <= 165; ++r)
            for (int32_t c = 160; c <= 200; ++c)
            {
                // Leaves out ground with water within 8 samples, which keeps the cabin and the
                // nearer yard off the shoreline.
                if (WaterDistance(c, r, 8) <= 8)
                    continue;
                // Flatness counts most, and the distance from sample (178, 150) pulls the result
                // gently towards that spot. Being 40 samples further away costs 0.4, as much as a
                // loss of 0.1 in flatness.
                const float score = terrain.Flatness(c, r) * 4.0f - std::hypot(c - 178.0f, r - 150.0f) * 0.01f;
                if (score > bestScore)
                {
                    bestScore = score;
                    bestC = c;
                    bestR = r;
                }
            }
        const Vector3 cabin = DemoTerrain::WorldOf(static_cast<float>(bestC), static_cast<float>(bestR));
        const Vector3 lake = DemoLakeCentre();
        // The door (on the model's -z side) faces the lake.
        const float facing = Yaw(cabin.x - lake.x, cabin.z - lake.z);
        cabinAt = {cabin.x, terrain.GroundAt(cabin.x, cabin.z), cabin.z};
        PlaceOnGround("Cabin", cabin.x, cabin.z, facing, 1.0f, -0.3f);
        // Radius 90 covers the whole yard: the outermost piece, the trigger, stands 70 units from
        // the cabin. Keep it larger than any offset used below.
        clearings.push_back({cabin.x, cabin.z, 90});

        const Vector3 forward{std::sin(facing), 0, std::cos(facing)};
        const Vector3 right{forward.z, 0, -forward.x};
        // Yard coordinates relative to the cabin: negative along leads towards the lake, positive
        // along behind the cabin, and across runs to the model's +x side. The campfire at (-40,
        // 10) is thus 40 units in front of the door. Only x and z of the result are used, as
        // PlaceOnGround() finds the height.
        auto at = [&](float along, float across) { return cabin + forward * along + right * across; };
        const Vector3 fire = at(-40, 10);
        PlaceOnGround("CampFire", fire.x, fire.z, 0);
        const Vector3 pile = at(5, 22);
        PlaceOnGround("WoodPile", pile.x, pile.z, facing);
        const Vector3 vane = at(12, -20);
        PlaceOnGround("Weathervane", vane.x, vane.z, 0);
        const Vector3 chimes = at(-16, -14);
        PlaceOnGround("WindChimes", chimes.x, chimes.z, facing);
        const Vector3 sign = at(-60, -25);
        PlaceOnGround("SignPost", sign.x, sign.z, facing + kPi);
        const Vector3 guide = at(-30, -22);
        PlaceOnGround("Guide", guide.x, guide.z, facing);
        const Vector3 truck = at(40, -40);
        PlaceOnGround("TruckStop", truck.x, truck.z, 0);
        PlaceOnGround("Vehicle", truck.x + 6, truck.z + 6, facing);
        const Vector3 cache = at(20, 30);
        PlaceOnGround("ItemCache", cache.x, cache.z, 0);
        const Vector3 trigger = at(-70, 0);
        PlaceOnGround("Trigger", trigger.x, trigger.z, 0);
        // The fence has three sides and stays open towards the lake: 8 pieces on each flank, 45
        // units out, and 9 pieces across the back at 55. The flank pieces are turned a quarter
        // circle against the back ones.
        for (int side = -1; side <= 1; side += 2)
            for (float along = -20; along <= 50; along += 10)
            {
                const Vector3 post = at(along, 45.0f * static_cast<float>(side));
                PlaceOnGround("Fence", post.x, post.z, facing + kPi * 0.5f);
            }
        for (float across = -40; across <= 40; across += 10)
        {
            const Vector3 post = at(55, across);
            PlaceOnGround("Fence", post.x, post.z, facing);
        }
    }

    //! The dock from the shore nearest the cabin out over the lake, lamps along the way.
    void Dock()
    {
        const Vector3 lake = DemoLakeCentre();
        Vector3 shore = cabinAt;
        // One two-hundredth of the level way from cabin to lake centre, so the 200 steps below end
        // at the centre at the latest.
        const Vector3 step = Vector3{lake.x - cabinAt.x, 0, lake.z - cabinAt.z} * 0.005f;
        for (int i = 0; i < 200; ++i)
        {
            int32_t c, r;
            // Looks at the next step before taking it, so shore stops at the last point in front
            // of the water and not in it.
            Sample(shore.x + step.x, shore.z + step.z, &c, &r);
            if (terrain.Wet(c, r))
                break;
            shore += step;
        }
        const float yaw = Yaw(lake.x - shore.x, lake.z - shore.z);
        const Vector3 out{std::sin(yaw), 0, std::cos(yaw)};
        const float ground = terrain.GroundAt(shore.x, shore.z);
        Place("Dock", {shore.x, ground, shore.z}, yaw);
        clearings.push_back({shore.x, shore.z, 40});
        // The lantern's height is taken from the ground at the shore, where the dock was placed.
        // The ground under this point may be the lake bed, well below the deck.
        const Vector3 end = shore + out * 30.0f;
        Place("Lantern", {end.x, ground + 1.8f, end.z}, yaw, 0.5f);
        for (int lamp = 1; lamp <= 5; ++lamp)
        {
            // Divides the way into six parts and uses the five inner marks, from 1/6 to 5/6, so no
            // lamp stands at the cabin or on the shore point. The sideways shift of 10 units keeps
            // the direct line free.
            const float t = static_cast<float>(lamp) / 6.0f;
            const Vector3 p = cabinAt + (shore - cabinAt) * t + Vector3{out.z, 0, -out.x} * 10.0f;
            PlaceOnGround("LampPost", p.x, p.z, 0);
        }
        // Floating objects use the water surface and Place(), since PlaceOnGround() would set them
        // at ground height beneath the water.
        const float surface = DemoTerrain::kLakeLevel * DemoTerrain::kHeightScale;
        for (int i = 0; i < 6; ++i)
        {
            const float a = 2 * kPi * static_cast<float>(i) / 6.0f;
            Place("Buoy", {lake.x + std::cos(a) * 120, surface, lake.z + std::sin(a) * 85}, a);
        }
        for (int i = 0; i < 4; ++i)
        {
            // The half step puts the four points at 45, 135, 225 and 315 degrees, on an ellipse
            // well inside that of the buoys.
            const float a = 2 * kPi * (static_cast<float>(i) + 0.5f) / 4.0f;
            Place("DuckSpawn", {lake.x + std::cos(a) * 60, surface, lake.z + std::sin(a) * 40}, 0);
        }
        for (int i = 0; i < 8; ++i)
        {
            const float a = 2 * kPi * static_cast<float>(i) / 8.0f;
            const Vector3 p = lake + Vector3{std::cos(a) * 330, 0, std::sin(a) * 250};
            PlaceOnGround("Crickets", p.x, p.z, 0);
        }
    }

    //! A camp on the lake's west shore: a fire with logs around it.
    void SecondCamp()
    {
        const Vector3 lake = DemoLakeCentre();
        Vector3 camp = lake + Vector3{-400, 0, 40};
        camp.y = terrain.GroundAt(camp.x, camp.z);
        PlaceOnGround("CampFire", camp.x, camp.z, 0);
        clearings.push_back({camp.x, camp.z, 50});
        for (int i = 0; i < 3; ++i)
        {
            // Three logs 120 degrees apart, 18 units from the fire; the added 0.4 radians only
            // turns the ring. Logs and lamp lie within the clearing of radius 50.
            const float a = 2 * kPi * static_cast<float>(i) / 3.0f + 0.4f;
            PlaceOnGround("FallenLog", camp.x + std::cos(a) * 18, camp.z + std::sin(a) * 18, a + kPi * 0.5f, 0.5f);
        }
        PlaceOnGround("LampPost", camp.x + 25, camp.z, 0);
    }

    //! A footbridge across the river a third of the way down its course.
    void Bridge()
    {
        // The river line holds map fractions, and points 2 and 3 are used, so it must have at
        // least four points.
        const auto& line = DemoTerrain::RiverLine();
        const auto& a = line[2];
        const auto& b = line[3];
        Vector3 from = AtMap(a.first, a.second), to = AtMap(b.first, b.second);
        Vector3 middle = (from + to) * 0.5f;
        // Across the river: the model's length (x) runs at right angles to the stream.
        const float yaw = Yaw(to.x - from.x, to.z - from.z);
        // The direction the model's +x takes when placed with this yaw, so the heights below are
        // measured along the bridge itself.
        const Vector3 across{std::cos(yaw), 0, -std::sin(yaw)};
        float deck = 0;
        // Takes the highest ground at 19 points from -45 to 45 along the span. Using the middle
        // alone would take the height of the river bed and bury both ends in the banks. Starting
        // from 0 also keeps the deck from going below height 0.
        for (float t = -45; t <= 45; t += 5)
        {
            const Vector3 p = middle + across * t;
            deck = std::max(deck, terrain.GroundAt(p.x, p.z));
        }
        bridgeAt = {middle.x, deck + 0.5f, middle.z};
        Place("Bridge", bridgeAt, yaw);
        clearings.push_back({middle.x, middle.z, 60});
    }

    //! Waypoints from the bridge to the cabin, and a deer trail from the eastern hills to the
    //! lake marked by hoof prints.
    void Trail()
    {
        for (int i = 0; i < 8; ++i)
        {
            // Runs from 0 at the bridge to 1 at the cabin, so waypoint numbers rise towards the
            // cabin. Only x and z are interpolated for use; each waypoint gets its own ground
            // height.
            const float t = static_cast<float>(i) / 7.0f;
            const Vector3 p = bridgeAt + (cabinAt - bridgeAt) * t;
            PlaceOnGround("Waypoint" + std::to_string(i), p.x, p.z, 0);
        }
        const Vector3 start = AtMap(0.86f, 0.42f), bend = AtMap(0.74f, 0.52f), end = AtMap(0.66f, 0.70f);
        for (int i = 0; i < 160; ++i)
        {
            const float t = static_cast<float>(i) / 159.0f;
            // A quadratic Bezier curve: bend pulls the trail towards itself without lying on it.
            // At t = 0.5 the point is a quarter start, half bend and a quarter end.
            const Vector3 p = start * ((1 - t) * (1 - t)) + bend * (2 * t * (1 - t)) + end * (t * t);
            // The curve's derivative, which gives the walking direction. Prints are turned along
            // it and set 1.5 units to alternate sides at right angles to it.
            const Vector3 ahead = (bend - start) * (2 * (1 - t)) + (end - bend) * (2 * t);
            const float yaw = Yaw(ahead.x, ahead.z);
            const float side = (i % 2 == 0 ? 1.5f : -1.5f);
            PlaceOnGround("Spoor", p.x + std::cos(yaw) * side, p.z - std::sin(yaw) * side, yaw);
        }
        for (int i = 0; i < 10; ++i)
        {
            float x, z;
            int32_t c, r;
            // Draws until the point is dry and well wooded. There is no limit on attempts, unlike
            // in Spread(), so the terrain must have such samples at least 100 units from its edge.
            do
            {
                RandomPoint(&x, &z, 100);
                Sample(x, z, &c, &r);
            } while (terrain.Forest(c, r) < 0.6f || terrain.Wet(c, r));
            PlaceOnGround("AnimalSpawn", x, z, 0);
        }
    }

    //! Stream sounds along the river, birds in the woods.
    void RiverSounds()
    {
        const auto& line = DemoTerrain::RiverLine();
        // Each stretch gets sounds at 0, 1/3 and 2/3 of its length; its end belongs to the next
        // stretch, and the river's last point gets none. Writing i + 1 < size() keeps the loop
        // from running on an empty line, where size() - 1 would wrap round.
        for (size_t i = 0; i + 1 < line.size(); ++i)
            for (int k = 0; k < 3; ++k)
            {
                // The river rises at the map's edge; its first sound stands a little inside.
                const float t = static_cast<float>(k) / 3.0f;
                const Vector3 p = AtMap(line[i].first + (line[i + 1].first - line[i].first) * t,
                                        std::max(0.02f, line[i].second + (line[i + 1].second - line[i].second) * t));
                PlaceOnGround("StreamSound", p.x, p.z, 0);
            }
        for (int i = 0; i < 24; ++i)
        {
            float x, z;
            int32_t c, r;
            do
            {
                RandomPoint(&x, &z);
                Sample(x, z, &c, &r);
            } while (terrain.Forest(c, r) < 0.4f);
            // Raised 15 units so that the sound comes from above the ground. Like the animal loop,
            // this search needs the terrain to offer enough forest, here 0.4.
            PlaceOnGround("BirdSong", x, z, 0, 1.0f, 15.0f);
        }
    }

    // ---- scattered plants and rocks ----

    void Scatter()
    {
        // The numbers are goals, not guarantees, because Spread() gives up after a limited number
        // of attempts. Scattered objects add no clearings, so they may stand close to each other.
        Trees(3200);
        Bushes(900);
        Reeds(260);
        Rocks(600);
        Logs(60);
    }

    //! Draws random dry points until count of them pass accept, each placed by place.
    template <class Accept, class PlaceOne> void Spread(int count, Accept accept, PlaceOne place)
    {
        int placed = 0;
        // At most 200 attempts per wanted object, 640000 for the 3200 trees, so that a strict
        // accept on unsuitable terrain yields fewer objects instead of an endless loop.
        for (int attempt = 0; placed < count && attempt < count * 200; ++attempt)
        {
            float x, z;
            RandomPoint(&x, &z);
            int32_t c, r;
            Sample(x, z, &c, &r);
            // accept comes last because it may scan for water or draw a random number; points that
            // are wet or cleared are dropped before that.
            if (terrain.Wet(c, r) || Cleared(x, z) || !accept(x, z, c, r))
                continue;
            place(x, z, c, r);
            ++placed;
        }
    }

    void Trees(int count)
    {
        Spread(
            count,
            [&](float, float, int32_t c, int32_t r)
            {
                // Keeps trees off steep ground and at least 4 samples away from water.
                if (terrain.Flatness(c, r) < 0.8f || WaterDistance(c, r, 3) <= 3)
                    return false;
                // Open land still gets a few single trees: the chance is 0.08 at forest 0, 0.54 at
                // 0.5 and 1 at full forest.
                return random.Chance(0.08f + 0.92f * terrain.Forest(c, r));
            },
            [&](float x, float z, int32_t c, int32_t r)
            {
                // Rises smoothly from 0 at height 90 to 1 at 160 and shifts the mix from broadleaf
                // trees to pines.
                const float high = SmoothStep(90, 160, terrain.Height(c, r));
                const float pick = random.Unit();
                const char* name;
                // One draw is compared with rising limits. 2% are dead trees; pines then take 24%
                // on low ground (limit 0.26) and 60% on high ground (limit 0.62), and Oak or Birch
                // get the rest. Among the pines the split is 50% tall, 30% medium and 20% small.
                if (pick < 0.02f)
                    name = "DeadTree";
                else if (pick < 0.02f + 0.6f * (0.4f + 0.6f * high))
                    name = random.Chance(0.5f) ? "PineTall" : (random.Chance(0.6f) ? "PineMedium" : "PineSmall");
                else
                    name = random.Chance(0.55f) ? "Oak" : "Birch";
                PlaceOnGround(name, x, z, random.Range(0, 2 * kPi), random.Range(0.8f, 1.25f), -0.2f);
            });
    }

    void Bushes(int count)
    {
        Spread(
            count,
            [&](float, float, int32_t c, int32_t r)
            {
                const float edge = terrain.Forest(c, r);
                // Bushes favour the forest's border, where the value lies between 0.1 and 0.8;
                // open land and dense wood get a chance of 0.25. Steep ground is refused before
                // any number is drawn.
                return terrain.Flatness(c, r) > 0.75f && random.Chance(edge > 0.1f && edge < 0.8f ? 0.9f : 0.25f);
            },
            [&](float x, float z, int32_t, int32_t)
            {
                const float pick = random.Unit();
                // The limits give 45% BushRound, 30% BushWide and 25% Fern.
                const char* name = pick < 0.45f ? "BushRound" : (pick < 0.75f ? "BushWide" : "Fern");
                PlaceOnGround(name, x, z, random.Range(0, 2 * kPi), random.Range(0.7f, 1.3f));
            });
    }

    void Reeds(int count)
    {
        // Spread() has already refused wet samples, so this leaves a dry strip one or two samples
        // wide along the water.
        Spread(
            count, [&](float, float, int32_t c, int32_t r) { return WaterDistance(c, r, 2) <= 2; },
            [&](float x, float z, int32_t, int32_t)
            { PlaceOnGround("Reeds", x, z, random.Range(0, 2 * kPi), random.Range(0.8f, 1.3f), -0.3f); });
    }

    void Rocks(int count)
    {
        // Rock tiles take every candidate, other ground about one in five, so stones gather on the
        // rocky parts without being confined to them.
        Spread(
            count,
            [&](float, float, int32_t c, int32_t r)
            { return random.Chance(terrain.Tile(c, r) == DemoTiles::kRock ? 1.0f : 0.2f); },
            [&](float x, float z, int32_t c, int32_t r)
            {
                const float pick = random.Unit();
                const bool nearWater = WaterDistance(c, r, 4) <= 4;
                const char* name;
                // Near water only pebbles are placed, whatever the draw. Elsewhere the limits give
                // 30% Pebbles, 30% RockSmall, 25% RockMedium, 12% RockLarge and 3% Boulder.
                if (nearWater || pick < 0.3f)
                    name = "Pebbles";
                else if (pick < 0.6f)
                    name = "RockSmall";
                else if (pick < 0.85f)
                    name = "RockMedium";
                else if (pick < 0.97f)
                    name = "RockLarge";
                else
                    name = "Boulder";
                PlaceOnGround(name, x, z, random.Range(0, 2 * kPi), random.Range(0.8f, 1.4f), -0.5f);
            });
    }

    void Logs(int count)
    {
        // Acceptance here depends on the terrain alone and draws no random number: logs need
        // woodland and nearly level ground.
        Spread(
            count,
            [&](float, float, int32_t c, int32_t r)
            { return terrain.Forest(c, r) > 0.5f && terrain.Flatness(c, r) > 0.9f; },
            [&](float x, float z, int32_t, int32_t)
            { PlaceOnGround("FallenLog", x, z, random.Range(0, 2 * kPi), random.Range(0.7f, 1.1f), -0.3f); });
    }

    const DemoTerrain& terrain;
    AreaFile& area;
    DemoRandom random;
    // Library index by entry name, filled by Library() and read by Entry().
    std::map<std::string, int16_t> entries;
    // Circles that Spread() avoids. Landmarks do not check them, so hand-set objects may stand
    // inside.
    std::vector<Clearing> clearings;
    // Ground position of the cabin, valid once Homestead() has run.
    Vector3 cabinAt;
    // Deck position of the bridge, valid once Bridge() has run; its y lies above the ground.
    Vector3 bridgeAt;
};
} // namespace

void BuildDemoArea(const DemoTerrain& terrain, AreaFile& area)
{
    AreaBuilder(terrain, area).Build();
    // The home view is the first viewpoint: position, then pitch and yaw.
    const DemoViewpoint home = DemoViewpoints(terrain).front();
    area.start[0] = home.position.x;
    area.start[1] = home.position.y;
    area.start[2] = home.position.z;
    // Pitch comes before yaw here, the reverse of their order in DemoViewpoint, so the values
    // cannot be copied across in sequence.
    area.start[3] = home.pitch;
    area.start[4] = home.yaw;
}

// Converts the lake's map fractions to world units. The height is the water surface, not the
// ground below it, and Dock() and the viewpoints rely on that.
Vector3 DemoLakeCentre()
{
    const Vector3 p = DemoTerrain::WorldOf(DemoTerrain::kLakeU * (DemoTerrain::kSize - 1),
                                           DemoTerrain::kLakeV * (DemoTerrain::kSize - 1));
    return {p.x, DemoTerrain::kLakeLevel * DemoTerrain::kHeightScale, p.z};
}

std::vector<DemoViewpoint> DemoViewpoints(const DemoTerrain& terrain)
{
    const Vector3 lake = DemoLakeCentre();
    auto above = [&](float x, float z, float height) {
        // Measures the height from the ground or the lake surface, whichever is higher, so a
        // camera over low ground never ends up under the lake's level.
        return Vector3{x, std::max(terrain.GroundAt(x, z), lake.y) + height, z};
    };
    // The home view must stay first, because BuildDemoArea() and LockedSign() take front(). Every
    // view also makes a clearing in Build(), so adding or moving one changes where objects are
    // scattered. The numbers after the position are yaw, then pitch; the lake view's 1.5 is just
    // short of pi/2, almost straight down.
    return {
        {"home", above(lake.x + 40, lake.z - 380, 30), 0.0f, 0.12f},
        {"cabin", above(lake.x + 250, lake.z + 60, 25), -2.2f, 0.1f},
        {"forest", above(-600, 300, 15), 0.8f, 0.05f},
        {"hills", above(700, 600, 120), -2.4f, 0.2f},
        {"lake", Vector3{lake.x, lake.y + 250, lake.z}, 0.0f, 1.5f},
    };
}
