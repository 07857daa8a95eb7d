/*
 * Builds octree object files in memory and writes them to disk. AddPolygon and AddQuad turn
 * corners in engine units into scaled vertices plus a face that refers to them by index. Bytes
 * lays out the counts, the records in the order of those counts and the closing values, and Save
 * puts that result in place through a temporary file.
 */
#include "tools/octree/OctreeWriter.h"

#include "core/BinaryWriter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

OctWriterLightmap OctWriterLightmap::Solid(uint32_t rgb)
{
    OctWriterLightmap lightmap;
    for (int32_t y = 0; y < kOctLightmapSide; ++y)
        for (int32_t x = 0; x < kOctLightmapSide; ++x)
            lightmap.Set(x, y, rgb);
    return lightmap;
}

void OctWriterLightmap::Set(int32_t x, int32_t y, uint32_t rgb)
{
    // Rows are stored one after another, so pixel (2, 1) starts at byte (128 + 2) * 3 = 390. Both
    // coordinates must lie in 0 to 127.
    uint8_t* pixel = pixels.data() + (static_cast<size_t>(y) * kOctLightmapSide + static_cast<size_t>(x)) * 3;
    pixel[0] = static_cast<uint8_t>(rgb);
    pixel[1] = static_cast<uint8_t>(rgb >> 8);
    pixel[2] = static_cast<uint8_t>(rgb >> 16);
}

int32_t OctFile::AddPolygon(const std::vector<OctWriterVertex>& corners, int32_t material, int32_t lightmap)
{
    OctWriterFace face;
    // Taken before the corners are appended, so it is the index of the first of them.
    face.firstVertex = static_cast<int32_t>(vertices.size());
    face.vertexCount = static_cast<int32_t>(corners.size());
    face.material = material;
    face.lightmap = lightmap;
    // Each corner is a copy, so scaling it leaves the caller's polygon in engine units.
    for (OctWriterVertex corner : corners)
    {
        corner.position *= kOctUnitsPerEngineUnit;
        vertices.push_back(corner);
    }
    // With fewer than three corners there is no plane to derive, and the distance stays 0.
    if (corners.size() >= 3)
    {
        const Vector3& a = vertices[static_cast<size_t>(face.firstVertex)].position;
        const Vector3 n = Cross(vertices[static_cast<size_t>(face.firstVertex) + 1].position - a,
                                vertices[static_cast<size_t>(face.firstVertex) + 2].position - a);
        const float length = Length(n);
        // Corners on one line give a zero cross product, which is kept rather than divided by its
        // length.
        face.normal = length > 0 ? n * (1.0f / length) : n;
        // Points p of the plane satisfy Dot(normal, p) + planeDistance = 0. A face at z = 2 engine
        // units with normal (0, 0, 1) has its corners at z = 16, so the distance is -16.
        face.planeDistance = -Dot(face.normal, a);
    }
    faces.push_back(face);
    return static_cast<int32_t>(faces.size()) - 1;
}

int32_t OctFile::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, int32_t material, int32_t lightmap)
{
    const Vector3 d = a + c - b;
    return AddPolygon({{{0, 0}, {0, 0}, a}, {{1, 0}, {1, 0}, b}, {{1, 1}, {1, 1}, c}, {{0, 1}, {0, 1}, d}}, material,
                      lightmap);
}

std::vector<uint8_t> OctFile::Bytes() const
{
    BinaryWriter out;
    // The sum matches what is written below: a lone quad takes 20 + 4 * 28 + 32 + 16 = 180 bytes.
    out.Reserve(kOctHeaderSize + vertices.size() * kOctVertexSize + faces.size() * kOctFaceSize +
                materials.size() * kOctMaterialSize + lightmaps.size() * kOctLightmapSize +
                lights.size() * kOctLightSize + kOctClosingSize);
    for (size_t count : {vertices.size(), faces.size(), materials.size(), lightmaps.size(), lights.size()})
        out.I32(static_cast<int32_t>(count));
    for (const OctWriterVertex& v : vertices)
        for (float value : {v.uv.u, v.uv.v, v.lightmapUv.u, v.lightmapUv.v, v.position.x, v.position.y, v.position.z})
            out.F32(value);
    for (const OctWriterFace& f : faces)
    {
        for (int32_t value : {f.firstVertex, f.vertexCount, f.material, f.lightmap})
            out.I32(value);
        for (float value : {f.normal.x, f.normal.y, f.normal.z, f.planeDistance})
            out.F32(value);
    }
    for (const std::string& name : materials)
    {
        out.I32(0);
        out.Text(name.c_str(), kOctMaterialNameSize);
    }
    for (const OctWriterLightmap& l : lightmaps)
    {
        out.I32(0);
        // Reads the full fixed size, so pixels must not have been shrunk.
        out.Bytes(l.pixels.data(), kOctLightmapPixelBytes);
    }
    for (const OctWriterLight& l : lights)
    {
        for (float value : {l.position.x, l.position.y, l.position.z, l.red, l.green, l.blue})
            out.F32(value);
        out.I32(l.range);
    }
    for (float value : {closingPoint.x, closingPoint.y, closingPoint.z, closingValue})
        out.F32(value);
    return out.Data();
}

bool OctFile::Save(const std::string& path) const
{
    const std::vector<uint8_t> bytes = Bytes();
    const std::filesystem::path target(path);
    std::filesystem::path partial = target;
    // Appended to the whole name, so the temporary file shares the target's folder and the rename
    // needs no copy.
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes buffered data, so the check after it catches a failed open, write or
        // flush alike.
        out.close();
        if (!out)
        {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code failed;
    std::filesystem::rename(partial, target, failed);
    if (failed)
    {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    return true;
}
