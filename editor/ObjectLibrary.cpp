/*
 * Edits the object types and groups of an area document in place. Types form a linked list in
 * which a type's index is its position, and each entry's library number is an index into the
 * document's array of group names. Methods that take a type index reach the entry through Entry,
 * while name lookups scan the list or the array and compare with SameText. Deleting a group or a
 * type shifts later numbers down, so an index held from before a deletion must be looked up again.
 */
#include "ObjectLibrary.h"

#include "terrain/FixedText.h"

#include <cmath>
#include <cstring>
#include <strings.h>

namespace
{
// The sizes are compared first, so strncasecmp reads no further than either view reaches and the
// text needs no terminator. "Tree" equals "TREE", but "Tree" and "Trees" differ by length.
bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

constexpr int32_t kTriangleList = 4;
constexpr int32_t kTriangleFan = 6;
constexpr int32_t kNoMipMapsFlag = 2;
} // namespace

int32_t ObjectLibrary::EntryCount() const
{
    int32_t count = 0;
    for (const AreaEntry* entry = document.entries; entry; entry = entry->next)
        ++count;
    return count;
}

AreaEntry* ObjectLibrary::Entry(int32_t index) const
{
    if (index < 0)
        return nullptr;
    // The walk stops at the end of the list as well as at the index, so an index past the last
    // type gives null: with two types, index 2 follows two links and ends on null.
    AreaEntry* entry = document.entries;
    for (; entry && index > 0; --index)
        entry = entry->next;
    return entry;
}

std::vector<std::string> ObjectLibrary::GroupNames() const
{
    std::vector<std::string> names;
    for (int32_t k = 0; k < document.libraryCount; ++k)
        names.emplace_back(FixedText(document.libraryNames[k]));
    return names;
}

std::vector<std::string> ObjectLibrary::TypeNames(int32_t group) const
{
    std::vector<std::string> names;
    for (const AreaEntry* entry = document.entries; entry; entry = entry->next)
        if (entry->library == group)
            names.emplace_back(FixedText(entry->name));
    return names;
}

int32_t ObjectLibrary::TypeOfItem(int32_t group, int32_t item) const
{
    if (group < 0 || item < 0)
        return -1;
    // index counts every entry while count counts only those of the group. With library numbers 0,
    // 1, 0, 1, item 1 of group 1 is index 3.
    int32_t index = 0, count = 0;
    for (const AreaEntry* entry = document.entries; entry; entry = entry->next, ++index)
    {
        if (entry->library != group)
            continue;
        if (count++ == item)
            return index;
    }
    return -1;
}

// The inverse of TypeOfItem: it counts the entries of the same group that come before the wanted
// one. With library numbers 0, 1, 0, 1, type 3 gives item 1. The loop needs no null test, because
// wanted was found in this same list.
int32_t ObjectLibrary::ItemOfType(int32_t type) const
{
    const AreaEntry* wanted = Entry(type);
    if (!wanted)
        return -1;
    int32_t item = 0;
    for (const AreaEntry* entry = document.entries; entry != wanted; entry = entry->next)
        if (entry->library == wanted->library)
            ++item;
    return item;
}

int32_t ObjectLibrary::FindGroup(std::string_view name) const
{
    for (int32_t k = 0; k < document.libraryCount; ++k)
        if (SameText(FixedText(document.libraryNames[k]), name))
            return k;
    return -1;
}

bool ObjectLibrary::NameInUse(std::string_view name, int32_t except) const
{
    // The default except of -1 matches no index, so every type is then compared.
    int32_t index = 0;
    for (const AreaEntry* entry = document.entries; entry; entry = entry->next, ++index)
        if (index != except && SameText(FixedText(entry->name), name))
            return true;
    return false;
}

std::string ObjectLibrary::DeleteGroup(int32_t group)
{
    if (group < 0 || group >= document.libraryCount)
        return {};
    // The refusal comes before any change, so a group in use leaves the document as it was.
    for (const AreaEntry* entry = document.entries; entry; entry = entry->next)
        if (entry->library == group)
            return kGroupInUse;
    // Closes the gap in the name array. Deleting group 1 of 4 copies name 2 to place 1 and name 3
    // to place 2; the decrement below then makes the count 3, which is also the index of the stale
    // last name to clear.
    for (int32_t k = group; k + 1 < document.libraryCount; ++k)
        std::memcpy(document.libraryNames[k], document.libraryNames[k + 1], kAreaTextSize);
    std::memset(document.libraryNames[--document.libraryCount], 0, kAreaTextSize);
    // Entries refer to groups by number, so those past the gap must follow their names: library 3
    // becomes 2. No entry can equal group here, since the check above would have returned.
    for (AreaEntry* entry = document.entries; entry; entry = entry->next)
        if (entry->library > group)
            --entry->library;
    return {};
}

