#pragma once

// A soft shadow patch under an animal, the hunter or a vehicle: a flat unit square in the
// x-z plane, centred on the frame's origin, textured with a dark disc and alpha-blended.
// The owner places and scales it like any frame and frames its draw with the depth-write,
// lighting and blending switches.

#include "driver/qDevice.h"
#include "model/qVisual.h"

class BlobShadow : public qVisual
{
public:
    //! The picture every shadow draws.
    static constexpr const char* kPicture = "GameData/shadow.tga";
    //! The near clip distance the shadow is drawn with, so that it stays on the ground it lies on.
    static constexpr float kNearClip = 1.1f;

    //! Builds the square and its material "ShadowMat" with the picture. A picture that does
    //! not load is a warning in the device's log; that shadow then has no mesh and draws nothing.
    explicit BlobShadow(qDevice* device);
    //! Deletes the mesh, then the visual.
    ~BlobShadow() override;

    //! Draws the square with blending on and the camera's near clip at kNearClip, restored
    //! after. False when nothing was drawn: no mesh, no camera, or outside the view.
    bool Render(qDevice* device) override;
    //! Render framed by its owner's switches: depth writes, lighting and blending off before
    //! it (in that order), on again after it (in the reverse order).
    bool RenderOnGround(qDevice* device);
};
