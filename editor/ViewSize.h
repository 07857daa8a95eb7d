#pragma once

#include <algorithm>

//! Largest side the view window takes: beyond it no X window or GL surface can follow.
constexpr int kLargestViewSide = 8192;

//! A configured side of the view window as the window takes it: 1 to kLargestViewSide.
constexpr int BoundedViewSide(int side)
{
    return std::clamp(side, 1, kLargestViewSide);
}
