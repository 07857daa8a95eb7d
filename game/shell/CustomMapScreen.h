#pragma once

#include "game/shell/Screen.h"

#include <string>
#include <vector>

class qBitmap;
class qDevice;

//! The custom areas: the area files the player put into "CMaps", gathered at start-up.
class CustomMapScreen : public Screen
{
public:
    static constexpr int kMaxEntries = 64;

    CustomMapScreen();
    ~CustomMapScreen() override;
    //! The two pictures (throws TeskError), then the area files of "CMaps".
    void Load() override;
    void Unload() override;

    //! Lists "CMaps/*.mpb" and reads each area file for its map name. A file that does not
    //! read gets no entry, and files past 64 are left out, each with a "Warning: " line.
    void GatherMaps(qDevice* log);

    struct Entry
    {
        //! The area file's map name.
        std::string name;
        //! "CMaps/<file>".
        std::string path;
    };
    std::vector<Entry> entries;

    qBitmap* background = nullptr;
    qBitmap* slider = nullptr;
};

//! The one CustomMapScreen, made by GameApp::Init.
extern CustomMapScreen* gCustomMapScreen;
