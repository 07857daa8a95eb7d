#pragma once

#include <filesystem>

//! Writes the scenery animal models the hunt loads under root: the hare, raccoon and squirrel
//! morph files at both details ("Low", "Med"), the four morph scripts and the models their key
//! frames come from; each a small two-sided card of its colour and size with three
//! animations (idle, moving, dying). False when a file cannot be written.
bool WriteDemoAmbientAnimals(const std::filesystem::path& root);
