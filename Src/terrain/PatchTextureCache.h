#pragma once

// The patch lightmap textures: made from the lightmap file when a patch is first drawn, in
// the driver's block-compressed format where the device has it and at 16 bits otherwise,
// and kept in a list ordered by last use, so that when the byte budget is reached the
// texture of the patch drawn least recently makes room.

#include "core/qList.h"
#include "driver/qDevice.h"

#include <cstdint>
#include <vector>

class LightmapFile;

//! One patch's texture and the node that holds it in the cache's list.
struct ShadowTexture
{
    qBitmap* texture = nullptr; //!< null while not made
    int32_t patch = -1;
    qListNode<ShadowTexture>* node = nullptr;
};

class PatchTextureCache
{
public:
    //! Texture flags: no mip levels, clamped along both axes.
    static constexpr int32_t kTextureFlags = 58;

    explicit PatchTextureCache(int64_t byteBudget);
    ~PatchTextureCache();
    PatchTextureCache(const PatchTextureCache&) = delete;
    PatchTextureCache& operator=(const PatchTextureCache&) = delete;

    //! Drops everything, then prepares one entry per patch of the open file and the staging
    //! bitmap the 16-bit textures are read through.
    void Reset(qDevice* device, const LightmapFile& file);
    //! Releases every texture and the staging bitmap; no entries remain.
    void Clear();
    //! The patch's texture, made from the file when it has none, and marked as the most
    //! recently used. Null for a patch without texture block, or when the texture can't be
    //! made or read.
    qBitmap* Get(qDevice* device, LightmapFile& file, int32_t patch);

    //! One entry per patch.
    std::vector<ShadowTexture> shadowTextures;
    //! Entries with a texture, most recently used at the head.
    qList<ShadowTexture> textureCache;
    //! Textures kept at most; -1 until the first texture is made, which fixes it.
    int32_t maxTextures = -1;
    //! Format-18 pixels on their way into a 16-bit texture.
    qBitmap* stagingBitmap = nullptr;

private:
    void Touch(ShadowTexture& entry);
    void DropLeastRecent();
    //! Reads the patch's block into the texture; false when it can't.
    bool Fill(qBitmap* texture, LightmapFile& file, int32_t patch);

    int64_t byteBudget;
    std::vector<uint8_t> block;
};
