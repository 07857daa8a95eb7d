#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class qDevice;

//! One mission file in memory: the area, season and start weather of a challenge hunt, the
//! game to take and the text that describes it.
struct MissionRecord
{
    static constexpr int32_t kSpecies = 126;
    static constexpr int32_t kAreas = 8;
    //! Longest name kept, in characters.
    static constexpr size_t kNameMax = 255;
    //! Longest description kept; the rest is cut.
    static constexpr size_t kDescriptionMax = 4095;

    std::string name;
    int32_t map = 0;
    int32_t game[kSpecies] = {};
    int32_t varmints = 0;
    //! Start precipitation: 0 none, 1 light, 2 heavy.
    int32_t weather = 0;
    //! 0 Scouting, 1 Early, 2 Late.
    int32_t season = 1;
    std::string description;

    //! Back to the values of a file without lines; the name and description stay.
    void Clear();
    //! Clear, then the lines of the file "GameData/Missions/m%d.txt" style at path, read
    //! through the file layer. False when the file does not open.
    bool Read(const char* path, qDevice* log);
    //! Clear, then the lines of the text. A value a line gives outside its range keeps the
    //! cleared value, with a "Warning: " line in the log (when given) naming the source.
    void Parse(std::string_view text, qDevice* log, const char* source = "mission");
};

//! The path of mission n (1-based).
std::string MissionPath(int32_t number);
