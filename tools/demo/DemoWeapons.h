#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <cstdint>
#include <vector>

//! A click of an impact: a short burst of decaying noise over a tone.
std::vector<int16_t> DemoClick(double pitch, double seconds, uint32_t seed);

//! The hands-and-weapon clips, by animation id - 1, and their lengths in seconds.
inline constexpr const char* kDemoWeaponClips[] = {"Idle_01",      "Idle_02",    "Walk_01",     "Equip_01",
                                                   "UnEquip_01",   "ReadyShot_01", "AimShot_01", "FireShot_01",
                                                   "Cock_01",      "Reload_01"};
inline constexpr float kDemoWeaponClipSeconds[] = {3.0f, 3.0f, 1.0f, 1.0f, 0.8f, 0.5f, 1.0f, 0.6f, 0.7f, 1.5f};

//! What the weapons load: for each gun folder "Scope/" and "NoScope/" with the hands-and-gun
//! model "Base.glb", its ten clips and "Speeds.txt"; each gun's fire sound; the action
//! sounds of the shotguns, rifles and bows; the gun smoke effects "fx/GunSmoke.par" and
//! "fx/GunSmokeBP.par".
std::vector<DemoAnimalFile> DemoWeaponFiles();

//! The hands of the outfits 6..9 ("Objects/player/hand01_B/S/F/D.tga"), the crosshair, the
//! muzzle flash and the reloading sign under "GameData/", the scope picture and its reticle
//! under "Objects/Scope/" and the smoke's texture.
std::vector<NamedPicture> DemoWeaponPictures();
