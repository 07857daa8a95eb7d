#pragma once

#include <cstdint>

//! The cipher's starting P-array and S-boxes: the hexadecimal digits of pi.
extern const uint32_t kBlowfishInitialP[18];
extern const uint32_t kBlowfishInitialS[4][256];
