/*
 * Loads written octree objects through qOctMesh and checks what the load leaves behind:
 * primitives, materials, lightmaps, bounds, and the error text when a file is bad. Tests build an
 * OctFile in memory, save it to the fixture's scratch folder and load it on the recording device,
 * whose bitmaps and call log then serve as evidence. The damage tests take the bytes of a good
 * file, patch or cut them, and compare the thrown message with the expected one. Texture lookup
 * and some messages differ with TESK_DRIVER_1_31, so those expectations are chosen at compile
 * time.
 */
#include "OctreeFixture.h"

#include "model/OctMap.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // Stream buffer iterators copy raw bytes, so whitespace values inside the binary data are not
    // skipped. A file that can't be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the caller loads the path. Opening it also truncates an older file of that name.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites four bytes, lowest first, so 6 becomes 06 00 00 00. The cast to unsigned makes -1
// come out as four FF bytes. The vector must already reach to at + 4, as nothing here grows it.
void Put32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes[at + static_cast<size_t>(shift / 8)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift);
}

int32_t PrimitiveType(const qMesh& mesh, int32_t k)
{
    return mesh.GetPrimitive(k)->type;
}

// Null becomes "none", so a missing bitmap shows up as a readable mismatch and not as a crash in
// the test.
std::string NameOf(qBitmap* bitmap)
{
    return bitmap != nullptr ? bitmap->GetName() : "none";
}

TEST_F(OctreeTest, FacesBecomeFansWithTheirMaterialsAndLightmaps)
{
    const std::string path = Write(TwoSquares());
    auto mesh = Load(path);

    ASSERT_EQ(mesh->primitiveCount, 2);
    EXPECT_EQ(mesh->meshKind, qMesh::kOctreeMesh);
    // Loading alone builds no tree; that takes a separate BuildOctree call.
    EXPECT_EQ(mesh->root, nullptr);
    for (int32_t k = 0; k < 2; ++k)
    {
        EXPECT_EQ(PrimitiveType(*mesh, k), kTriangleFan);
        const std::vector<MeshVertex> v = VerticesOf(*mesh, k);
        ASSERT_EQ(v.size(), 4u);
        const float z = k == 0 ? 2.0f : 4.0f;
        // AddQuad was given only the first three corners. The fourth is first + third - second:
        // (-1,1) + (1,-1) - (1,1) = (-1,-1).
        const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(v[i].position[0], corners[i][0]);
            EXPECT_FLOAT_EQ(v[i].position[1], corners[i][1]);
            EXPECT_FLOAT_EQ(v[i].position[2], z);
            EXPECT_FLOAT_EQ(v[i].normal[2], -1.0f);
            EXPECT_FLOAT_EQ(v[i].uv0[0], uv[i][0]);
            EXPECT_FLOAT_EQ(v[i].uv0[1], uv[i][1]);
            EXPECT_FLOAT_EQ(v[i].uv1[0], uv[i][0]);
            EXPECT_FLOAT_EQ(v[i].uv1[1], uv[i][1]);
        }
    }
    EXPECT_STREQ(mesh->GetPrimitive(0)->material->name, "stone");
    EXPECT_STREQ(mesh->GetPrimitive(1)->material->name, "wood");
    EXPECT_EQ(NameOf(mesh->GetPrimitive(0)->material->texture), folder + "stone.tga");
    EXPECT_EQ(mesh->bounds.min, Vector3(-1, -1, 2));
    EXPECT_EQ(mesh->bounds.max, Vector3(1, 1, 4));

    // Lightmaps: the last one made heads the list, and each face finds its own.
    ASSERT_EQ(mesh->lightmaps.count, 2);
    EXPECT_EQ(NameOf(mesh->lightmaps.head->item), path + "lightmap1");
    // Indexed by the file's lightmap number, giving its place in the list. Each new lightmap goes
    // in at the head, so with two of them number 0 ends at position 1 and number 1 at position 0.
    EXPECT_EQ(mesh->lightmapPosition, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(NameOf(mesh->LightmapOf(0)), path + "lightmap0");
    EXPECT_EQ(NameOf(mesh->LightmapOf(1)), path + "lightmap1");
    std::vector<std::vector<std::string>> made;
    for (const RecordedCall& call : device.log.calls)
        if (call.name == "CreateFromBitmap")
            made.push_back(call.args);
    EXPECT_EQ(made, (std::vector<std::vector<std::string>>{{path + "lightmap0", "tempbmp", "4", "48"},
                                                           {path + "lightmap1", "tempbmp", "4", "48"}}));

    // Each lightmap passed through a 24-bit scratch bitmap holding the file's pixels, then released.
    std::vector<const RecordingBitmap*> scratch;
    // Both scratch bitmaps bear the same name, so only their order in the device's list tells
    // which lightmap they carried.
    for (const auto& bitmap : device.bitmaps)
        if (bitmap->name == "tempbmp")
            scratch.push_back(bitmap.get());
    ASSERT_EQ(scratch.size(), 2u);
    EXPECT_EQ(scratch[0]->format, kFormatRGB24);
    EXPECT_EQ(scratch[0]->pixels, OctWriterLightmap::Solid(kNearShade).pixels);
    EXPECT_EQ(scratch[1]->pixels, OctWriterLightmap::Solid(kFarShade).pixels);
    EXPECT_TRUE(scratch[0]->Freed() && scratch[1]->Freed());

    // The material no face uses is gone with its texture.
    EXPECT_TRUE(device.FindBitmap(folder + "unused.tga")->Freed());
    EXPECT_FALSE(device.FindBitmap(folder + "stone.tga")->Freed());

    // The mesh has to go before the check, since it holds its textures and lightmaps until it is
    // destroyed.
    mesh.reset();
    ExpectAllReleased();
}

