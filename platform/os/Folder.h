#pragma once

#include <string>
#include <vector>

//! The names of the regular files in the folder whose extension (with its dot, ".htr")
//! equals the given one without regard to case, sorted by name byte for byte. Empty when
//! the folder is missing or cannot be read.
std::vector<std::string> ListFilesByExtension(const std::string& folder, const std::string& extension);

//! The name of a regular file in the folder that equals the given name without regard to
//! case: the name itself when it is there, else the first such name in sorted order; empty
//! when there is none.
std::string FindFileIgnoringCase(const std::string& folder, const std::string& name);

//! Deletes the file at path. False, with the reason in error, when it cannot be removed.
bool RemoveFile(const std::string& path, std::string& error);
