#pragma once

#include "terrain/AreaFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

//! The object library of an area document, as the Object page works on it: the types
//! (entries, in library order) sorted into named groups. The terrain keeps its loaded
//! models in the same order; whoever changes the order here changes it there too.
class ObjectLibrary
{
public:
    explicit ObjectLibrary(AreaFile& document) : document(document) {}

    //! The most property lines a type has.
    static constexpr int kPropSlots = kPropertyLineCount;
    static constexpr const char* kGroupInUse = "Can't delete libraries with objects still in them.";
    static constexpr const char* kTooManyGroups = "There is a maximum of 128 groups";

    int32_t EntryCount() const;
    //! The type at a library index, or null.
    AreaEntry* Entry(int32_t index) const;
    std::vector<std::string> GroupNames() const;
    //! The names of a group's types, in library order.
    std::vector<std::string> TypeNames(int32_t group) const;
    //! Library index of the item-th type of a group, or -1.
    int32_t TypeOfItem(int32_t group, int32_t item) const;
    //! Position of a type within its group's list, or -1.
    int32_t ItemOfType(int32_t type) const;
    //! The group of that name without regard to case, or -1.
    int32_t FindGroup(std::string_view name) const;
    //! Whether a type other than except has that name, without regard to case.
    bool NameInUse(std::string_view name, int32_t except = -1) const;

    //! Removes an empty group; later groups move up one place. Empty when done, else the
    //! refusal (a group that still has types); nothing for a group that does not exist.
    std::string DeleteGroup(int32_t group);
    void RenameGroup(int32_t group, std::string_view name);
    //! Puts a type into the group of that name, made when missing. False when that would
    //! make more than kAreaLibraryMax groups.
    bool MoveToGroup(int32_t type, std::string_view groupName);
    void RenameType(int32_t type, std::string_view name);

    //! A prompt for a name: shows it prefilled, true when confirmed with the new text.
    using NamePrompt = std::function<bool(std::string& name)>;
    //! While a type has the name: tells the user (inUse), then asks for another. False
    //! when the user gives up.
    bool ChooseImportName(std::string& name, const std::function<void()>& inUse, const NamePrompt& ask) const;
    //! Asks for a type's new name until it is free for it (inUse told of each name taken).
    //! False when the user gives up.
    bool ChooseTypeName(int32_t type, std::string& name, const std::function<void()>& inUse,
                        const NamePrompt& ask) const;

    //! The five property lines of a type, empty ones as empty strings.
    std::vector<std::string> PropSlots(int32_t type) const;
    //! Puts text into the first empty slot. Empty when done, else the refusal (all five
    //! slots used).
    std::string AddProp(int32_t type, std::string_view text);
    void EditProp(int32_t type, int32_t slot, std::string_view text);
    //! Moves the later lines up one place and empties the last.
    void RemoveProp(int32_t type, int32_t slot);

    //! A placed object's library index after the type deleted goes: true when the object
    //! is of that type (and goes with it), else its index moved down past the gap.
    static bool RenumberForDelete(int16_t& entry, int32_t deleted);
    //! Unlinks and frees the last type (one whose model did not load), and its group when
    //! it was made for it alone.
    void RemoveLastEntry(int32_t groupsBefore);

    //! Appends a type of another library: copied with its group, visual and lines; a name
    //! already taken by another type gets a number. Null, with nothing added, for a type
    //! the library already holds (same name, model file and visual) or past the group limit.
    AreaEntry* CopyType(const AreaFile& other, const AreaEntry& type);
    //! The library index of the type that is the same as another library's (same name and
    //! model file without regard to case, same visual), or -1.
    int32_t FindSameType(const AreaEntry& type) const;

    //! A placed object of another map to copy: the library index here and the record.
    struct MergedObject
    {
        int32_t type;
        AreaInstance instance;
    };
    //! The other map's objects that can join this one: those whose type this library holds
    //! (found by what it is, not by the other map's numbering) at a position no object
    //! here or earlier in the list has; positions must be numbers.
    std::vector<MergedObject> ObjectsToMerge(const AreaFile& other) const;

    // ---- Information ----
    struct PrimitiveFacts
    {
        int32_t type;
        int32_t indexCount;
        int32_t vertexCount;
    };
    //! Triangles of a mesh's primitives: a list gives a third of its indices (of its
    //! vertices without indices), a fan two fewer; other kinds none.
    static int64_t CountTriangles(const std::vector<PrimitiveFacts>& primitives);
    struct TextureFacts
    {
        std::string name;
        int32_t width, height, bytesPerPixel, flags;
    };
    //! Bytes the textures take, each name once: its pixels, and a third more for its mip
    //! levels unless it has none (flag 2).
    static int64_t TextureMemory(const std::vector<TextureFacts>& textures);
    //! Bytes shown in thousands: "349K".
    static std::string KiloText(int64_t bytes);

private:
    AreaFile& document;
};
