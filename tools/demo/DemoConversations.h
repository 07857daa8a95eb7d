#pragma once

#include "DemoAnimals.h"

#include <vector>

//! The people's talks: "GameData/Converse/Map1..8/Warden.cnv" and "ExpertHunter.cnv" with
//! menus, headings, timed and voiced pages and the four action targets, and the voices they
//! name in "Sound/Converse/".
std::vector<DemoAnimalFile> DemoConversationFiles();
