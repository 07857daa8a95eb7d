/*
 * Checks qMesh's bounds, edits, normals, material lists, copies, lifetime, ray queries and drawing
 * against a device that records what it is asked to do. BuildMesh turns each face into a primitive
 * of its own, and many faces come from FacingViewer, whose depth z identifies them in the results.
 * The mesh owns the materials handed to it, and texture reference counts reveal whether they are
 * copied and deleted the right number of times. Each device is declared before its meshes and so
 * outlives them. The only state kept outside the tests is what the RejectAll filter records.
 */
#include "MeshBuilder.h"
#include "support/RecordingDevice.h"

#include "render/qMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
//! A unit right triangle facing -z (toward a viewer at negative z looking along +z) at depth z.
Face FacingViewer(float z, qMaterial* material, float size = 1.0f)
{
    // Taking (0, size) before (size, 0) gives the cross product (0, 0, -size * size), hence the
    // direction -z. Swapping the two corners would turn the face around.
    return MakeFace(Corner(0, 0, z), Corner(0, size, z), Corner(size, 0, z), material);
}

struct BoundsCase
{
    const char* name;
    std::vector<Vector3> points; // three per face
    Vector3 min, max;
    // Distance from the mesh's origin to its farthest vertex, not from the centre of the box. In
    // the first case (0, 10, 0) gives 10, although the box is centred at height 7.5.
    float radius;
};

TEST(MeshBounds, BoxAndRadiusCoverEveryVertex)
{
    // The first two cases keep the box away from the origin on one axis. A box grown from zero
    // would report a minimum height of 0 instead of 5, or a maximum x of 0 instead of -1.
    const BoundsCase cases[] = {
        {"heights 5 to 10", {{1, 5, 0}, {0, 10, 0}, {0, 7, 2}}, {0, 5, 0}, {1, 10, 2}, 10.0f},
        {"all at negative x", {{-3, 0, 0}, {-1, 1, 0}, {-2, 0, -4}}, {-3, 0, -4}, {-1, 1, 0}, std::sqrt(20.0f)},
        {"two faces",
         {{1, 1, 1}, {2, 0, 0}, {0, 2, 0}, {0, 0, -6}, {-1, 0, 0}, {0, -1, 0}},
         {-1, -1, -6},
         {2, 2, 1},
         6.0f},
    };
    for (const BoundsCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingDevice device;
        std::vector<Face> faces;
        // Adding to k rather than subtracting from the unsigned size avoids wrapping when there
        // are fewer than two points.
        for (size_t k = 0; k + 2 < c.points.size(); k += 3)
        {
            const Vector3* p = &c.points[k];
            // Every face gets a material of its own, which the mesh deletes.
            faces.push_back(MakeFace(Corner(p[0].x, p[0].y, p[0].z), Corner(p[1].x, p[1].y, p[1].z),
                                     Corner(p[2].x, p[2].y, p[2].z), NewMaterial("m")));
        }
        auto mesh = BuildMesh(device, faces);
        mesh->ComputeBounds();
        BoundingBox box;
        mesh->GetBounds(&box);
        ExpectNear(box.min, c.min);
        ExpectNear(box.max, c.max);
        EXPECT_FLOAT_EQ(mesh->GetRadius(), c.radius);
    }
}

TEST(MeshEdits, ScaleMovesVerticesButNotTheRadiusUntilBoundsAreRecomputed)
{
    RecordingDevice device;
    // Vertex a lies sqrt(1 + 4 + 4) = 3 from the origin and is the farthest, so it alone sets the
    // radius.
    MeshVertex a = Corner(1, 2, 2), b = Corner(0, 1, 0), c = Corner(1, 0, 0);
    a.normal[1] = 1.0f;
    auto mesh = BuildMesh(device, {MakeFace(a, b, c, NewMaterial("m"))});
    mesh->ComputeBounds();
    ASSERT_FLOAT_EQ(mesh->GetRadius(), 3.0f);

    mesh->Scale(2.0f);
    // The radius is stale from here until ComputeBounds runs again, so code that scales a mesh has
    // to recompute the bounds before relying on it.
    EXPECT_FLOAT_EQ(mesh->GetRadius(), 3.0f);
    const std::vector<MeshVertex> scaled = VerticesOf(*mesh, 0);
    ExpectNear(PositionOf(scaled[0]), {2, 4, 4});
    // Positions double but the normal keeps its unit length.
    ExpectNear(NormalOf(scaled[0]), {0, 1, 0});

    mesh->ComputeBounds();
    EXPECT_FLOAT_EQ(mesh->GetRadius(), 6.0f);
}

