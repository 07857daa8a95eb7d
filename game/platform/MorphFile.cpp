// Reading a morph file (".qmf"): key frames and animations, then the visual record of a model
// file without its user text. Every count is checked against the bytes left before anything
// is made for it.
#include "game/platform/qMorph.h"

#include "core/BinaryReader.h"
#include "core/TeskError.h"
#include "model/DataPath.h"
#include "pack/PackFile.h"
#include "platform/os/Path.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr size_t kTextSize = 256;
constexpr size_t kVectorSize = 12;
constexpr size_t kKeySize = 8;
// Three texts and six 4-byte values, 792 bytes, matching what ReadMaterial takes; the two must
// change together.
constexpr size_t kMaterialSize = 3 * kTextSize + 6 * 4;
// Three corners of 32 bytes (position 12, colour 4, two texture coordinate pairs of 8 each), then
// the material index: 100 bytes.
constexpr size_t kTriangleSize = 3 * 32 + 4;
constexpr size_t kTriangleMaterialOffset = 3 * 32;
constexpr int32_t kAlphaFormat = kFormatARGB4444;
constexpr int32_t kPlainFormat = kFormatRGB565;

//! Textures of a material that is not (yet) a mesh's, released with it.
struct MaterialFree
{
    // Each material holds its own reference to a texture, even a shared one, so releasing both
    // here is right however many materials use the same picture.
    void operator()(qMaterial* material) const
    {
        for (qBitmap* texture : {material->texture, material->texture2})
            if (texture != nullptr)
                texture->Release();
        delete material;
    }
};
using MaterialHolder = std::unique_ptr<qMaterial, MaterialFree>;

// Reads one file in a single forward pass, with the order of the reads fixed by the file's layout.
// The bytes, path and device are borrowed and must outlive the object. Materials stay in holders
// until the mesh takes them, so a throw at any step frees what was loaded.
class MorphFileReading
{
public:
    MorphFileReading(qDevice* device, const std::vector<uint8_t>& bytes, const char* path)
        : device(device), in(bytes.data(), bytes.size(), path), path(path), folder(SplitPath(path).folder)
    {
    }

    //! Fills everything but the mesh's normals and bounds.
    void Read(std::unique_ptr<qMesh>& mesh, MorphKeyData& keys, int32_t& frameCount, int32_t& vectorCount,
              char (&name)[qFrame::kNameSize], Matrix3& orientation, Vector3& position, Vector3& scale)
    {
        frameCount = Count("the frame count");
        vectorCount = Count("the vector count");
        // Both counts are widened to 64 bits before multiplying, as their product can pass 32
        // bits. 10 frames of 300 vectors need 3000 records, or 36000 bytes.
        Need(static_cast<uint64_t>(frameCount) * static_cast<uint64_t>(vectorCount), kVectorSize, "the key frames");
        keys.frames.resize(static_cast<size_t>(frameCount) * static_cast<size_t>(vectorCount));
        for (Vector3& v : keys.frames)
            v = ReadVector("the key frames");

        const int32_t animationCount = Count("the animation count");
        // The least an animation can take is its 4-byte key count, so this only bounds the resize;
        // ReadAnimation checks the keys themselves.
        Need(static_cast<uint64_t>(animationCount), 4, "the animations");
        keys.animations.resize(static_cast<size_t>(animationCount));
        for (int32_t a = 0; a < animationCount; ++a)
            ReadAnimation(keys.animations[static_cast<size_t>(a)], a, frameCount);

        // The version is stored after the animations, so it cannot be tested sooner; a file of
        // another layout may already have been refused by one of the checks above.
        if (in.F32("the version") != qMorph::kFileVersion)
            throw TeskError("Incorrect file version");
        in.Text(name, kTextSize, "the name");
        for (float& value : orientation.m)
            value = in.F32("the orientation");
        position = ReadVector("the position");
        scale = ReadVector("the scale");

        const int32_t materialCount = Count("the material count");
        Need(static_cast<uint64_t>(materialCount), kMaterialSize, "the materials");
        for (int32_t m = 0; m < materialCount; ++m)
            ReadMaterial();

        const int32_t triangleCount = Count("the triangle count");
        Need(static_cast<uint64_t>(triangleCount), kTriangleSize, "the triangles");
        // A key frame holds one position per triangle corner, with no sharing between triangles:
        // 100 triangles require exactly 300 vectors.
        if (static_cast<int64_t>(triangleCount) * 3 != vectorCount)
            throw TeskError("Can't load %s: its key frames hold %d positions, but its %d triangles have %lld corners",
                            path, vectorCount, triangleCount, static_cast<long long>(triangleCount) * 3);
        CheckMaterialIndexes(triangleCount, materialCount);
        mesh = ReadTriangles(triangleCount);
    }

private:
    qDevice* device;
    BinaryReader in;
    const char* path;
    std::string folder;
    std::vector<MaterialHolder> materials;
    std::vector<int32_t> users;
    //! The textures this file loaded, by the path they were loaded from.
    std::vector<std::pair<std::string, qBitmap*>> textures;

