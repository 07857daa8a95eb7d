/*
 * Turns a character description into a glTF document and then into the bytes of a binary glTF
 * file. BuildGltf passes one document and one BufferBuilder through the steps for materials,
 * skeleton with boxes, and clips; each appends its parts, and their binary data goes into a single
 * shared buffer. The steps rely on a bone's index being also its node index and its joint number,
 * so the bones' nodes must be the first in the document. Misordered parents, too many bones and
 * clips naming an absent bone throw, as does a failed write.
 */
#include "tools/anim/CharacterWriter.h"

#include "platform/anim/AnimMath.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using anim::Affine;
using anim::Quat;
using anim::Vec3;

namespace
{
constexpr int kPictureSide = 8;

Vec3 ToVec(const std::array<float, 3>& a)
{
    return {a[0], a[1], a[2]};
}

//! Bind-pose model-space matrices of every bone (parents come before their children).
std::vector<Affine> BindMatrices(const Character& character)
{
    // One pass is enough because a parent's matrix is finished before a child needs it.
    std::vector<Affine> matrices(character.bones.size());
    for (size_t b = 0; b < character.bones.size(); ++b)
    {
        const CharacterBone& bone = character.bones[b];
        anim::Transform local;
        local.translation = ToVec(bone.offset);
        local.rotation = {bone.rotation[0], bone.rotation[1], bone.rotation[2], bone.rotation[3]};
        // Checked before the parent's matrix is read; a bone that names itself as parent is
        // refused too. A negative parent marks a root.
        if (bone.parent >= static_cast<int>(b))
            throw std::invalid_argument("bone " + bone.name + " comes before its parent");
        matrices[b] = bone.parent < 0 ? ToAffine(local) : matrices[static_cast<size_t>(bone.parent)] * ToAffine(local);
    }
    return matrices;
}

//! Builds the one buffer and its views and accessors.
class BufferBuilder
{
public:
    // Keeps a reference, so the document must outlive the builder. All views go into buffer 0,
    // which is created here when there is none.
    explicit BufferBuilder(tinygltf::Model& document_) : document(document_)
    {
        if (document.buffers.empty())
            document.buffers.emplace_back();
    }

    int View(const void* bytes, size_t size)
    {
        // Pads before adding, so that each view starts on a multiple of four, as float data needs,
        // while byteLength stays the true size. After 5 bytes, for example, the next view starts
        // at 8.
        std::vector<unsigned char>& data = document.buffers[0].data;
        while (data.size() % 4)
            data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        // Must be read before the bytes are appended, when the size is still the new view's start.
        view.byteOffset = data.size();
        view.byteLength = size;
        const auto* begin = static_cast<const unsigned char*>(bytes);
        data.insert(data.end(), begin, begin + size);
        document.bufferViews.push_back(view);
        return static_cast<int>(document.bufferViews.size() - 1);
    }

