#pragma once

#include <cstdint>
#include <vector>

//! A block of tiles painted together: width by height tile numbers, row by row, in the
//! main window's list of the map's tile groups.
struct TileGroup
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> ids;
    TileGroup* next = nullptr;
};
