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

//! The demo's species; each id is also its species index, so the calls, lures, decoys and
//! feeders find them by the indexes they answer to.
namespace DemoSpeciesId
{
inline constexpr int kWhitetail = 60; //!< whitetail lure, deer call, deer decoy, feeder, rattling bag
inline constexpr int kMuleDeer = 78;  //!< mule deer lure, deer call, deer decoy, feeder, rattling bag
inline constexpr int kElk = 76;       //!< elk lure and call, feeder
inline constexpr int kBlackBear = 63; //!< bear lure, predator call
inline constexpr int kTurkey = 31;    //!< turkey call and decoy, feeder
inline constexpr int kPronghorn = 52; //!< pronghorn call and decoy
inline constexpr int kCoyote = 35;    //!< the varmint: predator call
inline constexpr int kEagle = 41;     //!< protected
inline constexpr int kMoose = 82;     //!< no open season: moose call, feeder
} // namespace DemoSpeciesId

//! The hunt's creatures: "GameData/Animals/ainfo.txt" (two deer species in season whose
//! bucks answer the rattling bag, an elk, a bear, a turkey, a pronghorn, a varmint, a
//! protected and a closed-season species, the rival and the six people), each model folder's
//! "Speeds.txt", every model and animation the hunt loads for them (".glb" files of the
//! animated-model layer, skeletons carrying every bone the hit zones name) and the call
//! sounds. The demo area's trail is the whitetail's.
std::vector<DemoAnimalFile> DemoAnimalFiles();

//! The trophy card's head of every game species (status 0): "GameData/Menus/Trophy/Heads/<id>.tga".
std::vector<NamedPicture> DemoTrophyHeads();
