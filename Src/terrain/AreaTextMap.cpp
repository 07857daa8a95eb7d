// The text map file: a readable dump of the document without its map images.
#include "terrain/AreaFile.h"

#if !defined(TESK_BUILD_GAME)

#include "core/FileIO.h"
#include "platform/os/Path.h"
#include "terrain/FixedText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace
{
// The index is the section number that ReadMapSection and WriteMapSection use as a subscript, so
// this order must match the document's arrays. The order in a file is free, because each header is
// searched for from the top.
const char* const kSectionHeaders[kAreaSectionCount] = {"[Global.Day]", "[Global.Night]", "[Global.DawnDusk]",
                                                        "[Global.DayWeather]", "[Global.NightWeather]"};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

//! The blank-separated words of one line.
class Words
{
public:
    explicit Words(std::string_view line) : line(line) {}

    //! The next word, empty when the line has none left.
    std::string_view Next()
    {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        // at stops on the blank after the word, which is where Rest picks up. For "CLIP 300" the
        // first call returns "CLIP" with at = 4, the second "300" with at = 8, and a third returns
        // an empty view.
        size_t begin = at;
        while (at < line.size() && !IsBlank(line[at]))
            ++at;
        return line.substr(begin, at - begin);
    }

    //! What follows the word just taken and the one blank after it; false when no blank follows.
    bool Rest(std::string_view& rest) const
    {
        if (at >= line.size())
            return false;
        // Just one blank is dropped, so further blanks belong to the value: "NAME  Old Town" gives
        // " Old Town". "NAME " gives an empty text and true, while a bare "NAME" returns false and
        // the caller keeps its field.
        rest = line.substr(at + 1);
        return true;
    }

private:
    std::string_view line;
    size_t at = 0;
};

// Numbers are read in the C locale whatever the program's locale is. Like the C
// library's readers they take the number at the start of the word; a word that starts
// with no number gives none.
template <typename Number> bool ParseNumber(std::string_view word, Number& value)
{
    if (!word.empty() && word[0] == '+')
        word.remove_prefix(1);
    Number parsed{};
    auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), parsed);
    if (failure != std::errc() || end == word.data())
        return false;
    // "nan" and "inf" are numbers to the C library, never to a map.
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(parsed))
            return false;
    // Assigned only after all the checks, so a caller can preset a default or keep the old value
    // when the word is unusable.
    value = parsed;
    return true;
}

//! Reads count numbers into values; the values are set only when all of them are there.
template <typename Number> bool ReadNumbers(Words& words, Number* values, int count)
{
    // count must stay at 8 or below; the longest request here is the 7 numbers of an object line.
    Number parsed[8];
    for (int i = 0; i < count; ++i)
        if (!ParseNumber(words.Next(), parsed[i]))
            return false;
    for (int i = 0; i < count; ++i)
        values[i] = parsed[i];
    return true;
}

// Two decimals and a point whatever the locale is, so precision ends at hundredths: 0.7071 becomes
// 0.71. The buffer fits the largest float, which has 39 digits before the point.
void AppendNumber(std::string& out, float value)
{
    char text[64];
    auto [end, failure] = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 2);
    out.append(text, failure == std::errc() ? end : text);
}

void AppendNumber(std::string& out, int32_t value)
{
    char text[16];
    auto [end, failure] = std::to_chars(text, text + sizeof(text), value);
    out.append(text, end);
}

//! "KEY v1 v2 ..." and the line end.
template <typename Number> void AppendLine(std::string& out, const char* key, const Number* values, int count)
{
    // With an empty key the output begins with the blank before the first value, which lets
    // callers continue a line already begun in out.
    out += key;
    for (int i = 0; i < count; ++i)
    {
        out += ' ';
        AppendNumber(out, values[i]);
    }
    out += '\n';
}

void AppendLine(std::string& out, const char* key, std::string_view text)
{
    out += key;
    out += ' ';
    out += text;
    out += '\n';
}

