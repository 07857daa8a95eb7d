#pragma once

#include "platform/anim/AnimMath.h"
#include "platform/anim/Model.h"

#include <vector>

namespace anim
{

//! Places a model's vertices for a pose: node matrices from local transforms, then every
//! group's vertices and normals through its skin or its node.
class Skinning
{
public:
    //! Model-space matrices of every node, from every node's local transform.
    static void NodeMatrices(const Model& model, const std::vector<Transform>& locals, std::vector<Affine>& matrices);

    //! Vertices of every group for the node matrices. positions and normals get one array a
    //! group; bounds one box a group. skinMatrices is scratch space.
    static void PlaceVertices(const Model& model, const std::vector<Affine>& matrices,
                              std::vector<std::vector<float>>& positions, std::vector<std::vector<float>>& normals,
                              std::vector<Bounds>& bounds, std::vector<std::vector<Affine>>& skinMatrices);
};

} // namespace anim
