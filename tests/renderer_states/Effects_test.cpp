// Render effects as the driver runs them: which material gets which effect, the effect's
// life from its factory to its destruction, Apply and Restore around every draw, and the
// engine's own effects on the screen.
#include "StateFixture.h"
#include "render/EngineEffects.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace
{
// What the probe effects went through.
struct ProbeLog
{
    // Each counter is a total over all probes since the log was last reset, so made minus
    // destroyed is the number still alive.
    int made = 0;
    int inits = 0;
    int releases = 0;
    int destroyed = 0;
    int applies = 0;
    int restores = 0;
    // Starts true and can only turn false: one probe destroyed ahead of its Release leaves it
    // false until the next reset.
    bool releasedBeforeDestroyed = true;
    // Like initTexture, this holds what the latest Init was given, whichever material it was for.
    std::string initText;
    qBitmap* initTexture = nullptr;
};
// Global because the factory is a plain function with no argument through which a test could hand
// it a log.
ProbeLog probeLog;

constexpr ARGB kProbeColor = 0xFF00FF00;

// Paints the vertices it is given green in Apply and puts their colours back in Restore.
class Probe : public qShader
{
public:
    ~Probe() override
    {
        ++probeLog.destroyed;
        // The count above already includes this probe, so the second destruction, for example,
        // needs at least two releases to have happened. The old value is part of the condition, so
        // a later Release can't turn a failure back into a pass.
        probeLog.releasedBeforeDestroyed = probeLog.releasedBeforeDestroyed && probeLog.releases >= probeLog.destroyed;
    }
    void Init(qDevice* device, qBitmap* texture, const char* text, int32_t unused) override
    {
        ++probeLog.inits;
        probeLog.initText = text;
        probeLog.initTexture = texture;
    }
    void Release(int32_t, int32_t) override { ++probeLog.releases; }
#if defined(TESK_DRIVER_1_31)
    void Apply(qDevice* device, qPrimitive* primitive) override
    {
        ++probeLog.applies;
        Paint(primitive, true);
    }
    void Restore(qDevice* device, qPrimitive* primitive) override
    {
        ++probeLog.restores;
        Paint(primitive, false);
    }

private:
    // One walk over the vertices serves both directions. Restore reads saved_ by vertex index
    // without sizing it, so it relies on an Apply of the same primitive having come before it.
    void Paint(qPrimitive* primitive, bool apply)
    {
        VertexFormat format;
        primitive->GetFormat(&format);
        auto* vertices = static_cast<uint8_t*>(primitive->LockVertices(2));
        // A negative offset means the format has no diffuse colour; the loop below then touches
        // nothing.
        const int32_t at = format.offsets[VertexFormat::kDiffuse];
        if (apply)
            saved_.assign(static_cast<size_t>(primitive->GetVertexCount()), 0);
        for (int32_t i = 0; vertices && at >= 0 && i < primitive->GetVertexCount(); ++i)
        {
            // Stepping goes by the format's stride in bytes, not by a vertex type: with a stride
            // of 32 and the colour at 24, vertex 2 has its colour at byte 88.
            uint8_t* diffuse = vertices + static_cast<size_t>(i) * format.stride + at;
            if (apply)
            {
                // memcpy works whatever the alignment of the colour within the vertex bytes.
                std::memcpy(&saved_[static_cast<size_t>(i)], diffuse, 4);
                std::memcpy(diffuse, &kProbeColor, 4);
            }
            else
            {
                std::memcpy(diffuse, &saved_[static_cast<size_t>(i)], 4);
            }
        }
        primitive->UnlockVertices();
    }
    // Room for one primitive's colours. A second Apply before the Restore would overwrite the
    // first one's, so the pairs must not nest on one probe.
    std::vector<ARGB> saved_;
#else
    using qShader::Apply;
    using qShader::Restore;
    // This interface has a separate record type for mesh and for screen vertices. Both pairs of
    // overrides lead to the one Paint template, so the log counts them together.
    void Apply(qDevice* device, MeshPrimitive* primitive) override
    {
        Paint(primitive, true);
    }
    void Restore(qDevice* device, MeshPrimitive* primitive) override
    {
        Paint(primitive, false);
    }
    void Apply(qDevice* device, ScreenPrimitive* primitive) override
    {
        Paint(primitive, true);
    }
    void Restore(qDevice* device, ScreenPrimitive* primitive) override
    {
        Paint(primitive, false);
    }

private:
    template <class Record> void Paint(Record* primitive, bool apply)
    {
        // The conditional yields the counter itself, not a copy, so the increment lands in the
        // log.
        ++(apply ? probeLog.applies : probeLog.restores);
        if (apply)
            saved_.assign(static_cast<size_t>(primitive->vertexCount), 0);
        for (int32_t i = 0; primitive->vertices && i < primitive->vertexCount; ++i)
        {
            auto& vertex = primitive->vertices[i];
            // The two vertex types name their colour differently. The lambda states ARGB& as its
            // return type so that writes through color reach the vertex; a deduced type would give
            // a copy.
            ARGB& color = [&]() -> ARGB&
            {
                // vertex is a reference, so decay_t must strip that before the types can compare
                // equal. The branch not chosen is discarded at compile time, which lets it name a
                // member the other vertex type lacks.
                if constexpr (std::is_same_v<std::decay_t<decltype(vertex)>, MeshVertex>)
                    return vertex.diffuse;
                else
                    return vertex.color;
            }();
            if (apply)
            {
                saved_[static_cast<size_t>(i)] = color;
                color = kProbeColor;
            }
            else
            {
                color = saved_[static_cast<size_t>(i)];
            }
        }
    }
    std::vector<ARGB> saved_;
#endif
};

#if defined(TESK_DRIVER_1_31)
// One function both makes and destroys. With kill null it returns a new probe; with kill set it
// deletes the probe kill points at, clears the caller's pointer and returns null.
qShader* ProbeFactory(const char* text, int32_t value, qShader** kill)
#else
qShader* ProbeFactory(const char* text, qShader** kill)
#endif
{
    if (kill)
    {
        // Runs the probe's destructor, which does the counting. Returning from this branch keeps a
        // destruction from adding to made.
        delete *kill;
        *kill = nullptr;
        return nullptr;
    }
    ++probeLog.made;
    return new Probe;
}

// Four corners and six indices as this interface's own primitive: a driver primitive
// (1.31) or the engine-side record over the caller's arrays (1.281), with the material.
class SquarePrimitive
{
public:
    // The arrays come by reference so that their lengths stay part of the type: sizeof(corners)
    // below is all four vertices, not the size of a pointer. With 1.281 the record keeps pointing
    // at these arrays, so they must outlive this object; with 1.31 the vertices and indices are
    // copied. The material is held by pointer in both.
    SquarePrimitive(qDevice* device, MeshVertex (&corners)[4], uint16_t (&indices)[6], qMaterial* material)
        : device_(device)
    {
#if defined(TESK_DRIVER_1_31)
        const VertexFormat format = MeshVertexFormat();
        device->CreatePrimitive(&primitive_);
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and can't
        // be used in a constructor.
        EXPECT_GE(primitive_->Create(kTriangleList, 4, 6, &format, 0), 0);
        std::memcpy(primitive_->LockVertices(1), corners, sizeof(corners));
        primitive_->UnlockVertices();
        std::memcpy(primitive_->LockIndices(1), indices, sizeof(indices));
        primitive_->UnlockIndices();
        primitive_->material = material;
#else
        record_.vertexCount = 4;
        record_.vertices = corners;
        record_.indexCount = 6;
        record_.indices = indices;
        record_.material = material;
#endif
    }
    ~SquarePrimitive()
    {
#if defined(TESK_DRIVER_1_31)
        primitive_->Release();
#endif
    }
    // A copy would hold the same driver primitive and release it a second time.
    SquarePrimitive(const SquarePrimitive&) = delete;
    SquarePrimitive& operator=(const SquarePrimitive&) = delete;

#if defined(TESK_DRIVER_1_31)
    void Draw()
    {
        device_->DrawPrimitive(primitive_);
    }
    // Returns a copy, so the lock is already given back when the caller looks at the vertices.
    std::vector<MeshVertex> Vertices() const
    {
        // The cast holds because the constructor created the primitive with MeshVertex's own
        // format.
        const auto* v = static_cast<const MeshVertex*>(primitive_->LockVertices(0));
        std::vector<MeshVertex> copy(v, v + 4);
        primitive_->UnlockVertices();
        return copy;
    }
#else
    void Draw()
    {
        device_->DrawPrimitive(&record_);
    }
    // The record points at the caller's arrays, so here this reads the same memory as the corners
    // passed to the constructor.
    std::vector<MeshVertex> Vertices() const
    {
        return std::vector<MeshVertex>(record_.vertices, record_.vertices + 4);
    }
#endif

private:
    qDevice* device_;
#if defined(TESK_DRIVER_1_31)
    qPrimitive* primitive_ = nullptr;
#else
    MeshPrimitive record_;
#endif
};

class Effects : public StateTest
{
protected:
    void SetUp() override
    {
        // The log outlives a single test, so counts left by the one before must go first.
        probeLog = ProbeLog();
        StateTest::SetUp();
        PixelSpace();
        // Without lighting the vertex colours reach the screen as they are, which lets the tests
        // compare exact reds and greens.
        device->SetLighting(false);
    }

    // Makes the material use the registered effect of the name, with the parameters after it.
    static void UseEffect(qMaterial& material, const char* name, const char* parameters)
    {
        // "probe" with "1 2" gives "probe 1 2"; empty parameters add no trailing space. Text too
        // long for the name is cut to fit.
        std::snprintf(material.name, sizeof(material.name), "%s%s%s", name, *parameters ? " " : "", parameters);
#if defined(TESK_DRIVER_1_281)
        // The engine's effects come first, in their order, then any the test registered.
        material.effectIndex = kEngineEffectCount + 1;
        // Indices count from one: an engine effect at k gets k + 1, and a name not found here
        // keeps the index just past the engine's, which is that of the first effect a test
        // registers.
        for (int k = 0; k < kEngineEffectCount; ++k)
            if (std::strcmp(kEngineEffects[k].name, name) == 0)
                material.effectIndex = k + 1;
#endif
    }

    // A red quad in the middle of the window, by DrawIndexed.
    void RedQuad(qMaterial* material)
    {
        // Covers columns 8 to 55 and rows 8 to 39, so the pixel (32, 24) that the tests read is at
        // its centre.
        PixelQuad(8, 8, 56, 40, 0, kTowardsCamera, 0xFFFF0000, material);
    }
};
} // namespace

