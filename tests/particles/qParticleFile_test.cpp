/*
 * Each test writes a particle file from a map of line number to text, loads it into a fresh
 * qParticleSystem and compares the system's fields and names with what the lines should give.
 * WriteFile builds the file from just the lines a test names, and LoadError hands back the error
 * text of a load that may fail. Texture and mesh tests also look at the recording device or the
 * loaded mesh, because paths, reference counts and scaling do not show in plain fields.
 */
#include "ParticleFixture.h"

#include "tools/model/ModelShapes.h"

#include <functional>

namespace
{
struct Setting
{
    int line;
    const char* text;
    // Not always the number in the text: "2" for attractor and "-1" for ambientTint must both come
    // out as 1, because a nonzero number switches those flags on.
    float expected;
    std::function<float(const qParticleSystem&)> field;
};

// The member is pasted in as text, so an array element such as colorStart[0] works as well as a
// plain name. The cast lets whole-number and float settings share one comparison.
#define FIELD(name) [](const qParticleSystem& s) { return static_cast<float>(s.name); }

TEST_F(ParticleTest, EveryLineOfTheFileSetsItsSetting)
{
    // Each line gets a value unlike the default, so a line read into the wrong setting shows.
    const Setting settings[] = {
        {3, "12.5", 12.5f, FIELD(emissionRate)},
        {4, "-7", -7, FIELD(floorOffset)},
        {5, "1.5", 1.5f, FIELD(gravityStart)},
        {6, "2.5", 2.5f, FIELD(gravityEnd)},
        {7, "0.75", 0.75f, FIELD(gravityVariance)},
        {8, "6", 6, FIELD(sizeStart)},
        {9, "0.4", 0.4f, FIELD(sizeEnd)},
        {10, "1.25", 1.25f, FIELD(sizeVariance)},
        {11, "0.9", 0.9f, FIELD(alphaStart)},
        {12, "0.1", 0.1f, FIELD(alphaEnd)},
        {13, "0.2", 0.2f, FIELD(alphaVariance)},
        {14, "0.11", 0.11f, FIELD(colorStart[0])},
        {15, "0.12", 0.12f, FIELD(colorStart[1])},
        {16, "0.13", 0.13f, FIELD(colorStart[2])},
        {17, "0.21", 0.21f, FIELD(colorEnd[0])},
        {18, "0.22", 0.22f, FIELD(colorEnd[1])},
        {19, "0.23", 0.23f, FIELD(colorEnd[2])},
        {20, "0.31", 0.31f, FIELD(colorVariance[0])},
        {21, "0.32", 0.32f, FIELD(colorVariance[1])},
        {22, "0.33", 0.33f, FIELD(colorVariance[2])},
        {23, "55", 55, FIELD(speed)},
        {24, "5", 5, FIELD(speedVariance)},
        {25, "2.75", 2.75f, FIELD(life)},
        {26, "0.5", 0.5f, FIELD(lifeVariance)},
        {27, "30", 30, FIELD(spread)},
        {28, "2", 1, FIELD(attractor)},
        {29, "12", 12, FIELD(attractorStrength)},
        {30, "0", 0, FIELD(floor)},
        {31, "-3", -3, FIELD(bounceLimit)},
        {32, "0.8", 0.8f, FIELD(bounceFactor)},
        {33, "7", 7, FIELD(unusedValues[0])},
        {40, "8", 8, FIELD(unusedValues[7])},
        {41, "60", 60, FIELD(maxParticles)},
        {42, "0", 0, FIELD(repeat)},
        {43, "0", 0, FIELD(depthTest)},
        {44, "1", 1, FIELD(alphaBlend)},
        {45, "-1", 1, FIELD(ambientTint)},
        {46, "1", 1, FIELD(screenSpace)},
        {47, "1.5", 1.5f, FIELD(startDelay)},
        {49, "0.25", 0.25f, FIELD(meshSpin)},
        {50, "1", 1, FIELD(streakStart)},
        {51, "3", 3, FIELD(streakEnd)},
        {52, "0.05", 0.05f, FIELD(streakTimeVariance)},
        {53, "0.5", 0.5f, FIELD(streakTime)},
        {54, "1", 1, FIELD(depthWrite)},
    };
    std::map<int, std::string> lines;
    for (const Setting& s : settings)
        lines[s.line] = s.text;
    qParticleSystem system;
    system.Load(&device, WriteFile(lines, "all.par", 54, "\r\n").c_str());
    for (const Setting& s : settings)
        EXPECT_FLOAT_EQ(s.field(system), s.expected) << "line " << s.line;
}

// Leading blanks and a plus sign are accepted and text after the number is ignored. A line without
// a number gives 0, a whole-number setting drops the fraction (7.9 becomes 7), and "0x1" gives 0
// because reading stops at the x.
TEST_F(ParticleTest, NumbersAreReadFromTheStartOfTheirLine)
{
    qParticleSystem system;
    system.Load(&device, WriteFile({{3, "  +42.5 particles"}, {23, "abc"}, {41, "7.9"}, {43, "0x1"}}).c_str());
    EXPECT_FLOAT_EQ(system.emissionRate, 42.5f);
    EXPECT_FLOAT_EQ(system.speed, 0.0f);
    EXPECT_EQ(system.maxParticles, 7);
    EXPECT_EQ(system.depthTest, 0);
}

// "qParticle File Version 0.7" is exactly 26 characters long, so "0.7.1 (exported)" passes on its
// matching start, while a different digit or different case is refused.
TEST_F(ParticleTest, VersionLineIsCheckedOnItsFirst26Characters)
{
    struct Case
    {
        const char* line;
        bool accepted;
    };
    const Case cases[] = {
        {"qParticle File Version 0.7", true},
        {"qParticle File Version 0.7.1 (exported)", true},
        {"qParticle File Version 0.6", false},
        {"qparticle file version 0.7", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        qParticleSystem system;
        const std::string path = WriteFile({{1, c.line}});
        EXPECT_EQ(LoadError(system, path), c.accepted ? "" : "Particle file " + path + " is not the correct version")
            << c.line;
    }
    qParticleSystem system;
    // A file with no lines at all fails as a wrong version; only a path that does not exist gives
    // the "not found" text.
    const std::string empty = WriteFile({}, "empty.par", 0);
    EXPECT_EQ(LoadError(system, empty), "Particle file " + empty + " is not the correct version");
    EXPECT_EQ(LoadError(system, folder + "none.par"), folder + "none.par not found");
}

TEST_F(ParticleTest, ShortFileKeepsTheSettingsPastItsEnd)
{
    qParticleSystem system;
    system.Load(&device, WriteFile({{3, "12"}, {4, "-9"}}, "short.par", 4).c_str());
    EXPECT_FLOAT_EQ(system.emissionRate, 12.0f);
    EXPECT_FLOAT_EQ(system.floorOffset, -9.0f);
    EXPECT_FLOAT_EQ(system.gravityStart, 4.0f);
    EXPECT_FLOAT_EQ(system.life, 3.0f);
    EXPECT_EQ(system.depthWrite, 0);
    EXPECT_EQ(system.repeat, 1);
}

TEST_F(ParticleTest, TextureComesFromTheFilesFolderOrIsNone)
{
    qParticleSystem none;
    // The line only has to begin with "None" to mean no texture; the words after it do not turn it
    // into a file name.
    none.Load(&device, WriteFile({{2, "None of it"}}).c_str());
    char name[256];
    none.GetTextureName(name, sizeof(name));
    EXPECT_STREQ(name, "None");

    // The picture exists only in the device's table, keyed by its full path, while the particle
    // file is really written. That is why the folder must be created before WriteFile runs.
    device.files[folder + "fx/smoke.tga"] = PictureFile{32, 32, kFormatARGB32, true};
    std::filesystem::create_directories(folder + "fx");
    qParticleSystem smoke;
    smoke.Load(&device, WriteFile({{2, "smoke.tga\r"}}, "fx/smoke.par").c_str());
    smoke.GetTextureName(name, sizeof(name));
    EXPECT_EQ(std::string(name), folder + "fx/smoke.tga");
    // The last Load call must carry the joined path without the carriage return that ended the
    // texture line.
    EXPECT_EQ(device.log.Texts("Load").back(),
              device.FindBitmap(folder + "fx/smoke.tga")->label + ".Load(" + folder + "fx/smoke.tga, 0, 0)");

    // A texture that does not load is released before the error leaves.
    qParticleSystem broken;
    // The device has no picture under this name, so its load fails after the bitmap has been made.
    const std::string path = WriteFile({{2, "missing.tga"}}, "fx/broken.par");
    const std::string message = LoadError(broken, path);
    // rfind with position 0 tests for a prefix; the device's own reason after the colon is left
    // open.
    EXPECT_EQ(message.rfind("Error loading particle texture " + folder + "fx/missing.tga: ", 0), 0u) << message;
    EXPECT_EQ(broken.material.texture, nullptr);
    EXPECT_TRUE(device.bitmaps.back()->Freed());
}

// MakeTexture leaves one reference with the test and SetTexture adds one, giving 2. Setting
// another texture drops the first back to 1, and the end of the inner block drops the second when
// the system is destroyed. The test then releases its own two.
TEST_F(ParticleTest, TextureReferencesAreKeptAndDropped)
{
    RecordingBitmap* first = device.MakeTexture("first.tga", 8, 8, kFormatRGB24);
    RecordingBitmap* second = device.MakeTexture("second.tga", 8, 8, kFormatRGB24);
    {
        qParticleSystem system;
        system.SetTexture(first);
        EXPECT_EQ(first->refs, 2);
        system.SetTexture(second);
        EXPECT_EQ(first->refs, 1);
        EXPECT_EQ(second->refs, 2);
    }
    EXPECT_EQ(second->refs, 1);
    first->Release();
    second->Release();
}

TEST_F(ParticleTest, MeshLineLoadsATenthSizeCopyOfTheModel)
{
    ModelFile model;
    model.visuals.push_back(BoxModel("rock", {2, 4, 2}, ModelMaterial{}));
    ASSERT_TRUE(model.Save(folder + "rock.tesk"));
    qParticleSystem system;
    system.Load(&device, WriteFile({{48, "rock.tesk\r"}}).c_str());
    ASSERT_NE(system.particleMesh, nullptr);
    char name[256];
    system.GetMeshName(name, sizeof(name));
    EXPECT_EQ(std::string(name), folder + "rock.tesk");
    BoundingBox box;
    system.particleMesh->GetBounds(&box);
    // The box is 4 high and 2 wide, centred in x: 4 × 0.1 = 0.4 for the top and -1 × 0.1 = -0.1
    // for the side.
    EXPECT_NEAR(box.max.y, 0.4f, 1e-5f);
    EXPECT_NEAR(box.min.x, -0.1f, 1e-5f);

    // Clearing the mesh resets the name to "None" whatever name is passed along with the null.
    system.SetMesh(nullptr, "ignored");
    system.GetMeshName(name, sizeof(name));
    EXPECT_STREQ(name, "None");
    EXPECT_EQ(system.particleMesh, nullptr);
}
} // namespace
