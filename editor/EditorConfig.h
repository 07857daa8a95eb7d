#pragma once

#include <cstdint>
#include <string>

//! The editor's persistent settings, "Quelm.cfg" in the start folder: the view window's
//! client size, the map opened at start-up and 32 saved integers (0 to 12 the View menu
//! switches, the rest carried unchanged). One value a line.
class EditorConfig
{
public:
    static constexpr int kSavedCount = 32;
    static constexpr int kStartMapSize = 256;
    static constexpr const char* kDefaultStartMap = "EdData\\area.mpb";

    int32_t width = 640;
    int32_t height = 480;
    char startMap[kStartMapSize] = {};
    int32_t saved[kSavedCount] = {};

    EditorConfig();

    //! The defaults.
    void SetDefaults();
    //! Sets the defaults, then reads the file; a missing file leaves the defaults. A first
    //! three lines without a value keep that value's default.
    void Load(const std::string& path);
    //! Writes every value; false when the file cannot be written (the old file is then
    //! left as it was).
    bool Save(const std::string& path) const;
    //! Stores a start map, cut to what the field holds.
    void SetStartMap(const std::string& path);

    //! The file's path for a start folder that ends with a separator.
    static std::string PathIn(const std::string& startFolder);
};
