/*
 * Builds a mesh of one triangle fan per face from a map file, with a lightmap per face, and draws
 * and ray-tests it through an octree. Load fills the primitives and lightmaps; BuildOctree is a
 * separate step that reads the vertices and bounds back, so it has to follow Load. While root is
 * null, drawing and ray tests go through every face instead. Tree leaves hold primitive indices,
 * and a face may lie in several leaves, so the drawn and tested flags keep it from being handled
 * twice. Lightmaps belong to the mesh and are lent to a material for one draw or test at a time.
 */
#include "model/qOctMesh.h"

#include "core/Intersect.h"
#include "core/RayPrimitive.h"
#include "core/Sphere.h"
#include "core/TeskError.h"
#include "model/DataPath.h"
#include "model/OctMap.h"
#include "model/TeskFile.h"
#include "pack/PackFile.h"
#include "platform/os/Path.h"
#include "qFrame/qCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace
{
//! File positions are in units eight times the engine's.
constexpr float kFileUnit = 0.125f;
//! What a texture of a format that is neither kept nor alpha becomes.
constexpr int32_t kPlainFormat = kFormatRGB565;
//! Flags of the lightmap textures made from the file's pictures.
constexpr int32_t kLightmapFlags = 48;

#if defined(TESK_DRIVER_1_31)
constexpr VertexFormat kMeshFormat = MeshVertexFormat();
#endif

//! Whether a texture of this format code is left as it loaded.
bool KeepsFormat(int32_t code)
{
    return (code >= 4 && code <= 7) || code == 9 || (code >= 18 && code <= 20);
}

const char* ErrorText(qBitmap* bitmap)
{
    const char* text = bitmap->GetErrorString(0);
    return text != nullptr ? text : "";
}

//! A material with its texture, owned until a face takes it.
struct MaterialFree
{
    void operator()(qMaterial* material) const
    {
        // The second texture is not released here: on this mesh it is a borrowed lightmap, set for
        // the length of a draw or ray test.
        if (material->texture != nullptr)
            material->texture->Release();
        delete material;
    }
};
using MaterialHolder = std::unique_ptr<qMaterial, MaterialFree>;

//! A bitmap reference dropped when the holder goes.
struct BitmapRelease
{
    void operator()(qBitmap* bitmap) const { bitmap->Release(); }
};
using BitmapHolder = std::unique_ptr<qBitmap, BitmapRelease>;

void DrawBox(qDevice* device, const BoundingBox& box, ARGB color)
{
    DrawBoundsLines(device, box, color);
    device->SetMaterial(nullptr, 0);
}

Vector3 PositionOf(const MeshVertex& v)
{
    return {v.position[0], v.position[1], v.position[2]};
}

//! The octant of box that child i covers.
BoundingBox Octant(const BoundingBox& box, int i)
{
    const Vector3 mid = (box.min + box.max) * 0.5f;
    BoundingBox out = box;
    static constexpr int kAxisOfBit[3] = {2, 0, 1}; // bit 0: z, bit 1: x, bit 2: y
    // Each bit picks the upper or lower half of one axis. For a box from -8 to 8, child 5 has bits
    // 0 and 2 set and covers z 0 to 8, y 0 to 8 and x -8 to 0.
    for (int bit = 0; bit < 3; ++bit)
    {
        const int axis = kAxisOfBit[bit];
        if (i & (1 << bit))
            out.min[axis] = mid[axis];
        else
            out.max[axis] = mid[axis];
    }
    return out;
}

//! Whether the box halves into smaller boxes on every axis: past the float's resolution
//! a child would be its parent again, or a box of no width, and splitting gains nothing.
bool Halves(const BoundingBox& box)
{
    const Vector3 mid = (box.min + box.max) * 0.5f;
    // Written as a negated test so that a NaN bound also counts as not halving. Between two
    // neighbouring floats the midpoint rounds to one of them and the test fails as well.
    for (int axis = 0; axis < 3; ++axis)
        if (!(box.min[axis] < mid[axis] && mid[axis] < box.max[axis]))
            return false;
    return true;
}

void DrawOne(qDevice* device, RenderPrimitive* primitive)
{
    device->DrawPrimitive(primitive);
}

bool HitPrimitive(RayHit& probe, RenderPrimitive* primitive, uint16_t* v0, uint16_t* v1, uint16_t* v2)
{
#if defined(TESK_DRIVER_1_31)
    return RayPrimitiveIntersect(probe, primitive, v0, v1, v2);
#else
    return RayPrimitiveIntersect(probe, *primitive, v0, v1, v2);
#endif
}
} // namespace

