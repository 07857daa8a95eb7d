/*
 * Builds a textured unit square once and draws it as a ground shadow wherever the visual's world
 * matrix puts it. The constructor loads the texture and fills two single-triangle primitives; a
 * null mesh afterwards marks a shadow that cannot draw. Render culls and draws with a temporary
 * near clip, and RenderOnGround wraps it in the device switches.
 */
#include "game/platform/BlobShadow.h"

#include "model/DataPath.h"
#include "qFrame/qCamera.h"

#include <cstdio>

namespace
{
//! The two triangles of the square: position x, z and texture coordinates u, v per corner.
constexpr float kCorners[2][3][4] = {
    {{-0.5f, 0.5f, 0.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 0.0f}, {-0.5f, -0.5f, 0.0f, 1.0f}},
    {{0.5f, 0.5f, 1.0f, 0.0f}, {0.5f, -0.5f, 1.0f, 1.0f}, {-0.5f, -0.5f, 0.0f, 1.0f}},
};
//! The shadow picture's texture: 16-bit with four alpha bits.
constexpr int32_t kPictureFormat = kFormatARGB4444;
} // namespace

BlobShadow::BlobShadow(qDevice* device)
{
    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    if (texture->Load(DataFilePath(kPicture).c_str(), kPictureFormat, 0) < 0)
    {
        const char* reason = texture->GetErrorString(0);
        device->DebugLog("Warning: Can't load %s for the ground shadows: %s", kPicture,
                         reason != nullptr ? reason : "");
        texture->Release();
        return;
    }

    auto* material = new qMaterial;
    std::snprintf(material->name, sizeof(material->name), "%s", "ShadowMat");
    material->SetBlendPreset(13);
    material->texture = texture;
    mesh = new qMesh(2);
    for (int t = 0; t < 2; ++t)
    {
        MeshPrimitive& primitive = mesh->primitives[t];
        MeshVertex* vertices = primitive.AllocVertices(3, kTriangleList);
        for (int corner = 0; corner < 3; ++corner)
        {
            const float* c = kCorners[t][corner];
            // Corners common to both triangles are repeated, because each triangle is a primitive
            // with its own three vertices.
            vertices[corner].position[0] = c[0];
            vertices[corner].position[2] = c[1];
            vertices[corner].uv0[0] = c[2];
            vertices[corner].uv0[1] = c[3];
        }
        primitive.material = material;
    }
    // Must follow the filling of the vertices, since Render culls with the radius and box taken
    // from the mesh.
    mesh->ComputeBounds();
}

BlobShadow::~BlobShadow()
{
    delete mesh;
    // The mesh pointer is inherited and the base destructor still runs after this body, so it must
    // not be left dangling.
    mesh = nullptr;
}

bool BlobShadow::Render(qDevice* device)
{
    if (mesh == nullptr)
        return false;
    device->SetWorldMatrix(world.m);
    qCamera* camera = device->GetCamera();
    if (camera == nullptr)
        return false;
    // The sphere and box are in the square's own space, centred on its origin. Either test alone
    // is enough to reject the shadow.
    const float sphere[4] = {0.0f, 0.0f, 0.0f, mesh->GetRadius()};
    BoundingBox bounds;
    mesh->GetBounds(&bounds);
    const float box[6] = {bounds.min.x, bounds.min.y, bounds.min.z, bounds.max.x, bounds.max.y, bounds.max.z};
    if (camera->SphereInFrustum(sphere) == qCamera::kOutside || camera->BoxInFrustum(box) == qCamera::kOutside)
        return false;

    // The camera is changed only after the last early return, so a culled shadow leaves it
    // untouched. Update follows both changes, the temporary one and the restoring one.
    const float nearClip = camera->GetNearClip();
    camera->SetNearClip(kNearClip);
    camera->Update(0.0f);
    device->SetAlphaBlend(true);
    for (int32_t k = 0; k < mesh->primitiveCount; ++k)
        device->DrawPrimitive(&mesh->primitives[k]);
    camera->SetNearClip(nearClip);
    camera->Update(0.0f);
    return true;
}

bool BlobShadow::RenderOnGround(qDevice* device)
{
    device->SetDepthWrite(false);
    device->SetLighting(false);
    // Render switches blending on itself once the square passes culling. The switches end up on
    // whatever they were before, so a caller that had one off must set it again.
    device->SetAlphaBlend(false);
    const bool drawn = Render(device);
    device->SetAlphaBlend(true);
    device->SetLighting(true);
    device->SetDepthWrite(true);
    return drawn;
}
