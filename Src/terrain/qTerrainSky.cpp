/*
 * Draws a sky around the camera in layers, back to front: stars and moon, up to two sky pictures,
 * the sun, then the clouds. Load builds the models, sprites and textures, and Render draws nothing
 * until the models and sprites exist. The sky layer's mesh is made from the cloud dome's, and both
 * materials hold a picture only while it is drawn; the textures themselves belong to this class.
 * SetCloudAlpha writes the cloud opacity into the dome's vertices. Load replaces pointers without
 * releasing them, so Free has to come before a second Load.
 */
#include "terrain/qTerrainSky.h"

#include "core/TeskError.h"
#include "model/qVisual.h"
#include "qFrame/qCamera.h"
#include "render/PrimitiveLock.h"
#include "render/qFastMesh.h"
#include "render/qSprite.h"
#include "render/qSprite3D.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* kDomeModel = "../sky/skydome.tesk";
constexpr const char* kStarModel = "../sky/starbox.tesk";
constexpr const char* kSunPicture = "../sky/Sun.tga";
constexpr const char* kMoonPicture = "../sky/Moon.tga";
//! The clouds fade out below this model height, towards the horizon.
constexpr float kHorizonFade = 0.3f;
//! How far the sky is drawn, whatever the camera's own far distance.
constexpr float kSkyFarClip = 10000.0f;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

//! A model's visual 0 as a part of the sky, held by out before it loads so that a failed
//! load leaves it for Free.
void LoadSkyModel(qDevice* device, const char* path, qFrame* sky, qVisual*& out)
{
    out = new qVisual;
    out->SetParent(sky);
    out->LoadModel(device, path, nullptr, 0);
}

qMaterial* FirstPrimitiveMaterial(qVisual* visual, const char* path)
{
    RenderPrimitive* primitive = visual->mesh != nullptr ? visual->mesh->GetPrimitive(0) : nullptr;
    if (primitive == nullptr || primitive->material == nullptr)
        throw TeskError("Can't load %s: %s", path, "the model has no faces");
    // The material still belongs to the model; the caller only borrows it.
    return primitive->material;
}

//! A texture loaded from path into out; throws with the driver's reason when it does not load.
void LoadSkyTexture(qDevice* device, const std::string& path, int32_t format, qBitmap*& out)
{
    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    if (texture->Load(path.c_str(), format, kBitmapNoMipMaps) < 0)
    {
        // The message is built before the Release, while the texture can still be asked for its
        // reason.
        TeskError error("Can't load %s: %s", path.c_str(), texture->GetErrorString(0));
        texture->Release();
        throw error;
    }
    // Set only on success, so a failed load leaves the caller's pointer untouched.
    out = texture;
}

void LoadSkySprite(qDevice* device, const char* path, const Vector3& position, float scale, qFrame* sky,
                   qSprite3D*& out)
{
    // Stored in out before loading, so that Free can delete the sprite if LoadSprite throws.
    out = new qSprite3D;
    out->SetParent(sky);
    out->position = position;
    out->scale = Vector3(scale, scale, scale);
    out->LoadSprite(device, path);
    out->material->lighting = 0;
    out->material->flags |= kMaterialTwoSided;
}

void DeleteFrame(auto*& frame)
{
    // The pointer is taken by reference and cleared, so a second Free finds null and does nothing.
    delete frame;
    frame = nullptr;
}

void ReleaseTexture(qBitmap*& texture)
{
    if (texture != nullptr)
        texture->Release();
    texture = nullptr;
}
} // namespace

qTerrainSky::~qTerrainSky()
{
    Free();
}

