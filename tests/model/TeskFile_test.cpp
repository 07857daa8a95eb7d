/*
 * Builds models in memory, loads them with TeskFile under the fixture's root frame and checks the
 * frames, meshes, materials and device calls that result. A model's Bytes() go to a file in the
 * test's folder, into an archive or straight to LoadFromMemory, and the refusal tests first patch
 * those bytes at offsets from LayoutOf. Pictures must be added before the load, because the loader
 * opens textures through the device while it reads materials. Attached visuals hold references to
 * textures, so the leak checks free the children first and then expect no live texture. Texture
 * path rules differ between builds, so those tests are chosen by TESK_DRIVER_1_31.
 */
#include "ModelFixture.h"

#include "core/TeskError.h"
#include "tools/zip/ZipWriter.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>

using ::testing::HasSubstr;

namespace
{
//! Two visuals: a crate with a user text and two materials, then a post with none.
ModelFile TwoVisuals()
{
    // The result serves both as the source of the file and as the reference that the loaded frames
    // are compared with.
    ModelFile model;
    ModelVisual crate = BoxModel("Crate", {2, 1, 4}, TexturedMaterial("Planks", "planks.tga", "shade.tga"));
    crate.userText = "hello";
    // This matrix is not symmetric (element 2 is -1, element 6 is 1), so a loader that swapped
    // rows and columns would fail the comparison.
    crate.orientation = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    crate.position = {1, 2, 3};
    crate.scale = {2, 2, 2};
    ModelMaterial red = TexturedMaterial("Red", "paint.tga");
    red.color = 0x80FF0000;
    // These values have bits the loader drops: flags 3 load as kMaterialTwoSided alone, 0x105
    // loads as 5 and 0xFF as -1.
    red.flags = 3;
    red.srcBlend = 0x105;
    red.dstBlend = 0xFF;
    red.texOp = 7;
    // AddMaterial returns the index within this visual. Only face 0 moves to it, so face 1 still
    // shows the first material.
    const int32_t redIndex = crate.AddMaterial(red);
    crate.faces[0].material = redIndex;
    // The color and both uv pairs hold values that differ from one another, so mixing up uv0 and
    // uv1 would show. The position is still a corner of the box, x -1 to 1, y 0 to 1, z -2 to 2,
    // so the bounds stay the same.
    crate.faces[0].corners[1] = {{-1, 1, -2}, 0xFF102030, {0.25f, 0.5f}, {0.75f, 1}};
    model.visuals.push_back(crate);
    model.visuals.push_back(BoxModel("Post", {0.5f, 3, 0.5f}, ModelMaterial{}));
    return model;
}

// Overwrites four bytes, lowest byte first: 0x80000000 is stored as 00 00 00 80. The vector must
// already hold at + 4 bytes, since nothing here grows it.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Copies the float's bits with memcpy, which avoids reading a float through an integer pointer,
// and stores them in the same byte order as Put32.
void PutFloat(std::vector<uint8_t>& bytes, size_t at, float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    Put32(bytes, at, word);
}
} // namespace

