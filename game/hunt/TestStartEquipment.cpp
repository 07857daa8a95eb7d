/*
 * Overwrites a career's equipment with lists given as text. ApplyTestEquipment first parses the
 * lists through ParseList into their own vectors and writes to the career in a second pass, so one
 * bad list keeps the good ones from being applied too.
 */
#include "game/hunt/TestStartEquipment.h"

#include "game/hunt/CareerRecord.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
//! The list's integers; false when it holds more than limit or a word that is not an
//! integer within [low, high].
bool ParseList(const char* text, size_t limit, long low, long high, std::vector<int32_t>* out)
{
    out->clear();
    const char* at = text;
    while (*at)
    {
        if (*at == ',' || *at == ' ' || *at == '\t')
        {
            ++at;
            continue;
        }
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an older error would
        // reject a good number.
        errno = 0;
        const long value = std::strtol(at, &end, 10);
        // A number must end at a separator or at the end of the text: "12x" stops at the x and
        // fails.
        if (end == at || errno != 0 || value < low || value > high ||
            (*end && *end != ',' && *end != ' ' && *end != '\t'))
            return false;
        if (out->size() == limit)
            return false;
        out->push_back(static_cast<int32_t>(value));
        at = end;
    }
    return true;
}
} // namespace

bool ApplyTestEquipment(CareerRecord& career, const char* packIds, const char* ammoIds, const char* scopes,
                        std::string* error)
{
    struct List
    {
        const char* text;
        const char* name;
        int32_t* fields;
        size_t count;
        long low, high;
        int32_t rest;
        std::vector<int32_t> values;
    };
    List lists[] = {
        {packIds, "pack item ids", career.packItems, CareerRecord::kPackSlots, -1, 0x7FFFFFFF, -1, {}},
        {ammoIds, "ammunition ids", career.ammoItems, std::size(career.ammoItems), -1, 0x7FFFFFFF, -1, {}},
        {scopes, "scope entries", career.scopes, CareerRecord::kGuns, 0, 2, 0, {}},
    };
    for (List& list : lists)
        if (list.text && *list.text && !ParseList(list.text, list.count, list.low, list.high, &list.values))
        {
            if (error)
                *error = std::string("Bad test start ") + list.name + " \"" + list.text + "\"";
            return false;
        }
    for (const List& list : lists)
        if (list.text && *list.text)
        {
            // Filling comes before copying: a pack list of "3,7" gives 3, 7 and then -1 to the
            // end. A list of separators alone parses to no values and so sets all its fields to
            // the rest value.
            std::fill(list.fields, list.fields + list.count, list.rest);
            std::copy(list.values.begin(), list.values.end(), list.fields);
        }
    return true;
}
