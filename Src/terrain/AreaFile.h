#pragma once

#include "core/TeskError.h"
#include "terrain/AreaEntry.h"
#include "terrain/AreaInstance.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class BinaryReader;
class BinaryWriter;
class MapTextFile;

//! The five time-of-day sections of an area, in the order every table uses.
enum AreaSection
{
    kSectionDay,
    kSectionNight,
    kSectionDawnDusk,
    kSectionDayWeather,
    kSectionNightWeather,
    kAreaSectionCount
};

constexpr int kAreaSoundCount = 5;       //!< global ambient sounds per section
constexpr int kAreaLibraryMax = 128;     //!< library names a document holds
constexpr int kAreaHeaderReserved = 769; //!< header bytes after the name, kept as they are
constexpr float kAreaFileVersion = 1.17f;
constexpr float kAreaFileOldVersion = 1.16f;

//! The area document: everything one area stores, in memory, and its area file
//! (".mpb") and text map file (".map").
class AreaFile
{
public:
    AreaFile();
    virtual ~AreaFile();
    AreaFile(const AreaFile&) = delete;
    AreaFile& operator=(const AreaFile&) = delete;

    //! Gives every field its start value, frees the entries and returns the instances to
    //! the pool; with freeMaps the three maps are freed too. folder and the reserved
    //! header bytes are kept.
    void Reset(bool freeMaps);

    //! Appends a placed object at the end of the list.
    AreaInstance* AddInstance(int16_t entry, float x, float y, float z, float qx, float qy, float qz, float qw,
                              float scale);
    //! Unlinks the record and returns it to the pool; a record not in the list changes nothing.
    void RemoveInstance(AreaInstance* instance);
    //! A record from the pool shared by every document.
    static AreaInstance* AllocInstance();
    //! Frees every pool block. The pool is kept while any of its records is in use.
    static void FreeInstancePool();
    //! Blocks of 100 records the pool holds now.
    static size_t InstancePoolBlockCount();

    //! Appends a library entry with empty property lines and visual 0. An empty
    //! libraryName is first set to "Imported" in the caller's buffer (at least 9 bytes).
    //! The entry refers to the first library name equal to libraryName, which is added
    //! when missing. Null, with nothing added, when that would make more than
    //! kAreaLibraryMax library names.
    AreaEntry* AddEntry(const char* modelFile, const char* name, char* libraryName);

    //! Reads an area file (version 1.17 or 1.16) into this document, which the caller has
    //! just reset. On failure the document is left as it was and LastError says why.
    bool Load(const char* path);

#if defined(TESK_BUILD_GAME)
    //! Reads an area file's settings and maps (no entries or instances), for listing areas.
    bool LoadHeader(const char* path);
#else
    //! Removes the first entry whose model file equals modelFile; its former index, or -1.
    int RemoveEntry(const char* modelFile);
    //! Writes the document as an area file of version 1.17. False, with LastError set and
    //! any existing file untouched, when the document has no maps fitting its size,
    //! refers to entries or library names it lacks, or the file cannot be written.
    bool Save(const char* path);

    //! Reads a text map into this document, which the caller has reset keeping its maps.
    //! On failure whatever was read before the fault stays, and LastError says why.
    bool ReadMapText(const char* path);
    //! Writes the document as a text map. Blanks in entry and library names become '_'
    //! in the document itself.
    bool WriteMapText(const char* path);
#endif

    //! Why the last Load, Save or text map operation failed.
    const TeskError& LastError() const
    {
        return error;
    }
    //! True when the maps hold exactly what width and height call for.
    bool MapsMatchSize() const;
    //! Number of 16-bit water values of a map: one per 16 by 16 patch.
    static size_t WaterValueCount(int32_t width, int32_t height);

    char folder[kAreaTextSize];                     //!< folder of the file last read, with its separator
    char name[kAreaTextSize];                       //!< area name
    uint8_t headerReserved[kAreaHeaderReserved];    //!< rest of the file's header block
    char tilesDir[kAreaTextSize];                   //!< folder of the tile pictures
    char objTexDir[kAreaTextSize];                  //!< folder of object textures
    char cloudsName[kAreaTextSize];                 //!< cloud layer picture
    float detailTile;                               //!< detail texture tiling
    float heightScale;                              //!< world height of one height-map step
    float start[6];                                 //!< home view: camera x, y, z, two view angles, one unused
    float clip;                                     //!< far clip distance
    float fpp;                                      //!< world distance between neighbouring height samples
    int32_t weather[3];                             //!< kept for the game (weather kind, chance base, strength)
    char skyName[kAreaSectionCount][kAreaTextSize]; //!< sky picture per section

    // Per-section values; colours are red, green, blue.
    float fogStart[kAreaSectionCount];
    float fogColor[kAreaSectionCount][3];
    float ambient[kAreaSectionCount][3];
    float sun[kAreaSectionCount][3];
    float cloudAlpha[kAreaSectionCount];

    //! Global ambient sounds: [sound][section].
    char soundName[kAreaSoundCount][kAreaSectionCount][kAreaTextSize];
    int32_t soundMin[kAreaSoundCount][kAreaSectionCount];
    int32_t soundMax[kAreaSoundCount][kAreaSectionCount];

    int32_t width; //!< map size in samples
    int32_t height;
    std::vector<uint8_t> heightMap; //!< 3 bytes per sample, row after row
    std::vector<uint16_t> colorMap; //!< tile number per sample
    std::vector<uint16_t> waterMap; //!< water value per patch (WaterValueCount)

    AreaEntry* entries; //!< the object library; an entry's index is its position
    AreaEntry* lastEntry;
    AreaInstance* instances; //!< placed objects in the order added
    AreaInstance* lastInstance;
    char libraryNames[kAreaLibraryMax][kAreaTextSize];
    int32_t libraryCount;
    int32_t instanceCount;

    char fileName[kAreaTextSize];   //!< path of the document's file
    char waterName[kAreaTextSize];  //!< base name of the water texture
    char heightName[kAreaTextSize]; //!< file of the height image
    char colorName[kAreaTextSize];  //!< file of the tile-number image
    AreaEntry* readCursor;          //!< the entry the text map reader is filling
    float version;                  //!< version of the text map being read

private:
    //! The per-section value of row (0..10, in the area file's order) for section.
    float& SectionValue(int row, int section);
    void FreeEntries();
    //! Returns every instance of the list to the pool.
    void ReturnInstances();
    //! Puts one record back on the pool's free list.
    static void ReleaseInstance(AreaInstance* instance);
    //! Takes over every stored field of other, which gets this document's.
    void SwapContents(AreaFile& other);
    //! Runs work; a TeskError it throws, or a failed allocation, becomes LastError and
    //! the result false. verb names the operation in the out-of-memory message.
    bool Guarded(const char* verb, const char* path, const std::function<void()>& work);
    bool LoadArea(const char* path, bool headerOnly);
    void ReadArea(BinaryReader& in, const char* path, bool headerOnly);
    //! Sets folder and fileName from the path of a file being read.
    void SetSourcePath(const char* path);

#if !defined(TESK_BUILD_GAME)
    void WriteArea(BinaryWriter& out);
    void ReadMapGlobal(MapTextFile& file);
    void ReadMapSection(MapTextFile& file, int section);
    void ReadMapObjects(MapTextFile& file);
    void ReadMapEntry(MapTextFile& file, std::string_view entryLine);
    void WriteMapSection(std::string& out, int section);
#endif

    TeskError error;
};