TEST_F(ModelTest, WrittenModelLoadsBackAsWritten)
{
    const ModelFile model = TwoVisuals();
    WriteBytes("models/two.tesk", model.Bytes());
    AddPictures(model, "models/");

    TeskFile loader;
    // With a null texture folder the textures are looked for beside the model, which is why their
    // names below begin with models/.
    loader.Load(&device, "models/two.tesk", &root, nullptr);
    EXPECT_EQ(loader.visualCount, 2);
    // The loader's own material list must be empty again once Load returns; from then on the
    // primitives hold the materials.
    EXPECT_EQ(loader.materials.count, 0);

    // Children go in at the head: the file's last visual comes first.
    const std::vector<qVisual*> visuals = Visuals(root);
    // An ASSERT, because the next lines index both entries.
    ASSERT_EQ(visuals.size(), 2u);
    qVisual* post = visuals[0];
    qVisual* crate = visuals[1];
    EXPECT_STREQ(post->name, "Post");
    EXPECT_EQ(post->userText, nullptr);
    EXPECT_STREQ(crate->name, "Crate");
    ASSERT_NE(crate->userText, nullptr);
    EXPECT_STREQ(crate->userText, "hello");
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(crate->orientation[k], model.visuals[0].orientation[k]);
    EXPECT_EQ(crate->position, Vector3(1, 2, 3));
    EXPECT_EQ(crate->scale, Vector3(2, 2, 2));

    // One triangle primitive per face, corners as written and normals zero.
    const ModelVisual& written = model.visuals[0];
    qMesh* mesh = crate->mesh;
    ASSERT_NE(mesh, nullptr);
    // Face f of the file has to become primitive f, since the loop below pairs them by index. The
    // meshes are not merged on this path, unlike those that qVisual::LoadModel makes.
    ASSERT_EQ(mesh->primitiveCount, static_cast<int32_t>(written.faces.size()));
    for (int32_t f = 0; f < mesh->primitiveCount; ++f)
    {
        // The helper copies the vertices out under a read lock, so the lock is already gone when
        // they are compared.
        const std::vector<MeshVertex> vertices = Vertices(*mesh, f);
        ASSERT_EQ(vertices.size(), 3u);
        EXPECT_EQ(mesh->GetPrimitive(f)->type, kTriangleList);
        for (int c = 0; c < 3; ++c)
        {
            const ModelCorner& corner = written.faces[f].corners[c];
            const MeshVertex& v = vertices[c];
            EXPECT_EQ(Vector3(v.position[0], v.position[1], v.position[2]), corner.position);
            EXPECT_EQ(v.diffuse, corner.color);
            EXPECT_EQ(v.uv0[0], corner.uv0.u);
            EXPECT_EQ(v.uv0[1], corner.uv0.v);
            EXPECT_EQ(v.uv1[0], corner.uv1.u);
            EXPECT_EQ(v.uv1[1], corner.uv1.v);
            EXPECT_EQ(Vector3(v.normal[0], v.normal[1], v.normal[2]), Vector3());
        }
    }
    EXPECT_EQ(mesh->bounds.min, Vector3(-1, 0, -2));
    EXPECT_EQ(mesh->bounds.max, Vector3(1, 1, 2));
    // The radius is measured from the model's origin, not from the middle of the box: the farthest
    // corners are (±1, 1, ±2), giving the square root of 6, about 2.449. From the middle (0, 0.5,
    // 0) it would be about 2.291.
    EXPECT_FLOAT_EQ(mesh->radius, std::sqrt(1.0f + 1.0f + 4.0f));

    // Materials: the loader lights every one, keeps bit 0 of the flags and the low bytes
    // of the blend words, sign-extended.
    qMaterial* planks = mesh->GetPrimitive(1)->material;
    qMaterial* red = mesh->GetPrimitive(0)->material;
    ASSERT_NE(planks, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_STREQ(planks->name, "Planks");
    EXPECT_STREQ(planks->texture->GetName(), "models/planks.tga");
    EXPECT_STREQ(planks->texture2->GetName(), "models/shade.tga");
    // The picture is RGB24 with no alpha, so the blend pair is not replaced by 5 and 6 as it would
    // be for an alpha texture.
    EXPECT_EQ(planks->srcBlend, 2);
    EXPECT_EQ(planks->dstBlend, 1);
    EXPECT_STREQ(red->name, "Red");
    EXPECT_EQ(red->color, 0x80FF0000u);
    EXPECT_EQ(red->lighting, 2);
    EXPECT_EQ(red->flags, kMaterialTwoSided);
    EXPECT_EQ(red->srcBlend, 5);
    EXPECT_EQ(red->dstBlend, -1);
    EXPECT_EQ(red->texOp, 7);
    EXPECT_EQ(red->texture2, nullptr);
    // The loop above compares with the model; this compares with the literal, so it also shows
    // that the changed corner reached the model in the first place.
    const std::vector<MeshVertex> changed = Vertices(*mesh, 0);
    EXPECT_EQ(changed[1].diffuse, 0xFF102030u);

    // An untextured material loads no texture at all.
    EXPECT_EQ(post->mesh->GetPrimitive(0)->material->texture, nullptr);
    // Three names are used in the file, planks.tga, shade.tga and paint.tga, and each is loaded
    // once.
    EXPECT_EQ(LoadedPaths().size(), 3u);
}

TEST_F(ModelTest, TexturesAreSharedWithinOneFileOnly)
{
    ModelFile model;
    ModelVisual first = BoxModel("First", {1, 1, 1}, TexturedMaterial("A", "bark.tga", "shade.tga"));
    // B names the same two pictures as A in the opposite slots, so sharing has to work between a
    // first and a second texture as well.
    first.faces[1].material = first.AddMaterial(TexturedMaterial("B", "shade.tga", "bark.tga"));
    model.visuals.push_back(first);
    model.visuals.push_back(BoxModel("Second", {1, 1, 1}, TexturedMaterial("C", "bark.tga")));
    WriteBytes("m/shared.tesk", model.Bytes());
    AddPictures(model, "m/");

    TeskFile loader;
    loader.Load(&device, "m/shared.tesk", &root, nullptr);
    // Five texture slots lead to two loads: A asks for bark and shade, B for shade and bark, C for
    // bark again.
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{"m/bark.tga", "m/shade.tga"}));
    const std::vector<qVisual*> visuals = Visuals(root);
    // First was attached before Second and so sits at index 1, because new children go in at the
    // head.
    qMaterial* a = visuals[1]->mesh->GetPrimitive(0)->material;
    qMaterial* b = visuals[1]->mesh->GetPrimitive(1)->material;
    qMaterial* c = visuals[0]->mesh->GetPrimitive(0)->material;
    EXPECT_EQ(a->texture, b->texture2);
    EXPECT_EQ(a->texture2, b->texture);
    EXPECT_EQ(a->texture, c->texture);
    // The three references are a->texture, b->texture2 and c->texture. A reference kept by the
    // loader after Load would make this 4.
    EXPECT_EQ(device.FindBitmap("m/bark.tga")->refs, 3);

    // The same file loaded again loads its textures again.
    qFrame second;
    // The same loader object is used again, so this also shows that it carries no textures over
    // from one call to the next.
    loader.Load(&device, "m/shared.tesk", &second, nullptr);
    EXPECT_EQ(LoadedPaths().size(), 4u);
    EXPECT_NE(Visuals(second)[0]->mesh->GetPrimitive(0)->material->texture, c->texture);
    // TearDown clears only root, so the children of this local frame are freed here. Both trees
    // must be empty before live textures are counted.
    FreeChildren(second);
    FreeChildren(root);
    EXPECT_EQ(LiveTextures(), 0);
}

