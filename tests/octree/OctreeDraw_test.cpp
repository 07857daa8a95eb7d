// A written octree object drawn by the GL driver on the test display, and its lightmap
// read back through a ray query as the terrain's shade lookup reads it.
#include "DriverHarness.h"
#include "model/qOctMesh.h"
#include "qFrame/qCamera.h"
#include "tools/octree/OctreeWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr uint32_t kBackground = 0x000040;
// Lightmap colours of full and empty channels, which 16-bit 5:6:5 texels hold alike however
// the driver rounds; read back from such a texel they come out as these words.
constexpr uint32_t kLeftShade = 0xFF0000;
constexpr uint32_t kRightShade = 0x00FFFF;
constexpr uint32_t kLeftTexel = 0xF80000;
constexpr uint32_t kRightTexel = 0x00FCF8;

//! A square from x -1 to 1 and y -1 to 1 at z = 5, facing a camera at the origin, textured
//! white; its lightmap is kLeftShade on the left half and kRightShade on the right.
class OctreeOnScreen : public ::testing::Test
{
protected:
    DriverHarness harness{64, 48};
    qDevice* device = nullptr;
    std::string folder;
    std::unique_ptr<qCamera> camera;
    std::unique_ptr<qOctMesh> mesh;

    void SetUp() override
    {
        ASSERT_TRUE(harness.Start()) << harness.Error();
        device = harness.Device();
        device->SetBackgroundColor(0xFF000000 | kBackground);
        device->SetFogEnable(false);
        device->SetAmbientColor(0xFFFFFFFF);
        folder = std::filesystem::temp_directory_path() / ("octree_gl_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        folder += "/";
        WriteWhiteTexture(folder + "white.tga");

        OctFile file;
        file.materials = {"white"};
        OctWriterLightmap lightmap;
        for (int y = 0; y < kOctLightmapSide; ++y)
            for (int x = 0; x < kOctLightmapSide; ++x)
                lightmap.Set(x, y, x < kOctLightmapSide / 2 ? kLeftShade : kRightShade);
        file.lightmaps = {lightmap};
        file.AddQuad({-1, 1, 5}, {1, 1, 5}, {1, -1, 5}, 0, 0);
        ASSERT_TRUE(file.Save(folder + "square.oct"));

        camera = std::make_unique<qCamera>(device);
        camera->SetNearClip(1.0f);
        camera->Update(0.0f);
        mesh = std::make_unique<qOctMesh>(device, (folder + "square.oct").c_str(), nullptr);
        mesh->BuildOctree();
    }

    void TearDown() override
    {
        mesh.reset();
        camera.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    //! An 8 by 8 white picture, written by the driver itself.
    void WriteWhiteTexture(const std::string& path)
    {
        qBitmap* bitmap = nullptr;
        device->CreateBitmap(&bitmap);
        ASSERT_GE(bitmap->Create("white", 8, 8, kFormatRGB24, 0), 0);
        auto* pixels = static_cast<uint8_t*>(bitmap->Lock(2));
        for (int row = 0; row < 8; ++row)
            std::memset(pixels + row * bitmap->GetPitch(), 0xFF, 8 * 3);
        bitmap->Unlock();
        ASSERT_GE(bitmap->SaveTGA(path.c_str()), 0);
        bitmap->Release();
    }

    Frame Draw()
    {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device->BeginScene(1);
        device->SetWorldMatrix(identity);
        mesh->Render(device);
        return harness.Present();
    }
};

TEST_F(OctreeOnScreen, FaceIsDrawnWithItsTextureTimesItsLightmap)
{
    Frame frame = Draw();
    EXPECT_TRUE(NearColor(frame.At(28, 24), kLeftShade, 8)) << std::hex << frame.At(28, 24);
    EXPECT_TRUE(NearColor(frame.At(36, 24), kRightShade, 8)) << std::hex << frame.At(36, 24);
    EXPECT_EQ(frame.At(2, 2), kBackground);

    mesh->lightmapsOff = 1;
    frame = Draw();
    EXPECT_TRUE(NearColor(frame.At(28, 24), 0xFFFFFF, 8)) << std::hex << frame.At(28, 24);
}

//! The texel of the hit's lightmap under the hit, as 0x00RRGGBB; the filter accepts every hit.
uint32_t shade = 0;
bool ReadLightmapTexel(RenderPrimitive* primitive, float, float u, float v, uint16_t* i0, uint16_t* i1, uint16_t* i2)
{
    qBitmap* lightmap = primitive->material->texture2;
    if (lightmap == nullptr || lightmap->GetFormat() != kFormatRGB565)
        return true;
    PrimitiveLock lock(primitive, kLockRead, false);
    const MeshVertex &a = lock.vertices[*i0], &b = lock.vertices[*i1], &c = lock.vertices[*i2];
    const float tu = a.uv1[0] + u * (b.uv1[0] - a.uv1[0]) + v * (c.uv1[0] - a.uv1[0]);
    const float tv = a.uv1[1] + u * (b.uv1[1] - a.uv1[1]) + v * (c.uv1[1] - a.uv1[1]);
    const int column = std::min(static_cast<int>(tu * lightmap->GetWidth()), lightmap->GetWidth() - 1);
    const int row = std::min(static_cast<int>(tv * lightmap->GetHeight()), lightmap->GetHeight() - 1);
    const auto* pixels = static_cast<const uint8_t*>(lightmap->Lock(2));
    uint16_t texel = 0;
    std::memcpy(&texel, pixels + row * lightmap->GetPitch() + column * 2, 2);
    lightmap->Unlock();
    shade = static_cast<uint32_t>((texel >> 11) << 3) << 16 | static_cast<uint32_t>(((texel >> 5) & 0x3F) << 2) << 8 |
            static_cast<uint32_t>((texel & 0x1F) << 3);
    return true;
}

TEST_F(OctreeOnScreen, RayQueryReadsTheLightmapColourUnderItsHit)
{
    struct Case
    {
        float x;
        uint32_t colour;
    };
    for (const Case& c : {Case{-0.5f, kLeftTexel}, Case{0.5f, kRightTexel}})
    {
        shade = 0;
        RayHit ray;
        ray.origin = {c.x, 0.2f, 0};
        ray.direction = {0, 0, 1};
        ASSERT_TRUE(mesh->RayIntersect(&ray, ReadLightmapTexel));
        EXPECT_NEAR(ray.distance, 5.0f, 1e-4f);
        EXPECT_EQ(shade, c.colour) << "at x " << c.x;
    }
}
} // namespace
