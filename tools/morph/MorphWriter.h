#pragma once

// Writes the game's vertex-animated morphs: morph files (".qmf", version 1.1, little-endian,
// names at their full 256 bytes) and morph scripts (".mph", CR LF lines) that take their key
// frames from the visuals of a model file (".tesk", written by the model writer).

#include "tools/model/ModelWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//! Sizes of the records of a morph file.
constexpr size_t kMorphMaterialSize = 792;
constexpr size_t kMorphTriangleSize = 100;
//! The one version the game reads.
constexpr float kMorphVersion = 1.1f;

//! A material record of a morph file. Texture names are relative to the file's folder.
struct MorphMaterial
{
    std::string name = "Material";
    std::string texture;
    std::string texture2;
    int32_t effect = 0;
    int32_t lighting = 2;
    int32_t flags = 0; //!< bit 0: two-sided
    int32_t srcBlend = 2;
    int32_t dstBlend = 1;
    int32_t texOp = 4;
};

//! One key: the key frame shown, the rate (key segments per second) of the segment that
//! starts at it, and event numbers (written by scripts only).
struct MorphKey
{
    int32_t frame = 0;
    float rate = 1.0f;
    std::vector<int32_t> events;
};

//! An animation: its name (a script's header line) and keys.
struct MorphAnimationKeys
{
    std::string name;
    std::vector<MorphKey> keys;
};

//! A whole morph file.
struct MorphFile
{
    //! Every key frame: the position of each triangle corner, in triangle order. The vector
    //! count written is the first frame's size.
    std::vector<std::vector<Vector3>> frames;
    std::vector<MorphAnimationKeys> animations;
    float version = kMorphVersion;
    std::string name;
    std::array<float, 9> orientation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vector3 position;
    Vector3 scale{1, 1, 1};
    std::vector<MorphMaterial> materials;
    std::vector<ModelFace> triangles;

    std::vector<uint8_t> Bytes() const;
    //! False when it could not be written.
    bool Save(const std::string& path) const;
};

//! Byte offsets of a morph file's count fields as Bytes writes them, for callers that patch
//! them into broken files.
struct MorphFileLayout
{
    size_t frameCount = 0;
    size_t vectorCount = 0;
    size_t animationCount = 0;
    std::vector<size_t> keyCounts; //!< one per animation
    size_t version = 0;
    size_t materialCount = 0;
    size_t triangleCount = 0;
    size_t firstTriangle = 0;
};
MorphFileLayout LayoutOf(const MorphFile& file);

//! A morph script: the model file's path as the game opens it, one line per key frame (one
//! or two names, the last naming a visual of the model; the first line is the base frame),
//! the sound lines and the animations.
struct MorphScript
{
    std::string model;
    std::vector<std::string> frames;
    std::vector<std::string> sounds;
    std::vector<MorphAnimationKeys> animations;

    //! The script's text, each line ended by CR LF.
    std::string Text() const;
    bool Save(const std::string& path) const;
};