TEST_F(ModelTest, TextureFormatDecidesReformatAndAlphaBlending)
{
    struct Case
    {
        int32_t format;
        bool hasAlphaFlag;
        int32_t reformattedTo; // 0: left as loaded
        bool alphaBlended;
    };
    // Formats 11 and 23, RGB24 and XRGB32 become RGB565, ARGB32 becomes ARGB4444, and the
    // remaining formats stay as loaded. Blending follows either the format as loaded or the
    // picture's alpha flag: the last row is cut down to RGB565, which has no alpha, and is still
    // blended. BC3 without the flag is not.
    const Case cases[] = {
        {kFormatRGB24, false, kFormatRGB565, false},
        {kFormatARGB32, false, kFormatARGB4444, true},
        {kFormatXRGB32, false, kFormatRGB565, false},
        {kFormatRGB565, false, 0, false},
        {kFormatARGB1555, false, 0, true},
        {kFormatARGB4444, false, 0, true},
        {kFormatBC1, false, 0, false},
        {kFormatBC3, false, 0, false},
        {kFormatA8, false, 0, true},
        {11, false, kFormatRGB565, false},
        {23, false, kFormatRGB565, false},
        {kFormatRGB24, true, kFormatRGB565, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format << (c.hasAlphaFlag ? " with alpha flag" : ""));
        ModelMaterial material = TexturedMaterial("M", "t.tga");
        // 2 and 3 differ from the 5 and 6 that alpha blending sets, so a kept pair can be told
        // from a replaced one.
        material.srcBlend = 2;
        material.dstBlend = 3;
        ModelFile model;
        model.visuals.push_back(BoxModel("Box", {1, 1, 1}, material));
        WriteBytes("box.tesk", model.Bytes());
        AddPicture("t.tga", c.format, c.hasAlphaFlag);
        // The log runs on through the whole test, so it is emptied to leave only this case's
        // Reformat calls.
        device.log.Clear();

        TeskFile loader;
        loader.Load(&device, "box.tesk", &root, nullptr);
        // Each text holds the bitmap, the call and its argument, such as t.tga.Reformat(N).
        // Comparing the whole list also shows that the texture is reformatted just once.
        const std::vector<std::string> reformats = device.log.Texts("Reformat");
        if (c.reformattedTo == 0)
            EXPECT_TRUE(reformats.empty());
        else
            EXPECT_EQ(reformats, (std::vector<std::string>{"t.tga.Reformat(" + std::to_string(c.reformattedTo) + ")"}));
        const qMaterial* loaded = Visuals(root)[0]->mesh->GetPrimitive(0)->material;
        // Both blend factors change together: an alpha texture overrides whatever pair the file
        // gave.
        EXPECT_EQ(loaded->srcBlend, c.alphaBlended ? 5 : 2);
        EXPECT_EQ(loaded->dstBlend, c.alphaBlended ? 6 : 3);
        FreeChildren(root);
    }
}

