// The lightmap generator on a generated 32 × 32 area (2 × 2 patches) at 16 texels a patch, so
// the shadow map has a texel per cell and, unblurred, the file's vertex colours are its
// texels. The shadow and compression bitmaps are the GL driver's.
#include "DriverHarness.h"
#include "LightmapAlphaFilter.h"
#include "LightmapGenerator.h"
#include "core/FileIO.h"
#include "core/TeskError.h"
#include "driver/TextureFormat.h"
#include "mesh/MeshBuilder.h"
#include "model/qVisual.h"
#include "patch/TerrainWorld.h"
#include "terrain/LightmapFile.h"
#include "terrain/qTerrainLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace
{
constexpr int32_t kSize = 32;
constexpr int32_t kRes = 16;
constexpr size_t kVertexBytes = kSize * kSize * 3;
// With no texture blocks the table of patch entries starts here, at 28 header bytes + 32 × 32 × 3
// = 3100. Otherwise the first block starts here and the table moves back by the size of the
// blocks.
constexpr size_t kFirstBlock = kLightmapHeaderSize + kVertexBytes;

//! A progress that records what it was shown and cancels when told to.
class RecordedProgress : public LightmapProgress
{
public:
    void Show(const char* label) override { labels.push_back(std::string("show ") + label); }
    void SetLabel(const char* label) override { labels.push_back(label); }
    void SetBar(int32_t value) override { bars.push_back(value); }
    void Pump() override { ++pumps; }
    bool Cancelled() override { return cancel; }
    void Hide() override { labels.push_back("hide"); }

    std::vector<std::string> labels;
    std::vector<int32_t> bars;
    int pumps = 0;
    bool cancel = false;
};

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    TeskError error;
    EXPECT_TRUE(ReadWholeFile(path.c_str(), bytes, error)) << error.what();
    return bytes;
}

// Copied, not cast, since the offset need not be aligned. The caller makes sure that four bytes
// are left there, which is why the tests assert the file's size before they read the table.
int32_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}

// A test sets up terrain, sun and options, calls Generate and compares the file it reads back.
// Lights and meshes come from world.device; bitmaps and the generator use the harness's device, so
// SetUp has to start the harness first.
class LightmapGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness.Start()) << harness.Error();
        world.Build();
        world.device.CreateLight(&world.terrain->sunLight);
        // Straight down, the sun meets flat ground head on, so the ground takes the sun option
        // whole and a shadow lies exactly below what throws it.
        SetSun(0.0f, -1.0f, 0.0f);
        std::snprintf(world.area.fileName, sizeof world.area.fileName, "%s", "area.mpb");
        options.resolution = kRes;
        options.blur = false;
    }

    void TearDown() override
    {
        for (qLight* light : lights)
        {
            world.terrain->RemoveLight(light);
            light->Release();
        }
        if (texture != nullptr)
            texture->Release();
    }

    void SetSun(float x, float y, float z)
    {
        float* d = world.terrain->sunLight->direction;
        d[0] = x, d[1] = y, d[2] = z;
    }

    //! Runs the generator into path; false when it was cancelled.
    bool Generate(const std::string& path = "area.lmp")
    {
        // Each run gets a new generator that works on the terrain and options as they are now, so
        // a test may change them between runs. The progress is the fixture's and goes on
        // collecting over several runs.
        LightmapGenerator generator(*world.terrain, *harness.Device(), progress);
        return generator.GenerateLightmap(path, options);
    }

    //! The texel (column, row) of the file's vertex colours: (blue, green, red) in one word.
    static uint32_t Texel(const std::vector<uint8_t>& bytes, int32_t column, int32_t row)
    {
        const size_t at = kLightmapHeaderSize + (static_cast<size_t>(row) * kSize + column) * 3;
        // Blue goes into the low byte, so the word reads as 0xRRGGBB and a grey value v is v ×
        // 0x010101.
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16;
    }
    //! World point of texel (column, row) on flat ground.
    static Vector3 TexelPoint(int32_t column, int32_t row)
    {
        // Cells are 2 units wide and the world is centred on the origin. Columns grow with x, rows
        // towards -z: texel (8, 8) lies at x = 16 + 1 - 32 = -15 and z = 32 - 16 - 1 = 15.
        return Vector3(2.0f * column + 1.0f - kSize, 0.0f, kSize - 2.0f * row - 1.0f);
    }

    //! A square model of half size 4 at height 6 over the point, with the property lines.
    qTerrainObject* PlaceRoof(const Vector3& at, std::vector<const char*> lines = {})
    {
        // Over texel (8, 8) the roof covers x from -19 to -11: columns 7 to 9 lie under it, and
        // the centres of columns 6 and 10 fall right on its edges. The y of the point is not used.
        const int16_t entry = world.AddModel(4.0f, 6.0f, std::move(lines));
        return world.Place(world.AddInstance(entry, at.x, 0.0f, at.z));
    }

    qLight* AddLight(const Vector3& at, float range, ARGB colour)
    {
        qLight* light = nullptr;
        world.device.CreateLight(&light);
        std::memcpy(light->position, &at.x, sizeof light->position);
        light->range = range;
        light->color = colour;
        world.terrain->AddLight(light, 0);
        lights.push_back(light);
        return light;
    }

    DriverHarness harness;
    TerrainWorld world{kSize, kSize, 2.0f, 1.0f};
    LightmapOptions options;
    RecordedProgress progress;
    std::vector<qLight*> lights;
    qBitmap* texture = nullptr;
};
} // namespace

