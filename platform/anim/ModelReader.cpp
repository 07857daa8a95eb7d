/*
 * Fills a Model in stages from tinygltf's parsed data: nodes, skins, materials, mesh groups, the
 * first animation, and last the vertices of the bind pose. The order matters, because later stages
 * index what earlier ones built: joints are checked against the model's nodes, and groups rely on
 * mesh and skin numbers that ReadNodes has already checked and on finished skins and materials.
 * The reading stages stop at the first problem and return false with a message in error, which
 * leaves the model partly filled. ReadClip needs no model, only the document, and names its tracks
 * after the nodes they move.
 */
#include "platform/anim/ModelReader.h"

#include "platform/anim/GltfDocument.h"
#include "platform/anim/Skinning.h"

#include <climits>
#include <cmath>
#include <map>

namespace anim
{

namespace
{
//! Node and joint numbers are kept in 16 bits.
constexpr size_t kMaxNodes = 65535;

// An empty list passes, so a transform part that a node leaves out does not count as broken.
bool Finite(const std::vector<double>& values)
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Reads three entries without looking at the size; ReadNodes calls it only once lists of any other
// length have been refused.
Vec3 ToVec3(const std::vector<double>& v)
{
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

//! The rotation of a matrix whose columns are orthonormal.
Quat RotationOf(const Vec3 (&c)[3])
{
    // For a unit quaternion the trace is 4w² - 1, so a positive trace means |w| is above 1/2 and
    // s, which is 4w, is a good divisor. The identity has trace 3, so s is 4 and the result is (0,
    // 0, 0, 1).
    const float trace = c[0].x + c[1].y + c[2].z;
    Quat q;
    if (trace > 0)
    {
        const float s = std::sqrt(trace + 1) * 2;
        q = {(c[1].z - c[2].y) / s, (c[2].x - c[0].z) / s, (c[0].y - c[1].x) / s, s / 4};
    }
    else if (c[0].x > c[1].y && c[0].x > c[2].z)
    {
        // With a trace of 0 or less w may be near zero, so the largest diagonal entry picks the
        // component to divide by, here x. A half turn about x has the diagonal 1, -1, -1: s is 4
        // and the result is (1, 0, 0, 0).
        const float s = std::sqrt(1 + c[0].x - c[1].y - c[2].z) * 2;
        q = {s / 4, (c[1].x + c[0].y) / s, (c[2].x + c[0].z) / s, (c[1].z - c[2].y) / s};
    }
    else if (c[1].y > c[2].z)
    {
        const float s = std::sqrt(1 + c[1].y - c[0].x - c[2].z) * 2;
        q = {(c[1].x + c[0].y) / s, s / 4, (c[2].y + c[1].z) / s, (c[2].x - c[0].z) / s};
    }
    else
    {
        const float s = std::sqrt(1 + c[2].z - c[0].x - c[1].y) * 2;
        q = {(c[2].x + c[0].z) / s, (c[2].y + c[1].z) / s, s / 4, (c[0].y - c[1].x) / s};
    }
    // Columns left skewed by shear, or by rounding, give a quaternion that is not quite of unit
    // length.
    return Normalized(q);
}

//! A node's column-major matrix as translation, rotation and scale (shear is dropped).
Transform FromMatrix(const std::vector<double>& m)
{
    Transform t;
    Vec3 axes[3];
    // The three axes start at entries 0, 4 and 8 and the translation at 12; the bottom row (3, 7,
    // 11, 15) is not read.
    for (int i = 0; i < 3; ++i)
        axes[i] = {static_cast<float>(m[i * 4]), static_cast<float>(m[i * 4 + 1]), static_cast<float>(m[i * 4 + 2])};
    t.translation = {static_cast<float>(m[12]), static_cast<float>(m[13]), static_cast<float>(m[14])};
    t.scale = {Length(axes[0]), Length(axes[1]), Length(axes[2])};
    // A negative determinant means the matrix mirrors, which no rotation can express. The mirror
    // moves into the x scale: columns (-1,0,0), (0,1,0), (0,0,1) give scale (-1, 1, 1) and no
    // rotation. The lengths must be taken before this, as they have no sign.
    if (Dot(Cross(axes[0], axes[1]), axes[2]) < 0)
    {
        t.scale.x = -t.scale.x;
        axes[0] = axes[0] * -1;
    }
    // RotationOf needs unit columns; their lengths already live in the scale.
    for (Vec3& axis : axes)
        axis = Normalized(axis);
    t.rotation = RotationOf(axes);
    return t;
}

//! The node's integer "part" extra, 0 when it has none.
int PartOf(const tinygltf::Node& node)
{
    if (!node.extras.IsObject() || !node.extras.Has("part"))
        return 0;
    const tinygltf::Value& part = node.extras.Get("part");
    if (part.IsInt())
        return part.Get<int>();
    // A part written as a real number is cut toward zero, so 2.9 gives 2. The range test comes
    // first because converting a double that does not fit an int is undefined.
    if (part.IsNumber())
    {
        const double value = part.GetNumberAsDouble();
        if (std::isfinite(value) && value >= INT_MIN && value <= INT_MAX)
            return static_cast<int>(value);
    }
    return 0;
}

// Packs the entries tightly, width floats each: component 1 of entry 2 lands at index 7 when width
// is 3. The reader must have been opened with a type of at least width components. Earlier
// contents of out are overwritten, and after a failure it is only partly filled.
bool ReadFloats(const AccessorReader& reader, int width, std::vector<float>& out, const std::string& what,
                std::string& error)
{
    out.resize(reader.Count() * static_cast<size_t>(width));
    for (size_t i = 0; i < reader.Count(); ++i)
        for (int c = 0; c < width; ++c)
        {
            const float value = reader.Float(i, c);
            if (!std::isfinite(value))
            {
                error = what + " holds a value that is not a finite number";
                return false;
            }
            out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = value;
        }
    return true;
}

// Width 4 stands for a rotation and 3 for a translation or scale; it selects both the accessor
// type and the number formats accepted for the values.
bool ReadCurve(const tinygltf::Model& document, const tinygltf::AnimationSampler& sampler, int width, KeyCurve& curve,
               const std::string& where, std::string& error)
{
    if (sampler.interpolation == "STEP")
        curve.interpolation = Interpolation::Step;
    else if (sampler.interpolation == "LINEAR")
        curve.interpolation = Interpolation::Linear;
    else if (sampler.interpolation == "CUBICSPLINE")
        curve.interpolation = Interpolation::CubicSpline;
    else
    {
        error = where + " has the unknown interpolation \"" + sampler.interpolation + "\"";
        return false;
    }
    curve.width = width;
    AccessorReader input, output;
    if (!input.Open(document, sampler.input, TINYGLTF_TYPE_SCALAR, kFloats, (where + " key times").c_str(), error) ||
        !output.Open(document, sampler.output, width == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3,
                     width == 4 ? kFloats | kUnsignedBytes | kUnsignedShorts : kFloats, (where + " key values").c_str(),
                     error))
        return false;
    // A cubic spline key holds three entries: in-tangent, value and out-tangent. Four keys thus
    // need 12 entries; 13 would still divide to 4, which is why the remainder is tested as well.
    const size_t perKey = curve.interpolation == Interpolation::CubicSpline ? 3 : 1;
    if (input.Count() == 0 || output.Count() / perKey != input.Count() || output.Count() % perKey != 0)
    {
        error = where + " has " + std::to_string(input.Count()) + " key times for " + std::to_string(output.Count()) +
                " values";
        return false;
    }
    if (!ReadFloats(input, 1, curve.times, where + " key times", error) ||
        !ReadFloats(output, width, curve.values, where + " key values", error))
        return false;
    // Two keys at the same time are accepted, only a step back is refused. ReadFloats has already
    // turned away NaN, which would slip through this comparison.
    for (size_t k = 1; k < curve.times.size(); ++k)
        if (curve.times[k] < curve.times[k - 1])
        {
            error = where + " has key times that go back";
            return false;
        }
    return true;
}
} // namespace

// Gathers the channels that move one node into one track. The clip is assigned only at the end, so
// a failure leaves the caller's clip as it was.
bool ReadClip(const tinygltf::Model& document, Clip& clip, std::string& error)
{
    if (document.animations.empty())
    {
        clip = Clip();
        return true;
    }
    const tinygltf::Animation& animation = document.animations[0];
    std::vector<Track> tracks;
    // Holds positions in tracks, not pointers, since push_back may move the tracks. Channels for
    // nodes 5, 2 and 5 make two tracks, and the third channel goes back to track 0.
    std::map<int, size_t> trackOfNode;
    for (size_t c = 0; c < animation.channels.size(); ++c)
    {
        const tinygltf::AnimationChannel& channel = animation.channels[c];
        const std::string where = "animation channel " + std::to_string(c);
        int width = 3;
        if (channel.target_path == "rotation")
            width = 4;
        else if (channel.target_path != "translation" && channel.target_path != "scale")
            continue; // morph weights: the layer has no morph targets
        if (channel.target_node < 0)
            continue; // aimed by an extension the layer does not know
        // Must come before the node's name and the sampler are looked up below. Channels skipped
        // above are not checked.
        if (!InRange(channel.target_node, document.nodes.size()) ||
            !InRange(channel.sampler, animation.samplers.size()))
        {
            error = where + " names a missing node or sampler";
            return false;
        }
        auto found = trackOfNode.find(channel.target_node);
        if (found == trackOfNode.end())
        {
            found = trackOfNode.emplace(channel.target_node, tracks.size()).first;
            tracks.push_back({document.nodes[static_cast<size_t>(channel.target_node)].name, {}, {}, {}});
        }
        Track& track = tracks[found->second];
        // A second channel for the same node and path reads into the same curve and replaces the
        // first one's keys.
        KeyCurve& curve = width == 4                             ? track.rotation
                          : channel.target_path == "translation" ? track.translation
                                                                 : track.scale;
        if (!ReadCurve(document, animation.samplers[static_cast<size_t>(channel.sampler)], width, curve, where, error))
            return false;
    }
    clip = Clip(animation.name, std::move(tracks));
    return true;
}

bool ModelReader::Read(const tinygltf::Model& document, Model& model, std::string& error)
{
    if (!ReadNodes(document, model, error) || !ReadSkins(document, model, error) ||
        !ReadMaterials(document, model, error) || !ReadGroups(document, model, error))
        return false;
    // Made even when the file has no animation, so ownClip is not null after a successful read.
    auto clip = std::make_shared<Clip>();
    if (!ReadClip(document, *clip, error))
        return false;
    model.ownClip = std::move(clip);
    // Needs the finished nodes, skins and groups, so it comes last.
    ComputeRestPose(model);
    return true;
}

// Works in passes: copy and check each node and number the bones, link parents from the child
// lists, order the nodes, then find each bone's parent. The later passes need the links of the
// whole file.
bool ModelReader::ReadNodes(const tinygltf::Model& document, Model& model, std::string& error)
{
    const size_t count = document.nodes.size();
    if (count > kMaxNodes)
    {
        error = "the file has " + std::to_string(count) + " nodes; at most " + std::to_string(kMaxNodes) + " are read";
        return false;
    }
    model.nodes.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const tinygltf::Node& source = document.nodes[i];
        Model::Node& node = model.nodes[i];
        const std::string where = "node " + std::to_string(i);
        node.name = source.name;
        if (source.mesh >= 0 && !InRange(source.mesh, document.meshes.size()))
        {
            error = where + " names a missing mesh";
            return false;
        }
        if (source.skin >= 0 && !InRange(source.skin, document.skins.size()))
        {
            error = where + " names a missing skin";
            return false;
        }
        if (!Finite(source.matrix) || !Finite(source.translation) || !Finite(source.rotation) || !Finite(source.scale))
        {
            error = where + " has a transform that is not finite";
            return false;
        }
        // A full matrix wins, and translation, rotation and scale beside it are then ignored. A
        // matrix of any other non-zero size is an error.
        if (source.matrix.size() == 16)
            node.bind = FromMatrix(source.matrix);
        else if (!source.matrix.empty() || (!source.translation.empty() && source.translation.size() != 3) ||
                 (!source.rotation.empty() && source.rotation.size() != 4) ||
                 (!source.scale.empty() && source.scale.size() != 3))
        {
            error = where + " has a transform of the wrong size";
            return false;
        }
        else
        {
            // A part the node leaves out keeps the value a new Transform starts with.
            if (!source.translation.empty())
                node.bind.translation = ToVec3(source.translation);
            if (!source.rotation.empty())
                node.bind.rotation =
                    Normalized(Quat{static_cast<float>(source.rotation[0]), static_cast<float>(source.rotation[1]),
                                    static_cast<float>(source.rotation[2]), static_cast<float>(source.rotation[3])});
            if (!source.scale.empty())
                node.bind.scale = ToVec3(source.scale);
        }
        // The bone number is taken before the push, so bones and boneNodes stay in step: with a
        // mesh on node 1 only, nodes 0 and 2 become bones 0 and 1. The parent of -1 is filled in
        // by the last loop. For a repeated name emplace keeps the first bone, as BoneIndex
        // promises.
        if (source.mesh < 0)
        {
            node.bone = static_cast<int>(model.bones.size());
            model.boneNodes.push_back(static_cast<int>(i));
            model.bones.push_back({source.name, -1, node.bind});
            model.boneByName.emplace(source.name, node.bone);
        }
    }
    for (size_t i = 0; i < count; ++i)
        for (int child : document.nodes[i].children)
        {
            if (!InRange(child, count) || static_cast<size_t>(child) == i)
            {
                error = "node " + std::to_string(i) + " names a missing child";
                return false;
            }
            Model::Node& node = model.nodes[static_cast<size_t>(child)];
            // Also catches a child listed twice by the same parent. One parent per node is what
            // lets the ordering below visit a node at most once.
            if (node.parent >= 0)
            {
                error = "node " + std::to_string(child) + " has two parents";
                return false;
            }
            node.parent = static_cast<int>(i);
        }