TEST_F(ModelTest, OnlyTheFirstTextureMakesAMaterialAlphaBlended)
{
    // The alpha picture goes into the second slot, with alpha in both its format and its flag, and
    // the first slot ends up with no texture. The blend pair from the file must survive.
    ModelMaterial material = TexturedMaterial("M", "", "alpha.tga");
    ModelFile model;
    model.visuals.push_back(BoxModel("Box", {1, 1, 1}, material));
    WriteBytes("box.tesk", model.Bytes());
    AddPicture("alpha.tga", kFormatARGB32, true);
    TeskFile loader;
    loader.Load(&device, "box.tesk", &root, nullptr);
    const qMaterial* loaded = Visuals(root)[0]->mesh->GetPrimitive(0)->material;
    EXPECT_EQ(loaded->texture, nullptr);
    EXPECT_EQ(loaded->srcBlend, 2);
    EXPECT_EQ(loaded->dstBlend, 1);
}

TEST_F(ModelTest, MaterialNoFaceUsesIsDroppedWithItsTexture)
{
    ModelFile model;
    ModelVisual box = BoxModel("Box", {1, 1, 1}, TexturedMaterial("Used", "used.tga"));
    // This material is stored in the file, but no face has its index.
    box.AddMaterial(TexturedMaterial("Unused", "unused.tga"));
    model.visuals.push_back(box);
    WriteBytes("box.tesk", model.Bytes());
    AddPictures(model, "");

    TeskFile loader;
    loader.Load(&device, "box.tesk", &root, nullptr);
    // The device still knows this bitmap, so the texture was created during the load and released
    // when its material was dropped, not skipped from the start.
    EXPECT_TRUE(device.FindBitmap("unused.tga")->Freed());
    EXPECT_FALSE(device.FindBitmap("used.tga")->Freed());
    // GetMaterials returns a new array that ends with a null pointer. The caller frees the array
    // with delete[] but not the materials in it, which the mesh still uses.
    qMaterial** materials = Visuals(root)[0]->mesh->GetMaterials();
    ASSERT_NE(materials, nullptr);
    EXPECT_STREQ(materials[0]->name, "Used");
    EXPECT_EQ(materials[1], nullptr);
    delete[] materials;
}

TEST_F(ModelTest, NamesThatFillTheirFieldAreCutToFitIt)
{
    ModelFile model;
    model.visuals.push_back(BoxModel("Box", {1, 1, 1}, TexturedMaterial("Wood", "wood.tga")));
    std::vector<uint8_t> bytes = model.Bytes();
    // LayoutOf gives the byte offsets of each visual within Bytes(), so the fields can be
    // overwritten in place: the visual's name is at start, the material's at firstMaterial.
    const ModelVisualLayout at = LayoutOf(model)[0];
    // Fills the field to its last byte and leaves no terminator. The loader must end the string
    // itself, which leaves kModelTextSize - 1 characters.
    std::memset(&bytes[at.start], 'x', kModelTextSize);
    std::memset(&bytes[at.firstMaterial], 'm', kModelTextSize);
    WriteBytes("box.tesk", bytes);
    AddPictures(model, "");

    TeskFile loader;
    loader.Load(&device, "box.tesk", &root, nullptr);
    ASSERT_EQ(root.GetChildCount(), 1);
    qVisual* visual = Visuals(root)[0];
    EXPECT_EQ(std::string(visual->name), std::string(kModelTextSize - 1, 'x'));
    EXPECT_EQ(std::string(visual->mesh->GetPrimitive(0)->material->name), std::string(kModelTextSize - 1, 'm'));
}

