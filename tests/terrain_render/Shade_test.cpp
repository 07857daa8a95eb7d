// The baked light at a point: an octree object's own lightmap texel under a roof, an indoor
// object's shade, nothing over open ground without a lightmap.
#include "terrain_render/RenderWorld.h"

#include "model/qOctMesh.h"
#include "model/qVisual.h"
#include "terrain/qTerrainDB.h"
#include "tools/octree/OctreeWriter.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
// Lightmap colours of the roof's two halves (x below and above the middle), 0x00RRGGBB.
constexpr uint32_t kLeftShade = 0xC08040;
constexpr uint32_t kRightShade = 0x2060A0;

//! The colour a 16-bit (5-6-5) texel keeps of rgb, as an opaque colour word.
ARGB Through565(uint32_t rgb)
{
    const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return 0xFF000000u | (r >> 3 << 3) << 16 | (g >> 2 << 2) << 8 | (b >> 3 << 3);
}

class ShadeTest : public RenderWorldTest
{
protected:
    ShadeTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "terrain-shade-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            folder = pattern + "/";
    }
    ~ShadeTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    //! An octree roof 8 wide at height 6 over the origin, lit kLeftShade on its -x half and
    //! kRightShade on its +x half; its lightmap coordinates run from 0 to uvEnd across it.
    int16_t AddOctreeRoof(float uvEnd = 1.0f)
    {
        OctFile file;
        file.materials = {"stone"};
        file.lightmaps = {OctWriterLightmap::Solid(kLeftShade)};
        auto corner = [&](float x, float z, float u, float v) { return OctWriterVertex{{u, v}, {u, v}, {x, 6.0f, z}}; };
        file.AddPolygon(
            {corner(-4, -4, 0, uvEnd), corner(-4, 4, 0, 0), corner(4, 4, uvEnd, 0), corner(4, -4, uvEnd, uvEnd)}, 0, 0);
        std::ofstream(folder + "stone.tga", std::ios::binary) << "picture";
        world.device.files[folder + "stone.tga"] = PictureFile{16, 16, kFormatRGB24, false};
        const std::string path = folder + "roof.oct";
        EXPECT_TRUE(file.Save(path));

        auto part = std::make_unique<qVisual>();
        auto* mesh = new qOctMesh(&world.device, path.c_str(), nullptr);
        part->mesh = mesh;
        // The device keeps no pixels through its conversions: the 16-bit texels are put
        // into the lightmap texture here.
        qBitmap* texture = mesh->LightmapOf(0);
        EXPECT_EQ(texture->GetFormat(), kFormatRGB565);
        auto* pixels = static_cast<uint8_t*>(texture->Lock(2));
        for (int32_t y = 0; y < texture->GetHeight(); ++y)
            for (int32_t x = 0; x < texture->GetWidth(); ++x)
            {
                const uint32_t rgb = x < texture->GetWidth() / 2 ? kLeftShade : kRightShade;
                const uint32_t word = (rgb >> 19 & 0x1F) << 11 | (rgb >> 10 & 0x3F) << 5 | (rgb >> 3 & 0x1F);
                uint8_t* texel = pixels + y * texture->GetPitch() + x * 2;
                texel[0] = static_cast<uint8_t>(word);
                texel[1] = static_cast<uint8_t>(word >> 8);
            }
        texture->Unlock();
        auto* model = new qVisual;
        part.release()->SetParent(model);
        char library[16] = "Props";
        AreaEntry* entry = world.area.AddEntry("roof.oct", "roof", library);
        auto* record = new qTerrainDB;
        record->visual = model;
        record->entry = entry;
        terrain().library[terrain().libraryCount] = record;
        return static_cast<int16_t>(terrain().libraryCount++);
    }

    std::string folder;
};

TEST_F(ShadeTest, UnderAnOctreeRoofTheTexelBelowAnswers)
{
    ASSERT_NE(world.Place(world.AddInstance(AddOctreeRoof(), 0.0f, 0.0f, 0.0f)), nullptr);
    struct Case
    {
        const char* name;
        Vector3 point;
        bool found;
        ARGB colour;
    };
    for (const Case& c : {Case{"left half", Vector3(-2.0f, 10.0f, 1.0f), true, Through565(kLeftShade)},
                          Case{"right half", Vector3(2.5f, 10.0f, -3.0f), true, Through565(kRightShade)},
                          Case{"open ground, no lightmap", Vector3(40.0f, 10.0f, 40.0f), false, 0},
                          Case{"under the roof, ground nearer", Vector3(1.0f, 3.0f, 1.0f), false, 0}})
    {
        SCOPED_TRACE(c.name);
        ARGB colour = 0x12345678;
        EXPECT_EQ(terrain().GetShadeAt(c.point, &colour), c.found);
        if (c.found)
        {
            EXPECT_EQ(colour, c.colour);
        }
    }
}

TEST_F(ShadeTest, HugeOrBrokenLightmapCoordinatesStillEndOnATexel)
{
    // Coordinates far beyond any whole number of turns: wrapping must not loop.
    for (float uvEnd : {1.0e30f, -1.0e30f, std::nanf("")})
    {
        SCOPED_TRACE(uvEnd);
        qTerrainObject* roof = world.Place(world.AddInstance(AddOctreeRoof(uvEnd), 0.0f, 0.0f, 0.0f));
        ARGB colour = 0;
        EXPECT_TRUE(terrain().GetShadeAt(Vector3(-2.0f, 10.0f, 1.0f), &colour));
        EXPECT_TRUE(colour == Through565(kLeftShade) || colour == Through565(kRightShade)) << std::hex << colour;
        world.Remove(roof);
    }
}

TEST_F(ShadeTest, AnIndoorObjectWithoutOctreeAnswersWithItsShade)
{
    qTerrainObject* shaded = Put(0.0f, 0.0f, {"SHADE 0xFF336699"}, 4.0f, 6.0f);
    qTerrainObject* plain = Put(40.0f, 0.0f, {}, 4.0f, 6.0f);
    struct Case
    {
        const char* name;
        qTerrainObject* object;
        uint8_t indoor;
        bool found;
    };
    for (const Case& c : {Case{"indoor with shade", shaded, 1, true}, Case{"outdoor with shade", shaded, 0, false},
                          Case{"indoor without shade", plain, 1, false}})
    {
        SCOPED_TRACE(c.name);
        c.object->indoor = c.indoor;
        ARGB colour = 0;
        EXPECT_EQ(terrain().GetShadeAt(Vector3(c.object->instance->x + 1.0f, 10.0f, 1.0f), &colour), c.found);
        if (c.found)
        {
            EXPECT_EQ(colour, 0xFF336699u);
        }
    }
}
} // namespace
