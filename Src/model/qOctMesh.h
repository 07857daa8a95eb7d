#pragma once

#include "core/BoundingBox.h"
#include "core/RayHit.h"
#include "core/qList.h"
#include "driver/qDevice.h"
#include "render/qMesh.h"

#include <cstdint>
#include <vector>

//! The mesh of a static, pre-lit object read from an octree object file (".oct"). Every
//! face is its own triangle fan with its own material texture and a 128 by 128 lightmap as
//! second texture. BuildOctree sorts the faces into an octree that skips hidden parts while
//! drawing and answers ray queries; during the test of a face its lightmap is its
//! material's second texture, so a ray filter can read the texel under a hit.
class qOctMesh : public qMesh
{
public:
    //! A node of the octree, in the mesh's own coordinates. Child i covers the upper half
    //! of the box in z when bit 0 of i is set, in x with bit 1 and in y with bit 2.
    struct OctNode
    {
        BoundingBox box;
        //! Indices into the mesh's primitives; inner nodes keep theirs too.
        std::vector<int32_t> primitives;
        uint8_t leaf = 0;
        //! Null where a child holds nothing.
        OctNode* children[8] = {};
    };

    //! A leaf holds at most this many primitives unless the node budget is used up.
    static constexpr int32_t kLeafPrimitives = 100;
    //! Non-empty nodes made within one top-level octant before every further node is a leaf.
    static constexpr int32_t kNodeBudget = 100;
    //! Primitive and triangle tests one build may make. No real object comes near it; a
    //! file that needs more gets no octree and is drawn and tested face by face.
    static constexpr int64_t kBuildWorkBudget = int64_t{1} << 24;
    //! Outline colours of the octree's boxes.
    static constexpr ARGB kLeafColor = 0xFFFF0000;
    static constexpr ARGB kInnerColor = 0xFFFFFFFF;

    //! While set, drawing binds no lightmap.
    uint8_t lightmapsOff = 0;
    //! While set, drawing also outlines every visited octree node.
    uint8_t showOctree = 0;
    //! The lightmap textures, the last one created at the head; one reference each.
    qList<qBitmap> lightmaps;
    //! Per primitive: position of its lightmap in the list (lightmap count - index - 1),
    //! or -1 when its lightmap index named none.
    std::vector<int32_t> lightmapPosition;
    //! Per primitive: drawn in the current frame.
    std::vector<uint8_t> drawn;
    //! Per primitive: tested in the current ray query.
    std::vector<uint8_t> tested;
    //! The nearest accepted hit of the current ray query.
    RayHit bestHit;
    //! Result of the last ray query.
    uint8_t hitFound = 0;
    //! Nodes made while one top-level octant is subdivided.
    int32_t nodeCounter = 0;
    //! Tests the next BuildOctree may make.
    int64_t buildWorkBudget = kBuildWorkBudget;
    //! What the last BuildOctree cost: nodes examined, and primitive and triangle tests.
    int64_t buildVisits = 0;
    int64_t buildWork = 0;
    //! Null until BuildOctree.
    OctNode* root = nullptr;

    //! Builds the mesh from the file at path; textures are looked for in textureFolder
    //! (when not null), the file's own folder and the shared texture folder. Throws
    //! TeskError when the file, a texture or a lightmap does not load, or a face names a
    //! material the file does not have; nothing made for the mesh is kept then.
    qOctMesh(qDevice* device, const char* path, const char* textureFolder);
    //! Frees the octree, releases the lightmaps, then the primitives and materials.
    ~qOctMesh() override;

#if defined(TESK_DRIVER_1_31)
    //! qMesh::Reset, with fresh per-primitive arrays; the octree, whose lists name the old
    //! primitives, is freed.
    void Reset(qDevice* device, int32_t count) override;
#else
    //! qMesh::Reset, with fresh per-primitive arrays; the octree, whose lists name the old
    //! primitives, is freed.
    void Reset(int32_t count) override;
#endif
    //! Draws every face with its lightmap under the device's world matrix: through the
    //! octree with frustum tests while the device clips, else every face in order.
    void Render(qDevice* device) override;
    //! Ray in the mesh's own coordinates against the faces (through the octree when it is
    //! built); the ray ends with the nearest hit the filter accepted. True on a hit.
    bool RayIntersect(RayHit* ray, RayFilter filter) override;

    //! Builds the octree over every primitive (again, when one was built before). Its cost
    //! stays within buildWorkBudget tests whatever the faces are; past it, no octree.
    void BuildOctree();
    //! Frees a node and everything below it, children first.
    static void FreeNode(OctNode* node);

    //! The lightmap of primitive k, or null when it has none.
    qBitmap* LightmapOf(int32_t k) const;

private:
    struct Fans;

    //! The lightmaps in list order, for lookups by position.
    std::vector<qBitmap*> lightmapAt;

    void Load(qDevice* device, const char* path, const char* textureFolder);
    void ResizeFlags(int32_t count);
    void ReleaseLightmaps();
    bool Subdivide(OctNode* node, const std::vector<int32_t>& parentList, Fans& fans);
    bool Overlaps(const OctNode* node, int32_t k, const Fans& fans);
    void RenderNode(qDevice* device, OctNode* node, bool test);
    void DrawFace(qDevice* device, int32_t k, bool draw);
    void TestFace(RayHit& probe, int32_t k, RayFilter filter, RayHit& keep);
    void RayTestNode(OctNode* node, RayHit& probe, RayFilter filter);
};