qOctMesh::qOctMesh(qDevice* device, const char* path, const char* textureFolder)
{
    bestHit.distance = kNoHit;
    // The destructor of an object whose constructor throws is not run, so the lightmaps it would
    // have released must be released here.
    try
    {
        Load(device, path, textureFolder);
    }
    catch (...)
    {
        // The base's destructor still frees the primitives made and the materials they took.
        ReleaseLightmaps();
        throw;
    }
}

qOctMesh::~qOctMesh()
{
    FreeNode(root);
    root = nullptr;
    ReleaseLightmaps();
}

void qOctMesh::ReleaseLightmaps()
{
    while (qListNode<qBitmap>* node = lightmaps.head)
    {
        // The texture is taken out of the node before Unlink, after which the node must not be
        // used.
        qBitmap* texture = node->item;
        lightmaps.Unlink(node);
        texture->Release();
    }
    // These are plain copies of the list's pointers and would dangle once the textures are
    // released.
    lightmapAt.clear();
}

void qOctMesh::Load(qDevice* device, const char* path, const char* textureFolder)
{
    OctMap map;
    if (!map.Load(path))
        throw TeskError("Errow while loading %s%s", path, map.failure.c_str());

    const std::string fileFolder = SplitPath(path).folder;
    std::vector<std::string> folders;
#if defined(TESK_DRIVER_1_31)
    if (textureFolder != nullptr)
        folders.push_back(textureFolder);
    folders.push_back(fileFolder);
    folders.push_back(SharedTextureDir);
#else
    // A null folder and "." both stand for the folder of the map file. Any other gets a closing
    // slash if it lacks one, so "maps" becomes "maps/" before a name is joined to it.
    if (textureFolder != nullptr && std::strcmp(textureFolder, ".") != 0)
    {
        std::string folder = textureFolder;
        if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
            folder += '/';
        folders.push_back(folder);
    }
    else
        folders.push_back(fileFolder);
#endif

    std::vector<MaterialHolder> materials;
    materials.reserve(map.materials.size());
    for (const OctMaterial& record : map.materials)
    {
        MaterialHolder material(new qMaterial);
        std::snprintf(material->name, sizeof(material->name), "%s", record.name);
        std::string texturePath;
        for (const std::string& folder : folders)
        {
            // If no folder's file opens, the path of the last folder stays and the load below
            // reports it.
            texturePath = folder + record.name + ".tga";
#if defined(TESK_DRIVER_1_31)
            if (PackFile* probe = PackOpen(texturePath.c_str(), "rb"))
            {
                PackClose(probe);
                break;
            }
#endif
        }
        texturePath = DataFilePath(texturePath);

        qBitmap* texture = nullptr;
        device->CreateTexture(&texture);
        // Releases the texture if loading or reformatting throws; the material takes over the
        // reference only after both have succeeded.
        BitmapHolder held(texture);
        if (texture->Load(texturePath.c_str(), 0, 0) < 0)
            throw TeskError("Error loading texture: %s: %s", texturePath.c_str(), ErrorText(texture));
        const int32_t format = static_cast<int8_t>(texture->GetFormat() & 0xFF);
        // Zero means the texture stays as it loaded. The 32-bit alpha format shrinks to 16 bits
        // and blends, other alpha formats blend unchanged, and of the rest those not on the kept
        // list become RGB565.
        int32_t reformat = 0;
        if (format == kFormatARGB32)
        {
            reformat = kFormatARGB4444;
            material->SetBlendPreset(13);
        }
        else if (FormatHasAlpha(format))
            material->SetBlendPreset(13);
        else if (!KeepsFormat(format))
            reformat = kPlainFormat;
        if (reformat != 0 && texture->Reformat(reformat) < 0)
            throw TeskError("Error reformatting texture %s : %s", texturePath.c_str(), ErrorText(texture));
        material->texture = held.release();
        // Pushed in the order of the records, since a face's material number is an index into this
        // vector.
        materials.push_back(std::move(material));
    }

    for (int32_t i = 0; i < map.lightmapCount; ++i)
    {
        const std::string name = std::string(path) + "lightmap" + std::to_string(i);
        qBitmap* bitmap = nullptr;
        device->CreateBitmap(&bitmap);
        // The bitmap only carries the pixels into the texture, so it is released at the end of
        // each round.
        BitmapHolder scratch(bitmap);
        if (bitmap->Create("tempbmp", OctLightmap::kSize, OctLightmap::kSize, kFormatRGB24, 0) < 0)
            throw TeskError("Error creating lightmap bitmap %s: %s", name.c_str(), ErrorText(bitmap));
        if (auto* pixels = static_cast<uint8_t*>(bitmap->Lock(2)))
        {
            // Rows may lie further apart in the bitmap than in the file.
            constexpr size_t kRow = OctLightmap::kSize * 3;
            // Never less than one packed row: a pitch that is negative or too small would
            // otherwise make the copied rows overlap.
            const size_t pitch = std::max<size_t>(kRow, static_cast<size_t>(std::max(bitmap->GetPitch(), 0)));
            const uint8_t* from = map.lightmaps[static_cast<size_t>(i)].pixels.data();
            for (int32_t row = 0; row < OctLightmap::kSize; ++row)
                std::memcpy(pixels + row * pitch, from + row * kRow, kRow);
            bitmap->Unlock();
        }
        qBitmap* texture = nullptr;
        device->CreateTexture(&texture);
        BitmapHolder held(texture);
        if (texture->CreateFromBitmap(name.c_str(), bitmap, kFormatRGB565, kLightmapFlags) < 0)
            throw TeskError("Error creating lightmap %s: %s", name.c_str(), ErrorText(texture));
        // Adding at the head reverses the order: after lightmaps 0, 1 and 2 the list reads 2, 1,
        // 0, and lightmapAt copies it in that order.
        lightmaps.AddHead(held.release());
    }
    for (qListNode<qBitmap>* node = lightmaps.head; node != nullptr; node = node->next)
        lightmapAt.push_back(node->item);

    // Every face must name a material before any is built, so a broken file leaves no
    // material both held here and taken by a face.
    for (int32_t k = 0; k < map.faceCount; ++k)
    {
        const int32_t material = map.faces[static_cast<size_t>(k)].material;
        if (material < 0 || material >= map.materialCount)
        {
#if defined(TESK_DRIVER_1_31)
            throw TeskError("Face %d ID > Number of Materials (%d,%d)", k, material, map.materialCount);
#else
            throw TeskError("Face ID > Number of Materials");
#endif
        }
    }

#if defined(TESK_DRIVER_1_31)
    // Has to come before the loop below, as it makes room for the primitives and sets one lightmap
    // position and flag per face.
    Reset(device, map.faceCount);
#else
    Reset(map.faceCount);
#endif
    // A material passes to the faces when the first one takes it; those no face takes go
    // with their textures when the holders do.
    std::vector<qMaterial*> taken(materials.size(), nullptr);
    for (int32_t k = 0; k < map.faceCount; ++k)
    {
        const OctFace& face = map.faces[static_cast<size_t>(k)];
        const auto materialIndex = static_cast<size_t>(face.material);
        // The first face to use a material takes it out of its holder; later faces get the same
        // pointer from taken, as the holder is empty by then.
        if (taken[materialIndex] == nullptr)
            taken[materialIndex] = materials[materialIndex].release();
#if defined(TESK_DRIVER_1_31)
        qPrimitive* primitive = nullptr;
        device->CreatePrimitive(&primitive);
        // Stored before it is filled, so that the mesh frees it if a later step throws.
        primitives[k] = primitive;
        primitive->Create(kTriangleFan, face.vertexCount, 0, &kMeshFormat, 0);
#else
        MeshPrimitive* primitive = &primitives[k];
        primitive->AllocVertices(face.vertexCount, kTriangleFan);
#endif
        primitive->material = taken[materialIndex];

        Vector3 normal(face.normal[0], face.normal[1], face.normal[2]);
        const float length = Length(normal);
        // A zero normal can't be scaled to length one and is left as zero, which avoids a division
        // by zero.
        if (length != 0.0f)
            normal *= 1.0f / length;
        {
            PrimitiveLock lock(primitive, kLockFill, false);
            // The smaller count bounds the loop, so it neither writes past the locked vertices nor
            // reads past the face's own.
            const int32_t count = std::min(lock.vertexCount, face.vertexCount);
            for (int32_t i = 0; i < count; ++i)
            {
                const OctVertex& from = map.vertices[static_cast<size_t>(face.firstVertex + i)];
                MeshVertex& to = lock.vertices[i];
                // A file coordinate of 64 becomes 8 in the engine.
                to.position[0] = from.x * kFileUnit;
                to.position[1] = from.y * kFileUnit;
                to.position[2] = from.z * kFileUnit;
                // The face has a single normal, and each corner gets a copy of it.
                to.normal[0] = normal.x;
                to.normal[1] = normal.y;
                to.normal[2] = normal.z;
                to.uv0[0] = from.u;
                to.uv0[1] = from.v;
                to.uv1[0] = from.lightmapU;
                to.uv1[1] = from.lightmapV;
            }
        }
        // A lightmap number outside the file's range is not an error; the face simply has none,
        // stored as -1.
        const bool hasLightmap = face.lightmap >= 0 && face.lightmap < map.lightmapCount;
        // Translates the file's number into the reversed order of lightmapAt: with 3 lightmaps,
        // number 0 is at position 2 and number 2 at position 0.
        lightmapPosition[static_cast<size_t>(k)] = hasLightmap ? map.lightmapCount - face.lightmap - 1 : -1;
    }

    // Needs the positions filled in above. BuildOctree sizes its root box by these bounds, and ray
    // tests without a tree check them first.
    ComputeBounds();
    meshKind = kOctreeMesh;
    lightmapsOff = 0;
    showOctree = 0;
}

