#pragma once

// The engine only reads octree object files (".oct"); this writes them for the tests and
// the demo data. Every field is written little-endian in its record, text fields at their
// full width.

#include "core/Vector2.h"
#include "core/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//! Sizes of the file's records.
constexpr size_t kOctHeaderSize = 20;
constexpr size_t kOctVertexSize = 28;
constexpr size_t kOctFaceSize = 32;
constexpr size_t kOctMaterialNameSize = 64;
constexpr size_t kOctMaterialSize = 4 + kOctMaterialNameSize;
constexpr int32_t kOctLightmapSide = 128;
constexpr size_t kOctLightmapPixelBytes = static_cast<size_t>(kOctLightmapSide) * kOctLightmapSide * 3;
constexpr size_t kOctLightmapSize = 4 + kOctLightmapPixelBytes;
constexpr size_t kOctLightSize = 28;
constexpr size_t kOctClosingSize = 16;
//! File positions are in units of this many engine units.
constexpr float kOctUnitsPerEngineUnit = 8.0f;

//! A vertex: texture and lightmap coordinates and a position in file units.
struct OctWriterVertex
{
    Vector2 uv;
    Vector2 lightmapUv;
    Vector3 position;
};

//! A face over vertexCount vertices from firstVertex on.
struct OctWriterFace
{
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t material = 0;
    int32_t lightmap = 0;
    Vector3 normal;
    float planeDistance = 0;
};

//! A 128 by 128 lightmap, three bytes a pixel: blue, green, red.
struct OctWriterLightmap
{
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kOctLightmapPixelBytes, 0);

    //! Every pixel of the colour 0x00RRGGBB.
    static OctWriterLightmap Solid(uint32_t rgb);
    //! Sets pixel (x, y) to the colour 0x00RRGGBB.
    void Set(int32_t x, int32_t y, uint32_t rgb);
};

//! A light record (the engine reads and ignores it).
struct OctWriterLight
{
    Vector3 position;
    float red = 1, green = 1, blue = 1;
    int32_t range = 0;
};

//! A whole octree object file.
struct OctFile
{
    std::vector<OctWriterVertex> vertices;
    std::vector<OctWriterFace> faces;
    std::vector<std::string> materials; //!< texture names without folder or extension
    std::vector<OctWriterLightmap> lightmaps;
    std::vector<OctWriterLight> lights;
    Vector3 closingPoint;
    float closingValue = 0;

    //! Appends a convex polygon given in engine units (each corner with its texture and
    //! lightmap coordinates); the normal is that of its first three corners, the plane
    //! distance is taken in file units. Returns the face's index.
    int32_t AddPolygon(const std::vector<OctWriterVertex>& cornersInEngineUnits, int32_t material, int32_t lightmap);
    //! Appends a rectangle from corner a over b to c (engine units, a fourth corner a + c - b)
    //! whose texture and lightmap coordinates each run over the whole picture. Returns the
    //! face's index.
    int32_t AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, int32_t material, int32_t lightmap);

    //! The file's bytes.
    std::vector<uint8_t> Bytes() const;
    //! Writes the file; an existing file is replaced only once the new one is complete.
    //! False when it could not be written.
    bool Save(const std::string& path) const;
};