    // Parents before children; a node never reached lies on a loop.
    std::vector<std::vector<int>> children(count);
    // Nodes without a parent start the order, and the rest are sorted under their parents.
    for (size_t i = 0; i < count; ++i)
        if (model.nodes[i].parent < 0)
            model.nodeOrder.push_back(static_cast<int>(i));
        else
            children[static_cast<size_t>(model.nodes[i].parent)].push_back(static_cast<int>(i));
    // The list grows while it is walked, level by level, so the loop uses an index and reads the
    // size afresh each time. If node 0 is a root and nodes 1 and 2 name each other as child, the
    // list ends with 1 entry of 3 and the count test below fails.
    for (size_t next = 0; next < model.nodeOrder.size(); ++next)
        for (int child : children[static_cast<size_t>(model.nodeOrder[next])])
            model.nodeOrder.push_back(child);
    if (model.nodeOrder.size() != count)
    {
        error = "the node hierarchy has a loop";
        return false;
    }

    // A bone's parent is its nearest ancestor that is a bone.
    for (size_t b = 0; b < model.bones.size(); ++b)
    {
        // Mesh nodes between two bones are stepped over: for bone A, mesh node M, bone B in a
        // line, B's parent is A. The walk ends because loops have been refused above.
        int ancestor = model.nodes[static_cast<size_t>(model.boneNodes[b])].parent;
        while (ancestor >= 0 && model.nodes[static_cast<size_t>(ancestor)].bone < 0)
            ancestor = model.nodes[static_cast<size_t>(ancestor)].parent;
        model.bones[b].parent = ancestor < 0 ? -1 : model.nodes[static_cast<size_t>(ancestor)].bone;
    }
    return true;
}

bool ModelReader::ReadSkins(const tinygltf::Model& document, Model& model, std::string& error)
{
    model.skins.resize(document.skins.size());
    for (size_t s = 0; s < document.skins.size(); ++s)
    {
        const tinygltf::Skin& source = document.skins[s];
        Model::Skin& skin = model.skins[s];
        const std::string where = "skin " + std::to_string(s);
        if (source.joints.size() > kMaxNodes)
        {
            error = where + " has too many joints";
            return false;
        }
        // Joints are node numbers, not bone numbers, so a node with a mesh may be a joint too.
        for (int joint : source.joints)
            if (!InRange(joint, model.nodes.size()))
            {
                error = where + " names a missing joint node";
                return false;
            }
        skin.jointNodes = source.joints;
        // Gives each joint an entry at once, so both lists have the same length even when the skin
        // brings no matrices and the loop moves on.
        skin.inverseBind.assign(source.joints.size(), Affine{});
        if (source.inverseBindMatrices < 0)
            continue;
        AccessorReader matrices;
        if (!matrices.Open(document, source.inverseBindMatrices, TINYGLTF_TYPE_MAT4, kFloats,
                           (where + " inverse bind matrices").c_str(), error))
            return false;
        // More matrices than joints are accepted; the surplus is read and checked for finite
        // values but not kept.
        if (matrices.Count() < source.joints.size())
        {
            error = where + " has fewer inverse bind matrices than joints";
            return false;
        }
        std::vector<float> m;
        if (!ReadFloats(matrices, 16, m, where + " inverse bind matrices", error))
            return false;
        for (size_t j = 0; j < source.joints.size(); ++j)
        {
            // Sixteen floats a joint, column by column, so joint 2 starts at float 32 and its
            // origin at 44. The fourth number of each column is dropped, as Affine keeps three
            // axes and an origin.
            const float* c = m.data() + j * 16;
            Affine& a = skin.inverseBind[j];
            a.axis[0] = {c[0], c[1], c[2]};
            a.axis[1] = {c[4], c[5], c[6]};
            a.axis[2] = {c[8], c[9], c[10]};
            a.origin = {c[12], c[13], c[14]};
        }
    }
    return true;
}

bool ModelReader::ReadMaterials(const tinygltf::Model& document, Model& model, std::string& error)
{
    // Pictures keep the order and count of the document's images, so a texture's source number
    // serves directly as Material::picture.
    model.pictures.resize(document.images.size());
    for (size_t i = 0; i < document.images.size(); ++i)
    {
        const tinygltf::Image& image = document.images[i];
        Picture& picture = model.pictures[i];
        // Set before decoding because DecodePicture puts the name into its error messages.
        picture.name = image.name;
        // The image still holds its encoded PNG or JPEG bytes, which are decoded here. Otherwise
        // only the file name from its URI is recorded and no pixels are read.
        if (image.as_is)
        {
            if (!DecodePicture(image.image.data(), image.image.size(), picture, error))
                return false;
        }
        else
        {
            picture.inFile = true;
            picture.name = PictureFileName(image.uri);
        }
    }
    model.materials.resize(document.materials.size());
    for (size_t m = 0; m < document.materials.size(); ++m)
    {
        const tinygltf::Material& source = document.materials[m];
        Material& material = model.materials[m];
        material.name = source.name;
        const std::vector<double>& color = source.pbrMetallicRoughness.baseColorFactor;
        // A factor that is too short or not finite leaves the material white. Values are clamped
        // to 0 to 1, so 1.5 becomes 1, and a fourth number, the alpha, is not used.
        if (color.size() >= 3 && Finite(color))
            for (int c = 0; c < 3; ++c)
                material.diffuse[c] = static_cast<float>(std::fmin(std::fmax(color[static_cast<size_t>(c)], 0.0), 1.0));
        const int texture = source.pbrMetallicRoughness.baseColorTexture.index;
        if (texture < 0)
            continue;
        if (!InRange(texture, document.textures.size()))
        {
            error = "material " + std::to_string(m) + " names a missing texture";
            return false;
        }
        const int image = document.textures[static_cast<size_t>(texture)].source;
        // A texture without a source passes with -1, which leaves the material without a picture.
        if (image >= 0 && !InRange(image, document.images.size()))
        {
            error = "texture " + std::to_string(texture) + " names a missing picture";
            return false;
        }
        material.picture = image;
    }
    return true;
}

bool ModelReader::ReadGroups(const tinygltf::Model& document, Model& model, std::string& error)
{
    // Goes by node, not by mesh, so a mesh used by two nodes gives separate groups, each with its
    // own node, skin and part. ReadNodes has already checked both the mesh and the skin number
    // used here.
    for (size_t n = 0; n < document.nodes.size(); ++n)
    {
        const tinygltf::Node& node = document.nodes[n];
        if (node.mesh < 0)
            continue;
        const tinygltf::Mesh& mesh = document.meshes[static_cast<size_t>(node.mesh)];
        for (size_t p = 0; p < mesh.primitives.size(); ++p)
        {
            Model::Group group;
            group.node = static_cast<int>(n);
            group.skin = node.skin;
            group.part = PartOf(node);
            const std::string where = "mesh " + std::to_string(node.mesh) + " primitive " + std::to_string(p);
            if (!ReadGroup(document, mesh.primitives[p], group, where, error))
                return false;
            // Checked here because ReadGroup does not see the skins. A slot of weight 0 may carry
            // any joint number, since files often pad unused slots; only joints that move the
            // vertex must exist.
            if (group.skin >= 0)
            {
                const size_t joints = model.skins[static_cast<size_t>(group.skin)].jointNodes.size();
                for (size_t k = 0; k < group.joints.size(); ++k)
                    if (group.weights[k] != 0 && group.joints[k] >= joints)
                    {
                        error = where + " names joint " + std::to_string(group.joints[k]) + " past the " +
                                std::to_string(joints) + " of its skin";
                        return false;
                    }
            }
            // A negative number means no material and passes.
            if (group.material >= static_cast<int>(model.materials.size()))
            {
                error = where + " names a missing material";
                return false;
            }
            model.groups.push_back(std::move(group));
        }
    }
    return true;
}

// The caller must have set group.skin, which decides whether joints and weights are read.
bool ModelReader::ReadGroup(const tinygltf::Model& document, const tinygltf::Primitive& primitive, Model::Group& group,
                            const std::string& where, std::string& error)
{
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES)
    {
        error = where + " is not a triangle list";
        return false;
    }
    group.material = primitive.material;
    auto attribute = [&](const char* name)
    {
        const auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? -1 : found->second;
    };

