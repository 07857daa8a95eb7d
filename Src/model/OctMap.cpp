/*
 * Loads an octree object file into arrays of records. Load reads the whole file into memory and
 * hands it to Parse, which checks the five header counts against the size before it walks the
 * records in file order. Load empties the arrays again when Parse fails.
 */
#include "model/OctMap.h"

#include "core/BinaryReader.h"
#include "pack/PackFile.h"

#include <cstring>

OctMap::~OctMap()
{
    Free();
}

// Leaves failure and the closing values alone. Load relies on this: it frees after a failed Parse
// and the reason must survive.
void OctMap::Free()
{
    vertexCount = faceCount = materialCount = lightmapCount = lightCount = 0;
    vertices.clear();
    faces.clear();
    materials.clear();
    lightmaps.clear();
    lights.clear();
}

bool OctMap::Load(const char* path)
{
    Free();
    failure.clear();
    PackFile* file = PackOpen(path, "rb");
    if (file == nullptr)
        return false;
    const std::vector<uint8_t> bytes = PackReadAll(file);
    PackClose(file);
    if (bytes.empty() || !Parse(bytes.data(), bytes.size()))
    {
        // Parse may have filled some arrays before it failed.
        Free();
        return false;
    }
    return true;
}

bool OctMap::Parse(const uint8_t* data, size_t size)
{
    if (size < kHeaderSize)
        return false;
    BinaryReader in(data, size, "octree file");
    const int32_t counts[5] = {in.I32("vertex count"), in.I32("face count"), in.I32("material count"),
                               in.I32("lightmap count"), in.I32("light count")};
    static constexpr size_t kRecordSizes[5] = {kVertexSize, kFaceSize, kMaterialSize, kLightmapSize, kLightSize};
    // Counts are 32-bit and records up to 49156 bytes, so the sum stays far inside 64 bits.
    uint64_t needed = kHeaderSize + kClosingSize;
    for (int k = 0; k < 5; ++k)
    {
        // A negative count would turn into a huge unsigned number in the sum below.
        if (counts[k] < 0)
            return false;
        // For example, one face over three vertices and nothing else needs 20 + 16 + 84 + 32 = 152
        // bytes.
        needed += static_cast<uint64_t>(counts[k]) * kRecordSizes[k];
    }
    // From here on no read can run past the end, and the file's size bounds each resize. Extra
    // bytes at the end are accepted.
    if (needed > size)
        return false;

    vertices.resize(static_cast<size_t>(counts[0]));
    for (OctVertex& v : vertices)
        for (float* field : {&v.u, &v.v, &v.lightmapU, &v.lightmapV, &v.x, &v.y, &v.z})
            *field = in.F32("vertex");

    faces.resize(static_cast<size_t>(counts[1]));
    int64_t fanVertices = 0;
    for (size_t k = 0; k < faces.size(); ++k)
    {
        OctFace& f = faces[k];
        f.firstVertex = in.I32("face");
        f.vertexCount = in.I32("face");
        f.material = in.I32("face");
        f.lightmap = in.I32("face");
        for (float& c : f.normal)
            c = in.F32("face");
        f.planeDistance = in.F32("face");
        // Added in 64 bits, as two large 32-bit values could overflow. The end is one past the
        // last vertex: first 6 and count 4 give 10, which fits a file of 10 vertices.
        const int64_t end = static_cast<int64_t>(f.firstVertex) + f.vertexCount;
        if (f.firstVertex < 0 || f.vertexCount < 0 || end > counts[0])
        {
            failure = ": face " + std::to_string(k) + " uses vertices " + std::to_string(f.firstVertex) + " to " +
                      std::to_string(end - 1) + ", but the file has " + std::to_string(counts[0]);
            return false;
        }
        fanVertices += f.vertexCount;
        // Tested after each face, so the message names the face that crossed the limit; a total of
        // exactly kMaxFanVertices passes.
        if (fanVertices > kMaxFanVertices)
        {
            failure = ": faces 0 to " + std::to_string(k) + " use more than " + std::to_string(kMaxFanVertices) +
                      " vertices together";
            return false;
        }
    }

    materials.resize(static_cast<size_t>(counts[2]));
    for (OctMaterial& m : materials)
    {
        m.unused = in.I32("material");
        const uint8_t* name = in.Take(OctMaterial::kNameSize, "material");
        std::memcpy(m.name, name, OctMaterial::kNameSize);
        // The name may fill all 64 bytes without a zero, so the extra byte ends it.
        m.name[OctMaterial::kNameSize] = '\0';
    }

    lightmaps.resize(static_cast<size_t>(counts[3]));
    for (OctLightmap& l : lightmaps)
    {
        l.unused = in.I32("lightmap");
        const uint8_t* pixels = in.Take(OctLightmap::kBytes, "lightmap");
        l.pixels.assign(pixels, pixels + OctLightmap::kBytes);
    }

    lights.resize(static_cast<size_t>(counts[4]));
    for (OctLight& l : lights)
    {
        for (float* field : {&l.x, &l.y, &l.z, &l.red, &l.green, &l.blue})
            *field = in.F32("light");
        l.range = in.I32("light");
    }

    for (float& c : closingPoint)
        c = in.F32("closing point");
    closingValue = in.F32("closing value");

    // The counts are set only once every record has been read.
    vertexCount = counts[0];
    faceCount = counts[1];
    materialCount = counts[2];
    lightmapCount = counts[3];
    lightCount = counts[4];
    return true;
}
