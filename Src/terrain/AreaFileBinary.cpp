// The area file: the document written out field by field, little-endian, unaligned.
#include "terrain/AreaFile.h"

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/FileIO.h"
#include "platform/os/Path.h"
#include "terrain/FixedText.h"
#include "terrain/MapLimits.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace
{
// One row of fog start, three each of fog colour, ambient and sun, and one of cloud alpha: 1 + 3 *
// 3 + 1 = 11, matching the rows of SectionValue.
constexpr int kSectionValueRows = 11;
// Seven texts of 255 bytes make 1785; 3 filler bytes, two 4-byte indices and a 4-byte link word
// bring it to 1800.
constexpr size_t kEntryRecordSize = 1800;
// Eight floats take 32 bytes, the entry index 2 and the unused tail 6.
constexpr size_t kInstanceRecordSize = 40;
// Bytes of a file with empty maps up to and including the library count.
constexpr size_t kBytesThroughLibraryCount = 10692;
} // namespace

bool AreaFile::Load(const char* path)
{
    return LoadArea(path, false);
}

#if defined(TESK_BUILD_GAME)
bool AreaFile::LoadHeader(const char* path)
{
    return LoadArea(path, true);
}
#endif

// Both kinds of load come through here. With headerOnly the staged document has empty entry and
// instance lists, and the swap brings those in as well, so the entries and instances held before
// are gone afterwards.
bool AreaFile::LoadArea(const char* path, bool headerOnly)
{
    // The file is read whole and parsed into a document of its own, which takes this
    // one's place only once all of it has been read and checked.
    return Guarded("load", path,
                   [&]
                   {
                       std::vector<uint8_t> bytes;
                       // ReadWholeFile puts its reason into error; throwing that hands a copy to
                       // Guarded, which stores it and returns false.
                       if (!ReadWholeFile(NativePath(path).c_str(), bytes, error))
                           throw error;
                       BinaryReader in(bytes.data(), bytes.size(), path);
                       auto staged = std::make_unique<AreaFile>();
                       staged->ReadArea(in, path, headerOnly);
                       // From here the staged document holds the former contents and frees them
                       // when the block ends. A throw before this line destroys only the staged
                       // document, which is why a failed load changes nothing.
                       SwapContents(*staged);
                   });
}

