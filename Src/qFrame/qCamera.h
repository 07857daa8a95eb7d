#pragma once

#include "core/Matrix4.h"
#include "core/RayHit.h"
#include "driver/qDevice.h"
#include "qFrame/qFrame.h"

#include <cstdint>

//! The frame a scene is seen from: clip distances, vertical field of view and fog range,
//! sent to the device when the camera is updated, and the visibility questions the rest of
//! the engine asks (points, spheres and boxes against the view, the world ray under a pixel).
//! The camera's world position is the fourth row of its world matrix; it looks along the
//! third row of its orientation.
class qCamera : public qFrame
{
public:
    //! Answers of SphereInFrustum and BoxInFrustum.
    static constexpr int kOutside = 0;
    static constexpr int kCrossing = 1;
    static constexpr int kInside = 2;

    //! Projection and fog distances must go to the device at the next Update.
    uint8_t projectionDirty = 1;
    float nearClip = 0.05f;
    float farClip = 100.0f;
    //! Vertical, in radians.
    float fieldOfView = 1.0472f;
    //! Fractions of the far distance where fog begins and where it is full.
    float fogStart = 0.3f;
    float fogEnd = 1.05f;
    //! Viewport width / height of the last projection built.
    float aspect = 1.0f;
    //! The value last given to SetFogColor (the device itself starts white).
    ARGB fogColor = 0;
    //! Inverse of the world matrix as of the last Update.
    Matrix4 view;
    Matrix4 projection;
    qDevice* device = nullptr;
    //! a, b, c, d of the left, right, top, bottom, near and far planes; positive is outside.
    float planes[6][4] = {};

    //! Turns the device's fog white and makes this its current camera.
    explicit qCamera(qDevice* device);
    //! The device is not told: it may already be gone when the camera is deleted.
    ~qCamera() override;

    //! Refreshes the world matrix, sends the view matrix, the projection and fog distances
    //! when they changed, and makes this the device's camera. A viewport without area
    //! builds no projection; the camera tries again at the next update.
    const Matrix4* Update(float timeStep) override;

    // The game's build lists each getter before its setter; the behaviour is the same.
#if defined(TESK_DRIVER_1_281)
    virtual float GetNearClip() const
    {
        return nearClip;
    }
    virtual void SetNearClip(float distance);
    virtual float GetFarClip() const
    {
        return farClip;
    }
    virtual void SetFarClip(float distance);
    virtual float GetFieldOfView() const
    {
        return fieldOfView;
    }
    virtual void SetFieldOfView(float radians);
    virtual float GetFogStart() const
    {
        return fogStart;
    }
    virtual void SetFogStart(float fraction);
    virtual float GetFogEnd() const
    {
        return fogEnd;
    }
    virtual void SetFogEnd(float fraction);
    virtual ARGB GetFogColor() const
    {
        return fogColor;
    }
    virtual void SetFogColor(ARGB color);
#else
    //! Take effect at the next Update.
    virtual void SetNearClip(float distance);
    virtual void SetFarClip(float distance);
    virtual void SetFieldOfView(float radians);
    virtual float GetNearClip() const
    {
        return nearClip;
    }
    virtual float GetFarClip() const
    {
        return farClip;
    }
    virtual float GetFieldOfView() const
    {
        return fieldOfView;
    }
    //! Stored, and sent at once as fraction × the current far distance.
    virtual void SetFogStart(float fraction);
    virtual void SetFogEnd(float fraction);
    //! Sent at once and stored.
    virtual void SetFogColor(ARGB color);
    virtual float GetFogStart() const
    {
        return fogStart;
    }
    virtual float GetFogEnd() const
    {
        return fogEnd;
    }
    virtual ARGB GetFogColor() const
    {
        return fogColor;
    }
#endif

    //! Whether the point, under the device's current matrices, lands inside the viewport
    //! between the near and far planes.
    virtual bool IsPointVisible(const float point[3]);
    //! Sphere (centre x, y, z, radius) in the coordinates of the device's world matrix:
    //! kOutside, kCrossing or kInside.
    virtual int SphereInFrustum(const float sphere[4]);
    //! Box (minimum x, y, z, maximum x, y, z) in the coordinates of the device's world
    //! matrix: kOutside, kCrossing or kInside.
    virtual int BoxInFrustum(const float box[6]);
    //! Writes origin (the eye) and direction (not normalised; its forward component is 1)
    //! of the world ray through back-buffer pixel (x, y) into the ray record.
    virtual void PickRay(int32_t x, int32_t y, RayHit* ray);

private:
    //! Rebuilds the planes from the device's world matrix, the view and the projection.
    void BuildPlanes();
};