TEST(MeshEdits, SetDiffuseColoursEveryVertexOfEveryPrimitive)
{
    RecordingDevice device;
    qMaterial* m = NewMaterial("m");
    auto mesh = BuildMesh(device, {FacingViewer(1, m), FacingViewer(2, m)});
    // The four bytes all differ, so a swapped or dropped channel would show.
    mesh->SetDiffuse(0x80FF0010);
    for (int k = 0; k < 2; ++k)
        for (const MeshVertex& v : VerticesOf(*mesh, k))
            EXPECT_EQ(v.diffuse, 0x80FF0010u);
}

TEST(MeshNormals, SharedPositionsSumTheFacesCrossProductsWeightedByArea)
{
    RecordingDevice device;
    // Face A (area 0.5) has the cross product (0, 0, 1), face B (area 1) (2, 0, 0); they
    // share the corners at (0, 0, 0) and (0, 1, 0) as separate vertices.
    auto mesh = BuildMesh(device, {MakeFace(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), NewMaterial("a")),
                                   MakeFace(Corner(0, 0, 0), Corner(0, 1, 0), Corner(0, 0, 2), NewMaterial("b"))});
    // The faces lie in separate primitives and share no vertices, so smoothing has to match
    // corners by position.
    mesh->ComputeNormals();
    const std::vector<MeshVertex> a = VerticesOf(*mesh, 0), b = VerticesOf(*mesh, 1);
    // The sum is (0, 0, 1) + (2, 0, 0) = (2, 0, 1), with length sqrt(5). Equal weights would give
    // the direction (1, 0, 1) instead.
    const Vector3 shared = Vector3(2, 0, 1) * (1.0f / std::sqrt(5.0f));
    ExpectNear(NormalOf(a[0]), shared);
    ExpectNear(NormalOf(a[2]), shared);
    ExpectNear(NormalOf(b[0]), shared);
    ExpectNear(NormalOf(b[1]), shared);
    ExpectNear(NormalOf(a[1]), {0, 0, 1});
    ExpectNear(NormalOf(b[2]), {1, 0, 0});
}

TEST(MeshNormals, DegenerateFaceClearsOldNormalsToZero)
{
    RecordingDevice device;
    // The three points lie on one line, so the cross product is zero and there is no direction to
    // normalise.
    MeshVertex a = Corner(0, 0, 0), b = Corner(1, 1, 1), c = Corner(2, 2, 2);
    // Old values other than zero prove that the normals are really overwritten and not just
    // skipped.
    a.normal[0] = b.normal[1] = c.normal[2] = 5.0f;
    auto mesh = BuildMesh(device, {MakeFace(a, b, c, NewMaterial("m"))});
    mesh->ComputeNormals();
    for (const MeshVertex& v : VerticesOf(*mesh, 0))
        ExpectNear(NormalOf(v), {0, 0, 0});
}

TEST(MeshMaterials, ListsDistinctMaterialsInOrderOfFirstUse)
{
    RecordingDevice device;
    qMaterial* a = NewMaterial("a");
    qMaterial* b = NewMaterial("b");
    auto mesh = BuildMesh(
        device, {FacingViewer(1, a), FacingViewer(2, b), FacingViewer(3, a), FacingViewer(4, b), FacingViewer(5, a)});
    // The list ends with a null pointer. The caller frees the array with delete[], while the
    // materials stay with the mesh.
    qMaterial** list = mesh->GetMaterials();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], b);
    EXPECT_EQ(list[2], nullptr);
    delete[] list;

    qMesh empty;
    // A mesh without primitives returns null rather than a list holding only the terminator, so
    // callers must check before walking it.
    EXPECT_EQ(empty.GetMaterials(), nullptr);
}

TEST(MeshMaterials, PrimitiveWithoutMaterialDoesNotHideTheOnesAfterIt)
{
    RecordingDevice device;
    qMaterial* a = NewMaterial("a");
    qMaterial* b = NewMaterial("b");
    // Because the list is null-terminated, storing the middle primitive's null material would cut
    // it off before b.
    auto mesh = BuildMesh(device, {FacingViewer(1, a), FacingViewer(2, nullptr), FacingViewer(3, b)});
    EXPECT_EQ(MaterialsOf(*mesh), (std::vector<qMaterial*>{a, b}));
    // The destructor must reach b too (LeakSanitizer reports it otherwise).
}

