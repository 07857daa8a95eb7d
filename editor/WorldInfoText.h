#pragma once

#include <cstdint>
#include <string>

//! What World Information shows of a map's size, apart from its window.
struct WorldSizeText
{
    //! "%dx%d": width and height in height-map samples.
    std::string pixels;
    //! "%.0f": the cell size in feet.
    std::string feetPerPixel;
    //! "%.1fx%.1f miles": width x cell size and cell size x height in miles.
    std::string realWorld;
};
WorldSizeText DescribeWorldSize(int32_t width, int32_t height, float fpp);
