/*
 * Checks materials, the effect factories and the effects that shift texture coordinates, play
 * texture frames, set the alpha reference or drop mipmaps. A typical test makes an effect through
 * a factory, calls Init with the same text, advances the recording device's clock with NextFrame
 * and brackets a draw with Apply and Restore. TestPrimitive hides the difference between the two
 * driver interfaces chosen by TESK_DRIVER_1_31 and keeps the original vertices for comparison. The
 * device logs calls as text, so tests can also check the order of calls or that none were made.
 */
#include "driver/qDevice.h"
#include "render/EngineEffects.h"
#include "render/MipEffects.h"
#include "render/TexAnim.h"
#include "render/UVEffects.h"
#include "support/RecordingDevice.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>

namespace
{
// Deletes effects through a factory's kill path, as the driver does.
struct EffectDeleter
{
    void operator()(qShader* effect) const
    {
#if defined(TESK_DRIVER_1_31)
        // A non-null last argument asks the factory to delete instead of create. The first entry
        // is used for effects of every class, so deletion must not depend on which factory made
        // the effect.
        kEngineEffects[0].factory(nullptr, 0, &effect);
#else
        kEngineEffects[0].factory(nullptr, &effect);
#endif
    }
};

// Tries the factories in turn and keeps the first effect whose dynamic type is the wanted one. The
// text doesn't choose the class, and Init isn't called here, so the caller does that when the test
// needs parsed parameters.
template <class Effect> std::unique_ptr<Effect, EffectDeleter> Make(const char* text)
{
    for (const EngineEffect& entry : kEngineEffects)
    {
#if defined(TESK_DRIVER_1_31)
        qShader* effect = entry.factory(text, 7, nullptr);
#else
        qShader* effect = entry.factory(text, nullptr);
#endif
        if (auto* typed = dynamic_cast<Effect*>(effect))
            return std::unique_ptr<Effect, EffectDeleter>(typed);
        // An effect of another class is deleted before the next factory is tried; otherwise each
        // miss would leak.
        EffectDeleter()(effect);
    }
    ADD_FAILURE() << "no factory makes the effect for " << text;
    return nullptr;
}

// A triangle of mesh vertices drawn through an effect, in this build's form: a driver
// primitive (1.31) or an engine-side record (1.281).
class TestPrimitive
{
public:
    // The material is borrowed and must outlive the primitive.
    TestPrimitive(RecordingDevice& device, qMaterial* material, int count = 3)
    {
        stored.resize(count);
        for (int i = 0; i < count; ++i)
        {
            // The two sets differ from each other, for example (0.2, 0.2) and (0.3, 0.1) at vertex
            // 2, so an effect that copied one set over the other would show up as a wrong shift.
            stored[i].uv0[0] = 0.1f * i;
            stored[i].uv0[1] = 0.2f;
            stored[i].uv1[0] = 0.3f;
            stored[i].uv1[1] = 0.05f * i;
        }
#if defined(TESK_DRIVER_1_31)
        primitive = device.MakePrimitive(kTriangleList, MeshVertexFormat(), stored.data(), count, material);
#else
        // Effects change vertices in place, so the record gets its own copy and stored remains the
        // reference.
        vertices = stored;
        record.vertexCount = count;
        // Points into the vector's buffer: resizing vertices, or copying this object, would leave
        // the record looking at the wrong memory.
        record.vertices = vertices.data();
        record.material = material;
#endif
    }

