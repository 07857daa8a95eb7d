#pragma once

#include <cstdint>

class qDevice;
struct GameSettings;

//! Sets the display and detail settings for this machine from the processor's clock in
//! megahertz and the device's memory, on a first run; logs what it measured.
void DetectSettings(GameSettings& settings, qDevice& device, uint32_t megahertz);
