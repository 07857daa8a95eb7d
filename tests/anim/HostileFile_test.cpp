// Broken and hostile files: a clear error, never a crash.
#include "AnimFixtures.h"

#include "platform/anim/Clip.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
//! The bytes of element i of an accessor of the document.
unsigned char* Element(tinygltf::Model& document, int accessor, size_t i)
{
    // Accessor offsets count from the start of the buffer view, and view offsets from the start of
    // the buffer, so both are added. The element must lie in buffer 0, packed without a stride.
    // The pointer is good only until that buffer grows.
    const tinygltf::Accessor& a = document.accessors[static_cast<size_t>(accessor)];
    const tinygltf::BufferView& view = document.bufferViews[static_cast<size_t>(a.bufferView)];
    // Four floats make 4 * 4 = 16 bytes, for example, so element 5 starts 80 bytes into its
    // accessor.
    const size_t size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
                        static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
    return document.buffers[0].data.data() + view.byteOffset + a.byteOffset + i * size;
}

int Attribute(const tinygltf::Model& document, const char* name)
{
    // Returns the accessor's index, which Element takes. A name the first primitive lacks throws
    // from at() instead of quietly giving accessor 0.
    return document.meshes[0].primitives[0].attributes.at(name);
}

//! A PNG signature and header claiming the given size, and nothing more.
std::vector<unsigned char> PngHeader(uint32_t width, uint32_t height)
{
    // The 8 signature bytes, then the first chunk's length of 13, high byte first, and its type.
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG numbers are big-endian: 5000 becomes 0, 0, 0x13, 0x88.
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<unsigned char>(value >> shift));
    // Bit depth 8 and colour type 6 (RGBA), then zeros for compression, filter and interlace. The
    // last four zeros stand where the checksum belongs and are not computed. The whole comes to 33
    // bytes.
    png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return png;
}

//! A glTF binary of the JSON text alone.
std::vector<uint8_t> GlbOfJson(std::string json)
{
    // A GLB chunk must fill whole 4-byte words, and the format pads JSON with spaces, which leave
    // its meaning alone.
    while (json.size() % 4)
        json += ' ';
    // The magic, then version 2 as a little-endian word.
    std::vector<uint8_t> bytes = {'g', 'l', 'T', 'F', 2, 0, 0, 0};
    auto word = [&](size_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    };
    // The total length counts the 12-byte file header and the 8-byte chunk header; the chunk's own
    // length counts the padded text alone.
    word(20 + json.size());
    word(json.size());
    bytes.insert(bytes.end(), {'J', 'S', 'O', 'N'});
    bytes.insert(bytes.end(), json.begin(), json.end());
    return bytes;
}
} // namespace