// The ground takes the larger of sun and darkness, clamped to 0 to 255: a sun of 50 under a
// darkness of 90 gives 90, 300 gives 255, and -20 with -5 gives -5, clamped to 0.
TEST_F(LightmapGeneratorTest, FlatGroundTakesTheSunValueWithTheDarknessAsFloorAndClamps)
{
    const struct
    {
        int32_t darkness, sun;
        uint32_t value;
    } cases[] = {{90, 250, 250}, {90, 50, 90}, {300, 250, 255}, {0, 300, 255}, {-5, -20, 0}, {-5, 3, 3}};
    for (const auto& c : cases)
    {
        options.darkness = c.darkness;
        options.sun = c.sun;
        ASSERT_TRUE(Generate());
        const std::vector<uint8_t> bytes = ReadBytes("area.lmp");
        // Four uniform patches need no texture blocks, so the file ends with the table right after
        // the vertex colours: 3100 + 4 × 8 = 3132 bytes.
        ASSERT_EQ(bytes.size(), kFirstBlock + 4 * kLightmapEntrySize);
        const uint32_t grey = c.value * 0x010101u;
        EXPECT_EQ(Texel(bytes, 0, 0), grey) << c.darkness << " " << c.sun;
        EXPECT_EQ(Texel(bytes, 31, 31), grey);
        for (int patch = 0; patch < 4; ++patch)
        {
            // An offset of -1 says the patch has no block; the second word then holds its one
            // colour with full alpha.
            EXPECT_EQ(Word(bytes, kFirstBlock + patch * 8), -1);
            EXPECT_EQ(static_cast<uint32_t>(Word(bytes, kFirstBlock + patch * 8 + 4)), 0xFF000000u | grey);
        }
    }
}

