/*
 * Turns the bytes of a model file into visuals with meshes and hangs them under a parent frame.
 * Load fetches the bytes through the pack layer and LoadFromMemory is given them; both end in
 * Read, where a Reading walks them strictly front to back, so each read must consume exactly what
 * the format holds. Within a visual the materials come before the faces, because a face names its
 * material by index. The material list spans all visuals of one load, which lets later materials
 * share earlier textures, and its use counts decide at the end which materials are freed here and
 * which belong to a mesh.
 */
#include "model/TeskFile.h"

#include "core/BinaryReader.h"
#include "core/TeskError.h"
#include "model/qVisual.h"
#include "pack/PackFile.h"
#include "pack/PackPath.h"
#include "platform/os/Path.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Joined directly to a texture name with no separator added, so a value that names a folder has to
// end in one.
std::string SharedTextureDir;

namespace
{
constexpr size_t kTextSize = 256;
// Three texts of 256 bytes and six 4-byte fields: 768 + 24 = 792, the exact amount ReadMaterial
// consumes.
constexpr size_t kMaterialSize = 792;
// Three corners of 32 bytes and a 4-byte material index: 96 + 4 = 100.
constexpr size_t kFaceSize = 100;
constexpr size_t kCornerSize = 32;
constexpr size_t kFaceMaterialOffset = 96;
constexpr int32_t kLoadReformatAlpha = 10; // what a 32-bit alpha texture becomes
constexpr int32_t kLoadReformatPlain = 4;  // what a texture of an unlisted format becomes

//! Releases a material's textures and deletes it: for materials no mesh has taken.
void FreeMaterial(qMaterial* material)
{
    if (material == nullptr)
        return;
    // Gives up this material's reference only; another material that shares the texture holds one
    // of its own.
    if (material->texture != nullptr)
        material->texture->Release();
    if (material->texture2 != nullptr)
        material->texture2->Release();
    delete material;
}

struct MaterialFree
{
    void operator()(qMaterial* material) const { FreeMaterial(material); }
};
using MaterialHolder = std::unique_ptr<qMaterial, MaterialFree>;

//! Whether a texture of this format code is left as it loaded (codes as signed bytes).
bool KeepsFormat(int8_t code)
{
    // Codes of 128 and above arrive negative and so fall outside the list. Both formats that
    // textures are converted to, 4 and 10, lie inside it.
    return (code >= 4 && code <= 10) || code == 18 || code == 19 || code == 20 || code == 22;
}

std::string WithSlashes(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

//! The path as it exists on disk when only its letter case differs, else as given.
std::string OnDisk(const std::string& path)
{
    // An empty result means no match was found; keeping the given path lets a later load error
    // name the file that was asked for.
    std::string resolved = PackResolveCase(path);
    return resolved.empty() ? path : resolved;
}
} // namespace

//! One load in progress: the bytes, the folders textures are looked for in, and the
//! visual being built.
class TeskFile::Reading
{
public:
    // Keeps the name pointer without copying it, so the caller's string must outlive the load.
    Reading(TeskFile& file, qDevice* device, const uint8_t* data, size_t size, const char* name,
            const char* textureFolder)
        : file(file), device(device), in(data, size, name), name(name)
    {
        const std::string modelFolder = SplitPath(name).folder;
#if defined(TESK_DRIVER_1_31)
        // The order is the search order: the caller's folder, then the model's, then the shared
        // one. A null folder is left out, not searched as an empty prefix.
        if (textureFolder != nullptr)
            folders.push_back(textureFolder);
        folders.push_back(modelFolder);
        folders.push_back(SharedTextureDir);
#else
        // The game's build forms each path from one folder and probes nothing.
        folders.push_back(textureFolder != nullptr ? std::string(textureFolder) : modelFolder);
#endif
    }

