// The sweep and slide on triangles handed to the module directly (gathering skipped), and
// the primitive forms an object's mesh may come in.

#include "game/platform/Collision.h"
#include "game_platform/CollisionWorld.h"
#include "render/qMesh.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
Vector3 Unit(const Vector3& v)
{
    return v * (1.0f / Length(v));
}

//! Starts a move with gathering skipped, unit radii and no object transform.
void StartMove(const Vector3& from, const Vector3& motion)
{
    Collision::SetFlags(1, 0);
    Collision::SetRadius(1, 1, 1);
    Collision::SetMotion(from, IdentityMatrix3, motion);
    Collision::SetObjectTransform(IdentityMatrix4);
}

//! A triangle 100 across around centre, facing along normal.
void AddFacing(const Vector3& centre, const Vector3& normal, const Vector3& motion)
{
    const Vector3 n = Unit(normal);
    const Vector3 side = Unit(Cross(std::fabs(n.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), n));
    const Vector3 across = Cross(n, side);
    Collision::AddTriangle(centre - side * 50 - across * 50, centre + side * 50 - across * 50, centre + across * 100,
                           motion);
}

Vector3 EndMove()
{
    Vector3 end;
    Matrix3 orientation;
    Collision::Move(&end, &orientation);
    return end;
}

TEST(CollisionSweep, ASlideTurnedAgainstTheStartingMotionEndsTheMove)
{
    // Wall a turns the motion along (0.8, 0, 0.6); wall b, met 2 units further on, would
    // turn it back against +x: the mover stays where it met b.
    const Vector3 motion(10, 0, 0);
    const Vector3 wallA(-0.6f, 0, 0.8f), wallB(-0.96f, 0, -0.28f);
    const Vector3 metA(4.0f / 3.0f, 0, 0);
    const Vector3 metB = metA + Vector3(0.8f, 0, 0.6f) * 2;
    StartMove({0, 0, 0}, motion);
    AddFacing(metA - wallA, wallA, motion);
    AddFacing(metB - wallB, wallB, motion);
    ExpectPoint(EndMove(), metB);
}

