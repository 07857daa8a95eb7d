/*
 * Turns a text of tile groups into one DetailRecord per tile. The first line gives the radius;
 * after it come groups of four lines: first tile, last tile, density with optional scale bounds,
 * and library name. Words splits each line, LeadingInt and LeadingFloat convert the numbers, and
 * FindLibrary turns the name into an index. A group that fails a check is skipped whole and
 * reading goes on with the next four lines; where groups overlap, the later one wins.
 */
#include "terrain/DetailObjFile.h"

#include "terrain/FixedText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

namespace
{
// Splitting at line ends alone keeps the blanks inside a library name, so "Tall Grass" stays one
// word.
constexpr const char* kLineEnds = "\r\n";
constexpr const char* kBlankOrLineEnds = " \r\n";
constexpr float kDefaultMinScale = 0.9f;
constexpr float kDefaultMaxScale = 1.1f;

//! The words of a line between any of the delimiters, as strtok finds them.
std::vector<std::string_view> Words(const char* line, const char* delimiters)
{
    // The words are views into line, so the caller must not refill its buffer while it uses them.
    std::vector<std::string_view> words;
    const std::string_view text(line);
    size_t start = text.find_first_not_of(delimiters);
    while (start != std::string_view::npos)
    {
        const size_t end = text.find_first_of(delimiters, start);
        words.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = end == std::string_view::npos ? end : text.find_first_not_of(delimiters, end);
    }
    return words;
}

// Numbers read as atoi and atof read them: a leading number counts, anything else is 0.
const char* NumberStart(std::string_view word)
{
    const char* s = word.data();
    const char* end = s + word.size();
    while (s < end && (*s == ' ' || *s == '\t'))
        ++s;
    // from_chars takes no plus sign, so one is skipped; "+-5" keeps its plus and gives 0, as with
    // atoi.
    if (s + 1 < end && *s == '+' && s[1] != '-')
        ++s;
    return s;
}

int32_t LeadingInt(std::string_view word)
{
    // from_chars leaves value alone on failure, so text without a number, or a number too large,
    // gives 0.
    int32_t value = 0;
    std::from_chars(NumberStart(word), word.data() + word.size(), value);
    return value;
}

float LeadingFloat(std::string_view word)
{
    float value = 0.0f;
    std::from_chars(NumberStart(word), word.data() + word.size(), value, std::chars_format::general);
    return value;
}

int32_t FindLibrary(std::string_view name, const char (*libraryNames)[kAreaTextSize], int32_t libraryCount)
{
    for (int32_t k = 0; k < libraryCount; ++k)
    {
        // The lengths must agree, since comparing name.size() characters alone would let "Grass"
        // match "GrassTall".
        const std::string_view candidate = FixedText(libraryNames[k]);
        if (candidate.size() == name.size() && strncasecmp(candidate.data(), name.data(), name.size()) == 0)
            return k;
    }
    return -1;
}
} // namespace

void ReadDetailObjFile(const DetailLineSource& nextLine, int32_t tileCount, const char (*libraryNames)[kAreaTextSize],
                       int32_t libraryCount, float& radius, std::vector<DetailRecord>& records, const DetailLog& log)
{
    // Done before the first read, so an empty source still leaves one default record per tile.
    records.assign(tileCount > 0 ? tileCount : 0, DetailRecord{});
    char lines[4][kDetailLineSize];

    if (!nextLine(lines[0], kDetailLineSize))
        return;
    const auto first = Words(lines[0], kLineEnds);
    if (!first.empty())
    {
        const float value = LeadingFloat(first[0]);
        if (std::isfinite(value))
            radius = value;
    }

    for (;;)
    {
        if (!nextLine(lines[0], kDetailLineSize) || !nextLine(lines[1], kDetailLineSize) ||
            !nextLine(lines[2], kDetailLineSize))
            return;
        // A missing fourth line counts as empty: the other three are still checked, but without a
        // name no record is set.
        const bool lastGroup = !nextLine(lines[3], kDetailLineSize);
        if (lastGroup)
            lines[3][0] = '\0';

        const auto firstTile = Words(lines[0], kLineEnds);
        const auto lastTile = Words(lines[1], kLineEnds);
        const auto scales = Words(lines[2], kBlankOrLineEnds);
        const auto groupName = Words(lines[3], kLineEnds);
        do
        {
            if (firstTile.empty())
                break;
            const int32_t start = LeadingInt(firstTile[0]);
            if (start < 0 || start >= tileCount)
            {
                log("DetailObj.def: Tile start less than zero or higher than max tiles");
                break;
            }
            if (lastTile.empty())
                break;
            const int32_t end = LeadingInt(lastTile[0]);
            if (end < 0 || end >= tileCount)
            {
                log("DetailObj.def: Tile end less than zero or higher than max tiles");
                break;
            }
            if (scales.empty())
                break;
            const float density = LeadingFloat(scales[0]);
            // Written as a negation so that NaN is refused along with zero and negative numbers.
            if (!(density > 0.0f))
            {
                log("DetailObj.def: Can't have density of zero");
                break;
            }
            const float minScale = scales.size() > 1 ? LeadingFloat(scales[1]) : kDefaultMinScale;
            const float maxScale = scales.size() > 2 ? LeadingFloat(scales[2]) : kDefaultMaxScale;
            if (groupName.empty())
                break;
            const int32_t group = FindLibrary(groupName[0], libraryNames, libraryCount);
            if (group < 0)
            {
                const std::string name(groupName[0]);
                std::string text = "DetailObj.def: Can't find library " + name;
                log(text.c_str());
                break;
            }
            // Both ends are included: 4 and 6 set tiles 4, 5 and 6, and an end below start sets
            // none. The range checks above keep tile inside records.
            for (int32_t tile = start; tile <= end; ++tile)
            {
                DetailRecord& record = records[tile];
                record.group = group;
                record.density = density;
                record.minScale = minScale;
                record.maxScale = maxScale;
            }
        } while (false);
        if (lastGroup)
            return;
    }
}
