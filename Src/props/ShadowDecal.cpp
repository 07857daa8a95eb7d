/*
 * Makes, draws and frees a flat textured square that serves as an object's shadow. Build creates
 * the four-corner fan with its material and texture, and takes the square's scale from the model's
 * bounds. Draw combines that scale with the object's current transform on each call, so the decal
 * follows a moved object without a rebuild. Release undoes Build, and until the next Build Draw
 * does nothing.
 */
#include "props/ShadowDecal.h"

#include "core/Matrix4.h"
#include "core/TeskError.h"
#include "props/VisibilityProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"

#include <cstdio>

namespace
{
// The unit square in the model's plane y = 0, as a fan, with its texture corners.
constexpr float kCorners[4][4] = {
    {-0.5f, 0.5f, 0.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 0.0f}, {0.5f, -0.5f, 1.0f, 1.0f}, {-0.5f, -0.5f, 0.0f, 1.0f}};

void FillSquare(MeshVertex* vertices)
{
    for (int k = 0; k < 4; ++k)
    {
        vertices[k] = MeshVertex{};
        vertices[k].position[0] = kCorners[k][0];
        // The second corner value goes to z, which lays the square flat.
        vertices[k].position[2] = kCorners[k][1];
        vertices[k].diffuse = 0xFFFFFFFF;
        vertices[k].uv0[0] = kCorners[k][2];
        vertices[k].uv0[1] = kCorners[k][3];
    }
}
} // namespace

void ShadowDecal::Build(qDevice* device, const qTerrainObject* object, const char* texture, float widthFactor,
                        float depthFactor)
{
    // A repeated Build would otherwise leak the previous square, material and texture.
    Release();
#if defined(TESK_DRIVER_1_31)
    device->CreatePrimitive(&quad);
    const VertexFormat format = MeshVertexFormat();
    quad->Create(kTriangleFan, 4, 0, &format, 0);
#else
    quad = new MeshPrimitive;
    quad->AllocVertices(4, kTriangleFan);
#endif
    material = new qMaterial;
    std::snprintf(material->name, sizeof material->name, "%s", "ShadowMat");
    material->SetBlendPreset(13);
    material->lighting = 0;
    material->flags = kMaterialTwoSided;
    device->CreateTexture(&material->texture);
    if (material->texture->Load(texture, kFormatARGB4444, 0) < 0)
    {
        // Nothing half made stays behind the error.
        Release();
        throw TeskError("Can't load shadow texture %s", texture);
    }
    quad->material = material;

#if defined(TESK_DRIVER_1_31)
    if (auto* vertices = static_cast<MeshVertex*>(quad->LockVertices(1)))
    {
        FillSquare(vertices);
        quad->UnlockVertices();
    }
#else
    FillSquare(quad->vertices);
    // The square never changes: the driver may keep a copy.
    quad->revision = MeshPrimitive::NextRevision();
#endif

    // Without a model mesh the width and depth stay 0 and the square collapses to a point.
    size[0] = size[2] = 0.0f;
    size[1] = 1.0f;
    if (const qMesh* mesh = ObjectModelMesh(object))
    {
        BoundingBox bounds;
        mesh->GetBounds(&bounds);
        // Bounds from x = -2 to 4 with a factor of 1.5 give a width of 9.
        size[0] = (bounds.max.x - bounds.min.x) * widthFactor;
        size[2] = (bounds.max.z - bounds.min.z) * depthFactor;
    }
}

void ShadowDecal::Draw(qDevice* device, const qTerrainObject* object) const
{
    if (quad == nullptr)
        return;
    Matrix4 transform;
    object->UpdateTransform(&transform);
    Matrix4 stretch;
    for (int k = 0; k < 3; ++k)
        stretch.at(k, k) = size[k];
    // With row vectors the left factor acts first: the square is sized along the model's own axes,
    // then turned and placed.
    Matrix4 world = stretch * transform;
    world.m[13] = object->instance->y;

    qCamera* camera = device->GetCamera();
    const float nearClip = camera != nullptr ? camera->GetNearClip() : 0.0f;
    if (camera != nullptr)
    {
        // A farther near plane gives the same point a smaller depth, which brings the decal in
        // front of the ground it lies on.
        camera->SetNearClip(nearClip + 0.05f);
        camera->Update(0.0f);
    }
    device->SetDepthWrite(false);
    device->SetLighting(false);
    device->SetWorldMatrix(world.m);
    device->DrawPrimitive(quad);
    if (camera != nullptr)
    {
        // The near plane must be put back, or whatever is drawn next would get the shifted depths
        // too.
        camera->SetNearClip(nearClip);
        camera->Update(0.0f);
    }
    device->SetLighting(true);
    device->SetDepthWrite(true);
}

void ShadowDecal::Release()
{
    if (material != nullptr)
    {
        // The texture goes first, because its pointer is lost with the material. Clearing the
        // pointers lets Release run again without freeing twice.
        if (material->texture != nullptr)
            material->texture->Release();
        delete material;
        material = nullptr;
    }
    if (quad != nullptr)
    {
#if defined(TESK_DRIVER_1_31)
        quad->Release();
#else
        quad->Free();
        delete quad;
#endif
        quad = nullptr;
    }
}
