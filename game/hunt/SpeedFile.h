#pragma once

#include <cstdint>
#include <span>
#include <string>

class GrannyModel;
class qDevice;

//! The animation slot a speed file's key names, 0 for none.
using SpeedSlotOf = int32_t (*)(const char* key);

//! Reads an animation speed file: each line's key names a slot of speeds (through slotOf),
//! whose entry takes the line's speed, also handed to the model's animation of that id when
//! there is a model. A missing file, an unknown key and a slot past the table are logged as
//! warnings and change nothing.
void ReadSpeedFile(const std::string& path, SpeedSlotOf slotOf, std::span<float> speeds, GrannyModel* model,
                   qDevice* log);