TEST(MeshLifetime, DeletingTheMeshReleasesEachMaterialsTexturesOnceAndEveryPrimitive)
{
    RecordingDevice device;
    RecordingBitmap* shared = device.MakeTexture("shared", 4, 4, kFormatRGB24);
    RecordingBitmap* second = device.MakeTexture("second", 4, 4, kFormatRGB24);
    qMaterial* a = NewMaterial("a", shared, second);
    qMaterial* b = NewMaterial("b", shared);
    auto mesh = BuildMesh(device, {FacingViewer(1, a), FacingViewer(2, b), FacingViewer(3, a)});
    // The test holds one reference to each texture. Materials a and b add one each to shared, and
    // a adds one to second.
    ASSERT_EQ(shared->refs, 3);
    ASSERT_EQ(second->refs, 2);

    // Two primitives use a, but it must be deleted once: a second release of its textures would
    // leave shared at 0 instead of 1.
    mesh.reset();
    EXPECT_EQ(shared->refs, 1);
    EXPECT_EQ(second->refs, 1);
#if defined(TESK_DRIVER_1_31)
    ASSERT_EQ(device.primitives.size(), 3u);
    for (const auto& primitive : device.primitives)
        EXPECT_TRUE(primitive->released) << primitive->label;
#endif
    shared->Release();
    second->Release();
}

TEST(MeshCopy, CopyIsDeepWithOneNewMaterialPerDistinctSourceMaterial)
{
    RecordingDevice device;
    RecordingBitmap* texture = device.MakeTexture("bark", 4, 4, kFormatRGB24);
    qMaterial* a = NewMaterial("a", texture);
    qMaterial* b = NewMaterial("b");
    auto source = BuildMesh(device, {FacingViewer(1, a), FacingViewer(2, b), FacingViewer(3, a)});
    source->ComputeBounds();
    // Both values are set away from what the copy should end up with, so it shows that neither is
    // carried over.
    source->showBounds = 1;
    source->meshKind = qMesh::kMergedMesh;

    // The destination starts with content of its own, so the copy also has to get rid of a
    // primitive and a material. The texture count of 3 is the test's reference, a's and old's.
    auto copy = BuildMesh(device, {FacingViewer(9, NewMaterial("old", texture))});
    ASSERT_EQ(texture->refs, 3);
    copy->CopyFrom(source.get());

    // The old content went, the copied material took a reference of its own.
    EXPECT_EQ(texture->refs, 3);
    ASSERT_EQ(copy->primitiveCount, 3);
    EXPECT_EQ(copy->GetRadius(), source->GetRadius());
    BoundingBox box;
    copy->GetBounds(&box);
    ExpectNear(box.max, source->bounds.max);
    EXPECT_EQ(copy->showBounds, 0);
    EXPECT_EQ(copy->meshKind, qMesh::kPlainMesh);

    const std::vector<qMaterial*> materials = MaterialsOf(*copy);
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_NE(materials[0], a);
    EXPECT_NE(materials[1], b);
    EXPECT_STREQ(materials[0]->name, "a");
    EXPECT_EQ(materials[0]->texture, texture);
    // The first and third source primitives share a, so their copies must share one new material
    // too.
    EXPECT_EQ(copy->GetPrimitive(2)->material, materials[0]);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(copy->GetPrimitive(k)->type, kTriangleList);
        const std::vector<MeshVertex> from = VerticesOf(*source, k), to = VerticesOf(*copy, k);
        ASSERT_EQ(to.size(), 3u);
        EXPECT_EQ(std::memcmp(from.data(), to.data(), 3 * sizeof(MeshVertex)), 0);
    }

    // The copy's vertices are its own.
    copy->Scale(3.0f);
    // Scaling the copy by 3 would have moved this vertex to (0, 3, 3) if the two meshes shared
    // their arrays.
    ExpectNear(PositionOf(VerticesOf(*source, 0)[1]), {0, 1, 1});

    // Copying a mesh onto itself must leave it intact; clearing the destination first would
    // destroy the very content to be copied.
    copy->CopyFrom(copy.get());
    EXPECT_EQ(copy->primitiveCount, 3);
    EXPECT_EQ(MaterialsOf(*copy).size(), 2u);

    copy.reset();
    source.reset();
    EXPECT_EQ(texture->refs, 1);
    texture->Release();
}

