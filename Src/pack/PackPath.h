#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Paths as the file layer reads them: data written on Windows names files with backslashes
// and in any letter case.

//! The path with every backslash turned into '/'.
std::string PackSlashPath(const char* path);

//! True when a and b are equal with letters A to Z taken as their lower case.
bool PackSameName(std::string_view a, std::string_view b);

//! The existing path that matches path component by component, each component as written
//! when it exists and otherwise without regard to letter case; empty when none matches.
std::string PackResolveCase(const std::string& path);

//! Opens a regular file (never a folder) by path, or by its case-blind match when the name
//! as written does not exist. Null when neither opens.
FILE* PackOpenFile(const std::string& path, const char* mode);

//! The end index of each folder component of path, in order: "A/B/c.txt" gives 1 and 3.
std::vector<size_t> PackFolderEnds(const std::string& path);