TEST_F(LightmapGeneratorTest, HeaderNamesTheMapAndLeavesEightZeroBytes)
{
    options.resolution = 32;
    ASSERT_TRUE(Generate());
    const std::vector<uint8_t> bytes = ReadBytes("area.lmp");
    ASSERT_GE(bytes.size(), kLightmapHeaderSize);
    const std::vector<uint8_t> header(bytes.begin(), bytes.begin() + kLightmapHeaderSize);
    const std::vector<uint8_t> expected = {32, 0, 0,  0, 32, 0, 0, 0, 2, 0, 0, 0, 2, 0,
                                           0,  0, 32, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(header, expected);
}

TEST_F(LightmapGeneratorTest, StepShadesTheGroundBehindItAwayFromTheSun)
{
    // The sun travels towards +x at 30 degrees above the horizon: flat ground faces it at
    // cos 60 = 0.5, so f = 0.75 and 250 × 0.75 gives 187.
    SetSun(std::sqrt(0.75f), -0.5f, 0.0f);
    // A ridge over the whole depth, so the shade is the same in each row. If a step of height is
    // one unit, the shadow is 10 / tan 30° = 17.3 units long, under 9 cells: past column 14, short
    // of 20.
    for (int32_t row = 0; row < kSize; ++row)
        world.SetHeight(10, row, 10);
    world.Build();
    ASSERT_TRUE(Generate());
    const std::vector<uint8_t> bytes = ReadBytes("area.lmp");
    const struct
    {
        int32_t column;
        uint32_t value;
    } cases[] = {{3, 187}, {12, 90}, {14, 90}, {20, 187}, {25, 187}};
    for (const auto& c : cases)
        for (int32_t row : {0, 16, 31})
            EXPECT_EQ(Texel(bytes, c.column, row), c.value * 0x010101u) << c.column << "," << row;
}

// The values follow f = (1 + cos a) / 2, with a the angle between the ground's normal and the way
// to the sun. In the last case cos a = -0.707, so f = 0.146 and 250 × f is about 36, below the
// darkness of 90. For (0, 1, 0) the way to the sun has no sideways part, yet the run has to end.
TEST_F(LightmapGeneratorTest, SunAtOrBelowTheHorizonEndsTheMarchAtTheMapsEdge)
{
    // Flat ground faces a level sun at 90 degrees (f = 0.5) and one from below at 180 (f = 0).
    const struct
    {
        float x, y;
        uint32_t value;
    } cases[] = {{1.0f, 0.0f, 125}, {0.0f, 1.0f, 90}, {std::sqrt(0.5f), std::sqrt(0.5f), 90}};
    for (const auto& c : cases)
    {
        SetSun(c.x, c.y, 0.0f);
        ASSERT_TRUE(Generate());
        const std::vector<uint8_t> bytes = ReadBytes("area.lmp");
        EXPECT_EQ(Texel(bytes, 16, 16), c.value * 0x010101u) << c.x << "," << c.y;
    }
}

TEST_F(LightmapGeneratorTest, RoofShadesBelowUnlessItsLinesOrHiddenFlagSayOtherwise)
{
    const struct
    {
        const char* line;
        uint32_t under;
    } cases[] = {{nullptr, 90}, {"NOSHADOW", 250}, {"DYNSHADOW", 250}, {"INVISIBLE", 250}, {"SOLID", 90}};
    for (const auto& c : cases)
    {
        qTerrainObject* roof =
            PlaceRoof(TexelPoint(8, 8), c.line ? std::vector<const char*>{c.line} : std::vector<const char*>{});
        ASSERT_NE(roof, nullptr);
        ASSERT_TRUE(Generate());
        const std::vector<uint8_t> bytes = ReadBytes("area.lmp");
        EXPECT_EQ(Texel(bytes, 8, 8), c.under * 0x010101u) << (c.line ? c.line : "none");
        EXPECT_EQ(Texel(bytes, 7, 9), c.under * 0x010101u); // 2 units off centre each way
        EXPECT_EQ(Texel(bytes, 12, 8), 250 * 0x010101u);    // beyond it
        EXPECT_EQ(Texel(bytes, 8, 24), 250 * 0x010101u);
        world.Remove(roof);
    }
}

TEST_F(LightmapGeneratorTest, FinerShadowMapShrinksToTheVerticesByBlockMeans)
{
    // At 32 texels a patch each vertex colour is the mean of 2 × 2 texels. The roof's west
    // edge at x = -19 runs between texel columns 12 and 13.
    options.resolution = 32;
    PlaceRoof(TexelPoint(8, 8));
    ASSERT_TRUE(Generate());
    const std::vector<uint8_t> bytes = ReadBytes("area.lmp");
    const struct
    {
        int32_t column;
        uint32_t value;
    } cases[] = {{5, 250}, {6, 170}, {7, 90}}; // 170 = (2 × 250 + 2 × 90 + 2) / 4
    for (const auto& c : cases)
        EXPECT_EQ(Texel(bytes, c.column, 8), c.value * 0x010101u) << c.column;
}

TEST_F(LightmapGeneratorTest, ShadowPassesWhereTheTextureIsTransparent)
{
    // 4 × 4 texels in format 10: the two left columns without alpha.
    harness.Device()->CreateBitmap(&texture);
    ASSERT_GE(texture->Create("leaves", 4, 4, kFormatARGB4444, 0), 0);
    auto* pixels = static_cast<uint8_t*>(texture->Lock(2));
    ASSERT_NE(pixels, nullptr);
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 4; ++column)
        {
            const uint16_t texel = column < 2 ? 0x0FFF : 0xF888;
            std::memcpy(pixels + row * texture->GetPitch() + column * 2, &texel, 2);
        }
    texture->Unlock();

    // A square of half size 8 at height 6 over texel (8, 8); u runs along x.
    const float h = 8.0f;
    qMaterial* material = NewMaterial("leaves", texture);
    std::vector<Face> faces = {
        MakeFace(Corner(-h, 6, h, 0, 0), Corner(h, 6, h, 1, 0), Corner(-h, 6, -h, 0, 1), material),
        MakeFace(Corner(h, 6, h, 1, 0), Corner(h, 6, -h, 1, 1), Corner(-h, 6, -h, 0, 1), material)};
    auto part = std::make_unique<qVisual>();
    part->mesh = BuildMesh(world.device, faces).release();
    part->mesh->ComputeBounds();
    const Vector3 at = TexelPoint(8, 8);
    ASSERT_NE(world.Place(world.AddInstance(world.AddPart(std::move(part)), at.x, 0.0f, at.z)), nullptr);

    ASSERT_TRUE(Generate());
    const std::vector<uint8_t> bytes = ReadBytes("area.lmp");
    // The left half (x below the centre) lets the sun through, the right half does not.
    EXPECT_EQ(Texel(bytes, 6, 8), 250 * 0x010101u);
    // Column 10 lies at x = -11, 4 right of the centre, so u = (4 + 8) / 16 = 0.75 and falls in
    // opaque texel column 3. Column 6 at x = -19 gets u = 0.25, transparent texel column 1.
    EXPECT_EQ(Texel(bytes, 10, 8), 90 * 0x010101u);
    EXPECT_EQ(Texel(bytes, 10, 5), 90 * 0x010101u);
}