TEST(CollisionSweep, ContactsAreFoundOnFacesEdgesAndCorners)
{
    // A wall in x = 3 facing -x, its top edge at y = 0 along z, its corner at z = 0.
    const Vector3 motion(5, 0, 0);
    struct Case
    {
        Vector3 from;
        int32_t type;
        float t;
    };
    const float slice = std::sqrt(0.75f); // the sphere's reach at 0.5 off its middle
    const Case cases[] = {
        {{0, -2, -2}, CollisionContact::kFace, 2},
        {{0, 0.5f, -2}, CollisionContact::kEdge, 3 - slice},
        {{0, 0.5f, 0.5f}, CollisionContact::kVertex, 3 - std::sqrt(0.5f)},
        {{2.5f, -2, -2}, CollisionContact::kEmbedded, -0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        StartMove(c.from, motion);
        Collision::AddTriangle({3, -10, 0}, {3, 0, 0}, {3, 0, -10}, motion);
        ASSERT_EQ(Collision::TriangleCount(), 1);
        const std::vector<CollisionContact>& contacts = Collision::FindNearestContact(c.from, motion);
        ASSERT_EQ(contacts.size(), 1u);
        EXPECT_EQ(contacts[0].type, c.type);
        EXPECT_NEAR(contacts[0].t, c.t, 1e-4f);
        Collision::CollideAndSlide();
    }
}

TEST(CollisionSweep, TrianglesPastTheTwoThousandthAreIgnored)
{
    // Floor triangles under the path fill the table; a wall added after them is left out.
    for (int floors : {Collision::kMaxTriangles - 1, Collision::kMaxTriangles})
    {
        SCOPED_TRACE(floors);
        const Vector3 motion(10, 0, 0);
        StartMove({0, 0, 0}, motion);
        for (int i = 0; i < floors; ++i)
            Collision::AddTriangle({-5, -5, 5}, {5, -5, 5}, {0, -5, -5}, motion);
        Collision::AddTriangle({5, 10, 10}, {5, 10, -10}, {5, -10, 0}, motion);
        EXPECT_EQ(Collision::TriangleCount(), Collision::kMaxTriangles);
        ExpectPoint(EndMove(), {floors < Collision::kMaxTriangles ? 4.0f : 10.0f, 0, 0});
        EXPECT_EQ(Collision::TriangleCount(), 0);
    }
}

TEST(CollisionSweep, OnlyTrianglesFacingTheStartAndNearThePathAreKept)
{
    const Vector3 motion(10, 0, 0);
    StartMove({0, 0, 0}, motion);
    Collision::AddTriangle({5, 10, -10}, {5, 10, 10}, {5, -10, 0}, motion);    // faces away
    Collision::AddTriangle({5, 10, 10}, {5, 10, -10}, {5, 10, 0}, motion);     // no area
    Collision::AddTriangle({30, 10, 10}, {30, 10, -10}, {30, -10, 0}, motion); // past the box (22)
    EXPECT_EQ(Collision::TriangleCount(), 0);
    Collision::AddTriangle({21, 10, 10}, {21, 10, -10}, {21, -10, 0}, motion); // inside it
    EXPECT_EQ(Collision::TriangleCount(), 1);
    ExpectPoint(EndMove(), {10, 0, 0});
}

//! A wall at x = 5 facing -x as one primitive of a mesh, in the forms a mesh may hold.
class PrimitiveForms : public CollisionWorld
{
protected:
    void PlaceWall(int32_t type, int32_t vertexCount, std::vector<uint16_t> indices)
    {
        auto mesh = std::make_unique<qMesh>(1);
        MeshPrimitive& primitive = mesh->primitives[0];
        primitive.Allocate(vertexCount, static_cast<int32_t>(indices.size()), type);
        const Vector3 corners[4] = {{0, 10, 10}, {0, 10, -10}, {0, -10, -10}, {0, -10, 10}};
        for (int32_t i = 0; i < vertexCount; ++i)
        {
            const Vector3& p = corners[std::min(i, 3)];
            std::copy(&p.x, &p.x + 3, primitive.vertices[i].position);
        }
        std::copy(indices.begin(), indices.end(), primitive.indices);
        primitive.material = new qMaterial;
        mesh->ComputeBounds();
        auto part = std::make_unique<qVisual>();
        part->mesh = mesh.release();
        Place(world->AddPart(std::move(part)), {5, 0, 0});
    }
};

TEST_F(PrimitiveForms, ListsAndFansCollideOtherFormsAndBrokenIndicesDoNot)
{
    const std::string tooMany = "Collision: Too many vertices in non-indexed prim!";
    struct Case
    {
        const char* form;
        int32_t type;
        int32_t vertexCount;
        std::vector<uint16_t> indices;
        bool stops;
        bool logged;
    };
    const Case cases[] = {
        {"indexed list", kTriangleList, 4, {0, 1, 2, 0, 2, 3}, true, false},
        {"fan", kTriangleFan, 4, {0, 1, 2, 3}, true, false},
        {"list without indices", kTriangleList, 3, {}, true, false},
        {"63 vertices without indices", kTriangleList, 63, {}, true, false},
        {"64 vertices without indices", kTriangleList, 64, {}, false, true},
        {"line list", kLineList, 4, {0, 1, 2, 3}, false, false},
        {"index past the vertices", kTriangleList, 4, {0, 1, 2, 0, 2, 40}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form);
        TearDown();
        SetUp();
        PlaceWall(c.type, c.vertexCount, c.indices);
        ExpectPoint(Walk({0, 3, 0}, {10, 0, 0}), {c.stops ? 4.0f : 10.0f, 3, 0});
        const auto& lines = world->device.debugLines;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), tooMany), c.logged ? 1 : 0);
    }
}
} // namespace