void qOctMesh::ResizeFlags(int32_t count)
{
    // A negative count is treated as zero; cast directly it would become a huge size.
    const auto n = static_cast<size_t>(std::max(count, 0));
    lightmapPosition.assign(n, -1);
    drawn.assign(n, 0);
    tested.assign(n, 0);
}

#if defined(TESK_DRIVER_1_31)
void qOctMesh::Reset(qDevice* meshDevice, int32_t count)
{
    // The nodes hold indices of the old primitives, so the tree can't outlive them and has to be
    // built anew after a reset.
    FreeNode(root);
    root = nullptr;
    qMesh::Reset(meshDevice, count);
    ResizeFlags(count);
    meshKind = kOctreeMesh;
    lightmapsOff = 0;
    showOctree = 0;
}
#else
void qOctMesh::Reset(int32_t count)
{
    // The old tree's indices would point at the wrong primitives, or past the end, after the count
    // changes.
    FreeNode(root);
    root = nullptr;
    qMesh::Reset(count);
    ResizeFlags(count);
    meshKind = kOctreeMesh;
    lightmapsOff = 0;
    showOctree = 0;
}
#endif

qBitmap* qOctMesh::LightmapOf(int32_t k) const
{
    // Null is the answer both for an index out of range and for a face without a lightmap. The
    // pointer returned is borrowed; callers must not release it.
    if (k < 0 || static_cast<size_t>(k) >= lightmapPosition.size())
        return nullptr;
    const int32_t at = lightmapPosition[static_cast<size_t>(k)];
    if (at < 0 || static_cast<size_t>(at) >= lightmapAt.size())
        return nullptr;
    return lightmapAt[static_cast<size_t>(at)];
}