void qTerrainSky::Load(qDevice* renderDevice, AreaFile* document)
{
    device = renderDevice;

    LoadSkyModel(device, kDomeModel, this, cloudDome);
    cloudDome->position = Vector3(0.0f, 30.0f, 0.0f);
    cloudDome->visible = 0;
    cloudDome->frustumTest = 0;
    // Both dome pointers must be set before SetCloudAlpha: without the mesh it returns early, and
    // it gives domeMaterial to every primitive.
    domeMesh = cloudDome->mesh;
    domeMaterial = FirstPrimitiveMaterial(cloudDome, kDomeModel);
    domeMaterial->lighting = 0;
    domeMaterial->texOp = 13;
    domeMaterial->flags |= kMaterialTwoSided;
    domeMaterial->SetBlendPreset(13);
    // The cloud picture is put in while drawing.
    ReleaseTexture(domeMaterial->texture);
    // Puts the whole dome on one material at full opacity before the sky layer's mesh is made from
    // it. The document's own alpha follows once that mesh exists.
    SetCloudAlpha(1.0f);

    skyLayer = new qVisual;
    skyLayer->SetParent(this);
    skyLayer->position = Vector3(0.0f, 40.0f, 0.0f);
    skyLayer->visible = 0;
    skyLayer->frustumTest = 0;
    skyLayer->mesh = new qFastMesh(domeMesh, qFastMesh::KeepPrimitives{});
    // The array is the caller's to delete, but the materials in it are not.
    std::unique_ptr<qMaterial*[]> layerMaterials(skyLayer->mesh->GetMaterials());
    skyLayerMaterial = layerMaterials != nullptr ? layerMaterials[0] : nullptr;
    SetCloudAlpha(document->cloudAlpha[kSectionDay]);

    // The clouds need a format with alpha bits; the sky pictures load without any.
    LoadSkyTexture(device, std::string(FixedText(document->cloudsName)), kFormatARGB4444, cloudTexture);
    for (int32_t s = 0; s < kSkyPictures; ++s)
        LoadSkyTexture(device, std::string(FixedText(document->skyName[s])), kFormatRGB565, skyTextures[s]);

    LoadSkyModel(device, kStarModel, this, starBox);
    qMaterial* stars = FirstPrimitiveMaterial(starBox, kStarModel);
    stars->srcBlend = 2;
    stars->dstBlend = 2;
    stars->lighting = 0;
    stars->flags = 0;
    starBox->mesh->SetDiffuse(0xFFFFFFFF);

    // Positions are relative to this frame, which Render moves to the camera, so walking never
    // brings the sun or moon nearer.
    LoadSkySprite(device, kSunPicture, Vector3(0.0f, 2.0f, 4.0f), 1.8f, this, sun);
    LoadSkySprite(device, kMoonPicture, Vector3(1.0f, 2.0f, 4.0f), 1.2f, this, moon);
}

void qTerrainSky::Free()
{
    // The dome and layer materials only borrow their pictures while drawing.
    if (domeMaterial != nullptr)
        domeMaterial->texture = nullptr;
    if (skyLayerMaterial != nullptr)
        skyLayerMaterial->texture = nullptr;
    // A Load that threw leaves some members null, and each helper accepts that. The frames go in
    // the reverse of their loading order.
    ReleaseTexture(cloudTexture);
    for (qBitmap*& texture : skyTextures)
        ReleaseTexture(texture);
    DeleteFrame(moon);
    DeleteFrame(sun);
    DeleteFrame(starBox);
    DeleteFrame(skyLayer);
    DeleteFrame(cloudDome);
    // These pointed into the models just deleted. With domeMesh null, SetCloudAlpha only stores
    // its value.
    domeMesh = nullptr;
    domeMaterial = skyLayerMaterial = cloudMaterial = nullptr;
}

void qTerrainSky::SetCloudAlpha(float alpha)
{
    cloudAlpha = Clamp01(alpha);
    if (domeMesh == nullptr)
        return;
    const ARGB alphaBits = ColorChannel(cloudAlpha) << 24;
    // Resets every vertex to white at full cloud alpha, so the horizon fade below starts afresh
    // and does not build up over repeated calls.
    domeMesh->SetDiffuse(alphaBits | 0x00FFFFFFu);

    // Every part of the dome is drawn with the dome material; the others are no longer used.
    std::vector<qMaterial*> unused;
    // Replaced materials are gathered once each and deleted after the loop, because several
    // primitives may share one. On later calls all primitives already use domeMaterial and the
    // list stays empty.
    for (int32_t k = 0; k < domeMesh->primitiveCount; ++k)
    {
        RenderPrimitive* primitive = domeMesh->GetPrimitive(k);
        if (primitive->material != domeMaterial && primitive->material != nullptr &&
            std::find(unused.begin(), unused.end(), primitive->material) == unused.end())
            unused.push_back(primitive->material);
        primitive->material = domeMaterial;

        PrimitiveLock lock(primitive, kLockEdit, false);
        for (int32_t i = 0; i < lock.vertexCount; ++i)
        {
            MeshVertex& vertex = lock.vertices[i];
            if (vertex.position[1] >= kHorizonFade)
                continue;
            // The alpha falls in proportion to height: with cloudAlpha 0.8, a vertex at 0.15 gets
            // 0.8 * 0.15 / 0.3 = 0.4.
            const uint32_t faded = ColorChannel(cloudAlpha * vertex.position[1] / kHorizonFade);
            vertex.diffuse = (vertex.diffuse & 0x00FFFFFFu) | faded << 24;
        }
    }
    for (qMaterial* material : unused)
    {
        ReleaseTexture(material->texture);
        ReleaseTexture(material->texture2);
        delete material;
    }
    std::unique_ptr<qMaterial*[]> materials(domeMesh->GetMaterials());
    cloudMaterial = materials != nullptr ? materials[0] : nullptr;
}