// Entries hold the group's number and not its name, so none of them has to change.
void ObjectLibrary::RenameGroup(int32_t group, std::string_view name)
{
    if (group >= 0 && group < document.libraryCount)
        SetFixedText(document.libraryNames[group], name);
}

bool ObjectLibrary::MoveToGroup(int32_t type, std::string_view groupName)
{
    AreaEntry* entry = Entry(type);
    // A missing type counts as success with nothing done, which leaves false to mean only that the
    // group limit was reached.
    if (!entry)
        return true;
    int32_t group = FindGroup(groupName);
    if (group < 0)
    {
        if (document.libraryCount >= kAreaLibraryMax)
            return false;
        // The old count is the index of the new group, and the count grows in the same step. The
        // group the type leaves stays in place, even if it is now empty.
        group = document.libraryCount++;
        SetFixedText(document.libraryNames[group], groupName);
    }
    entry->library = group;
    return true;
}

void ObjectLibrary::RenameType(int32_t type, std::string_view name)
{
    if (AreaEntry* entry = Entry(type))
        SetFixedText(entry->name, name);
}

// The name is tested before the first prompt, so a free name passes without asking the user
// anything.
bool ObjectLibrary::ChooseImportName(std::string& name, const std::function<void()>& inUse, const NamePrompt& ask) const
{
    while (NameInUse(name))
    {
        inUse();
        if (!ask(name))
            return false;
    }
    return true;
}

// Here the prompt comes first. Passing type as the exception lets the user confirm the present
// name or change only its case.
bool ObjectLibrary::ChooseTypeName(int32_t type, std::string& name, const std::function<void()>& inUse,
                                   const NamePrompt& ask) const
{
    for (;;)
    {
        if (!ask(name))
            return false;
        if (!NameInUse(name, type))
            return true;
        inUse();
    }
}

std::vector<std::string> ObjectLibrary::PropSlots(int32_t type) const
{
    std::vector<std::string> slots(kPropSlots);
    if (const AreaEntry* entry = Entry(type))
        for (int k = 0; k < kPropSlots; ++k)
            slots[k] = FixedText(entry->props[k]);
    return slots;
}

std::string ObjectLibrary::AddProp(int32_t type, std::string_view text)
{
    AreaEntry* entry = Entry(type);
    // A type that does not exist gives the same empty string as success.
    if (!entry)
        return {};
    // A slot counts as free when its first character is zero, so a line emptied by EditProp is
    // filled again before the later ones.
    for (auto& slot : entry->props)
    {
        if (slot[0] != 0)
            continue;
        SetFixedText(slot, text);
        return {};
    }
    return "There is a maximum of " + std::to_string(kPropSlots) + " props per object";
}

void ObjectLibrary::EditProp(int32_t type, int32_t slot, std::string_view text)
{
    AreaEntry* entry = Entry(type);
    if (entry && slot >= 0 && slot < kPropSlots)
        SetFixedText(entry->props[slot], text);
}

void ObjectLibrary::RemoveProp(int32_t type, int32_t slot)
{
    AreaEntry* entry = Entry(type);
    if (!entry || slot < 0 || slot >= kPropSlots)
        return;
    for (int k = slot; k + 1 < kPropSlots; ++k)
        std::memcpy(entry->props[k], entry->props[k + 1], kPropertyLineSize);
    std::memset(entry->props[kPropSlots - 1], 0, kPropertyLineSize);
}

bool ObjectLibrary::RenumberForDelete(int16_t& entry, int32_t deleted)
{
    // With deleted 3, an object of type 5 becomes 4, type 2 stays, and type 3 returns true with
    // its number unchanged.
    if (entry == deleted)
        return true;
    if (entry > deleted)
        --entry;
    return false;
}

// groupsBefore is the number of groups before the type was added, which is how a group made for it
// is told from an older one.
void ObjectLibrary::RemoveLastEntry(int32_t groupsBefore)
{
    AreaEntry* before = nullptr;
    AreaEntry* last = document.entries;
    if (!last)
        return;
    while (last->next)
    {
        before = last;
        last = last->next;
    }
    (before ? before->next : document.entries) = nullptr;
    // When the only entry goes, before is null, and so the head and lastEntry both end up null.
    document.lastEntry = before;
    // The cursor must not keep pointing at the entry freed below.
    if (document.readCursor == last)
        document.readCursor = nullptr;
    // The group number is read before the entry is freed, as it is needed afterwards.
    const int32_t group = last->library;
    delete last;
    // With groupsBefore 3 and a new group 3, the count is 4 and both tests hold. DeleteGroup still
    // refuses if another type uses the group.
    if (group >= groupsBefore && group == document.libraryCount - 1)
        DeleteGroup(group);
}

