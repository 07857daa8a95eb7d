/*
 * Groups the vertices of locked primitives by exact position in a hash map. The constructor and At
 * both build their keys through MakeKey, so stored and requested positions follow the same rules.
 * The groups point into the locked arrays, so the arrays must stay locked while the groups are
 * used.
 */
#include "render/PositionGroups.h"

#include <cmath>
#include <cstring>

bool PositionGroups::MakeKey(const float position[3], Key* out)
{
    // A NaN key would not equal itself, so it could be stored but never found.
    if (std::isnan(position[0]) || std::isnan(position[1]) || std::isnan(position[2]))
        return false;
    // -0 and +0 compare equal, so they must hash alike.
    out->x = position[0] == 0.0f ? 0.0f : position[0];
    out->y = position[1] == 0.0f ? 0.0f : position[1];
    out->z = position[2] == 0.0f ? 0.0f : position[2];
    return true;
}

size_t PositionGroups::KeyHash::operator()(const Key& k) const
{
    uint32_t bits[3];
    std::memcpy(&bits[0], &k.x, 4);
    std::memcpy(&bits[1], &k.y, 4);
    std::memcpy(&bits[2], &k.z, 4);
    uint64_t h = 1469598103934665603ull;
    for (uint32_t b : bits)
        h = (h ^ b) * 1099511628211ull;
    // Folds the high bits into the low ones, so both affect the choice of bucket.
    return static_cast<size_t>(h ^ (h >> 29));
}

PositionGroups::PositionGroups(std::vector<PrimitiveLock>& locks)
{
    for (PrimitiveLock& lock : locks)
        for (int32_t i = 0; i < lock.vertexCount; ++i)
        {
            Key key;
            // The key is a copy of the position, so a vertex moved later stays in its first group.
            if (MakeKey(lock.vertices[i].position, &key))
                groups_[key].push_back(&lock.vertices[i]);
        }
}

const std::vector<MeshVertex*>& PositionGroups::At(const float position[3]) const
{
    Key key;
    if (!MakeKey(position, &key))
        return none_;
    auto found = groups_.find(key);
    return found != groups_.end() ? found->second : none_;
}

void NormalizeInPlace(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Avoids dividing by zero. As a normal case, (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    if (length == 0.0f)
        return;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}
