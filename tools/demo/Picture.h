#pragma once

#include <cstdint>
#include <string>
#include <vector>

//! Mixes two 0xAARRGGBB colours channel by channel: t = 0 gives a, 1 gives b.
uint32_t MixColour(uint32_t a, uint32_t b, float t);
//! The colour with red, green and blue multiplied by factor (alpha kept), clamped.
uint32_t ShadeColour(uint32_t colour, float factor);
//! The colour with its alpha replaced (0..1).
uint32_t WithAlpha(uint32_t colour, float alpha);

//! A picture being drawn: 0xAARRGGBB pixels, rows top first.
class Picture
{
public:
    Picture(int width, int height, uint32_t fill = 0xFF000000);

    int Width() const { return width; }
    int Height() const { return height; }
    uint32_t Get(int x, int y) const { return pixels[Index(x, y)]; }
    void Set(int x, int y, uint32_t colour) { pixels[Index(x, y)] = colour; }

    //! Fills every pixel from shade(u, v), u and v being the pixel centre's position
    //! across and down the picture, 0..1.
    template <class Shade> void Fill(Shade shade)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Set(x, y, shade((x + 0.5f) / static_cast<float>(width), (y + 0.5f) / static_cast<float>(height)));
    }

    //! Writes a TGA file: 32 bits with alpha, else 24. An existing file is replaced only
    //! once the new one is complete. False, with why in error, when it cannot be written.
    bool SaveTga(const std::string& path, bool alpha, std::string& error) const;

private:
    size_t Index(int x, int y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    }

    int width;
    int height;
    std::vector<uint32_t> pixels;
};