// Works in place and keeps the length: "Oak Tree" becomes "Oak_Tree". The loop has to stop before
// the terminating null, because strchr would find that character too.
void ReplaceWhiteSpace(char* text)
{
    for (; *text; ++text)
        if (std::strchr(" \t\n\v\f\r", *text))
            *text = '_';
}
} // namespace

//! The lines of a text map, read whole, with a cursor. Bodies end at an empty line,
//! a line beginning with '[' or the end of the file.
class MapTextFile
{
public:
    // The views in lines point into text, so text must be filled before the split and stay
    // unchanged while they are in use.
    explicit MapTextFile(std::string content) : text(std::move(content))
    {
        std::string_view all(text);
        while (!all.empty())
        {
            // The last line may lack its newline: find then gives npos and substr takes all that
            // is left. A newline at the very end adds no empty line.
            size_t end = all.find('\n');
            std::string_view line = all.substr(0, end);
            // Lines may end with CR LF.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            lines.push_back(line);
            all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
        }
    }

    //! Moves to the line after the first line that is exactly header.
    bool FindHeader(std::string_view header)
    {
        // The first of two equal headers wins, and the match is exact: a trailing blank makes a
        // line no header. A failed search leaves the cursor where it was.
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == header)
            {
                next = i + 1;
                return true;
            }
        return false;
    }

    bool NextLine(std::string_view& line)
    {
        if (next >= lines.size())
            return false;
        line = lines[next++];
        return true;
    }

    // The line that ends the body is not consumed, so repeated calls keep returning false until
    // something else moves the cursor.
    bool NextBodyLine(std::string_view& line)
    {
        if (next >= lines.size() || lines[next].empty() || lines[next][0] == '[')
            return false;
        line = lines[next++];
        return true;
    }

private:
    std::string text;
    std::vector<std::string_view> lines;
    size_t next = 0;
};

// Runs the readers in the order their data needs: [Global] supplies the version and fpp that
// ReadMapObjects works with, and [Solid.DB] creates the entries that object lines refer to by
// name. Fields are stored as lines are read, not at the end.
bool AreaFile::ReadMapText(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(NativePath(path).c_str(), bytes, error))
        return false;
    if (std::strlen(path) >= sizeof(fileName))
    {
        error = TeskError("Can't load %s: the path is longer than %zu characters", path, sizeof(fileName) - 1);
        return false;
    }
    SetSourcePath(path);
    return Guarded("load", path,
                   [&]
                   {
                       MapTextFile file(std::string(bytes.begin(), bytes.end()));
                       auto findHeader = [&](const char* header)
                       {
                           if (!file.FindHeader(header))
                               throw TeskError("Can't load %s: it has no %s section", path, header);
                       };
                       findHeader("[Global]");
                       ReadMapGlobal(file);
                       for (int s = 0; s < kAreaSectionCount; ++s)
                       {
                           findHeader(kSectionHeaders[s]);
                           ReadMapSection(file, s);
                       }
                       findHeader("[Solid.DB]");
                       std::string_view line;
                       // Each line seen here opens an entry. ReadMapEntry takes the property lines
                       // and the '}' from the same cursor, so the loop goes on at the following
                       // entry; an empty line between two entries ends the list.
                       while (file.NextBodyLine(line))
                           ReadMapEntry(file, line);
                       findHeader("[Solid.MAP]");
                       ReadMapObjects(file);
                   });
}

