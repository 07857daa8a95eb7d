/*
 * Gives each test a temporary folder as its working folder, an area document built in memory, and
 * a device that serves pictures by name. SetUp prepares all of this but loads nothing, so a test
 * can first change the document, its maps or the files and then call Load or LoadError. Tile
 * pictures exist twice, as a file on disk and as a size and format in device.files, and the
 * helpers keep the two in step. TearDown releases the objects before it removes the folder.
 */
#include "AreaFixture.h"

#include "core/TeskError.h"
#include "pack/PackArchive.h"
#include "terrain/FixedText.h"
#include "tools/model/ModelShapes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace
{
//! A dome of two rings: corners at model heights 0, 0.15 and 1, so the horizon fade shows.
ModelFile DomeFile()
{
    ModelVisual dome;
    dome.name = "Dome";
    const int32_t material = dome.AddMaterial(ModelMaterial{});
    const ModelCorner low{{-1, 0, 1}}, lowRight{{1, 0, 1}}, mid{{0, 0.15f, 1}}, top{{0, 1, 0}};
    dome.AddTriangle(low, mid, lowRight, material);
    dome.AddTriangle(mid, top, lowRight, material);
    ModelFile file;
    file.visuals.push_back(dome);
    return file;
}

// An ofstream does not create folders, so the parents are made first; binary mode keeps line ends
// as given.
void WriteText(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}
} // namespace

void AreaFixture::SetUp()
{
    previous = std::filesystem::current_path();
    char pattern[] = "/tmp/terrain_load_XXXXXX";
    // mkdtemp puts the new name into the array in place of the six X's, so the pattern must be
    // writable and root can be set only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    std::filesystem::current_path(root);
    areaFolder = (root / "area").string() + "/";
    std::filesystem::create_directories(root / "area" / "tiles");
    std::filesystem::create_directories(root / "sky");
    PackFreeArchives();

    qTerrainObject::InstallTerrainHooks();
    // A static member, shared by the tests of one run, so it is set anew for each.
    qTerrain::EditorMode = 0;
    camera = std::make_unique<qCamera>(&device);
    terrain = std::make_unique<qTerrain>();

    SetFixedText(area.folder, areaFolder);
    SetFixedText(area.fileName, "area.mpb");
    SetFixedText(area.tilesDir, "tiles/");
    area.heightScale = kHeightScale;
    area.fpp = kCellSize;
    for (int s = 0; s < kAreaSectionCount; ++s)
    {
        char name[64];
        std::snprintf(name, sizeof name, "../Sky/sky%d.tga", s + 1);
        SetFixedText(area.skyName[s], name);
        device.files[name] = PictureFile{64, 64, kFormatRGB24};
    }
    device.files[FixedText(area.cloudsName).data()] = PictureFile{64, 64, kFormatARGB32, true};
    device.files["../sky/Sun.tga"] = PictureFile{32, 32, kFormatARGB32, true};
    device.files["../sky/Moon.tga"] = PictureFile{32, 32, kFormatARGB32, true};
    for (const char* water : {"../Water/water-00.tga", "../Water/water-01.tga"})
        device.files[water] = PictureFile{64, 64, kFormatRGB24};
    device.files["../Water/envmap.tga"] = PictureFile{64, 64, kFormatRGB24};
    ASSERT_TRUE(DomeFile().Save((root / "sky" / "skydome.tesk").string()));
    ModelFile stars;
    stars.visuals.push_back(BoxModel("Stars", Vector3(2, 2, 2), ModelMaterial{}));
    ASSERT_TRUE(stars.Save((root / "sky" / "starbox.tesk").string()));

    MakeMaps(kSize, kSize);
    // Two tiles are enough, since the maps just made use tile numbers 0 and 1.
    WriteTiles(2);
}

// The terrain goes first, because Load gave it plain pointers to the document, the device and the
// camera. The working folder is switched back before root, which it was until then, is removed.
void AreaFixture::TearDown()
{
    terrain.reset();
    camera.reset();
    area.Reset(true);
    AreaFile::FreeInstancePool();
    PackFreeArchives();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
}

