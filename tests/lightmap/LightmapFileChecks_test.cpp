// Lightmap files that are cut short or contradict themselves: the terrain goes without a
// lightmap, says why in the driver's log, and reads nothing outside the file.
#include "lightmap/LightmapFixture.h"
#include "pack/PackArchive.h"
#include "terrain/FixedText.h"
#include "tools/zip/ZipWriter.h"

#include <climits>
#include <functional>

namespace
{
using FileChecks = LightmapFixture;

// Writes the lowest byte first over four existing bytes; the caller must leave room for them. The
// cast to unsigned makes negative values well defined: -2 becomes FE FF FF FF.
void Put32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
}

// 32 × 32 vertices, 2 × 2 patches of 16 × 16 texels; patches 1 and 3 have texture blocks.
constexpr size_t kDataStart = kLightmapHeaderSize + 32 * 32 * 3;
// BC1 stores 4 × 4 texels in 8 bytes, half a byte per texel, so a 16 × 16 patch takes 128 bytes.
constexpr size_t kBlock = 16 * 16 / 2;
constexpr size_t kTableStart = kDataStart + 2 * kBlock;
constexpr size_t kFileSize = kTableStart + 4 * kLightmapEntrySize;
// An entry starts with its block offset, so writing here moves the block of patch 1.
constexpr size_t kEntry1 = kTableStart + kLightmapEntrySize;
} // namespace

TEST_F(FileChecks, WellFormedFileLaysOutItsPartsInOrder)
{
    LightmapWriter writer = Writer();
    writer.SetTexels(1, TwoColourTexels(16, 0x200000, 0x002000));
    writer.SetTexels(3, TwoColourTexels(16, 0x000020, 0x202020));
    const std::vector<uint8_t> bytes = writer.Bytes();
    // Ties the constants above to what the writer produces; the broken files below are made by
    // patching at these positions.
    ASSERT_EQ(bytes.size(), kFileSize);
    Load(bytes);
    ASSERT_NE(terrain->vertexShade, nullptr);
    // Blocks follow one another in patch order, and uniform patches take no room: patch 3's block
    // comes right after patch 1's.
    EXPECT_EQ(terrain->lightmap.Entry(1).offset, static_cast<int32_t>(kDataStart));
    EXPECT_EQ(terrain->lightmap.Entry(3).offset, static_cast<int32_t>(kDataStart + kBlock));
    EXPECT_NE(terrain->GetPatchLightmap(1), nullptr);
    EXPECT_NE(terrain->GetPatchLightmap(3), nullptr);
    EXPECT_TRUE(device.debugLines.empty());

    // Without a texture block the table follows the vertex colours directly.
    LightmapWriter uniform = Writer();
    // Texels that are all the same colour make the patch uniform, even when they are given as a
    // full texture.
    for (int32_t patch = 0; patch < 4; ++patch)
        uniform.SetTexels(patch, std::vector<uint32_t>(16 * 16, 0x336699));
    EXPECT_EQ(uniform.Bytes().size(), kDataStart + 4 * kLightmapEntrySize);
    Load(uniform);
    ASSERT_NE(terrain->vertexShade, nullptr);
    for (int32_t patch = 0; patch < 4; ++patch)
        EXPECT_EQ(terrain->GetPatchLightmap(patch), nullptr);
    // The two textures are those of the first file; the uniform one added none.
    EXPECT_EQ(device.log.Count("CreateTexture"), 2);
}

TEST_F(FileChecks, BrokenFilesLeaveTheTerrainWithoutLightmap)
{
    LightmapWriter writer = Writer();
    writer.SetTexels(1, TwoColourTexels(16, 0x200000, 0x002000));
    writer.SetTexels(3, TwoColourTexels(16, 0x000020, 0x202020));
    const std::vector<uint8_t> good = writer.Bytes();
    ASSERT_EQ(good.size(), kFileSize);

    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
    };
    // The offsets probe both ends of the data area: kTableStart - kBlock + 1 puts just the block's
    // last byte into the table. Position 16 in the header holds texSize. 2004 is the next multiple
    // of four after the accepted 2000, and at two bytes per texel it needs 8,032,032 bytes.
    // 0x10000 squared is 2^32, which becomes 0 in 32 bits and would slip past a size check made
    // after the multiplication.
    const Case cases[] = {
        {"empty file", [](auto& b) { b.clear(); }},
        {"cut inside the header", [](auto& b) { b.resize(20); }},
        {"cut inside the vertex colours", [](auto& b) { b.resize(1000); }},
        {"no room for the table after the vertex colours", [](auto& b) { b.resize(kDataStart + 16); }},
        {"block past the end", [](auto& b) { Put32(b, kEntry1, 1000000); }},
        {"block at the largest offset", [](auto& b) { Put32(b, kEntry1, INT32_MAX); }},
        {"block running into the table", [](auto& b) { Put32(b, kEntry1, kTableStart - kBlock + 1); }},
        {"block inside the vertex colours", [](auto& b) { Put32(b, kEntry1, 100); }},
        {"negative block offset", [](auto& b) { Put32(b, kEntry1, -2); }},
        {"texSize 0", [](auto& b) { Put32(b, 16, 0); }},
        {"texSize 1", [](auto& b) { Put32(b, 16, 1); }},
        {"texSize 2", [](auto& b) { Put32(b, 16, 2); }},
        {"texSize 6", [](auto& b) { Put32(b, 16, 6); }},
        {"negative texSize", [](auto& b) { Put32(b, 16, -16); }},
        {"texSize beyond the texture budget", [](auto& b) { Put32(b, 16, 2004); }},
        {"texSize whose square overflows", [](auto& b) { Put32(b, 16, 0x10000); }},
    };
    for (const Case& c : cases)
    {
        // Each case damages its own copy, so the faults don't add up.
        std::vector<uint8_t> bytes = good;
        c.change(bytes);
        // Clearing the log makes the single line expected below belong to this load.
        device.debugLines.clear();
        Load(bytes);
        EXPECT_EQ(terrain->vertexShade, nullptr) << c.what;
        ARGB colour = 0;
        terrain->GetLightmapColor(PointIn(2, 2, 0.5f, 0.5f), &colour, true);
        EXPECT_EQ(colour, 0xFFFFFFFFu) << c.what;
        terrain->GetPatchColor(&colour, 0);
        EXPECT_EQ(colour, 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(terrain->GetPatchLightmap(1), nullptr) << c.what;
        ASSERT_EQ(device.debugLines.size(), 1u) << c.what;
        // A result of 0 from rfind started at 0 means the line begins with this text; the reason
        // after it is left open.
        EXPECT_EQ(device.debugLines[0].rfind("Lightmap not loaded: " + LightmapPath() + ": ", 0), 0u)
            << device.debugLines[0];
        EXPECT_TRUE(LiveBitmaps().empty()) << c.what;
    }
}

