/*
 * Generates the hunt areas and the lodge, along with their definition texts and tile data. The
 * plan table gives each area its land, species and names; a builder then makes terrain from a
 * seed, fills the settings, height, tile and water maps, registers the library entries, and places
 * instances of them by name. Road and lake are plain formulas in map coordinates, shared by
 * terrain, tiles, water and placement, so they agree without being stored. Maps must be filled
 * before the boat is placed, and an entry must be registered before an instance names it. Heights
 * are kept in height steps and become world units through kHeightScale.
 */
#include "DemoHuntAreas.h"

#include "DemoAnimals.h"
#include "DemoArea.h"
#include "DemoRandom.h"
#include "DemoTiles.h"
#include "Noise.h"
#include "TilePictures.h"
#include "terrain/FixedText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace
{
using namespace DemoHuntLayout;
constexpr float kPi = 3.14159265f;
// Water is stored for patches of 16 by 16 samples, this many along each side.
constexpr int32_t kPatches = kSize / 16;
// The map is centred on the world's origin, so x and z run from minus this value to plus it.
constexpr float kHalfExtent = kSize * kCellSize * 0.5f;
//! The lake in map coordinates (u across, v down) and its radius.
constexpr float kLakeU = 0.68f, kLakeV = 0.36f, kLakeRadius = 0.09f;
// In height steps, like the terrain samples, and well under the base heights of 70 and 90, so the
// basin is lowered ground.
constexpr float kLakeBottom = 18.0f;
//! Depth of the water the boat is moored in.
constexpr float kBoatDepth = 3.0f;
//! Half the road's width in map units.
constexpr float kRoadHalfWidth = 0.006f;

using namespace DemoSpeciesId;

// The road runs along v and swings in u by at most 0.07 around 0.32. At v 0.5 it lies at 0.362. It
// stays at 0.39 or less, clear of the lake's basin, which begins at about 0.55.
float RoadU(float v)
{
    return 0.32f + 0.07f * std::sin(v * 5.0f);
}

// Measured in lake radii: 0 at the centre, 1 at the nominal shore. The limits compared with it
// elsewhere are multiples of the radius too.
float LakeDistance(float u, float v)
{
    return std::hypot(u - kLakeU, v - kLakeV) / kLakeRadius;
}

// Columns grow with x, but rows grow against z: column 0, row 0 is at minus kHalfExtent in x and
// plus kHalfExtent in z. GroundAt and Depth invert this and must change with it.
Vector3 WorldOf(float column, float row, float height)
{
    return {column * kCellSize - kHalfExtent, height, kHalfExtent - row * kCellSize};
}

//! The heights of an area's samples, in height steps.
class HuntTerrain
{
public:
    HuntTerrain(HuntLand land, uint32_t seed) : heights(static_cast<size_t>(kSize) * kSize)
    {
        // The desert lies lower and flatter than the other lands.
        const float base = land == HuntLand::Desert ? 70.0f : 90.0f;
        const float hills = land == HuntLand::Desert ? 25.0f : 60.0f;
        for (int32_t row = 0; row < kSize; ++row)
            for (int32_t column = 0; column < kSize; ++column)
            {
                // Dividing by kSize - 1 makes the last sample exactly 1; Place uses the same
                // factor the other way.
                const float u = column / (kSize - 1.0f), v = row / (kSize - 1.0f);
                float h = base + hills * FractalNoise(u * 6.0f, v * 6.0f, 4, seed);
                // The road keeps to gentler ground, the lake sinks into its basin.
                const float road = SmoothStep(kRoadHalfWidth * 6, kRoadHalfWidth, std::fabs(u - RoadU(v)));
                // The edges are given in falling order, so the weight is 1 on the road and fades
                // to 0 at six half widths. Full weight halves the distance to the base: a hill of
                // 130 over base 90 becomes 110.
                h += (base - h) * 0.5f * road;
                // Comes last so that nothing raises the basin again. Inside 0.7 radii the ground
                // is exactly kLakeBottom, and from 1.4 outward it is untouched.
                h += (kLakeBottom - h) * SmoothStep(1.4f, 0.7f, LakeDistance(u, v));
                // The range of one byte, which Maps relies on when it stores the height.
                heights[Index(column, row)] = std::clamp(h, 0.0f, 255.0f);
            }
    }
    float Height(int32_t column, int32_t row) const
    {
        // Coordinates beyond the border take the border sample, which lets Slope ask for
        // neighbours of edge samples.
        return heights[Index(std::clamp(column, 0, kSize - 1), std::clamp(row, 0, kSize - 1))];
    }
    //! Ground height in world units at x, z, between the samples around it.
    float GroundAt(float x, float z) const
    {
        // The limit sits just under the last sample, so c + 1 and r + 1 are still real samples.
        // Points outside the map get the height of its edge.
        const float column = std::clamp((x + kHalfExtent) / kCellSize, 0.0f, kSize - 1.001f);
        const float row = std::clamp((kHalfExtent - z) / kCellSize, 0.0f, kSize - 1.001f);
        const int32_t c = static_cast<int32_t>(column), r = static_cast<int32_t>(row);
        const float fx = column - c, fz = row - r;
        // The four weights add up to 1: with fx 0.25 and fz 0.5 they are 0.375, 0.125, 0.375 and
        // 0.125. The factor at the end turns height steps into world units.
        return ((1 - fx) * (1 - fz) * Height(c, r) + fx * (1 - fz) * Height(c + 1, r) +
                (1 - fx) * fz * Height(c, r + 1) + fx * fz * Height(c + 1, r + 1)) *
               kHeightScale;
    }
    // The steeper of the two axes, from the neighbours on either side. The result is in height
    // steps for each world unit, without kHeightScale, and the limit in TileAt is meant in that
    // measure.
    float Slope(int32_t column, int32_t row) const
    {
        return std::max(std::fabs(Height(column + 1, row) - Height(column - 1, row)),
                        std::fabs(Height(column, row + 1) - Height(column, row - 1))) /
               (2.0f * kCellSize);
    }

private:
    static size_t Index(int32_t column, int32_t row) { return static_cast<size_t>(row) * kSize + column; }
    std::vector<float> heights;
};

// What AddEntries needs for one library entry. The name is also the key by which instances are
// placed, and each text in props becomes one property line.
struct EntrySpec
{
    std::string name;
    std::string model;
    const char* library;
    std::vector<std::string> props;
};

// Fills one AreaFile from one plan. It keeps references to both, so they must outlive it. A
// builder serves for one call of Build or BuildLodge, as the entry numbers start at 0.
class HuntAreaBuilder
{
public:
    // The placement generator gets a seed of its own, apart from the terrain's.
    HuntAreaBuilder(const DemoHuntArea& plan_, AreaFile& area_, uint32_t seed)
        : plan(plan_), area(area_), terrain(plan_.land, seed), random(seed + 7)
    {
    }

    // PlaceBoat reads the water map and each placement looks up an entry, so Maps and Library come
    // before Objects.
    void Build()
    {
        Settings();
        Maps();
        Library();
        Objects();
    }

    //! The lodge on this area's land: the hunter's seat at the start and the rivals' places in
    //! a half ring before it, nothing else but a deer's waypoint, so that a deer a saved hunt
    //! brings into the lodge has its species.
    void BuildLodge()
    {
        Settings();
        // Replaces the plan's name, which Settings has just written, so it has to follow that
        // call.
        SetFixedText(area.name, "Lodge");
        Maps();
        std::vector<EntrySpec> specs;
        for (int n = 0; n < DemoLodgeLayout::kRivals; ++n)
            specs.push_back({"Rival" + std::to_string(n),
                             "../Objects/Props/Marker.tesk",
                             "People",
                             {"INVISIBLE", "NOCOLLISION", "RIVAL " + std::to_string(n)}});
        specs.push_back({"Waypoint1", "../Objects/Props/Marker.tesk", "Waypoints", {"INVISIBLE", "WAYPOINT " + std::to_string(DemoSpeciesId::kWhitetail)}});
        AddEntries(specs);
        // Also writes the start into the area, besides returning the point the seats are measured
        // from.
        const Vector3 start = Start();
        for (int n = 0; n < DemoLodgeLayout::kRivals; ++n)
        {
            // The seat lies at this angle around the start, with angle 0 along +z. Adding half a
            // turn to the yaw makes the rival face the start. The zero height is replaced by the
            // ground's in PlaceAt.
            const float angle = DemoLodgeLayout::SeatAngle(n);
            const Vector3 seat(start.x + DemoLodgeLayout::kSeatDistance * std::sin(angle), 0.0f,
                               start.z + DemoLodgeLayout::kSeatDistance * std::cos(angle));
            PlaceAt("Rival" + std::to_string(n), seat, angle + kPi);
        }
        PlaceAt("Waypoint1", Vector3(start.x, 0.0f, start.z - 60.0f), 0.0f);
    }

private:
    void Settings()
    {
        // The light of each time of day is the demo valley's.
        AreaFile demo;
        // A whole demo area is built in a temporary, and only its light, fog, sky, cloud and water
        // settings are taken over.
        BuildDemoArea(DemoTerrain(), demo);
        std::copy(std::begin(demo.fogStart), std::end(demo.fogStart), area.fogStart);
        // The two-dimensional arrays are copied as one run of values, three for each section.
        std::copy(&demo.fogColor[0][0], &demo.fogColor[0][0] + 3 * kAreaSectionCount, &area.fogColor[0][0]);
        std::copy(&demo.ambient[0][0], &demo.ambient[0][0] + 3 * kAreaSectionCount, &area.ambient[0][0]);
        std::copy(&demo.sun[0][0], &demo.sun[0][0] + 3 * kAreaSectionCount, &area.sun[0][0]);
        std::copy(std::begin(demo.cloudAlpha), std::end(demo.cloudAlpha), area.cloudAlpha);
        for (int s = 0; s < kAreaSectionCount; ++s)
            SetFixedText(area.skyName[s], demo.skyName[s]);
        SetFixedText(area.cloudsName, demo.cloudsName);
        SetFixedText(area.waterName, demo.waterName);

        SetFixedText(area.name, plan.name);
        SetFixedText(area.tilesDir, HuntTileFolder(plan.land));
        SetFixedText(area.objTexDir, "../SharedTex/");
        area.detailTile = 4.0f;
        // Instances are placed with heights and positions worked out from these two constants, so
        // the area must carry the same ones or objects would leave the ground.
        area.heightScale = kHeightScale;
        area.fpp = kCellSize;
        area.clip = 1600.0f;

        // Five sounds a time of day: a continuous one (no pause), random ones between pauses
        // of Min to Max seconds, and a slot left free with "-".
        struct Slot
        {
            const char* file;
            int32_t min, max;
        };
        const bool wet = plan.land != HuntLand::Desert;
        const Slot day[kAreaSoundCount] = {{wet ? "../Sound/stream.wav" : "../Sound/wind.wav", 0, 0},
                                           {"../Sound/birds.wav", 4, 15},
                                           {"../Sound/splash.wav", 30, 90},
                                           {"../Sound/wind.wav", 20, 40},
                                           {"-", 0, 0}};
        const Slot night[kAreaSoundCount] = {{"../Sound/crickets.wav", 0, 0},
                                             {"../Sound/owl.wav", 20, 60},
                                             {"../Sound/wind.wav", 10, 30},
                                             {"-", 0, 0},
                                             {"", 0, 0}};
        const Slot weather[kAreaSoundCount] = {{"../Sound/wind.wav", 0, 0},
                                               {"../Sound/splash.wav", 15, 45},
                                               {"../Sound/owl.wav", 40, 90},
                                               {"-", 0, 0},
                                               {"-", 0, 0}};
        // One table for each section, in section order: the third section shares the day's sounds
        // and the last two share the weather's.
        const Slot* sections[kAreaSectionCount] = {day, night, day, weather, weather};
        for (int section = 0; section < kAreaSectionCount; ++section)
            for (int slot = 0; slot < kAreaSoundCount; ++slot)
            {
                // The area's arrays take the slot first and the section second, the other way
                // round from the table.
                SetFixedText(area.soundName[slot][section], sections[section][slot].file);
                area.soundMin[slot][section] = sections[section][slot].min;
                area.soundMax[slot][section] = sections[section][slot].max;
            }
    }

    void Maps()
    {
        area.width = area.height = kSize;
        // Three bytes a sample, all set to the same height below.
        area.heightMap.resize(static_cast<size_t>(kSize) * kSize * 3);
        area.colorMap.resize(static_cast<size_t>(kSize) * kSize);
        // Zero means no water, so only the patches of the lake need a value.
        area.waterMap.assign(AreaFile::WaterValueCount(kSize, kSize), 0);
        for (int32_t row = 0; row < kSize; ++row)
            for (int32_t column = 0; column < kSize; ++column)
            {
                const size_t at = static_cast<size_t>(row) * kSize + column;
                // The terrain is already limited to 0 to 255, so the rounded value fits the byte.
                const auto h = static_cast<uint8_t>(std::lround(terrain.Height(column, row)));
                area.heightMap[at * 3] = area.heightMap[at * 3 + 1] = area.heightMap[at * 3 + 2] = h;
                area.colorMap[at] = TileAt(column, row);
            }
        for (int32_t pr = 0; pr < kPatches; ++pr)
            for (int32_t pc = 0; pc < kPatches; ++pc)
            {
                // The sample at the middle of the patch decides for the whole patch: patch 2 is
                // judged at sample 40.
                const float u = (pc * 16 + 8) / (kSize - 1.0f), v = (pr * 16 + 8) / (kSize - 1.0f);
                // A little beyond the shore, so patches the shore runs through hold water too.
                // Where the ground rises above the water level, it hides the surface.
                if (LakeDistance(u, v) < 1.15f)
                    area.waterMap[static_cast<size_t>(pr) * kPatches + pc] = kWaterLevel;
            }
    }

    // The first match wins: road, then the lake's sand, then steep rock, then the noise. That
    // keeps the road unbroken over steep ground, and the beach free of rock.
    uint16_t TileAt(int32_t column, int32_t row) const
    {
        const float u = column / (kSize - 1.0f), v = row / (kSize - 1.0f);
        if (std::fabs(u - RoadU(v)) < kRoadHalfWidth)
            return plan.land == HuntLand::Desert ? DemoTiles::kRock : DemoTiles::kMud;
        if (LakeDistance(u, v) < 1.25f)
            return DemoTiles::kSand;
        if (terrain.Slope(column, row) > 0.6f)
            return DemoTiles::kRock;
        // The noise seed is fixed, so the patches of forest floor lie in the same places in every
        // area. Above 0.35 is forest floor, below -0.2 the grass variation, and a value such as
        // 0.1 plain grass.
        const float patches = FractalNoise(u * 20.0f, v * 20.0f, 2, 77);
        if (patches > 0.35f)
            return DemoTiles::kForestFloor;
        return patches < -0.2f ? DemoTiles::kGrassVariation : DemoTiles::kGrass;
    }

    void Library()
    {
        const bool desert = plan.land == HuntLand::Desert;
        // Several entries share the marker model and differ only in name, group and property
        // lines. The names are the keys Objects places by, so renaming one here means renaming it
        // there.
        std::vector<EntrySpec> specs = {
            {"Tree",
             desert ? "../Objects/Trees/DeadTree.tesk" : "../Objects/Trees/PineTall.tesk",
             "Trees",
             {"COLLISION CYLINDER 2"}},
            {"Rock", "../Objects/Rocks/RockLarge.tesk", "Rocks", {"COLLISION SPHERE 10"}},
            {"Truck", "../Objects/Truck/truck.tesk", "Vehicles", {"TRUCK", "COLLISION SPHERE 14", "VEHICLES TRUCK"}},
            {"Atv", "../Objects/Props/Marker.tesk", "Vehicles", {"VEHICLES ATV", "COLLISION SPHERE 8"}},
            {"Boat", "../Objects/Props/Marker.tesk", "Vehicles", {"VEHICLES BOAT", "NOCOLLISION"}},
            {"Snomo", "../Objects/Props/Marker.tesk", "Vehicles", {"VEHICLES SNOMO", "COLLISION SPHERE 8"}},
            {"TruckStop", "../Objects/Props/Marker.tesk", "Markers", {"INVISIBLE", "TRUCKSTOP"}},
            {"Warden", "../Objects/Props/Marker.tesk", "People", {"WARDEN", "NOCOLLISION"}},
            {"ExpertHunter", "../Objects/Props/Marker.tesk", "People", {"EXPERTHUNTER", "NOCOLLISION"}},
        };
        for (int n = 1; n <= 4; ++n)
            specs.push_back({"Landowner" + std::to_string(n),
                             "../Objects/Props/Marker.tesk",
                             "People",
                             {"LANDOWNER" + std::to_string(n), "NOCOLLISION"}});
        // The species id is part of both the entry's name and its property, so each species has an
        // entry of its own.
        for (int id : plan.species)
            specs.push_back({"Waypoint" + std::to_string(id),
                             "../Objects/Props/Marker.tesk",
                             "Waypoints",
                             {"INVISIBLE", "WAYPOINT " + std::to_string(id)}});
        AddEntries(specs);
    }

    void AddEntries(const std::vector<EntrySpec>& specs)
    {
        // Counts along with the entries added, which gives the right numbers only when the area's
        // library is empty at the start and this runs once.
        int16_t index = 0;
        for (const EntrySpec& entrySpec : specs)
        {
            char library[kAreaTextSize];
            SetFixedText(library, entrySpec.library);
            AreaEntry* entry = area.AddEntry(entrySpec.model.c_str(), entrySpec.name.c_str(), library);
            // Stops the build, because an entry left out would make later placements fail or point
            // at the wrong one.
            if (entry == nullptr)
                throw std::runtime_error("library entry not added: " + entrySpec.name);
            for (size_t line = 0; line < entrySpec.props.size(); ++line)
                SetFixedText(entry->props[line], entrySpec.props[line]);
            // Two specs with the same name would leave only the later number reachable.
            entries[entrySpec.name] = index++;
        }
    }

    // Takes map coordinates from 0 to 1. The height passed on is a dummy, as PlaceAt sets it from
    // the ground.
    void Place(const std::string& name, float u, float v, float yaw, float lift = 0.0f)
    {
        PlaceAt(name, WorldOf(u * (kSize - 1), v * (kSize - 1), 0.0f), yaw, lift);
    }

    //! On the ground at the world point's x and z.
    void PlaceAt(const std::string& name, Vector3 at, float yaw, float lift = 0.0f)
    {
        at.y = terrain.GroundAt(at.x, at.z) + lift;
        // The desert's snags stand half as tall again, above 40, so a tree stand fits them.
        const float scale = name == "Tree" && plan.land == HuntLand::Desert ? 1.5f : 1.0f;
        // The rotation is a quaternion about the vertical axis: yaw 0 gives 0, 0, 0, 1 and half a
        // turn gives 0, 1, 0, 0. An unregistered name throws here.
        area.AddInstance(entries.at(name), at.x, at.y, at.z, 0, std::sin(yaw * 0.5f), 0, std::cos(yaw * 0.5f), scale);
    }

    //! Water height over the ground at x, z; the ground's height below zero where the
    //! patch holds no water.
    float Depth(float x, float z) const
    {
        const int32_t column = std::clamp(static_cast<int32_t>((x + kHalfExtent) / kCellSize), 0, kSize - 1);
        const int32_t row = std::clamp(static_cast<int32_t>((kHalfExtent - z) / kCellSize), 0, kSize - 1);
        // Column 40 and row 20 fall in patch column 2 of patch row 1, so the value read is number
        // kPatches + 2.
        const uint16_t level = area.waterMap[static_cast<size_t>(row / 16) * kPatches + column / 16];
        return level * kHeightScale - terrain.GroundAt(x, z);
    }

    //! The boat floats on the lake's shore nearest the start, in water a boat can leave,
    //! with its bow to the open water: the hunter walks up to it, and gets off again there.
    void PlaceBoat(const Vector3& start)
    {
        const Vector3 centre = WorldOf(kLakeU * (kSize - 1), kLakeV * (kSize - 1), 0.0f);
        // A direction of length 1 from the lake's centre to the start, level with the ground, so
        // each step below is one world unit.
        Vector3 out(start.x - centre.x, 0.0f, start.z - centre.z);
        out *= 1.0f / std::hypot(out.x, out.z);
        Vector3 at = centre;
        // The next point is tested before moving, so the boat stops at the last place that is deep
        // enough. The step limit ends the walk even if the water never gets shallow.
        for (int step = 0; step < 2000 && Depth(at.x + out.x, at.z + out.z) >= kBoatDepth; ++step)
            at += out;
        // Yaw 0 looks along +z, so the negated direction turns the bow back to the lake's centre.
        const float yaw = std::atan2(-out.x, -out.z);
        // Added directly, since PlaceAt would set the boat on the lake bed; here the height is the
        // water's surface.
        area.AddInstance(entries.at("Boat"), at.x, kWaterLevel * kHeightScale, at.z, 0, std::sin(yaw * 0.5f), 0,
                         std::cos(yaw * 0.5f), 1.0f);
    }

    //! A random dry spot well inside the map, away from the road.
    void DrySpot(float* u, float* v)
    {
        // Draws again until the spot is allowed. The limit of 1.5 radii lies outside both the
        // basin (1.4) and the sand (1.25), and 0.02 is over three times the road's half width.
        // Each try uses up two random numbers, so changing a limit moves everything placed
        // afterwards.
        do
        {
            *u = random.Range(0.1f, 0.9f);
            *v = random.Range(0.1f, 0.9f);
        } while (LakeDistance(*u, *v) < 1.5f || std::fabs(*u - RoadU(*v)) < 0.02f);
    }

    //! The start: on the road in the middle of the map, looking up it.
    Vector3 Start()
    {
        const float startV = 0.5f, startU = RoadU(startV);
        const Vector3 start = WorldOf(startU * (kSize - 1), startV * (kSize - 1), 0.0f);
        area.start[0] = start.x;
        // Six world units above the ground at that point.
        area.start[1] = terrain.GroundAt(start.x, start.z) + 6.0f;
        area.start[2] = start.z;
        area.start[3] = 0.0f;
        area.start[4] = 0.0f;
        area.start[5] = 0.0f;
        return start;
    }

    // The fixed places come first and the random ones after them, all from one generator. Adding
    // or reordering a random placement therefore shifts those that follow.
    void Objects()
    {
        const float startV = 0.5f, startU = RoadU(startV);
        const Vector3 start = Start();

        // Truck stops along the road, the truck at the second, ATVs beside the start.
        for (float v : {0.2f, 0.52f, 0.8f})
            Place("TruckStop", RoadU(v) + 0.01f, v, 0.0f);
        // The same place as the stop at v 0.2. The offset of 0.01 exceeds the road's half width of
        // 0.006, so both stand just beside it.
        Place("Truck", RoadU(0.2f) + 0.01f, 0.2f, 0.0f);
        // Each further vehicle moves on by 0.006 in u and 0.004 in v, so that they stand in a
        // slanting row rather than inside one another.
        for (int n = 0; n < kAtvsPerArea; ++n)
            Place("Atv", startU + 0.015f + 0.006f * n, startV + 0.004f * n, kPi * 0.5f);
        PlaceBoat(start);
        // The desert has the library entry but gets no instance of it.
        if (plan.land != HuntLand::Desert)
            Place("Snomo", startU - 0.02f, startV + 0.01f, 0.0f);
        Place("Warden", startU + 0.03f, startV - 0.02f, kPi);
        Place("ExpertHunter", startU - 0.015f, startV - 0.01f, 0.0f);
        for (int n = 1; n <= 4; ++n)
        {
            float u, v;
            DrySpot(&u, &v);
            Place("Landowner" + std::to_string(n), u, v, 0.0f);
        }
        // Six waypoints a species, so an area with four species has 24.
        for (int id : plan.species)
            for (int n = 0; n < 6; ++n)
            {
                float u, v;
                DrySpot(&u, &v);
                Place("Waypoint" + std::to_string(id), u, v, 0.0f);
            }
        const int trees = plan.land == HuntLand::Desert ? 120 : 600;
        // About 510 trees and 90 rocks out of 600, or 102 and 18 in the desert, each turned at
        // random.
        for (int n = 0; n < trees; ++n)
        {
            float u, v;
            DrySpot(&u, &v);
            Place(random.Chance(0.85f) ? "Tree" : "Rock", u, v, random.Range(0.0f, 2 * kPi));
        }
    }

    const DemoHuntArea& plan;
    AreaFile& area;
    HuntTerrain terrain;
    DemoRandom random;
    std::map<std::string, int16_t> entries;
};
} // namespace