TEST_F(Effects, EachMaterialGetsItsOwnEffectOnceAndKeepsIt)
{
    ASSERT_GE(device->RegisterEffect(ProbeFactory, "probe"), 0);
    qMaterial first, second;
    // Only the first material has a texture, so the check on initTexture further down can tell
    // whose Init came last.
    first.texture = MakeTexture(1, 1, [](int, int) { return 0xFFFFFFFF; });
    UseEffect(first, "probe", "1 2");
    UseEffect(second, "probe", "1 2");
    for (int frame = 0; frame < 2; ++frame)
    {
        device->BeginScene(1);
        RedQuad(&first);
        RedQuad(&first);
        RedQuad(&second);
        harness.Present();
    }
    // Two materials with the very same name still get one effect each, and the second frame makes
    // no more. Three draws in each of two frames give the six applies.
    EXPECT_EQ(probeLog.made, 2);
    EXPECT_EQ(probeLog.inits, 2);
    EXPECT_EQ(probeLog.applies, 6);
    EXPECT_EQ(probeLog.restores, 6);
    EXPECT_EQ(probeLog.initText, "probe 1 2");

    // A material whose name changes gets a fresh effect; the old one goes through Release.
    UseEffect(first, "probe", "3");
    device->BeginScene(1);
    RedQuad(&first);
    harness.Present();
    EXPECT_EQ(probeLog.made, 3);
    EXPECT_EQ(probeLog.destroyed, 1);
    EXPECT_EQ(probeLog.releases, 1);
    EXPECT_EQ(probeLog.initText, "probe 3");
    EXPECT_EQ(probeLog.initTexture, first.texture);

    // Shutting the device down hands every effect back to its factory.
    device->Shutdown();
    // The one replaced after the name change, plus the two still in use by first and second.
    EXPECT_EQ(probeLog.destroyed, 3);
    EXPECT_EQ(probeLog.releases, 3);
    EXPECT_TRUE(probeLog.releasedBeforeDestroyed);
}