TEST(LightmapAlphaFilterWrap, TexCoordsWrapByFloorAndStayInsideAtBothEnds)
{
    TextureAlpha alpha;
    alpha.width = 4;
    alpha.height = 1;
    alpha.alpha = {0, 255, 255, 0};
    const struct
    {
        float u;
        bool transparent;
    } cases[] = {{0.1f, true},   {0.3f, false}, {0.9f, true}, {-0.1f, true}, {-0.6f, false}, {-2.9f, true},
                 {-2.4f, false}, {3.1f, true},  {5.8f, true}, {1.0f, true},  {-3.0f, true}};
    for (const auto& c : cases)
        EXPECT_EQ(alpha.TransparentAt(c.u, 0.5f), c.transparent) << c.u;
}

TEST_F(LightmapGeneratorTest, PlacedLightAddsItsColourWhereItReaches)
{
    options.darkness = 0;
    options.sun = 0;
    options.includeLights = true;
    AddLight(TexelPoint(8, 8), 10.0f, 0xFF204080);
    ASSERT_TRUE(Generate());
    std::vector<uint8_t> bytes = ReadBytes("area.lmp");
    // At the light: its whole colour, blue in byte 0.
    EXPECT_EQ(Texel(bytes, 8, 8), 0x204080u);
    // Out of its range: nothing.
    EXPECT_EQ(Texel(bytes, 24, 24), 0u);
    EXPECT_EQ(Texel(bytes, 14, 8), 0u);

    // Without the option the lights add nothing.
    options.includeLights = false;
    ASSERT_TRUE(Generate());
    bytes = ReadBytes("area.lmp");
    EXPECT_EQ(Texel(bytes, 8, 8), 0u);
}

TEST_F(LightmapGeneratorTest, UniformPatchesGetTheirWordAndOthersABlockAtTheirOffset)
{
    // A red light over the whole map: every patch one colour, stored blue, red, green.
    options.darkness = 0;
    options.sun = 0;
    options.includeLights = true;
    AddLight(Vector3(0.0f, 0.0f, 0.0f), 1.0e6f, 0xFFFF0000);
    ASSERT_TRUE(Generate());
    std::vector<uint8_t> bytes = ReadBytes("area.lmp");
    ASSERT_EQ(bytes.size(), kFirstBlock + 4 * kLightmapEntrySize);
    for (int patch = 0; patch < 4; ++patch)
    {
        EXPECT_EQ(Word(bytes, kFirstBlock + patch * 8), -1);
        // The low byte is blue, then come red and green, so red alone gives 0x00FF00 below the
        // full alpha. The vertex colours keep green before red.
        EXPECT_EQ(static_cast<uint32_t>(Word(bytes, kFirstBlock + patch * 8 + 4)), 0xFF00FF00u);
    }
    // The terrain reads it back and shows red as red.
    world.terrain->LoadLightmaps();
    ASSERT_TRUE(world.terrain->lightmap.IsOpen());
    ARGB colour = 0;
    world.terrain->GetPatchColor(&colour, 3);
    EXPECT_EQ(colour, 0xFFFF0000u);
    world.terrain->UnloadLightmaps();

    // A roof over patch 0 only: its block follows the vertex colours; the others stay uniform.
    options.includeLights = false;
    options.darkness = 90;
    options.sun = 250;
    PlaceRoof(TexelPoint(8, 8));
    ASSERT_TRUE(Generate());
    bytes = ReadBytes("area.lmp");
    // One block pushes the table back: 3100 + 128 = 3228. The 128 bytes for 16 × 16 texels are
    // half a byte a texel.
    const size_t table = kFirstBlock + LightmapBlockBytes(kRes);
    ASSERT_EQ(bytes.size(), table + 4 * kLightmapEntrySize);
    EXPECT_EQ(LightmapBlockBytes(kRes), 128);
    // The offset counts from the start of the file, and the second word is 0 for a patch with a
    // block.
    EXPECT_EQ(Word(bytes, table), static_cast<int32_t>(kFirstBlock));
    EXPECT_EQ(Word(bytes, table + 4), 0);
    for (int patch = 1; patch < 4; ++patch)
    {
        EXPECT_EQ(Word(bytes, table + patch * 8), -1);
        EXPECT_EQ(static_cast<uint32_t>(Word(bytes, table + patch * 8 + 4)), 0xFFFAFAFAu);
    }
    LightmapFile file;
    ASSERT_EQ(file.Open("area.lmp", kSize, kSize, 2, 2), LightmapOpenResult::Opened) << file.Error();
    EXPECT_TRUE(file.HasTexture(0));
    EXPECT_FALSE(file.HasTexture(1));
}