    void ReadFile(qFrame* parent)
    {
        // Compared exactly, which works because file and constant hold the same 32-bit float; a
        // NaN differs from everything and is refused too.
        const float version = in.F32("the version");
        if (version != kTeskVersion)
            throw TeskError("Incorrect Tesk version: %s, %.3f expected %.3f", name, static_cast<double>(version),
                            static_cast<double>(kTeskVersion));
        const int32_t count = in.I32("the number of visuals");
        if (count < 0)
            throw TeskError("Can't load %s: the number of visuals is negative (%d)", name, count);
        // Set before any visual is read, so after a load that throws it still gives the file's
        // count, not the number of visuals hung.
        file.visualCount = count;
        for (int32_t i = 0; i < count; ++i)
        {
            // The holder owns the visual until the parent has it, so an error inside ReadVisual
            // frees the unfinished visual and leaves the earlier ones hanging.
            std::unique_ptr<qVisual> visual = ReadVisual(i);
            visual->SetParent(parent);
            visual.release(); // the parent's, for the caller to free
        }
    }

private:
    TeskFile& file;
    qDevice* device;
    BinaryReader in;
    const char* name;
    std::vector<std::string> folders;

    //! A count field: never negative, and its records must all lie in the file.
    int32_t ReadCount(const char* what, size_t recordSize, const char* records, int32_t visual)
    {
        const int32_t count = in.I32(what);
        if (count < 0)
            throw TeskError("Can't load %s: visual %d has a negative %s (%d)", name, visual, what, count);
        // Checked before the caller allocates or loops by the count: 3 materials, for example,
        // need 3 * 792 = 2376 bytes still to come.
        in.Need(static_cast<size_t>(count) * recordSize, records);
        return count;
    }

    std::unique_ptr<qVisual> ReadVisual(int32_t index)
    {
        auto visual = std::make_unique<qVisual>();
        in.Text(visual->name, kTextSize, "a visual's name");
        const int32_t textLength = ReadCount("user text length", 1, "a visual's user text", index);
        if (textLength > 0)
        {
            // The text has no terminator counted in its length, hence the extra byte. With a
            // length of zero no buffer is made.
            visual->userText = new char[static_cast<size_t>(textLength) + 1];
            in.Bytes(visual->userText, static_cast<size_t>(textLength), "a visual's user text");
            visual->userText[textLength] = '\0';
        }
        for (float& value : visual->orientation.m)
            value = in.F32("a visual's orientation");
        for (Vector3* v : {&visual->position, &visual->scale})
        {
            v->x = in.F32("a visual's transform");
            v->y = in.F32("a visual's transform");
            v->z = in.F32("a visual's transform");
        }

        const int32_t materialCount = ReadCount("material count", kMaterialSize, "a visual's materials", index);
        // Keeps file order, which is what the faces' indices refer to; the list in file.materials
        // runs newest first and can't be indexed by them.
        std::vector<qMatEntry*> entries;
        entries.reserve(static_cast<size_t>(materialCount));
        for (int32_t k = 0; k < materialCount; ++k)
            entries.push_back(ReadMaterial());

        const int32_t faceCount = ReadCount("face count", kFaceSize, "a visual's faces", index);
        CheckFaceMaterials(index, faceCount, materialCount);
        visual->mesh = ReadFaces(faceCount, entries);
        visual->mesh->ComputeBounds();
        return visual;
    }

    //! Every face must name one of its visual's materials; checked before any face is built.
    void CheckFaceMaterials(int32_t visual, int32_t faceCount, int32_t materialCount)
    {
        // A copy of the reader looks ahead, so the real one still stands at the first face when
        // ReadFaces starts. Each round moves the copy 96 + 4 bytes, one whole face.
        BinaryReader faces = in;
        for (int32_t f = 0; f < faceCount; ++f)
        {
            faces.Skip(kFaceMaterialOffset, "a face");
            const int32_t material = faces.I32("a face's material index");
            // With no materials every index fails here, so a visual that has faces needs at least
            // one material.
            if (material < 0 || material >= materialCount)
                throw TeskError("Can't load %s: face %d of visual %d uses material %d, but the visual has %d", name, f,
                                visual, material, materialCount);
        }
    }

    // Takes 12 bytes of position, 4 of colour and 16 of texture coordinates, 32 in all. The file
    // stores no normal, so the vertex's own is not touched.
    void ReadCorner(MeshVertex& vertex)
    {
        for (float& value : vertex.position)
            value = in.F32("a face corner");
        vertex.diffuse = in.U32("a face corner");
        vertex.uv0[0] = in.F32("a face corner");
        vertex.uv0[1] = in.F32("a face corner");
        vertex.uv1[0] = in.F32("a face corner");
        vertex.uv1[1] = in.F32("a face corner");
    }

