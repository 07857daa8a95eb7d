/*
 * Lays the first two lines of a text over the built-in score key and site address. Each line is
 * judged on its own, so a refused key does not keep the address from being used.
 */
#include "game/shell/ScoreSettings.h"

#include "core/FileIO.h"

#include <sstream>

namespace
{
bool NextLine(std::istringstream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    // getline removes only the line feed; a carriage return left behind would make a 10-character
    // key count as 11.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}
} // namespace

ScoreSettings ParseScoreSettings(const std::string& text, std::vector<std::string>& warnings)
{
    ScoreSettings settings;
    std::istringstream in(text);
    std::string line;
    // An empty text has no first line and gives the defaults without a warning.
    if (!NextLine(in, line))
        return settings;
    if (line.size() == ScoreSettings::kKeyLength)
        settings.key = line;
    else
        warnings.push_back(std::string(kScoreSettingsFile) + ": the score key must have " +
                           std::to_string(ScoreSettings::kKeyLength) + " characters; the built-in key is used");
    if (!NextLine(in, line))
        return settings;
    if (!line.empty())
        settings.siteAddress = line;
    else
        warnings.push_back(std::string(kScoreSettingsFile) + ": no site address; the built-in address is used");
    return settings;
}

ScoreSettings ReadScoreSettings(const char* path, std::vector<std::string>& warnings)
{
    std::vector<uint8_t> bytes;
    TeskError error;
    // The file is optional, so failing to read it adds no warning.
    if (!ReadWholeFile(path, bytes, error))
        return ScoreSettings{};
    return ParseScoreSettings(std::string(bytes.begin(), bytes.end()), warnings);
}
