/*
 * Keeps the contents of one area in memory: start values, the linked lists of library entries and
 * placed objects, the size rules of the maps, and helpers for reading and saving files. The
 * document owns its entries and deletes them, while instances are drawn from a pool and go back to
 * it. An instance names its entry by position in the entry list, and an entry names its library by
 * slot, so the order of both carries meaning. Guarded turns errors thrown by a file operation into
 * a stored error and a false result, and SwapContents trades the contents of two documents.
 */
#include "terrain/AreaFile.h"

#include "platform/os/Path.h"
#include "terrain/FixedText.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace
{
// Start values of the per-section settings: Day first, then the other four.
constexpr float kDayFogColor[3] = {0.2f, 0.7f, 1.0f};
constexpr float kOtherFogColor[3] = {0.8f, 0.8f, 1.0f};
constexpr float kDayAmbient[3] = {0.8f, 0.8f, 0.8f};
constexpr float kOtherAmbient[3] = {0.4f, 0.4f, 0.6f};
constexpr float kDaySun[3] = {1.0f, 1.0f, 1.0f};
constexpr float kOtherSun[3] = {0.8f, 0.8f, 1.0f};
// Indexed by AreaSection, so night clouds start at 0.1 and those of dawn and dusk at 0.3.
constexpr float kCloudAlpha[kAreaSectionCount] = {1.0f, 0.1f, 0.3f, 0.7f, 0.65f};

void CopyColor(float (&to)[3], const float (&from)[3])
{
    for (int c = 0; c < 3; ++c)
        to[c] = from[c];
}

// The entry and instance lists: singly linked, with head and tail.
template <typename Node> void Append(Node*& head, Node*& tail, Node* node)
{
    // Head and tail are either both null or both set. With no tail the node becomes the head;
    // otherwise it is hung behind the old tail, so appending needs no walk.
    node->next = nullptr;
    (tail ? tail->next : head) = node;
    tail = node;
}

//! Unlinks the first node that matches and gives it with its former index; null and -1
//! when none does.
template <typename Node, typename Match> std::pair<Node*, int> Unlink(Node*& head, Node*& tail, Match matches)
{
    Node* previous = nullptr;
    int index = 0;
    for (Node* node = head; node; previous = node, node = node->next, ++index)
    {
        if (!matches(node))
            continue;
        (previous ? previous->next : head) = node->next;
        // Removing the last node moves the tail back to its predecessor, or to null when it was
        // the only node, because Append decides by the tail whether the list is empty.
        if (tail == node)
            tail = previous;
        // The node now belongs to the caller; its own next pointer still has the old value.
        return {node, index};
    }
    return {nullptr, -1};
}
} // namespace

// The list pointers must be null before Reset runs, since Reset walks and empties both lists. The
// two memsets cover the fields that Reset leaves alone.
AreaFile::AreaFile()
    : entries(nullptr), lastEntry(nullptr), instances(nullptr), lastInstance(nullptr), readCursor(nullptr)
{
    std::memset(folder, 0, sizeof(folder));
    std::memset(headerReserved, 0, sizeof(headerReserved));
    Reset(true);
}

AreaFile::~AreaFile()
{
    Reset(true);
}

