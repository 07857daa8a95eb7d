/*
 * Places a qSprite in the 3D world and draws it in one of two ways. In screen mode Render projects
 * the frame's origin and hands position, depth, scale and opacity to the sprite's own Draw; in
 * billboard mode it builds a quad from the camera's axes and takes only the material from the
 * sprite. The material pointer points into the owned sprite, so the two are set and cleared
 * together.
 */
#include "render/qSprite3D.h"

#include "core/Matrix4.h"
#include "qFrame/qCamera.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

Vector3 Row(const Matrix4& m, int r)
{
    return {m.at(r, 0), m.at(r, 1), m.at(r, 2)};
}
} // namespace

qSprite3D::~qSprite3D()
{
    ReleaseSprite();
}

void qSprite3D::LoadSprite(qDevice* device, const char* file)
{
    // The constructor loads the picture and can throw, so it has to finish before ReleaseSprite
    // gives up the sprite held.
    auto loaded = std::make_unique<qSprite>(device, file);
    ReleaseSprite();
    sprite = loaded.release();
    material = &sprite->material;
}

void qSprite3D::ReleaseSprite()
{
    delete sprite;
    sprite = nullptr;
    material = nullptr;
}

bool qSprite3D::Render(qDevice* device)
{
    if (sprite == nullptr)
        return false;

    if (!billboard)
    {
        device->SetWorldMatrix(world.m);
        float projected[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        device->ProjectPoint(projected, origin);
        qBitmap* texture = sprite->material.texture;
        const int32_t textureWidth = texture != nullptr ? texture->GetWidth() : 0;
        const int32_t textureHeight = texture != nullptr ? texture->GetHeight() : 0;
        sprite->x = TruncateToInt(projected[0]) - textureWidth / 2;
        sprite->y = TruncateToInt(projected[1]) - textureHeight / 2;
        // Keeps the depth in the 0 to 1 range that the sprite's vertices carry.
        sprite->depth = std::clamp(projected[2], 0.0f, 1.0f);
        sprite->rhw = projected[3];
        sprite->scale = scale.x;
        sprite->alpha = opacity;
        return sprite->Draw(device);
    }

    // The corners are world offsets from the frame's position: the frame's own rotation and
    // scale are left out of the matrix, so the square faces the camera and is as large as
    // the scale says, not that size scaled once more.
    Matrix4 placement;
    placement[12] = world[12];
    placement[13] = world[13];
    placement[14] = world[14];
    device->SetWorldMatrix(placement.m);

    qCamera* camera = device->GetCamera();
    if (camera == nullptr)
        return false;
    // Half extents along the camera's axes, rows 0 and 1 of its world matrix: with unit axes, a
    // scale of 4 by 2 reaches 2 units to each side and 1 up and down.
    const Vector3 right = Row(camera->world, 0) * (scale.x * 0.5f);
    const Vector3 up = Row(camera->world, 1) * (scale.y * 0.5f);
    // Top left, top right, bottom right, bottom left, matching the u and v arrays and the
    // triangles in kQuadIndices.
    const Vector3 positions[4] = {up - right, right + up, right - up, -right - up};
    const float u[4] = {0, 1, 1, 0};
    const float v[4] = {0, 0, 1, 1};
    // An unlit material takes white vertices, a lit one black; the opacity fills the top byte
    // either way, so 0.5 on an unlit sprite gives 0x7FFFFFFF.
    const ARGB rgb = sprite->material.lighting == 0 ? 0x00FFFFFF : 0;
    const ARGB color = ColorChannel(opacity) << 24 | rgb;
    MeshVertex corners[4];
    for (int k = 0; k < 4; ++k)
    {
        corners[k].position[0] = positions[k].x;
        corners[k].position[1] = positions[k].y;
        corners[k].position[2] = positions[k].z;
        corners[k].diffuse = color;
        corners[k].uv0[0] = u[k];
        corners[k].uv0[1] = v[k];
    }

    // Like the corners, the sphere is relative to the frame's position. The larger full side as
    // radius covers the quad with room to spare: a 1 by 1 square reaches only 0.71 from its
    // centre.
    const float sphere[4] = {0.0f, 0.0f, 0.0f, std::max(scale.x, scale.y)};
    if (camera->SphereInFrustum(sphere) == qCamera::kOutside)
        return false;
    const VertexFormat format = MeshVertexFormat();
    device->DrawIndexed(kTriangleList, corners, 4, &format, kQuadIndices, 6, &sprite->material);
    return true;
}