// Reads the fields in exactly the order in which WriteArea writes them. There are no tags or
// offsets to find a field by, so a change to one method needs the same change in the other. It
// expects a freshly constructed document, because entries and instances are appended to whatever
// the lists hold.
void AreaFile::ReadArea(BinaryReader& in, const char* path, bool headerOnly)
{
    float fileVersion = in.F32("the version");
    if (fileVersion != kAreaFileVersion && fileVersion != kAreaFileOldVersion)
        throw TeskError("Can't load %s: version %g is not an area file version (1.17 or 1.16)", path, fileVersion);
    // fileName needs room for the terminating zero, so 254 characters is the longest path
    // accepted.
    if (std::strlen(path) >= sizeof(fileName))
        throw TeskError("Can't load %s: the path is longer than %zu characters", path, sizeof(fileName) - 1);
    SetSourcePath(path);

    in.Text(name, sizeof(name), "the area name");
    in.Bytes(headerReserved, sizeof(headerReserved), "the header block");
    int32_t fileWidth = in.I32("the map width");
    int32_t fileHeight = in.I32("the map height");
    if (fileWidth < 0 || fileHeight < 0)
        throw TeskError("Can't load %s: the map size %d by %d is negative", path, fileWidth, fileHeight);
    if (!MapSizeFits(fileWidth, fileHeight))
        throw TeskError("Can't load %s: a map of %d by %d samples is larger than the terrain holds (%lld samples, "
                        "as 2048 by 2048)",
                        path, fileWidth, fileHeight, static_cast<long long>(kMaxMapSamples));
    // Both sides are known to be non-negative and within the terrain's limit here, so the casts
    // and the product are sound.
    size_t samples = static_cast<size_t>(fileWidth) * static_cast<size_t>(fileHeight);
    size_t waterValues = WaterValueCount(fileWidth, fileHeight);
    // Check the size against the file before allocating anything for it.
    if (samples > in.Size() ||
        kBytesThroughLibraryCount + samples * 5 + waterValues * 2 + (headerOnly ? 0 : 8) > in.Size())
        throw TeskError("Can't load %s: a map of %d by %d samples does not fit in the file's %zu bytes", path,
                        fileWidth, fileHeight, in.Size());
    // The size is stored only after every check on it has passed.
    width = fileWidth;
    height = fileHeight;

    in.Text(heightName, sizeof(heightName), "the height map name");
    // The vector must have its full size before the read, which writes straight into its storage.
    heightMap.resize(samples * 3);
    in.Bytes(heightMap.data(), heightMap.size(), "the height map");
    in.Text(colorName, sizeof(colorName), "the tile map name");
    colorMap.resize(samples);
    in.U16Array(colorMap.data(), colorMap.size(), "the tile map");
    in.Text(waterName, sizeof(waterName), "the water name");
    // The name field is read for the old version too, to keep the following fields in step, and
    // its text is then replaced by the start value.
    if (fileVersion == kAreaFileOldVersion)
        SetFixedText(waterName, "../Water/water");
    waterMap.resize(waterValues);
    in.U16Array(waterMap.data(), waterMap.size(), "the water map");

    in.Text(tilesDir, sizeof(tilesDir), "the tile folder");
    in.Text(objTexDir, sizeof(objTexDir), "the object texture folder");
    in.Text(cloudsName, sizeof(cloudsName), "the cloud picture name");
    detailTile = in.F32("the detail tiling");
    heightScale = in.F32("the height scale");
    for (float& value : start)
        value = in.F32("the start view");
    clip = in.F32("the clip distance");
    fpp = in.F32("the cell size");
    for (int32_t& value : weather)
        value = in.I32("the reserved integers");
    for (auto& sky : skyName)
        in.Text(sky, sizeof(sky), "a sky picture name");
    // All five sections of one row come before the next row. Counting from 0, value 27 is row 5,
    // section 2: the green ambient part for dawn and dusk.
    for (int row = 0; row < kSectionValueRows; ++row)
        for (int s = 0; s < kAreaSectionCount; ++s)
            SectionValue(row, s) = in.F32("the time-of-day values");
    for (auto& sound : soundName)
        for (auto& section : sound)
            in.Text(section, sizeof(section), "a sound name");
    for (auto& sound : soundMin)
        for (int32_t& value : sound)
            value = in.I32("the sound bounds");
    for (auto& sound : soundMax)
        for (int32_t& value : sound)
            value = in.I32("the sound bounds");

    // The bound protects the fixed libraryNames table. libraryCount is set after the names are in,
    // and both the index check below and the search in AddEntry depend on it.
    int32_t libraries = in.I32("the library count");
    if (libraries < 0 || libraries > kAreaLibraryMax)
        throw TeskError("Can't load %s: %d library names (at most %d)", path, libraries, kAreaLibraryMax);
    for (int i = 0; i < libraries; ++i)
        in.Text(libraryNames[i], sizeof(libraryNames[i]), "a library name");
    libraryCount = libraries;
    if (headerOnly)
        return;

    int32_t entryCount = in.I32("the entry count");
    // Dividing the remaining bytes avoids a product that could overflow: with 3600 bytes left, at
    // most 2 entries are accepted. A false count is thus refused before any entry is allocated.
    if (entryCount < 0 || static_cast<size_t>(entryCount) > in.Remaining() / kEntryRecordSize)
        throw TeskError("Can't load %s: %d library entries do not fit in the file", path, entryCount);
    for (int i = 0; i < entryCount; ++i)
    {
        // The texts precede the library index in the record, but AddEntry needs the name at that
        // index, so they wait in local buffers.
        char modelFile[kAreaTextSize];
        char entryName[kAreaTextSize];
        char props[kPropertyLineCount][kPropertyLineSize];
        in.Text(modelFile, sizeof(modelFile), "an entry's model file");
        in.Text(entryName, sizeof(entryName), "an entry's name");
        for (auto& line : props)
            in.Text(line, sizeof(line), "an entry's property line");
        // These bytes bring the 1785 bytes of text to 1788, a multiple of 4; WriteArea fills them
        // with zeros.
        in.Skip(3, "an entry");
        int32_t library = in.I32("an entry's library index");
        int32_t visual = in.I32("an entry's visual index");
        in.Skip(4, "an entry");
        if (library < 0 || library >= libraryCount)
            throw TeskError("Can't load %s: entry %d refers to library %d of %d", path, i, library, libraryCount);
        // The slot itself is the library name buffer, so an empty slot becomes "Imported".
        AreaEntry* entry = AddEntry(modelFile, entryName, libraryNames[library]);
        // The library index is not copied like this, since AddEntry has set it to the first equal
        // name: with names A, B, A an entry stored with library 2 ends up with 0.
        entry->visual = visual;
        std::memcpy(entry->props, props, sizeof(props));
    }

    int32_t count = in.I32("the instance count");
    // The same test as for the entries, with 40 bytes for each record.
    if (count < 0 || static_cast<size_t>(count) > in.Remaining() / kInstanceRecordSize)
        throw TeskError("Can't load %s: %d placed objects do not fit in the file", path, count);
    for (int i = 0; i < count; ++i)
    {
        // Position is in 0 to 2, the rotation in 3 to 6 and the scale in 7, the order of
        // AddInstance's parameters.
        float values[8];
        for (float& value : values)
            value = in.F32("a placed object");
        int16_t entry = in.I16("a placed object's entry index");
        in.Skip(6, "a placed object");
        // Every record read above appended one entry, so entryCount is the length of the list and
        // a valid index has an entry behind it.
        if (entry < 0 || entry >= entryCount)
            throw TeskError("Can't load %s: placed object %d refers to entry %d of %d", path, i, entry, entryCount);
        AddInstance(entry, values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]);
    }
    // Bytes after the last placed object are a writer's padding and are ignored.
}

