#pragma once

#include <string>

//! The configuration tool's settings: 23 values laid out as the first 23 lines of the game's
//! settings file, one value a line, with the tool's own defaults.
struct ToolSettings
{
    //! Number of lines the tool writes.
    static constexpr int kLineCount = 23;
    //! Longest device or provider name kept (the game's fields hold 255 characters).
    static constexpr size_t kNameMax = 255;
    //! Longest hunter name kept (the game's field holds 19 characters).
    static constexpr size_t kHunterMax = 19;

    std::string deviceName = "Unknown Device";
    int deviceIndex = -1;
    int screenWidth = -1;
    int screenHeight = 480;
    int colorDepth = 0;
    int graphicsDetail = 0;
    int textureDetail = 0;
    int masterVolume = 100;
    int terrainDetailing = 0;
    std::string currentHunter;
    int invertMouseY = 0;
    int mipMapping = 0;
    int viewDistance = 1;
    std::string soundProvider = "Miles Fast 2D Positional Audio";
    int advancedSky = 0;
    int spare16 = 1;
    int playerWalkSpeed = 1;
    int trophyAutoClaim = 1;
    int autoSightGuns = 1;
    int spare20 = 0;
    int disableMusic = 0;
    int animalIndicator = 0;
    int protectedSpecies = 1;

    //! What reading line 1 decided about the driver's default device.
    enum class DeviceLine
    {
        Absent,  //!< no file was read
        Unnamed, //!< line 1 was -1: no name saved, the default device stays preselected
        Named    //!< line 1 named a device: the default device is no longer preselected
    };

    //! Reads the file when it exists; returns Absent (and changes nothing) when it does not.
    //! Lines 1 to 13 are read whether present or not (a missing line reads as an empty one);
    //! lines 14 to 23 only when present. Lines are read whole, so an overlong line is cut
    //! to its field without shifting the lines after it.
    DeviceLine Read(const std::string& path);

    //! Writes all 23 lines. The file is replaced only once its new content is complete;
    //! on failure the old file stays as it was and error says why. A name holding a
    //! newline or ending in a carriage return is refused, since it would not read back.
    bool Write(const std::string& path, std::string& error) const;

    bool operator==(const ToolSettings&) const = default;
};
