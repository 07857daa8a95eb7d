// Patch lightmap textures: made on first use in the block format, or at 16 bits through the
// staging bitmap, kept up to the byte budget, least recently drawn dropped first.
#include "lightmap/LightmapFixture.h"
#include "platform/renderer/pixels/BlockCompression.h"

#include <algorithm>

namespace
{
using PatchTextures = LightmapFixture;

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

RecordingBitmap* AsRecorded(qBitmap* bitmap)
{
    return static_cast<RecordingBitmap*>(bitmap);
}

//! The patches whose textures the cache holds, most recently used first.
std::vector<int32_t> CacheOrder(const PatchTextureCache& cache)
{
    // Walks the list from its head, where the cache puts the texture used last; the tail is the
    // next to be dropped.
    std::vector<int32_t> order;
    for (auto* node = cache.textureCache.head; node != nullptr; node = node->next)
        order.push_back(node->item->patch);
    return order;
}
} // namespace

TEST_F(PatchTextures, BlockFormatTexturesHoldTheFileBlocksAsStored)
{
    LightmapWriter writer = Writer();
    writer.SetTexels(1, TwoColourTexels(16, kRed, kBlue));
    writer.SetUniform(2, 0x808080);
    ASSERT_FALSE(writer.IsUniform(1));
    Load(writer);

    qBitmap* texture = terrain->GetPatchLightmap(1);
    ASSERT_NE(texture, nullptr);
    RecordingBitmap* recorded = AsRecorded(texture);
    EXPECT_TRUE(recorded->texture);
    const RecordedCall* create = device.log.Last("Create");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->args, (std::vector<std::string>{"patch1", "16", "16", "18", "58"}));
    RecordingBitmap* staging = device.FindBitmap("shadowLoader");
    ASSERT_NE(staging, nullptr);
    EXPECT_EQ(staging->format, kFormatBC1);
    EXPECT_EQ(staging->width, 16);
    EXPECT_EQ(recorded->pixels, writer.Block(1));
    uint32_t decoded[16];
    DecodeBlock(PixelLayout::Bc1, recorded->pixels.data(), decoded);
    EXPECT_EQ(decoded[0], 0xFF000000u | kRed);
    // Texel 15 is the last of the first 4 × 4 block, which covers columns 0 to 3 and so lies
    // wholly in the red half.
    EXPECT_EQ(decoded[15], 0xFF000000u | kRed);
    // Blocks are 8 bytes each and run along the row, so the fourth covers columns 12 to 15, in the
    // blue half.
    DecodeBlock(PixelLayout::Bc1, recorded->pixels.data() + 3 * 8, decoded);
    EXPECT_EQ(decoded[0], 0xFF000000u | kBlue);

    // A second request must return the same bitmap without creating another.
    EXPECT_EQ(terrain->GetPatchLightmap(1), texture);
    EXPECT_EQ(device.log.Count("CreateTexture"), 1);
    // Null has two causes here: patch 2 is uniform and needs no texture, while -1 and 4 lie
    // outside the patches 0 to 3.
    EXPECT_EQ(terrain->GetPatchLightmap(2), nullptr);
    EXPECT_EQ(terrain->GetPatchLightmap(-1), nullptr);
    EXPECT_EQ(terrain->GetPatchLightmap(4), nullptr);
}

TEST_F(PatchTextures, DeviceWithoutBlockFormatGetsSixteenBitTexturesThroughTheStagingBitmap)
{
    // remove only moves the kept formats forward; erase then cuts off the rest, so the device no
    // longer offers BC1.
    device.supportedFormats.erase(
        std::remove(device.supportedFormats.begin(), device.supportedFormats.end(), kFormatBC1),
        device.supportedFormats.end());
    LightmapWriter writer = Writer();
    writer.SetTexels(3, TwoColourTexels(16, kRed, kBlue));
    Load(writer);

    qBitmap* texture = terrain->GetPatchLightmap(3);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(AsRecorded(texture)->format, kFormatRGB565);
    EXPECT_EQ(AsRecorded(texture)->flags, 58);
    RecordingBitmap* staging = device.FindBitmap("shadowLoader");
    ASSERT_NE(staging, nullptr);
    // The staging bitmap still takes the file's BC1 block as stored; the change to 16 bits happens
    // in the one copy to the patch's texture.
    EXPECT_EQ(staging->pixels, writer.Block(3));
    EXPECT_EQ(device.log.Texts("CopyTo"), std::vector<std::string>{"shadowLoader.CopyTo(0, 0, patch3)"});
}

