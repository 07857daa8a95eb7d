// Detail objects (grass, stones) strewn over the cells near the camera while the patches
// draw, gathered into the terrain's detail buffers and drawn later in one call.
#include "terrain/qTerrain.h"

#include "model/qVisual.h"
#include "terrain/TerrainFrameShared.h"
#include "terrain/qTerrainDB.h"

#include <algorithm>
#include <cmath>

using namespace terrain_frame;

namespace
{
//! The placement grid is never finer than this part of a cell: a tiny spacing in the
//! detail file must not make a cell's loop endless.
constexpr float kFinestSpacing = 1.0f / 128.0f;
//! Random-table entries a point may start at (it reads four).
constexpr int32_t kRandomStarts = 16344;
} // namespace

// Walks a grid of points over one cell, picks an object for each from the random table, and
// appends its transformed triangles behind those of earlier calls. Nothing is remembered per
// object; the placement is worked out again on each call.
void qTerrain::AddDetailObjects(int32_t column, int32_t row, int32_t tile)
{
    if (tile < 0 || static_cast<size_t>(tile) >= detailTable.size() || camera == nullptr || device == nullptr)
        return;
    const DetailRecord& record = detailTable[tile];
    const int32_t objectCount = std::clamp(record.objectCount, 0, DetailRecord::kMaxObjects);
    // The negated test also turns away a NaN density. FillDetailObjects sets the density to zero
    // for a group without entries.
    if (!(record.density > 0.0f) || objectCount == 0)
        return;

    Vector3 corner;
    GridToWorld(column, row, &corner);
    const float cx = corner.x, cz = corner.z;
    BoundingBox square;
    // The cell runs from its corner towards smaller z, because GridToWorld lowers z as the row
    // grows. Height stays 0 since the overlap test reads only x and z.
    square.min = Vector3(cx, 0.0f, cz - cellSize);
    square.max = Vector3(cx + cellSize, 0.0f, cz);
    const Vector3 eye = Eye(*camera);
    const Vector3 forward = Forward(*camera);
    if (!CircleOverlapsBox(square, eye.x, eye.z, detailRadius))
        return;

    ARGB ambient = 0;
    device->GetAmbientColor(&ambient);
    const float ambientChannels[3] = {((ambient >> 16) & 0xFF) / 255.0f, ((ambient >> 8) & 0xFF) / 255.0f,
                                      (ambient & 0xFF) / 255.0f};
    const float radius2 = detailRadius * detailRadius;
    const float inner2 = (0.7f * detailRadius) * (0.7f * detailRadius);
    // Density is a distance between points, so a larger value strews fewer objects.
    const float spacing = std::max(record.density, cellSize * kFinestSpacing);
    const float sway = std::cos(wind.phase * 3.1415927f) * 0.5f;
    const int32_t vertexRoom = std::min<int64_t>(kDetailVertexCapacity, detailVertices.size());
    const int32_t indexRoom = std::min<int64_t>(kDetailIndexCapacity, detailIndices.size());
    // Seeding from the cell's position gives the same objects in the same places each time the
    // cell is added.
    int64_t k = int64_t{column} + row;

    for (float z = cz - cellSize; z < cz; z += spacing)
        for (float x = cx; x <= cx + cellSize; x += spacing)
        {
            // The second remainder keeps the start in range when k is negative: -1 becomes 16343.
            // k advances before any point is skipped, so culling one point does not reshuffle
            // those after it.
            const float* r = &randomTable[((k % kRandomStarts) + kRandomStarts) % kRandomStarts];
            ++k;
            // The cap covers a random value of 1.0, which would otherwise index one past the last
            // object. With 3 objects, 0.5 picks index 1.
            const qTerrainDB* object =
                record.objects[std::min(static_cast<int32_t>(objectCount * r[0]), objectCount - 1)];
            const qVisual* part = object != nullptr ? object->GetPart() : nullptr;
            if (part == nullptr || part->mesh == nullptr)
                continue;

            // Random values from 0 to 1 shift the point by up to a fifth of the spacing either
            // way, which breaks up the grid.
            Vector3 position(x + (r[1] - 0.5f) * spacing * 0.4f, 0.0f, z + (r[2] - 0.5f) * spacing * 0.4f);
            position.y = GetHeightAt(position);
            const Vector3 v = eye - position;
            const float distance2 = Dot(v, v);
            // v points from the object to the eye, so a positive product with the view direction
            // means the object is behind the camera.
            if (Dot(v, forward) > 0.0f || distance2 > radius2)
                continue;

            // Scaled, stood on the ground and leant with the wind.
            const float s = record.minScale + (record.maxScale - record.minScale) * r[3];
            // The random value that sets the size also sets the sway, so objects below and above
            // the middle size lean opposite ways.
            const float h = (r[3] - 0.5f) * sway;
            const float lx = h * wind.damping + wind.current.x;
            const float lz = h * wind.damping + wind.current.z;
            // Brings the leaning up direction (lx, 1, lz) to unit length.
            const float n = 1.0f / std::sqrt(lx * lx + 1.0f + lz * lz);
            Matrix4 m;
            m.m[0] = s;
            m.m[10] = s;
            m.m[4] = lx * n;
            m.m[5] = s * n;
            m.m[6] = lz * n;
            m.m[12] = position.x;
            m.m[13] = position.y;
            m.m[14] = position.z;

            float colour[3] = {ambientChannels[0], ambientChannels[1], ambientChannels[2]};
            // Without vertex shading the ambient colour is used alone; with it, the lightmap
            // colour at the point darkens each channel.
            if (vertexShade != nullptr)
            {
                ARGB light = 0;
                GetLightmapColor(position, &light, false);
                for (int c = 0; c < 3; ++c)
                    colour[c] *= ((light >> (16 - 8 * c)) & 0xFF) / 255.0f;
            }
            // Opaque within 0.7 of the radius, then fading with squared distance to nothing at the
            // edge. For radius 100 and distance 85 this is 2775 / 5100, about 0.54, or alpha 138.
            // A zero radius would divide by zero, hence the test.
            const float fade =
                radius2 > inner2 ? std::clamp((radius2 - distance2) / (radius2 - inner2), 0.0f, 1.0f) : 1.0f;
            const ARGB tint =
                (PackChannels(colour[0], colour[1], colour[2]) & 0x00FFFFFFu) | static_cast<ARGB>(fade * 255.0f) << 24;

            const qMesh* mesh = part->mesh;
            for (int32_t p = 0; p < mesh->primitiveCount; ++p)
            {
                RenderPrimitive* primitive = mesh->GetPrimitive(p);
                if (primitive == nullptr || primitive->type != kTriangleList)
                    continue; // the shared lists hold triangle lists only
                PrimitiveLock lock(primitive, kLockRead, true);
                if (lock.vertices == nullptr || lock.vertexCount == 0)
                    continue;
                // A primitive without indices takes its vertices in order.
                const int32_t indexCount = lock.indices != nullptr ? lock.indexCount : lock.vertexCount / 3 * 3;
                // Room is checked for the whole primitive before anything is written, so the lists
                // never end in half of one. Once one does not fit, the rest of the cell is
                // dropped.
                if (detailVertexCount + lock.vertexCount > vertexRoom || detailIndexCount + indexCount > indexRoom)
                    return;
                for (int32_t i = 0; i < indexCount; ++i)
                {
                    // An index past the locked vertices is pulled back to the last one, so it
                    // cannot reach into another object's vertices.
                    const int32_t index =
                        lock.indices != nullptr ? std::min<int32_t>(lock.indices[i], lock.vertexCount - 1) : i;
                    // Indices are rebased to the shared list: with 200 vertices already gathered,
                    // index 3 becomes 203.
                    detailIndices[detailIndexCount + i] = static_cast<uint16_t>(index + detailVertexCount);
                }
                for (int32_t i = 0; i < lock.vertexCount; ++i)
                {
                    const MeshVertex& source = lock.vertices[i];
                    TerrainVertex& vertex = detailVertices[detailVertexCount + i];
                    const Vector3 placed =
                        TransformPoint(Vector3(source.position[0], source.position[1], source.position[2]), m);
                    vertex.position[0] = placed.x;
                    vertex.position[1] = placed.y;
                    vertex.position[2] = placed.z;
                    vertex.color = tint;
                    vertex.uv0[0] = source.uv0[0];
                    vertex.uv0[1] = source.uv0[1];
                }
                // The counts move only after both loops, which use them as the base of this
                // primitive.
                detailIndexCount += indexCount;
                detailVertexCount += lock.vertexCount;
            }
        }
}
