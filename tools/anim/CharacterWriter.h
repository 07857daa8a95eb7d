#pragma once

// Writes animated characters as glTF binary files (".glb"), as the animated-model layer
// reads them: a skeleton of named bones, a box for each bone that has one (a mesh node of
// its own, skinned to its bone, with the bone's index as its "part"), materials with
// pictures, and clips. Axes as the engine's (y up, z forward); faces are wound so that
// (b - a) × (c - a) points out of the box. Every run writes the same bytes.

#include <tiny_gltf.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CharacterBone
{
    std::string name;
    int parent = -1;
    std::array<float, 3> offset{};             //!< bind translation from the parent
    std::array<float, 4> rotation{0, 0, 0, 1}; //!< bind rotation (x, y, z, w) relative to the parent
    //! The box runs from the bone's origin to tip (in the bone's own axes at bind), thickness
    //! across; none when thickness is 0. Its vertices at the tip are weighted half to this
    //! bone and half to tipBone when that is set, the others wholly to this bone.
    std::array<float, 3> tip{};
    float thickness = 0;
    int tipBone = -1;
    int material = 0;
};

struct CharacterMaterial
{
    std::string name;
    std::array<float, 3> color{1, 1, 1};
    //! The picture's name; empty for a material without one.
    std::string picture;
    bool pictureAlpha = false;
    //! When set, the picture is this file instead of pixels in the model.
    std::string pictureFile;
};

enum class KeyPath
{
    Translation,
    Rotation,
    Scale
};
enum class KeyInterpolation
{
    Step,
    Linear,
    CubicSpline
};

//! Keys of one channel: times, and per key 3 values (4 for rotations); cubic splines give
//! in-tangent, value and out-tangent per key.
struct CharacterChannel
{
    std::string bone;
    KeyPath path = KeyPath::Rotation;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<float> times;
    std::vector<float> values;
};

struct CharacterClip
{
    std::string name;
    std::vector<CharacterChannel> channels;
};

struct Character
{
    std::vector<CharacterBone> bones;
    std::vector<CharacterMaterial> materials;
    //! The first is the file's own animation.
    std::vector<CharacterClip> clips;
    //! False for a file that holds only a skeleton and clips.
    bool meshes = true;

    int BoneIndex(const std::string& name) const;
};

//! The character as a glTF document; tests change it to make broken files.
tinygltf::Model BuildGltf(const Character& character);
//! The document as the bytes of a glTF binary file.
std::vector<uint8_t> SaveGlb(const tinygltf::Model& document);
//! BuildGltf, then SaveGlb.
std::vector<uint8_t> WriteCharacter(const Character& character);

//! Bind-pose model-space position of a bone.
std::array<float, 3> BindPosition(const Character& character, int bone);