#if defined(TESK_DRIVER_1_31)
TEST(MeshEdits, PrimitiveOfAnotherVertexLayoutIsNeverReadAsMeshVertices)
{
    RecordingDevice device;
    // 32-byte vertices: reading them as 44-byte records would run past the buffer.
    VertexFormat narrow;
    // The layout does have a position, so finding one is not enough reason to treat the vertices
    // as mesh vertices.
    narrow.offsets[VertexFormat::kPosition] = 0;
    narrow.stride = 32;
    // Four bytes of 0x40 read as a float are about 3.004, so reading this data as positions would
    // push the bounds past the expected depth of 1.
    const std::vector<uint8_t> bytes(3 * 32, 0x40);
    auto mesh = BuildMesh(device, {FacingViewer(1, NewMaterial("a"))});
    qMesh wide(&device, 2);
    wide.primitives[0] = mesh->primitives[0];
    wide.primitives[1] = device.MakePrimitive(kTriangleList, narrow, bytes.data(), 3, NewMaterial("b"));
    // The first primitive now belongs to wide. Clearing the old slot keeps the two meshes from
    // both releasing it.
    mesh->primitives[0] = nullptr;

    wide.ComputeBounds();
    EXPECT_FLOAT_EQ(wide.bounds.max.z, 1.0f);
    wide.Scale(2.0f);
    wide.SetDiffuse(0xFFFFFFFF);
    // The last primitive made so far is the narrow one; neither the scaling nor the colouring may
    // have touched its bytes. The check comes before the copy, which may add primitives.
    EXPECT_EQ(device.primitives.back()->vertices, bytes);

    qMesh copy;
    copy.CopyFrom(&wide);
    // The slot is kept in the copy, but without vertices.
    EXPECT_TRUE(VerticesOf(copy, 1).empty());
}
#endif

