// Reading morph files and morph scripts: what they give the morph, their materials and
// textures, and the refusal of broken files.
#include "MorphFixture.h"

#include "core/BinaryWriter.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

using ::testing::HasSubstr;

namespace
{
//! A flag of 2 columns (4 triangles, 12 corners) over 3 key frames, its cloth textured.
MorphModel TexturedFlag()
{
    MorphModel flag = WavingFlag(3, 2);
    // The name is bare, yet the tests expect the picture under Path("cloth.tga"), the folder of
    // the morph file. A script looks beside its model instead.
    flag.base.materials[0].texture = "cloth.tga";
    return flag;
}

// Writes value over four bytes, lowest byte first, leaving the size as it was; at + 3 must lie
// inside bytes. The cast to unsigned comes before the shift so that negative values give their
// two's complement bytes: -1 becomes FF FF FF FF, and 1 << 20 becomes 00 00 10 00.
void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + static_cast<size_t>(k)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
}

// Adds the cloth picture to the fixture. Pictures come from the device's files table, keyed by
// full path, so no test writes an image to disk, and a test makes a texture missing by clearing
// that table.
class MorphLoadTest : public MorphTest
{
protected:
    void SetUp() override
    {
        // The base goes first because it creates the folder that Path() builds on; before it the
        // key would lack the folder.
        MorphTest::SetUp();
        device.files[Path("cloth.tga")] = PictureFile{8, 8, kFormatRGB24};
    }

    //! The key frames of the loaded morph, frame after frame.
    std::vector<Vector3> LoadedFrames() const
    {
        // Joins the frames into one list, vectorCount positions from each KeyFrame pointer. For
        // the flag that is 3 frames of 12 corners, 36 entries, in the order Flatten gives.
        std::vector<Vector3> frames;
        for (int32_t k = 0; k < morph.frameCount; ++k)
            frames.insert(frames.end(), morph.KeyFrame(k), morph.KeyFrame(k) + morph.vectorCount);
        return frames;
    }

    // Lays the model's own frames out as LoadedFrames does, so the two compare index by index. The
    // scale is the one passed to the load, applied here to the unscaled source.
    static std::vector<Vector3> Flatten(const std::vector<std::vector<Vector3>>& frames, float scale = 1.0f)
    {
        std::vector<Vector3> flat;
        for (const auto& frame : frames)
            for (const Vector3& v : frame)
                flat.push_back(v * scale);
        return flat;
    }
};

// Compares within float rounding. The size check has to be fatal, since the loop indexes both
// lists by the length of actual; it leaves only this helper, and the calling test goes on.
void ExpectNear(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(actual[i].z, expected[i].z) << i;
    }
}
} // namespace

