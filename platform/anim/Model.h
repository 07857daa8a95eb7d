#pragma once

#include "platform/anim/AnimMath.h"
#include "platform/anim/Clip.h"
#include "platform/anim/FileAccess.h"
#include "platform/anim/Picture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace anim
{

//! A named bone of a skeleton and its bind pose relative to its parent.
struct Bone
{
    std::string name;
    int parent = -1; //!< bone index, -1 for a root
    Transform bind;
};

struct Material
{
    std::string name;
    float diffuse[3] = {1, 1, 1};
    int picture = -1; //!< index into the model's pictures, -1 for none
};

//! What a mesh group hands to drawing: arrays the layer keeps (xyz a vertex for positions
//! and normals, uv for texture coordinates), triangles as 16-bit indices, wound as the
//! engine draws front faces.
struct DrawState
{
    const float* positions = nullptr;
    const float* normals = nullptr;
    const float* uvs = nullptr;
    int vertexCount = 0;
    const uint16_t* indices = nullptr;
    int indexCount = 0;
    int material = -1;
    int part = 0; //!< the hit part id of the group's node
};

//! An axis-aligned box; empty (minimum above maximum) when it holds no point.
struct Bounds
{
    Vec3 minimum{3.4e38f, 3.4e38f, 3.4e38f};
    Vec3 maximum{-3.4e38f, -3.4e38f, -3.4e38f};

    bool Empty() const { return minimum.x > maximum.x; }
    void Add(Vec3 p);
};

//! The most vertices a mesh group may have: its triangles are drawn with 16-bit indices.
constexpr size_t kMaxGroupVertices = 65535;

//! An animated model read from a glTF binary file: a skeleton of named bones (the nodes
//! without a mesh, in file order) with its bind pose, mesh groups (one per primitive of a
//! node's mesh) skinned to up to four bones a vertex or fixed to their node, materials with
//! their pictures, and the file's first animation. Files hold the engine's axes (y up) and
//! winding; nothing is converted. A model is read-only once loaded and is shared by every
//! sequence that poses it.
class Model
{
public:
    //! Reads the file StoredFileName(name) through access. Null, with why in error, when it
    //! cannot be read or anything in it is broken.
    static std::shared_ptr<const Model> Open(const FileAccess& access, const std::string& name, std::string& error);
    static std::shared_ptr<const Model> FromBytes(const uint8_t* bytes, size_t size, std::string& error);

    int BoneCount() const { return static_cast<int>(bones.size()); }
    //! The first bone of that name, -1 when there is none.
    int BoneIndex(const std::string& name) const;
    const Bone& GetBone(int bone) const { return bones[static_cast<size_t>(bone)]; }

    int GroupCount() const { return static_cast<int>(groups.size()); }
    //! Group g in the bind pose.
    DrawState RestState(int group) const;
    //! The box around every vertex in the bind pose.
    const Bounds& RestBounds() const { return restBounds; }

    const std::vector<Material>& Materials() const { return materials; }
    const std::vector<Picture>& Pictures() const { return pictures; }
    //! The file's first animation (an empty clip when it has none).
    const std::shared_ptr<const Clip>& OwnClip() const { return ownClip; }

private:
    friend class ModelReader;
    friend class Sequence;
    friend class Skinning;

    //! Every node of the file; bones are the nodes without a mesh.
    struct Node
    {
        std::string name;
        int parent = -1;
        int bone = -1; //!< bone index, -1 for a node with a mesh
        Transform bind;
    };
    struct Skin
    {
        std::vector<int> jointNodes;
        std::vector<Affine> inverseBind;
    };
    //! One primitive: its vertices as the file holds them and how they follow the pose.
    struct Group
    {
        int node = 0;
        int skin = -1; //!< -1: the vertices follow the node rigidly
        int material = -1;
        int part = 0;
        std::vector<float> positions, normals, uvs;
        std::vector<uint16_t> indices;
        std::vector<uint16_t> joints; //!< four skin joints a vertex
        std::vector<float> weights;   //!< four weights a vertex, summing to 1
        std::vector<float> restPositions, restNormals;
    };

    std::vector<Node> nodes;
    std::vector<int> nodeOrder; //!< parents before children
    std::vector<int> boneNodes; //!< node of each bone
    std::vector<Bone> bones;
    std::unordered_map<std::string, int> boneByName;
    std::vector<Skin> skins;
    std::vector<Group> groups;
    std::vector<Material> materials;
    std::vector<Picture> pictures;
    std::shared_ptr<const Clip> ownClip;
    Bounds restBounds;
};

} // namespace anim
