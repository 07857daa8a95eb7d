#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <string>
#include <vector>

//! The folders under "GameData/Items/" whose "icon.tga" the items and the per-hunt tools
//! load, the weapons' folders of "guninfo.txt" after them, then the item list's own.
std::vector<std::string> DemoItemFolders();

//! What the items draw: an "icon.tga" in every item folder, the GPS picture
//! "GameData/Items/GPS/gps.tga" with its eight buttons, and the camera's viewfinder
//! "GameData/Items/Camera/overlay.tga" (640 by 480, magenta in its see-through window).
std::vector<NamedPicture> DemoItemPictures();

//! The item list "GameData/Items/iteminfo.txt".
std::vector<DemoAnimalFile> DemoItemFiles();

//! The canteen's "Sound/gulp.wav" and the sounds of the calls, lures, cover scent and rattling
//! bag ("Sound/DeerCall.wav" and so on).
std::vector<DemoAnimalFile> DemoItemSounds();

//! The GPS picture's size and the camera window in the overlay's pixels.
inline constexpr int kDemoGpsWidth = 224, kDemoGpsHeight = 224;
inline constexpr int kDemoCameraWindow[4] = {114, 102, 400, 274};
