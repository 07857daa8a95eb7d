#pragma once

// Animated characters for the GrannyModel tests: files the character writer makes, in a
// temporary folder of their own, named as the game names them.

#include "core/Matrix4.h"
#include "core/Vector3.h"
#include "tools/anim/CharacterFamilies.h"

#include <filesystem>
#include <string>

class CharacterFolder
{
public:
    //! A new, empty temporary folder.
    CharacterFolder();
    //! Removes the folder with everything in it.
    ~CharacterFolder();
    CharacterFolder(const CharacterFolder&) = delete;
    CharacterFolder& operator=(const CharacterFolder&) = delete;

    //! Writes the character's file for the data name (relative, ending ".grn": the file
    //! written ends ".glb"); returns the name the game passes, as an absolute path.
    std::string Write(const std::string& name, const Character& character);
    //! The same for a document a test changed.
    std::string Write(const std::string& name, const tinygltf::Model& document);
    //! The absolute path the game passes for the data name.
    std::string Path(const std::string& name) const;
    const std::filesystem::path& Root() const { return root; }

private:
    std::filesystem::path root;
};

//! Sets the document's node of that name to the hit part.
void SetNodePart(tinygltf::Model& document, const std::string& node, int part);

Vector3 ToVector(const std::array<float, 3>& a);
//! Expects every component of a within tolerance of b.
void ExpectNearVector(const Vector3& a, const Vector3& b, float tolerance = 1e-4f);