    AccessorReader positions;
    if (!positions.Open(document, attribute("POSITION"), TINYGLTF_TYPE_VEC3, kFloats, (where + " positions").c_str(),
                        error) ||
        !ReadFloats(positions, 3, group.positions, where + " positions", error))
        return false;
    // The position count is the vertex count that the other attributes and the indices are
    // measured against.
    const size_t count = positions.Count();
    if (count > kMaxGroupVertices)
    {
        error = where + " has " + std::to_string(count) + " vertices; 16-bit indices reach " +
                std::to_string(kMaxGroupVertices);
        return false;
    }

    // Reads an attribute that may be missing. The zeros go in first, so out has an entry for every
    // vertex either way: 100 vertices without texture coordinates get 200 zeros. One that is
    // present must have exactly one entry a vertex.
    auto optional = [&](const char* name, int type, unsigned components, int width, std::vector<float>& out)
    {
        const int index = attribute(name);
        out.assign(count * static_cast<size_t>(width), 0.0f);
        if (index < 0)
            return true;
        AccessorReader reader;
        const std::string what = where + " " + name;
        if (!reader.Open(document, index, type, components, what.c_str(), error))
            return false;
        if (reader.Count() != count)
        {
            error =
                what + " has " + std::to_string(reader.Count()) + " entries for " + std::to_string(count) + " vertices";
            return false;
        }
        return ReadFloats(reader, width, out, what, error);
    };
    if (!optional("NORMAL", TINYGLTF_TYPE_VEC3, kFloats, 3, group.normals) ||
        !optional("TEXCOORD_0", TINYGLTF_TYPE_VEC2, kFloats | kUnsignedBytes | kUnsignedShorts, 2, group.uvs))
        return false;
    // Kept apart because the normals array is full size in both cases and does not show whether
    // the file supplied it.
    const bool hasNormals = attribute("NORMAL") >= 0;

