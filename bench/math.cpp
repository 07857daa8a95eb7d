// The ray tests run per triangle in picking, terrain traces and the lightmap generator;
// the box/triangle overlap runs per face and cell when octree meshes are sorted.
#include "core/Intersect.h"
#include "core/RayPrimitive.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
struct Triangle
{
    Vector3 a, b, c;
};

// The fixed seed gives both benchmarks the same triangles on each call. Centres fall in -4 to 4 in
// x and y and 4 to 6 in z. Corners are shifted by up to 1 in x and y but not in z, so each
// triangle lies flat in a plane of constant z, across the path of a ray that runs along z.
std::vector<Triangle> RandomTriangles(size_t count)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Triangle> triangles(count);
    for (Triangle& t : triangles)
    {
        const Vector3 centre(unit(rng) * 4, unit(rng) * 4, 5 + unit(rng));
        t = {centre + Vector3(unit(rng), unit(rng), 0), centre + Vector3(unit(rng), unit(rng), 0),
             centre + Vector3(unit(rng), unit(rng), 0)};
    }
    return triangles;
}

void BM_RayTriangle(benchmark::State& state)
{
    const std::vector<Triangle> triangles = RandomTriangles(1024);
    RayHit ray;
    // Only the direction is set, so the origin stays at RayHit's default. The slight x and y slant
    // keeps the ray off the z axis, and the vector is not of unit length.
    ray.direction = {0.05f, -0.02f, 1};
    for (auto _ : state)
    {
        // The sum is handed to DoNotOptimize after the loop, so the compiler cannot drop the calls
        // whose results feed it.
        int hits = 0;
        for (const Triangle& t : triangles)
            hits += RayTriangleIntersect(ray, t.a, t.b, t.c, nullptr);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(triangles.size()));
}
BENCHMARK(BM_RayTriangle);

void BM_BoxTriangleOverlap(benchmark::State& state)
{
    const std::vector<Triangle> triangles = RandomTriangles(1024);
    // The cell covers the same z range as the triangles, so x and y decide the result: a triangle
    // centred at x = 3 reaches down to 2 at the least and misses the cell, which ends at 1.
    const BoundingBox cell{{-1, -1, 4}, {1, 1, 6}};
    for (auto _ : state)
    {
        int overlaps = 0;
        for (const Triangle& t : triangles)
            overlaps += BoxTriangleOverlap(cell, t.a, t.b, t.c);
        benchmark::DoNotOptimize(overlaps);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(triangles.size()));
}
BENCHMARK(BM_BoxTriangleOverlap);

// An indexed grid of MeshVertex records, as a merged model mesh holds them.
class GridPrimitive : public qPrimitive
{
public:
    // Builds (cells + 1) squared vertices and two triangles per cell: 16 cells a side give 289
    // vertices and 512 triangles. Indices are 16 bits wide, so cells may be 255 at most (65,536
    // vertices); beyond that they would wrap.
    explicit GridPrimitive(int cells)
    {
        type = kTriangleList;
        vertices.resize(size_t(cells + 1) * size_t(cells + 1));
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x)
            {
                MeshVertex& v = vertices[size_t(z) * size_t(cells + 1) + size_t(x)];
                v.position[0] = float(x);
                // Heights step unevenly between 0 and 0.4, so the grid is not one flat plane: x =
                // 1, z = 0 gives 7 % 5 = 2 and a height of 0.2.
                v.position[1] = float((x * 7 + z * 3) % 5) * 0.1f;
                v.position[2] = float(z);
            }
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x)
            {
                const uint16_t i = uint16_t(z * (cells + 1) + x);
                const uint16_t below = uint16_t(i + cells + 1);
                // The two triangles of a cell share the edge from i + 1 to below. With 16 cells
                // the first cell has i = 0 and below = 17, giving 0, 17, 1 and 1, 17, 18.
                for (uint16_t k : {i, below, uint16_t(i + 1), uint16_t(i + 1), below, uint16_t(below + 1)})
                    indices.push_back(k);
            }
    }
    int32_t Create(int32_t, int32_t, int32_t, const VertexFormat*, int32_t) override { return 0; }
    void Release() override {}
    // Hands out the vector's own storage, which keeps its address because nothing resizes it after
    // the constructor; unlocking therefore has nothing to do.
    void* LockVertices(int32_t) override { return vertices.data(); }
    void UnlockVertices() override {}
    uint16_t* LockIndices(int32_t) override { return indices.data(); }
    void UnlockIndices() override {}
    int32_t GetVertexCount() override { return int32_t(vertices.size()); }
    int32_t GetIndexCount() override { return int32_t(indices.size()); }
    void GetFormat(VertexFormat* out) override { *out = MeshVertexFormat(); }
    ~GridPrimitive() override = default;

    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

void BM_RayPrimitive(benchmark::State& state)
{
    GridPrimitive grid(int(state.range(0)));
    RayHit ray;
    // Starts 10 above the middle of the grid and falls almost straight down. For 16 cells it goes
    // from (8, 10, 8) to about (8.1, 0, 8.2), well inside the edges.
    ray.origin = {state.range(0) * 0.5f, 10, state.range(0) * 0.5f};
    ray.direction = {0.01f, -1, 0.02f};
    for (auto _ : state)
        benchmark::DoNotOptimize(RayPrimitiveIntersect(ray, &grid));
    state.SetItemsProcessed(state.iterations() * int64_t(grid.indices.size() / 3));
}
BENCHMARK(BM_RayPrimitive)->Arg(16)->Arg(64);
} // namespace
