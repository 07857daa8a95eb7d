#pragma once

// Shadow properties: shadow volumes that the terrain's stencil pass counts and darkens, and
// shadow decals drawn flat under their objects.

#include "core/qList.h"
#include "driver/qDevice.h"
#include "props/PropHook.h"
#include "props/ShadowDecal.h"
#include "props/qTerrainProp.h"

#include <cstdint>
#include <vector>

class qMesh;

#if !defined(TESK_BUILD_GAME)
//! One triangle edge of a model that can lie on its silhouette, with the triangle on each
//! side of it.
struct DynShadowEdge
{
    //! End points in the winding order of the edge's own triangle.
    uint16_t startVertex = 0;
    uint16_t endVertex = 0;
    //! The mesh's primitive that holds the edge's own triangle.
    int32_t primitive = 0;
    //! The adjacent triangle's primitive; -1 when the edge has none.
    int32_t neighbourPrimitive = -1;
    uint16_t triangle[3] = {0, 0, 0};
    //! Meaningless while neighbourPrimitive is -1.
    uint16_t neighbourTriangle[3] = {0, 0, 0};
};
#endif

//! DYNSHADOW [range]: a shadow volume in the model space of its object, its silhouette
//! edges as seen from the sun drawn out away from the sun, rebuilt when the object turns or
//! is scaled. The terrain's shadow pass counts it in the stencil buffer.
class DynShadowProp : public qTerrainProp
{
public:
    //! Distance from the object to the sun's far side of its volume.
    static constexpr float kExtrusion = 50.0f;
    //! Quads drawn by one call, so that 16-bit indices reach every vertex of the call.
    static constexpr int32_t kQuadsPerDraw = 16384;

#if !defined(TESK_BUILD_GAME)
    //! Four vertices per edge (zeroed, diffuse 0x5F000000) and six indices per edge, sized
    //! once; indices count from the first vertex of their call's run of kQuadsPerDraw quads.
    std::vector<MeshVertex> volumeVertices;
    std::vector<uint16_t> volumeIndices;
#else
    //! The hull's vertices, then their copies drawn out from the sun.
    std::vector<MeshVertex> volumeVertices;
    //! The sides: each hull vertex paired with its copy, round the hull, as triangles.
    std::vector<uint16_t> volumeIndices;
    //! The far cap: the copies in reverse order, as a fan.
    std::vector<uint16_t> capIndices;
#endif
    int32_t volumeVertexCount = 0;
    int32_t volumeIndexCount = 0;
    //! Rotation quaternion (x, y, z, w) and scale of the object when the volume was built.
    float cachedRotation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float cachedScale = 0.0f;
    //! Beyond it from the camera no shadow is drawn; -1 for none.
    float range = -1.0f;
    //! The shadow is drawn this frame.
    bool active = true;
#if !defined(TESK_BUILD_GAME)
    qList<DynShadowEdge> edges;
    //! Edges without a neighbour (only start, end and primitive filled).
    qList<DynShadowEdge> openEdges;
    //! An edge without a neighbour was found.
    bool notClosed = false;
#endif

    ~DynShadowProp() override;
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(PostRender)(qTerrainObject* object, float frameTime) override
    {
        Refresh(object);
    }
    void Detach(qTerrainObject* object) override;
    int Flags() override
    {
        return kPropPostRender;
    }

    //! Whether the volume is built and to be drawn this frame.
    bool HasVolume() const
    {
        return !volumeVertices.empty() && active;
    }
    //! Draws the volume with the material under the current states and world matrix.
    void DrawVolume(qDevice* device, qMaterial* material);

    // What the terrain's shadow pass asks of a visible object: whether it has a volume to
    // count this frame, and the volume drawn in the object's transform (the pass sets the
    // stencil operation and the culled side for each of the two draws).
    static bool HasShadowVolume(const qTerrainObject* object);
    static void DrawShadowVolume(qTerrainObject* object, qMaterial* material);

private:
    //! Range test, the editor's open-edge lines, and a rebuild when the object turned.
    void Refresh(qTerrainObject* object);
#if !defined(TESK_BUILD_GAME)
    void BuildEdges(const qMesh& mesh, const char* entryName);
    void BuildVolume(const qMesh& mesh, const qTerrainObject* object);
    void DrawOpenEdges(const qMesh& mesh, const qTerrainObject* object);
#else
    void BuildVolume(const qMesh& mesh, const qTerrainObject* object);
#endif
    void FreeVolume();
};

//! SHADOWTEX texture [widthFactor [depthFactor]]: a decal of the model's footprint drawn
//! just before the object.
class ShadowTexProp : public qTerrainProp
{
public:
    ShadowDecal decal;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(PreRender)(qTerrainObject* object, float frameTime) override;
    void Detach(qTerrainObject* object) override;
    int Flags() override { return kPropPreRender; }
};