TEST_F(Effects, AMaterialsEffectGoesWithTheMaterial)
{
    ASSERT_GE(device->RegisterEffect(ProbeFactory, "probe"), 0);
    // On the heap, so that the test decides when it ends while the device is still running.
    auto* doomed = new qMaterial;
    UseEffect(*doomed, "probe", "");
    qMaterial kept;
    UseEffect(kept, "probe", "");
    device->BeginScene(1);
    RedQuad(doomed);
    RedQuad(&kept);
    harness.Present();
    ASSERT_EQ(probeLog.made, 2);

    // A copy is a material of its own: it has no effect until it is drawn, and its end
    // takes nothing from the original.
    {
        qMaterial copy(kept);
        qMaterial assigned;
        assigned = kept;
    }
    // Both copies have ended by now; had either shared the original's effect, it would have been
    // destroyed with them.
    EXPECT_EQ(probeLog.destroyed, 0);

    delete doomed;
    EXPECT_EQ(probeLog.releases, 1);
    EXPECT_EQ(probeLog.destroyed, 1);
    EXPECT_TRUE(probeLog.releasedBeforeDestroyed);

    // The one kept still has its effect; another material, perhaps where the first one
    // lay, gets a new one.
    auto* next = new qMaterial;
    UseEffect(*next, "probe", "");
    device->BeginScene(1);
    RedQuad(&kept);
    RedQuad(next);
    Frame frame = harness.Present();
    EXPECT_EQ(frame.At(32, 24), 0x00FF00u);
    // Were effects looked up by the material's address alone, a material at the deleted one's
    // place could pick up the old entry and this would stay at two.
    EXPECT_EQ(probeLog.made, 3);
    EXPECT_EQ(probeLog.inits, 3);
    delete next;
    EXPECT_EQ(probeLog.destroyed, 2);

    // A material that outlives the device is left alone when it goes.
    device->Shutdown();
    EXPECT_EQ(probeLog.destroyed, 3);
    // kept is destroyed only at the end of the test, after Shutdown, so it must not go on pointing
    // at a watcher.
    EXPECT_EQ(kept.watch.watcher, nullptr);
}

