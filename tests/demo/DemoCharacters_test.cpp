// Every animated character of the demo data set loads through the game's GrannyModel by the
// name the game gives it, with the bones and the own clip the character writer made.

#include "DemoDataFixture.h"
#include "game/platform/GrannyModel.h"
#include "platform/os/FolderGuard.h"
#include "support/RecordingDevice.h"
#include "tools/anim/CharacterFamilies.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <unistd.h>

namespace
{
//! The length of a character's own clip: the last key of any of its channels.
double OwnClipLength(const Character& character)
{
    double length = 0;
    for (const CharacterChannel& channel : character.clips.front().channels)
        length = std::max(length, static_cast<double>(channel.times.back()));
    return length;
}
} // namespace

TEST_F(DemoDataTest, EveryCharacterLoadsThroughGrannyModel)
{
    struct Expected
    {
        std::function<Character()> family;
        double clipLength;
    };
    std::map<std::string, Expected> table = {
        {"Models/Infantry_base.glb", {BipedCharacter, 1.0}},
        {"Models/Shepard/Shepard_base.glb", {FourLeggedCharacter, 1.2}},
        {"GameData/Weapons/Rifle/NoScope/Base.glb", {HandsWithGunCharacter, 2.0}},
    };
    for (const char* body : {"Male_Young", "Male_Mid", "Male_Old"})
        table.emplace(std::string("Objects/player/") + body + ".glb",
                      Expected{[] { return HunterBodyCharacter(false); }, 2.0});
    for (const char* body : {"Female_Young", "Female_Mid", "Female_Old"})
        table.emplace(std::string("Objects/player/") + body + ".glb",
                      Expected{[] { return HunterBodyCharacter(true); }, 2.0});
    // The game stands in the data root and names the files with ".grn".
    FolderGuard guard;
    ASSERT_EQ(chdir(Root().c_str()), 0);
    RecordingDevice device;
    size_t found = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator("."))
    {
        if (!item.is_regular_file() || item.path().extension() != ".glb")
            continue;
        ++found;
        const std::string stored = item.path().lexically_relative(".").generic_string();
        // The hunt's creatures load through the species table, the weapons' hands through the
        // weapon and the hunter's animations with its body; the hunt's demo tests check them.
        if (stored.rfind("GameData/Animals/", 0) == 0 || stored.rfind("GameData/Items/", 0) == 0 ||
            stored.rfind("Objects/player/Anims/", 0) == 0)
        {
            --found;
            continue;
        }
        SCOPED_TRACE(stored);
        const auto expected = table.find(stored);
        ASSERT_NE(expected, table.end()) << "a character file the table does not name";
        const Character character = expected->second.family();
        GrannyModel model;
        model.LoadModel(&device, (stored.substr(0, stored.size() - 3) + "grn").c_str(), nullptr);
        EXPECT_EQ(model.GetBoneCount(), static_cast<int32_t>(character.bones.size()));
        EXPECT_EQ(model.GetMaterialCount(), static_cast<int32_t>(character.materials.size()));
        model.SetAnimationLoops(1, 0);
        EXPECT_NEAR(model.GetAnimationDuration(0), expected->second.clipLength, 1e-6);
        EXPECT_NEAR(model.GetAnimationDuration(0), OwnClipLength(character), 1e-6);
    }
    EXPECT_EQ(found, table.size());
}