TEST_F(LightmapGeneratorTest, OneWorkerAndManyGiveTheSameBytes)
{
    SetSun(0.6f, -0.8f, 0.0f);
    for (int32_t row = 0; row < kSize; ++row)
        world.SetHeight(20, row, 8);
    world.Build();
    PlaceRoof(TexelPoint(8, 8));
    PlaceRoof(TexelPoint(20, 25));
    AddLight(TexelPoint(25, 5), 12.0f, 0xFF30C010);
    options.includeLights = true;
    options.blur = true;
    std::vector<std::vector<uint8_t>> files;
    // The run with one worker comes first and is the reference for the others. Neither 3 nor 7
    // divides the 32 rows or the 4 patches evenly.
    for (int32_t workers : {1, 0, 3, 7})
    {
        options.workers = workers;
        ASSERT_TRUE(Generate());
        files.push_back(ReadBytes("area.lmp"));
    }
    for (size_t k = 1; k < files.size(); ++k)
        EXPECT_EQ(files[k], files[0]) << k;
}

TEST_F(LightmapGeneratorTest, ProgressShowsTheStepsInOrder)
{
    ASSERT_TRUE(Generate());
    // The blurring step is announced even though SetUp turned the blur off.
    EXPECT_EQ(progress.labels, (std::vector<std::string>{"show Generating Shadows", "Blurring Lightmap",
                                                         "Resizing Lightmap", "Writing Lightmap File", "hide"}));
    ASSERT_GE(progress.bars.size(), 7u);
    // The shadow step ends at 90. The bar takes whole numbers, so 94, 95.5, 97 and 98.5 arrive as
    // 94, 95, 97 and 98.
    EXPECT_EQ(progress.bars.end()[-7], 90);
    // 92, 94, then one value a patch from 94 on in steps of 6 / 4.
    EXPECT_EQ(std::vector<int32_t>(progress.bars.end() - 6, progress.bars.end()),
              (std::vector<int32_t>{92, 94, 94, 95, 97, 98}));
    EXPECT_GE(progress.pumps, 1);
}

