#pragma once

// Inside the layer only: turns a parsed glTF document into a model or a clip, checking
// every index, count and value the file gives.

#include "platform/anim/Clip.h"
#include "platform/anim/Model.h"

#include <tiny_gltf.h>

#include <string>

namespace anim
{

//! The document's first animation into clip (empty when it has none). False, with why in
//! error, for a broken animation.
bool ReadClip(const tinygltf::Model& document, Clip& clip, std::string& error);

class ModelReader
{
public:
    //! The whole document into model. False, with why in error, for anything broken.
    static bool Read(const tinygltf::Model& document, Model& model, std::string& error);

private:
    static bool ReadNodes(const tinygltf::Model& document, Model& model, std::string& error);
    static bool ReadSkins(const tinygltf::Model& document, Model& model, std::string& error);
    static bool ReadGroups(const tinygltf::Model& document, Model& model, std::string& error);
    static bool ReadGroup(const tinygltf::Model& document, const tinygltf::Primitive& primitive, Model::Group& group,
                          const std::string& where, std::string& error);
    static bool ReadMaterials(const tinygltf::Model& document, Model& model, std::string& error);
    static void ComputeRestPose(Model& model);
};

} // namespace anim
