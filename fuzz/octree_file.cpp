// Fuzz target: octree object files through the octree mesh: loading on a recording device
// (every texture the file names loads, in a format the record chooses), building the
// octree, drawing it and casting rays at it.
#include "OctreeFuzzSupport.h"
#include "core/TeskError.h"
#include "model/DataPath.h"
#include "model/TeskFile.h"
#include "model/qOctMesh.h"
#include "support/RecordingDevice.h"

#include <cstring>

namespace
{
int32_t Read32(const uint8_t* at)
{
    return static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
}

//! Makes every material record's texture loadable, so the faces behind them are reached.
void OfferTextures(RecordingDevice& device, const uint8_t* data, size_t size)
{
    if (size < 20)
        return;
    const int64_t vertices = Read32(data), faces = Read32(data + 4), materials = Read32(data + 8);
    if (vertices < 0 || faces < 0 || materials < 0)
        return;
    const uint64_t first = 20 + static_cast<uint64_t>(vertices) * 28 + static_cast<uint64_t>(faces) * 32;
    static constexpr int32_t kFormats[] = {1, 2, 3, 4, 8, 10, 18, 22, 9, 5};
    for (int64_t m = 0; m < materials && first + static_cast<uint64_t>(m + 1) * 68 <= size; ++m)
    {
        const uint8_t* record = data + first + m * 68;
        const char* name = reinterpret_cast<const char*>(record + 4);
        const std::string path = DataFilePath(std::string(name, strnlen(name, 64)) + ".tga");
        device.files[path] = PictureFile{8, 8, kFormats[record[0] % 10], false};
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInputFile input(data, size);
    if (!input.Ready())
        return 0;
    SharedTextureDir.clear();
    RecordingDevice device;
    OfferTextures(device, data, size);
    try
    {
        qOctMesh mesh(&device, input.path.c_str(), nullptr);
        mesh.BuildOctree();
        mesh.showOctree = 1;
        mesh.showFaceNormals = 1;
        mesh.Render(&device);
        for (const Vector3& direction : {Vector3(0, 0, 1), Vector3(0, -1, 0), Vector3(0.6f, 0.0f, 0.8f)})
        {
            RayHit ray;
            ray.origin = direction * -1000.0f;
            ray.direction = direction;
            mesh.RayIntersect(&ray, nullptr);
        }
    }
    catch (const TeskError&)
    {
    }
    return 0;
}
