#pragma once

#include <string>

//! Writes the editor's own pictures into folder (which must exist): "circle.tga", the ring
//! that marks the cells under the terrain brush, and "circleb.tga", the dot that marks a
//! selected height vertex. 32-bit TGA files with alpha. False, with why in error, when a
//! file cannot be written.
bool WriteEdDataPictures(const std::string& folder, std::string& error);
