/*
 * Loads animated models from glTF binaries and answers simple queries on them. Open reads the file
 * and passes its bytes to FromBytes, which parses them into a temporary document and lets
 * ModelReader fill the model. The result is handed out as const, so its holders can share it.
 */
#include "platform/anim/Model.h"

#include "platform/anim/GltfDocument.h"
#include "platform/anim/ModelReader.h"

#include <algorithm>

namespace anim
{

void Bounds::Add(Vec3 p)
{
    // Each coordinate widens on its own; a point already inside changes nothing.
    minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z)};
    maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z)};
}

std::shared_ptr<const Model> Model::Open(const FileAccess& access, const std::string& name, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ReadModelFile(access, name, bytes, error))
        return nullptr;
    auto model = FromBytes(bytes.data(), bytes.size(), error);
    if (!model)
        error = StoredFileName(name) + ": " + error;
    return model;
}

std::shared_ptr<const Model> Model::FromBytes(const uint8_t* bytes, size_t size, std::string& error)
{
    tinygltf::Model document;
    if (!ParseGltf(bytes, size, document, error))
        return nullptr;
    auto model = std::make_shared<Model>();
    // On failure the half-filled model is dropped here, so callers get either a completely read
    // model or null.
    if (!ModelReader::Read(document, *model, error))
        return nullptr;
    return model;
}

int Model::BoneIndex(const std::string& name) const
{
    const auto found = boneByName.find(name);
    // -1 means that no bone has this name, so callers must test for it before indexing.
    return found == boneByName.end() ? -1 : found->second;
}

// Describes group g in its rest pose without copying vertices. The pointers lead into the group's
// own arrays, so the model must outlive the returned state. g is not checked and must name an
// existing group.
DrawState Model::RestState(int g) const
{
    const Group& group = groups[static_cast<size_t>(g)];
    DrawState state;
    state.positions = group.restPositions.data();
    state.normals = group.restNormals.data();
    state.uvs = group.uvs.data();
    // Positions hold three floats a vertex, so 12 floats make 4 vertices.
    state.vertexCount = static_cast<int>(group.positions.size() / 3);
    state.indices = group.indices.data();
    state.indexCount = static_cast<int>(group.indices.size());
    state.material = group.material;
    state.part = group.part;
    return state;
}

} // namespace anim
