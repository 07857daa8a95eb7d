#pragma once

// A shadow decal: a textured, alpha-blended square that lies flat in a placed object's
// ground plane, sized by the footprint of its model and drawn just before the object.

#include "driver/qDevice.h"

class qTerrainObject;

class ShadowDecal
{
public:
    //! The decal's square as the device draws it; null until Build.
#if defined(TESK_DRIVER_1_31)
    qPrimitive* quad = nullptr;
#else
    MeshPrimitive* quad = nullptr;
#endif
    //! Owned, with its texture.
    qMaterial* material = nullptr;
    //! Scale of the unit square along x, y and z: the model's width and depth times the factors.
    float size[3] = {0.0f, 1.0f, 0.0f};

    ShadowDecal() = default;
    ShadowDecal(const ShadowDecal&) = delete;
    ShadowDecal& operator=(const ShadowDecal&) = delete;
    ~ShadowDecal()
    {
        Release();
    }

    //! Makes the square under a "ShadowMat" material with the texture, sized by the
    //! object's model. Throws TeskError "Can't load shadow texture %s" when the texture
    //! does not load, keeping nothing.
    void Build(qDevice* device, const qTerrainObject* object, const char* texture, float widthFactor,
               float depthFactor);
    //! Draws the square in the object's transform at the object's height, its depth pulled
    //! slightly towards the camera so that it lies over the ground under it.
    void Draw(qDevice* device, const qTerrainObject* object) const;
    //! Releases the texture, the material and the square.
    void Release();
};