TEST_F(MorphLoadTest, FileGivesKeyFramesAnimationsMeshAndTransform)
{
    MorphModel flag = TexturedFlag();
    flag.base.position = Vector3(1, 2, 3);
    flag.base.scale = Vector3(2, 2, 2);
    MorphFile file = flag.File();
    // These values are set on the file rather than the model, just before saving. The flags have
    // seven bits set, but only kMaterialTwoSided is expected back, so the load must drop the other
    // bits.
    file.materials[0].effect = 3;
    file.materials[0].lighting = 0;
    file.materials[0].texOp = 7;
    file.materials[0].flags = 0x7F;
    ASSERT_TRUE(file.Save(Path("flag.qmf")));
    // Both values are the opposite of what the end of the test expects, so those checks prove that
    // loading resets the play state rather than leaving it alone.
    morph.smooth = 0;
    morph.stopped = 1;
    ASSERT_EQ(LoadError("flag.qmf", false), "");

    EXPECT_STREQ(morph.name, "Flag");
    EXPECT_FLOAT_EQ(morph.position.z, 3.0f);
    EXPECT_FLOAT_EQ(morph.scale.y, 2.0f);
    EXPECT_EQ(morph.frameCount, 3);
    EXPECT_EQ(morph.vectorCount, 12);
    EXPECT_EQ(morph.animationCount, 2);
    ExpectNear(LoadedFrames(), Flatten(flag.frames));
    const MorphAnimation* wave = morph.GetAnimation(0);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->keyCount, 3);
    EXPECT_EQ(wave->keys, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(wave->rates, (std::vector<float>{4, 4, 4}));
    // Two animations and three frames make index 2 and frame 3 the first ones out of range; both
    // lookups answer null.
    EXPECT_EQ(morph.GetAnimation(2), nullptr);
    EXPECT_EQ(morph.KeyFrame(3), nullptr);

    ASSERT_NE(morph.mesh, nullptr);
    // Four triangles with three corners of their own give the 12 positions per key frame checked
    // above. Corners are not shared between triangles, which is what lets a key frame be matched
    // to the mesh corner by corner.
    ASSERT_EQ(morph.mesh->primitiveCount, 4);
    const MeshPrimitive& first = morph.mesh->primitives[0];
    EXPECT_EQ(first.vertexCount, 3);
    EXPECT_EQ(first.type, kTriangleList);
    EXPECT_EQ(first.vertices[0].diffuse, 0xFFD02020u);
    EXPECT_FLOAT_EQ(first.vertices[1].uv0[0], 1.0f);
    EXPECT_FLOAT_EQ(first.vertices[2].uv1[1], 1.0f);
    EXPECT_NE(first.vertices[0].normal[2], 0.0f) << "normals are computed";
    EXPECT_GT(morph.mesh->radius, 0.0f);
    const qMaterial* cloth = first.material;
    EXPECT_STREQ(cloth->name, "Cloth");
    EXPECT_EQ(cloth->effectIndex, 3);
    EXPECT_EQ(cloth->lighting, 0);
    EXPECT_EQ(cloth->texOp, 7);
    EXPECT_EQ(cloth->flags, kMaterialTwoSided);
    EXPECT_EQ(cloth->srcBlend, 2);
    EXPECT_EQ(cloth->dstBlend, 1);
    ASSERT_NE(cloth->texture, nullptr);
    EXPECT_EQ(std::string(cloth->texture->GetName()), Path("cloth.tga"));
    EXPECT_EQ(cloth->texture->GetFormat(), kFormatRGB565);

    // A fresh state: nothing plays, smooth, the first key of animation 0 passed.
    EXPECT_EQ(morph.currentAnimation, -1);
    EXPECT_EQ(morph.previousFrame, 0);
    EXPECT_EQ(morph.smooth, 1);
    EXPECT_EQ(morph.stopped, 0);
    EXPECT_EQ(morph.modelFolder[0], '\0');
}

TEST_F(MorphLoadTest, ScriptGivesTheSameMorphAsTheFile)
{
    MorphModel flag = TexturedFlag();
    flag.animations[0].keys[1].events = {7, 9};
    WriteScript("flag.mph", flag, "models/flag.tesk");
    // The script lies in the folder itself but its model in models/, and the cloth is registered
    // there too. The texture is thus looked up beside the model, not beside the script.
    device.files[Path("models/cloth.tga")] = PictureFile{8, 8, kFormatRGB24};
    // Comments anywhere on a line, blank lines and a last line without its end are read as such.
    std::string text = "// the flag\r\n\r\n" + flag.Script(Path("models/flag.tesk")).Text();
    // The line lands at the end of the frame list and starts with a real frame name. The frame
    // count is still expected to be 3, so a line holding a comment must be skipped whole, not just
    // cut at the slashes.
    text.insert(text.find("[sounds]"), "frame1 // a comment line is not a frame\r\n   \r\n");
    // Two characters go because a line ends in \r\n.
    text.pop_back();
    text.pop_back();
    WriteText("flag.mph", text);
    ASSERT_EQ(LoadError("flag.mph", true), "");

    EXPECT_EQ(std::string(morph.modelFolder), Path("models") + "/");
    EXPECT_EQ(morph.frameCount, 3);
    EXPECT_EQ(morph.vectorCount, 12);
    ExpectNear(LoadedFrames(), Flatten(flag.frames));
    ASSERT_EQ(morph.animationCount, 2);
    // Events are kept per key, with an empty list for a key that has none, so this list stays as
    // long as the key list.
    EXPECT_EQ(morph.GetAnimation(0)->events, (std::vector<std::vector<int32_t>>{{}, {7, 9}, {}}));
    EXPECT_EQ(morph.GetAnimation(1)->keys, (std::vector<int32_t>{0, 0}));
    ASSERT_NE(morph.mesh, nullptr);
    EXPECT_EQ(morph.mesh->primitiveCount, 4);
    EXPECT_EQ(morph.mesh->primitives[0].vertices[0].diffuse, 0xFFD02020u);
    EXPECT_NE(morph.mesh->primitives[0].material->texture, nullptr);
    EXPECT_EQ(morph.GetChildCount(), 0) << "the model's visuals are gone";
    // The morph still holds its texture here, so the release has to come before the check that the
    // pictures were given back.
    morph.Release();
    EXPECT_TRUE(AllTexturesFreed());
}