void qOctMesh::FreeNode(OctNode* node)
{
    if (node == nullptr)
        return;
    // Children go before their parent. The pointer the caller passed in is not cleared, so each
    // caller has to reset its own copy.
    for (OctNode*& child : node->children)
    {
        FreeNode(child);
        child = nullptr;
    }
    delete node;
}

//! Every primitive's fan, read once for all the overlap tests of a build, with the box
//! around it.
struct qOctMesh::Fans
{
    std::vector<std::vector<Vector3>> positions;
    std::vector<BoundingBox> bounds;
    //! Per primitive: the last node whose children were found to hold it.
    std::vector<uint32_t> heldFor;
    // Raised before each use, so stamps start at 1 and the zeros in heldFor match no node.
    uint32_t lastNode = 0;
};

void qOctMesh::BuildOctree()
{
    FreeNode(root);
    root = nullptr;
    // buildWork limits the total cost of one build, so it has to start from zero each time.
    buildVisits = 0;
    buildWork = 0;

    Fans fans;
    fans.positions.resize(static_cast<size_t>(primitiveCount));
    fans.bounds.resize(static_cast<size_t>(primitiveCount));
    fans.heldFor.assign(static_cast<size_t>(primitiveCount), 0);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (int32_t k = 0; k < primitiveCount; ++k)
    {
        std::vector<Vector3>& p = fans.positions[static_cast<size_t>(k)];
        BoundingBox& around = fans.bounds[static_cast<size_t>(k)];
        // An inverted box: the first vertex sets both ends, and a fan with no vertices keeps it
        // and is ruled out of every node.
        around.min = Vector3(kInfinity, kInfinity, kInfinity);
        around.max = -around.min;
        PrimitiveLock lock(GetPrimitive(k), kLockRead, false);
        for (int32_t i = 0; i < lock.vertexCount; ++i)
        {
            p.push_back(PositionOf(lock.vertices[i]));
            for (int axis = 0; axis < 3; ++axis)
            {
                const float c = p.back()[axis];
                // A fan with a coordinate that is no number is never ruled out by its box.
                around.min[axis] = std::isnan(c) ? -kInfinity : std::min(around.min[axis], c);
                around.max[axis] = std::isnan(c) ? kInfinity : std::max(around.max[axis], c);
            }
        }
    }

    root = new OctNode;
    // Half the edge of a cube around the origin that holds the whole mesh. Bounds of -3 to 5, 0 to
    // 2 and -10 to 4 give 10, so the root runs from -10 to 10 on each axis.
    float half = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        half = std::max({half, std::fabs(bounds.min[axis]), bounds.max[axis]});
    root->box.min = Vector3(-half, -half, -half);
    root->box.max = Vector3(half, half, half);
    root->primitives.resize(static_cast<size_t>(primitiveCount));
    for (int32_t k = 0; k < primitiveCount; ++k)
        root->primitives[static_cast<size_t>(k)] = k;
    // The root is split however few faces it has, so it is always walked through its children.
    root->leaf = 0;
    for (int i = 0; i < 8 && buildWork <= buildWorkBudget; ++i)
    {
        // Starts again for each of the eight top octants, giving each a node budget of its own, so
        // a crowded one can't use up the share of the next.
        nodeCounter = 0;
        auto* child = new OctNode;
        child->box = Octant(root->box, i);
        // False means the child got no faces or the work ran out. Both are found before the child
        // is split, so it has no children and a plain delete is enough.
        if (Subdivide(child, root->primitives, fans))
            root->children[i] = child;
        else
            delete child;
    }
    // A tree cut short would lose faces; without one every face is drawn and tested.
    if (buildWork > buildWorkBudget)
    {
        FreeNode(root);
        root = nullptr;
    }
}

