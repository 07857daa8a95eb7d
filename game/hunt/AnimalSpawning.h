#pragma once

#include <cstdint>

//! How many animals of a species a new population gets, and the range it was drawn from.
struct SpawnCount
{
    int32_t count = 0;
    //! The range after the difficulty's scaling (the species' own when min = max).
    int32_t scaledMin = 0;
    int32_t scaledMax = 0;
    //! Both bounds were 0: the species gets no animals and no log line.
    bool skipped = false;
};

//! The count for spawn bounds min and max at difficulty 0..2 (easy 1.5x, normal 1x, hard
//! none of the range), drawing from the program's generator; never below min. A range that
//! is empty after scaling gives the scaled minimum.
SpawnCount DrawSpawnCount(int32_t min, int32_t max, int32_t difficulty);

//! A coordinate of a new animal kept off the map's border, with half the map's extent on
//! that axis: nearer than 500 to the low edge it goes to 550 from it, nearer than 500 to the
//! high edge to 450 from it.
float ClampSpawnCoordinate(float value, float halfExtent);