TEST_F(MorphLoadTest, ScaleReachesTheMeshAndEveryKeyFrame)
{
    const MorphModel flag = TexturedFlag();
    ASSERT_TRUE(flag.File().Save(Path("flag.qmf")));
    WriteScript("flag.mph", flag);
    // One morph takes both loads in turn, so the second also has to replace the first. A scale
    // applied twice would show as 0.01 instead of 0.1, and one that missed the mesh would fail the
    // corner comparison, which expects the mesh to stand in key frame 0.
    for (bool script : {false, true})
    {
        SCOPED_TRACE(script ? "script" : "file");
        ASSERT_EQ(LoadError(script ? "flag.mph" : "flag.qmf", script, 0.1f), "");
        ExpectNear(LoadedFrames(), Flatten(flag.frames, 0.1f));
        std::vector<Vector3> corners;
        for (int i = 0; i < morph.vectorCount; ++i)
            corners.push_back(Corner(morph, i));
        ExpectNear(corners, Flatten({flag.frames[0]}, 0.1f));
    }
}

TEST_F(MorphLoadTest, TexturesAreSharedByPathAndReformattedByFormat)
{
    MorphModel flag = TexturedFlag();
    // From here on the cloth is named in three spellings that differ only in case.
    flag.base.materials[0].texture2 = "CLOTH.TGA";
    ModelMaterial second = flag.base.materials[0];
    second.name = "Second";
    second.texture = "Cloth.tga";
    second.texture2 = "";
    // The last of the four triangles moves to the second material. Without a triangle using it,
    // that material would be dropped like the unused one added below.
    flag.base.faces[3].material = flag.base.AddMaterial(second);
    ModelMaterial unused = second;
    unused.name = "Unused";
    unused.texture = "unused.tga";
    flag.base.AddMaterial(unused);
    // The device knows all three spellings, so a load that told them apart would succeed and be
    // caught by the load count rather than by an error.
    device.files[Path("CLOTH.TGA")] = device.files[Path("Cloth.tga")] = device.files[Path("cloth.tga")];
    device.files[Path("unused.tga")] = PictureFile{8, 8, kFormatRGB24};
    ASSERT_TRUE(flag.File().Save(Path("flag.qmf")));
    ASSERT_EQ(LoadError("flag.qmf", false), "");

    // One load for the three names of the cloth picture, one for the unused one, given back.
    EXPECT_EQ(device.log.Count("Load"), 2);
    RecordingBitmap* cloth = device.FindBitmap(Path("cloth.tga"));
    ASSERT_NE(cloth, nullptr);
    // The three references are the first material's texture and texture2 and the second material's
    // texture.
    EXPECT_EQ(cloth->refs, 3);
    EXPECT_TRUE(device.FindBitmap(Path("unused.tga"))->Freed());
    // The array belongs to the caller, the materials in it do not. Its slots keep the file's
    // material order, so a dropped material leaves a null in its place.
    std::unique_ptr<qMaterial*[]> materials(morph.mesh->GetMaterials());
    ASSERT_NE(materials[1], nullptr);
    EXPECT_EQ(materials[2], nullptr) << "the unused material is gone";
    EXPECT_EQ(materials[1]->texture, cloth);
    EXPECT_EQ(materials[0]->texture2, cloth);

    // By the picture's format: alpha formats become or stay 16-bit with alpha and blend by
    // their alpha; colour formats without alpha become 5:6:5; the others are kept.
    const struct
    {
        int32_t file, loaded;
        bool alpha;
    } formats[] = {
        {kFormatRGB24, kFormatRGB565, false},
        {kFormatARGB32, kFormatARGB4444, true},
        {kFormatXRGB32, kFormatRGB565, false},
        {kFormatRGB565, kFormatRGB565, false},
        {kFormatARGB1555, kFormatARGB1555, true},
        {kFormatARGB4444, kFormatARGB4444, true},
        {kFormatBC1, kFormatBC1, false},
        {kFormatBC3, kFormatBC3, false},
        {kFormatA8, kFormatA8, true},
    };
    MorphModel plain = TexturedFlag();
    // 3 and 4 differ both from the 5 and 6 expected for alpha formats and from the 2 and 1 seen in
    // the first test, so the checks can tell a kept blend from a forced or a default one.
    plain.base.materials[0].srcBlend = 3;
    plain.base.materials[0].dstBlend = 4;
    ASSERT_TRUE(plain.File().Save(Path("plain.qmf")));
    for (const auto& format : formats)
    {
        SCOPED_TRACE(format.file);
        // The path stays the same while the format behind it changes. A picture held over from the
        // previous pass would come back in the old format and fail the check.
        device.files[Path("cloth.tga")] = PictureFile{8, 8, format.file, false};
        ASSERT_EQ(LoadError("plain.qmf", false), "");
        const qMaterial* material = morph.mesh->primitives[0].material;
        EXPECT_EQ(material->texture->GetFormat(), format.loaded);
        EXPECT_EQ(material->srcBlend, format.alpha ? 5 : 3);
        EXPECT_EQ(material->dstBlend, format.alpha ? 6 : 4);
    }
}