// The list is made once and then kept, so references to its elements stay valid. Its order
// matters: the position of an area decides its seed, and the first one lends its land to the
// lodge.
const std::vector<DemoHuntArea>& DemoHuntAreas()
{
    static const std::vector<DemoHuntArea> areas = {
        {kStems[0], "Appalachia", "appalachia", HuntLand::Woods, {kWhitetail, kBlackBear, kTurkey, kCoyote}},
        {kStems[1], "Desert Southwest", "southwestdesert", HuntLand::Desert, {kMuleDeer, kPronghorn, kCoyote}},
        {kStems[2], "Grand Teton", "grandteton", HuntLand::Woods, {kElk, kWhitetail, kPronghorn, kBlackBear}},
        {kStems[3], "British Columbia", "britishcolumbia", HuntLand::North, {kElk, kBlackBear, kWhitetail}},
        {kStems[4], "Pacific Northwest", "pacificnorthwest", HuntLand::Woods, {kElk, kWhitetail, kBlackBear}},
        {kStems[5], "Colorado", "colorado", HuntLand::Woods, {kElk, kMuleDeer, kPronghorn, kTurkey}},
        {kStems[6], "Iiliamna, AK", "alaska", HuntLand::North, {kBlackBear, kMoose, kCoyote}},
        {kStems[7], "Northwest Territories", "northwestterritories", HuntLand::North, {kElk, kBlackBear, kCoyote}},
    };
    return areas;
}