TEST_F(OctreeTest, FilePositionsAreEighthsAndNormalsAreMadeUnitLength)
{
    OctFile file;
    file.materials = {"stone"};
    // Raw file units, eight to one engine unit: (8, 16, -24) must load as (1, 2, -3).
    file.vertices = {{{0, 0}, {0, 0}, {8, 16, -24}}, {{0, 0}, {0, 0}, {16, 16, -24}}, {{0, 0}, {0, 0}, {16, 0, -24}}};
    OctWriterFace face;
    face.vertexCount = 3;
    face.normal = {0, 0, -5};
    face.lightmap = -1;
    file.faces = {face, face};
    // Scaling this to unit length would divide by zero. A NaN from that would fail the comparison
    // with 0 below.
    file.faces[1].normal = {0, 0, 0};
    auto mesh = Load(Write(file));

    const std::vector<MeshVertex> v = VerticesOf(*mesh, 0);
    EXPECT_FLOAT_EQ(v[0].position[0], 1.0f);
    EXPECT_FLOAT_EQ(v[0].position[1], 2.0f);
    EXPECT_FLOAT_EQ(v[0].position[2], -3.0f);
    EXPECT_FLOAT_EQ(v[0].normal[2], -1.0f);
    EXPECT_FLOAT_EQ(VerticesOf(*mesh, 1)[0].normal[2], 0.0f); // a zero normal stays zero
    EXPECT_EQ(mesh->LightmapOf(0), nullptr);
}

struct FormatCase
{
    int32_t loaded;
    int32_t kept; //!< the texture's format after the load
    int32_t srcBlend;
    int32_t dstBlend;
};

// One object file serves all rows; only the format the device reports for stone.tga changes. In
// the table, the formats with an alpha channel in their name get the blend pair 5 and 6, and the
// others, the unnamed 9 included, get 2 and 1.
TEST_F(OctreeTest, TextureFormatsAreKeptOrConvertedAndAlphaBlends)
{
    const FormatCase cases[] = {
        {kFormatRGB24, kFormatRGB565, 2, 1},
        {kFormatXRGB32, kFormatRGB565, 2, 1},
        {kFormatARGB32, kFormatARGB4444, 5, 6},
        {kFormatARGB1555, kFormatARGB1555, 5, 6},
        {kFormatARGB4444, kFormatARGB4444, 5, 6},
        {kFormatA8, kFormatA8, 5, 6},
        {kFormatRGB565, kFormatRGB565, 2, 1},
        {kFormatXRGB1555, kFormatXRGB1555, 2, 1},
        {9, 9, 2, 1},
        {kFormatBC1, kFormatBC1, 2, 1},
        {kFormatBC3, kFormatBC3, 2, 1},
    };
    OctFile file = TwoSquares();
    const std::string path = Write(file);
    for (const FormatCase& c : cases)
    {
        device.files[folder + "stone.tga"].format = c.loaded;
        device.log.Clear();
        auto mesh = Load(path);
        const qMaterial* material = mesh->GetPrimitive(0)->material;
        EXPECT_EQ(material->texture->GetFormat(), c.kept) << "loaded as " << c.loaded;
        int reformats = 0;
        // Filtering by object matters because wood.tga stays 24-bit in every round and is
        // converted too.
        for (const RecordedCall& call : device.log.calls)
            reformats += call.name == "Reformat" && call.object == folder + "stone.tga";
        EXPECT_EQ(reformats, c.kept != c.loaded ? 1 : 0) << "loaded as " << c.loaded;
        EXPECT_EQ(material->srcBlend, c.srcBlend) << "loaded as " << c.loaded;
        EXPECT_EQ(material->dstBlend, c.dstBlend) << "loaded as " << c.loaded;
    }
}