void AreaFixture::Load()
{
    terrain->Load(&area, &device, camera.get());
}

std::string AreaFixture::LoadError()
{
    // Another type of exception is not caught here and fails the test through the test framework.
    // A load that succeeds is recorded as a failure, and the empty text returned lets the caller
    // go on.
    try
    {
        Load();
    }
    catch (const TeskError& error)
    {
        return error.what();
    }
    ADD_FAILURE() << "the load did not fail";
    return "";
}

void AreaFixture::MakeMaps(int32_t width, int32_t height)
{
    area.width = width;
    area.height = height;
    area.heightMap.assign(static_cast<size_t>(width) * height * 3, 0);
    area.colorMap.assign(static_cast<size_t>(width) * height, 0);
    area.waterMap.assign(AreaFile::WaterValueCount(width, height), 0);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
        {
            const size_t k = static_cast<size_t>(row) * width + column;
            // The three bytes of a sample are equal. In a map 32 wide, column 5 of row 2 is sample
            // 2 * 32 + 5 = 69, and its bytes 207 to 209 hold 5 + 3 * 2 = 11.
            for (int byte = 0; byte < 3; ++byte)
                area.heightMap[k * 3 + byte] = static_cast<uint8_t>((column + 3 * row) % 256);
            area.colorMap[k] = static_cast<uint16_t>(column % 2);
        }
}

void AreaFixture::UsePictureMaps(const PictureMaps& maps)
{
    // Only the map data goes; width and height keep the values from MakeMaps, so the picture sizes
    // can be made to agree or disagree with them.
    area.heightMap.clear();
    area.colorMap.clear();
    area.waterMap.clear();
    SetFixedText(area.heightName, "height.tga");
    SetFixedText(area.colorName, "color.tga");
    SetFixedText(area.waterName, "water.tga");
    device.files[areaFolder + "height.tga"] = PictureFile{maps.heightWidth, maps.heightHeight, maps.heightFormat};
    device.files[areaFolder + "color.tga"] = PictureFile{maps.colorWidth, maps.colorHeight, maps.colorFormat};
    device.files[areaFolder + "water.tga"] = PictureFile{maps.waterWidth, maps.waterHeight, maps.waterFormat};
}

void AreaFixture::WriteTiles(int32_t count, int32_t format)
{
    for (int32_t n = 0; n < count; ++n)
        AddPicture("tiles/" + std::to_string(n) + ".tga", 16, 16, format);
}

void AreaFixture::WriteAreaFile(const std::string& path, const std::string& content)
{
    WriteText(root / "area" / path, content);
}

void AreaFixture::AddPicture(const std::string& path, int32_t width, int32_t height, int32_t format)
{
    // The content is no real picture: the file only has to exist, and size and format come from
    // the device entry. Its key is the path relative to the area's folder, unlike the map
    // pictures, whose keys start with areaFolder.
    WriteAreaFile(path, "picture");
    device.files[path] = PictureFile{width, height, format, FormatHasAlpha(format)};
}

void AreaFixture::WriteModel(const std::string& path, const ModelFile& model)
{
    std::filesystem::create_directories((root / "area" / path).parent_path());
    ASSERT_TRUE(model.Save((root / "area" / path).string()));
}

AreaEntry* AreaFixture::AddEntry(const std::string& modelFile, int32_t visual, const char* library)
{
    char libraryName[kAreaTextSize];
    SetFixedText(libraryName, library);
    // The model file's path serves as the entry's name too. The entry belongs to the document.
    AreaEntry* entry = area.AddEntry(modelFile.c_str(), modelFile.c_str(), libraryName);
    entry->visual = visual;
    return entry;
}

ModelFile AreaFixture::BoxFile()
{
    ModelFile file;
    file.visuals.push_back(BoxModel("Box", Vector3(2, 3, 2), ModelMaterial{}));
    return file;
}
