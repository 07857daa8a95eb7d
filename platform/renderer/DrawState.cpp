/*
 * Compares and hashes draw states so that like draws can go out together. SameBatch tests what a
 * batch must share, SameAs adds the transforms and lighting, and BatchHash gives a quick key that
 * agrees with SameBatch. A new field that affects drawing needs a place in one of the comparisons,
 * and may enter the hash only if SameBatch compares it too.
 */
#include "DrawState.h"

#include "GlBitmap.h"
#include "RowMatrix.h"

#include <cstring>

namespace
{
// Compares bytes, not values: 0.0 and -0.0 count as different, which may split draws but does not
// join unlike ones.
template <class T, size_t N> bool SameArray(const T (&a)[N], const T (&b)[N])
{
    return std::memcmp(a, b, sizeof(a)) == 0;
}

// Textures that draw alike: the same pixels, sampled the same way.
bool SameTextures(qBitmap* const a[2], qBitmap* const b[2])
{
    return (a[0] == b[0] || GlBitmap::IdentityOf(a[0]) == GlBitmap::IdentityOf(b[0])) &&
           (a[1] == b[1] || GlBitmap::IdentityOf(a[1]) == GlBitmap::IdentityOf(b[1]));
}

bool SameStencil(const StencilState& a, const StencilState& b)
{
    return a.enabled == b.enabled && a.compare == b.compare && a.reference == b.reference && a.mask == b.mask &&
           a.writeMask == b.writeMask && a.fail == b.fail && a.depthFail == b.depthFail && a.pass == b.pass;
}
} // namespace

// The matrices have no initialisers in the struct and would otherwise start with undefined values.
DrawState::DrawState()
{
    RowMatrix::Identity(world);
    RowMatrix::Identity(view);
    RowMatrix::Identity(projection);
}

// The defaults 2 and 1 give false, as do the unknown codes 0 and 0; 5 and 6, or 2 and 2, give
// true.
bool DrawState::IsBlended() const
{
    // Unknown codes draw as one and zero (see GlPipeline), so they do not blend either.
    const bool sourceOne = srcBlend == 2 || srcBlend < 1 || srcBlend > 13;
    const bool destinationZero = dstBlend == 1 || dstBlend < 1 || dstBlend > 13;
    const bool pairCode = srcBlend == 12 || srcBlend == 13;
    return pairCode || !(sourceOne && destinationZero);
}

void DrawState::WorldViewProjection(float out[16]) const
{
    float worldView[16];
    RowMatrix::Multiply(worldView, world, view);
    RowMatrix::Multiply(out, worldView, projection);
}

bool DrawState::SameBatch(const DrawState& other) const
{
    // World, projection, ambient, material colour and lights are left out here, as is the view
    // unless fog is on.
    if (preTransformed != other.preTransformed || !SameArray(viewport, other.viewport) || depthMin != other.depthMin ||
        depthMax != other.depthMax || screenWidth != other.screenWidth || screenHeight != other.screenHeight ||
        srcBlend != other.srcBlend || dstBlend != other.dstBlend || depthTest != other.depthTest ||
        depthWrite != other.depthWrite || cull != other.cull || cullReversed != other.cullReversed ||
        fillMode != other.fillMode || !SameTextures(textures, other.textures) || textureOp != other.textureOp ||
        alphaTest != other.alphaTest || alphaRef != other.alphaRef || lit != other.lit || fog != other.fog ||
        !SameStencil(stencil, other.stencil))
        return false;
    // Fog measures depth in view space.
    return !fog || (SameArray(fogColor, other.fogColor) && fogStart == other.fogStart && fogEnd == other.fogEnd &&
                    SameArray(view, other.view));
}

bool DrawState::SameAs(const DrawState& other) const
{
    if (!SameBatch(other))
        return false;
    // Window-pixel vertices do not use the matrices, so a difference there does not count.
    if (!preTransformed &&
        (!SameArray(world, other.world) || !SameArray(view, other.view) || !SameArray(projection, other.projection)))
        return false;
    // The counts are compared first, so the byte length suits both arrays. DrawLight holds only
    // 4-byte fields, so no padding can upset memcmp.
    return !lit || (SameArray(ambient, other.ambient) && SameArray(materialColor, other.materialColor) &&
                    lightCount == other.lightCount &&
                    std::memcmp(lights, other.lights, sizeof(DrawLight) * static_cast<size_t>(lightCount)) == 0);
}

// Viewport, depth range, fog values and most stencil fields are left out, so equal hashes still
// need SameBatch to confirm.
uint64_t DrawState::BatchHash() const
{
    // FNV-1a over the fields that tell batches apart most often.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const void* data, size_t bytes)
    {
        const auto* byte = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i)
            hash = (hash ^ byte[i]) * 1099511628211ull;
    };
    for (qBitmap* texture : textures)
    {
        // Mixes identities rather than pointers, because SameTextures accepts different bitmaps of
        // equal identity.
        const GlBitmap::Identity identity = GlBitmap::IdentityOf(texture);
        mix(&identity.content, sizeof(identity.content));
        mix(&identity.sampler, sizeof(identity.sampler));
    }
    const int32_t codes[] = {srcBlend, dstBlend, textureOp, alphaRef, fillMode, stencil.enabled ? 1 : 0};
    mix(codes, sizeof(codes));
    const bool switches[] = {preTransformed, depthTest, depthWrite, cull, cullReversed, alphaTest, lit, fog};
    mix(switches, sizeof(switches));
    return hash;
}