TEST_F(OctreeTest, ObjectWithoutLightmapsDrawsItsTexturesAlone)
{
    OctFile file = TwoSquares();
    // The faces still name lightmaps 0 and 1. With none in the file, these indices must neither
    // fail the load nor bind a second texture.
    file.lightmaps.clear();
    auto mesh = Load(Write(file));
    EXPECT_EQ(mesh->lightmaps.count, 0);
    mesh->Render(&device);
    EXPECT_EQ(device.drawnLightmaps, (std::vector<std::string>{"", ""}));
}

#if defined(TESK_DRIVER_1_31)
struct FolderCase
{
    const char* name;
    std::vector<std::string> present; //!< folders (of "arg/", "oct/", "shared/") holding the texture
    std::string chosen;
};

// Each row takes away the folder that won the row before, so the choice has to fall through to the
// next one.
TEST_F(OctreeTest, TexturesAreLookedForInTheGivenThenTheFilesThenTheSharedFolder)
{
    const FolderCase cases[] = {
        {"in all three", {"arg/", "oct/", "shared/"}, "arg/"},
        {"beside the file and shared", {"oct/", "shared/"}, "oct/"},
        {"only shared", {"shared/"}, "shared/"},
    };
    for (const FolderCase& c : cases)
    {
        // Folders and device entries of the previous row must both go, or a texture left there
        // would still be found.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "oct");
        device.files.clear();
        OctFile file;
        file.materials = {"stone"};
        file.AddQuad({-1, 1, 2}, {1, 1, 2}, {1, -1, 2}, 0, -1);
        ASSERT_TRUE(file.Save(folder + "oct/object.oct"));
        for (const std::string& where : c.present)
            AddTexture(folder + where + "stone.tga");
        SharedTextureDir = folder + "shared/";

        auto mesh = Load(folder + "oct/object.oct", (folder + "arg/").c_str());
        EXPECT_EQ(NameOf(mesh->GetPrimitive(0)->material->texture), folder + c.chosen + "stone.tga") << c.name;
    }

    // Found nowhere: the last folder's path is the one tried.
    device.files.clear();
    std::filesystem::remove_all(folder + "shared");
    // rfind with position 0 matches only at the start, so this is a prefix test; the reason after
    // the last colon is left open.
    EXPECT_EQ(LoadError(folder + "oct/object.oct").rfind("Error loading texture: " + folder + "shared/stone.tga: ", 0),
              0u);
}
#else
TEST_F(OctreeTest, TexturesComeFromOneFolderWithoutProbing)
{
    OctFile file;
    file.materials = {"stone"};
    file.AddQuad({-1, 1, 2}, {1, 1, 2}, {1, -1, 2}, 0, -1);
    const std::string path = folder + "object.oct";
    // Saved directly and not through Write, which would also put stone.tga on disk. Here the
    // texture is known only to the device, so a lookup that probed the disk would not find it.
    ASSERT_TRUE(file.Save(path));
    // The given folder is used with a separator added, whether or not the texture lies there.
    device.files[folder + "tex/stone.tga"] = PictureFile{};
    auto mesh = Load(path, (folder + "tex").c_str());
    EXPECT_EQ(NameOf(mesh->GetPrimitive(0)->material->texture), folder + "tex/stone.tga");
    // "." stands for the file's own folder.
    device.files[folder + "stone.tga"] = PictureFile{};
    // The new mesh is loaded before the assignment destroys the old one, so both exist for a
    // moment.
    mesh = Load(path, ".");
    EXPECT_EQ(NameOf(mesh->GetPrimitive(0)->material->texture), folder + "stone.tga");
}
#endif

struct BrokenCase
{
    const char* name;
    //! Damages the written file's bytes; null leaves no file at all.
    void (*damage)(std::vector<uint8_t>& bytes, size_t faceRecords);
    std::string editorMessage; //!< after the path; "" when the message is the path alone
    // Used without TESK_DRIVER_1_31; empty means that build gives the editor's text as well. In
    // both messages a % stands for the path of the damaged file.
    std::string gameMessage;
};

