#pragma once

#include "DemoTerrain.h"

#include <cstdint>
#include <vector>

//! Side of each patch's lightmap texture, in texels.
constexpr int32_t kLightmapTexSize = 32;

//! The demo area's lightmap file: the sun's light and the hills' shadows on every terrain
//! vertex and on a texture per patch; a patch lit evenly throughout keeps only its colour.
std::vector<uint8_t> DemoLightmap(const DemoTerrain& terrain);
