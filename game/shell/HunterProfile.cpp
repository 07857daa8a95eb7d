/*
 * Stores hunters as files in one folder and reads them back. Reading goes from name to path to
 * bytes to a parsed record, and the caller's record changes only at the last step. Writing builds
 * all the bytes in memory first, then replaces the file in one call. Reading and writing report
 * failure as false with a text in error.
 */
#include "game/shell/HunterProfile.h"

#include "core/FileIO.h"
#include "game/hunt/CareerRecord.h"
#include "platform/os/Folder.h"

#include <filesystem>

size_t HunterProfileSize()
{
    return 1 + CareerRecord::kSize;
}

std::string HunterProfilePath(const std::string& name)
{
    return std::string(kHuntersFolder) + "/" + name + kProfileExtension;
}

std::string FindHunterProfile(const std::string& name)
{
    const std::string file = name + kProfileExtension;
    // A name with a separator is not searched for; it falls through to the plain path below, as
    // does a name without a match.
    if (IsPlainFileName(file))
        if (const std::string found = FindFileIgnoringCase(kHuntersFolder, file); !found.empty())
            return std::string(kHuntersFolder) + "/" + found;
    return HunterProfilePath(name);
}

bool IsPlainFileName(const std::string& name)
{
    // Dots inside a name pass, so "a.b" is accepted, while "a/b" is refused because it would name
    // a file in another folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::vector<std::string> ListHunterProfiles()
{
    std::vector<std::string> names;
    for (const std::string& file : ListFilesByExtension(kHuntersFolder, kProfileExtension))
        names.push_back(file.substr(0, file.find('.')));
    return names;
}

bool ParseHunterProfile(const uint8_t* data, size_t size, CareerRecord& record, std::string& error)
{
    if (data == nullptr || size < HunterProfileSize())
    {
        error = "it holds " + std::to_string(size) + " bytes, not the " + std::to_string(HunterProfileSize()) +
                " of a whole profile";
        return false;
    }
    // Reads into a copy, so a record that fails to read can't leave the caller's half changed.
    CareerRecord scratch;
    if (!scratch.Read(data + 1, CareerRecord::kSize))
    {
        error = "its record does not read";
        return false;
    }
    record = scratch;
    return true;
}

bool ReadHunterProfile(const std::string& name, CareerRecord& record, std::string& error)
{
    const std::string path = FindHunterProfile(name);
    std::vector<uint8_t> bytes;
    TeskError failed;
    if (!ReadWholeFile(path.c_str(), bytes, failed))
    {
        error = failed.what();
        return false;
    }
    std::string why;
    if (!ParseHunterProfile(bytes.data(), bytes.size(), record, why))
    {
        error = "Can't read the profile " + path + ": " + why;
        return false;
    }
    return true;
}

bool WriteHunterProfile(const std::string& name, const CareerRecord& record, std::string& error)
{
    if (!IsPlainFileName(name))
    {
        error = "Can't save the profile \"" + name + "\": the name is no plain file name";
        return false;
    }
    std::error_code failed;
    std::filesystem::create_directories(kHuntersFolder, failed);
    // A folder that already exists sets no error, so only a real failure stops the save.
    if (failed)
    {
        error = std::string("Can't create the folder ") + kHuntersFolder + ": " + failed.message();
        return false;
    }
    // The single 0 is the leading byte that ParseHunterProfile steps over with data + 1.
    std::vector<uint8_t> bytes{0};
    const std::vector<uint8_t> body = record.Write();
    bytes.insert(bytes.end(), body.begin(), body.end());
    const std::string path = HunterProfilePath(name);
    TeskError notWritten;
    if (!ReplaceFile(path.c_str(), bytes.data(), bytes.size(), notWritten))
    {
        error = notWritten.what();
        return false;
    }
    return true;
}