#if defined(TESK_DRIVER_1_31)
TEST_F(Effects, TheFirstWordOfTheNameChoosesTheEffect)
{
    ASSERT_GE(device->RegisterEffect(ProbeFactory, "probe"), 0);
    struct Case
    {
        const char* name;
        bool chosen;
    };
    // Case and leading blanks don't matter and a tab ends the word as a space does, but the whole
    // word must match and it must come first.
    const Case cases[] = {
        {"probe", true},    {"PROBE 0.5", true}, {"  Probe\t1", true}, {"probes 1", false},
        {"x probe", false}, {"", false},         {"Material", false},
    };
    for (const Case& c : cases)
    {
        // The previous round's material has ended by now, so its effect's destruction doesn't
        // count towards this round.
        probeLog = ProbeLog();
        qMaterial material;
        std::snprintf(material.name, sizeof(material.name), "%s", c.name);
        device->BeginScene(1);
        RedQuad(&material);
        Frame frame = harness.Present();
        EXPECT_EQ(probeLog.made, c.chosen ? 1 : 0) << c.name;
        EXPECT_EQ(frame.At(32, 24), c.chosen ? 0x00FF00u : 0xFF0000u) << c.name;
    }
}

TEST_F(Effects, UnregisteringDestroysTheEffectsOfThatName)
{
    ASSERT_GE(device->RegisterEffect(ProbeFactory, "probe"), 0);
    qMaterial material;
    UseEffect(material, "probe", "");
    device->BeginScene(1);
    RedQuad(&material);
    harness.Present();
    ASSERT_EQ(probeLog.made, 1);
    EXPECT_GE(device->UnregisterEffect("Probe"), 0);
    EXPECT_EQ(probeLog.releases, 1);
    EXPECT_EQ(probeLog.destroyed, 1);
    // Another spelling of the name removed it above, so nothing is left to unregister and the call
    // fails.
    EXPECT_LT(device->UnregisterEffect("probe"), 0);

    device->BeginScene(1);
    RedQuad(&material);
    Frame frame = harness.Present();
    // The material still carries the name, but with no factory for it the quad is drawn plain.
    EXPECT_EQ(probeLog.made, 1);
    EXPECT_EQ(frame.At(32, 24), 0xFF0000u);
}
#endif

