#pragma once

#include "DemoAnimals.h"
#include "ObjectPictures.h"

#include <filesystem>
#include <vector>

//! The radio's panel "GameData/Items/Radio/radio.tga" (magenta where the screen shows
//! through) and its buttons: weather, rescue and close, each with its pressed ("d") and
//! hover ("o") look.
std::vector<NamedPicture> DemoRadioPictures();

//! The helicopter's endless "Sound/copter.wav" and the four forecasts "Sound/Weather/w_1.wav"
//! to "w_4.wav".
std::vector<DemoAnimalFile> DemoRadioSounds();

//! The rescue helicopter, "GameData/Items/Radio/hc.qmf", under the root: one animation
//! turning its rotor. False when it could not be written.
bool WriteDemoHelicopter(const std::filesystem::path& root);

//! The radio panel's size and its buttons' top-left corners and sizes (x, y, width, height).
inline constexpr int kDemoRadioWidth = 160, kDemoRadioHeight = 170;
inline constexpr int kDemoRescueButton[4] = {26, 23, 108, 28};
inline constexpr int kDemoWeatherButton[4] = {43, 55, 74, 62};
inline constexpr int kDemoCloseButton[4] = {28, 128, 104, 28};