TEST(MeshCopy, IndicesAreCopiedWithTheVertices)
{
    RecordingDevice device;
    const MeshVertex quad[4] = {Corner(0, 0, 1), Corner(0, 1, 1), Corner(1, 1, 1), Corner(1, 0, 1)};
    // Two triangles share corners 0 and 2, so the 4 vertices and 6 indices differ in number and
    // neither count can stand in for the other.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
#if defined(TESK_DRIVER_1_31)
    qMesh source(&device, 1);
    RecordingPrimitive* primitive = device.MakePrimitive(kTriangleList, MeshVertexFormat(), quad, 4, NewMaterial("q"));
    primitive->indices.assign(indices, indices + 6);
    source.primitives[0] = primitive;
#else
    qMesh source(1);
    source.primitives[0].Allocate(4, 6, kTriangleList);
    std::copy(quad, quad + 4, source.primitives[0].vertices);
    std::copy(indices, indices + 6, source.primitives[0].indices);
    source.primitives[0].material = NewMaterial("q");
#endif
    qMesh copy;
    copy.CopyFrom(&source);
    EXPECT_EQ(IndicesOf(copy, 0), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(VerticesOf(copy, 0).size(), 4u);
}

TEST(MeshMaterials, SortByMaterialMakesPrimitivesOfOneMaterialNeighbours)
{
    RecordingDevice device;
    qMaterial* a = NewMaterial("a");
    qMaterial* b = NewMaterial("b");
    // The materials alternate, so the sort has to move primitives whichever material comes first.
    auto mesh = BuildMesh(device, {FacingViewer(1, b), FacingViewer(2, a), FacingViewer(3, b), FacingViewer(4, a)});
    mesh->SortByMaterial();
    std::vector<qMaterial*> order;
    std::vector<float> depths;
    for (int k = 0; k < 4; ++k)
    {
        order.push_back(mesh->GetPrimitive(k)->material);
        depths.push_back(VerticesOf(*mesh, k)[0].position[2]);
    }
    // The order goes by the materials' addresses, which vary from run to run. std::less gives a
    // consistent order even for pointers to unrelated objects, where the plain operator does not
    // promise one.
    qMaterial* low = std::less<qMaterial*>()(a, b) ? a : b;
    qMaterial* high = low == a ? b : a;
    EXPECT_EQ(order, (std::vector<qMaterial*>{low, low, high, high}));
    // The vertices travel with their primitive.
    const float lowFirst = low == a ? 2.0f : 1.0f;
    EXPECT_EQ(depths[0], lowFirst);
}

// ---- ray queries ----

std::vector<std::vector<uint16_t>> g_filtered;
// RejectAll leaves what it was offered in these two globals, as a filter's parameters carry
// nothing of the test's. Clear g_filtered before a query; the pointer is not owned and is valid
// only while its mesh lives.
RenderPrimitive* g_lastPrimitive = nullptr;

// Returning false refuses the hit. The vertex numbers are copied out, so the record does not
// depend on the pointers after the call.
bool RejectAll(RenderPrimitive* primitive, float, float, float, uint16_t* v0, uint16_t* v1, uint16_t* v2)
{
    g_lastPrimitive = primitive;
    g_filtered.push_back({*v0, *v1, *v2});
    return false;
}

// Accepts a hit by returning true: of the faces at depths 6, 5 and 3 it refuses only the last.
bool RejectNearerThanFour(RenderPrimitive*, float distance, float, float, uint16_t*, uint16_t*, uint16_t*)
{
    return distance >= 4.0f;
}

// The ray starts at depth 0 with a direction of length 1, so the hit distance equals the face's
// depth. The distance passed in is the limit that a hit has to beat.
RayHit RayAlongZ(float x, float y, float distance = kNoHit)
{
    RayHit ray;
    ray.origin = {x, y, 0};
    ray.direction = {0, 0, 1};
    ray.distance = distance;
    return ray;
}

struct RayCase
{
    const char* name;
    RayHit ray;
    RayFilter filter;
    bool hit;
    float distance;     // of the record afterwards
    // Counts the accepted hits, each nearer than the one before, and not the faces that the ray
    // crosses.
    int hitCount;       // of the record afterwards
    int materialOfFace; // index into the faces, -1 for none
};

TEST(MeshRay, KeepsTheNearestAcceptedHit)
{
    RecordingDevice device;
    qMaterial* far = NewMaterial("far");
    qMaterial* near = NewMaterial("near");
    qMaterial* farther = NewMaterial("farther");
    // Faces listed farthest first, so every nearer one is accepted in turn.
    auto mesh = BuildMesh(device, {FacingViewer(6, farther), FacingViewer(5, far), FacingViewer(3, near)});
    // The radius becomes sqrt(37), about 6.1, from corners such as (0, 1, 6), so the last case's
    // ray at x = 40 passes far outside it.
    mesh->ComputeBounds();
    qMaterial* const byFace[] = {farther, far, near};

    // Faces are tried at depths 6, 5 and 3. A limit of 5.5 refuses the first and accepts two,
    // while the filter accepts 6 and 5 and then refuses 3, leaving 5 as the nearest. The point
    // (0.9, 0.9) is outside the triangle because its coordinates add up to more than 1.
    const RayCase cases[] = {
        {"nearest of three", RayAlongZ(0.25f, 0.25f), nullptr, true, 3.0f, 3, 2},
        {"record already nearer", RayAlongZ(0.25f, 0.25f, 2.0f), nullptr, false, 2.0f, 0, -1},
        {"record between the faces", RayAlongZ(0.25f, 0.25f, 5.5f), nullptr, true, 3.0f, 2, 2},
        {"filter passes the near face", RayAlongZ(0.25f, 0.25f), RejectNearerThanFour, true, 5.0f, 2, 1},
        {"beside the faces", RayAlongZ(0.9f, 0.9f), nullptr, false, kNoHit, 0, -1},
        {"outside the radius", RayAlongZ(40.0f, 0.0f), nullptr, false, kNoHit, 0, -1},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The query writes into the record, so each case works on a copy.
        RayHit ray = c.ray;
        EXPECT_EQ(mesh->RayIntersect(&ray, c.filter), c.hit);
        EXPECT_FLOAT_EQ(ray.distance, c.distance);
        EXPECT_EQ(ray.hitCount, c.hitCount);
        if (c.materialOfFace >= 0)
        {
            // What the record names as the hit object is the material of the face, not its
            // primitive.
            EXPECT_EQ(ray.hitObject, byFace[c.materialOfFace]);
            ExpectNear(ray.hitPoint, {0.25f, 0.25f, c.distance});
        }
        else
            EXPECT_EQ(ray.hitObject, nullptr);
    }
}

TEST(MeshRay, FilterThatRejectsEverythingLeavesTheRecordAsItWas)
{
    RecordingDevice device;
    auto mesh = BuildMesh(device, {FacingViewer(5, NewMaterial("a")), FacingViewer(3, NewMaterial("b"))});
    mesh->ComputeBounds();
    RayHit ray = RayAlongZ(0.25f, 0.25f);
    // A count other than zero would reveal a query that resets the record before finding anything.
    ray.hitCount = 7;
    const RayHit before = ray;
    g_filtered.clear();
    EXPECT_FALSE(mesh->RayIntersect(&ray, RejectAll));
    EXPECT_EQ(std::memcmp(&ray, &before, sizeof(RayHit)), 0);
    // Both faces were offered, with their vertex numbers, and the primitive last offered.
    EXPECT_EQ(g_filtered, (std::vector<std::vector<uint16_t>>{{0, 1, 2}, {0, 1, 2}}));
    // Vertex numbers restart in every primitive, so only the primitive pointer tells the two
    // offers apart.
    EXPECT_EQ(g_lastPrimitive, mesh->GetPrimitive(1));
}

// ---- drawing ----

std::vector<std::string> Calls(const RecordingDevice& device, const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    // Keeps the recorded order and leaves out calls logged with an object name, so a test can
    // compare a short sequence without unrelated entries.
    for (const RecordedCall& call : device.log.calls)
        if (call.object.empty() && std::find(names.begin(), names.end(), call.name) != names.end())
            out.push_back(call.Text());
    return out;
}

TEST(MeshRender, DrawsEachPrimitiveWithItsMaterialAndNoLinesWhenTheSwitchesAreOff)
{
    RecordingDevice device;
    qMaterial* a = NewMaterial("a");
    qMaterial* b = NewMaterial("b");
    auto mesh = BuildMesh(device, {FacingViewer(1, a), FacingViewer(2, b), FacingViewer(3, a)});
    mesh->Render(&device);
    ASSERT_EQ(device.draws.size(), 3u);
    // Primitives are drawn in mesh order and not grouped by material.
    const qMaterial* expected[] = {a, b, a};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(device.draws[k].operation, "DrawPrimitive");
        EXPECT_EQ(device.draws[k].material, expected[k]);
        EXPECT_FLOAT_EQ(device.draws[k].VertexAt<MeshVertex>(0).position[2], float(k + 1));
    }
    // With no lines drawn, the material reset that follows them in the next test must not happen
    // either.
    EXPECT_EQ(device.log.Count("SetMaterial"), 0);
}

