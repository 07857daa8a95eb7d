#pragma once

#include "platform/renderer/pixels/PixelLayout.h"

#include <cstdint>

//! The layout of a bitmap format code (driver/TextureFormat.h); Unknown for codes the
//! driver does not store.
PixelLayout LayoutOfFormat(int32_t format);

//! The format code of a layout.
int32_t FormatOfLayout(PixelLayout layout);