#if !defined(TESK_BUILD_GAME)
bool AreaFile::Save(const char* path)
{
    return Guarded("save", path,
                   [&]
                   {
                       // MapsMatchSize accepts an empty 0 by 0 document, so the size is tested
                       // separately.
                       if (width <= 0 || height <= 0 || !MapsMatchSize())
                           throw TeskError("Can't save %s: the area has no maps of its size (%d by %d)", path, width,
                                           height);
                       // Refuse what the reader would refuse, so a saved area always opens again.
                       int entryCount = 0;
                       // Besides checking the library slots, this loop counts the entries, and the
                       // check of the placed objects needs the finished count.
                       for (AreaEntry* entry = entries; entry; entry = entry->next, ++entryCount)
                           if (entry->library < 0 || entry->library >= libraryCount)
                               throw TeskError("Can't save %s: entry %d refers to library %d of %d", path, entryCount,
                                               entry->library, libraryCount);
                       int index = 0;
                       for (AreaInstance* instance = instances; instance; instance = instance->next, ++index)
                           if (instance->entry < 0 || instance->entry >= entryCount)
                               throw TeskError("Can't save %s: placed object %d refers to entry %d of %d", path, index,
                                               instance->entry, entryCount);
                       // The whole file is built in memory first, so the file at path is not
                       // touched until there is a complete document to put there.
                       BinaryWriter out;
                       WriteArea(out);
                       if (!ReplaceFile(NativePath(path).c_str(), out.Data().data(), out.Data().size(), error))
                           throw error;
                   });
}

// Checks nothing itself and relies on Save having verified the map sizes and indices. The field
// order has to stay that of ReadArea.
void AreaFile::WriteArea(BinaryWriter& out)
{
    size_t samples = static_cast<size_t>(width) * static_cast<size_t>(height);
    out.Reserve(kBytesThroughLibraryCount + samples * 5 + waterMap.size() * 2 + kAreaTextSize * libraryCount + 8 +
                kInstanceRecordSize * instanceCount);
    // The current version is written even when the document came from a 1.16 file; its water name
    // was already replaced on reading, so it survives the next load.
    out.F32(kAreaFileVersion);
    out.Text(name, sizeof(name));
    out.Bytes(headerReserved, sizeof(headerReserved));
    out.I32(width);
    out.I32(height);
    out.Text(heightName, sizeof(heightName));
    out.Bytes(heightMap.data(), heightMap.size());
    out.Text(colorName, sizeof(colorName));
    out.U16Array(colorMap.data(), colorMap.size());
    out.Text(waterName, sizeof(waterName));
    out.U16Array(waterMap.data(), waterMap.size());
    out.Text(tilesDir, sizeof(tilesDir));
    out.Text(objTexDir, sizeof(objTexDir));
    out.Text(cloudsName, sizeof(cloudsName));
    out.F32(detailTile);
    out.F32(heightScale);
    for (float value : start)
        out.F32(value);
    out.F32(clip);
    out.F32(fpp);
    for (int32_t value : weather)
        out.I32(value);
    for (const auto& sky : skyName)
        out.Text(sky, sizeof(sky));
    for (int row = 0; row < kSectionValueRows; ++row)
        for (int s = 0; s < kAreaSectionCount; ++s)
            out.F32(SectionValue(row, s));
    for (const auto& sound : soundName)
        for (const auto& section : sound)
            out.Text(section, sizeof(section));
    for (const auto& sound : soundMin)
        for (int32_t value : sound)
            out.I32(value);
    for (const auto& sound : soundMax)
        for (int32_t value : sound)
            out.I32(value);

    // All slots are written, including names that no entry uses, so that the library indices in
    // the entries keep their meaning.
    out.I32(libraryCount);
    for (int i = 0; i < libraryCount; ++i)
        out.Text(libraryNames[i], sizeof(libraryNames[i]));

    // The document keeps no entry count, and the number must precede the records, so the list is
    // walked once just to count.
    int entryCount = 0;
    for (AreaEntry* entry = entries; entry; entry = entry->next)
        ++entryCount;
    out.I32(entryCount);
    // List order is what gives entries their index, so writing them in any other order would make
    // placed objects refer to the wrong models.
    for (AreaEntry* entry = entries; entry; entry = entry->next)
    {
        out.Text(entry->modelFile, sizeof(entry->modelFile));
        out.Text(entry->name, sizeof(entry->name));
        for (const auto& line : entry->props)
            out.Text(line, sizeof(line));
        out.Zeros(3);
        out.I32(entry->library);
        out.I32(entry->visual);
        out.Zeros(4); // the link word, meaningless in a file
    }

    // Counting the list itself ensures that the number written equals the records that follow.
    int count = 0;
    for (AreaInstance* instance = instances; instance; instance = instance->next)
        ++count;
    out.I32(count);
    for (AreaInstance* instance = instances; instance; instance = instance->next)
    {
        out.F32(instance->x);
        out.F32(instance->y);
        out.F32(instance->z);
        for (float value : instance->rotation)
            out.F32(value);
        out.F32(instance->scale);
        // A 16-bit field, so a placed object can refer to entries 0 to 32767 only.
        out.I16(instance->entry);
        out.Zeros(6); // unused bytes and the link word
    }
}
#endif
