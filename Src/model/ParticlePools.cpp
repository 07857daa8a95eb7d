/*
 * Collects particle quads and streaks in one shared set of arrays and draws them in batches. The
 * pools' constructor fills in what stays the same, texture coordinates and indices, so adding a
 * particle writes only its position, depth and colour. A batch draws a pool when it is full and
 * the remainder in Finish, which the caller must call, as nothing is drawn on destruction. Batches
 * write to the same arrays from the start, so one must be finished before the next begins adding.
 */
#include "model/ParticlePools.h"

namespace
{
constexpr VertexFormat kMeshFormat = MeshVertexFormat();
constexpr VertexFormat kScreenFormat = ScreenVertexFormat();
// Runs around the quad, so callers must pass their corners in the same order.
constexpr float kQuadUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
} // namespace

ParticlePools::ParticlePools()
{
    for (int32_t k = 0; k < kQuads; ++k)
    {
        for (int corner = 0; corner < 4; ++corner)
        {
            MeshVertex& world = quads[4 * k + corner];
            world.uv0[0] = kQuadUV[corner][0];
            world.uv0[1] = kQuadUV[corner][1];
            ScreenVertex& screen = screenQuads[4 * k + corner];
            screen.u = kQuadUV[corner][0];
            screen.v = kQuadUV[corner][1];
        }
        // Quad 2 gets the indices 8, 9, 10 and 8, 10, 11. The last quad ends at 1999, well within
        // 16 bits.
        const auto first = static_cast<uint16_t>(4 * k);
        const uint16_t quad[6] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                  first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)};
        for (int i = 0; i < 6; ++i)
            indices[6 * k + i] = quad[i];
    }
}

ParticlePools& ParticlePools::Shared()
{
    static ParticlePools pools;
    return pools;
}

// The flag alone decides which arrays are drawn, so a batch must be given only the matching kind
// of AddQuad and AddStreak. Device and material are kept as plain pointers and must outlive the
// last draw.
ParticleBatch::ParticleBatch(qDevice* device, qMaterial* material, bool screenSpace)
    : device(device), material(material), screenSpace(screenSpace), pools(ParticlePools::Shared())
{
}

void ParticleBatch::AddQuad(const Vector3 corners[4], ARGB color)
{
    // Made before writing, so the 501st quad draws the first 500 and then takes slot 0.
    if (quadCount == ParticlePools::kQuads)
        DrawQuads();
    for (int corner = 0; corner < 4; ++corner)
    {
        MeshVertex& v = pools.quads[4 * quadCount + corner];
        v.position[0] = corners[corner].x;
        v.position[1] = corners[corner].y;
        v.position[2] = corners[corner].z;
        v.diffuse = color;
    }
    ++quadCount;
}

void ParticleBatch::AddQuad(const float corners[4][2], float z, float rhw, ARGB color)
{
    if (quadCount == ParticlePools::kQuads)
        DrawQuads();
    for (int corner = 0; corner < 4; ++corner)
    {
        // The slot comes from the same quadCount that the world-space overload uses.
        ScreenVertex& v = pools.screenQuads[4 * quadCount + corner];
        v.x = corners[corner][0];
        v.y = corners[corner][1];
        v.z = z;
        v.rhw = rhw;
        v.color = color;
    }
    ++quadCount;
}

void ParticleBatch::AddStreak(const Vector3& from, const Vector3& to, ARGB color)
{
    if (streakCount == ParticlePools::kStreaks)
        DrawStreaks();
    // Streak k owns vertices 2k and 2k + 1.
    MeshVertex* ends = pools.streaks + 2 * streakCount;
    for (int axis = 0; axis < 3; ++axis)
    {
        ends[0].position[axis] = from[axis];
        ends[1].position[axis] = to[axis];
    }
    ends[0].diffuse = ends[1].diffuse = color;
    ++streakCount;
}

void ParticleBatch::AddStreak(const float from[4], const float to[4], ARGB color)
{
    if (streakCount == ParticlePools::kStreaks)
        DrawStreaks();
    ScreenVertex* ends = pools.screenStreaks + 2 * streakCount;
    const float* points[2] = {from, to};
    for (int end = 0; end < 2; ++end)
    {
        ends[end].x = points[end][0];
        ends[end].y = points[end][1];
        ends[end].z = points[end][2];
        ends[end].rhw = points[end][3];
        ends[end].color = color;
    }
    ++streakCount;
}

void ParticleBatch::Finish()
{
    // A streak pool that filled up earlier has already been drawn, ahead of the quads still
    // waiting here.
    DrawQuads();
    DrawStreaks();
}

void ParticleBatch::DrawQuads()
{
    // Lets Finish call this without checking, and makes a second Finish harmless.
    if (quadCount == 0)
        return;
    // Both vertex formats use the same index array; three quads pass 12 vertices and 18 indices.
    if (screenSpace)
        device->DrawIndexed(kTriangleList, pools.screenQuads, 4 * quadCount, &kScreenFormat, pools.indices,
                            6 * quadCount, material);
    else
        device->DrawIndexed(kTriangleList, pools.quads, 4 * quadCount, &kMeshFormat, pools.indices, 6 * quadCount,
                            material);
    quadCount = 0;
}

void ParticleBatch::DrawStreaks()
{
    if (streakCount == 0)
        return;
    // Lines are drawn in their vertex colour alone.
    qBitmap* texture = material->texture;
    // The material is the caller's, so its texture pointer is put back right after the draw. No
    // reference is taken or released.
    material->texture = nullptr;
    if (screenSpace)
        device->DrawIndexed(kLineList, pools.screenStreaks, 2 * streakCount, &kScreenFormat, nullptr, 0, material);
    else
        device->DrawIndexed(kLineList, pools.streaks, 2 * streakCount, &kMeshFormat, nullptr, 0, material);
    material->texture = texture;
    streakCount = 0;
}
