#pragma once

#include "driver/qDevice.h"
#include "qFrame/qFrame.h"
#include "render/qSprite.h"

#include <cstdint>

//! A sprite in the 3D world, at the frame's position: either a square facing the camera
//! (billboard mode) or the 2D sprite drawn where the frame's origin lands on the screen.
class qSprite3D : public qFrame
{
public:
    //! The sprite's material, for callers that adjust it; null without a sprite.
    qMaterial* material = nullptr;
    //! Alpha of what is drawn, 0..1.
    float opacity = 1.0f;
    //! 1 billboard mode, 0 screen mode.
    uint8_t billboard = 1;
    //! Owned.
    qSprite* sprite = nullptr;

    qSprite3D() = default;
    //! ReleaseSprite, then the frame's destruction.
    ~qSprite3D() override;

    //! Loads a sprite from the picture file in place of the one held. Throws TeskError when
    //! the picture does not load; the sprite held stays then.
    void LoadSprite(qDevice* device, const char* file);
    //! Deletes the sprite.
    void ReleaseSprite();

    //! Draws the sprite; false when there is none or it lies outside the view.
    //! A billboard is x scale by y scale world units (the frame's own scale) centred on
    //! the frame's world position and turned to the camera, whatever the frame's rotation.
    //! In screen mode the sprite's picture is centred on the projected origin, scaled by
    //! the frame's x scale.
    virtual bool Render(qDevice* device);
};