#if defined(TESK_DRIVER_1_31)
TEST_F(ModelTest, TextureSearchTriesCallerModelAndSharedFoldersInOrder)
{
    struct Case
    {
        std::vector<std::string> onDisk;
        const char* textureName;
        const char* expected;
    };
    // The first three rows take away one folder at a time, which shows the order: the caller's
    // folder, the model's, then SharedTextureDir. The last two show that a backslash in a name
    // works as a folder separator, and that letter case is ignored while the path used is the one
    // spelled on disk.
    const Case cases[] = {
        {{"tex/bark.tga", "models/bark.tga", "shared/bark.tga"}, "bark.tga", "tex/bark.tga"},
        {{"models/bark.tga", "shared/bark.tga"}, "bark.tga", "models/bark.tga"},
        {{"shared/bark.tga"}, "bark.tga", "shared/bark.tga"},
        {{"models/sub/bark.tga"}, "sub\\bark.tga", "models/sub/bark.tga"},
        {{"models/Sub/Bark.TGA"}, "sub\\bark.tga", "models/Sub/Bark.TGA"},
    };
    SharedTextureDir = "shared/";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // Files from the previous case would be found first. The device's picture table is not
        // cleared, so what is on disk decides the outcome, not what the device could load.
        std::filesystem::remove_all("tex");
        std::filesystem::remove_all("models");
        std::filesystem::remove_all("shared");
        for (const std::string& path : c.onDisk)
            AddPicture(path);
        ModelFile model;
        model.visuals.push_back(BoxModel("Tree", {1, 1, 1}, TexturedMaterial("Bark", c.textureName)));
        WriteBytes("models/tree.tesk", model.Bytes());
        device.log.Clear();

        TeskFile loader;
        loader.Load(&device, "models/tree.tesk", &root, "tex/");
        // Exactly one Load is expected: folders without the file are passed over without asking
        // the device.
        EXPECT_EQ(LoadedPaths(), std::vector<std::string>{c.expected});
        FreeChildren(root);
    }
}

TEST_F(ModelTest, TextureFoundNowhereFailsWithTheLastFoldersPath)
{
    SharedTextureDir = "shared/";
    ModelFile model;
    model.visuals.push_back(BoxModel("Tree", {1, 1, 1}, TexturedMaterial("Bark", "bark.tga")));
    WriteBytes("models/tree.tesk", model.Bytes());
    TeskFile loader;
    try
    {
        loader.Load(&device, "models/tree.tesk", &root, nullptr);
        // FAIL leaves the test at once, so the checks after the catch run only when the load
        // threw.
        FAIL() << "loaded";
    }
    catch (const TeskError& error)
    {
        // When no folder has the file, the loader still tries the last candidate, so the message
        // names the shared folder and carries the device's own reason.
        EXPECT_STREQ(error.text, "Error loading texture shared/bark.tga : Can't open shared/bark.tga");
    }
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_EQ(LiveTextures(), 0);
}
#else
TEST_F(ModelTest, GameBuildFormsTexturePathsFromOneFolderWithoutSearching)
{
    // The shared folder is set and holds the picture, yet no shared/ path may appear in the list
    // of loads at the end.
    SharedTextureDir = "shared/";
    AddPicture("models/bark.tga");
    AddPicture("shared/bark.tga");
    AddPicture("tex/bark.tga");
    ModelFile model;
    model.visuals.push_back(BoxModel("Tree", {1, 1, 1}, TexturedMaterial("Bark", "bark.tga")));
    WriteBytes("models/tree.tesk", model.Bytes());

    TeskFile loader;
    loader.Load(&device, "models/tree.tesk", &root, nullptr);
    // A texture folder from the caller replaces the model's folder; without one, as in the load
    // before, the model's folder is used.
    loader.Load(&device, "models/tree.tesk", &root, "tex/");
    try
    {
        loader.Load(&device, "models/tree.tesk", &root, "elsewhere/");
        FAIL() << "loaded";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.text, "Error loading texture elsewhere/bark.tga : Can't open elsewhere/bark.tga");
    }
    // The failed load is in the list too, since the path is handed to the device without a check
    // that the file exists.
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{"models/bark.tga", "tex/bark.tga", "elsewhere/bark.tga"}));
}
#endif