TEST_F(FileChecks, TexSizesFromFourToTheBudgetsLimitAreRead)
{
    // Both ends of the accepted range: 4 is the side of one BC1 block, and 2000 × 2000 texels at
    // two bytes each take 8,000,000 bytes. The patches are uniform, so no texel blocks are written
    // even for 2000.
    for (int32_t texSize : {4, 2000})
    {
        LightmapWriter writer = Writer(texSize);
        writer.SetUniform(2, 0x445566);
        Load(writer);
        EXPECT_NE(terrain->vertexShade, nullptr) << texSize;
        EXPECT_TRUE(device.debugLines.empty()) << texSize;
    }
}

TEST_F(FileChecks, BlocksCutAwayAfterLoadingGiveNoTexture)
{
    // Blocks large enough to be read from the file itself, not from what was buffered.
    LightmapWriter writer = Writer(64);
    writer.SetTexels(1, TwoColourTexels(64, 0x200000, 0x002000));
    writer.SetTexels(3, TwoColourTexels(64, 0x000020, 0x202020));
    Load(writer);
    ASSERT_NE(terrain->vertexShade, nullptr);
    // A 64 × 64 block takes 2048 bytes and 1024 are kept, so patch 1's block is cut in half and
    // patch 3's is gone. The cut comes before the first request for a texture, because blocks are
    // read at that point and not during loading.
    std::filesystem::resize_file(LightmapPath(), kDataStart + 64 * 64 / 4);

    EXPECT_EQ(terrain->GetPatchLightmap(1), nullptr);
    EXPECT_EQ(terrain->GetPatchLightmap(3), nullptr);
    // A patch whose texture can't be made is drawn unlit, not black.
    ARGB colour = 0;
    terrain->GetPatchColor(&colour, 1);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    // The staging bitmap may stay, but neither failed attempt may leave a patch texture behind.
    EXPECT_EQ(LiveBitmaps(), std::vector<std::string>{"shadowLoader"});
}

TEST_F(FileChecks, LightmapInsideAnArchiveIsReadWhereMembersCanBePositioned)
{
    LightmapWriter writer = Writer();
    writer.SetVertex(3, 4, 0x123456);
    writer.SetTexels(2, TwoColourTexels(16, 0x200000, 0x002000));
    const std::vector<uint8_t> bytes = writer.Bytes();
    ZipWriter zip;
    zip.Add("area.lmp", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(zip.Save((folder / "maps.zip").string()));
    // No folder "maps" exists on disk; the path leads to the member area.lmp of maps.zip.
    SetFixedText(area.fileName, (folder / "maps" / "area.mpb").string());
    PackFreeArchives();
    // Called directly because the fixture's Load would write a loose file beside the archive.
    terrain->LoadLightmaps();

#if defined(TESK_BUILD_GAME)
    ASSERT_NE(terrain->vertexShade, nullptr);
    EXPECT_EQ(terrain->lightmap.VertexColor(3, 4), 0xFF123456u);
    qBitmap* texture = terrain->GetPatchLightmap(2);
    ASSERT_NE(texture, nullptr);
    // The block must arrive from the archive byte for byte, which needs reads at a given position
    // within the member.
    EXPECT_EQ(static_cast<RecordingBitmap*>(texture)->pixels, writer.Block(2));
    EXPECT_TRUE(device.debugLines.empty());
#else
    // In this build the lightmap is given up with one log line, as for a broken file.
    EXPECT_EQ(terrain->vertexShade, nullptr);
    ASSERT_EQ(device.debugLines.size(), 1u);
    EXPECT_NE(device.debugLines[0].find("can't be reached inside its archive"), std::string::npos)
        << device.debugLines[0];
#endif
    // Blocks are read from the file on first use, so the lightmap is let go before the archives it
    // may read from.
    terrain->UnloadLightmaps();
    PackFreeArchives();
}
