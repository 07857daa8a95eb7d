/*
 * Checks how qFastMesh merges a source mesh's faces into indexed triangle lists by material, and
 * then how normals, copies and revision numbers behave on the result. Each test builds its source
 * with BuildMesh on a RecordingDevice, constructs a qFastMesh from it and reads the primitives
 * back through VerticesOf and IndicesOf. The device is declared before the meshes, so it is
 * destroyed after them. Texture reference counts show who holds a material's texture, and no state
 * passes from one test to the next.
 */
#include "MeshBuilder.h"
#include "support/RecordingDevice.h"

#include "render/qFastMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
//! The merged mesh's triangles of primitive k as corner positions, in index order.
std::vector<Vector3> TriangleCorners(const qMesh& mesh, int32_t k)
{
    const std::vector<MeshVertex> vertices = VerticesOf(mesh, k);
    std::vector<Vector3> corners;
    // The lookup is bounds-checked, so an index past the vertex list throws and fails the test
    // instead of reading stray memory. Corner j of triangle t ends up at 3 * t + j.
    for (uint16_t i : IndicesOf(mesh, k))
        corners.push_back(PositionOf(vertices.at(i)));
    return corners;
}

// The first face always yields the indices 0, 1, 2, so a weld shows as an index below 3 in the
// second half of the expected list.
struct WeldCase
{
    const char* name;
    MeshVertex second[3]; // the second face; the first is fixed
    // Six corners less the welded ones: 4 when both shared corners weld, 5 when only one does.
    size_t vertices;
    std::vector<uint16_t> indices;
};

TEST(FastMeshMerge, WeldsVerticesWhosePositionAndTextureCoordinatesAgree)
{
    // First face (0,0)-(0,1)-(1,0); the second shares its edge (0,1)-(1,0).
    const MeshVertex a = Corner(0, 0, 0, 0, 0), b = Corner(0, 1, 0, 0, 1), c = Corner(1, 0, 0, 1, 0);
    const MeshVertex d = Corner(1, 1, 0, 1, 1);
    // Position and first texture coordinates stay equal to b's, so this case depends on the second
    // set alone.
    MeshVertex bOtherUv1 = b;
    bOtherUv1.uv1[0] = 0.5f;
    // Only the second face's middle corner varies; c welds to index 2 and d is new in every case.
    // If the middle corner welds it reuses index 1 and d becomes 3; otherwise it becomes 3 itself
    // and d becomes 4.
    const WeldCase cases[] = {
        {"shared edge", {c, b, d}, 4, {0, 1, 2, 2, 1, 3}},
        {"uv 0.01 apart at one corner", {c, Corner(0, 1, 0, 0, 1.01f), d}, 5, {0, 1, 2, 2, 3, 4}},
        {"second uv set differs", {c, bOtherUv1, d}, 5, {0, 1, 2, 2, 3, 4}},
        {"position within 0.001", {c, Corner(0.0005f, 1, 0.0005f, 0, 1), d}, 4, {0, 1, 2, 2, 1, 3}},
        {"position 0.002 apart", {c, Corner(0, 1.002f, 0, 0, 1), d}, 5, {0, 1, 2, 2, 3, 4}},
        {"other colour and normal", {c, Corner(0, 1, 0, 0, 1, 0xFF00FF00), d}, 4, {0, 1, 2, 2, 1, 3}},
    };
    for (const WeldCase& w : cases)
    {
        SCOPED_TRACE(w.name);
        RecordingDevice device;
        qMaterial* m = NewMaterial("m");
        auto source = BuildMesh(device, {MakeFace(a, b, c, m), MakeFace(w.second[0], w.second[1], w.second[2], m)});
        qFastMesh merged(source.get());
        ASSERT_EQ(merged.primitiveCount, 1);
        EXPECT_EQ(VerticesOf(merged, 0).size(), w.vertices);
        EXPECT_EQ(IndicesOf(merged, 0), w.indices);
        // A welded vertex keeps the first one's data, colour included.
        EXPECT_EQ(VerticesOf(merged, 0)[1].diffuse, b.diffuse);
    }
}

