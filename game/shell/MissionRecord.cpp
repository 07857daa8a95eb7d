/*
 * Turns the text of a mission file into a MissionRecord. Read loads the whole file through the
 * pack layer and hands its bytes to Parse, which clears the record and then takes a keyword and
 * its values from one line after another. The desc keyword ends the parsing, because the text
 * after its line is the description. Keywords match in upper or lower case, and an unknown one is
 * skipped without a warning. A record used again for a file without a name or description keeps
 * the old ones.
 */
#include "game/shell/MissionRecord.h"

#include "driver/qDevice.h"
#include "game/platform/DataFileLines.h"
#include "pack/PackFile.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <vector>

namespace
{
//! A line holds at most this many characters; a longer one is read on as further lines.
constexpr size_t kLineMax = 1023;
constexpr int32_t kLevels = 3;
constexpr int32_t kSeasons = 3;

//! The words of the text after the keyword.
std::vector<std::string> Values(std::string_view rest)
{
    // Commas count as blanks and runs of them collapse, so "5,,7" gives the two words "5" and "7".
    std::vector<std::string> words;
    size_t at = 0;
    while (at < rest.size())
    {
        const size_t start = rest.find_first_not_of(" \t,\r\n", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(rest.find_first_of(" \t,\r\n", start), rest.size());
        words.emplace_back(rest.substr(start, end - start));
        at = end;
    }
    return words;
}

void Warn(qDevice* log, const char* source, const char* keyword, int32_t value)
{
    if (log != nullptr)
        log->DebugLog("Warning: %s value %d out of range in %s", keyword, value, source);
}
} // namespace

void MissionRecord::Clear()
{
    map = 0;
    std::fill(std::begin(game), std::end(game), 0);
    varmints = 0;
    weather = 0;
    season = 1;
}

std::string MissionPath(int32_t number)
{
    char path[64];
    std::snprintf(path, sizeof path, "GameData/Missions/m%d.txt", number);
    return path;
}

bool MissionRecord::Read(const char* path, qDevice* log)
{
    // A file that does not open leaves the record as it was, since the clearing happens in Parse.
    PackFile* file = PackOpen(path, "rt");
    if (file == nullptr)
        return false;
    const std::vector<uint8_t> bytes = PackReadAll(file);
    PackClose(file);
    Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), log, path);
    return true;
}

void MissionRecord::Parse(std::string_view text, qDevice* log, const char* source)
{
    Clear();
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        // The newline belongs to its line. A line of 1500 characters with its newline is taken as
        // 1023 and then 477, and the second piece is searched for a keyword of its own.
        end = std::min(end, at + kLineMax);
        const std::string_view line = text.substr(at, end - at);
        at = end;
        // Only a slash in the first column makes a comment line.
        if (line.empty() || line[0] == '/')
            continue;
        // The keyword is the first word; the name keeps the rest of its line after the one
        // separator that ends the keyword.
        const size_t start = line.find_first_not_of(" \r\n");
        if (start == std::string_view::npos)
            continue;
        const size_t keywordEnd = std::min(line.find_first_of(" \r\n", start), line.size());
        const std::string keyword(line.substr(start, keywordEnd - start));
        // The lower bound of the two keeps substr within the line when the keyword ends it; a
        // start past the end would throw.
        const std::string_view rest = line.substr(std::min(keywordEnd + 1, line.size()));
        if (strcasecmp(keyword.c_str(), "desc") == 0)
        {
            // Here at already stands behind the desc line, so the description starts on the next
            // one and anything else on the desc line is dropped.
            description.assign(text.substr(at, kDescriptionMax));
            return;
        }
        if (strcasecmp(keyword.c_str(), "name") == 0)
        {
            const std::string_view value = rest.substr(0, std::min(rest.find_first_of("\r\n"), rest.size()));
            name.assign(value.substr(0, kNameMax));
            continue;
        }
        const std::vector<std::string> values = Values(rest);
        // A keyword without a value reads as 0, so a bare "map" chooses area 0.
        const int32_t first = values.empty() ? 0 : DataInt(values[0]);
        if (strcasecmp(keyword.c_str(), "map") == 0)
        {
            if (first >= 0 && first < kAreas)
                map = first;
            else
                Warn(log, source, "map", first);
        }
        else if (strcasecmp(keyword.c_str(), "game") == 0)
        {
            // "game 12 3" sets game[12] to 3, and a missing count gives 0. When a species comes
            // twice, the later line wins.
            const int32_t count = values.size() > 1 ? DataInt(values[1]) : 0;
            if (first >= 0 && first < kSpecies)
                game[first] = count;
            else
                Warn(log, source, "game", first);
        }
        else if (strcasecmp(keyword.c_str(), "varmints") == 0)
            varmints = first;
        else if (strcasecmp(keyword.c_str(), "weather") == 0)
        {
            if (first >= 0 && first < kLevels)
                weather = first;
            else
                Warn(log, source, "weather", first);
        }
        else if (strcasecmp(keyword.c_str(), "season") == 0)
        {
            if (first >= 0 && first < kSeasons)
                season = first;
            else
                Warn(log, source, "season", first);
        }
    }
}
