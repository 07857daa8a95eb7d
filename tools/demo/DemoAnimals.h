#pragma once

#include "ObjectPictures.h"

#include <cstdint>
#include <string>
#include <vector>

//! A file of the data set: its path under the root and its bytes.
struct DemoAnimalFile
{
    std::string path;
    std::vector<uint8_t> bytes;
};

//! The hunt's creatures: "GameData/Animals/ainfo.txt" (a deer-family species in season whose
//! bucks answer the rattling bag, an elk, a bear, a turkey, a pronghorn, a varmint, a
//! protected and a closed-season species, the rival and the six people), each model folder's
//! "Speeds.txt", every model and animation the hunt loads for them (".glb" files of the
//! animated-model layer, skeletons carrying every bone the hit zones name) and the call
//! sounds. The species' waypoint id is 1 for the deer, as the demo area's trail gives it.
std::vector<DemoAnimalFile> DemoAnimalFiles();

//! The trophy card's head of every game species (status 0): "GameData/Menus/Trophy/Heads/<id>.tga".
std::vector<NamedPicture> DemoTrophyHeads();
