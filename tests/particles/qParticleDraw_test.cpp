/*
 * Checks what a particle system sends to the device when it is rendered: quads, streak lines, mesh
 * copies and the states set around them. The fixture puts a camera on the recording device and
 * fills slots by hand through Place, so no emission or random value plays a part. Each test then
 * calls Render and reads back the recorded draws, in some cases also the call log. The system is
 * shared by all steps of a test, so a loop over cases that reuses a slot sets liveCount back to
 * zero first.
 */
#include "ParticleFixture.h"

#include "qFrame/qCamera.h"
#include "tools/model/ModelShapes.h"

#include <cmath>
#include <memory>

namespace
{
class ParticleDrawTest : public ParticleTest
{
protected:
    std::unique_ptr<qCamera> camera;
    qParticleSystem system;

    void SetUp() override
    {
        ParticleTest::SetUp();
        camera = std::make_unique<qCamera>(&device);
        camera->Update(0.0f);
        // Fog starts switched on so that a test can see it turned off and on again.
        device.SetFogEnable(true);
        // The camera and fog calls above are recorded too; clearing them leaves what the test
        // itself causes.
        device.log.Clear();
        device.draws.clear();
    }

    //! Makes slot k a live particle, and the system's bounds a box around everything placed.
    qParticle& Place(int k, const Vector3& position, float size, float alpha = 1.0f, const Vector3& color = {1, 1, 1})
    {
        // Growing the vector may move its particles, so a reference returned earlier must not be
        // used after a call that adds a slot.
        if (static_cast<size_t>(k) >= system.particles.size())
        {
            system.particles.resize(static_cast<size_t>(k) + 1);
            system.capacity = k + 1;
        }
        qParticle& p = system.particles[static_cast<size_t>(k)];
        p.age = 0.5f;
        p.life = 10.0f;
        p.position = position;
        p.size = size;
        p.alpha = alpha;
        p.color[0] = color.x;
        p.color[1] = color.y;
        p.color[2] = color.z;
        p.system = &system;
        // Counts each call, even when slot k was live already, so a caller that fills a slot again
        // must zero liveCount first.
        ++system.liveCount;
        for (int axis = 0; axis < 3; ++axis)
        {
            // The box only grows: a particle at z 10 with size 4 stretches it to cover 6 to 14,
            // and what earlier cases placed stays inside.
            system.bounds[axis] = std::min(system.bounds[axis], position[axis] - size);
            system.bounds[3 + axis] = std::max(system.bounds[3 + axis], position[axis] + size);
        }
        return p;
    }

