#pragma once

#include "driver/VertexFormat.h"

class qDevice;
struct qMaterial;

//! A picture stretched over the whole screen, alpha-blended and unlit: the view through the
//! binoculars and through a rifle's scope.
class ScreenQuad
{
public:
    //! Corner order (0, 0), (W, 0), (W, H), (0, H): white, at depth 0, with the picture's
    //! corners in the same turn.
    ScreenVertex corners[4];
    //! The picture's material; owned with its texture.
    qMaterial* material = nullptr;

    ScreenQuad();
    ~ScreenQuad();
    ScreenQuad(const ScreenQuad&) = delete;
    ScreenQuad& operator=(const ScreenQuad&) = delete;

    //! A new material with the picture in place of any earlier one. A picture that does not
    //! load is a warning in the device's log; the material stays, without it.
    void Load(qDevice* device, const char* picture);
    void Release();
    //! Stretches the corners over the device's screen and draws them with the material
    //! (nothing without one).
    void Draw(qDevice* device);
};