    if (primitive.indices >= 0)
    {
        AccessorReader indices;
        if (!indices.Open(document, primitive.indices, TINYGLTF_TYPE_SCALAR,
                          kUnsignedBytes | kUnsignedShorts | kUnsignedInts, (where + " indices").c_str(), error))
            return false;
        group.indices.resize(indices.Count());
        for (size_t i = 0; i < indices.Count(); ++i)
        {
            // Compared at 32 bits before narrowing: 70000 cast straight to 16 bits would become
            // 4464 and could pass for a real vertex.
            const uint32_t index = indices.Unsigned(i, 0);
            if (index >= count)
            {
                error =
                    where + " index " + std::to_string(index) + " lies past its " + std::to_string(count) + " vertices";
                return false;
            }
            group.indices[i] = static_cast<uint16_t>(index);
        }
    }
    else
    {
        // Without indices the vertices are taken in order, three to a triangle, so 6 vertices make
        // the triangles 0 1 2 and 3 4 5.
        group.indices.resize(count);
        for (size_t i = 0; i < count; ++i)
            group.indices[i] = static_cast<uint16_t>(i);
    }
    if (group.indices.size() % 3 != 0)
    {
        error = where + " has " + std::to_string(group.indices.size()) + " indices, not whole triangles";
        return false;
    }

