// One frame of a vehicle on the demo area, headless on the recording device: the drive
// (input, forces, the move through the terrain and the collision module, the running gear)
// and the frame's Renders with the decay, for the all-terrain vehicle, the snowmobile and the
// truck driven in a wide circle with the throttle open, and for the boat on the area's water.
#include "HuntBenchWorld.h"
#include "core/TeskError.h"
#include "game/equipment/Boat.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/LandVehicle.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/shell/GameApp.h"
#include "terrain/qTerrain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace
{
//! The hunt world with a hunter set up in it, which makes the vehicles.
struct VehicleWorld : HuntBenchWorld
{
    VehicleWorld() : HuntBenchWorld("/tmp/vehicle_bench_XXXXXX")
    {
        if (!error.empty())
            return;
        // The hunter's pictures are read from the data set's root, the vehicles' models from
        // beside the area's folder.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(root);
        area->Device().findPicture = &DemoPictureOnDisk;
        std::snprintf(hunt->areaFile.folder, sizeof hunt->areaFile.folder, "EdData/");
        hunter = new Hunter;
        hunt->hunter = hunter;
        hunter->SetParent(hunt->world);
        try
        {
            hunter->Setup(1000.0f);
        }
        catch (const TeskError& failure)
        {
            error = failure.what();
        }
    }
    ~VehicleWorld() override
    {
        if (hunt)
        {
            hunt->SetActiveTool(nullptr);
            hunt->hunter = nullptr;
        }
        delete hunter;
        if (!previous.empty())
            std::filesystem::current_path(previous);
    }
    Hunter* hunter = nullptr;
    std::filesystem::path previous;
};

VehicleWorld& World()
{
    static VehicleWorld world;
    return world;
}

//! The deepest point of the area's water on its sample grid: where the boat drives.
Vector3 OpenWater(const qTerrain& ground)
{
    Vector3 best;
    float deepest = -1e30f;
    const float halfWidth = static_cast<float>(ground.width) * ground.cellSize * 0.5f;
    const float halfDepth = static_cast<float>(ground.height) * ground.cellSize * 0.5f;
    for (int32_t row = 0; row < ground.height; ++row)
        for (int32_t column = 0; column < ground.width; ++column)
        {
            const Vector3 at(static_cast<float>(column) * ground.cellSize - halfWidth, 0.0f,
                             halfDepth - static_cast<float>(row) * ground.cellSize);
            const float depth = ground.GetWaterHeight(at) - ground.GetHeightAt(at);
            if (depth > deepest)
            {
                deepest = depth;
                best = at;
            }
        }
    return best;
}

//! Frames of the vehicle boarded at the point, the forward key held and a slight turn: the
//! drive and the frame's Renders (a land vehicle is drawn twice a frame, the boat once).
void DriveFrames(benchmark::State& state, VehicleWorld& world, Vehicle* vehicle, const Vector3& at, int renders)
{
    Hunter& hunter = *world.hunter;
    hunter.SetParent(world.hunt->world);
    hunter.position = at;
    world.hunt->SetActiveTool(vehicle);
    VehicleIntegrator& motion = vehicle->Motion();
    RecordingDevice& device = world.area->Device();
    for (auto _ : state)
    {
        state.PauseTiming();
        device.NextFrame(16);
        world.app->frameSeconds = 0.016f;
        motion.throttle += 0.0001f;
        motion.steer = 0.05f;
        state.ResumeTiming();
        vehicle->Update(0.016f);
        for (int render = 0; render < renders; ++render)
            vehicle->Render(&device);
    }
    state.counters["speed"] = motion.velocity.z;
    world.hunt->SetActiveTool(nullptr);
}

//! A land vehicle driven in a wide circle from the area's middle with the throttle open.
void LandFrames(benchmark::State& state, SetupTool kind)
{
    VehicleWorld& world = World();
    if (!world.error.empty())
        return state.SkipWithError(world.error.c_str());
    auto* vehicle = dynamic_cast<LandVehicle*>(GetSetupTool(kind));
    if (!vehicle)
        return state.SkipWithError("the vehicle was not made");
    const Vector3 start(0.0f, 0.0f, 0.0f);
    DriveFrames(state, world, vehicle, Vector3(start.x, world.hunt->terrain->GetHeightAt(start) + 3.0f, start.z), 2);
}

void BM_VehicleFrame(benchmark::State& state)
{
    LandFrames(state, state.range(0) == 0 ? SetupTool::Atv : SetupTool::Snowmobile);
}
BENCHMARK(BM_VehicleFrame)->ArgName("snowmobile")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TruckFrame(benchmark::State& state)
{
    LandFrames(state, SetupTool::Truck);
}
BENCHMARK(BM_TruckFrame)->Unit(benchmark::kMicrosecond);

//! The boat on the area's deepest water: the drive (input, thrust, the move with its edge and
//! shallows tests, the lean, floating and bobbing) and the frame's one Render with the decay.
void BM_BoatFrame(benchmark::State& state)
{
    VehicleWorld& world = World();
    if (!world.error.empty())
        return state.SkipWithError(world.error.c_str());
    auto* boat = dynamic_cast<Boat*>(GetSetupTool(SetupTool::Boat));
    if (!boat)
        return state.SkipWithError("the boat was not made");
    DriveFrames(state, world, boat, OpenWater(*world.hunt->terrain), 1);
}
BENCHMARK(BM_BoatFrame)->Unit(benchmark::kMicrosecond);
} // namespace
