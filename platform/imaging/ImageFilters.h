#pragma once

// The lightmap generator's filters on 8-bit RGB images, each channel on its own.

#include "platform/imaging/RgbImage.h"

//! Every pixel becomes the mean of the 3 × 3 pixels around it, (sum + 4) / 9, the edge
//! pixels standing in for those beyond the border. Works in place.
void BoxBlur3x3(RgbImage& image);

//! How Resize fills the target.
enum class ResizeMode
{
    Linear, //!< bilinear between pixel centres
    Super,  //!< each target pixel the area-weighted mean of the source pixels it covers
};

//! Scales source onto target (both allocated, of their own sizes). Shrinking by a whole
//! factor in Super mode averages blocks as the blur rounds, (sum + n / 2) / n; equal sizes
//! copy. False when either image has no data.
bool Resize(const RgbImage& source, RgbImage& target, ResizeMode mode);
