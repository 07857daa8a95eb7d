#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CareerRecord;

// A hunter profile is the file "Hunters/<name>.htr" in the current folder: one byte 0, then
// the hunter's career record. The file's name is the hunter's name.

//! Folder and extension of the profiles.
inline constexpr const char* kHuntersFolder = "Hunters";
inline constexpr const char* kProfileExtension = ".htr";
//! Bytes of a whole profile: the leading byte and the record.
size_t HunterProfileSize();

//! "Hunters/<name>.htr".
std::string HunterProfilePath(const std::string& name);

//! The profile file of the name as it is on disk: "Hunters/<name>.htr", or the file whose
//! name equals that without regard to case when the exact one is missing.
std::string FindHunterProfile(const std::string& name);

//! A name that can stand as a file name of its own in the folder: not empty, no separator,
//! not "." or "..".
bool IsPlainFileName(const std::string& name);

//! The profiles in the folder, sorted by file name (the extension compared without case),
//! each as its file name up to the first '.': "a.b.htr" is listed as "a".
std::vector<std::string> ListHunterProfiles();

//! Takes the record from a profile's bytes when they hold a whole one (bytes past it are
//! not read); otherwise the record stays as it was and error says why.
bool ParseHunterProfile(const uint8_t* data, size_t size, CareerRecord& record, std::string& error);

//! Reads the profile of the name (its file as FindHunterProfile finds it) into the record, only when it is whole;
//! otherwise the record stays as it was and error says why.
bool ReadHunterProfile(const std::string& name, CareerRecord& record, std::string& error);

//! Writes the record as the profile of the name, creating the folder when it is missing.
//! The old file stays whole until the new one is complete. False, with why in error, for a
//! name that is not a plain file name or when any step fails.
bool WriteHunterProfile(const std::string& name, const CareerRecord& record, std::string& error);
