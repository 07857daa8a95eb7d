#pragma once

#include "driver/qDevice.h"
#include "qFrame/qFrame.h"

#include <cstdint>

class AreaFile;
class qMesh;
class qSprite3D;
class qVisual;

//! The sky drawn around the camera: a star box, a layer showing the section's sky picture,
//! the sun and the moon, and a cloud dome whose clouds fade towards the horizon. Its
//! children are updated by Render itself, never by the frame tree.
class qTerrainSky : public qFrame
{
public:
    static constexpr int32_t kSkyPictures = 5;

    uint8_t showClouds = 1;
    uint8_t showSkyLayer = 1;
    //! Star box and moon.
    uint8_t showStars = 1;
    uint8_t showSun = 1;
    uint8_t showMoon = 1;
    //! The two sky pictures the layer shows (indices into skyTextures) and their weights;
    //! a picture is drawn while its weight is above 0.
    int32_t layerTextureA = 0;
    int32_t layerTextureB = 1;
    float layerWeightA = 1.0f;
    float layerWeightB = 0.0f;
    //! 0..1.
    float cloudAlpha = 0.0f;
    qDevice* device = nullptr;
    qVisual* cloudDome = nullptr;
    qVisual* starBox = nullptr;
    qSprite3D* moon = nullptr;
    qSprite3D* sun = nullptr;
    //! The cloud dome's mesh.
    qMesh* domeMesh = nullptr;
    //! A second dome with a copy of the cloud dome's mesh.
    qVisual* skyLayer = nullptr;
    qMaterial* domeMaterial = nullptr;
    qMaterial* skyLayerMaterial = nullptr;
    qMaterial* cloudMaterial = nullptr;
    qBitmap* cloudTexture = nullptr;
    qBitmap* skyTextures[kSkyPictures] = {};

    qTerrainSky() = default;
    //! Free, then the frame.
    ~qTerrainSky() override;

    //! The children update while the sky draws.
    void UpdateTree(float timeStep) override {}

    //! Loads the domes, the star box, the sun and moon sprites and the pictures the document
    //! names, relative to the current folder. Throws TeskError when one does not load;
    //! what was made stays for Free.
    void Load(qDevice* renderDevice, AreaFile* document);
    //! Releases everything Load made.
    void Free();
    //! Draws the sky around the device's camera, behind everything.
    void Render(qDevice* renderDevice);
    //! Each clamps the value to 0..1.
    void SetCloudAlpha(float alpha);
    void SetSunFade(float fade);
    void SetMoonFade(float fade);
};
