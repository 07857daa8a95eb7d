/*
 * Turns texture blocks of an open lightmap file into device textures on first request and keeps
 * them up to a count worked out from the byte budget. Reset has to run for a file before Get can
 * return anything, because it creates the entries. Get then either moves an existing texture to
 * the list's head or makes room at the tail, creates a texture, fills it and links it in. List
 * nodes point into shadowTextures, so that vector must not be resized while the list holds
 * anything.
 */
#include "terrain/PatchTextureCache.h"

#include "terrain/LightmapFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int32_t kLockWrite = 2;
// One block is 4 by 4 texels at 4 bits each.
constexpr int32_t kBlockBytes = 8;

//! Copies format-18 data of a side × side picture into the bitmap's locked rows, which may
//! lie further apart than the data's own rows.
bool CopyBlockRows(qBitmap* target, const uint8_t* data, int32_t side)
{
    auto* pixels = static_cast<uint8_t*>(target->Lock(kLockWrite));
    if (pixels == nullptr)
        return false;
    // The picture is square, so this is both the number of block rows and the blocks in each: side
    // 64 gives 16 rows of 128 bytes.
    const int32_t blockRows = side / kLightmapBlockSide;
    const size_t rowBytes = static_cast<size_t>(blockRows) * kBlockBytes;
    const int32_t pitch = target->GetPitch();
    // With too small or negative a pitch nothing is copied, but the bitmap is still unlocked.
    const bool fits = pitch >= 0 && static_cast<size_t>(pitch) >= rowBytes;
    if (fits)
        for (int32_t row = 0; row < blockRows; ++row)
            std::memcpy(pixels + static_cast<size_t>(row) * pitch, data + row * rowBytes, rowBytes);
    target->Unlock();
    return fits;
}
} // namespace

PatchTextureCache::PatchTextureCache(int64_t byteBudget) : byteBudget(byteBudget) {}

PatchTextureCache::~PatchTextureCache()
{
    Clear();
}

void PatchTextureCache::Clear()
{
    // The list is emptied before the entries its nodes point to are freed.
    while (textureCache.head != nullptr)
        textureCache.Unlink(textureCache.head);
    if (stagingBitmap != nullptr)
        stagingBitmap->Release();
    stagingBitmap = nullptr;
    for (ShadowTexture& entry : shadowTextures)
        if (entry.texture != nullptr)
            entry.texture->Release();
    std::vector<ShadowTexture>().swap(shadowTextures);
    std::vector<uint8_t>().swap(block);
    // The limit depends on the texture size and format, so the next file has to work it out anew.
    maxTextures = -1;
}

void PatchTextureCache::Reset(qDevice* device, const LightmapFile& file)
{
    Clear();
    const int32_t texSize = file.Header().texSize;
    device->CreateBitmap(&stagingBitmap);
    // Without the staging bitmap only the 16-bit textures are missed, and those only on a
    // device without the compressed format.
    if (stagingBitmap != nullptr && stagingBitmap->Create("shadowLoader", texSize, texSize, kFormatBC1, 0) < 0)
    {
        stagingBitmap->Release();
        stagingBitmap = nullptr;
    }
    // The list is empty here after Clear, so no node points to an entry that moves.
    shadowTextures.resize(static_cast<size_t>(file.PatchCount()));
    for (size_t i = 0; i < shadowTextures.size(); ++i)
        shadowTextures[i].patch = static_cast<int32_t>(i);
    maxTextures = -1;
}

void PatchTextureCache::Touch(ShadowTexture& entry)
{
    if (entry.node == textureCache.head)
        return;
    // AddHead returns the node that now holds the entry, so entry.node must be replaced along with
    // the move.
    textureCache.Unlink(entry.node);
    entry.node = textureCache.AddHead(&entry);
}

void PatchTextureCache::DropLeastRecent()
{
    // Needs a list that is not empty; Get ensures this, as the limit is at least 1. The entry
    // itself stays, and its null texture makes a later Get build it again.
    qListNode<ShadowTexture>* node = textureCache.tail;
    ShadowTexture* entry = node->item;
    textureCache.Unlink(node);
    entry->texture->Release();
    entry->texture = nullptr;
    entry->node = nullptr;
}

bool PatchTextureCache::Fill(qBitmap* texture, LightmapFile& file, int32_t patch)
{
    block.resize(static_cast<size_t>(file.BlockBytes()));
    if (!file.ReadBlock(patch, block.data()))
        return false;
    const int32_t texSize = file.Header().texSize;
    // The texture's own format decides: compressed data is copied as it is, while a 16-bit texture
    // gets it converted through the staging bitmap.
    if (texture->GetFormat() == kFormatBC1)
        return CopyBlockRows(texture, block.data(), texSize);
    if (stagingBitmap == nullptr || !CopyBlockRows(stagingBitmap, block.data(), texSize))
        return false;
    stagingBitmap->CopyTo(0, 0, texture);
    return true;
}

qBitmap* PatchTextureCache::Get(qDevice* device, LightmapFile& file, int32_t patch)
{
    // The second test covers a cache that was cleared or holds fewer entries than the file has
    // patches.
    if (!file.HasTexture(patch) || static_cast<size_t>(patch) >= shadowTextures.size())
        return nullptr;
    ShadowTexture& entry = shadowTextures[static_cast<size_t>(patch)];
    if (entry.texture != nullptr)
    {
        Touch(entry);
        return entry.texture;
    }

    // Room is made before the new texture is created, so the list does not grow past the limit.
    if (maxTextures != -1 && textureCache.count >= maxTextures)
        DropLeastRecent();

    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    if (texture == nullptr)
        return nullptr;
    char name[32];
    std::snprintf(name, sizeof name, "patch%d", patch);
    const int32_t texSize = file.Header().texSize;
    const int32_t format = device->SupportsTextureFormat(kFormatBC1) ? kFormatBC1 : kFormatRGB565;
    // On failure the entry is left untouched, so the next Get for this patch tries again.
    if (texture->Create(name, texSize, texSize, format, kTextureFlags) < 0 || !Fill(texture, file, patch))
    {
        texture->Release();
        return nullptr;
    }

    if (maxTextures == -1)
    {
        // With a budget of 8000000 and side 256, a compressed texture takes 32768 bytes and 244
        // are kept; at 16 bits it takes 131072 and 61 are kept.
        const int64_t bytes = texture->GetFormat() == kFormatBC1 ? LightmapBlockBytes(texSize)
                                                                 : static_cast<int64_t>(texSize) * texSize * 2;
        maxTextures = static_cast<int32_t>(std::max<int64_t>(1, byteBudget / bytes));
    }
    entry.texture = texture;
    entry.node = textureCache.AddHead(&entry);
    return texture;
}