void qTerrainSky::SetSunFade(float fade)
{
    if (sun != nullptr)
        sun->opacity = Clamp01(fade);
}

void qTerrainSky::SetMoonFade(float fade)
{
    // This opacity also governs the stars: at 0 Render skips both.
    if (moon != nullptr)
        moon->opacity = Clamp01(fade);
}

void qTerrainSky::Render(qDevice* renderDevice)
{
    qCamera* camera = renderDevice->GetCamera();
    if (camera == nullptr || cloudDome == nullptr || skyLayer == nullptr || starBox == nullptr || sun == nullptr ||
        moon == nullptr)
        return;
    // Only the camera's translation is taken, not its rotation, so the sky stays fixed in
    // direction as the view turns.
    position = Vector3(camera->world.at(3, 0), camera->world.at(3, 1), camera->world.at(3, 2));
    const float far = camera->GetFarClip();
    cloudDome->scale = Vector3(far, far, far);
    skyLayer->scale = Vector3(far, far, far);
    Update(0.0f);

    // Fog is the only render state read and put back. Lighting, depth test and depth write are
    // simply switched on at the end, whatever they were before.
    const bool fogWas = renderDevice->GetFogEnable();
    renderDevice->SetLighting(false);
    renderDevice->SetDepthTest(false);
    renderDevice->SetFogEnable(false);
    // With depth off, the drawing order alone decides what covers what, and the sky cannot hide
    // anything drawn after it.
    renderDevice->SetDepthWrite(false);
    camera->SetFarClip(kSkyFarClip);
    camera->Update(0.0f);

    if (moon->opacity > 0.0f && showStars)
    {
        starBox->Update(0.0f);
        starBox->Render(renderDevice);
        if (showMoon)
        {
            moon->Update(0.0f);
            moon->Render(renderDevice);
        }
    }
    if (showSkyLayer && skyLayerMaterial != nullptr)
    {
        skyLayer->Update(0.0f);
        const auto drawPicture = [&](int32_t picture)
        {
            // An index outside the pictures, such as -1, draws nothing.
            if (picture < 0 || picture >= kSkyPictures)
                return;
            // Both pictures go through the same mesh and material, so the texture is swapped just
            // before each draw.
            skyLayerMaterial->texture = skyTextures[picture];
            skyLayer->Render(renderDevice);
        };
        // Here a weight only switches its picture on or off; B is drawn over A.
        if (layerWeightA > 0.0f)
            drawPicture(layerTextureA);
        if (layerWeightB > 0.0f)
            drawPicture(layerTextureB);
        skyLayerMaterial->texture = nullptr;
    }
    if (showSun)
    {
        sun->Update(0.0f);
        sun->Render(renderDevice);
    }
    if (showClouds && cloudAlpha > 0.0f && cloudMaterial != nullptr)
    {
        cloudDome->Update(0.0f);
        cloudMaterial->texture = cloudTexture;
        cloudDome->Render(renderDevice);
        // Taken out again because cloudTexture is released through its own member in Free.
        cloudMaterial->texture = nullptr;
    }

    // Restores the far distance saved above; the Update makes the camera take it up before
    // anything else is drawn.
    camera->SetFarClip(far);
    camera->Update(0.0f);
    renderDevice->SetLighting(true);
    renderDevice->SetFogEnable(fogWas);
    renderDevice->SetDepthWrite(true);
    renderDevice->SetDepthTest(true);
}