    if (!hasNormals)
    {
        // Smooth normals from the triangles, weighted by their areas.
        for (size_t t = 0; t + 2 < group.indices.size(); t += 3)
        {
            auto at = [&](size_t k)
            {
                const size_t v = group.indices[t + k] * size_t{3};
                return Vec3{group.positions[v], group.positions[v + 1], group.positions[v + 2]};
            };
            // The cross product is twice as long as the triangle's area, so it is added without
            // normalizing: corners (0,0,0), (2,0,0), (0,2,0) have area 2 and add (0,0,4). Only
            // triangles sharing a vertex number blend; vertices that merely lie at the same place
            // keep separate normals.
            const Vec3 face = Cross(at(1) - at(0), at(2) - at(0));
            for (size_t k = 0; k < 3; ++k)
                for (size_t c = 0; c < 3; ++c)
                    group.normals[group.indices[t + k] * size_t{3} + c] += (&face.x)[c];
        }
    }
    // Applies to normals from the file as well as to the sums built above.
    for (size_t v = 0; v < count; ++v)
    {
        const Vec3 n = Normalized(Vec3{group.normals[v * 3], group.normals[v * 3 + 1], group.normals[v * 3 + 2]});
        group.normals[v * 3] = n.x, group.normals[v * 3 + 1] = n.y, group.normals[v * 3 + 2] = n.z;
    }