    qMesh* ReadFaces(int32_t faceCount, const std::vector<qMatEntry*>& entries)
    {
#if defined(TESK_DRIVER_1_31)
        auto mesh = std::make_unique<qMesh>(device, faceCount);
        const VertexFormat format = MeshVertexFormat();
#else
        auto mesh = std::make_unique<qMesh>(faceCount);
#endif
        for (int32_t f = 0; f < faceCount; ++f)
        {
            MeshVertex corners[3];
            static_assert(3 * kCornerSize == kFaceMaterialOffset);
            for (MeshVertex& corner : corners)
                ReadCorner(corner);
            // Needs no range check of its own: CheckFaceMaterials has already gone through these
            // same indices.
            qMatEntry* entry = entries[static_cast<size_t>(in.I32("a face's material index"))];
#if defined(TESK_DRIVER_1_31)
            qPrimitive* primitive = nullptr;
            device->CreatePrimitive(&primitive);
            // Put into the mesh before it is filled, so the mesh frees it if a later face throws.
            mesh->primitives[f] = primitive;
            primitive->Create(kTriangleList, 3, 0, &format, 0);
            if (auto* vertices = static_cast<MeshVertex*>(primitive->LockVertices(1)))
            {
                std::memcpy(vertices, corners, sizeof(corners));
                primitive->UnlockVertices();
            }
#else
            MeshPrimitive* primitive = &mesh->primitives[f];
            std::memcpy(primitive->AllocVertices(3, kTriangleList), corners, sizeof(corners));
#endif
            primitive->material = entry->material;
            // Any count above zero tells DropUnusedMaterials that a mesh holds the material;
            // without this step it would be deleted while faces still point to it.
            ++entry->useCount;
        }
        return mesh.release();
    }

    qMatEntry* ReadMaterial()
    {
        // Holds the material while its textures load, since either load may throw; the first
        // texture is then released along with it.
        MaterialHolder material(new qMaterial);
        in.Text(material->name, kTextSize, "a material's name");
        char textureName[kTextSize];
        char texture2Name[kTextSize];
        in.Text(textureName, kTextSize, "a material's texture name");
        in.Text(texture2Name, kTextSize, "a material's second texture name");
        std::string paths[2];
        TexturePaths(textureName, texture2Name, paths);

        bool alphaBlended = false;
        if (textureName[0] != '\0')
        {
            material->texture = ObtainTexture(paths[0]);
            // Asked after ObtainTexture, so this is the format after any conversion. The second
            // texture has no say in blending.
            const int32_t format = material->texture->GetFormat() & 0xFF;
            alphaBlended = FormatHasAlpha(format) || (material->texture->GetFlags() & kBitmapHasAlpha) != 0;
        }
        if (texture2Name[0] != '\0')
            material->texture2 = ObtainTexture(paths[1]);

        material->color = in.U32("a material's colour");
        // Read just to move past the field; the stored value is dropped and 2 is used for every
        // material.
        in.I32("a material's lighting");
        material->lighting = 2;
        if (in.I32("a material's flags") & kMaterialTwoSided)
            material->flags |= kMaterialTwoSided;
        material->srcBlend = static_cast<int8_t>(in.I32("a material's blend") & 0xFF);
        material->dstBlend = static_cast<int8_t>(in.I32("a material's blend") & 0xFF);
        // Comes after the file's blend factors are stored, so whatever the preset sets is not
        // overwritten by them.
        if (alphaBlended)
            material->SetBlendPreset(13);
        material->texOp = in.I32("a material's texture operation");

        auto* entry = new qMatEntry{material.release(), 0};
        // From here on ObtainTexture can find this material's textures for the materials that
        // follow, in this visual or a later one.
        file.materials.AddHead(entry);
        return entry;
    }

    //! The path of each named texture: in the editor's build the first folder where the file
    //! opens, else the last folder's; in the game's build the one folder's.
    void TexturePaths(const char* first, const char* second, std::string paths[2])
    {
        const char* names[2] = {first, second};
#if defined(TESK_DRIVER_1_31)
        bool found[2] = {false, false};
        for (const std::string& folder : folders)
            for (int k = 0; k < 2; ++k)
            {
                if (names[k][0] == '\0' || found[k])
                    continue;
                // Overwritten for each folder tried until one opens, so a texture found nowhere
                // ends with the last folder's path and the load error shows that one.
                paths[k] = folder + names[k];
                if (PackFile* probe = PackOpen(paths[k].c_str(), "rb"))
                {
                    found[k] = true;
                    PackClose(probe);
                }
            }
#else
        for (int k = 0; k < 2; ++k)
            if (names[k][0] != '\0')
                paths[k] = folders.front() + names[k];
#endif
        for (int k = 0; k < 2; ++k)
            if (names[k][0] != '\0')
                paths[k] = OnDisk(WithSlashes(paths[k]));
    }