TEST_F(MorphLoadTest, FileErrorsNameTheFileAndWhatIsWrong)
{
    EXPECT_EQ(LoadError("none.qmf", false), "Error opening " + Path("none.qmf") + ".");

    MorphFile file = TexturedFlag().File();
    file.version = 1.0f;
    ASSERT_TRUE(file.Save(Path("old.qmf")));
    EXPECT_EQ(LoadError("old.qmf", false), "Incorrect file version");

    ASSERT_TRUE(TexturedFlag().File().Save(Path("flag.qmf")));
    // The morph file is still on disk and opens; only its picture is gone, so the load fails at
    // the texture.
    device.files.clear();
    EXPECT_EQ(LoadError("flag.qmf", false),
              "Error loading texture " + Path("cloth.tga") + " : Can't open " + Path("cloth.tga"));
    EXPECT_TRUE(AllTexturesFreed());
}

TEST_F(MorphLoadTest, BrokenCountsAndIndexesAreRefusedBeforeAnythingIsMade)
{
    const MorphFile good = TexturedFlag().File();
    const std::vector<uint8_t> bytes = good.Bytes();
    const MorphFileLayout at = LayoutOf(good);
    // An animation's frame indexes follow its four-byte key count, four bytes apart, so key0 is
    // key 0 and key0 + 4 is key 1.
    const size_t key0 = at.keyCounts[0] + 4;
    // Each case damages a fresh copy of the good bytes, mostly in one field. The huge product
    // guards the size arithmetic: 0x7FFFFFFF times itself is 1 in 32 bits, so a product that
    // narrow would look small enough to fit. Frame 3 is refused because three frames allow only 0
    // to 2. Three triangles give 9 corners against 12 stored positions. A triangle's material
    // index is its last four bytes, hence the - 4 after the triangle sizes.
    const struct
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* message;
    } cases[] = {
        {"negative frame count", [&](auto& b) { PutI32(b, at.frameCount, -1); }, "the frame count is negative (-1)"},
        {"frames past the end", [&](auto& b) { PutI32(b, at.frameCount, 1 << 20); }, "ends inside the key frames"},
        {"huge product", [&](auto& b) { PutI32(b, at.frameCount, 0x7FFFFFFF), PutI32(b, at.vectorCount, 0x7FFFFFFF); },
         "ends inside the key frames"},
        {"negative vector count", [&](auto& b) { PutI32(b, at.vectorCount, -3); }, "the vector count is negative"},
        {"animations past the end", [&](auto& b) { PutI32(b, at.animationCount, 0x7FFFFFFF); },
         "ends inside the animations"},
        {"negative animation count", [&](auto& b) { PutI32(b, at.animationCount, -1); },
         "the animation count is negative"},
        {"keys past the end", [&](auto& b) { PutI32(b, at.keyCounts[1], 1 << 28); }, "ends inside an animation's keys"},
        {"no keys", [&](auto& b) { PutI32(b, at.keyCounts[1], 0); }, "animation 1 has no keys"},
        {"key past the frames", [&](auto& b) { PutI32(b, key0 + 4, 3); },
         "key 1 of animation 0 names frame 3, but there are 3"},
        {"negative key", [&](auto& b) { PutI32(b, key0, -1); }, "key 0 of animation 0 names frame -1"},
        {"materials past the end", [&](auto& b) { PutI32(b, at.materialCount, 1 << 24); }, "ends inside the materials"},
        {"triangles past the end", [&](auto& b) { PutI32(b, at.triangleCount, 5); }, "ends inside the triangles"},
        {"a triangle short of the key frames", [&](auto& b) { PutI32(b, at.triangleCount, 3); },
         "its key frames hold 12 positions, but its 3 triangles have 9 corners"},
        {"material past the list", [&](auto& b) { PutI32(b, at.firstTriangle + 2 * kMorphTriangleSize - 4, 1); },
         "triangle 1 uses material 1, but there are 1"},
        {"negative material", [&](auto& b) { PutI32(b, at.firstTriangle + kMorphTriangleSize - 4, -1); },
         "triangle 0 uses material -1"},
        {"cut short", [&](auto& b) { b.pop_back(); }, "ends inside the triangles"},
        {"cut in the key frames", [&](auto& b) { b.resize(20); }, "ends inside the key frames"},
    };
    // What a failed load leaves: the morph as it was.
    ASSERT_TRUE(SlidingTriangle({0, 1}, {Keys({0, 1}, 1.0f)}).File().Save(Path("small.qmf")));
    // The small morph has 2 frames of 3 corners where the flag has 3 of 12, so any count taken
    // over from a broken file would show in the checks below.
    ASSERT_EQ(LoadError("small.qmf", false), "");
    const qMesh* kept = morph.mesh;
    for (const auto& broken : cases)
    {
        SCOPED_TRACE(broken.what);
        std::vector<uint8_t> damaged = bytes;
        broken.damage(damaged);
        WriteBytes("broken.qmf", damaged);
        const std::string error = LoadError("broken.qmf", false);
        EXPECT_THAT(error, HasSubstr(broken.message));
        // rfind with position 0 can match only at the very start, so the message has to begin with
        // this prefix and not merely contain it.
        EXPECT_EQ(error.rfind("Can't load " + Path("broken.qmf") + ": ", 0), 0u) << error;
        EXPECT_EQ(morph.mesh, kept);
        EXPECT_EQ(morph.frameCount, 2);
        EXPECT_EQ(morph.vectorCount, 3);
    }
    morph.Release();
    EXPECT_TRUE(AllTexturesFreed());

    // A name that fills its 256 bytes is cut to the 255 that fit.
    std::vector<uint8_t> unended = bytes;
    // The name follows the four-byte version. Filling its whole field leaves no terminating zero,
    // so the load must set the end itself.
    std::memset(unended.data() + at.version + 4, 'N', 256);
    WriteBytes("unended.qmf", unended);
    ASSERT_EQ(LoadError("unended.qmf", false), "");
    EXPECT_EQ(std::string(morph.name), std::string(255, 'N'));
}