bool qOctMesh::Overlaps(const OctNode* node, int32_t k, const Fans& fans)
{
    // The fan's box is tested as the triangle test tests each triangle's, relative to the
    // node's centre, so it rules out only fans whose every triangle that test rules out.
    const Vector3 centre = (node->box.min + node->box.max) * 0.5f;
    const Vector3 h = (node->box.max - node->box.min) * 0.5f;
    const BoundingBox& around = fans.bounds[static_cast<size_t>(k)];
    // Each box test and each triangle test costs one unit, so large fans use up the budget faster
    // than small ones.
    ++buildWork;
    for (int axis = 0; axis < 3; ++axis)
        if (around.min[axis] - centre[axis] > h[axis] || around.max[axis] - centre[axis] < -h[axis])
            return false;
    const std::vector<Vector3>& p = fans.positions[static_cast<size_t>(k)];
    // Triangle j of a fan is corners 0, j + 1 and j + 2, so 5 corners give 3 triangles. Adding to
    // j, not subtracting from the size, keeps fans of fewer than 3 corners from wrapping around.
    for (size_t j = 0; j + 2 < p.size() && buildWork <= buildWorkBudget; ++j)
    {
        ++buildWork;
        if (BoxTriangleOverlap(node->box, p[0], p[j + 1], p[j + 2]))
            return true;
    }
    // Also reached when the budget runs out in mid-fan. The answer may then be wrong, but
    // BuildOctree discards the whole tree in that case.
    return false;
}