TEST_F(OctreeTest, BrokenFilesThrowAClearErrorAndKeepNothing)
{
    // The standard object: 8 vertices, faces after them, 3 materials.
    const BrokenCase cases[] = {
        {"missing", nullptr, "Errow while loading %", ""},
        {"empty", [](std::vector<uint8_t>& b, size_t) { b.clear(); }, "Errow while loading %", ""},
        {"one byte short", [](std::vector<uint8_t>& b, size_t) { b.pop_back(); }, "Errow while loading %", ""},
        {"header only", [](std::vector<uint8_t>& b, size_t) { b.resize(20); }, "Errow while loading %", ""},
        {"negative vertex count", [](std::vector<uint8_t>& b, size_t) { Put32(b, 0, -1); }, "Errow while loading %",
         ""},
        {"lightmap count whose size wraps 32 bits",
         [](std::vector<uint8_t>& b, size_t) { Put32(b, 12, 0x40000000 + 2); }, "Errow while loading %", ""},
        {"face past the vertices", [](std::vector<uint8_t>& b, size_t f) { Put32(b, f + 32, 6); },
         "Errow while loading %: face 1 uses vertices 6 to 9, but the file has 8", ""},
        {"face with a negative first vertex", [](std::vector<uint8_t>& b, size_t f) { Put32(b, f, -4); },
         "Errow while loading %: face 0 uses vertices -4 to -1, but the file has 8", ""},
        {"faces that share vertices past the fan limit",
         [](std::vector<uint8_t>& b, size_t)
         {
             // Face records over the first 8 vertices, each face using all of them.
             const int32_t faces = static_cast<int32_t>(OctMap::kMaxFanVertices / 8) + 1;
             // With a limit of 1048576 this makes 131072 + 1 faces of 8 vertices, 1048584 in all,
             // so the last face, number 131072, is the one that crosses it. Each face is valid by
             // itself; only the sum is too large.
             Put32(b, 4, faces);
             Put32(b, 8, 0);
             Put32(b, 12, 0);
             Put32(b, 16, 0);
             b.resize(20 + 8 * 28);
             for (int32_t k = 0; k < faces; ++k)
             {
                 const size_t at = b.size();
                 // Zero filling leaves the first vertex at 0, so every face covers the same 8
                 // vertices and the file stays small for what it claims.
                 b.resize(at + 32 + (k + 1 == faces ? 16 : 0), 0);
                 Put32(b, at + 4, 8);
             }
         },
         "Errow while loading %: faces 0 to 131072 use more than 1048576 vertices together", ""},
        {"material index equal to the count", [](std::vector<uint8_t>& b, size_t f) { Put32(b, f + 32 + 8, 3); },
         "Face 1 ID > Number of Materials (3,3)", "Face ID > Number of Materials"},
        {"negative material index", [](std::vector<uint8_t>& b, size_t f) { Put32(b, f + 8, -1); },
         "Face 0 ID > Number of Materials (-1,3)", "Face ID > Number of Materials"},
    };
    const std::string good = Write(TwoSquares());
    const std::vector<uint8_t> bytes = ReadBytes(good);
    // A 20-byte header, then 8 vertices of 28 bytes, puts face 0 at byte 244. Face records are 32
    // bytes, so face 1 starts at 276 and its material index, 8 bytes in, lies at 284.
    const size_t faceRecords = 20 + 8 * 28;
    for (const BrokenCase& c : cases)
    {
        const std::string path = folder + "broken.oct";
        // Without this the "missing" row could load a file left by another row.
        std::filesystem::remove(path);
        if (c.damage != nullptr)
        {
            std::vector<uint8_t> damaged = bytes;
            c.damage(damaged, faceRecords);
            WriteBytes(path, damaged);
        }

        std::string expected = c.gameMessage.empty() ? c.editorMessage : c.gameMessage;
#if defined(TESK_DRIVER_1_31)
        expected = c.editorMessage;
#endif
        const size_t at = expected.find('%');
        if (at != std::string::npos)
            expected.replace(at, 1, path);
        EXPECT_EQ(LoadError(path), expected) << c.name;
    }
    // Checked once after all rows, so a bitmap or primitive leaked by any of the failed loads is
    // caught here.
    ExpectAllReleased();
}

TEST_F(OctreeTest, MissingTextureThrowsAndReleasesWhatWasMade)
{
    const std::string path = Write(TwoSquares());
    device.files.erase(folder + "wood.tga");
    // Removed from the device and from disk, because one build probes the disk for the texture
    // before asking the device to load it.
    std::filesystem::remove(folder + "wood.tga");
    const std::string message = LoadError(path);
#if defined(TESK_DRIVER_1_31)
    const std::string tried = "wood.tga"; // the shared folder, empty here, is the last one formed
#else
    const std::string tried = folder + "wood.tga";
#endif
    EXPECT_EQ(message.rfind("Error loading texture: " + tried + ": ", 0), 0u) << message;
    ExpectAllReleased();
}
} // namespace