TEST_F(MorphLoadTest, ScriptErrorsTellWhatIsMissing)
{
    const MorphModel flag = TexturedFlag();
    WriteScript("flag.mph", flag);
    device.files[Path("cloth.tga")] = PictureFile{8, 8, kFormatRGB24};
    const MorphScript good = flag.Script(Path("model.tesk"));
    const std::string text = good.Text();
    // Removes only the header's text; its line end stays behind as a blank line. The header must
    // occur in the text, because erase throws when find comes back empty-handed.
    const auto without = [&](const char* header)
    {
        std::string cut = text;
        cut.erase(cut.find(header), std::strlen(header));
        return cut;
    };
    const auto edited = [&](const std::function<void(MorphScript&)>& edit)
    {
        MorphScript script = good;
        edit(script);
        return script.Text();
    };
    // The model holds one more visual with a triangle less than the base.
    ModelFile model = flag.Model();
    ModelVisual shorter = flag.Frame(1);
    shorter.name = "short";
    shorter.faces.pop_back();
    model.visuals.push_back(shorter);
    // Replaces the model WriteScript saved. The good script does not name the extra visual, so
    // only the case that adds "short" meets it: 3 triangles against the 4 of the base.
    ASSERT_TRUE(model.Save(Path("model.tesk")));
    // Lines from the frame header on: the headers, frame and sound lines, animation headers
    // and keys; the first animation is padded with keys up to the count.
    const auto counted = [&](size_t lines)
    {
        return edited(
            [&](MorphScript& script)
            {
                // The 3 stands for the section headers, and animations.size() for one header line
                // per animation. The model line ahead of the frames is not counted.
                size_t now = 3 + script.frames.size() + script.sounds.size() + script.animations.size();
                for (const MorphAnimationKeys& animation : script.animations)
                    now += animation.keys.size();
                // Adds lines - now keys, so lines must not be less than now, or the unsigned sum
                // shrinks the list or wraps. With 20 lines present and 3 keys, a call for 2000
                // would resize to 1983. The padding names frame 0, which exists, so the line count
                // is the only thing that can be refused.
                script.animations[0].keys.resize(script.animations[0].keys.size() + lines - now, {0, 1.0f, {}});
            });
    };

    // The number in "Bad data on frame" is the key's place in its animation, not the frame it
    // names: key 1 naming frame 3 is reported as frame 1. Sounds placed before the frames count as
    // not found, since that header has to come after the frame header.
    const struct
    {
        const char* what;
        std::string content;
        std::string message;
    } cases[] = {
        {"empty", "", "Error - file \"" + Path("case.mph") + "\" is empty."},
        {"no frame header", without("[frames]"), "Frame header not found!"},
        {"no sound header", without("[sounds]"), "Sound header not found!"},
        {"no animation header", without("[animations]"), "Animations header not found!"},
        {"sounds before frames", "model.tesk\r\n[sounds]\r\n[frames]\r\nframe0\r\n[animations]\r\n",
         "Sound header not found!"},
        {"2001 lines", counted(2001), "File too large! Greater than 2000 lines."},
        {"no base frame", edited([](MorphScript& s) { s.frames[0] = "base nothere"; }),
         "Could not find frame: nothere"},
        {"a missing frame", edited([](MorphScript& s) { s.frames.push_back("key nothere"); }),
         "Can't find mesh nothere in " + Path("case.mph")},
        {"a triangle short", edited([](MorphScript& s) { s.frames.push_back("short"); }),
         "File \"short.\"  doesn't have same number of vertices as base."},
        {"a key without its rate",
         [&]
         {
             // The 8 steps over "[rest]" and its \r\n, so the line with a frame but no rate
             // becomes key 0 of that animation.
             std::string cut = text;
             cut.insert(cut.find("[rest]\r\n") + 8, "1\r\n");
             return cut;
         }(),
         "Bad data on frame 0."},
        {"a key past the frames", edited([](MorphScript& s) { s.animations[1].keys[1].frame = 3; }),
         "Bad data on frame 1."},
        {"an animation without keys", edited([](MorphScript& s) { s.animations[1].keys.clear(); }),
         "Can't load " + Path("case.mph") + ": animation 1 has no keys"},
        {"no model", edited([&](MorphScript& s) { s.model = Path("gone.tesk"); }),
         "Can't find file " + Path("gone.tesk")},
    };
    EXPECT_EQ(LoadError("none.mph", true), "Error opening \"" + Path("none.mph") + ".\"  Script file not found.");
    for (const auto& broken : cases)
    {
        SCOPED_TRACE(broken.what);
        WriteText("case.mph", broken.content);
        EXPECT_EQ(LoadError("case.mph", true), broken.message);
        // Nothing was loaded earlier in this test, so a mesh here could only be left over from a
        // load that failed.
        EXPECT_EQ(morph.mesh, nullptr);
    }
    // With the 2001 lines refused above, this fixes the limit from both sides: 2000 lines still
    // load.
    WriteText("case.mph", counted(2000));
    EXPECT_EQ(LoadError("case.mph", true), "");
    morph.Release();
    EXPECT_TRUE(AllTexturesFreed());
}
