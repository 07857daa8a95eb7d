// One Move of the game's collision on the demo area, as the walking hunter makes it each
// frame: beside the cabin's wall (the cabin's collision box, the yard's objects and the
// ground) and in open ground on the eastern hills.
#include "GameDemoArea.h"
#include "core/Matrix4.h"
#include "game_platform/CollisionWalk.h"
#include "props/qTerrainObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
//! The data set written once for the program and its area loaded in the game's build.
struct DemoWorld
{
    std::filesystem::path root;
    std::unique_ptr<GameDemoArea> area;
    std::string error;

    DemoWorld()
    {
        char pattern[] = "/tmp/collision_bench_XXXXXX";
        if (mkdtemp(pattern) == nullptr)
        {
            error = "no temporary folder";
            return;
        }
        root = pattern;
        area = std::make_unique<GameDemoArea>();
        if (RunDemoDataGenerator(root, error) && !area->Load(root))
            error = area->Error();
    }
    ~DemoWorld()
    {
        area.reset();
        if (!root.empty())
            std::filesystem::remove_all(root);
    }
};

DemoWorld& World()
{
    static DemoWorld world;
    return world;
}

//! A mover of the hunter's size taking one frame's step from start by motion.
void MoveFrom(benchmark::State& state, const Vector3& start, const Vector3& motion)
{
    const Vector3 radii(1.5f, 3, 1.5f);
    for (auto _ : state)
        benchmark::DoNotOptimize(CollisionWalk(start, motion, radii));
}

float Ground(const Vector3& point)
{
    return World().area->Terrain().TraceGround({point.x, 10000.0f, point.z}, nullptr, nullptr);
}

void BM_MoveBesideTheCabin(benchmark::State& state)
{
    if (!World().error.empty())
    {
        state.SkipWithError(World().error.c_str());
        return;
    }
    // Touching the door side's wall, walking into it and along it, pulled down.
    qTerrainObject* cabin = World().area->FindObject("Cabin");
    Matrix4 world;
    cabin->UpdateTransform(&world);
    Vector3 start = TransformPoint({0, 0, -11}, world);
    start.y = Ground(start) + 3;
    MoveFrom(state, start, TransformDirection({0.3f, -0.2f, 0.3f}, world));
}
BENCHMARK(BM_MoveBesideTheCabin);

void BM_MoveInOpenGround(benchmark::State& state)
{
    if (!World().error.empty())
    {
        state.SkipWithError(World().error.c_str());
        return;
    }
    Vector3 start(700, 0, 600);
    start.y = Ground(start) + 3;
    MoveFrom(state, start, {-0.4f, -0.2f, 0});
}
BENCHMARK(BM_MoveInOpenGround);
} // namespace
