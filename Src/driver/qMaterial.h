#pragma once

#include "driver/DriverApi.h"

#include <cstdint>

//! Material flag: two-sided (no culling; the ray tests try both windings).
constexpr int32_t kMaterialTwoSided = 1;
//! Material flag: alpha-tested (the alpharef effect sets it).
constexpr int32_t kMaterialAlphaTest = 2;
//! Material flag: cull the other side (the shadow pass's first draw of a volume).
constexpr int32_t kMaterialCullReversed = 4;

//! What the driver keeps for a material it has drawn (its effect): told when the material
//! goes, so that it goes with it.
class TESK_DRIVER_API qMaterialWatcher
{
public:
    virtual void MaterialGone(qMaterial* material) = 0;

protected:
    ~qMaterialWatcher() = default;
};

//! The watcher of one material. A copy is another material that nobody watches yet, and an
//! assignment leaves the target's watcher in place.
struct qMaterialWatch
{
    qMaterialWatch() = default;
    qMaterialWatch(const qMaterialWatch&) {}
    qMaterialWatch& operator=(const qMaterialWatch&) { return *this; }

    qMaterialWatcher* watcher = nullptr;
};

//! How a primitive is drawn: textures, colour, blend factors, texture operation, lighting
//! and flags. The driver reads the fields directly. Blend factors and texture operations
//! use Direct3D's numbering (blend: 1 zero, 2 one, 3 source colour, 5 source alpha,
//! 6 inverse source alpha; texture operation: 4 modulate, 7 add, 13 blend by texture alpha).
//! The material never releases its textures: its owner releases them before deleting it.
struct TESK_DRIVER_API qMaterial
{
    char name[256];
    qBitmap* texture = nullptr;  //!< first texture, one reference held for the owner
    qBitmap* texture2 = nullptr; //!< second texture, likewise
#if defined(TESK_DRIVER_1_281)
    int32_t effectIndex = 0; //!< k >= 1 selects the k-th registered effect; 0 none
#endif
    ARGB color = 0xFFFFFFFF;
    int32_t srcBlend = 2;
    int32_t dstBlend = 1;
    int32_t texOp = 4;
    int32_t lighting = 2; //!< 2 lit, 0 unlit (the geometry carries its final colour)
    int32_t flags = 0;    //!< kMaterialTwoSided, kMaterialAlphaTest, kMaterialCullReversed
#if defined(TESK_DRIVER_1_31)
    int32_t reserved = 0; //!< only initialised and copied
#endif
    qMaterialWatch watch; //!< set and cleared by the driver alone

    //! Name "Material", no textures, opaque white, blend (2, 1), modulate, lit.
    qMaterial() : name("Material") {}
    qMaterial(const qMaterial&) = default;
    qMaterial& operator=(const qMaterial&) = default;
    ~qMaterial()
    {
        if (watch.watcher != nullptr)
            watch.watcher->MaterialGone(this);
    }

    //! Copies the name and the settings; takes a new reference (qBitmap::AddRef) to each
    //! texture the source has, and keeps this material's own texture where the source has none.
    void CopyFrom(const qMaterial* source);
    //! Sets the blend factors from a preset: 4, 5, 6 give (1, 3); 7 gives (2, 2);
    //! 13 gives (5, 6); any other code changes nothing.
    void SetBlendPreset(int32_t preset);
};