// The plan must be an element of DemoHuntAreas itself, not a copy, because its index is taken from
// its address.
void BuildHuntArea(const DemoHuntArea& plan, AreaFile& area)
{
    const auto index = static_cast<uint32_t>(&plan - DemoHuntAreas().data());
    // Seeds go up by 31 from 9100 to 9317, so each area has its own terrain and its own placement.
    HuntAreaBuilder(plan, area, 9100u + index * 31u).Build();
}

// Uses the first area's plan and seed, so the lodge stands on the same terrain as that hunt area.
void BuildLodgeArea(AreaFile& area)
{
    HuntAreaBuilder(DemoHuntAreas().front(), area, 9100u).BuildLodge();
}

// Like the hunt areas' definitions, with tabs between fields and one weather line for each of the
// three seasons.
std::string LodgeDefinition()
{
    return "/ The lodge: its name, no tags, no weather\n"
           "areaname\tLodge\n"
           "Weather\tScouting\tNoWeather\nWeather\tEarly\tNoWeather\nWeather\tLate\tNoWeather\n";
}

// The name and movie come first, then one tag line a species, the weather by land and the scenery
// animals.
std::string HuntAreaDefinition(const DemoHuntArea& plan)
{
    // Tabs between fields: the hub splits on them (area names hold blanks), the hunt too.
    std::string text = "/ " + std::string(plan.name) + ": name, movie, tags, weather and scenery animals\n";
    text += "areaname\t" + std::string(plan.name) + "\n";
    text += "movie\t" + std::string(plan.movie) + "\n";
    for (size_t n = 0; n < plan.species.size(); ++n)
    {
        const int id = plan.species[n];
        // The moose has no open season: its waypoints place it, but no tag is sold for it.
        if (id == kMoose)
            continue;
        // The coyote gets 0, and the others 1 or 2 by their place in the species list. In
        // Appalachia that gives whitetail 1, black bear 2, turkey 1 and coyote 0. A skipped moose
        // still counts as a place.
        const int early = id == kCoyote ? 0 : 1 + static_cast<int>(n % 2);
        // The remainder is taken of 15 * id before 40 is added, so prices run from 40 to 115. An
        // id of 7 gives 105, remainder 15, price 55, and 80 in the last field.
        const int price = 40 + 15 * id % 90;
        text += "tag\t" + std::to_string(id) + "\t0\t0\t" + std::to_string(early) + "\t" + std::to_string(price) +
                "\t1\t" + std::to_string(price + 25) + "\n";
    }
    switch (plan.land)
    {
    case HuntLand::Woods:
        text += "Weather\tScouting\tRain\t0\t40\nWeather\tEarly\tRain\t30\t60\nWeather\tLate\tRain\t45\t80\n";
        break;
    case HuntLand::Desert:
        text += "Weather\tScouting\tNoWeather\nWeather\tEarly\tRain\t0\t30\nWeather\tLate\tNoWeather\n";
        break;
    case HuntLand::North:
        text += "Weather\tScouting\tRain\t0\t50\nWeather\tEarly\tSnow\t40\t70\nWeather\tLate\tSnow\t60\t100\n";
        break;
    }
    text += "bugs\tY\nbflies\ty\n";
    text += plan.land == HuntLand::Desert ? "birds\tn\n" : "birds\tY\n";
    text += "dfly\tN\nhare\tY\n";
    return text;
}