    // A rigid group keeps joints and weights empty.
    if (group.skin < 0)
        return true;
    AccessorReader joints, weights;
    if (!joints.Open(document, attribute("JOINTS_0"), TINYGLTF_TYPE_VEC4, kUnsignedBytes | kUnsignedShorts,
                     (where + " joints").c_str(), error) ||
        !weights.Open(document, attribute("WEIGHTS_0"), TINYGLTF_TYPE_VEC4, kFloats | kUnsignedBytes | kUnsignedShorts,
                      (where + " weights").c_str(), error))
        return false;
    if (joints.Count() != count || weights.Count() != count)
    {
        error = where + " has joints or weights for " + std::to_string(joints.Count()) + " and " +
                std::to_string(weights.Count()) + " of its " + std::to_string(count) + " vertices";
        return false;
    }
    group.joints.resize(count * 4);
    group.weights.resize(count * 4);
    for (size_t v = 0; v < count; ++v)
    {
        float sum = 0;
        for (int k = 0; k < 4; ++k)
        {
            // Each weight is checked by itself, because a negative one could be hidden by the
            // others in the sum.
            const float w = weights.Float(v, k);
            if (!std::isfinite(w) || w < 0)
            {
                error = where + " vertex " + std::to_string(v) + " has a weight that is not a number of 0 or more";
                return false;
            }
            group.weights[v * 4 + static_cast<size_t>(k)] = w;
            group.joints[v * 4 + static_cast<size_t>(k)] = static_cast<uint16_t>(joints.Unsigned(v, k));
            sum += w;
        }
        // Guards the division below. Four finite weights can still add up to infinity when they
        // are huge.
        if (!(sum > 0) || !std::isfinite(sum))
        {
            error = where + " vertex " + std::to_string(v) + " has no weight";
            return false;
        }
        // Weights 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. A zero stays zero, which the joint check
        // in ReadGroups relies on.
        for (int k = 0; k < 4; ++k)
            group.weights[v * 4 + static_cast<size_t>(k)] /= sum;
    }
    return true;
}

void ModelReader::ComputeRestPose(Model& model)
{
    // Every node takes part, not just the bones, because rigid groups follow nodes that have a
    // mesh.
    std::vector<Transform> locals(model.nodes.size());
    for (size_t n = 0; n < model.nodes.size(); ++n)
        locals[n] = model.nodes[n].bind;
    std::vector<Affine> matrices;
    Skinning::NodeMatrices(model, locals, matrices);
    std::vector<std::vector<float>> positions, normals;
    std::vector<Bounds> bounds;
    std::vector<std::vector<Affine>> scratch;
    Skinning::PlaceVertices(model, matrices, positions, normals, bounds, scratch);
    // The placed arrays come one per group, in group order, and are moved into the groups rather
    // than copied.
    for (size_t g = 0; g < model.groups.size(); ++g)
    {
        model.groups[g].restPositions = std::move(positions[g]);
        model.groups[g].restNormals = std::move(normals[g]);
        // An empty box has its corners at plus and minus 3.4e38; adding them would stretch the
        // model's box to that size.
        if (!bounds[g].Empty())
        {
            model.restBounds.Add(bounds[g].minimum);
            model.restBounds.Add(bounds[g].maximum);
        }
    }
}

} // namespace anim