TEST_F(Effects, ApplyAndRestoreBracketEveryDrawAndTheCallersVerticesStay)
{
    ASSERT_GE(device->RegisterEffect(ProbeFactory, "probe"), 0);
    struct Case
    {
        const char* what;
        bool blended; // queued with the alpha triangles until the frame ends
        bool record;  // a primitive of the interface rather than DrawIndexed's arrays
    };
    const Case cases[] = {
        {"arrays", false, false},
        {"blended arrays", true, false},
        {"primitive", false, true},
        {"blended primitive", true, true},
    };
    const VertexFormat format = MeshVertexFormat();
    for (const Case& c : cases)
    {
        probeLog = ProbeLog();
        qMaterial material;
        UseEffect(material, "probe", "");
        if (c.blended)
        {
            material.srcBlend = 5;
            material.dstBlend = 6;
        }
        MeshVertex corners[4];
        const float at[4][2] = {{8, 40}, {56, 40}, {56, 8}, {8, 8}};
        for (int i = 0; i < 4; ++i)
        {
            corners[i].position[0] = at[i][0];
            corners[i].position[1] = at[i][1];
            corners[i].diffuse = 0xFFFF0000;
        }
        uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        device->BeginScene(1);
        // Built in every case but drawn only in the record cases; in the others its vertices serve
        // as an untouched set for the check at the end.
        SquarePrimitive primitive(device, corners, indices, &material);
        if (c.record)
            primitive.Draw();
        else
            device->DrawIndexed(kTriangleList, corners, 4, &format, indices, 6, &material);
        // Checked before Present: both calls happen inside the draw call, even for blended
        // triangles that wait for the frame's end. The queue must therefore hold the colours as
        // they were between Apply and Restore, which the pixel below shows.
        EXPECT_EQ(probeLog.applies, 1) << c.what;
        EXPECT_EQ(probeLog.restores, 1) << c.what;
        Frame frame = harness.Present();
        EXPECT_EQ(frame.At(32, 24), 0x00FF00u) << c.what << ": drawn as Apply left it";

        const std::vector<MeshVertex> held = primitive.Vertices();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(corners[i].diffuse, 0xFFFF0000u) << c.what << ": the caller's vertex " << i;
            EXPECT_EQ(held[i].diffuse, 0xFFFF0000u) << c.what << ": the primitive's vertex " << i;
        }
    }
}

