// The particle property on a terrain built in code: files read from the area's folder, the
// emitter carried by its object while the object is drawn, and files that do not load.
#include "core/Random.h"
#include "model/qVisual.h"
#include "particles/ParticleFixture.h"
#include "patch/TerrainWorld.h"
#include "props/ParticleProps.h"
#include "terrain/FixedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class ParticlePropsTest : public ::testing::Test
{
protected:
    TerrainWorld world{32, 32};
    fs::path previous = fs::current_path();
    fs::path root;
    //! The visual the terrain stands at an object while its drawing hooks run.
    qVisual hook;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "particle-props-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "area");
        // The program runs elsewhere than the area's folder.
        fs::current_path(root);
        SetFixedText(world.area.folder, (root / "area").string() + "/");
        world.Build();
        SeedRand(5);
    }

    void TearDown() override
    {
        world.terrain->hookVisual = nullptr;
        std::error_code ignored;
        fs::current_path(previous, ignored);
        fs::remove_all(root, ignored);
    }

    //! A particle file of the default settings with some lines replaced (numbered from 1).
    void WriteParticles(const fs::path& path, const std::map<int, std::string>& changes)
    {
        std::vector<std::string> lines = DefaultParticleLines();
        for (const auto& [number, text] : changes)
            lines[static_cast<size_t>(number - 1)] = text;
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines)
            out << line << "\n";
    }

    qTerrainObject* Place(int16_t entry, float x, float y, float z, float scale = 1.0f)
    {
        return world.Place(world.AddInstance(entry, x, y, z, scale));
    }

    static ParticleProp* PropOf(const qTerrainObject* object)
    {
        return static_cast<ParticleProp*>(object->FindPropByCreator(&ParticleProp::Create));
    }

    //! Draws the object's hooks as the terrain does once the visible objects are drawn.
    void DrawHooks(qTerrainObject* object, float t)
    {
        object->UpdateTransform(&hook.world);
        world.terrain->hookVisual = &hook;
        object->PostRenderProps(t);
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(ParticlePropsTest, EmitterStandsAtItsObjectAndMovesWithIt)
{
    // Particles that neither fly nor fall stay where they were emitted.
    WriteParticles(root / "area" / "smoke.par", {{5, "0"}, {6, "0"}, {23, "0"}, {24, "0"}});
    const int16_t entry = world.AddModel(1.0f, 1.0f, {"PARTICLE smoke.par 1 2 3"});
    qTerrainObject* chimney = Place(entry, 10.0f, 5.0f, 20.0f, 2.0f);
    qTerrainObject* other = Place(entry, -10.0f, 5.0f, -20.0f);
    ASSERT_NE(chimney, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(fs::current_path(), root);
    ParticleProp* prop = PropOf(chimney);
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(PropOf(other), nullptr);
    EXPECT_NE(PropOf(other)->system.get(), prop->system.get());
    EXPECT_EQ(chimney->postRender, 1);

    // Half a turn about y and twice the size: (1, 2, 3) of the model is (-2, 4, -6) away.
    chimney->instance->rotation[0] = 0.0f;
    chimney->instance->rotation[1] = 1.0f;
    chimney->instance->rotation[2] = 0.0f;
    chimney->instance->rotation[3] = 0.0f;
    DrawHooks(chimney, 0.1f);
    qParticleSystem& system = *prop->system;
    EXPECT_EQ(system.parent, nullptr);
    ExpectNear(system.previousEmitterPosition, Vector3(8.0f, 9.0f, 14.0f));
    const std::vector<const qParticle*> emitted = Live(system);
    ASSERT_FALSE(emitted.empty());
    for (const qParticle* particle : emitted)
        ExpectNear(particle->position, Vector3(8.0f, 9.0f, 14.0f));

    DrawHooks(other, 0.1f);
    ExpectNear(PropOf(other)->system->previousEmitterPosition, Vector3(-9.0f, 7.0f, -17.0f));

    // Moved, the emitter follows; frames in which the object is not drawn do not count.
    chimney->SetPosition(0.0f, 5.0f, 0.0f);
    DrawHooks(chimney, 0.1f);
    ExpectNear(system.previousEmitterPosition, Vector3(-2.0f, 9.0f, -6.0f));
    EXPECT_FLOAT_EQ(system.elapsed, 0.2f);
    EXPECT_GT(Live(system).size(), emitted.size());
}

TEST_F(ParticlePropsTest, FileThatDoesNotLoadDropsOnlyTheProperty)
{
    WriteParticles(root / "area" / "old.par", {{1, "qParticle File Version 0.6"}});
    // Found from where the program runs, but not in the area's folder.
    WriteParticles(root / "elsewhere.par", {});
    struct Case
    {
        const char* line;
        const char* logged;
    };
    const Case cases[] = {
        {"PARTICLE nothere.par 0 2 0", "nothere.par not found"},
        {"PARTICLE old.par", "Particle file old.par is not the correct version"},
        {"PARTICLE elsewhere.par", "elsewhere.par not found"},
        {"PARTICLE", " not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        world.device.debugLines.clear();
        qTerrainObject* object = Place(world.AddModel(1.0f, 1.0f, {c.line}), 0.0f, 0.0f, 0.0f);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->props[0], nullptr);
        EXPECT_EQ(object->postRender, 0);
        EXPECT_NE(std::find(world.device.debugLines.begin(), world.device.debugLines.end(), c.logged),
                  world.device.debugLines.end());
        EXPECT_EQ(fs::current_path(), root);
        world.Remove(object);
    }
}

} // namespace
