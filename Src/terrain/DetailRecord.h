#pragma once

#include <cstdint>

struct qTerrainDB;

//! How one tile is strewn with detail objects.
struct DetailRecord
{
    static constexpr int32_t kMaxObjects = 8;

    //! Index into the document's library names.
    int32_t group = 0;
    //! Spacing of the placement grid in world units; 0 means no detail objects.
    float density = 0.0f;
    float minScale = 0.0f;
    float maxScale = 0.0f;
    int32_t objectCount = 0;
    //! The library entries of the group, in library order.
    qTerrainDB* objects[kMaxObjects] = {};
};
