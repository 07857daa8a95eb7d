#pragma once

#include <string>

//! Writes the editor's own pictures into folder (which must exist): "circle.tga", the ring
//! that marks the cells under the terrain brush, "circleb.tga", the dot that marks a
//! selected height vertex (both 32-bit with alpha), and "0.tga", the grass tile of the
//! empty world, whose tile folder this is. False, with why in error, when a file cannot be
//! written.
bool WriteEdDataPictures(const std::string& folder, std::string& error);
