#pragma once

#include "core/Vector2.h"
#include "driver/qDevice.h"

#include <cstdint>

//! One textured rectangle in window pixels: a picture (the material's first texture), the
//! part of it shown, a position, a scale, a colour with opacity and a depth.
class qSprite
{
public:
    //! Window position of the top-left corner, pixels.
    int32_t x = 0;
    int32_t y = 0;
    //! Size in pixels the texture rectangle refers to; -1 takes the texture's own.
    int32_t width = -1;
    int32_t height = -1;
    //! Blended by source alpha, unlit; its first texture is the picture.
    qMaterial material;
    //! Size factor of the drawn rectangle.
    float scale = 1.0f;
    //! The part of the texture shown, in texture units: (left, top) and (right, bottom).
    Vector2 texTopLeft{0.0f, 0.0f};
    Vector2 texBottomRight{1.0f, 1.0f};
    //! Vertex colour and opacity, 0..1.
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;
    //! z (0..1) and reciprocal w written into the vertices.
    float depth = 0.0f;
    float rhw = 1.0f;
    //! Set once a picture has loaded; Release leaves it set.
    uint8_t loaded = 0;

    qSprite();
    //! The same, then Load.
    qSprite(qDevice* device, const char* file);
    qSprite(const qSprite&) = delete;
    qSprite& operator=(const qSprite&) = delete;
    //! Releases the texture when a picture was loaded.
    virtual ~qSprite();

    //! Loads the picture into a new texture (without mip levels). Throws TeskError when it does not load.
    virtual void Load(qDevice* device, const char* file);
    //! Releases the texture, if any; the loaded flag stays as it was.
    virtual void Release();
    //! Draws the rectangle: (width × right - width × left) × scale pixels wide from x, and
    //! likewise down from y. Lighting is left on and fog as it was. Returns true.
    virtual bool Draw(qDevice* device);
};

//! value × 255 truncated, kept within 0..255: one channel of a colour word.
uint32_t ColorChannel(float value);
//! Truncation toward zero, kept within the range of int32_t (0 for NaN).
int32_t TruncateToInt(float value);
//! The sprite's size in pixels: its own, or its picture's (0 without one).
int32_t SpriteWidth(const qSprite& sprite);
int32_t SpriteHeight(const qSprite& sprite);
