// Writes the seed characters of the anim_model fuzz target into the folder given:
//   anim_model_seeds fuzz/corpus/anim_model
#include "tools/anim/CharacterFamilies.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    // Wrong usage returns 2, which a calling script can tell from the 1 of a failed write.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    Character pictureFile = HandsWithGunCharacter();
    pictureFile.materials[0].pictureFile = "hand01_B.tga";
    // The game refuses texture paths past 255 characters; the reader keeps such a name.
    Character longPictureName = HandsWithGunCharacter();
    // 296 letters and the 4 of ".tga" make a name of 300 characters, well past the limit.
    longPictureName.materials[0].pictureFile = std::string(296, 'h') + ".tga";
    // The name becomes the file name, so two seeds with the same one would overwrite each other.
    const struct
    {
        const char* name;
        Character character;
    } seeds[] = {
        {"biped", BipedCharacter()},
        {"rival", RivalCharacter()},
        {"four_legged", FourLeggedCharacter()},
        {"hands_with_gun", HandsWithGunCharacter()},
        {"picture_file", pictureFile},
        {"long_picture_name", longPictureName},
        {"casual_only", AnimationOnly(RivalCharacter(), CasualClip())},
    };
    for (const auto& seed : seeds)
    {
        const std::string path = std::string(argv[1]) + "/" + seed.name + ".glb";
        const std::vector<uint8_t> bytes = WriteCharacter(seed.character);
        // The folder must already exist, since opening a stream creates only the file; an older
        // seed of that name is replaced.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open also leaves the stream in error, so this test covers it too. The first
        // failure ends the run, and seeds already written stay.
        if (!out)
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
