// Loading an area: the maps, the patch grid and its visibility table, then everything the
// area's folder holds (tiles, objects, detail table, sky), the lightmap and the water.
#include "terrain/qTerrain.h"

#include "core/Matrix3.h"
#include "core/TeskError.h"
#include "pack/PackFile.h"
#include "platform/os/FolderGuard.h"
#include "platform/os/Path.h"
#include "render/qSprite.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"
#include "terrain/MapLimits.h"
#include "terrain/PatchVisibilityFile.h"
#include "terrain/WindShader.h"
#include "terrain/qTerrainPatch.h"
#include "terrain/qTerrainSky.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <strings.h>
#include <unistd.h>

namespace
{
// Side of the flat map made when the height map is "none". It only holds until LoadColorMap learns
// the area's real size and makes the flat map again.
constexpr int32_t kFlatMapSize = 512;
constexpr uint8_t kFlatHeight = 128;

//! The colour word of three components 0..1, opaque.
ARGB PackColor(const float (&rgb)[3])
{
    return 0xFF000000u | ColorChannel(rgb[0]) << 16 | ColorChannel(rgb[1]) << 8 | ColorChannel(rgb[2]);
}

//! v·M for the rotation about the y axis by angle (row vectors).
Vector3 RotateY(const Vector3& v, float angle)
{
    // Load's sun starts as (0, 0, -1); turned by 0.7853982 (45 degrees) it becomes about (-0.707,
    // 0, -0.707).
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

//! v·M for the rotation about the x axis by angle (row vectors).
Vector3 RotateX(const Vector3& v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

// A zero vector comes back unchanged, since dividing by its length would fill it with NaN.
Vector3 Normalised(const Vector3& v)
{
    const float length = Length(v);
    return length > 0.0f ? v * (1.0f / length) : v;
}

#if defined(TESK_DRIVER_1_31)
//! "x y z" with two decimals, whatever the program's locale.
std::string FormatDirection(const Vector3& v)
{
    std::string text;
    for (int axis = 0; axis < 3; ++axis)
    {
        char number[64];
        // std::to_chars writes no terminating zero, so the text is appended up to result.ptr. The
        // longest float needs 43 characters here: a sign, 39 digits, the point and two decimals.
        auto result = std::to_chars(number, number + sizeof number, v[axis], std::chars_format::fixed, 2);
        if (axis > 0)
            text += ' ';
        text.append(number, result.ptr);
    }
    return text;
}
#endif

//! A driver bitmap released however the loader leaves.
struct BitmapHolder
{
    qBitmap* bitmap = nullptr;
    ~BitmapHolder()
    {
        if (bitmap != nullptr)
            bitmap->Release();
    }
};

//! Loads a map picture into a new bitmap of the device; false when it does not load.
bool LoadMapPicture(qDevice* device, const std::string& path, BitmapHolder& holder)
{
    // The bitmap stays in the holder when Load fails, so the caller can still ask it for its error
    // text before it is released.
    device->CreateBitmap(&holder.bitmap);
    return holder.bitmap != nullptr && holder.bitmap->Load(path.c_str(), 0, 0) >= 0;
}

const char* ErrorText(qBitmap* bitmap)
{
    // An empty text stands in for a missing bitmap or message, because the result goes straight
    // into a %s.
    const char* text = bitmap != nullptr ? bitmap->GetErrorString(0) : nullptr;
    return text != nullptr ? text : "";
}

//! The locked rows of a loaded map picture, or a thrown error naming what.
const uint8_t* LockMapPixels(qBitmap* bitmap, const char* what)
{
    // Callers step through the rows by the pitch and read width times pixel size from each. A
    // pitch smaller than that would carry the last row's read past the picture, so it is refused
    // here.
    auto* pixels = static_cast<const uint8_t*>(bitmap->Lock(2));
    if (pixels == nullptr || bitmap->GetPitch() < bitmap->GetWidth() * bitmap->GetBytesPerPixel())
        throw TeskError("%s: the picture's pixels can't be read", what);
    return pixels;
}

uint16_t ReadWord(const uint8_t* at)
{
    // Low byte first, whatever the machine's byte order or the address's alignment: the bytes
    // 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

//! Throws for a map larger than the terrain can hold, before anything is made for it.
void RefuseOversizedMap(int32_t columns, int32_t rows)
{
    if (!MapSizeFits(columns, rows))
        throw TeskError("Map size %dx%d is too large: the terrain holds at most %lld samples (2048x2048)", columns,
                        rows, static_cast<long long>(kMaxMapSamples));
}
} // namespace

bool qTerrain::EnterDocumentFolder() const
{
    // An area without a folder stays in the current directory and counts as success. The change
    // affects the whole process, which is why Load calls this only inside a FolderGuard's scope.
    const std::string folder(FixedText(areaFile->folder));
    return folder.empty() || chdir(NativePath(folder).c_str()) == 0;
}

// The order of the steps matters: each one reads sizes, tables or pointers set by those before it.
// The handlers after the body cover all of it, so a failed allocation in any step reaches the
// caller as a TeskError.
void qTerrain::Load(AreaFile* document, qDevice* renderDevice, qCamera* viewCamera)
try
{
    areaFile = document;
    device = renderDevice;
    camera = viewCamera;
    // The test below is written as a negation so that NaN fails along with zero and negative
    // sizes; infinity passes it and needs the isfinite call.
    cellSize = document->fpp;
    // Every grid conversion divides by the cell size.
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize))
        throw TeskError("Map cell size must be above 0, not %g", cellSize);

    device->RegisterEffect(WindShader::Create, "wind");
    SetWind(Vector3(1.0f, 0.0f, 0.0f), 1.0f);
    wind.phase = 0.0f;
    wind.phaseDirection = 1.0f;
    stencilShadows = device->GetStencilBits() >= 8 ? 1 : 0;

    const std::string folder(FixedText(document->folder));
    // The word is matched in any case but stored in lower case, because LoadHeightMap and
    // LoadColorMap compare with exactly "none". Folder and names are joined without a separator,
    // so the folder must end with its own.
    heightMapPath = strcasecmp(std::string(FixedText(document->heightName)).c_str(), "none") == 0
                        ? "none"
                        : folder + std::string(FixedText(document->heightName));
    colorMapPath = folder + std::string(FixedText(document->colorName));
    waterMapPath = folder + std::string(FixedText(document->waterName));
    // Provisional sizes: a height picture or a flat map replaces them, while a height map held by
    // the document keeps them until CheckMapSizes tests them.
    width = document->width;
    height = document->height;

    device->CreateLight(&sunLight);
    if (const char* error = sunLight->GetErrorString())
        throw TeskError("Could not create sun: %s", error);
    sunLight->type = kLightDirectional;
    sunLight->color = PackColor(document->sun[kSectionDay]);
    // Comes to about -1.0002 radians. With the 45 degree turn the sun shines along roughly
    // (-0.707, -0.595, -0.382), so downwards.
    const float tilt = (11 - 6) * 0.125f * -1.5217090f - 0.0490874f;
    const Vector3 sun = Normalised(RotateX(RotateY(Vector3(0.0f, 0.0f, -1.0f), 0.7853982f), tilt));
    sunLight->direction[0] = sun.x;
    sunLight->direction[1] = sun.y;
    sunLight->direction[2] = sun.z;
    sunLight->Enable(true);
    sunLight->Commit();
#if defined(TESK_DRIVER_1_31)
    // The bump map's light is the sun tilted a further 36 degrees about the x axis; the text
    // passed here is "-0.71 -0.71 0.04".
    device->SetEffectParam("bumpmap", 0, FormatDirection(RotateX(sun, -0.6283185f)).c_str());
#endif

    Report(10, "Loading Height Map");
    // The height map comes first because it sets width and height. The colour map may still change
    // them when the height map is flat, so the water map, measured against them, has to be last.
    LoadHeightMap();
    Report(10, "Loading Color Map");
    LoadColorMap();
    Report(10, "Loading Water Map");
    LoadWaterMap();
    CheckMapSizes();

    {
        // The steps in this block open files by names relative to the area's folder, as
        // ReadPatchVisibility does. The lightmap is loaded after the block, with a path built from
        // the area's file name.
        FolderGuard folderGuard;
        if (!EnterDocumentFolder())
            throw TeskError("Can't open the map's folder %s", folder.c_str());

        Report(10, "Loading Terrain Tiles");
        LoadTiles(10.0f, 0.015625f, 14.0f, "Loading Terrain Tiles");
        // Needs tileCount, so it can't run before LoadTiles.
        CheckTileNumbers();

        Report(14, "Creating patches");
        // Patches come after the tiles, since qTerrainPatch::RebuildTiles looks at the tile
        // materials, and before the visibility table, which is read straight into the arrays the
        // patches own.
        BuildPatches();
        ReadPatchVisibility();

        // The entries are counted first because the library is a plain array of fixed capacity;
        // the reserve leaves room for entries added to the loaded area. Unused slots start as
        // null.
        int32_t entryCount = 0;
        for (AreaEntry* entry = document->entries; entry != nullptr; entry = entry->next)
            ++entryCount;
        libraryCount = 0;
        libraryCapacity = entryCount + kLibraryReserve;
        library = new qTerrainDB*[libraryCapacity]();
        Report(15, "Loading Objects");
        float progress = 15.0f;
        // The entries share 45 points of progress, from 15 to 60: 90 entries move it by 0.5 each.
        // Without entries the step is 0, which avoids a division by zero.
        const float entryStep = entryCount > 0 ? 45.0f / entryCount : 0.0f;
        for (AreaEntry* entry = document->entries; entry != nullptr; entry = entry->next)
        {
            ImportObject(entry, true);
            progress += entryStep;
            Report(static_cast<int>(progress), "Loading Objects");
        }
#if defined(TESK_DRIVER_1_31)
        if (EditorMode)
            device->DebugLog("Done loading objects");
#endif

        ReadDetailFile();
        detailIndices.assign(kDetailIndexCapacity, 0);
        TerrainVertex blank;
        blank.color = 0;
        detailVertices.assign(kDetailVertexCapacity, blank);

        Report(static_cast<int>(progress), "Placing Objects");
        // The instances share 29 points, so with entries present the bar ends at about 89, just
        // below the 90 of the sky. Instances come after the entries because each placed object
        // refers to a library entry.
        const float instanceStep = document->instanceCount > 0 ? 29.0f / document->instanceCount : 0.0f;
        for (AreaInstance* instance = document->instances; instance != nullptr; instance = instance->next)
        {
            CreateObject(instance);
            progress += instanceStep;
            Report(static_cast<int>(progress), "Placing Objects");
        }

        Report(90, "Initializing Sky");
        sky = new qTerrainSky;
        sky->Load(device, document);
        SetTimeOfDay(0);
    }

    // Runs after the maps and the patches, because the lightmap is opened against the final width,
    // height and patch counts.
    LoadLightmaps();
    LoadWaterTextures();

    visibleObjectCount = drawnObjectCount = 0;
    showHidden = 0;
    waveAmplitude = 1.2f;
    wavePhase = 0.0f;
    waveFrequency = 2.0f;
    // One of the device's lights is left out for the sun, enabled above: a device with 8 lights
    // leaves 7 for the registered ones.
    maxNearestLights = device->GetMaxLights() - 1;
    // Sized only now, when the placed objects have had their chance to register lights through
    // AddLight. Slots may be null, also later: RemoveLight blanks a removed light's slot and does
    // not close the gap.
    nearestLights.assign(static_cast<size_t>(lights.count) + kNearestLightReserve, nullptr);
    nearestLightCount = 0;
}
catch (const std::bad_alloc&)
{
    // The callers report the engine's own error; running out of memory is a failed load too.
    throw TeskError("Not enough memory to load the map %s", std::string(FixedText(document->fileName)).c_str());
}
catch (const std::length_error&)
{
    // Containers throw length_error, not bad_alloc, when asked for more elements than they could
    // ever hold; for the user both mean the same.
    throw TeskError("Not enough memory to load the map %s", std::string(FixedText(document->fileName)).c_str());
}

// Makes a level map of the given size, every sample byte 128, and turns drawTerrain off. The size
// is tested before any member changes. It may be called again with another size, as LoadColorMap
// does; the old samples are then replaced.
void qTerrain::MakeFlatHeightMap(int32_t columns, int32_t rows)
{
    RefuseOversizedMap(columns, rows);
    drawTerrain = 0;
    width = columns;
    height = rows;
    // Three bytes a sample, rows packed without gaps. For 512x512 that is 786432 bytes set to 128
    // in a buffer of 789507; the 3075 spare bytes stay 0 and all lie behind the last row.
    const size_t samples = static_cast<size_t>(columns) * rows * 3;
    ownHeightMap.assign((static_cast<size_t>(columns) + 1) * (rows + 1) * 3, 0);
    std::memset(ownHeightMap.data(), kFlatHeight, samples);
    heightMap = ownHeightMap.data();
}

// Tries three sources in order: a flat map for "none", the samples the document already holds,
// then the picture file. Only the flat map and the picture are kept in ownHeightMap.
void qTerrain::LoadHeightMap()
{
    if (heightMapPath == "none")
    {
        MakeFlatHeightMap(kFlatMapSize, kFlatMapSize);
        return;
    }
    if (!areaFile->heightMap.empty())
    {
        // Borrowed, not copied: the document must outlive the terrain's use of it, and its vector
        // must not be reallocated meanwhile.
        heightMap = areaFile->heightMap.data();
        return;
    }
    BitmapHolder picture;
    if (!LoadMapPicture(device, heightMapPath, picture))
        throw TeskError("Height map: %s", ErrorText(picture.bitmap));
    qBitmap* bitmap = picture.bitmap;
    const int32_t columns = bitmap->GetWidth(), rows = bitmap->GetHeight();
    if (columns <= 0 || rows <= 0 || columns % 4 != 0 || rows % 4 != 0)
        throw TeskError("Height map width and height must be multiple of 4");
    if (bitmap->GetBytesPerPixel() != 3)
        throw TeskError("Height map must be a 24 bit file");
    RefuseOversizedMap(columns, rows);
    const uint8_t* pixels = LockMapPixels(bitmap, "Height map");
    width = columns;
    height = rows;
    // One spare row and column of samples beyond the map.
    ownHeightMap.assign((static_cast<size_t>(columns) + 1) * (rows + 1) * 3, 0);
    // Copied row by row because the bitmap's pitch may be larger than the 3 bytes a sample the
    // terrain's rows take.
    for (int32_t row = 0; row < rows; ++row)
        std::memcpy(&ownHeightMap[static_cast<size_t>(row) * columns * 3],
                    pixels + static_cast<size_t>(row) * bitmap->GetPitch(), static_cast<size_t>(columns) * 3);
    bitmap->Unlock();
    heightMap = ownHeightMap.data();
}

// Also settles the size of an area without a height map, whose flat map is remade here to match
// the colour map. With a real height map a picture of another size is an error.
void qTerrain::LoadColorMap()
{
    // Swapping with an empty vector gives the memory back, which clear() would not. The pointer is
    // reset with it so that it can't refer to the freed samples if a later step throws.
    std::vector<uint16_t>().swap(ownColorMap);
    colorMap = nullptr;
    if (!areaFile->colorMap.empty())
    {
        // An area without height map takes the size of its tile numbers.
        if (heightMapPath == "none" && (areaFile->width != width || areaFile->height != height) &&
            areaFile->width > 0 && areaFile->height > 0)
            MakeFlatHeightMap(areaFile->width, areaFile->height);
        colorMap = areaFile->colorMap.data();
        return;
    }
    BitmapHolder picture;
    if (!LoadMapPicture(device, colorMapPath, picture))
        throw TeskError("Error loading %s: %s", colorMapPath.c_str(), ErrorText(picture.bitmap));
    qBitmap* bitmap = picture.bitmap;
    const int32_t columns = bitmap->GetWidth(), rows = bitmap->GetHeight();
    if (columns <= 0 || rows <= 0 || columns % 4 != 0 || rows % 4 != 0)
        throw TeskError("Color map size must be divisible by 4");
    if (bitmap->GetBytesPerPixel() != 2)
        throw TeskError("Color map must be a 16 bit file");
    // For instance, a 1024x1024 picture in an area without height map replaces the 512x512 flat
    // map by one of its own size.
    if (columns != width || rows != height)
    {
        if (heightMapPath != "none")
            throw TeskError("Color map must be the size of the height map (%dx%d, not %dx%d)", width, height, columns,
                            rows);
        MakeFlatHeightMap(columns, rows);
    }
    RefuseOversizedMap(columns, rows);
    const uint8_t* pixels = LockMapPixels(bitmap, "Color map");
    ownColorMap.resize(static_cast<size_t>(columns) * rows);
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            ownColorMap[static_cast<size_t>(row) * columns + column] =
                ReadWord(pixels + static_cast<size_t>(row) * bitmap->GetPitch() + column * 2);
    bitmap->Unlock();
    colorMap = ownColorMap.data();
}

void qTerrain::LoadWaterMap()
{
    if (!areaFile->waterMap.empty())
    {
        waterMap = areaFile->waterMap.data();
        return;
    }
    BitmapHolder picture;
    if (!LoadMapPicture(device, waterMapPath, picture))
        throw TeskError("Error loading %s", waterMapPath.c_str());
    qBitmap* bitmap = picture.bitmap;
    // A 1024x1024 map needs a 256x256 picture, of which one pixel for each patch is kept, 64x64 in
    // all. Patch column 3 starts at sample 48, which is pixel 12, read at byte 24 of its row.
    if (bitmap->GetWidth() != width / 4 || bitmap->GetHeight() != height / 4)
        throw TeskError("Water map must be 1/4 the size of the height map");
    if (bitmap->GetBytesPerPixel() != 2)
        throw TeskError("Water height map must be a 16 bit file");
    const uint8_t* pixels = LockMapPixels(bitmap, "Water map");
    // One level per patch: the picture's pixel at the patch's first sample (4 samples a pixel).
    const int32_t columns = width / qTerrainPatch::kCells, rows = height / qTerrainPatch::kCells;
    ownWaterMap.assign(AreaFile::WaterValueCount(width, height), 0);
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            ownWaterMap[static_cast<size_t>(row) * columns + column] =
                ReadWord(pixels + static_cast<size_t>(row) * 4 * bitmap->GetPitch() + column * 4 * 2);
    bitmap->Unlock();
    waterMap = ownWaterMap.data();
}

// Maps taken from the document skip the tests made on pictures, so all three are measured here
// against the final size. Later code indexes them by width and height without looking at their
// lengths.
void qTerrain::CheckMapSizes() const
{
    // A map pointer refers either to the document's vector or to the terrain's own; comparing it
    // with the document's data tells whose length counts.
    const auto held = [](const auto* map, const auto& documentMap, const auto& ownMap)
    { return map == documentMap.data() ? documentMap.size() : ownMap.size(); };
    RefuseOversizedMap(width, height);
    const size_t samples = static_cast<size_t>(width) * height;
    if (width <= 0 || height <= 0 || held(heightMap, areaFile->heightMap, ownHeightMap) < samples * 3)
        throw TeskError("Height map does not fit the map size %dx%d", width, height);
    if (held(colorMap, areaFile->colorMap, ownColorMap) < samples)
        throw TeskError("Color map must be the size of the height map (%dx%d)", width, height);
    const size_t waterLevels = static_cast<size_t>(width / qTerrainPatch::kCells) * (height / qTerrainPatch::kCells);
    if (held(waterMap, areaFile->waterMap, ownWaterMap) < waterLevels)
        throw TeskError("Water map must be 1/4 the size of the height map");
}

void qTerrain::CheckTileNumbers() const
{
    // Such an area still opens, so that its tiles can be repaired; one line says so.
    const size_t samples = static_cast<size_t>(width) * height;
    // The post-increment makes the first unknown sample, and no later one, set first. Its place
    // follows from the row-major index: sample 1030 of a map 512 wide is column 6, row 2.
    size_t unknown = 0, first = 0;
    for (size_t k = 0; k < samples; ++k)
        if (colorMap[k] >= tileCount && unknown++ == 0)
            first = k;
    if (unknown > 0)
        device->DebugLog("Warning: Color map: %zu samples name tiles past the %d terrain textures loaded (the first, "
                         "tile %d at column %d, row %d); they are drawn without a texture",
                         unknown, tileCount, colorMap[first], static_cast<int>(first % width),
                         static_cast<int>(first / width));
}

void qTerrain::ReadPatchVisibility()
{
    const int32_t patchCount = patchesX * patchesZ;
    if (patchCount <= 0)
        return;
    // A bare file name, so the working directory must already be the area's folder. Without the
    // file each patch keeps the table of ones from qTerrainPatch::Init and sees every patch.
    const std::string path = SplitPath(std::string(FixedText(areaFile->fileName))).name + ".ocl";
    PackFile* file = PackOpen(path.c_str(), "rb");
    if (file == nullptr)
        return;
    // The reader gets the destination array of each patch through the callback. It may have filled
    // some of them before it fails, hence the reset of all of them below.
    const bool read = ReadPatchVisibilityFile(
        file, patchCount, [this](int32_t index) { return PatchAt(index % patchesX, index / patchesX)->visibility; });
    PackClose(file);
    if (read)
        return;
    // A broken table must not hide patches: every patch sees every other one again.
    for (int32_t index = 0; index < patchCount; ++index)
        std::memset(PatchAt(index % patchesX, index / patchesX)->visibility, 1, patchCount);
    device->DebugLog("Warning: %s does not hold the visibility of %d patches; ignored", path.c_str(), patchCount);
}
