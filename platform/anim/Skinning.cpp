/*
 * Carries a pose from local transforms to placed vertices in two stages. NodeMatrices must run
 * first, since PlaceVertices reads the model-space matrices it fills. The caller owns the output
 * arrays and can pass them again for the next pose, as they are sized here each time.
 */
#include "platform/anim/Skinning.h"

namespace anim
{

void Skinning::NodeMatrices(const Model& model, const std::vector<Transform>& locals, std::vector<Affine>& matrices)
{
    matrices.resize(model.nodes.size());
    // nodeOrder has to list a parent before its children, because a child multiplies by the
    // parent's finished matrix. A negative parent marks a root.
    for (int node : model.nodeOrder)
    {
        const Affine local = ToAffine(locals[static_cast<size_t>(node)]);
        const int parent = model.nodes[static_cast<size_t>(node)].parent;
        matrices[static_cast<size_t>(node)] = parent < 0 ? local : matrices[static_cast<size_t>(parent)] * local;
    }
}

void Skinning::PlaceVertices(const Model& model, const std::vector<Affine>& matrices,
                             std::vector<std::vector<float>>& positions, std::vector<std::vector<float>>& normals,
                             std::vector<Bounds>& bounds, std::vector<std::vector<Affine>>& skinMatrices)
{
    skinMatrices.resize(model.skins.size());
    for (size_t s = 0; s < model.skins.size(); ++s)
    {
        const Model::Skin& skin = model.skins[s];
        skinMatrices[s].resize(skin.jointNodes.size());
        // The inverse bind matrix takes a vertex into the joint's own space and the node matrix
        // takes it to the posed place. Doing this once per skin saves repeating it for each
        // vertex.
        for (size_t j = 0; j < skin.jointNodes.size(); ++j)
            skinMatrices[s][j] = matrices[static_cast<size_t>(skin.jointNodes[j])] * skin.inverseBind[j];
    }

    positions.resize(model.groups.size());
    normals.resize(model.groups.size());
    // Assigned rather than resized, so boxes left from the last pose start empty; Add would
    // otherwise only widen them.
    bounds.assign(model.groups.size(), Bounds{});
    for (size_t g = 0; g < model.groups.size(); ++g)
    {
        const Model::Group& group = model.groups[g];
        const size_t count = group.positions.size() / 3;
        std::vector<float>& outPositions = positions[g];
        std::vector<float>& outNormals = normals[g];
        outPositions.resize(count * 3);
        outNormals.resize(count * 3);
        Bounds& box = bounds[g];
        for (size_t v = 0; v < count; ++v)
        {
            const Vec3 p{group.positions[v * 3], group.positions[v * 3 + 1], group.positions[v * 3 + 2]};
            const Vec3 n{group.normals[v * 3], group.normals[v * 3 + 1], group.normals[v * 3 + 2]};
            Vec3 placed, turned;
            // A group without a skin moves rigidly with its node.
            if (group.skin < 0)
            {
                const Affine& m = matrices[static_cast<size_t>(group.node)];
                placed = m.Point(p);
                turned = m.Direction(n);
            }
            else
            {
                const std::vector<Affine>& joints = skinMatrices[static_cast<size_t>(group.skin)];
                // Up to four joints pull on a vertex: weights 0.75 and 0.25 placing it at x 4 and
                // 8 give 5. The weights are not rescaled here, so they must sum to 1.
                for (size_t k = 0; k < 4; ++k)
                {
                    const float w = group.weights[v * 4 + k];
                    if (w == 0)
                        continue;
                    const Affine& m = joints[group.joints[v * 4 + k]];
                    placed = placed + m.Point(p) * w;
                    turned = turned + m.Direction(n) * w;
                }
            }
            // Blending and scaled matrices change a normal's length.
            turned = Normalized(turned);
            outPositions[v * 3] = placed.x, outPositions[v * 3 + 1] = placed.y, outPositions[v * 3 + 2] = placed.z;
            outNormals[v * 3] = turned.x, outNormals[v * 3 + 1] = turned.y, outNormals[v * 3 + 2] = turned.z;
            box.Add(placed);
        }
    }
}

} // namespace anim
