#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <vector>

//! The challenge hub's start-up pictures "GameData/Menus/Hubs/ChallengeHunt.tga" (the
//! background) and "GameData/Menus/Hubs/ScrollBG.tga", and the pictures of missions 1 to 3
//! "GameData/Missions/MissionPics/M%d.tga" (mission 4 has none: the hub shows its area's map).
std::vector<NamedPicture> DemoMissionPictures();

//! The mission files "GameData/Missions/m1.txt" to "m4.txt": mission 1 in heavy weather in the
//! first area's early season, the others in other areas, seasons and weather levels.
std::vector<DemoAnimalFile> DemoMissionFiles();
