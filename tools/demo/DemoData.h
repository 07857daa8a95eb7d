#pragma once

#include <string>

//! Writes the demo data set into root, creating the folders it needs: the demo area and its
//! lightmap, tiles with their detail and transition files, sky, water, models (some of them
//! in an archive), textures, particle files, animated characters, sounds, the sound provider
//! ranking and the editor's configuration and pictures. Every run writes the same bytes. False, with why in
//! error, when something cannot be written.
bool WriteDemoData(const std::string& root, std::string& error);