// Settings writes this folder into the area, so the tiles of that land must be stored under the
// same name. Woods takes the default branch.
std::string HuntTileFolder(HuntLand land)
{
    switch (land)
    {
    case HuntLand::Desert:
        return "DesertTiles/";
    case HuntLand::North:
        return "SnowTiles/";
    default:
        return "Tiles/";
    }
}

std::string HuntTileProperties(HuntLand land)
{
    using namespace DemoTiles;
    // Makes one line: the word, then each tile number after a blank.
    const auto line = [](const char* word, std::initializer_list<uint16_t> tiles)
    {
        std::string text = word;
        for (uint16_t tile : tiles)
            text += " " + std::to_string(tile);
        return text + "\r\n";
    };
    std::string text = "// Tile properties: road, dusty and snow ground\r\n";
    // The road line must name the tile that TileAt lays on the road: rock in the desert, mud
    // elsewhere.
    switch (land)
    {
    case HuntLand::Desert:
        text += line("road", {kRock});
        text += line("dusty", {kGrass, kGrassVariation, kSand, kSandVariation, kForestFloor, kMeadow, kRock});
        break;
    case HuntLand::North:
        text += line("road", {kMud});
        text += line("dusty", {kMud});
        // The same four tiles that HuntTilePicture paints as snow; the two lists belong together.
        text += line("snow", {kGrass, kGrassVariation, kForestFloor, kMeadow});
        break;
    case HuntLand::Woods:
        text += line("road", {kMud});
        text += line("dusty", {kMud, kSand, kSandVariation});
        break;
    }
    return text;
}

Picture HuntTilePicture(HuntLand land, uint16_t tile)
{
    // Only these four tiles change with the land. The others, and all tiles of the woods, keep the
    // common picture.
    const bool ground = tile == DemoTiles::kGrass || tile == DemoTiles::kGrassVariation ||
                        tile == DemoTiles::kForestFloor || tile == DemoTiles::kMeadow;
    if (land == HuntLand::Woods || !ground)
        return TilePicture(tile);
    const uint32_t light = land == HuntLand::North ? 0xFFF4F6FA : 0xFFD8B880;
    const uint32_t dark = land == HuntLand::North ? 0xFFC8D0DC : 0xFFB08850;
    Picture picture(kTilePictureSize, kTilePictureSize);
    // Noise from -1 to 1 becomes a mix from 0 to 1 between the two colours. Adding the tile number
    // to the seed gives each of the four its own pattern.
    picture.Fill([&](float u, float v)
                 { return MixColour(light, dark, 0.5f + 0.5f * TilingFractal(u * 4, v * 4, 4, 3, 31u + tile)); });
    return picture;
}
