/*
 * Builds a model in memory and turns it into the bytes of a model file. Faces refer to materials
 * by the index AddMaterial returns, so a material is added before the faces that use it and must
 * keep its place in the list. Bytes writes one record after another, and Save passes the result to
 * SaveBytes, which the morph writers share. LayoutOf repeats the same arithmetic without writing,
 * so a change to a record's fields has to be made in both.
 */
#include "tools/model/ModelWriter.h"

#include "core/BinaryWriter.h"

#include <algorithm>
#include <cstdio>

int32_t ModelVisual::AddMaterial(ModelMaterial material)
{
    materials.push_back(std::move(material));
    return static_cast<int32_t>(materials.size() - 1);
}

void ModelVisual::AddTriangle(const ModelCorner& a, const ModelCorner& b, const ModelCorner& c, int32_t material)
{
    faces.push_back(ModelFace{{a, b, c}, material});
}

void ModelVisual::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, int32_t material,
                          uint32_t color, Vector2 repeat)
{
    // With repeat (2, 3) the corners get uv0 (0, 0), (2, 0), (2, 3) and (0, 3), while uv1 still
    // ends at (1, 1).
    const ModelCorner ca{a, color, {0, 0}, {0, 0}};
    const ModelCorner cb{b, color, {repeat.u, 0}, {1, 0}};
    const ModelCorner cc{c, color, {repeat.u, repeat.v}, {1, 1}};
    const ModelCorner cd{d, color, {0, repeat.v}, {0, 1}};
    // Both triangles share the diagonal from a to c and keep the quad's winding, so they face the
    // same way.
    AddTriangle(ca, cb, cc, material);
    AddTriangle(ca, cc, cd, material);
}

namespace
{
void WriteCorner(BinaryWriter& out, const ModelCorner& corner)
{
    // A corner takes 32 bytes: 12 for the position, 4 for the colour, 16 for the texture
    // coordinates. Three corners and the material index make kModelFaceSize.
    out.F32(corner.position.x);
    out.F32(corner.position.y);
    out.F32(corner.position.z);
    out.U32(corner.color);
    out.F32(corner.uv0.u);
    out.F32(corner.uv0.v);
    out.F32(corner.uv1.u);
    out.F32(corner.uv1.v);
}
} // namespace

void WriteFace(BinaryWriter& out, const ModelFace& face)
{
    for (const ModelCorner& corner : face.corners)
        WriteCorner(out, corner);
    out.I32(face.material);
}

namespace
{
void WriteMaterial(BinaryWriter& out, const ModelMaterial& material)
{
    // Three texts of 256 bytes and six 4-byte values add up to kModelMaterialSize, 792.
    out.Text(material.name.c_str(), kModelTextSize);
    out.Text(material.texture.c_str(), kModelTextSize);
    out.Text(material.texture2.c_str(), kModelTextSize);
    out.U32(material.color);
    out.I32(material.lighting);
    out.I32(material.flags);
    out.I32(material.srcBlend);
    out.I32(material.dstBlend);
    out.I32(material.texOp);
}

void WriteVisual(BinaryWriter& out, const ModelVisual& visual)
{
    out.Text(visual.name.c_str(), kModelTextSize);
    // This text has its length in front instead of a fixed width, so the offsets of everything
    // after it depend on its size.
    out.I32(static_cast<int32_t>(visual.userText.size()));
    out.Bytes(visual.userText.data(), visual.userText.size());
    for (float value : visual.orientation)
        out.F32(value);
    for (const Vector3* v : {&visual.position, &visual.scale})
    {
        out.F32(v->x);
        out.F32(v->y);
        out.F32(v->z);
    }
    out.I32(static_cast<int32_t>(visual.materials.size()));
    for (const ModelMaterial& material : visual.materials)
        WriteMaterial(out, material);
    out.I32(static_cast<int32_t>(visual.faces.size()));
    for (const ModelFace& face : visual.faces)
        WriteFace(out, face);
}
} // namespace

std::vector<uint8_t> ModelFile::Bytes() const
{
    BinaryWriter out;
    out.F32(version);
    out.I32(static_cast<int32_t>(visuals.size()));
    for (const ModelVisual& visual : visuals)
        WriteVisual(out, visual);
    return out.Data();
}

bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered data and can fail too. It stands first in the condition so that the
    // file is closed even after a short write.
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ModelFile::Save(const std::string& path) const
{
    return SaveBytes(path, Bytes());
}

std::vector<std::string> ModelFile::TextureNames() const
{
    std::vector<std::string> names;
    for (const ModelVisual& visual : visuals)
        for (const ModelMaterial& material : visual.materials)
            for (const std::string* name : {&material.texture, &material.texture2})
                if (!name->empty() && std::find(names.begin(), names.end(), *name) == names.end())
                    names.push_back(*name);
    return names;
}

std::vector<ModelVisualLayout> LayoutOf(const ModelFile& file)
{
    std::vector<ModelVisualLayout> layouts;
    size_t at = kModelHeaderSize;
    for (const ModelVisual& visual : file.visuals)
    {
        ModelVisualLayout layout;
        layout.start = at;
        layout.userTextLength = at + kModelTextSize;
        // The 36 bytes are the orientation, each 12 a vector. For a first visual with no user text
        // and one material: start 8, userTextLength 264, materialCount 328, firstMaterial 332,
        // faceCount 1124, firstFace 1128.
        layout.materialCount = layout.userTextLength + 4 + visual.userText.size() + 36 + 12 + 12;
        layout.firstMaterial = layout.materialCount + 4;
        layout.faceCount = layout.firstMaterial + visual.materials.size() * kModelMaterialSize;
        layout.firstFace = layout.faceCount + 4;
        layout.end = layout.firstFace + visual.faces.size() * kModelFaceSize;
        at = layout.end;
        layouts.push_back(layout);
    }
    return layouts;
}
