#pragma once

#include "platform/anim/AnimMath.h"
#include "platform/anim/Model.h"

#include <vector>

namespace anim
{

//! Where a ray passes through one mesh group.
struct Intersection
{
    Vec3 entry;         //!< the first point where the ray meets the group's triangles
    Vec3 exit;          //!< the last one (the entry again when it meets only one)
    float distance = 0; //!< from the ray's origin to the entry
    int group = 0;
    int part = 0; //!< the group's hit part id
};

//! Intersections of the ray (origin, direction; direction need not be of length 1) with the
//! triangles of each group, either side facing, ahead of the origin: one per group struck,
//! nearest first. positions and bounds hold each group's placed vertices and their box.
std::vector<Intersection> IntersectGroups(const Model& model, const std::vector<std::vector<float>>& positions,
                                          const std::vector<Bounds>& bounds, Vec3 origin, Vec3 direction);

} // namespace anim