TEST_F(ModelTest, LoadsFromMemoryAndFromAnArchive)
{
    const ModelFile model = TwoVisuals();
    const std::vector<uint8_t> bytes = model.Bytes();
    AddPictures(model, "objects/");

    TeskFile loader;
    // No file has been written at this path. It serves to find the folder of the textures, here
    // objects/.
    loader.LoadFromMemory(&device, bytes.data(), bytes.size(), "objects/two.tesk", &root, nullptr);
    ASSERT_EQ(root.GetChildCount(), 2);
    EXPECT_STREQ(Visuals(root)[1]->userText, "hello");
    EXPECT_EQ(LoadedPaths().front(), "objects/planks.tga");

    ZipWriter archive;
    archive.Add("two.tesk", std::string(bytes.begin(), bytes.end()));
    // The archive lies beside the objects folder and has the same base name, so objects/two.tesk
    // is found as the entry two.tesk inside it.
    ASSERT_TRUE(archive.Save("objects.za"));
    qFrame fromArchive;
    loader.Load(&device, "objects/two.tesk", &fromArchive, nullptr);
    ASSERT_EQ(fromArchive.GetChildCount(), 2);
    // Six sides of two triangles each, one primitive per triangle.
    EXPECT_EQ(Visuals(fromArchive)[1]->mesh->primitiveCount, 12);
    FreeChildren(fromArchive);
}

TEST_F(ModelTest, BrokenFilesAreRefusedWithoutLeaks)
{
    // Three visuals; the middle one is damaged by each case.
    ModelFile model;
    model.visuals.push_back(BoxModel("First", {1, 1, 1}, TexturedMaterial("A", "a.tga")));
    // The middle visual shares a.tga with the first, which is attached by the time the damage is
    // met, so releasing the half-read visual must leave the first one's reference alone.
    ModelVisual middle = BoxModel("Middle", {1, 1, 1}, TexturedMaterial("B", "b.tga", "a.tga"));
    middle.userText = "text";
    middle.faces[2].material = middle.AddMaterial(TexturedMaterial("C", "c.tga"));
    model.visuals.push_back(middle);
    model.visuals.push_back(BoxModel("Last", {1, 1, 1}, TexturedMaterial("D", "d.tga")));
    const std::vector<uint8_t> good = model.Bytes();
    const ModelVisualLayout at = LayoutOf(model)[1];

    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* message;
        int attached; // visuals left under the parent
    };
    // A box has 12 faces, so the last is number 11. The material index lies 96 bytes into a face,
    // behind three corners of 32 bytes: position 12, color 4 and two uv pairs of 8.
    const size_t lastFace = at.firstFace + 11 * kModelFaceSize;
    // The version is at byte 0 and the visual count at byte 4. Visuals read in full before the
    // damage stay attached: none for a bad header, one for damage in the middle visual, three when
    // only the count is too high. The version is compared exactly: 1.0999999f is a different float
    // from 1.1f, though both print as 1.100.
    const Case cases[] = {
        {"version", [](auto& b) { PutFloat(b, 0, 1.0999999f); }, "Incorrect Tesk version: m.tesk, 1.100 expected 1.100",
         0},
        {"empty file", [](auto& b) { b.clear(); }, "Can't load m.tesk: the file ends inside the version", 0},
        {"cut in the header", [](auto& b) { b.resize(6); }, "Can't load m.tesk: the file ends inside the number", 0},
        {"negative visual count", [](auto& b) { Put32(b, 4, 0xFFFFFFFF); },
         "Can't load m.tesk: the number of visuals is negative (-1)", 0},
        {"more visuals than stored", [](auto& b) { Put32(b, 4, 1000); },
         "Can't load m.tesk: the file ends inside a visual's name", 3},
        {"cut in the name", [&](auto& b) { b.resize(at.start + 10); }, "the file ends inside a visual's name", 1},
        {"negative user text length", [&](auto& b) { Put32(b, at.userTextLength, 0xFFFFFFFF); },
         "Can't load m.tesk: visual 1 has a negative user text length (-1)", 1},
        {"oversized user text length", [&](auto& b) { Put32(b, at.userTextLength, 0x7FFFFFFF); },
         "the file ends inside a visual's user text", 1},
        {"negative material count", [&](auto& b) { Put32(b, at.materialCount, 0x80000000); },
         "visual 1 has a negative material count (-2147483648)", 1},
        {"oversized material count", [&](auto& b) { Put32(b, at.materialCount, 0x7FFFFFFF); },
         "the file ends inside a visual's materials", 1},
        {"negative face count", [&](auto& b) { Put32(b, at.faceCount, 0xFFFFFFFE); },
         "visual 1 has a negative face count (-2)", 1},
        {"oversized face count", [&](auto& b) { Put32(b, at.faceCount, 0x7FFFFFFF); },
         "the file ends inside a visual's faces", 1},
        {"face count past the visual",
         [&](auto& b)
         {
             // Cutting the file after the middle visual is needed here, because otherwise the
             // bytes of the last visual would be read as the thirteenth face.
             b.resize(at.end);
             Put32(b, at.faceCount, 13);
         },
         "the file ends inside a visual's faces", 1},
        {"material index too large", [&](auto& b) { Put32(b, lastFace + 96, 2); },
         "Can't load m.tesk: face 11 of visual 1 uses material 2, but the visual has 2", 1},
        {"negative material index", [&](auto& b) { Put32(b, at.firstFace + 96, 0xFFFFFFFF); },
         "face 0 of visual 1 uses material -1, but the visual has 2", 1},
        {"cut in the last face", [&](auto& b) { b.resize(at.end - 1); }, "the file ends inside a visual's faces", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case damages its own copy, so faults do not add up.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        WriteBytes("m.tesk", bytes);
        AddPictures(model, "");
        // Both entry points must refuse the same bytes with the same message and leave the same
        // state behind.
        for (bool fromMemory : {false, true})
        {
            TeskFile loader;
            try
            {
                if (fromMemory)
                    loader.LoadFromMemory(&device, bytes.data(), bytes.size(), "m.tesk", &root, nullptr);
                else
                    loader.Load(&device, "m.tesk", &root, nullptr);
                // Unlike FAIL, this records the failure and carries on, so the children are still
                // freed and the other cases still run.
                ADD_FAILURE() << "loaded";
            }
            catch (const TeskError& error)
            {
                EXPECT_THAT(std::string(error.text), HasSubstr(c.message));
            }
            EXPECT_EQ(loader.materials.count, 0);
            EXPECT_EQ(root.GetChildCount(), c.attached);
            // The attached visuals rightly hold textures, so they go first. Whatever is still
            // alive after that was leaked by the visual that failed.
            FreeChildren(root);
            EXPECT_EQ(LiveTextures(), 0);
#if defined(TESK_DRIVER_1_31)
            EXPECT_EQ(LivePrimitives(), 0);
#endif
        }
    }
}

