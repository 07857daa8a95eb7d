/*
 * Reads a text list of items into a fixed array and looks them up by position. Read takes one line
 * at a time, splits off four fields, keeps the remainder as the description and stores the result
 * at the next index. Get checks an id against the count, and Price builds on it, so ids from old
 * records can't reach outside the list.
 */
#include "game/shell/ItemList.h"

#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "game/platform/DataFileLines.h"
#include "pack/PackFile.h"

#include <cstring>
#include <string>

namespace
{
constexpr int kLineSize = 1024;

bool IsSeparator(char c)
{
    return c == ',' || c == '\n' || c == '\r';
}

//! Copies text into a fixed field, cut to fit; true when it was cut.
template <size_t N> bool CopyCut(char (&field)[N], const std::string& text)
{
    // One byte is kept for the terminator: 255 characters fit a 256-byte field whole, while 256
    // are cut to 255.
    const size_t length = text.size() < N ? text.size() : N - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
    return length < text.size();
}
} // namespace

void ItemList::Read(const char* path, qDevice* log)
{
    PackSetExtension(".za");
    PackFile* file = PackOpen(path, "rt");
    if (!file)
        throw TeskError("Can't open %s", path);
    // Reset only after the file has opened, so a failed open leaves the earlier list in place.
    count = 0;
    char line[kLineSize];
    bool ended = false;
    while (!ended && !PackEof(file))
    {
        std::memset(line, 0, sizeof line);
        if (!PackGets(line, kLineSize, file))
            break;
        const size_t length = std::strlen(line);
        // A full buffer without a line end means that the line goes on, unless the file ended
        // there.
        if (length == kLineSize - 1 && line[length - 1] != '\n' && !PackEof(file))
        {
            // Its rest would otherwise read as the next item and shift every later id.
            char rest[kLineSize];
            while (PackGets(rest, kLineSize, file) && !std::strchr(rest, '\n'))
            {
            }
            if (log)
                log->DebugLog("Warning: Item line %d of %s cut to 1023 characters", count + 1, path);
        }
        // Fields one to four, runs of separators counting as one.
        std::string fields[4];
        int found = 0;
        size_t at = 0;
        // "Tent,120,tent,0,Sleeps two" gives Tent, 120, tent and 0. An empty field is skipped, not
        // kept: in "Tent,,tent" the second field is tent.
        while (found < 4 && at < length)
        {
            while (at < length && IsSeparator(line[at]))
                ++at;
            const size_t start = at;
            while (at < length && !IsSeparator(line[at]))
                ++at;
            if (at > start)
                fields[found++].assign(line + start, at - start);
        }
        if (found == 0)
        {
            ended = true;
            break;
        }
        // Tested after the line is known to hold a field, so a blank line after item 128 ends the
        // list without a warning.
        if (count == kMaxItems)
        {
            if (log)
                log->DebugLog("Warning: %s holds more than %d items; the rest are left out", path, kMaxItems);
            break;
        }
        // The description: the rest after the fourth field's comma, up to the line's end.
        std::string description;
        // The split stopped on the comma after field four, so the description keeps any commas of
        // its own.
        if (found == 4 && at < length && line[at] == ',')
        {
            const size_t start = at + 1;
            size_t end = start;
            while (end < length && line[end] != '\n' && line[end] != '\r')
                ++end;
            description.assign(line + start, end - start);
        }
        ItemInfo& item = items[count];
        item = ItemInfo();
        // The single | makes all three copies run; || would stop at the first field that was cut
        // and leave the later ones empty.
        const bool cut = CopyCut(item.name, fields[0]) | CopyCut(item.folder, fields[2]) |
                         CopyCut(item.description, description);
        if (cut && log)
            log->DebugLog("Warning: A field of item %d in %s cut to fit", count, path);
        item.price = DataInt(fields[1]);
        item.category = DataInt(fields[3]);
        ++count;
    }
    PackClose(file);
}

const ItemInfo* ItemList::Get(int32_t id) const
{
    return id >= 0 && id < count ? &items[id] : nullptr;
}

int32_t ItemList::Price(int32_t id) const
{
    const ItemInfo* item = Get(id);
    return item ? item->price : 0;
}
