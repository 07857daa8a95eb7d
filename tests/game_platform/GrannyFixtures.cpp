/*
 * Gives tests a temporary folder of character files that lasts as long as its object. A character
 * becomes a glTF document, then binary bytes on disk, and the caller gets back the name the game
 * would pass.
 */
#include "GrannyFixtures.h"

#include "platform/anim/FileAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

CharacterFolder::CharacterFolder()
{
    // mkdtemp replaces the X's in place, so this must be a writable array; on failure root stays
    // empty.
    char pattern[] = "/tmp/granny_characters_XXXXXX";
    if (mkdtemp(pattern) != nullptr)
        root = pattern;
    // ASSERT_ macros return from the function, which a constructor doesn't allow.
    EXPECT_FALSE(root.empty()) << "no temporary folder";
}

CharacterFolder::~CharacterFolder()
{
    if (!root.empty())
        std::filesystem::remove_all(root);
}

std::string CharacterFolder::Write(const std::string& name, const Character& character)
{
    return Write(name, BuildGltf(character));
}

std::string CharacterFolder::Write(const std::string& name, const tinygltf::Model& document)
{
    // "Animals/Deer.grn" is stored as "Animals/Deer.glb", yet the returned path keeps ".grn".
    const std::filesystem::path file = root / anim::StoredFileName(name);
    std::filesystem::create_directories(file.parent_path());
    const std::vector<uint8_t> bytes = SaveGlb(document);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "can't write " << file;
    return Path(name);
}

std::string CharacterFolder::Path(const std::string& name) const
{
    return (root / name).string();
}

void SetNodePart(tinygltf::Model& document, const std::string& node, int part)
{
    for (tinygltf::Node& n : document.nodes)
        if (n.name == node)
        {
            // Replaces the node's whole extras, and only the first node of that name changes.
            tinygltf::Value::Object extras;
            extras["part"] = tinygltf::Value(part);
            n.extras = tinygltf::Value(extras);
            return;
        }
    ADD_FAILURE() << "no node " << node;
}

Vector3 ToVector(const std::array<float, 3>& a)
{
    return {a[0], a[1], a[2]};
}

void ExpectNearVector(const Vector3& a, const Vector3& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
