// Fuzz target: lightmap files through the terrain's reader, for the map size the header
// names: the checks at open, every patch texture made (in the block format and at 16 bits,
// through a cache small enough to drop textures) and the colours at points on and off the map.
#include "OctreeFuzzSupport.h"
#include "support/RecordingDevice.h"
#include "terrain/LightmapFile.h"
#include "terrain/PatchTextureCache.h"

#include <algorithm>
#include <cstring>

namespace
{
int32_t Read32(const uint8_t* at)
{
    return static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
}

//! Makes every patch texture twice; a texture in the block format must hold its block as stored.
void MakeTextures(RecordingDevice& device, LightmapFile& file, const uint8_t* data)
{
    PatchTextureCache cache(3 * file.BlockBytes());
    cache.Reset(&device, file);
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t patch = -1; patch <= file.PatchCount(); ++patch)
        {
            qBitmap* texture = cache.Get(&device, file, patch);
            if ((texture != nullptr) != file.HasTexture(patch))
                __builtin_trap();
            if (texture == nullptr || texture->GetFormat() != kFormatBC1)
                continue;
            const auto& pixels = static_cast<RecordingBitmap*>(texture)->pixels;
            const size_t block = static_cast<size_t>(file.BlockBytes());
            if (pixels.size() != block || std::memcmp(pixels.data(), data + file.Entry(patch).offset, block) != 0)
                __builtin_trap();
            if (cache.textureCache.count > cache.maxTextures)
                __builtin_trap();
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInputFile input(data, size);
    if (!input.Ready())
        return 0;
    // The map the header asks for, so that the reader goes past its size check.
    int32_t sizes[4] = {32, 32, 2, 2};
    if (size >= 16)
        for (int k = 0; k < 4; ++k)
            sizes[k] = Read32(data + 4 * k);

    LightmapFile file;
    if (file.Open(input.path, sizes[0], sizes[1], sizes[2], sizes[3]) != LightmapOpenResult::Opened)
        return 0;
    if (file.PatchCount() != static_cast<int64_t>(sizes[2]) * sizes[3])
        __builtin_trap();

    RecordingDevice device;
    MakeTextures(device, file, data);
    device.supportedFormats = {1, 4};
    MakeTextures(device, file, data);

    const int32_t w = sizes[0], h = sizes[1];
    for (int32_t column : {-1000000, -1, 0, w / 2, w - 1, w, 1000000})
        for (int32_t row : {-1000000, -1, 0, h / 2, h - 1, h, 1000000})
        {
            if ((file.VertexColor(column, row) >> 24) != 0xFF)
                __builtin_trap();
            for (double f : {-2.0, 0.0, 0.5, 1.0, 7.0})
                if ((file.BlendedColor(column, row, f, 1.0 - f) >> 24) != 0xFF)
                    __builtin_trap();
        }
    return 0;
}
