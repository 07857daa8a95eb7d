#pragma once

#include "DemoModels.h"

#include <vector>

//! The shelters' models, each drawn at a tenth of its file's size: the three tents
//! ("GameData/Items/Tent1/tent01.tesk" .. "Tent3/tent03.tesk", growing in size), the tree
//! stand "GameData/Items/TStand/tstand.tesk" (a seat on a platform, its back on the tree
//! side) and the blind "GameData/Items/Blind/blind.tesk" (a low hut with a viewing slot).
std::vector<DemoModelFile> DemoShelterModels();