int32_t ObjectLibrary::FindSameType(const AreaEntry& type) const
{
    int32_t index = 0;
    for (const AreaEntry* entry = document.entries; entry; entry = entry->next, ++index)
        if (SameText(FixedText(entry->name), FixedText(type.name)) &&
            SameText(FixedText(entry->modelFile), FixedText(type.modelFile)) && entry->visual == type.visual)
            return index;
    return -1;
}

AreaEntry* ObjectLibrary::CopyType(const AreaFile& other, const AreaEntry& type)
{
    if (FindSameType(type) >= 0)
        return nullptr;
    std::string name(FixedText(type.name));
    // Each try starts again from the original name, so a taken "Tree" becomes "Tree2" and then
    // "Tree3", not "Tree23". The cut keeps room for the digits within the fixed text size.
    for (int n = 2; NameInUse(name); ++n)
        name = std::string(FixedText(type.name)).substr(0, kAreaTextSize - 12) + std::to_string(n);
    // The group is passed on by name, because the other file's group numbers mean nothing here. A
    // number outside the other file's groups leaves the name empty.
    char group[kAreaTextSize] = {};
    if (type.library >= 0 && type.library < other.libraryCount)
        SetFixedText(group, FixedText(other.libraryNames[type.library]));
    const std::string model(FixedText(type.modelFile));
    AreaEntry* entry = document.AddEntry(model.c_str(), name.c_str(), group);
    if (!entry)
        return nullptr;
    entry->visual = type.visual;
    std::memcpy(entry->props, type.props, sizeof entry->props);
    return entry;
}

std::vector<ObjectLibrary::MergedObject> ObjectLibrary::ObjectsToMerge(const AreaFile& other) const
{
    // An array of the other map's types lets each object find its type by index without walking
    // the list again.
    std::vector<const AreaEntry*> otherTypes;
    for (const AreaEntry* entry = other.entries; entry; entry = entry->next)
        otherTypes.push_back(entry);
    auto taken = [](const AreaInstance& a, const AreaInstance& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };

    std::vector<MergedObject> merged;
    for (const AreaInstance* instance = other.instances; instance; instance = instance->next)
    {
        if (instance->entry < 0 || static_cast<size_t>(instance->entry) >= otherTypes.size())
            continue;
        // A position that is no number has no place on the map.
        if (!std::isfinite(instance->x) || !std::isfinite(instance->y) || !std::isfinite(instance->z))
            continue;
        const int32_t type = FindSameType(*otherTypes[static_cast<size_t>(instance->entry)]);
        if (type < 0)
            continue;
        // Positions clash only when all three coordinates are exactly equal. Objects already
        // accepted are compared too, so of two at the same spot in the other map only the first is
        // taken.
        bool occupied = false;
        for (const AreaInstance* here = document.instances; here && !occupied; here = here->next)
            occupied = taken(*here, *instance);
        for (const MergedObject& earlier : merged)
            occupied = occupied || taken(earlier.instance, *instance);
        if (occupied)
            continue;
        MergedObject object{type, *instance};
        // The copied record still has the other map's numbering and list link, so the type is
        // rewritten to the index here and next is cleared.
        object.instance.entry = static_cast<int16_t>(type);
        object.instance.next = nullptr;
        merged.push_back(object);
    }
    return merged;
}

int64_t ObjectLibrary::CountTriangles(const std::vector<PrimitiveFacts>& primitives)
{
    int64_t triangles = 0;
    for (const PrimitiveFacts& primitive : primitives)
    {
        // A list of 36 indices gives 12 triangles and a fan of 6 vertices without indices gives 4.
        // The test for more than 2 keeps a shorter fan from subtracting from the total.
        const int64_t count = primitive.indexCount > 0 ? primitive.indexCount : primitive.vertexCount;
        if (primitive.type == kTriangleList)
            triangles += count / 3;
        else if (primitive.type == kTriangleFan && count > 2)
            triangles += count - 2;
    }
    return triangles;
}

int64_t ObjectLibrary::TextureMemory(const std::vector<TextureFacts>& textures)
{
    std::vector<std::string> counted;
    int64_t bytes = 0;
    for (const TextureFacts& texture : textures)
    {
        bool seen = false;
        for (const std::string& name : counted)
            seen = seen || name == texture.name;
        if (seen)
            continue;
        counted.push_back(texture.name);
        // Widening the width first makes the whole product 64-bit. A 256 x 256 texture at 4 bytes
        // takes 262144, and its mip levels add 87380 after the cut to an integer, 349524 in all.
        const int64_t pixels = int64_t{texture.width} * texture.height * texture.bytesPerPixel;
        bytes += pixels;
        if ((texture.flags & kNoMipMapsFlag) == 0)
            bytes += static_cast<int64_t>(static_cast<double>(pixels) * 0.33333);
    }
    return bytes;
}

std::string ObjectLibrary::KiloText(int64_t bytes)
{
    // The division drops the remainder, so 349524 shows as "349K" and 999 as "0K".
    return std::to_string(bytes / 1000) + "K";
}
