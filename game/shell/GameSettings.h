#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

//! The game's display, detail, sound and game-play options, as kept in memory and in the
//! settings file "WendrelJX2.cfg": 25 lines, one value a line, in the order of the members.
struct GameSettings
{
    //! Number of lines of the file.
    static constexpr int kLineCount = 25;
    //! Longest device or provider name kept.
    static constexpr size_t kNameMax = 255;
    //! Longest hunter name kept.
    static constexpr size_t kHunterMax = 19;

    std::string deviceName = "Unknown";
    int32_t deviceIndex = -1; //!< -1: the driver's default
    int32_t screenWidth = -1; //!< -1 asks for the first-run detection
    int32_t screenHeight = 480;
    int32_t colorDepth = 32;
    int32_t graphicsDetail = 2;
    int32_t textureDetail = 2;
    int32_t masterVolume = 100;
    int32_t terrainDetailing = 1;
    std::string currentHunter;
    int32_t invertMouseY = 0;
    int32_t mipMapping = 1;
    int32_t viewDistance = 1;
    std::string soundProvider = "Miles Fast 2D Positional Audio"; //!< "None" turns all sound off
    int32_t advancedSky = 1;
    int32_t spare16 = 1; //!< kept and written back
    int32_t playerWalkSpeed = 1;
    int32_t trophyAutoClaim = 1;
    int32_t autoSightGuns = 1;
    int32_t spare20 = 0; //!< kept and written back
    int32_t disableMusic = 0;
    int32_t animalIndicator = 0;
    int32_t protectedSpecies = 1;
    int32_t autoFillQuickSlots = 1;
    int32_t distanceFog = 1;
    //! The word that, typed with Ctrl held in a hunt, turns the developer camera adjustment
    //! on and off. Not kept in the settings file: it comes from the environment
    //! (kCameraWordVariable) at start-up, and the adjustment stays off while it is empty.
    std::string cameraAdjustWord;
    static constexpr const char* kCameraWordVariable = "HUNTPLAY_CAMERA_WORD";

    //! Reads the text of a settings file over the values held. Each line present sets its
    //! value: a first line of -1 names the device "Unknown", names are cut to their fields,
    //! numbers are the line's leading decimal number (0 when it has none). A line that is
    //! missing keeps its value, and an overlong line is cut without moving the lines after it.
    void Parse(std::string_view text);
    //! The 25 lines as the file holds them.
    std::string Text() const;

    bool operator==(const GameSettings&) const = default;
};