bool qOctMesh::Subdivide(OctNode* node, const std::vector<int32_t>& parentList, Fans& fans)
{
    ++buildVisits;
    // Tests just the faces the parent holds, as a face outside the parent can't reach into its
    // child. A face that crosses a dividing plane is listed in each child it overlaps.
    for (int32_t k : parentList)
    {
        if (buildWork > buildWorkBudget)
            return false;
        if (Overlaps(node, k, fans))
            node->primitives.push_back(k);
    }
    if (node->primitives.empty())
        return false;

    // Counts nodes that hold faces; empty octants have returned by now and cost nothing of the
    // node budget.
    ++nodeCounter;
    // Splitting stops when few enough faces are left, when this top octant has spent its node
    // budget, or when the box can't be halved any more. The last two keep the recursion finite
    // where many faces meet in one point.
    if (static_cast<int32_t>(node->primitives.size()) <= kLeafPrimitives || nodeCounter >= kNodeBudget ||
        !Halves(node->box))
    {
        node->leaf = 1;
        return true;
    }
    for (int i = 0; i < 8 && buildWork <= buildWorkBudget; ++i)
    {
        auto* child = new OctNode;
        child->box = Octant(node->box, i);
        if (Subdivide(child, node->primitives, fans))
            node->children[i] = child;
        else
            delete child;
    }

    // A face that touches the node only on a boundary may be ruled out of every child by
    // rounding; rather than lose it, the node stays a leaf with all of its faces.
    const uint32_t stamp = ++fans.lastNode;
    for (const OctNode* child : node->children)
        if (child != nullptr)
            for (int32_t k : child->primitives)
                fans.heldFor[static_cast<size_t>(k)] = stamp;
    for (int32_t k : node->primitives)
        if (fans.heldFor[static_cast<size_t>(k)] != stamp)
        {
            // One face missing from all children is enough to undo the split. The whole subtrees
            // are freed, since a leaf's children would never be visited.
            for (OctNode*& child : node->children)
            {
                FreeNode(child);
                child = nullptr;
            }
            node->leaf = 1;
            break;
        }
    return true;
}

