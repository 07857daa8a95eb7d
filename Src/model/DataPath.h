#pragma once

#include <string>

//! The path of a file that data names, as it lies on disk: backslashes become '/', and a
//! path whose letter case alone differs from an existing file's becomes that file's. For
//! paths handed to the renderer driver, which opens them itself.
std::string DataFilePath(const std::string& path);