    template <typename T>
    int Accessor(const std::vector<T>& values, int componentType, int type, bool withBounds = false)
    {
        const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
        tinygltf::Accessor accessor;
        accessor.bufferView = View(values.data(), values.size() * sizeof(T));
        accessor.componentType = componentType;
        accessor.type = type;
        // Counts elements, not numbers: a box's 72 position floats as VEC3 make 24. The length of
        // values should be a multiple of the component count.
        accessor.count = values.size() / static_cast<size_t>(components);
        if (withBounds && accessor.count > 0)
        {
            // The bounds start at opposite extremes, so the first value of each component replaces
            // them.
            accessor.minValues.assign(static_cast<size_t>(components), 3.4e38);
            accessor.maxValues.assign(static_cast<size_t>(components), -3.4e38);
            for (size_t i = 0; i < values.size(); ++i)
            {
                // The values are interleaved, so the remainder picks the component: with three of
                // them, index 4 is a y.
                const size_t c = i % static_cast<size_t>(components);
                accessor.minValues[c] = std::min(accessor.minValues[c], static_cast<double>(values[i]));
                accessor.maxValues[c] = std::max(accessor.maxValues[c], static_cast<double>(values[i]));
            }
        }
        document.accessors.push_back(accessor);
        return static_cast<int>(document.accessors.size() - 1);
    }

private:
    tinygltf::Model& document;
};

//! A small picture in the material's colour: a checker with a lighter border, and for
//! pictures with alpha an opaque middle on a half-transparent edge.
std::vector<unsigned char> PicturePng(const CharacterMaterial& material)
{
    const int channels = material.pictureAlpha ? 4 : 3;
    std::vector<unsigned char> pixels(kPictureSide * kPictureSide * channels);
    for (int y = 0; y < kPictureSide; ++y)
        for (int x = 0; x < kPictureSide; ++x)
        {
            const bool edge = x == 0 || y == 0 || x == kPictureSide - 1 || y == kPictureSide - 1;
            const float shade = edge ? 1.0f : ((x + y) % 2 ? 0.85f : 0.65f);
            unsigned char* p = &pixels[static_cast<size_t>((y * kPictureSide + x) * channels)];
            // Adding 0.5 rounds to the nearest byte; colours are expected within 0 to 1. A red of
            // 0.85 on the border gives 216.75 + 0.5, stored as 217.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(material.color[static_cast<size_t>(c)] * shade * 255 + 0.5f);
            if (channels == 4)
                p[3] = edge ? 128 : 255;
        }
    std::vector<unsigned char> png;
    // The library hands the encoded bytes to the callback, which appends them to png through the
    // context pointer. The last argument is the length of a pixel row in bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size)
        {
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &png, kPictureSide, kPictureSide, channels, pixels.data(), kPictureSide * channels);
    return png;
}

// Writes the materials in the character's order, since a bone's material number goes unchanged
// into its mesh.
void AddMaterials(const Character& character, tinygltf::Model& document, BufferBuilder& buffer)
{
    for (const CharacterMaterial& source : character.materials)
    {
        tinygltf::Material material;
        material.name = source.name;
        material.pbrMetallicRoughness.baseColorFactor = {source.color[0], source.color[1], source.color[2], 1.0};
        material.pbrMetallicRoughness.metallicFactor = 0;
        if (!source.picture.empty())
        {
            tinygltf::Image image;
            image.name = source.picture;
            // An image either names a file or lies in the buffer as PNG, never both; glTF asks for
            // the MIME type in the second case.
            if (!source.pictureFile.empty())
                image.uri = source.pictureFile;
            else
            {
                const std::vector<unsigned char> png = PicturePng(source);
                image.bufferView = buffer.View(png.data(), png.size());
                image.mimeType = "image/png";
            }
            document.images.push_back(image);
            tinygltf::Texture texture;
            texture.source = static_cast<int>(document.images.size() - 1);
            document.textures.push_back(texture);
            // A material refers to a texture, which in turn refers to an image, so both must be
            // appended before this index is known.
            material.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(document.textures.size() - 1);
        }
        document.materials.push_back(material);
    }
}

//! A box from start to end with the given thickness, as 24 vertices (4 per face, so each
//! face has its own normal) and 36 indices.
struct BoxMesh
{
    std::vector<float> positions, normals, uvs, weights;
    std::vector<uint8_t> joints;
    std::vector<uint16_t> indices;
};

BoxMesh MakeBox(Vec3 start, Vec3 end, float thickness, int bone, int tipBone)
{
    // The start and end must differ, or the box has no direction. u, v and w become three unit
    // vectors at right angles, with u along the bone.
    const Vec3 u = anim::Normalized(end - start);
    // Across: the axis least along u, made square to it.
    Vec3 pick{1, 0, 0};
    // The x axis serves unless u lies mostly along it; then y is taken, because an axis parallel
    // to u would leave nothing after the subtraction below.
    if (std::fabs(u.x) > std::fabs(u.y) && std::fabs(u.x) > std::fabs(u.z))
        pick = {0, 1, 0};
    const Vec3 v = anim::Normalized(pick - u * anim::Dot(pick, u));
    const Vec3 w = anim::Cross(u, v);
    const float half = thickness / 2;
    // Each flag chooses one of two sides: start or end, minus or plus v, minus or plus w. The
    // eight combinations are the box's corners.
    auto corner = [&](int atEnd, int sv, int sw)
    { return (atEnd ? end : start) + v * (sv ? half : -half) + w * (sw ? half : -half); };
    // The four corners run round the face in order, so the triangles 0-1-2 and 0-2-3 cover it
    // without overlap.
    struct Face
    {
        Vec3 normal;
        int corners[4][3]; // (atEnd, sv, sw)
    };
    const Face faces[6] = {
        {u * -1, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}}, {u, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
        {v * -1, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}}, {v, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}}},
        {w * -1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, {w, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
    };
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    BoxMesh mesh;
    for (const Face& face : faces)
    {
        // Index of this face's first vertex: 0, 4, 8 and so on up to 20.
        const uint16_t first = static_cast<uint16_t>(mesh.positions.size() / 3);
        Vec3 p[4];
        for (int k = 0; k < 4; ++k)
        {
            const int* c = face.corners[k];
            p[k] = corner(c[0], c[1], c[2]);
            mesh.positions.insert(mesh.positions.end(), {p[k].x, p[k].y, p[k].z});
            mesh.normals.insert(mesh.normals.end(), {face.normal.x, face.normal.y, face.normal.z});
            mesh.uvs.insert(mesh.uvs.end(), {uv[k][0], uv[k][1]});
            // Corners at the far end follow this bone and the next one half each, so the box bends
            // with the joint. The others follow their own bone fully; their unused joint slots are
            // 0 with weight 0.
            const bool blended = c[0] == 1 && tipBone >= 0;
            mesh.joints.insert(mesh.joints.end(),
                               {static_cast<uint8_t>(bone), static_cast<uint8_t>(blended ? tipBone : 0), 0, 0});
            mesh.weights.insert(mesh.weights.end(), {blended ? 0.5f : 1.0f, blended ? 0.5f : 0.0f, 0, 0});
        }
        // Two triangles whose front side faces out.
        const bool outward = anim::Dot(anim::Cross(p[1] - p[0], p[2] - p[0]), face.normal) > 0;
        const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
        const uint16_t reverse[6] = {0, 2, 1, 0, 3, 2};
        for (uint16_t k : outward ? order : reverse)
            mesh.indices.push_back(static_cast<uint16_t>(first + k));
    }
    return mesh;
}

