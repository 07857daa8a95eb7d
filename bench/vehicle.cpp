// One frame of a land vehicle on the demo area, headless on the recording device: the drive
// (input, forces, the move through the terrain and the collision module, the running gear)
// and the frame's two Renders with the decay, for the all-terrain vehicle and the snowmobile
// driven in a wide circle with the throttle open.
#include "HuntBenchWorld.h"
#include "core/TeskError.h"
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

void BM_VehicleFrame(benchmark::State& state)
{
    VehicleWorld& world = World();
    if (!world.error.empty())
        return state.SkipWithError(world.error.c_str());
    const SetupTool kind = state.range(0) == 0 ? SetupTool::Atv : SetupTool::Snowmobile;
    auto* vehicle = dynamic_cast<LandVehicle*>(GetSetupTool(kind));
    if (!vehicle)
        return state.SkipWithError("the vehicle was not made");
    Hunter& hunter = *world.hunter;
    hunter.SetParent(world.hunt->world);
    const Vector3 start(0.0f, 0.0f, 0.0f);
    hunter.position = Vector3(start.x, world.hunt->terrain->GetHeightAt(start) + 3.0f, start.z);
    world.hunt->SetActiveTool(vehicle);
    VehicleIntegrator& motion = vehicle->Motion();
    RecordingDevice& device = world.area->Device();
    for (auto _ : state)
    {
        state.PauseTiming();
        device.NextFrame(16);
        world.app->frameSeconds = 0.016f;
        // The forward key held and a slight turn.
        motion.throttle += 0.0001f;
        motion.steer = 0.05f;
        state.ResumeTiming();
        vehicle->Update(0.016f);
        vehicle->Render(&device);
        vehicle->Render(&device);
    }
    state.counters["speed"] = motion.velocity.z;
    world.hunt->SetActiveTool(nullptr);
}
BENCHMARK(BM_VehicleFrame)->ArgName("snowmobile")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