    int32_t Count(const char* what)
    {
        const int32_t count = in.I32(what);
        if (count < 0)
            throw TeskError("Can't load %s: %s is negative (%d)", path, what, count);
        return count;
    }

    //! Throws unless count records of size bytes remain.
    void Need(uint64_t count, size_t size, const char* what) const
    {
        // Dividing the bytes left, instead of multiplying the count, cannot overflow. With 100
        // bytes left and 12-byte records, 8 pass and 9 throw.
        if (count > in.Remaining() / size)
            throw TeskError("Can't load %s: the file ends inside %s (%llu of %zu bytes each at byte %zu, %zu left)",
                            path, what, static_cast<unsigned long long>(count), size, in.Position(), in.Remaining());
    }

    Vector3 ReadVector(const char* what)
    {
        Vector3 v;
        v.x = in.F32(what);
        v.y = in.F32(what);
        v.z = in.F32(what);
        return v;
    }

    void ReadAnimation(MorphAnimation& animation, int32_t index, int32_t frameCount)
    {
        const int32_t keyCount = Count("a key count");
        if (keyCount == 0)
            throw TeskError("Can't load %s: animation %d has no keys", path, index);
        Need(static_cast<uint64_t>(keyCount), kKeySize, "an animation's keys");
        animation.keyCount = keyCount;
        animation.keys.resize(static_cast<size_t>(keyCount));
        animation.rates.resize(static_cast<size_t>(keyCount));
        // The events are not in the file; they are only sized to match the keys.
        animation.events.resize(static_cast<size_t>(keyCount));
        for (int32_t k = 0; k < keyCount; ++k)
        {
            const int32_t frame = in.I32("an animation's keys");
            // Frames are numbered from 0, so with 5 frames a key may name 0 to 4. In a file
            // without frames any key is refused.
            if (frame < 0 || frame >= frameCount)
                throw TeskError("Can't load %s: key %d of animation %d names frame %d, but there are %d", path, k,
                                index, frame, frameCount);
            animation.keys[static_cast<size_t>(k)] = frame;
        }
        // The rates follow as a block of their own after all the frame numbers, not paired with
        // them.
        for (float& rate : animation.rates)
            rate = in.F32("an animation's rates");
    }

    void ReadMaterial()
    {
        // The holder owns the material from the start, so if the second texture fails, the first
        // is released with it.
        MaterialHolder material(new qMaterial);
        in.Text(material->name, kTextSize, "a material's name");
        char first[kTextSize];
        char second[kTextSize];
        in.Text(first, kTextSize, "a material's texture");
        in.Text(second, kTextSize, "a material's second texture");
        bool alpha = false;
        if (first[0] != '\0')
        {
            material->texture = Texture(first);
            const int32_t format = material->texture->GetFormat() & 0xFF;
            // Only the first texture decides about alpha; the second has no say in the blending.
            alpha = FormatHasAlpha(format) || (material->texture->GetFlags() & kBitmapHasAlpha) != 0;
        }
        if (second[0] != '\0')
            material->texture2 = Texture(second);
        material->effectIndex = in.I32("a material's effect");
        material->lighting = in.I32("a material's lighting");
        // Every flag bit but the two-sided one is dropped.
        material->flags = in.I32("a material's flags") & kMaterialTwoSided;
        material->srcBlend = in.I32("a material's blend");
        material->dstBlend = in.I32("a material's blend");
        // This comes after the file's blend factors are read, so that the preset has the last word
        // for a texture with alpha.
        if (alpha)
            material->SetBlendPreset(13);
        material->texOp = in.I32("a material's texture operation");
        materials.push_back(std::move(material));
        users.push_back(0);
    }