// A missing key, or one whose numbers can't be read, leaves its field as it was. Unknown keys are
// passed over, and a repeated key overrides the earlier one.
void AreaFile::ReadMapGlobal(MapTextFile& file)
{
    std::string_view line;
    while (file.NextBodyLine(line))
    {
        Words words(line);
        std::string_view key = words.Next();
        std::string_view rest;
        if (key == "NAME" && words.Rest(rest))
            SetFixedText(name, rest);
        else if (key == "VERSION" && words.Rest(rest))
            ParseNumber(Words(rest).Next(), version);
        else if (key == "MAPSIZE")
        {
            int32_t size[2];
            if (!ReadNumbers(words, size, 2) || size[0] < 0 || size[1] < 0)
                continue;
            // The maps were kept from before; a size that disagrees with them
            // would send every later reader of the maps past their end.
            bool hasMaps = !heightMap.empty() || !colorMap.empty() || !waterMap.empty();
            // MapsMatchSize takes no arguments, so the new size has to be in the members for the
            // test, and the old one is put back before the throw to keep the document as it was.
            int32_t oldWidth = width, oldHeight = height;
            width = size[0];
            height = size[1];
            if (hasMaps && !MapsMatchSize())
            {
                width = oldWidth;
                height = oldHeight;
                throw TeskError("Can't load %s: MAPSIZE %d %d does not match the area's maps", fileName, size[0],
                                size[1]);
            }
        }
        else if (key == "TILES" || key == "OBJTEXDIR" || key == "CLOUDS")
        {
            std::string_view word = words.Next();
            if (word.empty())
                continue;
            SetFixedText(key == "TILES" ? tilesDir : key == "OBJTEXDIR" ? objTexDir : cloudsName, word);
        }
        else if (key == "DETAILTILE")
            ReadNumbers(words, &detailTile, 1);
        else if (key == "HEIGHTSCALE")
            ReadNumbers(words, &heightScale, 1);
        else if (key == "START")
            ReadNumbers(words, start, 6);
        else if (key == "CLIP")
            ReadNumbers(words, &clip, 1);
        else if (key == "FPP")
            ReadNumbers(words, &fpp, 1);
    }
}

// An object line is an entry's name followed by numbers: position, quaternion and an optional
// scale at version kAreaFileVersion, or position, three angles and a required scale in older maps.
// A line that names an unknown entry or lacks one of the first seven numbers is left out without
// stopping the load.
void AreaFile::ReadMapObjects(MapTextFile& file)
{
    // Written as a negation so that a version that is not a number is refused too.
    if (!(version <= kAreaFileVersion))
        throw TeskError("Can't load %s: placed objects of version %g cannot be read (1.17 at most)", fileName, version);
    // An instance names its entry; the first entry of a name wins.
    std::unordered_map<std::string_view, int> entryIndex;
    // index counts along the entry list, the numbering that AreaInstance::entry uses. The map's
    // keys are views of the names inside the entries, so no name may change while it is in use.
    int index = 0;
    for (AreaEntry* entry = entries; entry; entry = entry->next, ++index)
        entryIndex.emplace(FixedText(entry->name), index);
    std::string_view line;
    while (file.NextBodyLine(line))
    {
        Words words(line);
        // Cut to what a name field can hold, so that an overlong name still finds its entry, whose
        // stored name was cut as well.
        std::string_view entryName = words.Next().substr(0, kAreaTextSize - 1);
        auto found = entryIndex.find(entryName);
        float v[8];
        if (found == entryIndex.end() || found->second > INT16_MAX || !ReadNumbers(words, v, 7))
            continue;
        int16_t entry = static_cast<int16_t>(found->second);
        if (version == kAreaFileVersion)
        {
            float scale = 1.0f;
            ParseNumber(words.Next(), scale);
            AddInstance(entry, v[0], v[1], v[2], v[3], v[4], v[5], v[6], scale);
            continue;
        }
        // Older maps store Euler angles and a position shifted against today's.
        float sa = std::sin(v[3] * 0.5f), ca = std::cos(v[3] * 0.5f);
        // Half angles in radians build the quaternion: v[3] turns about z, v[4] about y and v[5]
        // about x. With v[3] = pi/2 and the others 0, sa and ca are about 0.707 and the result is
        // (0, 0, 0.707, 0.707).
        float sb = std::sin(v[4] * 0.5f), cb = std::cos(v[4] * 0.5f);
        float sc = std::sin(v[5] * 0.5f), cc = std::cos(v[5] * 0.5f);
        // With fpp = 10 an object at x 100, z 50 lands at x 80, z 60. v[6] is the scale here, not
        // the quaternion's w.
        AddInstance(entry, v[0] - 2.0f * fpp, v[1], v[2] + fpp, sc * cb * ca - cc * sb * sa,
                    cc * sb * ca + sc * cb * sa, cc * cb * sa - sc * sb * ca, cc * cb * ca + sc * sb * sa, v[6]);
    }
}