TEST(FastMeshMerge, OneIndexedPrimitivePerMaterialWithCopiedMaterials)
{
    RecordingDevice device;
    RecordingBitmap* texture = device.MakeTexture("leaf", 4, 4, kFormatRGB24);
    qMaterial* a = NewMaterial("a", texture);
    qMaterial* b = NewMaterial("b");
    // Material b is used on both sides of a, so the merge has to gather its faces across the gap.
    // The depth z tells the faces apart afterwards.
    const std::vector<Face> faces = {
        MakeFace(Corner(0, 0, 1), Corner(0, 1, 1), Corner(1, 0, 1), b),
        MakeFace(Corner(0, 0, 2), Corner(0, 1, 2), Corner(1, 0, 2), a),
        MakeFace(Corner(0, 0, 3), Corner(0, 1, 3), Corner(1, 0, 3), b),
    };
    auto source = BuildMesh(device, faces);
    source->ComputeBounds();
    // The farthest corners, such as (0, 1, 3), are only about 3.16 from the origin, so 42 cannot
    // come from a recomputation.
    source->radius = 42.0f; // taken over as it is, not recomputed

    auto merged = std::make_unique<qFastMesh>(source.get());
    EXPECT_EQ(merged->meshKind, qMesh::kMergedMesh);
    EXPECT_EQ(merged->GetRadius(), 42.0f);
    EXPECT_FLOAT_EQ(merged->bounds.max.z, 3.0f);
    ASSERT_EQ(merged->primitiveCount, 2);

    // Materials in the order of first use, as copies that hold their own texture reference.
    qMaterial* first = merged->GetPrimitive(0)->material;
    qMaterial* second = merged->GetPrimitive(1)->material;
    EXPECT_STREQ(first->name, "b");
    EXPECT_STREQ(second->name, "a");
    EXPECT_NE(first, b);
    EXPECT_NE(second, a);
    EXPECT_EQ(second->texture, texture);
    // One reference is the test's own, one belongs to the source's material a and one to its copy
    // in the merged mesh.
    EXPECT_EQ(texture->refs, 3);

    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(merged->GetPrimitive(k)->type, kTriangleList);
    const std::vector<Vector3> ofB = TriangleCorners(*merged, 0);
    // Two faces of b, three corners each: entries 0 to 2 come from depth 1 and entries 3 to 5 from
    // depth 3.
    ASSERT_EQ(ofB.size(), 6u);
    ExpectNear(ofB[0], {0, 0, 1});
    ExpectNear(ofB[5], {1, 0, 3});
    ExpectNear(TriangleCorners(*merged, 1)[1], {0, 1, 2});
#if defined(TESK_DRIVER_1_31)
    VertexFormat format;
    merged->GetPrimitive(0)->GetFormat(&format);
    const VertexFormat meshVertex = MeshVertexFormat();
    EXPECT_EQ(std::memcmp(&format, &meshVertex, sizeof(format)), 0);
#endif

    // The source is untouched and still owns its own materials.
    EXPECT_EQ(source->primitiveCount, 3);
    EXPECT_EQ(MaterialsOf(*source), (std::vector<qMaterial*>{b, a}));
    // The source goes first, to show that the merged mesh does not depend on it: the count falls
    // from 3 to 2, then to 1 with the merged mesh.
    source.reset();
    EXPECT_EQ(texture->refs, 2);
    merged.reset();
    EXPECT_EQ(texture->refs, 1);
    texture->Release();
}

