/*
 * Turns the camera's frame into view and projection matrices, hands them to the device, and
 * answers visibility and picking questions. The clip and field-of-view setters just mark the
 * projection stale for Update to rebuild, while the fog setters reach the device at once. The
 * sphere and box tests derive six planes afresh on each call, and PickRay runs the projection and
 * view backwards. Sphere, box and ray answers rest on the matrices of the last Update, so a camera
 * moved since then still answers from its old place.
 */
#include "qFrame/qCamera.h"

#include <cmath>

qCamera::qCamera(qDevice* cameraDevice) : device(cameraDevice)
{
    device->SetFogColor(0xFFFFFFFF);
    device->SetCamera(this);
}

qCamera::~qCamera() = default;

const Matrix4* qCamera::Update(float timeStep)
{
    qFrame::Update(timeStep);
    // The base Update must run first: it writes world, and the view is that matrix inverted.
    view = world;
    InvertMatrix4(view);
    device->SetViewMatrix(view.m);

    if (projectionDirty)
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
        device->GetViewport(&x, &y, &width, &height);
        // A minimised or collapsed view has no aspect; building from it would put
        // infinities into the projection, so the old one stays until the view has a size.
        if (width > 0 && height > 0)
        {
            aspect = static_cast<float>(width) / static_cast<float>(height);
            PerspectiveMatrix(projection, fieldOfView, aspect, nearClip, farClip);
            device->SetProjectionMatrix(projection.m);
            // Fog distances depend on farClip, which SetFarClip changes without telling the
            // device. A fraction of 0.3 with a far distance of 100 gives 30.
            device->SetFogStart(fogStart * farClip);
            device->SetFogEnd(fogEnd * farClip);
            projectionDirty = 0;
        }
    }

    device->SetCamera(this);
    return &world;
}

void qCamera::SetNearClip(float distance)
{
    nearClip = distance;
    projectionDirty = 1;
}

void qCamera::SetFarClip(float distance)
{
    farClip = distance;
    projectionDirty = 1;
}

void qCamera::SetFieldOfView(float radians)
{
    fieldOfView = radians;
    projectionDirty = 1;
}

void qCamera::SetFogStart(float fraction)
{
    fogStart = fraction;
    device->SetFogStart(fraction * farClip);
}

void qCamera::SetFogEnd(float fraction)
{
    fogEnd = fraction;
    device->SetFogEnd(fraction * farClip);
}

void qCamera::SetFogColor(ARGB color)
{
    device->SetFogColor(color);
    fogColor = color;
}

bool qCamera::IsPointVisible(const float point[3])
{
    // The device answers in viewport pixels, depth 0..1 and the reciprocal of clip w.
    float projected[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device->ProjectPoint(projected, point);
    int32_t x = 0, y = 0, width = 0, height = 0;
    device->GetViewport(&x, &y, &width, &height);
    // Behind the eye w is negative, and the divided coordinates can still fall inside the
    // viewport, hence the last test.
    return projected[0] >= static_cast<float>(x) && projected[0] <= static_cast<float>(x + width) &&
           projected[1] >= static_cast<float>(y) && projected[1] <= static_cast<float>(y + height) &&
           projected[2] >= 0.0f && projected[2] <= 1.0f && projected[3] > 0.0f;
}

void qCamera::BuildPlanes()
{
    Matrix4 worldMatrix;
    device->GetWorldMatrix(worldMatrix.m);
    const Matrix4 m = worldMatrix * view * projection;
    // Column k of m holds the clip coordinate k as a plane; -w <= x, y <= w and -w <= z <= w.
    static constexpr int kAxis[6] = {0, 0, 1, 1, 2, 2};
    static constexpr float kSign[6] = {1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f};
    // Row 0 is -(w + x), positive once x < -w, so beyond the left side; row 1 is -(w - x),
    // positive once x > w.
    for (int p = 0; p < 6; ++p)
        for (int r = 0; r < 4; ++r)
            planes[p][r] = -(m.at(r, 3) + kSign[p] * m.at(r, kAxis[p]));
}

int qCamera::SphereInFrustum(const float sphere[4])
{
    BuildPlanes();
    const float radius = sphere[3];
    bool crossing = false;
    for (float* plane : planes)
    {
        // BuildPlanes leaves the rows unnormalised; dividing by the normal's length makes the
        // result a distance comparable with the radius.
        const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        if (length != 0.0f)
            for (int k = 0; k < 4; ++k)
                plane[k] /= length;
        const float distance = plane[0] * sphere[0] + plane[1] * sphere[1] + plane[2] * sphere[2] + plane[3];
        if (distance > radius)
            return kOutside;
        // With radius 2, distance 3 is outside, 1 crosses and -2 counts as inside. Crossing does
        // not end the loop, because a later plane may still exclude the sphere.
        if (distance > -radius)
            crossing = true;
    }
    return crossing ? kCrossing : kInside;
}

int qCamera::BoxInFrustum(const float box[6])
{
    BuildPlanes();
    bool crossing = false;
    for (const float* plane : planes)
    {
        float farthest[3], nearest[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            // Picks the box corners with the lowest and highest plane value. For a normal of (1,
            // 0, 0) and x from 2 to 5, nearest takes 2 and farthest 5. Only signs matter here, so
            // the planes need no normalising.
            const bool positive = plane[axis] >= 0.0f;
            farthest[axis] = positive ? box[3 + axis] : box[axis];
            nearest[axis] = positive ? box[axis] : box[3 + axis];
        }
        const float inner = plane[0] * nearest[0] + plane[1] * nearest[1] + plane[2] * nearest[2] + plane[3];
        if (inner > 0.0f)
            return kOutside;
        const float outer = plane[0] * farthest[0] + plane[1] * farthest[1] + plane[2] * farthest[2] + plane[3];
        if (outer >= 0.0f)
            crossing = true;
    }
    return crossing ? kCrossing : kInside;
}

void qCamera::PickRay(int32_t x, int32_t y, RayHit* ray)
{
    float u = 0.0f, v = 0.0f;
    // Without a back buffer of some size there is no pixel grid; the ray then runs along
    // the view direction instead of dividing by zero.
    qBitmap* backBuffer = device->GetBackBuffer();
    const int32_t width = backBuffer != nullptr ? backBuffer->GetWidth() : 0;
    const int32_t height = backBuffer != nullptr ? backBuffer->GetHeight() : 0;
    if (width > 0 && height > 0)
    {
        u = (2.0f * static_cast<float>(x) / static_cast<float>(width) - 1.0f) / projection.at(0, 0);
        // Pixel rows grow downwards while v grows upwards, hence the minus: y = 0 gives 1 /
        // projection.at(1, 1).
        v = -(2.0f * static_cast<float>(y) / static_cast<float>(height) - 1.0f) / projection.at(1, 1);
    }
    Matrix4 c = view;
    InvertMatrix4(c);
    const Vector3 right(c.at(0, 0), c.at(0, 1), c.at(0, 2));
    const Vector3 up(c.at(1, 0), c.at(1, 1), c.at(1, 2));
    const Vector3 forward(c.at(2, 0), c.at(2, 1), c.at(2, 2));
    ray->origin = Vector3(c.at(3, 0), c.at(3, 1), c.at(3, 2));
    ray->direction = u * right + v * up + forward;
}
