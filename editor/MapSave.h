#pragma once

#include <optional>
#include <string>

class AreaFile;

//! Maps under the editor's own data folder are never written over by Save.
bool IsProtectedMapPath(const std::string& path);

//! The path with ".mpb" appended when its name has no extension.
std::string WithMapExtension(const std::string& path);

//! The first of "<folder><name>-Bak001<ext>" .. "-Bak100" that does not exist, formed with
//! the path's own separators; none when all 100 exist.
std::optional<std::string> NextBackupPath(const std::string& path);

//! Writes the document to path and then to its first free backup name. False with the
//! reason in error when the map itself could not be written (the file there is left as it
//! was); a backup that fails to write is reported the same way.
bool SaveMapWithBackup(AreaFile& document, const std::string& path, std::string& error);
