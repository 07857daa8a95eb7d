#pragma once

// The engine reads model files (".tesk", version 1.1) but has no writer of its own; this one
// writes them for the tests and the demo data. Every field is written little-endian at its
// place in the record, text fields at their full width.

#include "core/Vector2.h"
#include "core/Vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BinaryWriter;

//! Sizes of the records of a model file.
constexpr size_t kModelHeaderSize = 8;
constexpr size_t kModelTextSize = 256;
constexpr size_t kModelMaterialSize = 792;
constexpr size_t kModelFaceSize = 100;
//! The one version the loader accepts.
constexpr float kModelVersion = 1.1f;

//! One corner of a face: position, diffuse colour (0xAARRGGBB) and two texture coordinate sets.
struct ModelCorner
{
    Vector3 position;
    uint32_t color = 0xFFFFFFFF;
    Vector2 uv0;
    Vector2 uv1;
};

//! A triangle and the index of its material in the visual's list.
struct ModelFace
{
    ModelCorner corners[3];
    int32_t material = 0;
};

//! A material record. Texture names are relative to the folders the loader searches.
struct ModelMaterial
{
    std::string name = "Material";
    std::string texture;
    std::string texture2;
    uint32_t color = 0xFFFFFFFF;
    int32_t lighting = 2; //!< stored, though the loader always lights the material
    int32_t flags = 0;    //!< bit 0: two-sided
    int32_t srcBlend = 2;
    int32_t dstBlend = 1;
    int32_t texOp = 4;
};

//! One visual of a model file: a named frame with its transform, materials and faces.
struct ModelVisual
{
    std::string name;
    std::string userText;
    std::array<float, 9> orientation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vector3 position;
    Vector3 scale{1, 1, 1};
    std::vector<ModelMaterial> materials;
    std::vector<ModelFace> faces;

    //! Appends the material and returns its index.
    int32_t AddMaterial(ModelMaterial material);
    //! Appends one face.
    void AddTriangle(const ModelCorner& a, const ModelCorner& b, const ModelCorner& c, int32_t material);
    //! Two faces covering the quad a, b, c, d, given clockwise as seen from its front side
    //! (top left, top right, bottom right, bottom left). Both texture sets run over the
    //! quad: uv0 from (0, 0) to repeat, uv1 from (0, 0) to (1, 1).
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, int32_t material,
                 uint32_t color = 0xFFFFFFFF, Vector2 repeat = {1, 1});
};

//! A whole model file.
struct ModelFile
{
    float version = kModelVersion;
    std::vector<ModelVisual> visuals;

    //! The file's bytes.
    std::vector<uint8_t> Bytes() const;
    //! Writes the file; an existing file is replaced only once the new one is complete.
    //! False when it could not be written.
    bool Save(const std::string& path) const;
    //! Every texture file name the materials use, once each, in the order of first use.
    std::vector<std::string> TextureNames() const;
};

//! The face's 100-byte record: three corners and the material index.
void WriteFace(BinaryWriter& out, const ModelFace& face);

//! Writes the bytes to path; an existing file is replaced only once the new one is complete.
//! False when it could not be written.
bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes);

//! Byte offsets of the fields of one visual record within a file's bytes, for callers
//! that need to find or patch a field.
struct ModelVisualLayout
{
    size_t start = 0;
    size_t userTextLength = 0;
    size_t materialCount = 0;
    size_t firstMaterial = 0;
    size_t faceCount = 0;
    size_t firstFace = 0;
    size_t end = 0;
};

//! The layout of each visual of the file as Bytes writes it.
std::vector<ModelVisualLayout> LayoutOf(const ModelFile& file);
