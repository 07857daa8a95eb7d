#pragma once

// Simple models for the tests and the demo data: boxes, trees, rocks and a cabin, with
// textured materials and both texture coordinate sets. Faces are wound so that their front
// side, (b - a) × (c - a), points out of the shape. Objects stand on the origin (y = 0 is
// the ground).

#include "tools/model/ModelWriter.h"

#include <cstdint>
#include <string>

//! Texture file names the shapes use.
namespace ModelTextures
{
inline constexpr const char* kBark = "bark.tga";
inline constexpr const char* kLeaves = "leaves.tga"; //!< has alpha
inline constexpr const char* kRock = "rock.tga";
inline constexpr const char* kLogs = "logs.tga";
inline constexpr const char* kRoof = "roof.tga";
inline constexpr const char* kDoor = "door.tga";
inline constexpr const char* kStone = "stone.tga";
inline constexpr const char* kShade = "shade.tga"; //!< second texture set: soft baked shade
} // namespace ModelTextures

//! A material with the default settings and the textures named (empty for none).
ModelMaterial TexturedMaterial(const std::string& name, const std::string& texture, const std::string& texture2 = "");

//! Adds the six outward faces of the box from minimum to maximum, each with the whole texture.
void AddBox(ModelVisual& visual, const Vector3& minimum, const Vector3& maximum, int32_t material,
            uint32_t color = 0xFFFFFFFF);

//! A box standing on the origin: x and z centred, y from 0 to size.y, one material.
ModelVisual BoxModel(const std::string& name, const Vector3& size, const ModelMaterial& material);

//! A tree of the given height: a six-sided trunk (bark, with the shade set as second
//! texture) and a two-sided crown of two cones (leaves, alpha-blended).
ModelVisual TreeModel(const std::string& name, float height);

//! A rough rock of about the given radius, slightly sunk into the ground; seed varies its shape.
ModelVisual RockModel(const std::string& name, float radius, uint32_t seed);

//! An arrow 30 long and 0.4 thick without texture, its tip at the origin and its shaft
//! along -z (the game draws it at a tenth of that size, flying along +z).
ModelVisual ArrowModel(const std::string& name);

//! A log cabin 4 wide (x), 3 deep (z) and 3.6 high: walls and gables (logs with the shade
//! set), a roof, a door on the -z side and a stone chimney.
ModelVisual CabinModel(const std::string& name);
