#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <string>
#include <vector>

//! What the hunt session reads at start-up and shows in a hunt: "GameData/Items/guninfo.txt"
//! with a record for each of the 17 weapon items (the file's last line is list position 0),
//! "GameData/Items/ammoinfo.txt" with the ammunition they take, the six fall sounds
//! "Sound/HitGround1.wav" to "6.wav", the loading screen's questions "GameData/trivia.dat"
//! and the campaign's closing movie "Movies/Transitions/CampaignEnd.avi".
std::vector<DemoAnimalFile> DemoHuntFiles();

//! The weapons' folders under "GameData/Items/", as "guninfo.txt" names their icons.
std::vector<std::string> DemoGunFolders();

//! The open backpack, the four creature markers and the trophy claim prompt.
std::vector<NamedPicture> DemoHuntPictures();

//! The closing movie's frames, one colour each (0xRRGGBB).
inline constexpr uint32_t kCampaignEndFrameColours[] = {0x206020, 0xC0A040, 0x204080};
