// Shots among 100 creatures standing at the waypoints of the demo area, headless on the
// recording device: a frame of 200 arrows in flight (time per frame and per arrow), and one
// 9-pellet shot traced along the view (time per shot and per pellet).
#include "HuntBench.h"
#include "game/equipment/AmmoInfo.h"
#include "game/equipment/Arrow.h"
#include "game/equipment/Bullet.h"
#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kCreatures = 100;
constexpr int kArrows = 200;
constexpr int kPellets = 9;

HuntWorld& World()
{
    static HuntWorld world("/tmp/projectiles_bench_XXXXXX");
    return world;
}

//! The view's camera position and its forward axis.
void View(HuntWorld& world, Vector3* eye, Vector3* forward)
{
    const qCamera& camera = world.area->Camera();
    *eye = Vector3{camera.world[12], camera.world[13], camera.world[14]};
    *forward = Vector3{camera.world[8], camera.world[9], camera.world[10]};
    *forward = *forward * (1.0f / Length(*forward));
}

//! An arrow from the eye, fanned out around the view by its number.
std::unique_ptr<Arrow> Launch(const Vector3& eye, const Vector3& forward, const AmmoInfo& ammo, int k)
{
    const float turn = (static_cast<float>(k % 40) - 20.0f) * 0.02f;
    const float c = std::cos(turn), s = std::sin(turn);
    const Vector3 direction{forward.x * c - forward.z * s, forward.y + 0.05f, forward.x * s + forward.z * c};
    return std::make_unique<Arrow>(eye, direction, 3, &ammo, -0.05f, 0.0f);
}

void BM_ArrowsInFlight(benchmark::State& state)
{
    HuntWorld& world = World();
    if (!world.error.empty())
        return state.SkipWithError(world.error.c_str());
    world.Spawn(kCreatures);
    world.hunt->terrain->BuildVisibleSet();
    AmmoInfo ammo;
    ammo.muzzleSpeed = 280.0f;
    ammo.damage = 0;
    Vector3 eye, forward;
    View(world, &eye, &forward);
    std::vector<std::unique_ptr<Arrow>> arrows;
    for (int k = 0; k < kArrows; ++k)
        arrows.push_back(Launch(eye, forward, ammo, k));
    RecordingDevice& device = world.area->Device();
    for (auto _ : state)
    {
        state.PauseTiming();
        device.NextFrame(16);
        world.app->frameSeconds = 0.016f;
        // Landed arrows are shot again, so all of them stay in flight.
        for (size_t k = 0; k < arrows.size(); ++k)
            if (arrows[k]->stopped)
                arrows[k] = Launch(eye, forward, ammo, static_cast<int>(k));
        state.ResumeTiming();
        for (auto& arrow : arrows)
            arrow->Update();
    }
    state.counters["creatures"] = world.hunt->creatures.count;
    state.counters["per_arrow"] = benchmark::Counter(static_cast<double>(state.iterations()) * kArrows,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    arrows.clear();
    world.Clear();
}
BENCHMARK(BM_ArrowsInFlight)->Unit(benchmark::kMillisecond);

void BM_NinePelletTrace(benchmark::State& state)
{
    HuntWorld& world = World();
    if (!world.error.empty())
        return state.SkipWithError(world.error.c_str());
    world.Spawn(kCreatures);
    world.hunt->terrain->BuildVisibleSet();
    AmmoInfo ammo;
    ammo.muzzleSpeed = 1325.0f;
    ammo.speedAtRange = 1000.0f;
    ammo.weight = 53.0f;
    ammo.pellets = kPellets;
    ammo.damage = 12;
    ammo.referenceRange = 25;
    Vector3 eye, forward;
    View(world, &eye, &forward);
    std::vector<std::unique_ptr<Bullet>> pellets;
    for (auto _ : state)
    {
        for (int k = 0; k < kPellets; ++k)
        {
            const Vector3 direction = forward + Vector3{0.004f * static_cast<float>(k - 4), -0.01f, 0.0f};
            pellets.push_back(std::make_unique<Bullet>(eye, direction, 0, &ammo, k == 0));
        }
        state.PauseTiming();
        pellets.clear();
        state.ResumeTiming();
    }
    state.counters["creatures"] = world.hunt->creatures.count;
    state.counters["per_pellet"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPellets,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    world.Clear();
}
BENCHMARK(BM_NinePelletTrace)->Unit(benchmark::kMicrosecond);
} // namespace