TEST_F(LightmapGeneratorTest, CancelAndRefusedWriteKeepTheOldFile)
{
    const std::vector<uint8_t> old = {'o', 'l', 'd', 0, 1, 2};
    TeskError error;
    ASSERT_TRUE(ReplaceFile("area.lmp", old.data(), old.size(), error));

    progress.cancel = true;
    EXPECT_FALSE(Generate());
    EXPECT_EQ(ReadBytes("area.lmp"), old);
    progress.cancel = false;

    // Writes past 1000 bytes fail.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored the write fails with an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit goes down, since a lowered hard limit could not be raised again without
    // privileges. The lightmap needs over 3000 bytes and can't fit.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    // Caught here so that the limit and the signal handler are put back before the checks. If
    // nothing is thrown, message stays empty and its check fails.
    try
    {
        Generate();
    }
    catch (const TeskError& failure)
    {
        message = failure.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(message, "Can't open area.lmp for writing!");
    EXPECT_EQ(ReadBytes("area.lmp"), old);
    // A half-written file beside the target would begin with area.lmp and a dot. rfind from
    // position 0 finds only such a beginning, so area.lmp itself does not count.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().rfind("area.lmp.", 0), std::string::npos) << entry.path();
}

TEST_F(LightmapGeneratorTest, OutputTgaWritesTheShadowMapBesideTheFile)
{
    options.outputTga = true;
    options.resolution = 32;
    std::filesystem::create_directory("maps");
    ASSERT_TRUE(Generate("maps/area.lmp"));
    const std::vector<uint8_t> tga = ReadBytes("maps/area.tga");
    ASSERT_GE(tga.size(), 18u);
    // Bytes 12 to 15 of a TGA header are width and height, low byte first: 2 patches × 32 texels =
    // 64 each way.
    EXPECT_EQ(tga[12] | tga[13] << 8, 64);
    EXPECT_EQ(tga[14] | tga[15] << 8, 64);
}

TEST_F(LightmapGeneratorTest, AlphaFilterReadsTheAlphaBitsOfEachFormat)
{
    const struct
    {
        int32_t format;
        // In the formats with alpha, the opaque value carries the smallest alpha above 0, so an
        // alpha of 1 is enough to block. The transparent value has full colour bits, which must
        // not matter.
        uint32_t transparent, opaque; // texels 0 and 1
        bool filtered;
    } cases[] = {{kFormatARGB32, 0x00FFFFFF, 0x01000000, true},
                 {kFormatARGB1555, 0x7FFF, 0x8000, true},
                 {kFormatARGB4444, 0x0FFF, 0x1000, true},
                 {kFormatRGB565, 0x0000, 0xFFFF, false},
                 {kFormatRGB24, 0x000000, 0xFFFFFF, false}};
    for (const auto& c : cases)
    {
        qBitmap* bitmap = nullptr;
        harness.Device()->CreateBitmap(&bitmap);
        ASSERT_GE(bitmap->Create("alpha", 2, 1, c.format, 0), 0) << c.format;
        auto* pixels = static_cast<uint8_t*>(bitmap->Lock(2));
        ASSERT_NE(pixels, nullptr);
        const int32_t bytes = bitmap->GetBytesPerPixel();
        // Copies the low 2, 3 or 4 bytes of the 32-bit value, which counts on a little-endian
        // machine.
        std::memcpy(pixels, &c.transparent, bytes);
        std::memcpy(pixels + bytes, &c.opaque, bytes);
        bitmap->Unlock();
        const auto alpha = ReadTextureAlpha(bitmap);
        bitmap->Release();
        ASSERT_EQ(alpha != nullptr, c.filtered) << c.format;
        if (alpha != nullptr)
        {
            EXPECT_TRUE(alpha->TransparentAt(0.25f, 0.5f)) << c.format;
            EXPECT_FALSE(alpha->TransparentAt(0.75f, 0.5f)) << c.format;
        }
    }

    // As the ray filter of a visual: the transparent half lets the ray pass.
    harness.Device()->CreateBitmap(&texture);
    ASSERT_GE(texture->Create("half", 2, 1, kFormatARGB4444, 0), 0);
    const uint16_t texels[2] = {0x0FFF, 0xF000};
    std::memcpy(texture->Lock(2), texels, sizeof texels);
    texture->Unlock();
    qMaterial* material = NewMaterial("half", texture);
    std::vector<Face> faces = {
        MakeFace(Corner(-1, 0, 1, 0, 0), Corner(1, 0, 1, 1, 0), Corner(-1, 0, -1, 0, 1), material),
        MakeFace(Corner(1, 0, 1, 1, 0), Corner(1, 0, -1, 1, 1), Corner(-1, 0, -1, 0, 1), material)};
    qVisual visual;
    visual.mesh = BuildMesh(world.device, faces).release();
    visual.mesh->ComputeBounds();
    for (float x : {-0.5f, 0.5f})
    {
        RayHit ray;
        // The square is split along the diagonal x = z, so the two rays meet different triangles:
        // u is 0.25 at x = -0.5, transparent, and 0.75 at x = 0.5, opaque.
        ray.origin = Vector3(x, 10.0f, 0.2f);
        ray.direction = Vector3(0.0f, -1.0f, 0.0f);
        EXPECT_EQ(visual.RayIntersect(&ray, LightmapAlphaFilter), x > 0.0f) << x;
        RayHit unfiltered = ray;
        // Without the filter the ray hits on both sides, so the miss above comes from the texture
        // and not from the mesh.
        EXPECT_TRUE(visual.RayIntersect(&unfiltered, nullptr)) << x;
    }
}