TEST(FastMeshMerge, MaterialWithMoreVerticesThan16BitIndicesReachSplitsIntoFullPrimitives)
{
    RecordingDevice device;
    qMaterial* m = NewMaterial("big");
    qMaterial* small = NewMaterial("small");
    // 21846 faces of three distinct vertices: 65538 vertices, three more than one primitive takes.
    const int faces = 21846;
    std::vector<Face> list;
    list.reserve(faces + 1);
    for (int f = 0; f < faces; ++f)
    {
        // Faces sit on a grid 200 wide with spacing 1 and legs of 0.5, so no two share a corner
        // and nothing can weld. Face 201, for example, starts at (1, 1).
        const float x = float(f % 200), y = float(f / 200);
        list.push_back(MakeFace(Corner(x, y, 0), Corner(x, y + 0.5f, 0), Corner(x + 0.5f, y, 0), m));
    }
    list.push_back(MakeFace(Corner(0, 0, 9), Corner(0, 1, 9), Corner(1, 0, 9), small));
    auto source = BuildMesh(device, list);
    qFastMesh merged(source.get());

    ASSERT_EQ(merged.primitiveCount, 3);
    // Both parts of the split point at one copied material, which is why the material list below
    // counts 2 and not 3.
    EXPECT_EQ(merged.GetPrimitive(0)->material, merged.GetPrimitive(1)->material);
    EXPECT_STREQ(merged.GetPrimitive(2)->material->name, "small");
    // Counts the triangles of the primitives already checked, so that triangle i / 3 of the
    // current one can be matched to its source face. This relies on the split keeping the faces in
    // order.
    size_t triangles = 0;
    for (int k = 0; k < 2; ++k)
    {
        const std::vector<MeshVertex> vertices = VerticesOf(merged, k);
        const std::vector<uint16_t> indices = IndicesOf(merged, k);
        EXPECT_LE(vertices.size(), size_t(qFastMesh::kMaxVertices));
        for (size_t i = 0; i < indices.size(); ++i)
        {
            // This has to stop the test on failure, because the next check uses the index to read
            // the vertex.
            ASSERT_LT(indices[i], vertices.size());
            // Every corner is where the source put it: nothing wrapped around.
            const Face& face = list[triangles + i / 3];
            ASSERT_EQ(PositionOf(vertices[indices[i]]), PositionOf(face.corner[i % 3]));
        }
        triangles += indices.size() / 3;
    }
    EXPECT_EQ(triangles, size_t(faces));
    EXPECT_EQ(MaterialsOf(merged).size(), 2u);
}

TEST(FastMeshNormals, FoldedFacesGiveSharedCornersTheLastFacesNormal)
{
    RecordingDevice device;
    qMaterial* m = NewMaterial("m");
    // The same triangle twice, the second wound the other way: the sums cancel at every corner.
    auto source = BuildMesh(device, {MakeFace(Corner(0, 0, 0), Corner(0, 1, 0), Corner(1, 0, 0), m),
                                     MakeFace(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), m)});
    qFastMesh merged(source.get());
    // All corners must have welded for the normals below to be a test of cancelling sums.
    ASSERT_EQ(VerticesOf(merged, 0).size(), 3u);
    // The first face's cross product is (0, 0, -1) and the second's (0, 0, 1). Their sum has no
    // direction, so the expected normal is the second face's.
    merged.ComputeNormals();
    for (const MeshVertex& v : VerticesOf(merged, 0))
        ExpectNear(NormalOf(v), {0, 0, 1});
}

TEST(FastMeshNormals, SmoothAcrossPrimitivesOfDifferentMaterials)
{
    RecordingDevice device;
    // Two materials: a flat pair of faces and a steep face sharing the corner (0, 0, 0).
    qMaterial* flat = NewMaterial("flat");
    qMaterial* steep = NewMaterial("steep");
    auto source = BuildMesh(device, {MakeFace(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), flat),
                                     MakeFace(Corner(0, 0, 0), Corner(0, 1, 0), Corner(0, 0, 2), steep)});
    qFastMesh merged(source.get());
    merged.ComputeNormals();
    // The cross products are (0, 0, 1) for the flat face and (2, 0, 0) for the steep one. They are
    // added before normalising, so the larger face pulls the normal further toward itself.
    const Vector3 shared = Vector3(2, 0, 1) * (1.0f / std::sqrt(5.0f));
    const std::vector<MeshVertex> first = VerticesOf(merged, 0), second = VerticesOf(merged, 1);
    ExpectNear(NormalOf(first[0]), shared);
    ExpectNear(NormalOf(second[0]), shared);
    // Corners that only one face touches keep that face's own direction.
    ExpectNear(NormalOf(first[1]), {0, 0, 1});
    ExpectNear(NormalOf(second[2]), {1, 0, 0});
}

