#pragma once

#include "driver/qShader.h"

#include <cstdint>

// Effects that switch off the mip levels of a material's texture.

//! Alpha-tests the material: "alpharef <reference>" (the low 8 bits, default 0). Apply
//! marks the material alpha-tested and sets the device's reference; Restore puts the
//! device's previous reference back.
class AlphaRef : public qShader
{
public:
    uint8_t reference = 0;
    uint8_t savedReference = 0;

    void Init(qDevice* device, qBitmap* texture, const char* text, int32_t unused) override;
#if defined(TESK_DRIVER_1_31)
    void Apply(qDevice* device, qPrimitive* primitive) override;
    void Restore(qDevice* device, qPrimitive* primitive) override;
#else
    using qShader::Apply;
    using qShader::Restore;
    void Apply(qDevice* device, MeshPrimitive* primitive) override;
    void Restore(qDevice* device, MeshPrimitive* primitive) override;
    void Apply(qDevice* device, ScreenPrimitive* primitive) override;
    void Restore(qDevice* device, ScreenPrimitive* primitive) override;
    void Apply(qDevice* device, StreamPrimitive* primitive) override;
    void Restore(qDevice* device, StreamPrimitive* primitive) override;
#endif

    void Begin(qDevice* device, qMaterial* material);
    void End(qDevice* device);
};

//! Switches off the mip levels of the material's first texture on the first Apply: "nomipmap".
class NoMipMap : public qShader
{
public:
#if defined(TESK_DRIVER_1_31)
    void Apply(qDevice* device, qPrimitive* primitive) override;
#else
    using qShader::Apply;
    void Apply(qDevice* device, MeshPrimitive* primitive) override;
    void Apply(qDevice* device, ScreenPrimitive* primitive) override;
    void Apply(qDevice* device, StreamPrimitive* primitive) override;
#endif
};

//! When the bitmap has mip levels: adds the no-mip-levels flag and rebuilds it in its own
//! format. Null does nothing.
void DropMipMaps(qBitmap* bitmap);
