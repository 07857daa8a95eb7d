#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//! One vertex of an octree object file: texture coordinates, lightmap coordinates and a
//! position in the file's units (eight engine units each).
struct OctVertex
{
    float u = 0, v = 0;
    float lightmapU = 0, lightmapV = 0;
    float x = 0, y = 0, z = 0;
};

//! One face: a convex polygon over vertexCount vertices from firstVertex on.
struct OctFace
{
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t material = 0;
    int32_t lightmap = 0;
    float normal[3] = {0, 0, 0};
    float planeDistance = 0;
};

//! One material: the texture's name without folder or extension.
struct OctMaterial
{
    static constexpr size_t kNameSize = 64;
    int32_t unused = 0;
    char name[kNameSize + 1] = {}; //!< cut at its first zero or at its width
};

//! One 128 by 128 lightmap, three bytes a pixel in the driver's 24-bit layout.
struct OctLightmap
{
    static constexpr int32_t kSize = 128;
    static constexpr size_t kBytes = static_cast<size_t>(kSize) * kSize * 3;
    int32_t unused = 0;
    std::vector<uint8_t> pixels; //!< kBytes, rows one after the other
};

//! One light of the file (read, never used).
struct OctLight
{
    float x = 0, y = 0, z = 0;
    float red = 0, green = 0, blue = 0;
    int32_t range = 0;
};

//! The records of an octree object file (".oct"), read whole into memory: a header of five
//! counts, then vertices, faces, materials, lightmaps, lights and a closing point and value,
//! little-endian, with no signature.
class OctMap
{
public:
    //! Record sizes in the file.
    static constexpr size_t kHeaderSize = 20;
    static constexpr size_t kVertexSize = 28;
    static constexpr size_t kFaceSize = 32;
    static constexpr size_t kMaterialSize = 4 + OctMaterial::kNameSize;
    static constexpr size_t kLightmapSize = 4 + OctLightmap::kBytes;
    static constexpr size_t kLightSize = 28;
    static constexpr size_t kClosingSize = 16;
    //! Most vertices all faces together may use. Faces may share vertex records, so a small
    //! file could otherwise ask for any number; no real object comes near this.
    static constexpr int64_t kMaxFanVertices = int64_t{1} << 20;

    int32_t vertexCount = 0;
    int32_t faceCount = 0;
    int32_t materialCount = 0;
    int32_t lightmapCount = 0;
    int32_t lightCount = 0;
    std::vector<OctVertex> vertices;
    std::vector<OctFace> faces;
    std::vector<OctMaterial> materials;
    std::vector<OctLightmap> lightmaps;
    std::vector<OctLight> lights;
    float closingPoint[3] = {0, 0, 0};
    float closingValue = 0;
    //! Why the last Load failed beyond the file being missing or short: empty, or a text
    //! beginning with ": " that names the broken record.
    std::string failure;

    OctMap() = default;
    OctMap(const OctMap&) = delete;
    OctMap& operator=(const OctMap&) = delete;
    virtual ~OctMap();

    //! Reads the file through the file layer. False when it cannot be opened, is empty, is
    //! shorter than its counts require, has a negative count, has a face whose vertices
    //! lie outside the vertex records, or faces that use more than kMaxFanVertices vertices
    //! together; the map is then empty.
    bool Load(const char* path);
    //! Frees the arrays and clears the counts.
    void Free();

private:
    bool Parse(const uint8_t* data, size_t size);
};
