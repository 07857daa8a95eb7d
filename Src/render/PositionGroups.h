#pragma once

#include "render/PrimitiveLock.h"

#include <unordered_map>
#include <vector>

//! The vertices of a set of locked primitives grouped by position, compared exactly, so
//! the smoothing of normals finds every vertex at a corner without comparing each pair.
//! A position with a NaN coordinate equals nothing, not even itself.
class PositionGroups
{
public:
    explicit PositionGroups(std::vector<PrimitiveLock>& locks);

    //! Every vertex (of any of the primitives) whose position equals this one; none for NaN.
    const std::vector<MeshVertex*>& At(const float position[3]) const;

private:
    struct Key
    {
        float x, y, z;
        bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct KeyHash
    {
        size_t operator()(const Key& k) const;
    };
    static bool MakeKey(const float position[3], Key* out);

    std::unordered_map<Key, std::vector<MeshVertex*>, KeyHash> groups_;
    std::vector<MeshVertex*> none_;
};

//! Scales v to length 1; a zero vector stays as it is.
void NormalizeInPlace(float v[3]);
