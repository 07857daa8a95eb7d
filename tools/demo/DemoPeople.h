#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <string>
#include <vector>

//! The hint box's pictures under "GameData/People/": the warden's portrait, the window and
//! the OK button's three faces (the rivals' portraits come with the summary's pictures).
std::vector<NamedPicture> DemoPeoplePictures();

//! The hint file's text: records 0 to 22, each a portrait index, a title and a body ended
//! by a '-' line.
std::string DemoHintFile();

//! "GameData/People/helper.txt", the warden's voice lines for the first hints
//! ("Sound/Warden/v%d.wav") and the rival's walk, rifle and bow sounds.
std::vector<DemoAnimalFile> DemoPeopleFiles();
