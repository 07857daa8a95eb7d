// Fuzz target: particle files through the particle system: loading on a recording device,
// a few updates with the seeded generator, and drawing.
#include "OctreeFuzzSupport.h"
#include "core/Random.h"
#include "core/TeskError.h"
#include "model/qParticleSystem.h"
#include "support/RecordingDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInputFile input(data, size);
    if (!input.Ready())
        return 0;
    SeedRand(1);
    RecordingDevice device;
    qParticleSystem system;
    try
    {
        system.Load(&device, input.path.c_str());
    }
    catch (const TeskError&)
    {
        return 0;
    }
    system.position = {1, 2, 3};
    for (float dt : {0.0f, 0.05f, 0.5f, 0.05f})
    {
        system.Update(dt);
        system.Render(&device);
        device.draws.clear();
        device.log.Clear();
        system.stopped = !system.stopped;
    }
    return 0;
}
