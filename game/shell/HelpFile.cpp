/*
 * Reads a hunting guide file into pages of raw lines and hands the picture path of each "/I" line
 * to the caller while reading. A line beginning with '-' closes one page and opens the next, and
 * is not kept itself. Directive lines stay in their page, so that whoever lays it out can find
 * them again.
 */
#include "game/shell/HelpFile.h"

#include "driver/qDevice.h"
#include "pack/PackFile.h"

#include <cstring>

std::string HelpDirectiveArgument(const std::string& line)
{
    const char* separators = " \n\r";
    const size_t first = line.find_first_not_of(separators);
    // A search started at npos answers npos, so the three results can be tested together below. In
    // "/I a.tga\n" the word ends are 0, 2 and 3, which gives "a.tga".
    const size_t firstEnd = line.find_first_of(separators, first);
    const size_t second = line.find_first_not_of(separators, firstEnd);
    if (first == std::string::npos || firstEnd == std::string::npos || second == std::string::npos)
        return "";
    const size_t end = line.find_first_of(separators, second);
    return line.substr(second, end == std::string::npos ? std::string::npos : end - second);
}

bool ReadHelpFile(const char* path, qDevice* log, HelpPages& out,
                  const std::function<bool(const std::string& picturePath)>& loadPicture)
{
    PackSetExtension(".za");
    PackFile* file = PackOpen(path, "rt");
    if (file == nullptr)
        return false;
    // The first page exists before any '-' line, so four such lines make five pages. When the file
    // does not open, out is left untouched, and a caller can tell by that.
    out.pages.assign(1, {});
    out.picturePaths.clear();
    bool ok = true, warnedPages = false, warnedLines = false, warnedPictures = false;
    char line[256];
    while (!PackEof(file))
    {
        std::memset(line, 0, sizeof line);
        if (!PackGets(line, sizeof line, file))
            break;
        const size_t length = std::strlen(line);
        if (length == sizeof line - 1 && line[length - 1] != '\n' && !PackEof(file))
        {
            // The rest would read as a line of its own.
            char rest[256];
            while (PackGets(rest, sizeof rest, file) && !std::strchr(rest, '\n'))
            {
            }
            if (log)
                log->DebugLog("Warning: A line of %s cut to 255 characters", path);
        }
        if (line[0] == '-')
        {
            if (static_cast<int32_t>(out.pages.size()) == HelpPages::kPages)
            {
                if (log && !warnedPages)
                    log->DebugLog("Warning: %s holds more than %d pages; the rest are left out", path,
                                  HelpPages::kPages);
                warnedPages = true;
                // Whatever follows belongs to pages past the limit, so reading can stop.
                break;
            }
            out.pages.emplace_back();
            continue;
        }
        std::vector<std::string>& current = out.pages.back();
        if (static_cast<int32_t>(current.size()) == HelpPages::kPageLines)
        {
            if (log && !warnedLines)
                log->DebugLog("Warning: A page of %s holds more than %d lines; the rest are left out", path,
                              HelpPages::kPageLines);
            warnedLines = true;
            // Only this page is full; reading goes on because a later '-' line may open another. A
            // "/I" line dropped here loads no picture.
            continue;
        }
        current.emplace_back(line);
        if (std::strncmp(line, "/I", 2) != 0)
            continue;
        if (static_cast<int32_t>(out.picturePaths.size()) == HelpPages::kPictures)
        {
            if (log && !warnedPictures)
                log->DebugLog("Warning: %s names more than %d pictures; the rest are not shown", path,
                              HelpPages::kPictures);
            warnedPictures = true;
            // The line is already in the page, but no picture will match it.
            continue;
        }
        const std::string picture = HelpDirectiveArgument(line);
        if (!loadPicture(picture))
        {
            ok = false;
            // Leaves by the loop's end, so the file is still closed.
            break;
        }
        out.picturePaths.push_back(picture);
    }
    PackClose(file);
    return ok;
}