    //! A texture this file already loaded from the path (letter case aside), shared, or a
    //! new one loaded from it.
    qBitmap* Texture(const char* fileName)
    {
        const std::string texturePath = DataFilePath(folder + fileName);
        // The list owns nothing: the first reference went to the material that caused the load,
        // and each later use adds one. The pointers stay valid because every finished material is
        // held until the triangles are read. Names such as Fur.tga and fur.TGA share one texture.
        for (const auto& [loadedPath, texture] : textures)
            if (strcasecmp(loadedPath.c_str(), texturePath.c_str()) == 0)
                return texture->AddRef();

        qBitmap* texture = nullptr;
        device->CreateTexture(&texture);
        if (texture->Load(texturePath.c_str(), 0, 0) < 0)
            throw Failed(texture, "Error loading texture %s : %s", texturePath);
        const auto code = static_cast<int8_t>(texture->GetFormat() & 0xFF);
        const bool kept = (code >= kFormatRGB565 && code <= kAlphaFormat) ||
                          (code >= kFormatBC1 && code <= kFormatBC3) || code == kFormatA8;
        // Formats in the kept ranges stay as loaded. Of the others, ARGB32 goes to 4444 to keep
        // its alpha and the rest to 565.
        if (!kept && texture->Reformat(code == kFormatARGB32 ? kAlphaFormat : kPlainFormat) < 0)
            throw Failed(texture, "Error reformatting texture %s : %s", texturePath);
        textures.emplace_back(texturePath, texture);
        return texture;
    }

    //! The error of a texture that failed, formatted before the texture is released.
    static TeskError Failed(qBitmap* texture, const char* format, const std::string& texturePath)
    {
        const char* reason = texture->GetErrorString(0);
        TeskError error(format, texturePath.c_str(), reason != nullptr ? reason : "");
        texture->Release();
        return error;
    }

    //! Every triangle must name one of the materials; checked before any triangle is built.
    void CheckMaterialIndexes(int32_t triangleCount, int32_t materialCount)
    {
        // A copy of the reader walks ahead, so the real one still stands at the first triangle
        // afterwards. ReadTriangles relies on this pass when it indexes the materials without a
        // check.
        BinaryReader triangles = in;
        for (int32_t t = 0; t < triangleCount; ++t)
        {
            triangles.Skip(kTriangleMaterialOffset, "a triangle");
            const int32_t material = triangles.I32("a triangle's material");
            if (material < 0 || material >= materialCount)
                throw TeskError("Can't load %s: triangle %d uses material %d, but there are %d", path, t, material,
                                materialCount);
        }
    }

    std::unique_ptr<qMesh> ReadTriangles(int32_t triangleCount)
    {
        auto mesh = std::make_unique<qMesh>(triangleCount);
        std::vector<size_t> indexes(static_cast<size_t>(triangleCount));
        for (int32_t t = 0; t < triangleCount; ++t)
        {
            MeshVertex* corners = mesh->primitives[t].AllocVertices(3, kTriangleList);
            for (int corner = 0; corner < 3; ++corner)
            {
                MeshVertex& vertex = corners[corner];
                for (float& value : vertex.position)
                    value = in.F32("a triangle");
                vertex.diffuse = in.U32("a triangle");
                for (float& value : vertex.uv0)
                    value = in.F32("a triangle");
                for (float& value : vertex.uv1)
                    value = in.F32("a triangle");
            }
            // The index is only noted here. Were the material given to the primitive now, a later
            // read that throws would leave it with both the holder and the mesh.
            indexes[static_cast<size_t>(t)] = static_cast<size_t>(in.I32("a triangle's material"));
        }
        // Nothing can fail from here: the mesh takes the materials its triangles use, and the
        // others go with their textures.
        for (int32_t t = 0; t < triangleCount; ++t)
        {
            const size_t index = indexes[static_cast<size_t>(t)];
            mesh->primitives[t].material = materials[index].get();
            ++users[index];
        }
        // A material used by several triangles is let go by its holder once. One with no users
        // stays in its holder and is freed with the reading object.
        for (size_t m = 0; m < materials.size(); ++m)
            if (users[m] > 0)
                (void)materials[m].release();
        return mesh;
    }
};
} // namespace

void qMorph::Load(qDevice* device, const char* path, float loadScale)
{
    PackSetExtension(".za");
    PackFile* file = PackOpen(path, "rb");
    if (file == nullptr)
        throw TeskError("Error opening %s.", path);
    // The whole file is in memory and closed before parsing, so an error thrown by the reading
    // leaves no file open.
    const std::vector<uint8_t> bytes = PackReadAll(file);
    PackClose(file);

    Loaded loaded;
    loaded.keys = std::make_shared<MorphKeyData>();
    MorphFileReading(device, bytes, path)
        .Read(loaded.mesh, *loaded.keys, loaded.frameCount, loaded.vectorCount, loaded.name, loaded.orientation,
              loaded.position, loaded.scale);
    // The mesh and the key frames must be scaled alike, or the animated positions would no longer
    // match the mesh: at 0.5 a key position of 10 becomes 5. The record's own position and scale
    // stay as read.
    if (loadScale != 1.0f)
    {
        loaded.mesh->Scale(loadScale);
        for (Vector3& v : loaded.keys->frames)
            v *= loadScale;
    }
    // Everything is collected in a local until here, so a load that throws earlier has not touched
    // this object.
    Adopt(loaded);
}
