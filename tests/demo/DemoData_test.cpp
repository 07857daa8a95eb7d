/*
 * Checks the generated demo data on disk: AreaFile parses an area, and the model, picture, sound
 * and particle names found in it are followed to files that have to open or decode. Such names are
 * relative, so a test loads the area first and then holds an InFolder while it follows them.
 * Helpers report a problem as text and success as an empty string, so a failed comparison prints
 * the reason. Other tests compare the files with what DemoTerrain and DemoTiles compute, or take a
 * binary layout apart by offset. Several loops check only what they find, so a count next to them
 * fails the test when they found too little.
 */
#include "DemoDataFixture.h"

#include "DemoArea.h"
#include "DemoArea2.h"
#include "DemoLightmap.h"
#include "DemoModels.h"
#include "DemoTerrain.h"
#include "DemoTiles.h"
#include "EditorConfig.h"
#include "TileGroupFiles.h"
#include "core/TextUtils.h"
#include "pack/PackFile.h"
#include "platform/anim/Model.h"
#include "platform/renderer/pixels/PictureFile.h"
#include "props/PropKeywords.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
//! Stands in a folder for the length of a test, as the engine does while it loads an area.
class InFolder
{
public:
    // The old folder is saved in the initializer, before the body changes it. The current folder
    // belongs to the whole process, so relative paths everywhere resolve against the new one until
    // the destructor runs.
    explicit InFolder(const fs::path& folder) : previous(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous); }

private:
    fs::path previous;
};

// Stops at the first zero byte, or after kAreaTextSize characters when the field is filled to its
// end without one.
std::string Text(const char* field)
{
    return std::string(field, strnlen(field, kAreaTextSize));
}

// Splits at runs of whitespace, so "LOD  3" gives "LOD" and "3". A blank line gives an empty list,
// which makes a caller's at(0) throw and fail its test.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Puts the linked list in an array so that an instance's entry number can index it: position 0 is
// the head of the list. The pointers belong to the area and last only as long as it does.
std::vector<const AreaEntry*> Entries(const AreaFile& area)
{
    std::vector<const AreaEntry*> entries;
    for (const AreaEntry* entry = area.entries; entry; entry = entry->next)
        entries.push_back(entry);
    return entries;
}

//! Every property line of an entry, up to the first empty one.
std::vector<std::string> Lines(const AreaEntry& entry)
{
    std::vector<std::string> lines;
    for (int i = 0; i < kPropertyLineCount && entry.props[i][0] != '\0'; ++i)
        lines.push_back(Text(entry.props[i]));
    return lines;
}