void AddSkeletonAndBoxes(const Character& character, tinygltf::Model& document, BufferBuilder& buffer)
{
    // Done even when no meshes are wanted, because it also checks the bone order that the parent
    // lookups below depend on.
    const std::vector<Affine> bind = BindMatrices(character);
    // Joint numbers are stored in single bytes.
    if (character.bones.size() > 255)
        throw std::invalid_argument("a character has at most 255 bones");
    std::vector<int> roots;
    for (size_t b = 0; b < character.bones.size(); ++b)
    {
        const CharacterBone& bone = character.bones[b];
        tinygltf::Node node;
        node.name = bone.name;
        node.translation = {bone.offset[0], bone.offset[1], bone.offset[2]};
        // A node without a rotation counts as unrotated in glTF, so the identity is left out.
        if (bone.rotation != std::array<float, 4>{0, 0, 0, 1})
            node.rotation = {bone.rotation[0], bone.rotation[1], bone.rotation[2], bone.rotation[3]};
        document.nodes.push_back(node);
        if (bone.parent < 0)
            roots.push_back(static_cast<int>(b));
        else
            document.nodes[static_cast<size_t>(bone.parent)].children.push_back(static_cast<int>(b));
    }
    document.scenes.emplace_back();
    document.scenes[0].nodes = roots;
    document.defaultScene = 0;
    // For an animation-only character the nodes and the scene are enough.
    if (!character.meshes)
        return;

    tinygltf::Skin skin;
    std::vector<float> inverse;
    for (size_t b = 0; b < character.bones.size(); ++b)
    {
        // Lists the bones in order, so a joint number equals the bone index that MakeBox writes
        // into the vertices.
        skin.joints.push_back(static_cast<int>(b));
        // The inverse takes a vertex from model space into the bone's own space. It is written
        // column by column, 16 floats per bone: three axes ending in 0, then the origin ending in
        // 1.
        const Affine m = anim::Inverse(bind[b]);
        for (const Vec3& column : m.axis)
            inverse.insert(inverse.end(), {column.x, column.y, column.z, 0});
        inverse.insert(inverse.end(), {m.origin.x, m.origin.y, m.origin.z, 1});
    }
    skin.inverseBindMatrices = buffer.Accessor(inverse, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4);
    document.skins.push_back(skin);

    for (size_t b = 0; b < character.bones.size(); ++b)
    {
        const CharacterBone& bone = character.bones[b];
        // A bone without a box still has its node and joint, so it can be animated and found by
        // name.
        if (bone.thickness <= 0)
            continue;
        const Vec3 start = bind[b].origin;
        // The tip is given in the bone's own space and has to go through its bind matrix; the
        // origin is the start. The box's vertices are therefore in model space, in the bind pose.
        const Vec3 end = bind[b].Point(ToVec(bone.tip));
        const BoxMesh box = MakeBox(start, end, bone.thickness, static_cast<int>(b), bone.tipBone);
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.material = bone.material;
        // Asks for bounds, which glTF requires for positions.
        primitive.attributes["POSITION"] =
            buffer.Accessor(box.positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, true);
        primitive.attributes["NORMAL"] =
            buffer.Accessor(box.normals, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
        primitive.attributes["TEXCOORD_0"] =
            buffer.Accessor(box.uvs, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
        primitive.attributes["JOINTS_0"] =
            buffer.Accessor(box.joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4);
        primitive.attributes["WEIGHTS_0"] =
            buffer.Accessor(box.weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
        primitive.indices = buffer.Accessor(box.indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR);
        tinygltf::Mesh mesh;
        mesh.name = bone.name;
        mesh.primitives.push_back(primitive);
        document.meshes.push_back(mesh);

        // The mesh node comes after all the bones' nodes, so their indices do not shift. It sits
        // at the top of the scene, not under its bone, since the skin alone moves the vertices.
        tinygltf::Node node;
        node.name = bone.name + " Mesh";
        node.mesh = static_cast<int>(document.meshes.size() - 1);
        node.skin = 0;
        tinygltf::Value::Object extras;
        // Uses the bone's index, so bones without boxes leave gaps in the part numbers.
        extras["part"] = tinygltf::Value(static_cast<int>(b));
        node.extras = tinygltf::Value(extras);
        document.nodes.push_back(node);
        document.scenes[0].nodes.push_back(static_cast<int>(document.nodes.size() - 1));
    }
}

void AddClips(const Character& character, tinygltf::Model& document, BufferBuilder& buffer)
{
    for (const CharacterClip& clip : character.clips)
    {
        tinygltf::Animation animation;
        animation.name = clip.name;
        for (const CharacterChannel& channel : clip.channels)
        {
            const int bone = character.BoneIndex(channel.bone);
            if (bone < 0)
                throw std::invalid_argument("clip " + clip.name + " names the missing bone " + channel.bone);
            const bool rotation = channel.path == KeyPath::Rotation;
            tinygltf::AnimationSampler sampler;
            // glTF requires bounds on key times as well.
            sampler.input = buffer.Accessor(channel.times, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, true);
            // Rotations have four numbers and the other paths three. For cubic splines the output
            // holds three elements per key, so its count is three times that of the times.
            sampler.output = buffer.Accessor(channel.values, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                             rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3);
            sampler.interpolation = channel.interpolation == KeyInterpolation::Step     ? "STEP"
                                    : channel.interpolation == KeyInterpolation::Linear ? "LINEAR"
                                                                                        : "CUBICSPLINE";
            animation.samplers.push_back(sampler);
            tinygltf::AnimationChannel target;
            // Sampler indices count within this animation, not across the document; each channel
            // gets its own sampler.
            target.sampler = static_cast<int>(animation.samplers.size() - 1);
            // Works as a node index because the bones' nodes come first.
            target.target_node = bone;
            target.target_path = channel.path == KeyPath::Translation ? "translation" : rotation ? "rotation" : "scale";
            animation.channels.push_back(target);
        }
        document.animations.push_back(animation);
    }
}
} // namespace

// Searches from the front, so the first of several equal names wins; returns -1 when there is
// none.
int Character::BoneIndex(const std::string& name) const
{
    for (size_t b = 0; b < bones.size(); ++b)
        if (bones[b].name == name)
            return static_cast<int>(b);
    return -1;
}

// Materials add no nodes, so the skeleton that follows still starts at node 0.
tinygltf::Model BuildGltf(const Character& character)
{
    tinygltf::Model document;
    document.asset.version = "2.0";
    document.asset.generator = "Tesk character writer";
    BufferBuilder buffer(document);
    AddMaterials(character, document, buffer);
    AddSkeletonAndBoxes(character, document, buffer);
    AddClips(character, document, buffer);
    // glTF does not allow a buffer of zero bytes. This occurs when there are no meshes, embedded
    // pictures or clip data.
    if (document.buffers[0].data.empty())
        document.buffers.clear();
    return document;
}

std::vector<uint8_t> SaveGlb(const tinygltf::Model& document)
{
    tinygltf::TinyGLTF writer;
    // Pictures are already encoded in buffer views or named as files; nothing to write.
    writer.SetImageWriter([](const std::string*, const std::string*, const tinygltf::Image*, bool, std::string*, void*)
                          { return false; },
                          nullptr);
    std::ostringstream out;
    // The two flags turn off pretty printing and choose the binary form.
    if (!writer.WriteGltfSceneToStream(&document, out, false, true))
        throw std::runtime_error("the glTF writer failed");
    const std::string bytes = out.str();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> WriteCharacter(const Character& character)
{
    return SaveGlb(BuildGltf(character));
}

// Works out all bind matrices on each call. The bone index is not checked, so a -1 from BoneIndex
// must be caught before calling.
std::array<float, 3> BindPosition(const Character& character, int bone)
{
    const Vec3 p = BindMatrices(character)[static_cast<size_t>(bone)].origin;
    return {p.x, p.y, p.z};
}