void AreaFile::Reset(bool freeMaps)
{
    FreeEntries();
    ReturnInstances();

    SetFixedText(name, "Unnamed");
    SetFixedText(tilesDir, "./");
    SetFixedText(objTexDir, ".");
    SetFixedText(cloudsName, "../Sky/clouds.tga");
    detailTile = 4.0f;
    heightScale = 1.0f;
    for (float& value : start)
        value = 0.0f;
    clip = 1000.0f;
    fpp = 15.0f;
    weather[0] = 1;
    weather[1] = 70;
    weather[2] = 100;
    for (int s = 0; s < kAreaSectionCount; ++s)
    {
        bool day = s == kSectionDay;
        SetFixedText(skyName[s], "../Sky/sky1.tga");
        fogStart[s] = 0.5f;
        CopyColor(fogColor[s], day ? kDayFogColor : kOtherFogColor);
        CopyColor(ambient[s], day ? kDayAmbient : kOtherAmbient);
        CopyColor(sun[s], day ? kDaySun : kOtherSun);
        cloudAlpha[s] = kCloudAlpha[s];
        for (int n = 0; n < kAreaSoundCount; ++n)
        {
            SetFixedText(soundName[n][s], "-");
            soundMin[n][s] = 0;
            soundMax[n][s] = 0;
        }
    }
    // Without freeMaps, maps that hold samples keep them while the size drops to 0 by 0, so
    // MapsMatchSize is false until a fitting size is set again.
    width = 0;
    height = 0;
    if (freeMaps)
    {
        // Swapping with an empty temporary gives up the memory as well, where clear() would keep
        // the capacity.
        std::vector<uint8_t>().swap(heightMap);
        std::vector<uint16_t>().swap(colorMap);
        std::vector<uint16_t>().swap(waterMap);
    }
    std::memset(libraryNames, 0, sizeof(libraryNames));
    libraryCount = 0;
    instanceCount = 0;
    SetFixedText(fileName, "area.mpb");
    SetFixedText(waterName, "../Water/water");
    SetFixedText(heightName, "height.tga");
    SetFixedText(colorName, "color.tga");
    readCursor = nullptr;
    version = kAreaFileVersion;
}

void AreaFile::FreeEntries()
{
    for (AreaEntry* entry = entries; entry;)
    {
        AreaEntry* next = entry->next;
        delete entry;
        entry = next;
    }
    entries = nullptr;
    lastEntry = nullptr;
    // The cursor points at one of the entries just deleted, so it may not outlive them.
    readCursor = nullptr;
}

AreaInstance* AreaFile::AddInstance(int16_t entry, float x, float y, float z, float qx, float qy, float qz, float qw,
                                    float scale)
{
    AreaInstance* instance = AllocInstance();
    instance->x = x;
    instance->y = y;
    instance->z = z;
    instance->rotation[0] = qx;
    instance->rotation[1] = qy;
    instance->rotation[2] = qz;
    instance->rotation[3] = qw;
    instance->scale = scale;
    instance->entry = entry;
    Append(instances, lastInstance, instance);
    ++instanceCount;
    return instance;
}

AreaEntry* AreaFile::AddEntry(const char* modelFile, const char* name, char* libraryName)
{
    if (libraryName[0] == '\0')
        std::strcpy(libraryName, "Imported");
    // libraryName may be one of this document's own slots (Load passes them), so the
    // name is copied before any slot is written.
    char library[kAreaTextSize];
    SetFixedText(library, libraryName);

    // With slots A, B, A a search for A stops at 0, so equal names share the first slot. Reaching
    // libraryCount means that the name is missing.
    int index = 0;
    while (index < libraryCount && std::strcmp(libraryNames[index], library) != 0)
        ++index;
    if (index == libraryCount)
    {
        if (libraryCount >= kAreaLibraryMax)
            return nullptr;
        SetFixedText(libraryNames[index], library);
        ++libraryCount;
    }

    // The empty parentheses zero the whole entry, which is what leaves its property lines empty.
    AreaEntry* entry = new AreaEntry();
    SetFixedText(entry->modelFile, modelFile);
    SetFixedText(entry->name, name);
    entry->library = index;
    entry->visual = 0;
    Append(entries, lastEntry, entry);
    return entry;
}

#if !defined(TESK_BUILD_GAME)
// Entries behind the removed one move down a position: after removing index 2, the former entry 3
// is entry 2. The entry numbers held by instances are not changed here; the returned index tells
// the caller which position went. With no match, entry is null and the delete does nothing.
int AreaFile::RemoveEntry(const char* modelFile)
{
    auto [entry, index] =
        Unlink(entries, lastEntry, [&](AreaEntry* at) { return std::strcmp(at->modelFile, modelFile) == 0; });
    if (entry == readCursor)
        readCursor = nullptr;
    delete entry;
    return index;
}
#endif

// The record is looked up by address alone, so an unknown pointer is never dereferenced and the
// count stays right.
void AreaFile::RemoveInstance(AreaInstance* instance)
{
    AreaInstance* removed = Unlink(instances, lastInstance, [&](AreaInstance* at) { return at == instance; }).first;
    if (!removed)
        return;
    --instanceCount;
    ReleaseInstance(removed);
}

