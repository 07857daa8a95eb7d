#pragma once

#include "Picture.h"

// Pictures of the sky and the water. Sky pictures and clouds lie on the sky dome as seen
// from below: the picture's centre is the zenith and the circle of radius 0.45 the horizon.

//! The sky of a time-of-day section (0 Day .. 4 NightWeather).
Picture SkyPicture(int section);
//! White clouds whose alpha is their thickness.
Picture CloudsPicture();
Picture SunPicture();
Picture MoonPicture();
//! Points of light on black, for the star box (drawn added to what is behind).
Picture StarsPicture();
//! The water's two layers: a see-through blue (alpha) and dim ripples added on top.
Picture WaterPicture(int layer);
//! The sky's reflection added to the water's second layer.
Picture EnvironmentMapPicture();
