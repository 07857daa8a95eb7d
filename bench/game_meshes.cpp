// The game interface's drawing of engine-side records at 640 by 480: 200 meshes of 1,000
// triangles each, every one drawn per frame through qDevice::DrawPrimitive of its record
// (as qMesh::Render hands them over), each with its own world matrix. Once with 200
// different meshes, once with one mesh drawn 200 times (a herd of one kind of animal).
#include "BenchDisplay.h"
#include "render/qMesh.h"
#include "renderer/DriverHarness.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kMeshes = 200;
constexpr int kSide = 22; // 22 by 22 cells: 968 triangles, with the last 32 in a strip below
constexpr int kTriangles = 1000;

// A bumpy sheet of kTriangles triangles around the origin, filled as the engine fills its
// merged meshes.
class SheetMesh : public qMesh
{
public:
    explicit SheetMesh(int seed) : qMesh(1)
    {
        std::vector<MeshVertex> vertices;
        std::vector<uint16_t> indices;
        auto vertex = [&](float x, float y)
        {
            MeshVertex v;
            v.position[0] = x;
            v.position[1] = y;
            v.position[2] = 0.05f * std::sin(3.0f * x + static_cast<float>(seed)) * std::cos(2.0f * y);
            v.normal[2] = -1.0f;
            v.diffuse = 0xFF000000u | static_cast<ARGB>((seed * 97) & 0xFFFFFF);
            v.uv0[0] = x;
            v.uv0[1] = y;
            vertices.push_back(v);
            return static_cast<uint16_t>(vertices.size() - 1);
        };
        for (int row = 0; row <= kSide; ++row)
            for (int column = 0; column <= kSide; ++column)
                vertex(static_cast<float>(column) / kSide - 0.5f, static_cast<float>(row) / kSide - 0.5f);
        auto at = [](int column, int row) { return static_cast<uint16_t>(row * (kSide + 1) + column); };
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column)
            {
                const uint16_t quad[6] = {at(column, row),     at(column + 1, row),     at(column, row + 1),
                                          at(column + 1, row), at(column + 1, row + 1), at(column, row + 1)};
                indices.insert(indices.end(), quad, quad + 6);
            }
        while (indices.size() < kTriangles * 3)
        {
            const float x = static_cast<float>(indices.size() % 64) / 64.0f - 0.5f;
            const uint16_t a = vertex(x, -0.6f), b = vertex(x + 0.01f, -0.6f), c = vertex(x, -0.55f);
            indices.insert(indices.end(), {a, b, c});
        }
        material = new qMaterial;
        FillPrimitive(0, vertices.data(), static_cast<int32_t>(vertices.size()), indices.data(),
                      static_cast<int32_t>(indices.size()), material);
        ComputeBounds();
    }
    ~SheetMesh() override = default;

private:
    qMaterial* material = nullptr; // the mesh deletes it with itself
};

void DrawMeshes(benchmark::State& state, bool oneKind)
{
    static BenchDisplay display("bench_game_meshes");
    DriverHarness harness(640, 480);
    if (!harness.Start())
        return state.SkipWithError(harness.Error().c_str());
    qDevice* device = harness.Device();
    TestDraw::LookDownZ(device, 1.0472f, 1.0f, 200.0f);
    device->SetLighting(false);

    std::vector<std::unique_ptr<SheetMesh>> meshes;
    for (int i = 0; i < (oneKind ? 1 : kMeshes); ++i)
        meshes.push_back(std::make_unique<SheetMesh>(i));
    // A grid of meshes filling the view, each with its own world matrix.
    std::vector<std::array<float, 16>> worlds(kMeshes);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(kMeshes))));
    for (int i = 0; i < kMeshes; ++i)
    {
        const float x = (static_cast<float>(i % side) / static_cast<float>(side) - 0.5f) * 20.0f;
        const float y = (static_cast<float>(i / side) / static_cast<float>(side) - 0.5f) * 15.0f;
        worlds[static_cast<size_t>(i)] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 20.0f + static_cast<float>(i % 7),
                                          1};
    }
    auto frame = [&]
    {
        device->BeginScene(1);
        for (int i = 0; i < kMeshes; ++i)
        {
            device->SetWorldMatrix(worlds[static_cast<size_t>(i)].data());
            meshes[oneKind ? 0 : static_cast<size_t>(i)]->Render(device);
        }
        device->EndScene();
    };
    // What is made on first use (shaders, buffers) is not measured.
    frame();
    for (auto _ : state)
        frame();
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kMeshes * kTriangles, benchmark::Counter::kIsRate);
}

void BM_GameMeshes(benchmark::State& state)
{
    DrawMeshes(state, false);
}
void BM_GameMeshesOneKind(benchmark::State& state)
{
    DrawMeshes(state, true);
}
} // namespace

BENCHMARK(BM_GameMeshes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameMeshesOneKind)->Unit(benchmark::kMillisecond)->UseRealTime();
