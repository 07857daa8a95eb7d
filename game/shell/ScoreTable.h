#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//! One place of a high-score list: 268 bytes in "scores.bin", little-endian.
struct ScoreEntry
{
    static constexpr int kNameSize = 256;
    static constexpr size_t kSize = 268;

    //! The hunter's name, always NUL-terminated in memory.
    char name[kNameSize] = {};
    //! Pounds of the trophy; 0 in the campaign list.
    int32_t weight = 0;
    //! 0: the place is empty.
    int32_t score = 0;
    //! Seconds since 1970.
    int32_t time = 0;
};

//! "scores.bin" in memory: 126 lists of 10 places, each list sorted by score, highest first.
//! List n holds the trophies of the species with id n; list 0 the campaign totals.
class ScoreTable
{
public:
    static constexpr int kLists = 126;
    static constexpr int kPlaces = 10;
    static constexpr int kEntries = kLists * kPlaces;
    static constexpr size_t kFileSize = kEntries * ScoreEntry::kSize;
    //! The list of the campaign totals.
    static constexpr int kCampaignList = 0;

    //! Every place empty.
    ScoreTable();
    virtual ~ScoreTable();

    //! The entry of list × 10 + place.
    ScoreEntry& At(int32_t list, int32_t place) { return entries[list * kPlaces + place]; }
    const ScoreEntry& At(int32_t list, int32_t place) const { return entries[list * kPlaces + place]; }

    //! Reads the file: false only when it cannot be opened (the table then stays as it was).
    //! A shorter file fills the entries it holds whole; the rest stay as they were.
    bool Load(const char* path);
    //! Writes all 1260 entries, replacing the file only once the new one is complete; false,
    //! with the reason in error, when that fails.
    bool Save(const char* path, std::string* error = nullptr) const;

    //! Takes the entries that size bytes hold whole, in file order; names are cut at their
    //! first NUL or at 255 characters.
    void Read(const uint8_t* data, size_t size);
    //! The file's 337,680 bytes; names written with their full width.
    std::vector<uint8_t> Write() const;

    //! kEntries entries, list by list; kept off the stack, as tables live in locals.
    std::vector<ScoreEntry> entries;
};

//! The file the game keeps its high scores in, in the working folder.
inline constexpr const char* kScoreFile = "scores.bin";