TEST(MeshRender, FaceNormalLineIsWhiteFromTheCentreWithFogOffAroundIt)
{
    RecordingDevice device;
    // Fog starts switched on, so that turning it off and restoring it are both visible in the log.
    device.fogEnable = true;
    // The centre is (1, 1, 3) and the cross product (0, 0, -9). The line uses it without
    // normalising, so its length is twice the face's area of 4.5 and it ends at z = -6.
    auto mesh = BuildMesh(device, {MakeFace(Corner(0, 0, 3), Corner(0, 3, 3), Corner(3, 0, 3), NewMaterial("a"))});
    mesh->showFaceNormals = 1;
    // Drops the calls made while setting up, so that the sequence below starts with the rendering.
    device.log.Clear();
    mesh->Render(&device);

    // The fog state is read before it is changed, as it has to be put back after the lines.
    const std::vector<std::string> expected = {"GetFogEnable()", "SetFogEnable(false)",
                                               "DrawIndexed(2, 2, 2, Material)", "SetFogEnable(true)",
                                               "SetMaterial(null, 0)"};
    EXPECT_EQ(Calls(device, {"GetFogEnable", "SetFogEnable", "DrawIndexed", "SetMaterial"}), expected);
    ASSERT_EQ(device.draws.size(), 2u);
    const DrawnArrays& line = device.draws[1];
    EXPECT_EQ(line.type, kLineList);
    EXPECT_EQ(line.indices, (std::vector<uint16_t>{0, 1}));
    const MeshVertex from = line.VertexAt<MeshVertex>(0), to = line.VertexAt<MeshVertex>(1);
    EXPECT_EQ(from.diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(to.diffuse, 0xFFFFFFFFu);
    ExpectNear(PositionOf(from), {1, 1, 3});
    ExpectNear(PositionOf(to), {1, 1, 3 - 9});
}

TEST(MeshRender, BoundsAndVertexNormalLines)
{
    RecordingDevice device;
    MeshVertex a = Corner(0, 0, 0), b = Corner(0, 1, 0), c = Corner(1, 0, 2);
    a.normal[0] = 1.0f;
    b.normal[1] = 1.0f;
    c.normal[2] = -1.0f;
    auto mesh = BuildMesh(device, {MakeFace(a, b, c, NewMaterial("a"))});
    mesh->ComputeBounds();
    mesh->showBounds = 1;
    mesh->showVertexNormals = 1;
    mesh->Render(&device);

    // One primitive: three normals, then the box's twelve edges.
    ASSERT_EQ(device.draws.size(), 1u + 3u + 12u);
    // Returns the two ends of draw k. Draw 0 is the face itself, draws 1 to 3 are the vertex
    // normals and 4 to 15 the box's edges.
    auto line = [&](size_t k)
    {
        return std::make_pair(PositionOf(device.draws[k].VertexAt<MeshVertex>(0)),
                              PositionOf(device.draws[k].VertexAt<MeshVertex>(1)));
    };
    EXPECT_EQ(line(1), std::make_pair(Vector3(0, 0, 0), Vector3(1, 0, 0)));
    // Starts at vertex c and follows its normal (0, 0, -1) for one unit.
    EXPECT_EQ(line(3), std::make_pair(Vector3(1, 0, 2), Vector3(1, 0, 1)));
    float length = 0.0f;
    for (size_t k = 4; k < device.draws.size(); ++k)
    {
        const auto [from, to] = line(k);
        length += Length(to - from);
        for (int axis = 0; axis < 3; ++axis)
        {
            // Exact comparison is intended: each end must take its coordinates from the box
            // itself, on every axis.
            EXPECT_TRUE(from[axis] == mesh->bounds.min[axis] || from[axis] == mesh->bounds.max[axis]);
            EXPECT_TRUE(to[axis] == mesh->bounds.min[axis] || to[axis] == mesh->bounds.max[axis]);
        }
    }
    // Box 1 × 1 × 2: every edge once.
    EXPECT_FLOAT_EQ(length, 4 * 1.0f + 4 * 1.0f + 4 * 2.0f);
    EXPECT_EQ(line(4), std::make_pair(Vector3(0, 0, 0), Vector3(1, 0, 0)));
    EXPECT_EQ(line(15), std::make_pair(Vector3(0, 1, 0), Vector3(0, 1, 2)));
}

TEST(MeshLifetime, ResetKeepsTheBoundsAndClearsRadiusAndSwitches)
{
    RecordingDevice device;
    auto mesh = BuildMesh(device, {FacingViewer(2, NewMaterial("a"))});
    mesh->ComputeBounds();
    mesh->showBounds = mesh->showFaceNormals = mesh->showVertexNormals = 1;
    // The caller takes the primitives and their material over first.
    RenderPrimitive* taken = mesh->GetPrimitive(0);
    // Reset drops the slots without deleting what they held, so the test keeps both pointers and
    // frees the material itself.
    qMaterial* material = taken->material;
#if defined(TESK_DRIVER_1_31)
    mesh->Reset(&device, 2);
    taken->Release();
#else
    mesh->Reset(2);
#endif
    delete material;
    EXPECT_EQ(mesh->primitiveCount, 2);
    EXPECT_EQ(mesh->GetRadius(), 0.0f);
    EXPECT_EQ(mesh->showBounds + mesh->showFaceNormals + mesh->showVertexNormals, 0);
    // The box still describes the old content after a reset, while the radius is already 0.
    EXPECT_FLOAT_EQ(mesh->bounds.max.z, 2.0f);
#if defined(TESK_DRIVER_1_31)
    EXPECT_EQ(mesh->primitives[0], nullptr);
    EXPECT_EQ(mesh->primitives[1], nullptr);
    mesh->Render(&device); // empty slots draw nothing
    EXPECT_TRUE(device.draws.empty());
#else
    EXPECT_EQ(mesh->primitives[1].vertexCount, 0);
#endif
}
} // namespace