TEST_F(Effects, AnEffectAmongRepeatedDrawsOfOneGeometryChangesOnlyItsOwnDraw)
{
    ASSERT_GE(device->RegisterEffect(ProbeFactory, "probe"), 0);
    qMaterial plain, probed;
    UseEffect(probed, "probe", "");
    // One kept square drawn six times in a row, the third time with the effect: the plain
    // draws may go out together, the effect's may not be among them.
    ResidentSquare square(device, 8, 0xFFFF0000);
    device->BeginScene(1);
    for (int i = 0; i < 6; ++i)
    {
        float world[16];
        Translation(world, static_cast<float>(2 + 10 * i), 20, 0);
        // The probed draw sits in the middle of the run, so plain draws before and after it would
        // show any green that spread.
        square.Draw(device, world, i == 2 ? &probed : &plain);
    }
    const Frame frame = harness.Present();
    EXPECT_EQ(probeLog.applies, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(frame.At(6 + 10 * i, kHeight - 24), i == 2 ? 0x00FF00u : 0xFF0000u) << "draw " << i;
}

TEST_F(Effects, ScrollingTextureMovesBetweenFramesAndItsCoordinatesComeBack)
{
    // Left texel red, right texel green, repeating: red turns to green half way across.
    qMaterial material;
    material.texture = MakeTexture(2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000 : 0xFF00FF00; });
    UseEffect(material, "uvscroll", "0.5 0");

    MeshVertex corners[4];
    // Each row is x, y, u, v. One texture width spans the 64 pixels, so a shift of u by 0.1 moves
    // the picture 6.4 pixels.
    const float at[4][4] = {{0, 40, 0, 0}, {64, 40, 1, 0}, {64, 8, 1, 1}, {0, 8, 0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        corners[i].position[0] = at[i][0];
        corners[i].position[1] = at[i][1];
        corners[i].diffuse = 0xFFFFFFFF;
        corners[i].uv0[0] = at[i][2];
        corners[i].uv0[1] = at[i][3];
    }
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    SquarePrimitive primitive(device, corners, indices, &material);
    // The first column where green outweighs red.
    const auto turn = [](const Frame& frame)
    {
        for (int x = 0; x < frame.width; ++x)
        {
            const uint32_t c = frame.At(x, 24);
            // Compares the channels instead of looking for pure green, so a mixed colour where the
            // texels meet still gives one clear column.
            if (((c >> 8) & 0xFF) > ((c >> 16) & 0xFF))
                return x;
        }
        return frame.width;
    };

    float offset = 0;
    int turns[2];
    for (int frame = 0; frame < 2; ++frame)
    {
        // Half a texture width a second for at least 150 ms is 0.075, or 4.8 pixels: enough for
        // the final check, which asks for more than two.
        if (frame > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        device->BeginScene(1);
        // The test adds up the scroll on its own from the device's frame time in milliseconds,
        // read after BeginScene so that it is this frame's.
        offset += 0.5f * static_cast<float>(device->GetFrameTime()) * 0.001f;
        primitive.Draw();
        primitive.Draw(); // a second draw in the frame moves nothing further
        turns[frame] = turn(harness.Present());
        // u + offset reaches one half at this column's centre. A frame held up for a second
        // on a loaded machine moves the repeating texture past half its width: then the
        // first column is already green.
        const float moved = offset - std::floor(offset);
        // Column c has its centre at u = (c + 0.5) / 64. Solving u + moved = 0.5 gives 31.5 for no
        // movement and 26.7 for 0.075.
        const float expect = std::max((0.5f - moved) * 64.0f - 0.5f, 0.0f);
        EXPECT_NEAR(turns[frame], expect, 1.5) << "frame " << frame << " offset " << offset;

        const std::vector<MeshVertex> after = primitive.Vertices();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(after[i].uv0[0], at[i][2], 1e-6) << "frame " << frame << " vertex " << i;
            EXPECT_NEAR(after[i].uv0[1], at[i][3], 1e-6) << "frame " << frame << " vertex " << i;
        }
    }
    // Near half a width the turn reaches the left edge, and past a whole one it starts over, so
    // comparing the two frames only means something below that.
    if (offset - std::floor(offset) < 0.45f)
        EXPECT_LT(turns[1], turns[0] - 2) << "the texture moves left as u grows";
}

TEST_F(Effects, AlphaRefEffectTestsAgainstItsOwnReferenceAndPutsTheDevicesBack)
{
    // The alphas are 0, 96, 160 and 255. Against a reference of 128 the first two texels are
    // dropped and leave the black background; the last two show.
    const ARGB texels[4] = {0x00FF0000, 0x6000FF00, 0xA00000FF, 0xFFFFFFFF};
    qMaterial material;
    material.texture = MakeTexture(4, 1, [&](int x, int) { return texels[x]; });
    UseEffect(material, "alpharef", "128");
    // A value unlike the effect's 128, so the check after the draw can tell the device's own
    // reference from one left behind.
    device->SetAlphaRef(7);
    device->BeginScene(1);
    // The half-pixel shift puts the columns read below exactly on texel centres: column 8 has its
    // centre at 8.5, 8 pixels into the quad, which is u = 0.125, the middle of the first of four
    // texels.
    PixelQuad(0.5f, 8, 64.5f, 40, 0, kTowardsCamera, 0xFFFFFFFF, &material);
    EXPECT_EQ(device->GetAlphaRef(), 7);
    EXPECT_NE(material.flags & kMaterialAlphaTest, 0);
    Frame frame = harness.Present();
    const uint32_t expect[4] = {0x000000, 0x000000, 0x0000FF, 0xFFFFFF};
    for (int column = 0; column < 4; ++column)
        EXPECT_TRUE(NearColor(frame.At(column * 16 + 8, 24), expect[column], 8))
            << column << ": " << std::hex << frame.At(column * 16 + 8, 24);
}