void qOctMesh::DrawFace(qDevice* device, int32_t k, bool draw)
{
    RenderPrimitive* primitive = GetPrimitive(k);
    if (primitive == nullptr)
        return;
    qMaterial* material = primitive->material;
    // Faces that share a material can have different lightmaps, so the right one is put in just
    // before the draw.
    if (!lightmapsOff && material != nullptr)
        material->texture2 = LightmapOf(k);
    // With draw false the face has already been drawn in this pass, and the call can add nothing
    // but its normal lines.
    if (draw)
        DrawOne(device, primitive);
    // The material does not own the lightmap, so the pointer is taken back before anyone else uses
    // or frees the material.
    if (material != nullptr)
        material->texture2 = nullptr;

    if (!showVertexNormals && !showFaceNormals)
        return;
    PrimitiveLock lock(primitive, kLockRead, false);
    if (showVertexNormals)
        for (int32_t i = 0; i < lock.vertexCount; ++i)
        {
            const MeshVertex& v = lock.vertices[i];
            const Vector3 p = PositionOf(v);
            DrawDebugLine(device, p, p + Vector3(v.normal[0], v.normal[1], v.normal[2]), kInnerColor);
        }
    // The normal is worked out from corners 0, 1 and 2, so fewer than three corners give nothing
    // to draw.
    if (showFaceNormals && lock.vertexCount >= 3)
    {
        Vector3 centre;
        for (int32_t i = 0; i < lock.vertexCount; ++i)
            centre += PositionOf(lock.vertices[i]);
        centre *= 1.0f / static_cast<float>(lock.vertexCount);
        const Vector3 v0 = PositionOf(lock.vertices[0]);
        // The cross product is not scaled to length one, so the line is as long as twice the area
        // of the fan's first triangle: legs of 2 and 3 at a right angle give a line of 6.
        DrawDebugLine(device, centre,
                      centre + Cross(PositionOf(lock.vertices[1]) - v0, PositionOf(lock.vertices[2]) - v0),
                      kInnerColor);
    }
    device->SetMaterial(nullptr, 0);
}

void qOctMesh::Render(qDevice* device)
{
    if (root != nullptr && device->GetClipping())
    {
        // The flags hold for one pass; left over from the last one, they would keep faces from
        // being drawn.
        std::fill(drawn.begin(), drawn.end(), 0);
        RenderNode(device, root, true);
    }
    else
    {
        for (int32_t k = 0; k < primitiveCount; ++k)
            DrawFace(device, k, true);
    }
    if (showBounds)
        DrawBox(device, bounds, kInnerColor);
}

void qOctMesh::RenderNode(qDevice* device, OctNode* node, bool test)
{
    if (test)
    {
        // Without a camera nothing can be judged outside; the node is drawn whole.
        qCamera* camera = device->GetCamera();
        // The order is the three minima, then the three maxima.
        const float box[6] = {node->box.min.x, node->box.min.y, node->box.min.z,
                              node->box.max.x, node->box.max.y, node->box.max.z};
        const int inView = camera != nullptr ? camera->BoxInFrustum(box) : qCamera::kInside;
        if (inView == qCamera::kOutside)
            return;
        // Everything below a node that is wholly in view is in view too, so its children skip the
        // test. A node partly in view passes the test on to them.
        if (inView == qCamera::kInside)
            test = false;
    }
    if (node->leaf)
    {
        for (int32_t k : node->primitives)
        {
            // A face in three visible leaves is drawn in the first one reached and passed over in
            // the other two.
            const bool first = drawn[static_cast<size_t>(k)] == 0;
            DrawFace(device, k, first);
            drawn[static_cast<size_t>(k)] = 1;
        }
    }
    else
    {
        for (OctNode* child : node->children)
            if (child != nullptr)
                RenderNode(device, child, test);
    }
    // Reached only by nodes that were not culled, so the boxes shown are those this pass really
    // visited.
    if (showOctree)
        DrawBox(device, node->box, node->leaf ? kLeafColor : kInnerColor);
}