TEST_F(ModelTest, MissingModelAndFailingTexturesAreReported)
{
    TeskFile loader;
    try
    {
        loader.Load(&device, "nowhere.tesk", &root, nullptr);
        ADD_FAILURE() << "loaded";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.text, "Can't find file nowhere.tesk");
    }

    // A reformat that fails names the texture; what the material held is released.
    class FailingReformat : public RecordingDevice
    {
    public:
        void CreateTexture(qBitmap** out) override
        {
            RecordingDevice::CreateTexture(out);
            // Loading still works on this device; only a later Reformat fails, and it does so for
            // each bitmap it creates.
            static_cast<RecordingBitmap*>(*out)->reformatStatus = -1;
        }
    } failing;
    ModelFile model;
    model.visuals.push_back(BoxModel("Box", {1, 1, 1}, TexturedMaterial("M", "plain.tga", "rgb.tga")));
    WriteBytes("box.tesk", model.Bytes());
    // RGB565 needs no reformat, so the first texture succeeds. The RGB24 one then fails while the
    // material already holds the first.
    AddPicture("plain.tga", kFormatRGB565);
    AddPicture("rgb.tga", kFormatRGB24);
    // Pictures were added to the fixture's device, so the second device needs a copy, taken after
    // both are in place.
    failing.files = device.files;
    try
    {
        loader.Load(&failing, "box.tesk", &root, nullptr);
        ADD_FAILURE() << "loaded";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.text, "Error reformatting texture rgb.tga : Reformat failed");
    }
    // LiveTextures counts the fixture's device only, so this device's bitmaps are checked one by
    // one.
    for (const auto& bitmap : failing.bitmaps)
        EXPECT_TRUE(bitmap->Freed()) << bitmap->Label();
    EXPECT_EQ(root.GetChildCount(), 0);
}
