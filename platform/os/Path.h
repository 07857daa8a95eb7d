#pragma once

#include <string>

//! A path cut into its folder (with its trailing separator), its name and its extension
//! (with its dot): "EdData/area.mpb" gives "EdData/", "area", ".mpb".
struct PathParts
{
    std::string folder;
    std::string name;
    std::string extension;
};

//! Splits a path at its last separator ('/' or '\') and its name at the last dot.
PathParts SplitPath(const std::string& path);

//! The path with every backslash turned into '/'. Every open or create of a path that the
//! system forms with backslashes ("EdData\area.mpb", backup names) goes through this, so
//! nothing on disk is ever named with a backslash.
std::string NativePath(const std::string& path);