bool AreaFile::MapsMatchSize() const
{
    // Negative sizes must be refused before the casts, which would turn them into huge unsigned
    // numbers. An empty 0 by 0 document with empty maps does match.
    if (width < 0 || height < 0)
        return false;
    size_t samples = static_cast<size_t>(width) * static_cast<size_t>(height);
    return heightMap.size() == samples * 3 && colorMap.size() == samples &&
           waterMap.size() == WaterValueCount(width, height);
}

// The two sides are not interchangeable: 40 by 32 gives 2 * 32 / 16 = 4.
size_t AreaFile::WaterValueCount(int32_t width, int32_t height)
{
    if (width < 0 || height < 0)
        return 0;
    // Truncating twice, in this order, as the file stores it: 32 by 40 gives 5, not 4.
    return static_cast<size_t>(width / 16) * static_cast<size_t>(height) / 16;
}

// Row 5, for example, is ambient[section][1], the green part. Rows are not checked, and whatever
// is not 0 to 9 ends up at cloudAlpha.
float& AreaFile::SectionValue(int row, int section)
{
    switch (row)
    {
    case 0:
        return fogStart[section];
    case 1:
    case 2:
    case 3:
        return fogColor[section][row - 1];
    case 4:
    case 5:
    case 6:
        return ambient[section][row - 4];
    case 7:
    case 8:
    case 9:
        return sun[section][row - 7];
    default:
        return cloudAlpha[section];
    }
}

// Only TeskError and bad_alloc are caught; other exceptions pass through. Success clears the error
// of an earlier operation.
bool AreaFile::Guarded(const char* verb, const char* path, const std::function<void()>& work)
{
    try
    {
        work();
    }
    catch (const TeskError& failure)
    {
        error = failure;
        return false;
    }
    catch (const std::bad_alloc&)
    {
        error = TeskError("Can't %s %s: out of memory", verb, path);
        return false;
    }
    error = TeskError();
    return true;
}

void AreaFile::SetSourcePath(const char* path)
{
    SetFixedText(folder, SplitPath(path).folder);
    SetFixedText(fileName, path);
}

// A stored field added to the class has to be added here too, or Load would read it into the
// staged document and then lose it.
void AreaFile::SwapContents(AreaFile& other)
{
    // Everything the area file stores, plus where it came from; version and the
    // text reader's cursor belong to the text map and stay.
    std::swap(folder, other.folder);
    std::swap(name, other.name);
    std::swap(headerReserved, other.headerReserved);
    std::swap(tilesDir, other.tilesDir);
    std::swap(objTexDir, other.objTexDir);
    std::swap(cloudsName, other.cloudsName);
    std::swap(detailTile, other.detailTile);
    std::swap(heightScale, other.heightScale);
    std::swap(start, other.start);
    std::swap(clip, other.clip);
    std::swap(fpp, other.fpp);
    std::swap(weather, other.weather);
    std::swap(skyName, other.skyName);
    std::swap(fogStart, other.fogStart);
    std::swap(fogColor, other.fogColor);
    std::swap(ambient, other.ambient);
    std::swap(sun, other.sun);
    std::swap(cloudAlpha, other.cloudAlpha);
    std::swap(soundName, other.soundName);
    std::swap(soundMin, other.soundMin);
    std::swap(soundMax, other.soundMax);
    std::swap(width, other.width);
    std::swap(height, other.height);
    heightMap.swap(other.heightMap);
    colorMap.swap(other.colorMap);
    waterMap.swap(other.waterMap);
    // Head and tail have to change hands together, or Append would link new nodes into the other
    // document's list.
    std::swap(entries, other.entries);
    std::swap(lastEntry, other.lastEntry);
    std::swap(instances, other.instances);
    std::swap(lastInstance, other.lastInstance);
    std::swap(libraryNames, other.libraryNames);
    std::swap(libraryCount, other.libraryCount);
    std::swap(instanceCount, other.instanceCount);
    std::swap(fileName, other.fileName);
    std::swap(waterName, other.waterName);
    std::swap(heightName, other.heightName);
    std::swap(colorName, other.colorName);
    // After the swap a cursor would point into the list that now belongs to the other document.
    readCursor = nullptr;
    other.readCursor = nullptr;
}
