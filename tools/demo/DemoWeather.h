#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <vector>

//! The hunt's rain and snow pictures in the sky folder: the near and far rain layers
//! "sky/rain.tga" and "sky/rainFar.tga" (streaks on a clear ground, tiling), the splash
//! "sky/rainPlop.tga", two lightning bolts "sky/lightning1.tga" and "sky/lightning2.tga",
//! and the flake "sky/snowflk.tga" (the game names it "Sky/snowflk.tga").
std::vector<NamedPicture> DemoWeatherPictures();

//! The rain's sounds: four thunder rolls "Sound/thunder1.wav" to "4.wav" and the rain loop
//! "Sound/rain.wav".
std::vector<DemoAnimalFile> DemoWeatherFiles();