    // Picks the recorded draws of one primitive type, leaving out those not made through
    // DrawIndexed, such as a mesh's. The pointers lead into device.draws, so they must be fetched
    // again after it is cleared or more is drawn.
    std::vector<const DrawnArrays*> Draws(int32_t type) const
    {
        std::vector<const DrawnArrays*> out;
        for (const DrawnArrays& draw : device.draws)
            if (draw.operation == "DrawIndexed" && draw.type == type)
                out.push_back(&draw);
        return out;
    }
};

Vector3 PositionOf(const MeshVertex& v)
{
    return {v.position[0], v.position[1], v.position[2]};
}

TEST_F(ParticleDrawTest, WorldQuadFacesTheCameraAtTwiceItsSize)
{
    struct Case
    {
        const char* name;
        Matrix3 orientation;
        Vector3 right;
        Vector3 up;
    };
    const Case cases[] = {
        {"camera looking along z", Matrix3{}, {1, 0, 0}, {0, 1, 0}},
        {"camera turned to look along x", Matrix3{0, 0, -1, 0, 1, 0, 1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        camera->orientation = c.orientation;
        camera->Update(0.0f);
        device.draws.clear();
        system.liveCount = 0;
        // m[6] is 0 for the identity and 1 for the turned camera, so the particle lands 10 units
        // ahead of either one, along z or along x.
        const Vector3 at = c.orientation.m[6] == 1.0f ? Vector3(10, 2, 0) : Vector3(0, 2, 10);
        Place(0, at, 4.0f, 0.5f, {1.0f, 0.5f, 0.25f});
        system.Render(&device);

        const auto quads = Draws(kTriangleList);
        ASSERT_EQ(quads.size(), 1u) << c.name;
        ASSERT_EQ(quads[0]->vertexCount, 4);
        EXPECT_EQ(quads[0]->indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
        const Vector3 r = c.right * 4.0f, u = c.up * 4.0f;
        const Vector3 corners[4] = {at - r + u, at + r + u, at + r - u, at - r - u};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i)
        {
            const MeshVertex v = quads[0]->VertexAt<MeshVertex>(i);
            const Vector3 p = PositionOf(v);
            EXPECT_NEAR(Length(p - corners[i]), 0.0f, 1e-5f) << c.name << " corner " << i;
            // Channels are scaled by 255 and cut, not rounded: alpha 0.5 gives 127.5 and so 7F,
            // blue 0.25 gives 63.75 and so 3F.
            EXPECT_EQ(v.diffuse, 0x7FFF7F3Fu);
            EXPECT_EQ(v.uv0[0], uv[i][0]);
            EXPECT_EQ(v.uv0[1], uv[i][1]);
        }
        EXPECT_NEAR(
            Length(PositionOf(quads[0]->VertexAt<MeshVertex>(1)) - PositionOf(quads[0]->VertexAt<MeshVertex>(0))), 8.0f,
            1e-5f);
    }
}

TEST_F(ParticleDrawTest, DrawingSetsAndRestoresTheDeviceStates)
{
    struct Case
    {
        uint8_t alphaBlend;
        uint8_t depthWrite;
        uint8_t depthTest;
        std::vector<std::string> calls;
        int32_t srcBlend, dstBlend;
    };
    // The order of calls is part of the check. The first case turns fog and depth writing off
    // before the draw, while the second leaves both alone. The calls after the draw are the same
    // four in both, so the states are put back whether or not they were changed.
    const Case cases[] = {
        {0,
         0,
         1,
         {"SetWorldMatrix", "GetCamera", "GetWorldMatrix", "GetFogEnable", "SetLighting(false)", "SetFogEnable(false)",
          "SetDepthTest(true)", "GetAmbientColor", "SetDepthWrite(false)", "DrawIndexed", "SetDepthWrite(true)",
          "SetFogEnable(true)", "SetLighting(true)", "SetDepthTest(true)"},
         5,
         2},
        {1,
         1,
         0,
         {"SetWorldMatrix", "GetCamera", "GetWorldMatrix", "GetFogEnable", "SetLighting(false)", "SetDepthTest(false)",
          "GetAmbientColor", "DrawIndexed", "SetDepthWrite(true)", "SetFogEnable(true)", "SetLighting(true)",
          "SetDepthTest(true)"},
         5,
         6},
    };
    Place(0, {0, 0, 10}, 1.0f);
    for (const Case& c : cases)
    {
        system.alphaBlend = c.alphaBlend;
        system.depthWrite = c.depthWrite;
        system.depthTest = c.depthTest;
        device.log.Clear();
        system.Render(&device);
        std::vector<std::string> calls;
        for (const RecordedCall& call : device.log.calls)
        {
            if (!call.object.empty())
                continue;
            // Setters are compared with their arguments, getters by name alone. SetWorldMatrix is
            // listed by name too, and its effect is checked through device.world below.
            const bool showArgs = call.name.rfind("Set", 0) == 0 && call.name != "SetWorldMatrix";
            calls.push_back(showArgs ? call.Text() : call.name);
        }
        EXPECT_EQ(calls, c.calls) << "alpha blend " << int(c.alphaBlend);
        EXPECT_EQ(system.material.srcBlend, c.srcBlend);
        EXPECT_EQ(system.material.dstBlend, c.dstBlend);
        EXPECT_EQ(device.world[0], 1.0f); // particles are drawn in world coordinates
    }
}

TEST_F(ParticleDrawTest, ScreenSpaceQuadIsFourTimesItsSizeInPixels)
{
    system.screenSpace = 1;
    const Vector3 at(1, -1, 10);
    Place(0, at, 4.0f);
    system.Render(&device);

    const auto quads = Draws(kTriangleList);
    ASSERT_EQ(quads.size(), 1u);
    const VertexFormat screen = ScreenVertexFormat();
    EXPECT_EQ(quads[0]->format.stride, screen.stride);
    float projected[4];
    const float point[3] = {at.x, at.y, at.z};
    device.ProjectPoint(projected, point);
    // Size 4 reaches 8 pixels to each side of the projected point, 16 across. Screen y grows
    // downward, so the first corner is again the upper left one.
    const float offsets[4][2] = {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}};
    for (int i = 0; i < 4; ++i)
    {
        const ScreenVertex v = quads[0]->VertexAt<ScreenVertex>(i);
        EXPECT_FLOAT_EQ(v.x, projected[0] + offsets[i][0]);
        EXPECT_FLOAT_EQ(v.y, projected[1] + offsets[i][1]);
        EXPECT_FLOAT_EQ(v.z, projected[2]);
        EXPECT_FLOAT_EQ(v.rhw, projected[3]);
    }
}

TEST_F(ParticleDrawTest, AmbientTintDarkensTheColour)
{
    device.SetAmbientColor(0xFF804020);
    system.ambientTint = 1;
    Place(0, {0, 0, 10}, 1.0f, 1.0f, {1.0f, 1.0f, 0.5f});
    system.Render(&device);
    // Red and green are 1 in the particle and pass the ambient value through. Blue repeats the
    // float steps before the cut to an integer, since 0.5 × 32 lies right at 16 and rounding could
    // tip it to 15.
    const uint32_t red = 0x80, green = 0x40, blue = static_cast<uint32_t>(0.5f * (0x20 / 255.0f) * 255.0f);
    EXPECT_EQ(Draws(kTriangleList)[0]->VertexAt<MeshVertex>(0).diffuse, 0xFF000000u | red << 16 | green << 8 | blue);
}

TEST_F(ParticleDrawTest, StreaksRunBackAlongTheMotionAsUntexturedLines)
{
    struct Case
    {
        const char* name;
        Vector3 position;
        float streak;
        Vector3 tail;
    };
    // The streak is a length along the direction of motion, not multiplied by the speed of 5: from
    // z 10 a streak of 2 ends at 8. In the second case 5 units back from z 1 would be -4, but the
    // tail stops at the system's position, 0.
    const Case cases[] = {
        {"full length", {0, 0, 10}, 2.0f, {0, 0, 8}},
        {"no further back than the system", {0, 0, 1}, 5.0f, {0, 0, 0}},
    };
    RecordingBitmap* texture = device.MakeTexture("spark.tga", 8, 8, kFormatRGB24);
    system.SetTexture(texture);
    for (const Case& c : cases)
    {
        device.draws.clear();
        device.log.Clear();
        system.liveCount = 0;
        qParticle& p = Place(0, c.position, 1.0f);
        p.velocity = {0, 0, 5};
        p.streak = c.streak;
        system.Render(&device);

        EXPECT_TRUE(Draws(kTriangleList).empty()) << c.name;
        const auto lines = Draws(kLineList);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_TRUE(lines[0]->indices.empty());
        EXPECT_EQ(PositionOf(lines[0]->VertexAt<MeshVertex>(0)), c.position) << c.name;
        EXPECT_NEAR(Length(PositionOf(lines[0]->VertexAt<MeshVertex>(1)) - c.tail), 0.0f, 1e-5f) << c.name;
        // Drawn without the texture, which the material has again afterwards.
        EXPECT_EQ(device.log.Last("DrawIndexed")->args.back(), "Material");
        EXPECT_EQ(system.material.texture, texture);
    }
    // The system belongs to the fixture and outlives this body, so it lets go of the texture
    // before the test releases it.
    system.SetTexture(nullptr);
    texture->Release();
}

TEST_F(ParticleDrawTest, MoreParticlesThanThePoolsHoldAreDrawnInSeveralBatches)
{
    for (int k = 0; k < 1200; ++k)
        Place(k, {static_cast<float>(k % 40) * 0.1f - 2.0f, static_cast<float>(k / 40) * 0.1f - 1.5f, 10}, 0.05f);
    // These 600 have a streak and are drawn as lines, so they must not show up in the quad
    // batches: 1200 quads split into 500, 500 and 200, 600 lines into 500 and 100.
    for (int k = 1200; k < 1800; ++k)
    {
        qParticle& p = Place(k, {0, 0, 10}, 0.05f);
        p.velocity = {0, 1, 0};
        p.streak = 0.5f;
    }
    system.Render(&device);

    std::vector<int32_t> quadBatches, lineBatches;
    for (const DrawnArrays* draw : Draws(kTriangleList))
    {
        quadBatches.push_back(draw->vertexCount / 4);
        EXPECT_EQ(draw->indices.size(), static_cast<size_t>(draw->vertexCount / 4 * 6));
    }
    for (const DrawnArrays* draw : Draws(kLineList))
        lineBatches.push_back(draw->vertexCount / 2);
    EXPECT_EQ(quadBatches, (std::vector<int32_t>{500, 500, 200}));
    EXPECT_EQ(lineBatches, (std::vector<int32_t>{500, 100}));
    // The last batch starts with particle 1000 (row 25), not with the first ones again.
    EXPECT_NEAR(PositionOf(Draws(kTriangleList)[2]->VertexAt<MeshVertex>(0)).y, 25 * 0.1f - 1.5f + 0.05f, 1e-4f);
}

TEST_F(ParticleDrawTest, NothingIsDrawnOutOfViewOrWithoutLiveParticles)
{
    system.Render(&device);
    EXPECT_TRUE(device.draws.empty());
    Place(0, {0, 0, -10}, 1.0f); // behind the camera
    system.Render(&device);
    EXPECT_TRUE(device.draws.empty());
    // The bounds now reach in front of the camera, so it is the cleared enabled flag that has to
    // stop the drawing here.
    Place(1, {0, 0, 10}, 1.0f);
    system.enabled = 0;
    system.Render(&device);
    EXPECT_TRUE(device.draws.empty());
}

// The angle is in radians. Row 0 is where the x axis goes, so a quarter turn about z takes x to y.
Matrix4 Turn(int axis, float angle)
{
    // Row-vector rotations about x, y and z.
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4 m;
    if (axis == 0)
        SetMatrix4(m, 1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    else if (axis == 1)
        SetMatrix4(m, c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    else
        SetMatrix4(m, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return m;
}

TEST_F(ParticleDrawTest, MeshParticlesAreScaledSpunAndColouredCopies)
{
    ModelFile model;
    model.visuals.push_back(BoxModel("chip", {2, 2, 2}, ModelMaterial{}));
    ASSERT_TRUE(model.Save(folder + "chip.tesk"));
    system.Load(&device, WriteFile({{48, "chip.tesk"}}).c_str());
    system.meshSpin = 2.0f;
    qParticle& p = Place(0, {1, 2, 10}, 3.0f, 0.5f, {1.0f, 0.0f, 0.5f});
    // Replaces the age set by Place: spin 2 × age 0.25 gives the angle 0.5 used for all three axes
    // below.
    p.age = 0.25f;
    device.draws.clear();
    system.Render(&device);

    Matrix4 scale;
    scale.at(0, 0) = scale.at(1, 1) = scale.at(2, 2) = 3.0f;
    // With row vectors the leftmost matrix acts first: scale, then the turns about z, y and x. The
    // position is written in afterwards, so it is neither scaled nor turned.
    Matrix4 expected = scale * Turn(2, 0.5f) * Turn(1, 0.5f) * Turn(0, 0.5f);
    expected[12] = 1;
    expected[13] = 2;
    expected[14] = 10;
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(device.world[k], expected[k], 1e-5f) << "element " << k;
    ASSERT_FALSE(device.draws.empty());
    for (const DrawnArrays& draw : device.draws)
    {
        EXPECT_EQ(draw.operation, "DrawPrimitive");
        EXPECT_EQ(draw.VertexAt<MeshVertex>(0).diffuse, 0x7FFF007Fu);
    }
    EXPECT_EQ(device.log.Count("SetLighting"), 0); // a mesh is drawn lit, as it is
}
} // namespace