//! Why a file is not a 16-bit mono PCM WAV at the sound system's rate, or empty.
std::string WavProblem(const std::vector<uint8_t>& file)
{
    // Little-endian reads without a bounds check; the size test below has to come before the first
    // use.
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(file[at] | file[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // The size is tested first, so the || stops before any read past the end of a short or missing
    // file.
    if (file.size() < 44 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return "not a RIFF WAVE file";
    if (std::memcmp(file.data() + 12, "fmt ", 4) != 0 || u16(20) != 1)
        return "not PCM";
    if (u16(22) != 1 || u32(24) != 22050 || u16(34) != 16)
        return "not 16-bit mono at 22050 Hz";
    // The data chunk has to follow a 16-byte format chunk directly: 12 bytes of RIFF header, 8 of
    // chunk header and 16 of format make 36. Its size field plus the 44 bytes before the samples
    // must equal the file size, so trailing chunks are refused too.
    if (std::memcmp(file.data() + 36, "data", 4) != 0 || u32(40) == 0 || u32(40) + 44 != file.size())
        return "data chunk does not fill the file";
    return "";
}

//! Why a picture file does not decode, or empty; the decoded picture in out.
std::string PictureProblem(const std::string& path, PixelImage& out)
{
    std::string error;
    return LoadPicture(path, out, error) ? "" : error;
}

// Xors each byte in and multiplies, wrapping at 64 bits, so the order of the bytes counts as well
// as their values. An unreadable file comes in as no bytes and gets the same digest as an empty
// one.
uint64_t Digest(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// Keys are paths relative to the root with forward slashes, so sets written to different folders
// can be compared by name. Only regular files are listed; an empty folder leaves no trace.
std::map<std::string, uint64_t> Digests(const fs::path& root)
{
    std::map<std::string, uint64_t> digests;
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file())
            digests[fs::relative(item.path(), root).generic_string()] = Digest(DemoDataTest::ReadBytes(item.path()));
    return digests;
}

//! 54 lines from the version line on; the texture lies beside the file.
void ExpectParticleFile(const std::string& path)
{
    // A missing file gives no lines and fails on the count below. Line ends must be a bare
    // newline, since getline would leave a carriage return in the text and the version line would
    // no longer match.
    std::ifstream in(path);
    std::vector<std::string> fileLines;
    for (std::string text; std::getline(in, text);)
        fileLines.push_back(text);
    // Stops here because the lines below index the list. It leaves only this helper; the calling
    // test carries on.
    ASSERT_EQ(fileLines.size(), 54u) << path;
    EXPECT_EQ(fileLines[0], "qParticle File Version 0.7") << path;
    PixelImage picture;
    EXPECT_EQ(PictureProblem((fs::path(path).parent_path() / fileLines[1]).string(), picture), "") << path;
}
} // namespace

TEST_F(DemoDataTest, EveryRunWritesTheSameFiles)
{
    // The second run goes through the program itself, as make demo runs it.
    char pattern[] = "/tmp/demo_again_XXXXXX";
    // mkdtemp writes the unique name over the X's, which is why the pattern is a writable array
    // and not a string literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path again = pattern;
    const std::string command = std::string(TESK_BIN_DIR) + "/make-demo-data " + again.string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;

    const auto first = Digests(Root());
    const auto second = Digests(again);
    // Both sets are digested by now, so the second copy can go before anything is compared, and a
    // difference leaves no folder behind.
    fs::remove_all(again);
    std::string differing;
    for (const auto& [name, digest] : first)
    {
        const auto other = second.find(name);
        if (other == second.end())
            differing += " missing:" + name;
        else if (other->second != digest)
            differing += " changed:" + name;
    }
    // The loop above sees only names from the first run; files that just the second run wrote need
    // this pass.
    for (const auto& [name, digest] : second)
        if (!first.count(name))
            differing += " extra:" + name;
    EXPECT_TRUE(differing.empty()) << differing;
    // Two empty sets would also compare equal, so the set must have a real size.
    EXPECT_GT(first.size(), 100u);
}

TEST_F(DemoDataTest, AreaHoldsTheValleyAndItsObjects)
{
    AreaFile area;
    ASSERT_TRUE(area.Load((AreaFolder() / DemoLayout::kAreaFile).string().c_str())) << area.LastError().what();
    EXPECT_EQ(area.width, 256);
    EXPECT_EQ(area.height, 256);
    EXPECT_TRUE(area.MapsMatchSize());
    EXPECT_GE(area.instanceCount, 5000);

    const auto entries = Entries(area);
    std::set<std::string> models;
    for (const AreaEntry* entry : entries)
        models.insert(Text(entry->modelFile));
    EXPECT_GE(models.size(), 20u);

    // Every placed object names an entry, lies on the map and carries properties.
    const float half = DemoTerrain::kCellSize * DemoTerrain::kSize * 0.5f;
    int badEntry = 0;
    for (const AreaInstance* instance = area.instances; instance; instance = instance->next)
    {
        // Tested before the number is used as an index; a bad one is counted and its object
        // skipped, and the total is checked after the loop.
        if (instance->entry < 0 || static_cast<size_t>(instance->entry) >= entries.size())
        {
            ++badEntry;
            continue;
        }
        const AreaEntry& entry = *entries[static_cast<size_t>(instance->entry)];
        // The map is centred on the origin, so both coordinates must lie strictly between minus
        // half and plus half of its side.
        EXPECT_TRUE(std::fabs(instance->x) < half && std::fabs(instance->z) < half)
            << Text(entry.name) << " off the map at " << instance->x << ", " << instance->z;
        EXPECT_FALSE(Lines(entry).empty()) << Text(entry.name) << " carries no property";
    }
    EXPECT_EQ(badEntry, 0);
}

TEST_F(DemoDataTest, TheSecondAreaSharesTypesAndPlacesWithTheFirst)
{
    AreaFile demo, meadow;
    ASSERT_TRUE(demo.Load((AreaFolder() / DemoLayout::kAreaFile).string().c_str()));
    const fs::path path = Root() / DemoLayout::kArea2Folder / DemoLayout::kAreaFile;
    ASSERT_TRUE(meadow.Load(path.string().c_str())) << meadow.LastError().what();
    EXPECT_EQ(meadow.width, 64);
    EXPECT_EQ(meadow.height, 64);
    EXPECT_TRUE(meadow.MapsMatchSize());

    std::vector<std::string> names, shared;
    // Both areas are loaded by now; from here on relative model names resolve against the second
    // area's folder.
    InFolder inMeadow(Root() / DemoLayout::kArea2Folder);
    PackSetExtension(".za");
    for (const AreaEntry* entry : Entries(meadow))
    {
        names.push_back(Text(entry->name));
        // Its model files lead to the demo's models from its own folder.
        std::string model = Text(entry->modelFile);
        // PackOpen is given a writable buffer, hence the local copy of the name.
        PackFile* file = PackOpen(model.data(), "rb");
        EXPECT_NE(file, nullptr) << model;
        if (file)
            PackClose(file);
        // A type counts as shared only when its name and its model file both match, so a
        // same-named type with another model would be missing from the list.
        for (const AreaEntry* type : Entries(demo))
            if (Text(type->name) == Text(entry->name) && Text(type->modelFile) == model)
                shared.push_back(Text(entry->name));
    }
    // The lists compare in order, which also pins the entry numbers: Boulder is 0 and MossRock,
    // the one type of the meadow's own, is 3.
    EXPECT_EQ(names, (std::vector<std::string>{"Boulder", "Birch", "Fern", "MossRock"}));
    EXPECT_EQ(shared, (std::vector<std::string>{"Boulder", "Birch", "Fern"}));

    int samePlace = 0, count = 0;
    for (const AreaInstance* instance = meadow.instances; instance; instance = instance->next, ++count)
    {
        EXPECT_TRUE(instance->entry >= 0 && instance->entry < 4);
        // The coordinates are compared exactly, so a shared place must hold the very same floats
        // in both files. The break counts a meadow object once even if several demo objects stand
        // at its place.
        for (const AreaInstance* other = demo.instances; other; other = other->next)
            if (other->x == instance->x && other->y == instance->y && other->z == instance->z)
            {
                ++samePlace;
                break;
            }
    }
    EXPECT_EQ(count, DemoLayout::kArea2SharedPlaces + DemoLayout::kArea2NewPlaces);
    // With the total checked above, this also proves that the new places coincide with no object
    // of the first area.
    EXPECT_EQ(samePlace, DemoLayout::kArea2SharedPlaces);
}

TEST_F(DemoDataTest, PlacedObjectsCarryEveryPropertyFamily)
{
    AreaFile area;
    ASSERT_TRUE(area.Load((AreaFolder() / DemoLayout::kAreaFile).string().c_str()));
    const auto entries = Entries(area);
    // Entry numbers used by at least one instance. An entry that is defined but never placed does
    // not count as carrying a keyword in the demo.
    std::set<int16_t> placed;
    for (const AreaInstance* instance = area.instances; instance; instance = instance->next)
        placed.insert(instance->entry);

    // The game names its vehicle keyword differently, and the demo carries both lines;
    // EDITLOCK and NOSHADOW are the editor's own marks (locking, the lightmap generator),
    // which no property reads.
    const std::set<std::string> otherBuild = {"VEHICLES", "EDITLOCK", "NOSHADOW"};
    std::set<std::string> used;
    for (size_t index = 0; index < entries.size(); ++index)
        for (const std::string& line : Lines(*entries[index]))
        {
            const std::string word = Words(line).at(0);
            // The spelling is checked for every entry, placed or not; only the keywords of placed
            // ones go into the used set.
            EXPECT_TRUE(FindPropKeyword(word.c_str()) || otherBuild.count(word))
                << Text(entries[index]->name) << ": " << line;
            if (placed.count(static_cast<int16_t>(index)))
                used.insert(word);
        }
    for (const char* keyword :
         {"SWAY",      "SWAYPROX",  "ROTATE",      "YBOB",         "LIGHT",     "DYNLIGHT",  "GLOW",     "FULLBRIGHT",
          "ZALPHA",    "AMBONLY",   "INDOORSHADE", "IGNORESHADOW", "DYNSHADOW", "SHADOWTEX", "LOD",      "DRAWDIST",
          "DETAIL",    "DENSITY",   "DISTSCALE",   "INVISIBLE",    "STRUCTURE", "COLLISION", "COLMESH",  "NOCOLLISION",
          "SOUNDLOOP", "SOUNDRAND", "SOUNDPROX",   "PARTICLE",     "WAYPOINT",  "SPOOR",     "TRIGGER",  "ANIMAL",
          "DUCKSPAWN", "NEUTRAL",   "TRUCKSTOP",   "LOOSEITEM",    "VEHICLE",   "PHYSICS",   "EDITLOCK", "NOSHADOW"})
        EXPECT_TRUE(used.count(keyword)) << keyword << " is on no placed object";
}

TEST_F(DemoDataTest, ALockedSignStandsInSightOfTheHomeView)
{
    AreaFile area;
    ASSERT_TRUE(area.Load((AreaFolder() / DemoLayout::kAreaFile).string().c_str()));
    const auto entries = Entries(area);
    // Stays -1 when no entry has the name, which the assertion after the loop catches before the
    // number is used as an index.
    int16_t locked = -1;
    for (size_t index = 0; index < entries.size(); ++index)
        if (Text(entries[index]->name) == kLockedEntry)
            locked = static_cast<int16_t>(index);
    ASSERT_GE(locked, 0);
    EXPECT_EQ(Lines(*entries[static_cast<size_t>(locked)]).at(0), "EDITLOCK");

    // Ahead of the home view, near enough to be picked with the mouse, on dry ground.
    const DemoTerrain terrain;
    // The start record holds the position in its first three values and the yaw, in radians, at
    // index 4.
    const Vector3 home(area.start[0], area.start[1], area.start[2]);
    const float yaw = area.start[4];
    int signs = 0;
    for (const AreaInstance* instance = area.instances; instance; instance = instance->next)
    {
        if (instance->entry != locked)
            continue;
        ++signs;
        const float dx = instance->x - home.x, dz = instance->z - home.z;
        const float distance = std::hypot(dx, dz);
        EXPECT_LT(distance, 150.0f);
        // The offset dotted with the view direction (sin yaw, cos yaw), divided by the distance,
        // is the cosine of the angle between them. It must exceed cos 0.3, about 0.955, so the
        // sign lies within some 17 degrees of straight ahead. With yaw 0, an offset of (10, 100)
        // gives 0.995 and passes; (40, 100) gives 0.928 and fails.
        EXPECT_GT((dx * std::sin(yaw) + dz * std::cos(yaw)) / distance, std::cos(0.3f));
        EXPECT_NEAR(instance->y, terrain.GroundAt(instance->x, instance->z), 0.01f);
        float column, row;
        DemoTerrain::GridOf(instance->x, instance->z, &column, &row);
        // GridOf gives fractional grid coordinates; the casts cut them down to the column and row
        // that Wet takes.
        EXPECT_FALSE(terrain.Wet(static_cast<int32_t>(column), static_cast<int32_t>(row)));
    }
    // The checks in the loop run only for signs that were found, so the count must be exactly one.
    EXPECT_EQ(signs, 1);
}

TEST_F(DemoDataTest, ModelsAndTheirTexturesAreWhereTheLoadersLook)
{
    AreaFile area;
    ASSERT_TRUE(area.Load((AreaFolder() / DemoLayout::kAreaFile).string().c_str()));
    // Placed after the load; the model names and the "../" paths below are relative to the area's
    // folder.
    InFolder inArea(AreaFolder());
    PackSetExtension(".za");
    // Plain files and archive members alike open through the file layer.
    for (const AreaEntry* entry = area.entries; entry; entry = entry->next)
    {
        std::string path = Text(entry->modelFile);
        PackFile* file = PackOpen(path.data(), "rb");
        EXPECT_NE(file, nullptr) << Text(entry->name) << ": " << path;
        PackClose(file);
    }
    // With no loose folder on disk, a rock model that opened above cannot have come from a plain
    // file there.
    EXPECT_FALSE(fs::exists("../Objects/Rocks")) << "the rocks are meant to come from the archive";

    // The model loader finds textures in the shared folder; blended materials have alpha.
    for (const DemoModelFile& model : DemoModels())
        for (const ModelVisual& visual : model.model.visuals)
            for (const ModelMaterial& material : visual.materials)
                for (const std::string* name : {&material.texture, &material.texture2})
                {
                    // A material may leave either texture name empty, which means there is no
                    // picture to check.
                    if (name->empty())
                        continue;
                    PixelImage picture;
                    EXPECT_EQ(PictureProblem("../SharedTex/" + *name, picture), "") << model.path << ": " << *name;
                    // Compares addresses, not text: the alpha rule holds for the first texture
                    // only, even if the second has the same name.
                    if (material.srcBlend == 5 && name == &material.texture)
                    {
                        EXPECT_EQ(picture.Layout(), PixelLayout::A8R8G8B8) << model.path << ": " << *name;
                    }
                }
}

TEST_F(DemoDataTest, SkyWaterAndTilePicturesDecode)
{
    AreaFile area;
    ASSERT_TRUE(area.Load((AreaFolder() / DemoLayout::kAreaFile).string().c_str()));
    InFolder inArea(AreaFolder());
    std::vector<std::string> pictures = {Text(area.cloudsName), "../sky/Sun.tga", "../sky/Moon.tga",
                                         "../sky/skydome.tesk", "../sky/starbox.tesk"};
    for (const auto& sky : area.skyName)
        pictures.push_back(Text(sky));
    // The water name is a path prefix, not a file. A name of "../water/lake" would lead to
    // "../water/lake-00.tga", "../water/lake-01.tga" and, in the same folder,
    // "../water/envmap.tga".
    const std::string water = Text(area.waterName);
    pictures.push_back(water + "-00.tga");
    pictures.push_back(water + "-01.tga");
    pictures.push_back(fs::path(water).parent_path().string() + "/envmap.tga");
    for (const std::string& path : pictures)
    {
        // These files are only checked for being there; they do not go through the picture
        // decoder.
        if (path.ends_with(".tesk"))
        {
            EXPECT_TRUE(fs::exists(path)) << path;
            continue;
        }
        PixelImage picture;
        EXPECT_EQ(PictureProblem(path, picture), "") << path;
    }

    // Tiles from 0 up to the first missing number, all of tile 0's size; the map uses no
    // tile beyond them.
    int tiles = 0;
    PixelImage first;
    // Asserted first because tile 0 sets the size the others are held to.
    ASSERT_EQ(PictureProblem(Text(area.tilesDir) + "0.tga", first), "");
    for (;; ++tiles)
    {
        const std::string path = Text(area.tilesDir) + std::to_string(tiles) + ".tga";
        // The first gap ends the count even if higher numbers exist: files 0 to 23 give 24, but
        // without 10.tga the count is 10 and the minimum below fails.
        if (!fs::exists(path))
            break;
        PixelImage tile;
        ASSERT_EQ(PictureProblem(path, tile), "") << path;
        EXPECT_EQ(tile.Width(), first.Width()) << path;
        EXPECT_EQ(tile.Height(), first.Height()) << path;
    }
    EXPECT_GE(tiles, 16);
    // Tile numbers start at 0, so the highest one in the map must stay below the count.
    EXPECT_LT(*std::max_element(area.colorMap.begin(), area.colorMap.end()), tiles);
}

TEST_F(DemoDataTest, HoofKicksLieWhereFleeingAnimalsLook)
{
    // These two names are resolved from the data root, not from an area's folder as the names in
    // an area are.
    InFolder inRoot(Root());
    for (const char* kick : {"fx/DeerDirtKick.par", "fx/DeerSnowKick.par"})
        ExpectParticleFile(kick);
}

TEST_F(DemoDataTest, PropertyFilesLoad)
{
    AreaFile area;
    ASSERT_TRUE(area.Load((AreaFolder() / DemoLayout::kAreaFile).string().c_str()));
    InFolder inArea(AreaFolder());
    std::set<std::string> sounds;
    for (const auto& perSound : area.soundName)
        for (const auto& name : perSound)
            if (Text(name) != "-")
                sounds.insert(Text(name));
    int particles = 0;
    for (const AreaEntry* entry = area.entries; entry; entry = entry->next)
        for (const std::string& line : Lines(*entry))
        {
            const auto words = Words(line);
            // The prefix takes in SOUNDLOOP, SOUNDRAND and SOUNDPROX alike; the word after the
            // keyword is the file.
            if (words[0].starts_with("SOUND"))
                sounds.insert(words.at(1));
            else if (words[0] == "GLOW" || words[0] == "SHADOWTEX")
            {
                PixelImage picture;
                EXPECT_EQ(PictureProblem(words.at(1), picture), "") << line;
            }
            else if (words[0] == "VEHICLE")
                EXPECT_TRUE(fs::exists(words.at(1))) << line;
            else if (words[0] == "PARTICLE")
            {
                ExpectParticleFile(words.at(1));
                ++particles;
            }
        }
    EXPECT_GE(particles, 2);
    EXPECT_GE(sounds.size(), 5u);
    for (const std::string& sound : sounds)
        EXPECT_EQ(WavProblem(ReadBytes(sound)), "") << sound;
}

TEST_F(DemoDataTest, TransitionTilesTurnTowardsTheSecondGround)
{
    const DemoTerrain terrain;
    const DemoTiles::TransitionSlots group = DemoTiles::GrassToSandGroup();
    // True when the cell holds one of the group's tiles for the second ground. Cells off the map
    // count as not, so a transition tile on the border may not turn its second side outwards.
    auto second = [&](int32_t c, int32_t r)
    {
        if (c < 0 || r < 0 || c >= DemoTerrain::kSize || r >= DemoTerrain::kSize)
            return false;
        return std::find(group[1].begin(), group[1].end(), terrain.Tile(c, r)) != group[1].end();
    };
    int transitions = 0;
    for (int32_t r = 0; r < DemoTerrain::kSize; ++r)
        for (int32_t c = 0; c < DemoTerrain::kSize; ++c)
        {
            const int tile = terrain.Tile(c, r);
            if (tile < DemoTiles::kFirstTransition || tile >= DemoTiles::kRock)
                continue;
            ++transitions;
            // Turns the tile number into a slot of the group: the tile kFirstTransition falls on
            // kFirstTransitionSlot, and the following ones keep their distance from it.
            const auto shape =
                DemoTiles::ShapeOfSlot(tile - DemoTiles::kFirstTransition + DemoTiles::kFirstTransitionSlot);
            // Each pair reads "if the shape shows the second ground on this side, the neighbour
            // there must be it". The reverse is not asked: a neighbour of the second ground on a
            // side the shape leaves out passes. Columns grow to the right and rows downwards.
            EXPECT_TRUE((!shape.left || second(c - 1, r)) && (!shape.right || second(c + 1, r)) &&
                        (!shape.above || second(c, r - 1)) && (!shape.below || second(c, r + 1)) &&
                        (!shape.aboveLeft || second(c - 1, r - 1)) && (!shape.aboveRight || second(c + 1, r - 1)) &&
                        (!shape.belowRight || second(c + 1, r + 1)) && (!shape.belowLeft || second(c - 1, r + 1)))
                << "tile " << tile << " at " << c << ", " << r;
        }
    EXPECT_GT(transitions, 100);

    // The editor reads the same group back from the tile folder, with the paved square's
    // tile group.
    TransitionGroupList groupsRead;
    TileGroupList tileGroups;
    std::vector<std::string> warnings;
    {
        // The inner scope puts the old folder back as soon as the groups are read.
        InFolder inArea(AreaFolder());
        ReadTileFolderGroups(std::string(DemoLayout::kTilesFolder) + "/", DemoTiles::kCount, groupsRead, tileGroups,
                             [&warnings](const std::string& line) { warnings.push_back(line); });
    }
    EXPECT_EQ(warnings, std::vector<std::string>{});
    // First() is dereferenced next, so a wrong count has to end the test here.
    ASSERT_EQ(groupsRead.Count(), 1);
    EXPECT_EQ(groupsRead.First()->name, "0 to 2");
    EXPECT_EQ(groupsRead.First()->tiles, group);
    ASSERT_NE(tileGroups.First(), nullptr);
    EXPECT_EQ(tileGroups.First()->next, nullptr);
    EXPECT_EQ(tileGroups.First()->width, 2);
    EXPECT_EQ(tileGroups.First()->height, 2);
    EXPECT_EQ(tileGroups.First()->ids, (std::vector<int32_t>{20, 21, 22, 23}));
    // Opened as binary so the line ends are compared as stored: width and height each end in CR
    // LF, and the ids follow on one line with a trailing space and no line end.
    std::ifstream in(AreaFolder() / DemoLayout::kTilesFolder / "20.tlg", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "2\r\n2\r\n20 21 22 23 ");
}

TEST_F(DemoDataTest, WaterShowsOnlyOverTheLakeAndTheRiver)
{
    const DemoTerrain terrain;
    int waterPatches = 0, stray = 0;
    for (int32_t r = 0; r < DemoTerrain::kSize; ++r)
        for (int32_t c = 0; c < DemoTerrain::kSize; ++c)
        {
            const uint16_t level = terrain.WaterLevel(c, r);
            // Level 0 means no water, and ground at or above the level hides it; only visible
            // water is tested for being stray.
            if (level == 0 || terrain.Height(c, r) >= level)
                continue;
            // Scales the grid to 0..1 across the map: column 0 gives 0 and the last column gives
            // 1.
            const float u = static_cast<float>(c) / (DemoTerrain::kSize - 1);
            const float v = static_cast<float>(r) / (DemoTerrain::kSize - 1);
            // Adds 1 only when the point is outside the lake and away from the river as well;
            // being near either one is enough.
            stray += DemoTerrain::LakeDistance(u, v) > 1.0f && DemoTerrain::RiverDistance(u, v) > 0.015f;
        }
    for (uint16_t level : terrain.WaterMap())
        waterPatches += level > 0;
    EXPECT_EQ(stray, 0);
    // Without this, a map with no water at all would pass the stray check.
    EXPECT_GE(waterPatches, 12);

    // Under the lake's middle and at the river's source the ground lies below the water.
    const auto lakeColumn = static_cast<int32_t>(DemoTerrain::kLakeU * (DemoTerrain::kSize - 1));
    const auto lakeRow = static_cast<int32_t>(DemoTerrain::kLakeV * (DemoTerrain::kSize - 1));
    EXPECT_EQ(terrain.WaterLevel(lakeColumn, lakeRow), DemoTerrain::kLakeLevel);
    // Asks for more than a bare dip: the ground must lie over 10 height units below the lake's
    // level.
    EXPECT_LT(terrain.Height(lakeColumn, lakeRow) + 10, DemoTerrain::kLakeLevel);
    const auto source = DemoTerrain::RiverLine().front();
    // Only the column is taken from the river's first point; the river is checked on row 0, the
    // map's edge.
    const auto sourceColumn = static_cast<int32_t>(source.first * (DemoTerrain::kSize - 1));
    EXPECT_LT(terrain.Height(sourceColumn, 0), terrain.WaterLevel(sourceColumn, 0));
}

TEST_F(DemoDataTest, LightmapFitsTheArea)
{
    const std::vector<uint8_t> file = ReadBytes(AreaFolder() / DemoLayout::kLightmapFile);
    auto i32 = [&](size_t at)
    {
        // Little-endian. The top byte is widened to unsigned before the shift, so a set high bit
        // does not overflow a signed int; four 0xFF bytes come out as -1.
        return static_cast<int32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                    static_cast<uint32_t>(file[at + 3]) << 24);
    };
    ASSERT_GT(file.size(), 28u);
    EXPECT_EQ(i32(0), 256);
    EXPECT_EQ(i32(4), 256);
    EXPECT_EQ(i32(8), 16);
    EXPECT_EQ(i32(12), 16);
    const int32_t texSize = i32(16);
    EXPECT_EQ(texSize, kLightmapTexSize);
    // A 28-byte header, then three bytes for each of 256 x 256 vertices: the blocks start at byte
    // 196636.
    const size_t blocksStart = 28 + 256 * 256 * 3;
    // Half a byte per texel; a texture size of 64 would make blocks of 2048 bytes.
    const size_t block = static_cast<size_t>(texSize) * texSize / 2;
    // The table closes the file: one 8-byte record for each of the 16 x 16 patches, 2048 bytes in
    // all.
    const size_t tableStart = file.size() - 8 * 256;
    // Both values are unsigned, so the subtraction below would wrap if the table began before the
    // blocks.
    ASSERT_GE(tableStart, blocksStart);
    EXPECT_EQ((tableStart - blocksStart) % block, 0u);

    // Each texture block lies between the vertex colours and the table, once; uniform
    // patches keep a colour instead.
    std::set<int32_t> offsets;
    int uniform = 0;
    for (size_t patch = 0; patch < 256; ++patch)
    {
        // A record is an offset followed by a colour; patch 3 has its offset at byte 24 of the
        // table and its colour at 28.
        const int32_t offset = i32(tableStart + patch * 8);
        const int32_t colour = i32(tableStart + patch * 8 + 4);
        if (offset == -1)
        {
            ++uniform;
            EXPECT_EQ(static_cast<uint32_t>(colour) >> 24, 0xFFu) << "patch " << patch;
            continue;
        }
        EXPECT_EQ(colour, 0) << "patch " << patch;
        EXPECT_GE(static_cast<size_t>(offset), blocksStart) << "patch " << patch;
        EXPECT_LE(static_cast<size_t>(offset) + block, tableStart) << "patch " << patch;
        EXPECT_EQ((static_cast<size_t>(offset) - blocksStart) % block, 0u) << "patch " << patch;
        // insert reports false for an offset already in the set, that is, for two patches sharing
        // a block.
        EXPECT_TRUE(offsets.insert(offset).second) << "patch " << patch;
    }
    // The offsets are distinct, aligned and in range, so when their number times the block size
    // fills the whole stretch, no block is left unused.
    EXPECT_EQ(offsets.size() * block, tableStart - blocksStart);
    EXPECT_LT(uniform, 256);
}

TEST_F(DemoDataTest, EditorStartsInTheDataRoot)
{
    EditorConfig config;
    config.Load(EditorConfig::PathIn(Root().string()));
    EXPECT_STREQ(config.startMap, DemoLayout::kStartMap);
    std::string startMap = config.startMap;
    // The configured path uses backslashes, which a POSIX file system takes as ordinary characters
    // in a name.
    std::replace(startMap.begin(), startMap.end(), '\\', '/');
    EXPECT_TRUE(fs::exists(Root() / startMap));
    for (const char* picture : {"circle.tga", "circleb.tga", "0.tga"})
        EXPECT_TRUE(fs::exists(Root() / DemoLayout::kEditorFolder / picture)) << picture;

    // A new map beside the area finds the New Map dialog's default folders: tiles from 0
    // on, and the object texture folder.
    const fs::path newTiles = AreaFolder() / "../Tiles1";
    PixelImage first;
    ASSERT_EQ(PictureProblem((newTiles / "0.tga").string(), first), "");
    for (int tile = 1; tile < DemoTiles::kCount; ++tile)
    {
        PixelImage picture;
        EXPECT_EQ(PictureProblem((newTiles / (std::to_string(tile) + ".tga")).string(), picture), "") << tile;
        EXPECT_EQ(picture.Width(), first.Width()) << tile;
    }
    EXPECT_TRUE(fs::exists(newTiles / "trans.trg"));
    EXPECT_TRUE(fs::exists(newTiles / "20.tlg"));
    EXPECT_TRUE(fs::is_directory(AreaFolder() / "../Tex1"));

    // A missing file gives an empty list and fails the comparison, which also fixes the order of
    // the providers.
    std::ifstream ranking(Root() / "Miles" / "prov.rnk");
    std::vector<std::string> providers;
    for (std::string line; std::getline(ranking, line);)
        providers.push_back(line);
    EXPECT_EQ(providers,
              (std::vector<std::string>{"OpenAL Soft HRTF", "OpenAL Soft 3D", "Miles Fast 2D Positional Audio"}));
}

TEST_F(DemoDataTest, AnimatedCharactersLoad)
{
    // The names the game gives them end in ".grn".
    anim::FileAccess access;
    // Root() is static, so the lambda needs no capture. A failed fopen comes back as a null
    // handle.
    access.open = [](const std::string& name) -> void* { return std::fopen((Root() / name).c_str(), "rb"); };
    access.seek = [](void* file, uint32_t offset)
    { return std::fseek(static_cast<FILE*>(file), offset, SEEK_SET) == 0; };
    // A short read counts as a failure, not as a smaller success.
    access.read = [](void* file, void* buffer, size_t size)
    { return std::fread(buffer, 1, size, static_cast<FILE*>(file)) == size; };
    access.close = [](void* file) { std::fclose(static_cast<FILE*>(file)); };
    // The first element spells out its type so that the list's type can be deduced; the plain
    // braces after it convert to that pair.
    for (const auto& [name, bones] : {std::pair{"Models/Infantry_base.grn", 25},
                                      {"Models/Shepard/Shepard_base.grn", 22},
                                      {"GameData/Weapons/Rifle/NoScope/Base.grn", 8}})
    {
        std::string error;
        auto model = anim::Model::Open(access, name, error);
        ASSERT_TRUE(model) << error;
        EXPECT_EQ(model->BoneCount(), bones) << name;
        EXPECT_GT(model->OwnClip()->Length(), 0) << name;
    }
}