    //! A texture of this load with the path, shared, or a new one loaded from it.
    qBitmap* ObtainTexture(const std::string& path)
    {
        // Looks through both textures of every finished material of this load. The match is by
        // exact text, which is why paths get their slashes and letter case settled first.
        for (qListNode<qMatEntry>* node = file.materials.head; node != nullptr; node = node->next)
            for (qBitmap* texture : {node->item->material->texture, node->item->material->texture2})
            {
                const char* textureName = texture != nullptr ? texture->GetName() : nullptr;
                // Each user gets a reference of its own, so every material can release its
                // textures without asking who else has them.
                if (textureName != nullptr && path == textureName)
                    return texture->AddRef();
            }

        qBitmap* texture = nullptr;
        device->CreateTexture(&texture);
        if (texture->Load(path.c_str(), 0, 0) < 0)
            throw TextureError(texture, false, path);
        const auto code = static_cast<int8_t>(texture->GetFormat() & 0xFF);
        // A code of 12, for example, is not kept and becomes format 4, while the 32-bit alpha
        // format becomes 10 and so keeps an alpha channel.
        if (!KeepsFormat(code) &&
            texture->Reformat(code == kFormatARGB32 ? kLoadReformatAlpha : kLoadReformatPlain) < 0)
            throw TextureError(texture, true, path);
        return texture;
    }

    //! The error of a texture that failed, formatted before the texture is released.
    static TeskError TextureError(qBitmap* texture, bool reformatting, const std::string& path)
    {
        // A null text must not reach the %s below, so it becomes an empty one.
        const char* reason = texture->GetErrorString(0);
        if (reason == nullptr)
            reason = "";
        TeskError error = reformatting ? TeskError("Error reformatting texture %s : %s", path.c_str(), reason)
                                       : TeskError("Error loading texture %s : %s", path.c_str(), reason);
        texture->Release();
        return error;
    }
};

TeskFile::~TeskFile()
{
    DropUnusedMaterials();
}

void TeskFile::DropUnusedMaterials()
{
    while (qListNode<qMatEntry>* node = materials.head)
    {
        qMatEntry* entry = node->item;
        // Unlinked before the entry is deleted; the loop then takes the new head and ends when
        // none is left.
        materials.Unlink(node);
        // A used material belongs to the faces, so just its entry goes. Its pointer must not be
        // followed here: after a failed load the mesh may already have freed it.
        if (entry->useCount == 0)
            FreeMaterial(entry->material);
        delete entry;
    }
}

void TeskFile::Read(qDevice* device, const uint8_t* data, size_t size, const char* name, qFrame* parent,
                    const char* textureFolder)
{
    // The list is emptied however the load ends; materials a mesh took stay with it.
    struct ListGuard
    {
        TeskFile& file;
        ~ListGuard() { file.DropUnusedMaterials(); }
    } guard{*this};
    // Declared after the guard and so destroyed before it. On a throw the half-built visual goes
    // first and the list is emptied last.
    Reading reading(*this, device, data, size, name, textureFolder);
    reading.ReadFile(parent);
}

void TeskFile::LoadFromMemory(qDevice* device, const void* data, size_t size, const char* name, qFrame* parent,
                              const char* textureFolder)
{
    // The name is split for its folder and printed in messages, so a null one becomes an empty
    // text.
    Read(device, static_cast<const uint8_t*>(data), size, name != nullptr ? name : "", parent, textureFolder);
}

void TeskFile::Load(qDevice* device, const char* path, qFrame* parent, const char* textureFolder)
{
    // Has to be set before PackOpen, which looks into the archives.
    PackSetExtension(".za");
    PackFile* file = PackOpen(path, "rb");
    if (file == nullptr)
        throw TeskError("Can't find file %s", path);
    // The whole file is copied to memory, so it can be closed before parsing starts to open
    // texture files.
    const std::vector<uint8_t> bytes = PackReadAll(file);
    PackClose(file);
    Read(device, bytes.data(), bytes.size(), path, parent, textureFolder);
}
