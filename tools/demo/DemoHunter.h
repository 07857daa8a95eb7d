#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <filesystem>
#include <vector>

//! The hunter's HUD pictures ("GameData/IntFace/..."): the tags panel, compass, weekdays, AM
//! and PM, posture strips, life bar, stealth levels, quick-slot frame, backpack button and
//! the time-scale pictures.
std::vector<NamedPicture> DemoHunterPictures();

//! The hunter's footstep and water sounds: walk, run, water and crawl steps for each foot in
//! two variants, then "Sound/WaterInto.wav", "Sound/WaterOut.wav" and "Sound/Slide.wav".
std::vector<DemoAnimalFile> DemoHunterSounds();

//! The HUD's wind flag under root: the morph script "objects/windflag/flag.mph" and the
//! model of key frames it names. False when a file cannot be written.
bool WriteDemoWindFlag(const std::filesystem::path& root);

//! The hunter's body: the six bodies and 21 animations of "Objects/player/" with the
//! animations' "Speeds.txt".
std::vector<DemoAnimalFile> DemoHunterBodyFiles();

//! The outfit pictures of "Objects/player/" (body pictures of both sexes and the gun bag,
//! for street, winter, forest and desert) and the range's three target faces
//! "Objects/Range1/targ1.tga" .. "targ3.tga".
std::vector<NamedPicture> DemoOutfitAndTargetPictures();