void qOctMesh::TestFace(RayHit& probe, int32_t k, RayFilter filter, RayHit& keep)
{
    RenderPrimitive* primitive = GetPrimitive(k);
    if (primitive == nullptr)
        return;
    qMaterial* material = primitive->material;
    // The filter may read the lightmap texel under the hit, whatever the drawing switch says.
    if (material != nullptr)
        material->texture2 = LightmapOf(k);
    uint16_t v0 = 0, v1 = 0, v2 = 0;
    // The filter is asked last, and only about hits nearer than the best so far. If it refuses
    // one, keep is unchanged and a face further away can still win.
    if (HitPrimitive(probe, primitive, &v0, &v1, &v2) && probe.distance < keep.distance &&
        (filter == nullptr || filter(primitive, probe.distance, probe.u, probe.v, &v0, &v1, &v2)))
    {
        keep.distance = probe.distance;
        keep.hitPoint = probe.hitPoint;
        keep.hitObject = probe.hitObject;
        keep.normal = probe.normal;
        // Counts how often the best hit was replaced, not how many faces the ray crosses: hits at
        // 9, 4 and 6, tested in that order, count as 2.
        ++keep.hitCount;
        hitFound = 1;
    }
    // Taken back on every path, hit or miss, for the same reason as after a draw.
    if (material != nullptr)
        material->texture2 = nullptr;
}

void qOctMesh::RayTestNode(OctNode* node, RayHit& probe, RayFilter filter)
{
    if (!RayBoxIntersect(node->box, probe))
        return;
    // Puts back the start value, so a distance left by the box test is not mistaken for a face
    // hit.
    probe.distance = kNoHit;
    if (!node->leaf)
    {
        // Children are visited by index, not by distance, so the first hit need not be the
        // nearest; every child the ray meets is searched.
        for (OctNode* child : node->children)
            if (child != nullptr)
                RayTestNode(child, probe, filter);
        return;
    }
    for (int32_t k : node->primitives)
    {
        // A face is tested whole, not just the part inside this leaf, so one test per ray is
        // enough. It also keeps the filter from being asked twice about the same face.
        if (tested[static_cast<size_t>(k)])
            continue;
        TestFace(probe, k, filter, bestHit);
        tested[static_cast<size_t>(k)] = 1;
    }
}

bool qOctMesh::RayIntersect(RayHit* ray, RayFilter filter)
{
    // A query keeps its state in members of the mesh, so a second one on the same mesh must not
    // start before the first has returned, neither from the filter nor from another thread.
    hitFound = 0;
    Sphere sphere;
    sphere.radius = GetRadius();
    // A ray that misses the sphere around the mesh is turned away before any box or face is looked
    // at.
    if (!RaySphereIntersect(sphere, *ray))
        return false;
    // Set after the sphere test, so the caller finds kNoHit here when the tree holds no hit.
    ray->distance = kNoHit;

    if (root != nullptr)
    {
        // The flags belong to a single ray; stale ones would hide faces from this one.
        std::fill(tested.begin(), tested.end(), 0);
        bestHit = RayHit();
        bestHit.origin = ray->origin;
        bestHit.direction = ray->direction;
        // Box and face tests write into a probe of their own, so the best hit keeps its distance.
        RayHit probe = bestHit;
        RayTestNode(root, probe, filter);
        if (hitFound)
        {
            // Copied back only on a hit, so after a miss the hit point, object and normal are not
            // replaced by empty ones.
            ray->distance = bestHit.distance;
            ray->hitPoint = bestHit.hitPoint;
            ray->hitObject = bestHit.hitObject;
            ray->normal = bestHit.normal;
            ray->hitCount = bestHit.hitCount;
        }
    }
    else
    {
        // Here the caller's ray is itself the best hit so far, and the copy takes what the box and
        // face tests write.
        RayHit probe = *ray;
        if (RayBoxIntersect(bounds, probe))
            for (int32_t k = 0; k < primitiveCount; ++k)
                TestFace(probe, k, filter, *ray);
    }
    return hitFound != 0;
}
