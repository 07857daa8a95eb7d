#pragma once

#include "core/RayHit.h"
#include "driver/qDevice.h"
#include "qFrame/qFrame.h"
#include "render/qMesh.h"

#include <cstdint>
#include <functional>

//! A frame that owns one mesh: a model instance, loaded from a model file, drawn with
//! frustum culling and hit by rays. Its user text (frame field) is owned by the visual and
//! freed with delete[].
class qVisual : public qFrame
{
public:
    //! Kept for callers; the visual's own operations do not read it.
    uint8_t visible = 1;
    //! Render culls the mesh's box against the camera when set.
    uint8_t frustumTest = 1;
    //! Owned.
    qMesh* mesh = nullptr;

    qVisual() = default;
    //! Release, then the frame's destruction.
    ~qVisual() override;

    //! Fills this visual from visual index of the model file at path (0 is the file's last
    //! visual): its mesh merged into one indexed primitive per material, its transform, name
    //! and user text. A mesh or user text already held is freed first. Throws TeskError when
    //! the file does not load or holds no visual at index; the visual then keeps what it had.
    virtual void LoadModel(qDevice* device, const char* path, const char* textureFolder, int32_t index);
    //! Frees the user text and the mesh and detaches the visual from its parent.
    virtual void Release();
    // The game's build lists the lookup by name first; the behaviour is the same.
#if defined(TESK_DRIVER_1_281)
    //! The direct child of that name (without regard to case) when it is a visual.
    virtual qVisual* FindVisual(const char* childName);
    //! The child at index (0 = newest) when it is a visual.
    virtual qVisual* GetVisual(int32_t index);
#else
    //! The child at index (0 = newest) when it is a visual.
    virtual qVisual* GetVisual(int32_t index);
    //! The direct child of that name (without regard to case) when it is a visual.
    virtual qVisual* FindVisual(const char* childName);
#endif
    //! Draws the mesh under the world matrix; a mesh wholly inside the view is drawn with
    //! clipping off. False when nothing was drawn (no mesh, or culled). Without a camera on
    //! the device nothing is culled.
    virtual bool Render(qDevice* device);
    //! Tests the world ray against the mesh. On a hit the record takes the hit (point,
    //! normal and distance in world terms, hit count and object as the mesh reported them)
    //! and true is returned; a miss leaves it as it was. The record's distance is not
    //! compared: callers testing several visuals keep the nearest themselves. A visual
    //! whose world matrix cannot be inverted (a zero scale) is never hit.
    virtual bool RayIntersect(RayHit* ray, RayFilter filter);
};

//! The world ray against geometry placed by the world matrix: the ray goes into model space,
//! localTest tests it there (its record starts with no hit) and a hit comes back in world
//! terms as qVisual::RayIntersect gives it. Nothing but the record is changed, so a model
//! shared by many placed objects can be tested for each without being moved.
bool RayIntersectPlaced(const Matrix4& world, RayHit* ray, const std::function<bool(RayHit* local)>& localTest);
