/*
 * Makes the pictures and the text files of the demo's challenge missions. The pictures are plain
 * panels with a drawn caption, and the mission files are short texts of one setting a line. In
 * both, the number in the file name comes from counting up from 1, so a mission and its picture
 * belong together by number alone.
 */
#include "DemoMissions.h"

#include "DemoAnimals.h"

#include "GamePictures.h"
#include "TrueTypeFont.h"

#include <string>

std::vector<NamedPicture> DemoMissionPictures()
{
    const TrueTypeFont title(DejaVu::kSerif, 36), caption(DejaVu::kSansBold, 16);
    std::vector<NamedPicture> pictures;
    pictures.push_back({"GameData/Menus/Hubs/ChallengeHunt.tga", false,
                        Backdrop(0xFF5A3A2A, 0xFF180E0A, "Challenge Hunt", title)});
    pictures.push_back({"GameData/Menus/Hubs/ScrollBG.tga", false, Panel(24, 140, 0xFF302820)});
    const uint32_t fills[] = {0xFF3A5A3A, 0xFF5A5A3A, 0xFF3A3A5A};
    for (int number = 1; number <= 3; ++number)
    {
        // The fills are looked up by number - 1, so the array needs an entry for each number the
        // loop reaches.
        Picture picture = Panel(200, 140, fills[number - 1], 3);
        caption.Draw(picture, 60, 60, "Mission " + std::to_string(number), 0xFFF0E0B0);
        // The caption has to be drawn before this, because the picture is moved into the list.
        pictures.push_back({"GameData/Missions/MissionPics/M" + std::to_string(number) + ".tga", false,
                            std::move(picture)});
    }
    return pictures;
}

std::vector<DemoAnimalFile> DemoMissionFiles()
{
    // "game" lines ask for animals of a species index of the demo table.
    const std::string whitetail = std::to_string(DemoSpeciesId::kWhitetail);
    const std::string elk = std::to_string(DemoSpeciesId::kElk);
    // Neighbouring literals join into one string and the commas separate the missions, so a lost
    // comma would merge two of them. Each "desc" stands last, with the text after it. The amounts
    // in the "game" and "varmints" lines match what the description asks for.
    const std::string texts[] = {
        "/ The first mission: one deer in a heavy early storm.\n"
        "name The First Buck\n"
        "map 0\n"
        "season 1\n"
        "weather 2\n"
        "game " +
            whitetail +
            " 1\n"
            "desc\n"
            "Take one deer before the storm passes.\n",
        "name Scouting the Desert\n"
        "map 1\n"
        "season 0\n"
        "weather 0\n"
        "varmints 2\n"
        "desc\n"
        "Take two varmints while scouting.\n",
        "name Late Rain\n"
        "map 4\n"
        "season 2\n"
        "weather 1\n"
        "game " +
            whitetail +
            " 2\n"
            "desc\n"
            "Two deer in the late season's rain.\n",
        "name The Far North\n"
        "map 7\n"
        "season 1\n"
        "weather 1\n"
        "game " +
            elk +
            " 1\n"
            "varmints 1\n"
            "desc\n"
            "An elk and a varmint in the north.\n",
    };
    std::vector<DemoAnimalFile> files;
    int number = 1;
    for (const std::string& body : texts)
    {
        // The position in the array decides the file name: the first text becomes m1.txt, and
        // reordering the texts renumbers the missions.
        files.push_back({"GameData/Missions/m" + std::to_string(number++) + ".txt",
                         std::vector<uint8_t>(body.begin(), body.end())});
    }
    return files;
}
