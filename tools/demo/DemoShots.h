#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <vector>

//! What shots load: the arrow's model "Objects/Arrow/arrow.tesk", its swoosh and hit sounds
//! under "Sound/", and the blood and bullet-hit effects "fx/BloodSpurt.par", "fx/BulletHit.par".
std::vector<DemoAnimalFile> DemoShotFiles();

//! The bullet hole "GameData/bulletm.tga", the effects' textures, the binoculars' picture and
//! crosshair and the range finder's picture (its window magenta) and reticles.
std::vector<NamedPicture> DemoShotPictures();