TEST_F(PatchTextures, FirstTextureFixesTheLimitFromTheByteBudget)
{
    struct Case
    {
        bool blockFormat;
        int32_t texSize;
        int32_t limit;
    };
    // The limits fit a budget of 8,000,000 bytes divided by the size of one texture, rounded down.
    // A 256 × 256 block texture takes 32,768 bytes, giving 244; at 16 bits it takes 131,072,
    // giving 61.
    const Case cases[] = {
        {true, 256, 244}, {false, 256, 61}, {true, 128, 976}, {false, 128, 244}, {true, 16, 62500}, {false, 16, 15625},
    };
    for (const Case& c : cases)
    {
        // Format 18 is offered only in the block cases.
        device.supportedFormats = c.blockFormat ? std::vector<int32_t>{1, 4, 18} : std::vector<int32_t>{1, 4};
        LightmapWriter writer = Writer(c.texSize);
        writer.SetTexels(0, TwoColourTexels(c.texSize, kRed, kBlue));
        Load(writer);
        // Loading puts the limit back to -1, so each case computes its own on the first texture.
        EXPECT_EQ(terrain->lightmapTextures.maxTextures, -1);
        ASSERT_NE(terrain->GetPatchLightmap(0), nullptr);
        EXPECT_EQ(terrain->lightmapTextures.maxTextures, c.limit)
            << c.texSize << (c.blockFormat ? " block" : " 16-bit");
    }
}

TEST_F(PatchTextures, FullCacheDropsTheLeastRecentlyDrawnTexture)
{
    UseMap(48, 32);
    LightmapWriter writer = Writer(4);
    // The left half differs per patch and never matches the blue right half, so none of the six is
    // uniform and each block can be told from the others.
    for (int32_t patch = 0; patch < 6; ++patch)
        writer.SetTexels(patch, TwoColourTexels(4, 0x100000 * patch, kBlue));
    const std::vector<uint8_t> bytes = writer.Bytes();
    Load(bytes);
    // The terrain's own cache is not used from here on; the file stays on disk for a separate
    // cache with a tiny budget.
    terrain->UnloadLightmaps();

    LightmapFile file;
    ASSERT_EQ(file.Open(LightmapPath(), 48, 32, 3, 2), LightmapOpenResult::Opened);
    // Room for three 4 × 4 textures of 8 bytes.
    PatchTextureCache cache(24);
    // Reset comes before the first Get, to prepare the cache for this file's patches.
    cache.Reset(&device, file);
    qBitmap* textures[6] = {};
    for (int32_t patch : {0, 1, 2})
        textures[patch] = cache.Get(&device, file, patch);
    EXPECT_EQ(cache.maxTextures, 3);
    EXPECT_EQ(CacheOrder(cache), (std::vector<int32_t>{2, 1, 0}));

    // A hit moves the patch to the front. That saves patch 0, the oldest by creation, from being
    // dropped next.
    EXPECT_EQ(cache.Get(&device, file, 0), textures[0]);
    EXPECT_EQ(CacheOrder(cache), (std::vector<int32_t>{0, 2, 1}));
    textures[3] = cache.Get(&device, file, 3);
    EXPECT_EQ(CacheOrder(cache), (std::vector<int32_t>{3, 0, 2}));
    EXPECT_TRUE(AsRecorded(textures[1])->Freed());
    // Both pointers of a dropped patch must be cleared, or the next request would return a freed
    // bitmap or move a list node that is gone.
    EXPECT_EQ(cache.shadowTextures[1].texture, nullptr);
    EXPECT_EQ(cache.shadowTextures[1].node, nullptr);

    // Patch 1 drawn again is read again, and patch 2 makes room for it.
    qBitmap* again = cache.Get(&device, file, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(AsRecorded(again)->pixels, writer.Block(1));
    EXPECT_TRUE(AsRecorded(textures[2])->Freed());
    EXPECT_EQ(CacheOrder(cache), (std::vector<int32_t>{1, 3, 0}));
    // Dropping and adding balance out, so the cache stays at its limit of three.
    EXPECT_EQ(cache.textureCache.count, 3);
}

TEST_F(PatchTextures, ReloadingAndUnloadingReleaseEveryTexture)
{
    LightmapWriter writer = Writer();
    writer.SetTexels(0, TwoColourTexels(16, kRed, kBlue));
    writer.SetTexels(3, TwoColourTexels(16, kBlue, kRed));
    Load(writer);
    ASSERT_NE(terrain->GetPatchLightmap(0), nullptr);
    ASSERT_NE(terrain->GetPatchLightmap(3), nullptr);

    // Reading the same file again must not keep textures of the earlier load: both patch textures
    // go and the count returns to 0.
    terrain->LoadLightmaps();
    EXPECT_EQ(LiveBitmaps(), std::vector<std::string>{"shadowLoader"});
    EXPECT_EQ(terrain->lightmapTextures.textureCache.count, 0);
    // Makes a texture again after the reload, so that the unload below has one to release.
    ASSERT_NE(terrain->GetPatchLightmap(3), nullptr);

    terrain->UnloadLightmaps();
    EXPECT_TRUE(LiveBitmaps().empty());
    EXPECT_EQ(terrain->vertexShade, nullptr);
    // After unloading, even a patch that has a block in the file gives no texture.
    EXPECT_EQ(terrain->GetPatchLightmap(3), nullptr);
}