TEST(FastMeshCopy, CopyKeepsThePrimitivesAsTheyAreAndIsAPlainMesh)
{
    RecordingDevice device;
    qMaterial* m = NewMaterial("m");
    auto source = BuildMesh(device, {MakeFace(Corner(0, 0, 0), Corner(0, 1, 0), Corner(1, 0, 0), m),
                                     MakeFace(Corner(0, 1, 0), Corner(1, 1, 0), Corner(1, 0, 0), m)});
    source->ComputeBounds();
    qFastMesh merged(source.get());
    // The KeepPrimitives tag selects copying instead of merging. The result is marked as a plain
    // mesh although its source is a merged one.
    qFastMesh copyOfMerged(&merged, qFastMesh::KeepPrimitives{});
    EXPECT_EQ(copyOfMerged.meshKind, qMesh::kPlainMesh);
    ASSERT_EQ(copyOfMerged.primitiveCount, 1);
    EXPECT_EQ(IndicesOf(copyOfMerged, 0), IndicesOf(merged, 0));
    EXPECT_NE(copyOfMerged.GetPrimitive(0)->material, merged.GetPrimitive(0)->material);

    // A copy of the loader's mesh stays one unindexed triangle per face, and its normals are
    // still found from those triangles.
    qFastMesh copyOfFaces(source.get(), qFastMesh::KeepPrimitives{});
    ASSERT_EQ(copyOfFaces.primitiveCount, 2);
    // Without indices the vertices are taken in order, three to a triangle.
    EXPECT_TRUE(IndicesOf(copyOfFaces, 1).empty());
    copyOfFaces.ComputeNormals();
    for (int k = 0; k < 2; ++k)
        for (const MeshVertex& v : VerticesOf(copyOfFaces, k))
            ExpectNear(NormalOf(v), {0, 0, -1});
}

#if defined(TESK_DRIVER_1_281)
TEST(FastMeshRevision, ArraysTheMeshFillsMayBeKeptAndEveryEditRenumbersThem)
{
    RecordingDevice device;
    qMaterial* m = NewMaterial("m");
    auto source = BuildMesh(device, {MakeFace(Corner(0, 0, 0), Corner(0, 1, 0), Corner(1, 0, 0), m)});
    EXPECT_EQ(source->primitives[0].revision, 0u) << "arrays filled by the caller are read at every draw";
    qFastMesh merged(source.get());
    ASSERT_EQ(merged.primitiveCount, 1);
    // Holds the number seen last and is refreshed after each edit, so every row is compared with
    // the state just before it.
    uint32_t revision = merged.primitives[0].revision;
    EXPECT_NE(revision, 0u);

    // The rows run in this order on the same merged mesh; changes tells whether the edit must give
    // its arrays a new number.
    const struct
    {
        const char* what;
        std::function<void()> edit;
        bool changes;
    } edits[] = {
        {"bounds", [&] { merged.ComputeBounds(); }, false},
        {"reading", [&] { VerticesOf(merged, 0); }, false},
        {"scale", [&] { merged.Scale(2.0f); }, true},
        {"colour", [&] { merged.SetDiffuse(0xFF102030); }, true},
        {"normals", [&] { merged.ComputeNormals(); }, true},
        {"lock for writing", [&] { PrimitiveLock lock(merged.GetPrimitive(0), kLockEdit, true); }, true},
    };
    for (const auto& e : edits)
    {
        e.edit();
        EXPECT_EQ(merged.primitives[0].revision != revision, e.changes) << e.what;
        // Zero marks arrays that are read at every draw, so an edit must never renumber the mesh's
        // own arrays to it.
        EXPECT_NE(merged.primitives[0].revision, 0u) << e.what;
        revision = merged.primitives[0].revision;
    }
    // The caller's own records stay read at every draw, whatever the mesh does to them.
    source->Scale(2.0f);
    EXPECT_EQ(source->primitives[0].revision, 0u);
}
#endif
} // namespace
