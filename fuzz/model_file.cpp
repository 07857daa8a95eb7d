// Fuzz target: the model file loader, reading a memory image into a frame.
#include "core/TeskError.h"
#include "model/TeskFile.h"
#include "model/qVisual.h"
#include "support/RecordingDevice.h"
#include "tools/model/ModelShapes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingDevice device;
    for (const char* picture :
         {ModelTextures::kBark, ModelTextures::kLeaves, ModelTextures::kRock, ModelTextures::kLogs,
          ModelTextures::kRoof, ModelTextures::kDoor, ModelTextures::kStone, ModelTextures::kShade})
        device.files[picture] = PictureFile{4, 4, kFormatRGB24, false};
    device.files[ModelTextures::kLeaves].format = kFormatARGB32;

    qFrame root;
    try
    {
        TeskFile loader;
        loader.LoadFromMemory(&device, data, size, "fuzz.tesk", &root, nullptr);
    }
    catch (const TeskError&)
    {
    }
    // Whatever was read, every face has a material, and freeing the visuals gives back
    // every texture and primitive the load made.
    while (qFrame* child = root.GetChild(0))
    {
        auto* visual = dynamic_cast<qVisual*>(child);
        if (visual == nullptr || visual->mesh == nullptr)
            __builtin_trap();
        for (int32_t k = 0; k < visual->mesh->primitiveCount; ++k)
            if (visual->mesh->GetPrimitive(k)->material == nullptr)
                __builtin_trap();
        delete child;
    }
    for (const auto& bitmap : device.bitmaps)
        if (!bitmap->Freed())
            __builtin_trap();
    for (const auto& primitive : device.primitives)
        if (!primitive->released)
            __builtin_trap();
    return 0;
}