void AreaFile::ReadMapSection(MapTextFile& file, int section)
{
    std::string_view line;
    while (file.NextBodyLine(line))
    {
        Words words(line);
        std::string_view key = words.Next();
        std::string_view rest;
        if (key == "SKY" && words.Rest(rest))
            SetFixedText(skyName[section], rest);
        else if (key == "FOGSTART")
            ReadNumbers(words, &fogStart[section], 1);
        else if (key == "FOGCOLOR")
            ReadNumbers(words, fogColor[section], 3);
        else if (key == "CLOUDALPHA")
            ReadNumbers(words, &cloudAlpha[section], 1);
        else if (key == "AMBIENT")
            ReadNumbers(words, ambient[section], 3);
        else if (key == "SUN")
            ReadNumbers(words, sun[section], 3);
        else if (key.size() == 6 && key.substr(0, 5) == "SOUND" && key[5] >= '1' && key[5] <= '5')
        {
            // Each of the three values is optional; a missing one keeps its field.
            int n = key[5] - '1';
            // n is 0 to 4, since the key test admits only the digits 1 to 5: "SOUND3 wind.wav 10
            // 40" fills slot 2 with that name and the bounds 10 and 40.
            std::string_view file = words.Next();
            if (!file.empty())
                SetFixedText(soundName[n][section], file);
            ParseNumber(words.Next(), soundMin[n][section]);
            ParseNumber(words.Next(), soundMax[n][section]);
        }
    }
}

// Reads one entry up to the line that starts with '}'. In "tree.x 3 Oak Plants {" the visual is 3,
// the name Oak and the library Plants; without the number the visual is 0. The cursor must stand
// just after entryLine, and on return it stands after the closing line.
void AreaFile::ReadMapEntry(MapTextFile& file, std::string_view entryLine)
{
    Words words(entryLine);
    std::string_view modelFile = words.Next();
    if (modelFile.empty())
        return; // a line of blanks holds no entry
    std::string_view second = words.Next();
    int32_t visualIndex = 0;
    std::string_view entryName = second;
    if (!second.empty() && second[0] >= '0' && second[0] <= '9')
    {
        // "3Oaks" is visual 3; an index too large for the field is kept at its largest.
        if (!ParseNumber(second, visualIndex))
            visualIndex = INT32_MAX;
        entryName = words.Next();
    }
    // A '{' in the library's place means that none was given; the entry then goes to "Imported".
    std::string_view libraryWord = words.Next();
    if (entryName.empty() || libraryWord.empty())
        throw TeskError("Can't load %s: the entry line \"%.*s\" ends before its name or library", fileName,
                        static_cast<int>(entryLine.size() > 200 ? 200 : entryLine.size()), entryLine.data());

    // The words are views without a terminating null, so they are copied into buffers for AddEntry
    // and for the %s of the messages.
    char model[kAreaTextSize], objectName[kAreaTextSize], library[kAreaTextSize];
    SetFixedText(model, modelFile);
    SetFixedText(objectName, entryName);
    SetFixedText(library, libraryWord[0] == '{' ? std::string_view("Imported") : libraryWord);
    AreaEntry* entry = AddEntry(model, objectName, library);
    if (!entry)
        throw TeskError("Can't load %s: entry %s needs more than %d library names", fileName, objectName,
                        kAreaLibraryMax);
    entry->visual = visualIndex;
    readCursor = entry;

    int count = 0;
    std::string_view line;
    for (;;)
    {
        // NextLine, not NextBodyLine, because a property may begin with '['. Only a '}' in the
        // first column closes the list; an indented one is stored as a property.
        if (!file.NextLine(line))
            throw TeskError("Can't load %s: entry %s has no closing '}'", fileName, objectName);
        if (!line.empty() && line[0] == '}')
            return;
        // An empty line would end the property list early; it carries nothing.
        if (line.empty())
            continue;
        if (count == kPropertyLineCount)
            throw TeskError("Can't load %s: entry %s has more than %d property lines", fileName, objectName,
                            kPropertyLineCount);
        SetFixedText(entry->props[count++], line);
    }
}

