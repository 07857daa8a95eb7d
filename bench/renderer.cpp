// Frames and triangles per second of the OpenGL driver drawing many small meshes at
// 640 by 480: from driver primitives, from engine memory, and alpha-blended (queued and
// sorted every frame).
#include "BenchDisplay.h"
#include "renderer/DriverHarness.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// A unit cube: 24 vertices, 12 triangles.
void MakeCube(MeshVertex* v, uint16_t* indices, ARGB color)
{
    // The corners go round each face in order, so a face can be split along the diagonal from
    // corner 0 to corner 2. Faces share no vertices, hence 24 rather than 8.
    static const float faces[6][4][3] = {
        {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},
        {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}},
        {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    };
    for (int f = 0; f < 6; ++f)
    {
        for (int c = 0; c < 4; ++c)
        {
            MeshVertex& vertex = v[f * 4 + c];
            // Resets the whole record, so fields not set below hold MeshVertex's defaults instead
            // of what the caller's array contained.
            vertex = MeshVertex();
            // Scales the corners from 1 to 0.4, which makes a cube 0.8 wide.
            for (int k = 0; k < 3; ++k)
                vertex.position[k] = faces[f][c][k] * 0.4f;
            vertex.diffuse = color;
        }
        // Moves the face's pattern to its own four vertices: face 2 starts at 8 and gets 8, 9, 10,
        // 8, 10, 11.
        const uint16_t base = static_cast<uint16_t>(f * 4);
        const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            indices[f * 6 + i] = static_cast<uint16_t>(base + order[i]);
    }
}

constexpr int kTrianglesPerCube = 12;

// Where the geometry comes from. Primitives fills driver buffers once and draws from them;
// EngineMemory passes the arrays with each draw call; Blended does the same with a translucent
// colour and a blending material.
enum class Source
{
    Primitives,
    EngineMemory,
    Blended
};

void DrawCubes(benchmark::State& state, Source source)
{
    // Static, so all runs share one display, while each run starts a driver harness of its own.
    static BenchDisplay display("bench_renderer");
    const int count = static_cast<int>(state.range(0));
    DriverHarness harness(640, 480);
    if (!harness.Start())
    {
        state.SkipWithError(harness.Error().c_str());
        return;
    }
    qDevice* device = harness.Device();
    TestDraw::LookDownZ(device, 1.0472f, 1.0f, 200.0f);

    MeshVertex vertices[24];
    uint16_t indices[36];
    // The top byte is alpha: 0x80 is about half transparent, 0xFF opaque.
    MakeCube(vertices, indices, source == Source::Blended ? 0x80FF8040 : 0xFFFF8040);
    qMaterial blended;
    blended.srcBlend = 5;
    blended.dstBlend = 6;
    const VertexFormat format = MeshVertexFormat();

    std::vector<qPrimitive*> primitives;
    // Each cube gets its own primitive although the contents are equal, so a frame of 1000 cubes
    // draws from 1000 separate primitives. Filling them happens here, before the timed loop.
    if (source == Source::Primitives)
        for (int i = 0; i < count; ++i)
        {
            qPrimitive* primitive = nullptr;
            device->CreatePrimitive(&primitive);
            primitive->Create(kTriangleList, 24, 36, &format, 0);
            std::memcpy(primitive->LockVertices(1), vertices, sizeof(vertices));
            primitive->UnlockVertices();
            std::memcpy(primitive->LockIndices(1), indices, sizeof(indices));
            primitive->UnlockIndices();
            primitives.push_back(primitive);
        }

    // A grid of cubes filling the view, each with its own world matrix.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    // The grid is the smallest square that holds count cubes: 100 need a side of 10, while 1000
    // need 32, whose last row holds only 8.
    std::vector<std::array<float, 16>> worlds(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // Columns spread over 20 units from -10 and rows over 15 units from -7.5. At a side of 10
        // the cubes stand 2 apart in x; at 32 only 0.625, less than their width of 0.8.
        const float x = (static_cast<float>(i % side) / static_cast<float>(side) - 0.5f) * 20.0f;
        const float y = (static_cast<float>(i / side) / static_cast<float>(side) - 0.5f) * 15.0f;
        // A matrix with the translation in its last four values. The depth cycles from 20 to 26,
        // so neighbours in a row lie at different distances, which gives the blended case
        // something to sort.
        worlds[static_cast<size_t>(i)] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 20.0f + static_cast<float>(i % 7),
                                          1};
    }

    // Used for both the warm-up frame and the measured ones, so the two do the same work.
    auto drawFrame = [&]
    {
        device->BeginScene(1);
        for (int i = 0; i < count; ++i)
        {
            device->SetWorldMatrix(worlds[static_cast<size_t>(i)].data());
            if (source == Source::Primitives)
                device->DrawPrimitive(primitives[static_cast<size_t>(i)]);
            else
                device->DrawIndexed(kTriangleList, vertices, 24, &format, indices, 36,
                                    source == Source::Blended ? &blended : nullptr);
        }
        device->EndScene();
    };
    // The first frame uploads the buffers and compiles the shaders' machine code: not measured.
    drawFrame();
    for (auto _ : state)
        drawFrame();
    // The vector holds bare pointers, so each primitive is released by hand, while the harness
    // that owns the device is still alive.
    for (qPrimitive* primitive : primitives)
        primitive->Release();
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The rate covers all frames of the run: one frame of 1000 cubes adds 12,000 triangles.
    state.counters["triangles/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count * kTrianglesPerCube, benchmark::Counter::kIsRate);
}

void BM_CubesFromPrimitives(benchmark::State& state)
{
    DrawCubes(state, Source::Primitives);
}
void BM_CubesFromEngineMemory(benchmark::State& state)
{
    DrawCubes(state, Source::EngineMemory);
}
void BM_BlendedCubes(benchmark::State& state)
{
    DrawCubes(state, Source::Blended);
}
} // namespace

// Real time makes the rates follow the wall clock; CPU time of this thread would leave out any
// waiting for the driver.
BENCHMARK(BM_CubesFromPrimitives)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CubesFromEngineMemory)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlendedCubes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