    void Apply(qShader& effect, qDevice& device)
    {
#if defined(TESK_DRIVER_1_31)
        effect.Apply(&device, primitive);
#else
        effect.Apply(&device, &record);
#endif
    }
    void Restore(qShader& effect, qDevice& device)
    {
#if defined(TESK_DRIVER_1_31)
        effect.Restore(&device, primitive);
#else
        effect.Restore(&device, &record);
#endif
    }
    // Returns a copy, so values read between Apply and Restore stay as they were after Restore.
    MeshVertex Vertex(int i) const
    {
#if defined(TESK_DRIVER_1_31)
        return primitive->MeshVertices()[i];
#else
        return vertices[i];
#endif
    }
    // Each texture coordinate minus the stored one.
    void ExpectShift(int i, float du, float dv) const
    {
        MeshVertex v = Vertex(i);
        // Both sets must move by the same amount. The tolerance covers the rounding of adding an
        // offset and subtracting the stored value again.
        EXPECT_NEAR(v.uv0[0] - stored[i].uv0[0], du, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(v.uv0[1] - stored[i].uv0[1], dv, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(v.uv1[0] - stored[i].uv1[0], du, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(v.uv1[1] - stored[i].uv1[1], dv, 1e-5f) << "vertex " << i;
    }
    // Equality is within the tolerance of ExpectShift, not bit for bit, because Restore may leave
    // rounding in the last digits.
    void ExpectStored() const
    {
        for (size_t i = 0; i < stored.size(); ++i)
            ExpectShift(static_cast<int>(i), 0, 0);
    }

    // The coordinates before any effect; not changed after the constructor.
    std::vector<MeshVertex> stored;
#if defined(TESK_DRIVER_1_31)
    RecordingPrimitive* primitive;
#else
    std::vector<MeshVertex> vertices;
    MeshPrimitive record;
#endif
};

std::string NameField(const qShader& effect)
{
    // A text as long as the field leaves it without a terminating zero, so the length is bounded
    // by kNameSize.
    return std::string(effect.name, strnlen(effect.name, qShader::kNameSize));
}
} // namespace

// ---- materials ----

TEST(Material, DefaultsAndBlendPresets)
{
    qMaterial material;
    EXPECT_STREQ(material.name, "Material");
    EXPECT_EQ(material.color, 0xFFFFFFFFu);
    EXPECT_EQ(material.texOp, 4);
    EXPECT_EQ(material.lighting, 2);
    EXPECT_EQ(material.flags, 0);

    struct Case
    {
        int32_t preset, src, dst;
    };
    // Presets 4, 5 and 6 share one pair of factors, while 8, 0 and the negative value all give 2,
    // 1.
    const Case cases[] = {{4, 1, 3}, {5, 1, 3}, {6, 1, 3}, {7, 2, 2}, {13, 5, 6}, {8, 2, 1}, {0, 2, 1}, {-1, 2, 1}};
    for (const Case& c : cases)
    {
        qMaterial m;
        m.SetBlendPreset(c.preset);
        EXPECT_EQ(m.srcBlend, c.src) << "preset " << c.preset;
        EXPECT_EQ(m.dstBlend, c.dst) << "preset " << c.preset;
    }
}

TEST(Material, CopyFromKeepsOwnTexturesWhereSourceHasNone)
{
    RecordingDevice device;
    RecordingBitmap* own = device.MakeTexture("own.tga", 4, 4, kFormatRGB565);
    qMaterial target;
    // A plain assignment hands over the reference MakeTexture created; the count stays 1.
    target.texture = own;
    qMaterial source;
    std::strcpy(source.name, "copied");
    source.color = 0x80112233;
    source.srcBlend = 5;
    source.dstBlend = 6;
    source.texOp = 13;
    source.lighting = 0;
    source.flags = 3;
    target.CopyFrom(&source);
    EXPECT_STREQ(target.name, "copied");
    EXPECT_EQ(target.texture, own);
    EXPECT_EQ(target.texture2, nullptr);
    // A null source texture neither replaces the target's texture nor touches its count, although
    // the other fields are overwritten.
    EXPECT_EQ(own->refs, 1);
    EXPECT_EQ(target.color, 0x80112233u);
    EXPECT_EQ(target.srcBlend, 5);
    EXPECT_EQ(target.dstBlend, 6);
    EXPECT_EQ(target.texOp, 13);
    EXPECT_EQ(target.lighting, 0);
    EXPECT_EQ(target.flags, 3);
}

TEST(Material, CopyFromTakesSourceTexturesAndDropsReplacedOnes)
{
    RecordingDevice device;
    RecordingBitmap* old = device.MakeTexture("old.tga", 4, 4, kFormatRGB565);
    RecordingBitmap* first = device.MakeTexture("first.tga", 4, 4, kFormatRGB565);
    RecordingBitmap* second = device.MakeTexture("second.tga", 4, 4, kFormatRGB565);
    qMaterial target;
    target.texture = old;
    qMaterial source;
    source.texture = first;
    source.texture2 = second;
    target.CopyFrom(&source);
    EXPECT_EQ(target.texture, first);
    EXPECT_EQ(target.texture2, second);
    // One reference belongs to source and one to target, so each material can drop its own
    // independently.
    EXPECT_EQ(first->refs, 2);
    EXPECT_EQ(second->refs, 2);
    EXPECT_EQ(old->refs, 0) << "the material's reference to the replaced texture is given back";

    target.CopyFrom(&target);
    EXPECT_EQ(first->refs, 2) << "copying a material onto itself changes no reference";
}

// ---- factories ----

TEST(EffectFactory, MakesEachClassWithNameAndKills)
{
    // Must have at least kNameSize characters, or the comparison of the full name field below
    // would be against a shorter string. The same text goes to every factory, since the table
    // entry and not the first word decides the class.
    const std::string longText = "texanim 10 3 frames/a-rather-long-name.tga frames/b.tga";
    for (const EngineEffect& entry : kEngineEffects)
    {
        SCOPED_TRACE(entry.name);
#if defined(TESK_DRIVER_1_31)
        qShader* effect = entry.factory(longText.c_str(), 42, nullptr);
        EXPECT_EQ(effect->value, 42);
#else
        qShader* effect = entry.factory(longText.c_str(), nullptr);
#endif
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->enabled, 1);
        EXPECT_EQ(std::string(effect->name, qShader::kNameSize), longText.substr(0, qShader::kNameSize));

        std::string kind = entry.name;
        // Comparing two booleans checks both directions: an effect is of the class its entry names
        // and of none of the other listed classes.
        EXPECT_EQ(kind == "uvscroll", dynamic_cast<UVScroll*>(effect) != nullptr);
        EXPECT_EQ(kind == "uvswirl", dynamic_cast<UVSwirl*>(effect) != nullptr);
        EXPECT_EQ(kind == "texanim", dynamic_cast<TexAnim*>(effect) != nullptr);
        EXPECT_EQ(kind == "alpharef", dynamic_cast<AlphaRef*>(effect) != nullptr);
        EXPECT_EQ(kind == "nomipmap", dynamic_cast<NoMipMap*>(effect) != nullptr);

        // The factory clears the pointer it is given, so a copy is passed; effect itself is
        // dangling afterwards.
        qShader* kill = effect;
#if defined(TESK_DRIVER_1_31)
        EXPECT_EQ(entry.factory("ignored", 0, &kill), nullptr);
#else
        EXPECT_EQ(entry.factory("ignored", &kill), nullptr);
#endif
        EXPECT_EQ(kill, nullptr);
    }
}

TEST(EffectFactory, ShortNameIsZeroFilled)
{
    auto effect = Make<UVScroll>("uvscroll 1");
    EXPECT_EQ(NameField(*effect), "uvscroll 1");
    // The text has 10 characters, so everything from index 10 on must be zero, not just the first
    // byte after the text.
    for (int i = 10; i < qShader::kNameSize; ++i)
        EXPECT_EQ(effect->name[i], '\0');
}

// ---- uvscroll ----

TEST(UVScroll, OffsetWrapsIntoUnitRange)
{
    RecordingDevice device;
    qMaterial material;
    TestPrimitive triangle(device, &material);
    auto scroll = Make<UVScroll>("uvscroll 0.5");
    scroll->Init(&device, nullptr, "uvscroll 0.5", 0);
    // A missing second number means no movement along v.
    EXPECT_EQ(scroll->speedV, 0.0f);
    for (int second = 0; second < 3; ++second)
    {
        // One second per frame at 0.5 per second: the offset goes 0.5, then 1.0, which is kept,
        // then 1.5, which wraps to 0.5.
        device.NextFrame(1000);
        triangle.Apply(*scroll, device);
        triangle.Restore(*scroll, device);
    }
    EXPECT_FLOAT_EQ(scroll->offsetU, 0.5f);
    EXPECT_FLOAT_EQ(scroll->offsetV, 0.0f);
}

TEST(UVScroll, DrawnTwiceInAFrameMovesOnceAndRestores)
{
    RecordingDevice device;
    qMaterial material;
    TestPrimitive triangle(device, &material);
    auto scroll = Make<UVScroll>("uvscroll 0.25 -0.5");
    scroll->Init(&device, nullptr, "uvscroll 0.25 -0.5", 0);
    device.NextFrame(1000);
    // Several primitives may use one effect in a frame. The offset advances once per frame number,
    // so the second draw must show the same shift and not twice as much.
    for (int draw = 0; draw < 2; ++draw)
    {
        triangle.Apply(*scroll, device);
        for (int i = 0; i < 3; ++i)
            triangle.ExpectShift(i, 0.25f, 0.5f); // -0.5 wraps to 0.5
        triangle.Restore(*scroll, device);
        triangle.ExpectStored();
    }
}

TEST(UVScroll, WrapEndsForEveryOffset)
{
    struct Case
    {
        float in, out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Values above 1 lose whole units until they are at most 1, so 2 gives 1 and not 0; negative
    // ones gain units until they reach 0 or more, so -3.5 gives 0.5. Huge and non-finite values
    // give 0, as stepping by one would not bring them into range.
    const Case cases[] = {{0.0f, 0.0f},    {1.0f, 1.0f},  {2.0f, 1.0f},  {1.5f, 0.5f},
                          {-0.25f, 0.75f}, {-1.0f, 0.0f}, {-3.5f, 0.5f}, {1e30f, 0.0f},
                          {-1e30f, 0.0f},  {inf, 0.0f},   {-inf, 0.0f},  {std::nanf(""), 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WrapOffset(c.in), c.out) << "offset " << c.in;

    RecordingDevice device;
    qMaterial material;
    TestPrimitive triangle(device, &material);
    // 3e38 is still a finite float, but two seconds at that speed make 6e38, above the largest
    // float of about 3.4e38.
    auto scroll = Make<UVScroll>("uvscroll 3e38 3e38");
    scroll->Init(&device, nullptr, "uvscroll 3e38 3e38", 0);
    device.NextFrame(2000); // the offsets overflow to infinity
    triangle.Apply(*scroll, device);
    triangle.Restore(*scroll, device);
    // Also fails for NaN, since both comparisons would then be false.
    EXPECT_TRUE(scroll->offsetU >= 0.0f && scroll->offsetU <= 1.0f);
    // An infinite offset could not be undone: infinity minus infinity is NaN.
    triangle.ExpectStored();
}

#if defined(TESK_DRIVER_1_31)
TEST(UVScroll, PrimitiveWithoutTextureCoordinatesIsLeftAlone)
{
    RecordingDevice device;
    VertexFormat positionOnly;
    positionOnly.offsets[VertexFormat::kPosition] = 0;
    // Three floats per vertex, the position alone.
    positionOnly.stride = 12;
    float positions[9] = {};
    RecordingPrimitive* primitive = device.MakePrimitive(kTriangleList, positionOnly, positions, 3);
    auto scroll = Make<UVScroll>("uvscroll 1 1");
    scroll->Init(&device, nullptr, "uvscroll 1 1", 0);
    device.NextFrame(100);
    scroll->Apply(&device, primitive);
    // The effect returns before locking and before its clock moves; otherwise 100 ms at speed 1
    // would have left an offset of 0.1.
    EXPECT_EQ(device.log.Count("LockVertices"), 0);
    EXPECT_EQ(scroll->offsetU, 0.0f);
}
#else
TEST(UVScroll, ScreenVerticesShiftBothSets)
{
    RecordingDevice device;
    ScreenVertex quad[4];
    ScreenPrimitive record;
    record.vertexCount = 4;
    // The record borrows the array, so the shift can be read straight from quad.
    record.vertices = quad;
    auto scroll = Make<UVScroll>("uvscroll 0.5 0.25");
    scroll->Init(&device, nullptr, "uvscroll 0.5 0.25", 0);
    device.NextFrame(1000);
    scroll->Apply(&device, &record);
    for (const ScreenVertex& v : quad)
    {
        EXPECT_FLOAT_EQ(v.u, 0.5f);
        EXPECT_FLOAT_EQ(v.v, 0.25f);
        EXPECT_FLOAT_EQ(v.u2, 0.5f);
        EXPECT_FLOAT_EQ(v.v2, 0.25f);
        // The colour must survive, which shows that the shift went to the coordinate fields alone.
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
    }
    scroll->Restore(&device, &record);
    EXPECT_FLOAT_EQ(quad[3].u, 0.0f);
}
#endif

// ---- uvswirl ----

TEST(UVSwirl, NeighboursMoveOnOppositeCircles)
{
    RecordingDevice device;
    qMaterial material;
    TestPrimitive strip(device, &material, 4);
    auto swirl = Make<UVSwirl>("uvswirl");
    swirl->Init(&device, nullptr, "uvswirl", 0);
    // With no numbers in the text, radius and speed both default to 1.
    EXPECT_EQ(swirl->radius, 1.0f);
    EXPECT_EQ(swirl->speed, 1.0f);
    device.NextFrame(1000);
    strip.Apply(*swirl, device);
    // One second at speed 1 makes an angle of 1 radian, so the offset is about (-0.301, 1.382).
    // Even vertices add it and odd ones subtract it.
    const float du = std::cos(1.0f) - std::sin(1.0f), dv = std::sin(1.0f) + std::cos(1.0f);
    strip.ExpectShift(0, du, dv);
    strip.ExpectShift(1, -du, -dv);
    strip.ExpectShift(2, du, dv);
    strip.ExpectShift(3, -du, -dv);
    strip.Restore(*swirl, device);
    strip.ExpectStored();

    // the angle is brought back once past a full turn
    device.NextFrame(6000);
    strip.Apply(*swirl, device);
    strip.Restore(*swirl, device);
    // 1 + 6 = 7 radians passes a full turn, so one turn is taken off and about 0.717 remains.
    EXPECT_NEAR(swirl->angle, 7.0f - 6.2831855f, 1e-5f);
}

TEST(UVSwirl, AnyParametersLeaveFiniteCoordinatesThatRestore)
{
    struct Case
    {
        const char* text;
        float offsetBound; // largest |offset| the swirl may keep
    };
    // With radius 1 an offset is at most the square root of 2, hence the bound 2. A NaN or
    // infinite radius gives no offset. A huge radius keeps only the fraction of its offset, below
    // 1, while radius -2000 may still give values up to 16, which are kept whole.
    const Case cases[] = {
        {"uvswirl 1 nan", 2.0f},  {"uvswirl nan 1", 0.0f},   {"uvswirl 1e38 1", 1.0f},  {"uvswirl 3e38 1", 1.0f},
        {"uvswirl 1 1e38", 2.0f}, {"uvswirl 1 -1e38", 2.0f}, {"uvswirl inf inf", 0.0f}, {"uvswirl -2000 0.5", 16.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        RecordingDevice device;
        qMaterial material;
        TestPrimitive strip(device, &material, 4);
        auto swirl = Make<UVSwirl>(c.text);
        swirl->Init(&device, nullptr, c.text, 0);
        // Several frames, so that a bad angle carried over from one frame would show in the next.
        for (int frame = 0; frame < 3; ++frame)
        {
            device.NextFrame(1000);
            strip.Apply(*swirl, device);
            EXPECT_TRUE(std::isfinite(swirl->angle));
            EXPECT_LE(std::fabs(swirl->offsetU), c.offsetBound);
            EXPECT_LE(std::fabs(swirl->offsetV), c.offsetBound);
            for (int i = 0; i < 4; ++i)
            {
                const MeshVertex v = strip.Vertex(i);
                EXPECT_TRUE(std::isfinite(v.uv0[0]) && std::isfinite(v.uv0[1]) && std::isfinite(v.uv1[0]) &&
                            std::isfinite(v.uv1[1]))
                    << "vertex " << i;
            }
            strip.Restore(*swirl, device);
            // Needs small offsets: adding 0.1 to something like 1e38 loses the coordinate, and
            // subtracting again would not bring it back.
            strip.ExpectStored();
        }
    }
    // Ordinary offsets stay as the swirl makes them.
    EXPECT_EQ(SwirlOffset(-1.38f), -1.38f);
    // 16 is the largest size kept as it is; beyond it only the fraction remains, with its sign, so
    // -17.25 gives -0.25.
    EXPECT_EQ(SwirlOffset(16.0f), 16.0f);
    EXPECT_EQ(SwirlOffset(17.5f), 0.5f);
    EXPECT_EQ(SwirlOffset(-17.25f), -0.25f);
}

// ---- texanim ----

class TexAnimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This picture's format differs from the target's and the next one's matches, so a.tga has
        // to be converted when the animation steps to it.
        device.files["a.tga"] = PictureFile{4, 4, kFormatRGB24};
        device.files["b.tga"] = PictureFile{4, 4, kFormatRGB565};
        target = device.MakeTexture("target", 4, 4, kFormatRGB565, true);
        material.texture = target;
    }
    // Uses a new primitive each time: the animation works on the material's texture, and its state
    // lives in the effect.
    void Draw(TexAnim& anim)
    {
        TestPrimitive triangle(device, &material);
        triangle.Apply(anim, device);
        triangle.Restore(anim, device);
    }

    // Declared before the material, so it is destroyed after it and still exists when the material
    // lets go of its texture.
    RecordingDevice device;
    qMaterial material;
    // The same bitmap as material.texture, without a reference of its own.
    RecordingBitmap* target = nullptr;
};

TEST_F(TexAnimTest, LoadsNamedFramesAndLeavesTheRestEmpty)
{
    const char* text = "texanim 10 3 a.tga b.tga";
    auto anim = Make<TexAnim>(text);
    anim->Init(&device, target, text, 0);
    EXPECT_EQ(anim->frameCount, 3);
    // 10 frames per second give 1000 / 10 = 100 ms per frame.
    EXPECT_EQ(anim->countdown, 100);
    ASSERT_NE(anim->Frame(0), nullptr);
    ASSERT_NE(anim->Frame(1), nullptr);
    // The count may exceed the number of names; entries without a name stay null.
    EXPECT_EQ(anim->Frame(2), nullptr);
    EXPECT_EQ(device.log.Texts("Load"),
              (std::vector<std::string>{"bitmap#1.Load(a.tga, 0, 2)", "bitmap#2.Load(b.tga, 0, 2)"}));
    anim->Release(0, 0);
    EXPECT_TRUE(device.FindBitmap("a.tga")->Freed());
    EXPECT_TRUE(device.FindBitmap("b.tga")->Freed());
    EXPECT_EQ(anim->Frame(0), nullptr);
}

TEST_F(TexAnimTest, FrameThatFailsToLoadIsLoggedAndSkipped)
{
    const char* text = "texanim 5 2 missing.tga b.tga";
    auto anim = Make<TexAnim>(text);
    anim->Init(&device, target, text, 0);
    EXPECT_EQ(anim->Frame(0), nullptr);
    // A failed frame keeps its place, so later frames don't move up and the timing is unchanged.
    EXPECT_NE(anim->Frame(1), nullptr);
    EXPECT_EQ(device.debugLines, (std::vector<std::string>{"Couldn't load missing.tga: Can't open missing.tga"}));
    // Index 1, because SetUp made the target first. The bitmap created for the failed load is
    // released at once.
    EXPECT_TRUE(device.bitmaps[1]->Freed());
    anim->Release(0, 0);
}

TEST_F(TexAnimTest, StepsByElapsedTimeAndDropsOvershoot)
{
    const char* text = "texanim 10 3 a.tga b.tga";
    auto anim = Make<TexAnim>(text);
    anim->Init(&device, target, text, 0);

    device.NextFrame(16);
    Draw(*anim); // first frame: the clock starts, frame 0 is shown
    EXPECT_EQ(device.log.Texts("CopyTo"), (std::vector<std::string>{"a.tga.CopyTo(0, 0, target)"}));
    EXPECT_EQ(anim->countdown, 100);

    Draw(*anim); // same frame number: nothing
    EXPECT_EQ(device.log.Count("CopyTo"), 1);

    device.NextFrame(350);
    Draw(*anim); // 100 - 350 = -250: two steps, to the empty third entry
    EXPECT_EQ(anim->currentFrame, 2);
    // The two steps account for 200 of the 250 ms; the remaining 50 are dropped and the countdown
    // starts again at the full period.
    EXPECT_EQ(anim->countdown, 100);
    EXPECT_EQ(device.log.Count("Reformat"), 0) << "an empty entry changes no texture";

    device.NextFrame(100);
    Draw(*anim); // empty entry: nothing copied; countdown reaches 0, no step
    // The second copy came from the 350 ms draw; the current entry has been empty since then.
    EXPECT_EQ(device.log.Count("CopyTo"), 2);
    EXPECT_EQ(anim->currentFrame, 2);

    // Cleared so that the Reformat calls checked below belong to the next draw alone.
    device.log.Clear();
    device.NextFrame(30);
    Draw(*anim); // one step at least, wrapping to frame 0
    // 0 - 30 = -30 is less than one period, and 30 / 100 is 0 whole steps, so the minimum of one
    // applies: entry 2 goes on to 3, which wraps to 0.
    EXPECT_EQ(anim->currentFrame, 0);
    EXPECT_FALSE(target->mipMaps);
    EXPECT_EQ(target->flags & kBitmapNoMipMaps, kBitmapNoMipMaps);
    // The target is rebuilt in its own format to lose its mipmaps, then the RGB24 frame is
    // converted to that format.
    EXPECT_EQ(device.log.Texts("Reformat"), (std::vector<std::string>{"target.Reformat(4)", "a.tga.Reformat(4)"}));
    EXPECT_EQ(device.FindBitmap("a.tga")->format, kFormatRGB565);

    anim->enabled = 0;
    device.log.Clear();
    device.NextFrame(500);
    Draw(*anim);
    EXPECT_EQ(device.log.Count("CopyTo"), 0);
    anim->Release(0, 0);
}

TEST_F(TexAnimTest, RateAndCountOutsideTheirRangeKeepItStill)
{
    // No numbers, a rate below and one above the range, a zero and a negative count, and words in
    // place of numbers. A rate of 1001 would make the period 1000 / 1001, which is 0 in whole
    // milliseconds.
    const char* texts[] = {
        "texanim",          "texanim 0 3 a.tga", "texanim 1001 1 a.tga", "texanim 10 0 a.tga", "texanim 10 -4 a.tga",
        "texanim x y a.tga"};
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        // A separate device for each text, so that the log and the single warning belong to this
        // case.
        RecordingDevice quiet;
        quiet.files["a.tga"] = PictureFile{};
        RecordingBitmap* texture = quiet.MakeTexture("target", 4, 4, kFormatRGB565);
        qMaterial m;
        m.texture = texture;
        auto anim = Make<TexAnim>(text);
        anim->Init(&quiet, texture, text, 0);
        EXPECT_EQ(anim->enabled, 0);
        EXPECT_EQ(quiet.log.Count("CreateTexture"), 0);
        ASSERT_EQ(quiet.debugLines.size(), 1u);
        // True when the line starts with the word: rfind with position 0 looks nowhere else.
        EXPECT_EQ(quiet.debugLines[0].rfind("Warning:", 0), 0u);
        for (int frame = 0; frame < 3; ++frame)
        {
            // Longer than the 100 ms period that a rate of 10 would give, so a running animation
            // would have had time to step.
            quiet.NextFrame(400);
            TestPrimitive triangle(quiet, &m);
            triangle.Apply(*anim, quiet);
        }
        EXPECT_EQ(quiet.log.Count("CopyTo"), 0);
        anim->Release(0, 0);
    }
}

TEST_F(TexAnimTest, HugeFrameCountAllocatesOnlyNamedFrames)
{
    // The count fits a 32-bit int, but a table with that many pointers would take gigabytes, so
    // storage must follow the names given.
    const char* text = "texanim 1000 2000000000 a.tga";
    auto anim = Make<TexAnim>(text);
    anim->Init(&device, target, text, 0);
    EXPECT_EQ(anim->countdown, 1);
    EXPECT_EQ(device.log.Count("CreateTexture"), 1);
    device.NextFrame(16);
    Draw(*anim);
    device.NextFrame(5);
    Draw(*anim); // 1 - 5 = -4: four steps with a 1 ms period
    EXPECT_EQ(anim->currentFrame, 4);
    // Entry 4 lies within the count but beyond the one named frame; it must read as empty and not
    // reach past the stored frames.
    EXPECT_EQ(anim->Frame(4), nullptr);
    anim->Release(0, 0);
}

// ---- alpharef and nomipmap ----

TEST(AlphaRef, ReferenceIsTheLowByteAndRestored)
{
    struct Case
    {
        const char* text;
        uint8_t reference;
    };
    // The number is cut to 8 bits: 300 - 256 = 44, and -1 becomes 255. A missing number counts as
    // 0.
    const Case cases[] = {{"alpharef 300", 44}, {"alpharef 128", 128}, {"alpharef", 0}, {"alpharef -1", 255}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        RecordingDevice device;
        // A value unlike any of the references, so that Restore must bring back the saved one and
        // not a fixed default.
        device.alphaRef = 17;
        qMaterial material;
        // A flag set beforehand shows that Apply adds its own bit and keeps the others.
        material.flags = kMaterialTwoSided;
        TestPrimitive triangle(device, &material);
        auto alpha = Make<AlphaRef>(c.text);
        alpha->Init(&device, nullptr, c.text, 0);
        EXPECT_EQ(alpha->reference, c.reference);
        triangle.Apply(*alpha, device);
        EXPECT_EQ(device.alphaRef, c.reference);
        EXPECT_EQ(material.flags, kMaterialTwoSided | kMaterialAlphaTest);
        triangle.Restore(*alpha, device);
        EXPECT_EQ(device.alphaRef, 17);
        EXPECT_EQ(material.flags, kMaterialTwoSided | kMaterialAlphaTest) << "the alpha-test flag stays set";
    }
}

TEST(AlphaRef, InitDropsMipMapsOnlyInTheNewerInterface)
{
    RecordingDevice device;
    RecordingBitmap* texture = device.MakeTexture("leaves.tga", 8, 8, kFormatARGB4444, true);
    auto alpha = Make<AlphaRef>("alpharef 100");
    alpha->Init(&device, texture, "alpharef 100", 0);
#if defined(TESK_DRIVER_1_31)
    // The order counts: existing flags are read and written back before Reformat, which then
    // rebuilds the texture in the format it already has, without mipmaps.
    EXPECT_EQ(device.log.Texts(),
              (std::vector<std::string>{"leaves.tga.HasMipMaps()", "leaves.tga.GetFlags()", "leaves.tga.SetFlags(66)",
                                        "leaves.tga.GetFormat()", "leaves.tga.Reformat(10)"}));
    EXPECT_FALSE(texture->mipMaps);
#else
    // In this interface Init leaves the bitmap entirely alone.
    EXPECT_TRUE(device.log.calls.empty());
    EXPECT_TRUE(texture->mipMaps);
#endif
}

TEST(NoMipMap, DropsMipMapsOnFirstApplyOnly)
{
    RecordingDevice device;
    RecordingBitmap* texture = device.MakeTexture("grass.tga", 8, 8, kFormatRGB565, true);
    qMaterial material;
    material.texture = texture;
    TestPrimitive triangle(device, &material);
    auto noMip = Make<NoMipMap>("nomipmap");
    noMip->Init(&device, texture, "nomipmap", 0);
    triangle.Apply(*noMip, device);
    EXPECT_FALSE(texture->mipMaps);
    // Exact equality: the new flag is the only one set.
    EXPECT_EQ(texture->flags, kBitmapNoMipMaps);
    EXPECT_EQ(device.log.Texts("Reformat"), (std::vector<std::string>{"grass.tga.Reformat(4)"}));
    triangle.Apply(*noMip, device);
    // The second Apply finds the work done and doesn't rebuild the texture again.
    EXPECT_EQ(device.log.Count("SetFlags"), 1);
}
