#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class qDevice;

//! The pages of a hunting guide file: lines split into pages at lines beginning with '-'.
struct HelpPages
{
    static constexpr int32_t kPages = 5;
    static constexpr int32_t kPageLines = 128;
    static constexpr int32_t kPictures = 5;

    //! Each page's lines, line ends kept.
    std::vector<std::vector<std::string>> pages;
    //! The paths of the "/I" lines' pictures, in file order.
    std::vector<std::string> picturePaths;
};

//! Reads the help file at path (through the file layer, so it may sit in a ".za" archive):
//! false when it does not open. Each "/I" line's picture path goes to loadPicture; when that
//! answers false the rest of the file is not read and the result is false. What a file holds
//! past 5 pages, 128 lines a page, 5 pictures or 255 characters a line is left out with a
//! "Warning: " line in the log.
bool ReadHelpFile(const char* path, qDevice* log, HelpPages& out,
                  const std::function<bool(const std::string& picturePath)>& loadPicture);

//! The second word of a directive line (words split at space and line ends), or "".
std::string HelpDirectiveArgument(const std::string& line);
