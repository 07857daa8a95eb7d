#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <vector>

//! The hunting guide's files: "GameData/Help/1.txt" to "8.txt", five pages each with a
//! picture ("/I") and a sound ("/S") of the area, and the sounds they name.
std::vector<DemoAnimalFile> DemoHelpFiles();

//! The guide's pictures: the sound icon "GameData/Help/wave.tga" (magenta is see-through),
//! each area's page picture and the screen's background, scroll bar and buttons.
std::vector<NamedPicture> DemoHelpPictures();
