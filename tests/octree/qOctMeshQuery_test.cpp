#include "OctreeFixture.h"

#include "core/Intersect.h"
#include "qFrame/qCamera.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace
{
using OctNode = qOctMesh::OctNode;

//! Every node of the tree below node, in the order they were made (children in order).
void Walk(const OctNode* node, const std::function<void(const OctNode*)>& visit)
{
    visit(node);
    for (const OctNode* child : node->children)
        if (child != nullptr)
            Walk(child, visit);
}

//! A small triangle with a corner at p, facing -z.
void AddSpeck(OctFile& file, const Vector3& p, float size)
{
    file.AddPolygon(
        {{{0, 0}, {0, 0}, p}, {{0, 0}, {0, 0}, p + Vector3(size, 0, 0)}, {{0, 0}, {0, 0}, p + Vector3(size, -size, 0)}},
        0, -1);
}

TEST_F(OctreeTest, RootIsACubeAroundTheOriginOverTheLargestBound)
{
    OctFile file;
    file.materials = {"stone"};
    file.AddPolygon({{{0, 0}, {0, 0}, {-3, 0, -1}}, {{0, 0}, {0, 0}, {2, 5, 1}}, {{0, 0}, {0, 0}, {0, 0, 1}}}, 0, -1);
    auto mesh = Load(Write(file));
    mesh->BuildOctree();
    ASSERT_NE(mesh->root, nullptr);
    EXPECT_EQ(mesh->root->box.min, Vector3(-5, -5, -5));
    EXPECT_EQ(mesh->root->box.max, Vector3(5, 5, 5));
    EXPECT_FALSE(mesh->root->leaf);
}

TEST_F(OctreeTest, SmallObjectGetsOneLeafPerOccupiedOctant)
{
    // A speck in each of four octants, and a square across x = 0 that two octants share.
    OctFile file;
    file.materials = {"stone"};
    AddSpeck(file, {2, 2, 2}, 0.5f);    // upper x, y, z: child 7
    AddSpeck(file, {-3, 2, 2}, 0.5f);   // upper y, z: child 5
    AddSpeck(file, {2, -3, -3}, 0.5f);  // upper x: child 2
    AddSpeck(file, {-3, -3, -3}, 0.5f); // none upper: child 0
    file.AddQuad({-1, 4, 3}, {1, 4, 3}, {1, 3, 3}, 0, -1);
    auto mesh = Load(Write(file));
    mesh->BuildOctree();

    std::map<int, std::vector<int32_t>> leaves;
    for (int i = 0; i < 8; ++i)
        if (const OctNode* child = mesh->root->children[i])
        {
            EXPECT_TRUE(child->leaf) << "child " << i;
            leaves[i] = child->primitives;
        }
    EXPECT_EQ(leaves, (std::map<int, std::vector<int32_t>>{{0, {3}}, {2, {2}}, {5, {1, 4}}, {7, {0, 4}}}));
    EXPECT_EQ(mesh->root->primitives.size(), 5u);
}

//! Whether the box halves into smaller boxes on every axis in float.
bool Halves(const BoundingBox& box)
{
    const Vector3 mid = (box.min + box.max) * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        if (!(box.min[axis] < mid[axis] && mid[axis] < box.max[axis]))
            return false;
    return true;
}

//! Whether some face of the node overlaps none of the node's eight octants, which rounding
//! can make of a face that only touches a boundary.
bool SomeFaceFitsNoChild(const qOctMesh& mesh, const OctNode* node)
{
    const Vector3 mid = (node->box.min + node->box.max) * 0.5f;
    for (int32_t k : node->primitives)
    {
        const std::vector<MeshVertex> v = VerticesOf(mesh, k);
        bool held = false;
        for (int i = 0; i < 8 && !held; ++i)
        {
            BoundingBox octant = node->box;
            const int axisOfBit[3] = {2, 0, 1};
            for (int bit = 0; bit < 3; ++bit)
                (i & (1 << bit) ? octant.min : octant.max)[axisOfBit[bit]] = mid[axisOfBit[bit]];
            for (size_t j = 0; j + 2 < v.size() && !held; ++j)
                held = BoxTriangleOverlap(octant, Vector3(v[0].position[0], v[0].position[1], v[0].position[2]),
                                          Vector3(v[j + 1].position[0], v[j + 1].position[1], v[j + 1].position[2]),
                                          Vector3(v[j + 2].position[0], v[j + 2].position[1], v[j + 2].position[2]));
        }
        if (!held)
            return true;
    }
    return false;
}

TEST_F(OctreeTest, CrowdedOctantsSplitUntilTheNodeBudgetIsSpent)
{
    // 150 copies of one large square: every box it crosses holds them all, so the octant
    // splits until its 100th node, and every node after it, must stop as a leaf. 150 specks
    // sharing one corner in another octant: every box that holds the corner holds them all,
    // so one chain of nodes runs down until its boxes no longer halve in float. 120 more
    // specks spread over a third octant split on an ordinary way.
    OctFile file;
    file.materials = {"stone"};
    for (int k = 0; k < 150; ++k)
        file.AddQuad({0.2f, 4.8f, 2.2f}, {4.8f, 4.8f, 2.2f}, {4.8f, 0.2f, 2.2f}, 0, -1);
    for (int k = 0; k < 150; ++k)
        AddSpeck(file, {-0.3f, 0.7f, 0.45f}, 0.001f * static_cast<float>(k + 1));
    for (int k = 0; k < 120; ++k)
        AddSpeck(file, {-4.0f + 0.03f * static_cast<float>(k), -4.0f + 0.03f * static_cast<float>(k), -2.0f}, 0.01f);
    file.AddPolygon({{{0, 0}, {0, 0}, {5, 5, 5}}, {{0, 0}, {0, 0}, {5, 5, 4.9f}}, {{0, 0}, {0, 0}, {5, 4.9f, 5}}}, 0,
                    -1);
    auto mesh = Load(Write(file));
    mesh->BuildOctree();

    bool budgetLeaf = false, unsplittableLeaf = false;
    std::set<int32_t> inLeaves;
    for (const OctNode* top : mesh->root->children)
    {
        if (top == nullptr)
            continue;
        int made = 0;
        Walk(top,
             [&](const OctNode* node)
             {
                 ++made;
                 ASSERT_FALSE(node->primitives.empty());
                 const bool crowded = node->primitives.size() > 100;
                 const bool halves = Halves(node->box);
                 // A node whose children would lose a face keeps them all as a leaf.
                 const bool keepsAll = crowded && SomeFaceFitsNoChild(*mesh, node);
                 if (made < qOctMesh::kNodeBudget && halves)
                     EXPECT_EQ(node->leaf != 0, !crowded || keepsAll) << "node " << made;
                 else
                     EXPECT_TRUE(node->leaf) << "node " << made << " made after the budget or too small to split";
                 budgetLeaf = budgetLeaf || (node->leaf && crowded && made >= qOctMesh::kNodeBudget);
                 unsplittableLeaf = unsplittableLeaf || (node->leaf && crowded && !halves);
                 if (node->leaf)
                     inLeaves.insert(node->primitives.begin(), node->primitives.end());
             });
    }
    EXPECT_TRUE(budgetLeaf);
    EXPECT_TRUE(unsplittableLeaf);
    EXPECT_EQ(inLeaves.size(), static_cast<size_t>(mesh->primitiveCount)); // no face is lost
}

//! A camera at (0, 0, -10) looking along +z, or turned round to look away.
std::unique_ptr<qCamera> Camera(RecordingDevice& device, bool lookAway)
{
    auto camera = std::make_unique<qCamera>(&device);
    camera->position = {0, 0, -10};
    if (lookAway)
        camera->orientation = Matrix3{-1, 0, 0, 0, 1, 0, 0, 0, -1};
    camera->Update(0.0f);
    device.SetWorldMatrix(IdentityMatrix4.m);
    return camera;
}

//! 150 faces that all lie at one point, each a fan over the same 428 vertex records.
OctFile FacesAtOnePoint(const Vector3& point)
{
    OctFile file;
    file.materials = {"stone"};
    OctWriterVertex corner;
    corner.position = point * kOctUnitsPerEngineUnit;
    file.vertices.assign(430, corner);
    OctWriterFace face;
    face.vertexCount = 428;
    face.lightmap = -1;
    file.faces.assign(150, face);
    return file;
}

TEST_F(OctreeTest, FacesAtOnePointBuildInBoundedWorkAndLoseNoFace)
{
    const struct
    {
        const char* what;
        Vector3 point;
    } cases[] = {
        // On the root's top face, exactly: a chain of nodes runs down to the node budget,
        // and every node beside it is tested against all 150 faces.
        {"chain", {0.3f, 1.0f, 0.45f}},
        // On the top face of a node whose children's tests round the point away.
        {"rounded away", {0.3f, 0.7f, 0.45f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto mesh = Load(Write(FacesAtOnePoint(c.point)));
        mesh->BuildOctree();
        ASSERT_NE(mesh->root, nullptr);
        // The node budget bounds the visits: at most 99 inner nodes of 8 children an octant.
        EXPECT_LE(mesh->buildVisits, 8 * (1 + 8 * (qOctMesh::kNodeBudget - 1)));
        // A node off the point rules each face out by its box, the node at the point takes
        // it at its first triangle: no fan is walked through.
        EXPECT_LE(mesh->buildWork, 2 * 150 * mesh->buildVisits);
        std::set<int32_t> inLeaves;
        Walk(mesh->root,
             [&](const OctNode* node)
             {
                 if (node->leaf)
                     inLeaves.insert(node->primitives.begin(), node->primitives.end());
                 else if (node != mesh->root)
                     EXPECT_TRUE(std::any_of(std::begin(node->children), std::end(node->children),
                                             [](const OctNode* child) { return child != nullptr; }));
             });
        EXPECT_EQ(inLeaves.size(), 150u);
    }
}

TEST_F(OctreeTest, BuildPastItsBudgetLeavesNoOctreeAndStillDrawsAndHits)
{
    auto mesh = Load(Write(TwoSquares()));
    mesh->buildWorkBudget = 3; // less than the first octant's tests
    mesh->BuildOctree();
    EXPECT_EQ(mesh->root, nullptr);
    EXPECT_LE(mesh->buildWork, 4);

    auto camera = Camera(device, false);
    device.log.Clear();
    mesh->Render(&device);
    EXPECT_EQ(device.log.Count("DrawPrimitive"), 2);
    RayHit ray = Ray({0.5f, 0.5f, -5}, {0, 0, 1});
    ASSERT_TRUE(mesh->RayIntersect(&ray, nullptr));
    EXPECT_NEAR(ray.hitPoint.z, 2.0f, 1e-5f);
}

TEST_F(OctreeTest, DrawingVisitsTheTreeWhileClippingAndDrawsEachFaceOncePerFrame)
{
    OctFile file = TwoSquares();
    file.AddQuad({-3, 3, 1}, {3, 3, 1}, {3, -3, 1}, 0, -1); // lies in all four octants of z > 0
    auto mesh = Load(Write(file));
    mesh->BuildOctree();

    auto camera = Camera(device, false);
    for (int frame = 0; frame < 2; ++frame)
    {
        device.log.Clear();
        mesh->Render(&device);
        EXPECT_EQ(device.log.Count("DrawPrimitive"), 3) << "frame " << frame;
    }

    camera = Camera(device, true);
    device.log.Clear();
    mesh->Render(&device);
    EXPECT_EQ(device.log.Count("DrawPrimitive"), 0);

    // An object wholly in view is drawn with clipping off: every face, no frustum test.
    device.SetClipping(false);
    device.log.Clear();
    mesh->Render(&device);
    EXPECT_EQ(device.log.Count("DrawPrimitive"), 3);
}

struct LightmapCase
{
    const char* name;
    bool octree;
    bool lightmapsOff;
    std::vector<std::string> drawn; //!< "0" and "1" stand for the object's two lightmaps
};

TEST_F(OctreeTest, FacesAreDrawnWithTheirLightmapAsSecondTexture)
{
    const LightmapCase cases[] = {
        {"in order", false, false, {"0", "1", ""}},
        {"through the octree", true, false, {"0", "1", ""}},
        {"lightmaps off", false, true, {"", "", ""}},
    };
    OctFile file = TwoSquares();
    file.AddQuad({-1, 1, 3}, {1, 1, 3}, {1, -1, 3}, 0, -1); // names no lightmap
    const std::string path = Write(file);
    for (const LightmapCase& c : cases)
    {
        auto mesh = Load(path);
        if (c.octree)
            mesh->BuildOctree();
        mesh->lightmapsOff = c.lightmapsOff;
        auto camera = Camera(device, false);
        device.drawnLightmaps.clear();
        mesh->Render(&device);

        std::vector<std::string> expected;
        for (const std::string& which : c.drawn)
            expected.push_back(which.empty() ? "" : path + "lightmap" + which);
        std::vector<std::string> drawn = device.drawnLightmaps;
        std::sort(expected.begin(), expected.end());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, expected) << c.name;
        for (int32_t k = 0; k < mesh->primitiveCount; ++k)
            EXPECT_EQ(mesh->GetPrimitive(k)->material->texture2, nullptr) << c.name;
    }
}

TEST_F(OctreeTest, ShowOctreeOutlinesLeavesInRedAndInnerNodesInWhite)
{
    auto mesh = Load(Write(TwoSquares()));
    mesh->BuildOctree();
    mesh->showOctree = 1;
    auto camera = Camera(device, false);
    device.draws.clear();
    mesh->Render(&device);

    int leaves = 0, inner = 0;
    Walk(mesh->root, [&](const OctNode* node) { ++(node->leaf ? leaves : inner); });
    std::map<ARGB, int> lines;
    for (const DrawnArrays& draw : device.draws)
        if (draw.operation == "DrawIndexed" && draw.type == kLineList)
            ++lines[draw.VertexAt<MeshVertex>(0).diffuse];
    EXPECT_EQ(lines, (std::map<ARGB, int>{{qOctMesh::kLeafColor, 12 * leaves}, {qOctMesh::kInnerColor, 12 * inner}}));
    EXPECT_FALSE(device.fogEnable);
}

struct RayCase
{
    const char* name;
    Vector3 origin;
    Vector3 direction;
    bool skipNear; //!< the filter turns down hits on the near square
    bool hit;
    float distance;
    const char* material;
};

//! The filter of the ray cases: refuses hits on "stone" when asked to.
bool skipStone = false;
bool SkipStone(RenderPrimitive* primitive, float, float, float, uint16_t*, uint16_t*, uint16_t*)
{
    return !(skipStone && std::string(primitive->material->name) == "stone");
}

TEST_F(OctreeTest, RaysFindTheNearestAcceptedFaceWithOrWithoutTheOctree)
{
    const RayCase cases[] = {
        {"straight on", {0, 0, 0}, {0, 0, 1}, false, true, 2.0f, "stone"},
        {"near face refused", {0, 0, 0}, {0, 0, 1}, true, true, 4.0f, "wood"},
        {"slanted", {0, 0, 0}, {0.25f, 0, 1}, false, true, 2.0f * Length(Vector3(0.25f, 0, 1)), "stone"},
        {"past the squares", {0, 0, 0}, {0, 1, 1}, false, false, 0, nullptr},
        {"from behind (one-sided faces)", {0, 0, 10}, {0, 0, -1}, false, false, 0, nullptr},
    };
    auto mesh = Load(Write(TwoSquares()));
    for (bool octree : {false, true})
    {
        if (octree)
            mesh->BuildOctree();
        for (const RayCase& c : cases)
        {
            skipStone = c.skipNear;
            RayHit ray = Ray(c.origin, c.direction);
            const bool hit = mesh->RayIntersect(&ray, SkipStone);
            const std::string label = std::string(c.name) + (octree ? " (octree)" : " (in order)");
            ASSERT_EQ(hit, c.hit) << label;
            if (!hit)
                continue;
            EXPECT_NEAR(ray.distance, c.distance, 1e-4f) << label;
            EXPECT_STREQ(static_cast<qMaterial*>(ray.hitObject)->name, c.material) << label;
            EXPECT_NEAR(ray.normal.z / Length(ray.normal), -1.0f, 1e-5f) << label;
            const Vector3 expected = ray.origin + ray.direction * c.distance;
            EXPECT_NEAR(ray.hitPoint.x, expected.x, 1e-4f) << label;
            EXPECT_NEAR(ray.hitPoint.z, expected.z, 1e-4f) << label;
        }
    }
    skipStone = false;
}

//! What the shade filter saw: the second texture bound during the test and the lightmap
//! coordinates at the hit.
struct ShadeSample
{
    std::string lightmap;
    float u = -1, v = -1;
};
ShadeSample shade;

bool ReadShade(RenderPrimitive* primitive, float, float u, float v, uint16_t* i0, uint16_t* i1, uint16_t* i2)
{
    PrimitiveLock lock(primitive, kLockRead, false);
    const MeshVertex& a = lock.vertices[*i0];
    const MeshVertex& b = lock.vertices[*i1];
    const MeshVertex& c = lock.vertices[*i2];
    shade.lightmap = primitive->material->texture2 != nullptr ? primitive->material->texture2->GetName() : "";
    shade.u = a.uv1[0] + u * (b.uv1[0] - a.uv1[0]) + v * (c.uv1[0] - a.uv1[0]);
    shade.v = a.uv1[1] + u * (b.uv1[1] - a.uv1[1]) + v * (c.uv1[1] - a.uv1[1]);
    return true;
}

TEST_F(OctreeTest, RayFilterReadsTheLightmapUnderTheHitEvenWithLightmapsOff)
{
    const std::string path = Write(TwoSquares());
    auto mesh = Load(path);
    mesh->BuildOctree();
    mesh->lightmapsOff = 1;
    const Vector3 targets[] = {{0.5f, 0.5f, 2}, {-0.5f, -0.75f, 2}};
    for (const Vector3& target : targets)
    {
        shade = ShadeSample();
        RayHit ray = Ray({0, 0, 0}, target);
        ASSERT_TRUE(mesh->RayIntersect(&ray, ReadShade));
        EXPECT_EQ(shade.lightmap, path + "lightmap0");
        EXPECT_NEAR(shade.u, (target.x + 1) / 2, 1e-5f);
        EXPECT_NEAR(shade.v, (1 - target.y) / 2, 1e-5f);
    }
    EXPECT_EQ(mesh->GetPrimitive(0)->material->texture2, nullptr);
}

#if defined(TESK_DRIVER_1_31)
TEST_F(OctreeTest, FaceInSeveralLeavesIsTestedOncePerQuery)
{
    OctFile file;
    file.materials = {"stone"};
    file.AddQuad({-3, 3, 1}, {3, 3, 1}, {3, -3, 1}, 0, -1); // in four leaves
    auto mesh = Load(Write(file));
    mesh->BuildOctree();
    int leaves = 0;
    Walk(mesh->root, [&](const OctNode* node) { leaves += node->leaf; });
    ASSERT_EQ(leaves, 4);

    device.log.Clear();
    RayHit ray = Ray({0.1f, 0.1f, -5}, {0, 0, 1});
    ASSERT_TRUE(mesh->RayIntersect(&ray, nullptr));
    EXPECT_EQ(device.log.Count("LockVertices"), 1);
    EXPECT_EQ(ray.hitCount, 1);
}

TEST_F(OctreeTest, ResetDropsTheOctreeOfTheOldFaces)
{
    auto mesh = Load(Write(TwoSquares()));
    mesh->BuildOctree();
    qPrimitive* old[2] = {mesh->primitives[0], mesh->primitives[1]};
    mesh->Reset(&device, 1);
    EXPECT_EQ(mesh->root, nullptr);
    EXPECT_EQ(mesh->drawn.size(), 1u);
    EXPECT_EQ(mesh->meshKind, qMesh::kOctreeMesh);
    RayHit ray = Ray({0, 0, 0}, {0, 0, 1});
    EXPECT_FALSE(mesh->RayIntersect(&ray, nullptr));
    mesh->Render(&device);
    // The old faces were the caller's to release, with their materials.
    for (qPrimitive* primitive : old)
    {
        qMaterial* material = primitive->material;
        material->texture->Release();
        delete material;
        primitive->Release();
    }
}
#else
TEST_F(OctreeTest, ResetDropsTheOctreeOfTheOldFaces)
{
    auto mesh = Load(Write(TwoSquares()));
    mesh->BuildOctree();
    qMaterial* materials[2] = {mesh->primitives[0].material, mesh->primitives[1].material};
    mesh->Reset(1);
    EXPECT_EQ(mesh->root, nullptr);
    EXPECT_EQ(mesh->drawn.size(), 1u);
    EXPECT_EQ(mesh->meshKind, qMesh::kOctreeMesh);
    RayHit ray = Ray({0, 0, 0}, {0, 0, 1});
    EXPECT_FALSE(mesh->RayIntersect(&ray, nullptr));
    mesh->Render(&device);
    for (qMaterial* material : materials)
    {
        material->texture->Release();
        delete material;
    }
}
#endif
} // namespace