TEST(AnimHostileFile, BrokenDocumentsAreRefusedWithAReason)
{
    // Each case damages one thing in a document that otherwise loads, and names a piece of the
    // message it must produce.
    struct Case
    {
        const char* what;
        std::function<void(tinygltf::Model&)> breakIt;
        const char* reason;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"an accessor past its buffer",
         [](tinygltf::Model& d) { d.accessors[static_cast<size_t>(Attribute(d, "NORMAL"))].count += 1000; },
         "past the end of its buffer"},
        {"an accessor with an offset past its view",
         [](tinygltf::Model& d) { d.accessors[static_cast<size_t>(Attribute(d, "POSITION"))].byteOffset = 1u << 30; },
         "past the end of its buffer"},
        {"a buffer view past its buffer",
         [](tinygltf::Model& d)
         {
             // Only the view grows, by 1 MiB; the accessor inside it still fits. The view's own
             // range therefore has to be checked too, not just that of the elements read.
             d.bufferViews[static_cast<size_t>(d.accessors[static_cast<size_t>(Attribute(d, "WEIGHTS_0"))].bufferView)]
                 .byteLength += 1u << 20;
         },
         "past the end of its buffer"},
        {"a huge element count",
         [](tinygltf::Model& d) {
             // Multiplied by an element size above 2 bytes, this count no longer fits in size_t. A
             // range check that simply multiplied and compared could be misled by the wrapped
             // product.
             d.accessors[static_cast<size_t>(Attribute(d, "TEXCOORD_0"))].count =
                 std::numeric_limits<size_t>::max() / 2;
         },
         "past the end of its buffer"},
        {"a missing accessor", [](tinygltf::Model& d) { d.meshes[0].primitives[0].attributes["NORMAL"] = 9999; },
         "missing accessor"},
        {"joints past the skin", [](tinygltf::Model& d) { Element(d, Attribute(d, "JOINTS_0"), 3)[0] = 200; },
         "names joint 200 past the 25 of its skin"},
        {"a NaN weight", [nan](tinygltf::Model& d) { std::memcpy(Element(d, Attribute(d, "WEIGHTS_0"), 5), &nan, 4); },
         "vertex 5 has a weight that is not a number"},
        {"a vertex without weight",
         [](tinygltf::Model& d) { std::memset(Element(d, Attribute(d, "WEIGHTS_0"), 2), 0, 16); },
         "vertex 2 has no weight"},
        {"an index past the vertices",
         [](tinygltf::Model& d)
         {
             // With 24 vertices the valid indices run from 0 to 23, so 24 is the first bad one. It
             // is written as two bytes because the fixture's indices are 16-bit.
             const uint16_t index = 24;
             std::memcpy(Element(d, d.meshes[0].primitives[0].indices, 7), &index, 2);
         },
         "index 24 lies past its 24 vertices"},
        {"a NaN position", [nan](tinygltf::Model& d) { std::memcpy(Element(d, Attribute(d, "POSITION"), 0), &nan, 4); },
         "not a finite number"},
        {"indices that are not whole triangles",
         [](tinygltf::Model& d) { d.accessors[static_cast<size_t>(d.meshes[0].primitives[0].indices)].count = 35; },
         "not whole triangles"},
        {"lines instead of triangles", [](tinygltf::Model& d) { d.meshes[0].primitives[0].mode = TINYGLTF_MODE_LINE; },
         "not a triangle list"},
        {"a loop in the hierarchy", [](tinygltf::Model& d) { d.nodes[1].children.push_back(0); }, "loop"},
        {"a node with two parents", [](tinygltf::Model& d) { d.nodes[0].children.push_back(2); }, "two parents"},
        {"a missing child", [](tinygltf::Model& d) { d.nodes[0].children.push_back(5000); }, "missing child"},
        {"a missing skin", [](tinygltf::Model& d) { d.nodes.back().skin = 7; }, "missing skin"},
        {"a missing joint node", [](tinygltf::Model& d) { d.skins[0].joints[4] = -3; }, "missing joint node"},
        {"too few inverse bind matrices",
         [](tinygltf::Model& d) { d.accessors[static_cast<size_t>(d.skins[0].inverseBindMatrices)].count = 3; },
         "fewer inverse bind matrices"},
        {"a missing material", [](tinygltf::Model& d) { d.meshes[0].primitives[0].material = 12; }, "missing material"},
        {"a missing texture",
         [](tinygltf::Model& d) { d.materials[0].pbrMetallicRoughness.baseColorTexture.index = 4; }, "missing texture"},
        {"a huge picture",
         [](tinygltf::Model& d)
         {
             // The header claims 25 million pixels with no data behind them, so the expected
             // message must come from the size it states, not from a failed decode.
             const std::vector<unsigned char> png = PngHeader(5000, 5000);
             tinygltf::BufferView& view = d.bufferViews[static_cast<size_t>(d.images[0].bufferView)];
             // The offset is taken before the insert, while the buffer's size still marks where
             // the new bytes will begin. Appending leaves the other views' data in place.
             view.byteOffset = d.buffers[0].data.size();
             view.byteLength = png.size();
             d.buffers[0].data.insert(d.buffers[0].data.end(), png.begin(), png.end());
         },
         "5000 by 5000 pixels; at most 4096"},
        {"a picture that does not decode",
         [](tinygltf::Model& d)
         {
             // A size of 8 by 8 is well within the limit, so this case gets past the size check
             // and fails for want of pixel data.
             const std::vector<unsigned char> png = PngHeader(8, 8);
             tinygltf::BufferView& view = d.bufferViews[static_cast<size_t>(d.images[0].bufferView)];
             // Overwrites the start of the embedded picture, which must be at least the header's
             // 33 bytes long or the data after it would be damaged too.
             std::memcpy(d.buffers[0].data.data() + view.byteOffset, png.data(), png.size());
             // Without this, the rest of the old picture would still count as part of the file.
             view.byteLength = png.size();
         },
         "does not decode"},
        {"a picture past its buffer",
         [](tinygltf::Model& d) { d.bufferViews[static_cast<size_t>(d.images[0].bufferView)].byteOffset = 1u << 28; },
         "picture 0 lies past the end of its buffer"},
        {"key times going back",
         [](tinygltf::Model& d)
         {
             // Written over the first of five key times, it must be later than the second for the
             // order to break.
             const float late = 0.9f;
             std::memcpy(Element(d, d.animations[0].samplers[0].input, 0), &late, 4);
         },
         "key times that go back"},
        {"a NaN key value",
         [nan](tinygltf::Model& d) { std::memcpy(Element(d, d.animations[0].samplers[1].output, 2), &nan, 4); },
         "not a finite number"},
        {"too few values for the key times",
         [](tinygltf::Model& d) { d.accessors[static_cast<size_t>(d.animations[0].samplers[0].output)].count = 4; },
         "5 key times for 4 values"},
        {"an unknown interpolation", [](tinygltf::Model& d) { d.animations[0].samplers[0].interpolation = "SMOOTH"; },
         "unknown interpolation"},
        {"a channel aimed at a missing node", [](tinygltf::Model& d) { d.animations[0].channels[0].target_node = 999; },
         "missing node or sampler"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built anew for each case, since breakIt edits it in place and damage must not carry
        // over.
        tinygltf::Model document = BuildGltf(BipedCharacter());
        c.breakIt(document);
        // The damage goes in before saving, so the reader meets it as bytes, just as it would in a
        // file.
        const std::vector<uint8_t> bytes = SaveGlb(document);
        std::string error;
        EXPECT_FALSE(anim::Model::FromBytes(bytes.data(), bytes.size(), error));
        // A substring is enough, so the text around the reason can change. A document refused for
        // some other reason still fails here.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AnimHostileFile, ClipsAreCheckedAsModelsAre)
{
    tinygltf::Model document = BuildGltf(BipedCharacter());
    // Damages the key times of the third sampler only. The clip reader has to find this by its own
    // range check, with the same wording as the model reader.
    document.accessors[static_cast<size_t>(document.animations[0].samplers[2].input)].count = 1u << 30;
    const std::vector<uint8_t> bytes = SaveGlb(document);
    std::string error;
    EXPECT_FALSE(anim::Clip::FromBytes(bytes.data(), bytes.size(), error));
    EXPECT_NE(error.find("past the end of its buffer"), std::string::npos) << error;
}

TEST(AnimHostileFile, AGroupPastSixteenBitIndicesIsRefused)
{
    // 65,536 vertices cannot all be reached by 16-bit indices.
    for (size_t vertices : {size_t{65535}, size_t{65536}})
    {
        // The smallest document that still gives a group: one buffer, one view, one position
        // accessor, one mesh and one node. There are no indices, so the vertices are used in
        // order, three to a triangle.
        tinygltf::Model document;
        document.buffers.resize(1);
        // Twelve bytes hold the three floats of a position.
        document.buffers[0].data.assign(vertices * 12, 0);
        document.bufferViews.resize(1);
        document.bufferViews[0].buffer = 0;
        document.bufferViews[0].byteLength = vertices * 12;
        tinygltf::Accessor positions;
        positions.bufferView = 0;
        positions.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        positions.type = TINYGLTF_TYPE_VEC3;
        positions.count = vertices - vertices % 3;
        // glTF requires bounds on position accessors; with every vertex at the origin both are
        // zero.
        positions.minValues = positions.maxValues = {0, 0, 0};
        document.accessors.push_back(positions);
        document.meshes.resize(1);
        document.meshes[0].primitives.resize(1);
        document.meshes[0].primitives[0].mode = TINYGLTF_MODE_TRIANGLES;
        document.meshes[0].primitives[0].attributes["POSITION"] = 0;
        document.nodes.resize(1);
        document.nodes[0].mesh = 0;
        document.asset.version = "2.0";
        const std::vector<uint8_t> bytes = SaveGlb(document);
        std::string error;
        auto model = anim::Model::FromBytes(bytes.data(), bytes.size(), error);
        if (vertices - vertices % 3 <= anim::kMaxGroupVertices)
            EXPECT_TRUE(model) << error;
        else
            EXPECT_NE(error.find("16-bit indices reach 65535"), std::string::npos) << error;
    }
}

TEST(AnimHostileFile, FilesThatAreNotWholeGlbFilesAreRefused)
{
    const std::vector<uint8_t> whole = WriteCharacter(BipedCharacter());
    // Copies the good file and changes only the total length that its header states, so the bytes
    // themselves stay complete.
    auto withLength = [&](uint32_t length)
    {
        std::vector<uint8_t> bytes = whole;
        // The length is the third word of the header, at bytes 8 to 11, after the magic and the
        // version.
        std::memcpy(bytes.data() + 8, &length, 4);
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> oldVersion = whole;
    // Byte 4 is the low byte of the version word, so this turns version 2 into 1.
    oldVersion[4] = 1;
    const Case cases[] = {
        {"an empty file", {}, "too short for a glTF binary file"},
        {"a text file",
         {'{', '"', 'a', 's', 's', 'e', 't', '"', ':', '{', '}', '}', '\n'},
         "not a glTF 2.0 binary file"},
        {"version 1", oldVersion, "not a glTF 2.0 binary file"},
        {"a truncated file", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)),
         "shorter than its header says"},
        {"a length past the limit", withLength(anim::kMaxFileSize + 1), "impossible length"},
        {"a length of only the header", withLength(12), "impossible length"},
        {"a length shorter than the chunks", withLength(64), "Models/Bad.glb: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // New for each case, so the count of closes below starts from zero.
        MemoryFiles files;
        files.files["Models/Bad.glb"] = c.bytes;
        std::string error;
        // The name asked for ends in .grn while the stored file ends in .glb; the layer swaps the
        // ending before it opens anything.
        EXPECT_FALSE(anim::Model::Open(files.Access(), "Models/Bad.grn", error));
        // The last case looks only for the path at the front of the message, whatever reason
        // follows it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused file must still be closed, and exactly once, or each bad file would leave a
        // handle open.
        EXPECT_EQ(files.closed, 1);
    }
    // Cut anywhere, the bytes alone never load.
    for (size_t size = 0; size < whole.size(); size += 97)
    {
        // Declared inside the loop so that the check for a non-empty error cannot pass on text
        // from an earlier size. Size 0 is tried too, and the full size never is.
        std::string error;
        EXPECT_FALSE(anim::Model::FromBytes(whole.data(), size, error)) << size;
        EXPECT_FALSE(error.empty());
    }
}

TEST(AnimHostileFile, NothingOutsideTheFileIsReadAndNothingTooDeep)
{
    // A buffer kept in another file is an error; a picture kept in another file is only named.
    const std::vector<uint8_t> buffer =
        GlbOfJson(R"({"asset":{"version":"2.0"},"buffers":[{"uri":"../secret.bin","byteLength":4}]})");
    std::string error;
    EXPECT_FALSE(anim::Model::FromBytes(buffer.data(), buffer.size(), error));
    EXPECT_NE(error.find("../secret.bin"), std::string::npos) << error;

    // Nesting deep enough to exhaust a recursive parser's stack.
    const std::vector<uint8_t> deep = GlbOfJson(R"({"asset":{"version":"2.0"},"nodes":[{"extras":)" +
                                                std::string(100000, '[') + std::string(100000, ']') + "}]}");
    EXPECT_FALSE(anim::Model::FromBytes(deep.data(), deep.size(), error));
    // The whole text is compared because error still holds the previous message. A recursive
    // parser would need a stack frame for each of the 100,000 brackets, so the depth has to be
    // limited.
    EXPECT_EQ(error, "the document nests more than 64 levels deep");

    const std::vector<uint8_t> picture =
        GlbOfJson(R"({"asset":{"version":"2.0"},"images":[{"uri":"/etc/passwd"}],"nodes":[{"name":"Bip01"}]})");
    auto model = anim::Model::FromBytes(picture.data(), picture.size(), error);
    // Stops here on failure, since the lines below dereference the model.
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->Pictures().size(), 1u);
    // FromBytes is given no file callbacks, so the picture can only be recorded as an outside
    // file, under the last part of its path.
    EXPECT_TRUE(model->Pictures()[0].inFile);
    EXPECT_EQ(model->Pictures()[0].name, "passwd");
    // A node counts as a bone even though the document has no skin or mesh.
    EXPECT_EQ(model->BoneCount(), 1);
}
