/*
 * Converts transition groups and tile groups to text and back, and reads and writes the files that
 * hold them. ReadTileFolderGroups drives the loading: it gets each file's text through ReadWhole
 * and hands it to the matching parser, which adds a group only after all its numbers were read and
 * checked. Rejected groups are reported through warn and don't stop the load. Saving is split,
 * with the text functions building the contents and WriteTileFile storing them.
 */
#include "TileGroupFiles.h"

#include "pack/PackFile.h"
#include "platform/os/Path.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
constexpr const char* kLineEnd = "\r\n";

//! The text cut into lines, each without its LF or CR LF.
std::vector<std::string_view> Lines(std::string_view text)
{
    // The lines are views into the caller's text, which has to outlive them. A line end at the
    // very end adds no empty line: "a\r\nb\r\n" gives "a" and "b", and empty text gives no lines.
    std::vector<std::string_view> lines;
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

//! Reads the next whitespace-separated decimal integer of text; false at the end or at
//! anything that is not one.
bool NextInteger(std::string_view& text, int64_t& value)
{
    // What is read is cut from the front of text, so repeated calls walk through it: "12 7" gives
    // 12 and leaves " 7".
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    text.remove_prefix(at);
    if (text.empty())
        return false;
    const char* first = text.data();
    // from_chars takes a minus sign but no plus, so a plus is skipped by hand.
    if (*first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    // The number has to end at whitespace or at the end of the text, so "12a" is refused rather
    // than read as 12; a number too large for 64 bits is refused too.
    if (error != std::errc() || (end != text.data() + text.size() && !std::isspace(static_cast<unsigned char>(*end))))
        return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

bool NamesATile(int64_t id, int32_t tileCount)
{
    return id >= 0 && id < tileCount;
}

std::string ReadWhole(const std::string& path, bool& found)
{
    PackFile* file = PackOpen(path.c_str(), "rb");
    // Set from the open and not from the contents, so an empty file still counts as found.
    found = file != nullptr;
    const std::vector<uint8_t> bytes = PackReadAll(file);
    PackClose(file);
    return std::string(bytes.begin(), bytes.end());
}

bool EndsWithTlg(const std::string& name)
{
    // On a shorter name, size() - 4 would wrap round to a huge position and substr would throw.
    if (name.size() < 4)
        return false;
    std::string end = name.substr(name.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    return end == ".tlg";
}
} // namespace

// Each group is a name line followed by kEntries lines of kSlots numbers. A line runs across the
// slots for one entry, so the indexes are the other way round from the tiles array;
// ReadTransitionText relies on the same order.
std::string TransitionFileText(const TransitionGroupList& groups)
{
    std::string text;
    for (const TransitionGroup* group = groups.First(); group; group = group->next)
    {
        text += group->name + kLineEnd;
        for (int32_t entry = 0; entry < TransitionGroup::kEntries; ++entry)
        {
            for (int32_t slot = 0; slot < TransitionGroup::kSlots; ++slot)
            {
                if (slot > 0)
                    text += ' ';
                text += std::to_string(group->tiles[slot][entry]);
            }
            text += kLineEnd;
        }
    }
    return text;
}

void ReadTransitionText(std::string_view text, int32_t tileCount, const std::string& source,
                        TransitionGroupList& groups, const TileFileWarning& warn)
{
    const std::vector<std::string_view> lines = Lines(text);
    size_t next = 0;
    // Without this test, blank lines at the end of the file would be read as the name of a group
    // that is cut short. A blank line with more text after it is still taken as a name.
    auto restBlank = [&]()
    {
        return std::all_of(lines.begin() + static_cast<ptrdiff_t>(next), lines.end(),
                           [](std::string_view line)
                           { return line.find_first_not_of(" \t\r") == std::string_view::npos; });
    };
    while (next < lines.size() && !restBlank())
    {
        const std::string name(lines[next++]);
        TransitionGroup::Slots tiles{};
        bool named = true;
        for (int32_t entry = 0; entry < TransitionGroup::kEntries; ++entry)
        {
            // A block cut short leaves no way to find where the next one starts.
            if (next >= lines.size())
            {
                warn("Warning: " + source + ": transition group \"" + name + "\" is cut short; it is left out");
                return;
            }
            std::string_view line = lines[next++];
            for (int32_t slot = 0; slot < TransitionGroup::kSlots; ++slot)
            {
                int64_t value = 0;
                // Each entry has to find its numbers on its own line; anything after the last slot
                // on that line is ignored.
                if (!NextInteger(line, value))
                {
                    warn("Warning: " + source + ": transition group \"" + name +
                         "\" lacks entries; it and the groups after it are left out");
                    return;
                }
                // -1 is accepted beside the loaded tile numbers. A bad number only marks the
                // group, and reading goes on, so that next ends up at the name of the following
                // group.
                if (value != -1 && !NamesATile(value, tileCount))
                    named = false;
                // The clamp keeps the cast to 32 bits in range; a group with a changed value is
                // already marked and gets dropped below.
                tiles[slot][entry] = static_cast<int32_t>(std::clamp<int64_t>(value, -1, INT32_MAX));
            }
        }
        if (!named)
        {
            warn("Warning: " + source + ": transition group \"" + name + "\" names tiles past the " +
                 std::to_string(tileCount) + " loaded; it is left out");
            continue;
        }
        groups.Add(tiles, name);
    }
}

// A group of 2 by 2 with ids 5 to 8 becomes the lines "2" and "2", then "5 6 7 8 " with a space
// after the last id and no line end.
std::string TileGroupFileText(const TileGroup& group)
{
    std::string text = std::to_string(group.width) + kLineEnd + std::to_string(group.height) + kLineEnd;
    for (int32_t id : group.ids)
        text += std::to_string(id) + ' ';
    return text;
}

bool ReadTileGroupText(std::string_view text, int32_t tileCount, const std::string& source, TileGroupList& groups,
                       const TileFileWarning& warn)
{
    int64_t width = 0, height = 0;
    // The order matters, as each call takes its number off the front of text: width first, then
    // height. The parser goes by whitespace alone, so line ends carry no meaning here.
    if (!NextInteger(text, width) || !NextInteger(text, height) || width < 1 || height < 1)
    {
        warn("Warning: " + source + ": no tile group size of at least 1 x 1; the group is left out");
        return false;
    }
    // The size is only believed as far as the ids that follow it.
    const int64_t count = width * height;
    std::vector<int32_t> ids;
    for (int64_t k = 0; k < count; ++k)
    {
        int64_t id = 0;
        if (!NextInteger(text, id))
        {
            warn("Warning: " + source + ": the tile group lacks ids; it is left out");
            return false;
        }
        if (!NamesATile(id, tileCount))
        {
            warn("Warning: " + source + ": the tile group names tile " + std::to_string(id) + " past the " +
                 std::to_string(tileCount) + " loaded; it is left out");
            return false;
        }
        ids.push_back(static_cast<int32_t>(id));
    }
    // Reached only when all ids are read and name loaded tiles, so a rejected group leaves the
    // list untouched.
    groups.Add(static_cast<int32_t>(width), static_cast<int32_t>(height), std::move(ids));
    return true;
}

std::string TransitionFileName(const std::string& tilesDir)
{
    return tilesDir + "trans.trg";
}

std::string TileGroupFileName(const std::string& tilesDir, int32_t firstId)
{
    return tilesDir + std::to_string(firstId) + ".tlg";
}

// Adds to the lists it is given without clearing them, so a caller who wants only this folder's
// groups has to pass empty ones.
void ReadTileFolderGroups(const std::string& tilesDir, int32_t tileCount, TransitionGroupList& transitions,
                          TileGroupList& tileGroups, const TileFileWarning& warn)
{
    bool found = false;
    const std::string transitionPath = TransitionFileName(tilesDir);
    const std::string transitionText = ReadWhole(transitionPath, found);
    if (found)
        ReadTransitionText(transitionText, tileCount, transitionPath, transitions, warn);

    // Found by name in the folder, in name order so a load always builds the same list.
    std::vector<std::string> names;
    std::error_code error;
    const std::string folder = tilesDir.empty() ? "." : NativePath(tilesDir);
    // The error code forms don't throw: a folder that can't be opened yields no names, and an
    // error on the way ends the listing with the names found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && EndsWithTlg(it->path().filename().string()))
            names.push_back(it->path().filename().string());
    // The order is that of text, not of numbers, so "10.tlg" comes before "9.tlg". Add puts each
    // group at the head, so the last name read ends up first in the list.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
    {
        const std::string path = tilesDir + name;
        const std::string text = ReadWhole(path, found);
        if (found)
            ReadTileGroupText(text, tileCount, path, tileGroups, warn);
    }
}

bool WriteTileFile(const std::string& path, const std::string& text)
{
    // Binary mode keeps the CR LF in the text as it is; text mode on Windows would add a second
    // CR.
    FILE* file = std::fopen(NativePath(path).c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts as well, because buffered data may only fail to reach the disk at that point.
    return std::fclose(file) == 0 && written;
}