// Composes the whole text in memory and calls ReplaceFile once at the end, so an error while
// composing leaves the file at path untouched.
bool AreaFile::WriteMapText(const char* path)
{
    return Guarded("save", path,
                   [&]
                   {
                       std::string out;
                       out += "[Global]\n";
                       AppendLine(out, "NAME", FixedText(name));
                       int32_t size[2] = {width, height};
                       AppendLine(out, "MAPSIZE", size, 2);
                       AppendLine(out, "TILES", FixedText(tilesDir));
                       AppendLine(out, "OBJTEXDIR", FixedText(objTexDir));
                       AppendLine(out, "CLOUDS", FixedText(cloudsName));
                       AppendLine(out, "DETAILTILE", &detailTile, 1);
                       AppendLine(out, "HEIGHTSCALE", &heightScale, 1);
                       AppendLine(out, "START", start, 6);
                       AppendLine(out, "CLIP", &clip, 1);
                       AppendLine(out, "FPP", &fpp, 1);
                       for (int s = 0; s < kAreaSectionCount; ++s)
                       {
                           out += kSectionHeaders[s];
                           out += '\n';
                           WriteMapSection(out, s);
                       }

                       out += "[Solid.DB]\n";
                       // The position in this vector equals the entry number stored in an
                       // instance, which saves walking the list for each object.
                       std::vector<AreaEntry*> byIndex;
                       for (AreaEntry* entry = entries; entry; entry = entry->next)
                       {
                           byIndex.push_back(entry);
                           // Names are single words in the text; the document keeps the change.
                           bool hasLibrary = entry->library >= 0 && entry->library < libraryCount;
                           // Done before the objects are written, so both sections spell an
                           // entry's name the same way.
                           ReplaceWhiteSpace(entry->name);
                           if (hasLibrary)
                               ReplaceWhiteSpace(libraryNames[entry->library]);
                           out += FixedText(entry->modelFile);
                           out += ' ';
                           AppendNumber(out, entry->visual);
                           out += ' ';
                           out += FixedText(entry->name);
                           out += ' ';
                           out += hasLibrary ? FixedText(libraryNames[entry->library]) : std::string_view("Imported");
                           out += " {\n";
                           for (const auto& property : entry->props)
                           {
                               if (property[0] == '\0')
                                   break;
                               out += FixedText(property);
                               out += '\n';
                           }
                           out += "}\n";
                       }

                       out += "[Solid.MAP]\n";
                       for (AreaInstance* instance = instances; instance; instance = instance->next)
                       {
                           if (instance->entry < 0 || static_cast<size_t>(instance->entry) >= byIndex.size())
                               continue; // no entry to name
                           float values[8] = {instance->x,           instance->y,           instance->z,
                                              instance->rotation[0], instance->rotation[1], instance->rotation[2],
                                              instance->rotation[3], instance->scale};
                           out += FixedText(byIndex[instance->entry]->name);
                           AppendLine(out, "", values, 8);
                       }
                       if (!ReplaceFile(NativePath(path).c_str(), out.data(), out.size(), error))
                           throw error;
                   });
}

// The keys must match those in ReadMapSection, which passes over a key it doesn't know without a
// message.
void AreaFile::WriteMapSection(std::string& out, int section)
{
    AppendLine(out, "SKY", FixedText(skyName[section]));
    AppendLine(out, "FOGSTART", &fogStart[section], 1);
    AppendLine(out, "FOGCOLOR", fogColor[section], 3);
    AppendLine(out, "CLOUDALPHA", &cloudAlpha[section], 1);
    AppendLine(out, "AMBIENT", ambient[section], 3);
    AppendLine(out, "SUN", sun[section], 3);
    for (int n = 0; n < kAreaSoundCount; ++n)
    {
        char key[] = "SOUND1";
        key[5] = static_cast<char>('1' + n);
        AppendLine(out, key, FixedText(soundName[n][section]));
        out.pop_back(); // the two bounds follow on the same line
        int32_t bounds[2] = {soundMin[n][section], soundMax[n][section]};
        AppendLine(out, "", bounds, 2);
    }
}

#endif
