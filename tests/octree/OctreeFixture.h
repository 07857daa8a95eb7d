#pragma once

// Octree objects written to a scratch folder, loaded on a recording device that also notes
// which lightmap each face was drawn with.

#include "model/TeskFile.h"
#include "model/qOctMesh.h"
#include "support/RecordingDevice.h"
#include "tools/octree/OctreeWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

//! Lightmap colours of the standard object, 0x00RRGGBB.
constexpr uint32_t kNearShade = 0xC08040;
constexpr uint32_t kFarShade = 0x2060A0;

//! A recording device that keeps, for every primitive drawn, the name of the second
//! texture its material held at that moment ("" for none).
class LightmapSpy : public RecordingDevice
{
public:
    std::vector<std::string> drawnLightmaps;

#if defined(TESK_DRIVER_1_31)
    void DrawPrimitive(qPrimitive* primitive) override
#else
    void DrawPrimitive(const MeshPrimitive* primitive) override
#endif
    {
        qBitmap* lightmap = primitive->material != nullptr ? primitive->material->texture2 : nullptr;
        drawnLightmaps.push_back(lightmap != nullptr ? lightmap->GetName() : "");
        RecordingDevice::DrawPrimitive(primitive);
    }
};

class OctreeTest : public ::testing::Test
{
protected:
    LightmapSpy device;
    std::string folder;

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "octree-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        SharedTextureDir.clear();
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        SharedTextureDir.clear();
    }

    //! A texture file the recording device can load, lying in the folder (for the file
    //! layer's probes) and known to the device under that path.
    void AddTexture(const std::string& path, int32_t format = kFormatRGB24)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "picture";
        device.files[path] = PictureFile{16, 16, format, false};
    }

    //! Two squares 2 wide facing a viewer at the origin who looks along +z: the near one at
    //! z = 2 ("stone", lightmap 0), the far one at z = 4 ("wood", lightmap 1); a third
    //! material no face uses.
    static OctFile TwoSquares()
    {
        OctFile file;
        file.materials = {"stone", "wood", "unused"};
        file.lightmaps = {OctWriterLightmap::Solid(kNearShade), OctWriterLightmap::Solid(kFarShade)};
        file.AddQuad({-1, 1, 2}, {1, 1, 2}, {1, -1, 2}, 0, 0);
        file.AddQuad({-1, 1, 4}, {1, 1, 4}, {1, -1, 4}, 1, 1);
        return file;
    }

    //! Writes the file under the name with textures for every material, and returns its path.
    std::string Write(const OctFile& file, const std::string& name = "object.oct")
    {
        for (const std::string& material : file.materials)
            AddTexture(folder + material + ".tga");
        const std::string path = folder + name;
        EXPECT_TRUE(file.Save(path));
        return path;
    }

    std::unique_ptr<qOctMesh> Load(const std::string& path, const char* textureFolder = nullptr)
    {
        return std::make_unique<qOctMesh>(&device, path.c_str(), textureFolder);
    }

    //! The message a load of path throws, or "" when it loads.
    std::string LoadError(const std::string& path)
    {
        try
        {
            qOctMesh mesh(&device, path.c_str(), nullptr);
        }
        catch (const TeskError& error)
        {
            return error.what();
        }
        return "";
    }

    //! Every bitmap and primitive the device made has been released.
    void ExpectAllReleased() const
    {
        for (const auto& bitmap : device.bitmaps)
            EXPECT_TRUE(bitmap->Freed()) << bitmap->Label() << " still held";
#if defined(TESK_DRIVER_1_31)
        for (const auto& primitive : device.primitives)
            EXPECT_TRUE(primitive->released) << primitive->label << " not released";
#endif
    }
};

//! The vertices of primitive k of a mesh, copied out.
inline std::vector<MeshVertex> VerticesOf(const qMesh& mesh, int32_t k)
{
    PrimitiveLock lock(mesh.GetPrimitive(k), kLockRead, false);
    return std::vector<MeshVertex>(lock.vertices, lock.vertices + lock.vertexCount);
}

//! A ray from origin along direction (made unit length).
inline RayHit Ray(const Vector3& origin, const Vector3& direction)
{
    RayHit ray;
    ray.origin = origin;
    ray.direction = direction * (1.0f / Length(direction));
    return ray;
}
