#pragma once

// The demo area in the game's build: the data set written by the generator program (the
// generator is built on the editor's build, so the game's programs run it rather than link
// it), and the area loaded into a terrain on the recording device, which serves the data
// set's picture files by their headers.

#include "qFrame/qCamera.h"
#include "support/RecordingDevice.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrain.h"

#include <filesystem>
#include <memory>
#include <string>

class qTerrainObject;

//! Writes the demo data set into root by running the generator program of this build
//! tree; false with why in error.
bool RunDemoDataGenerator(const std::filesystem::path& root, std::string& error);

//! The recording device's finder of the data set's pictures: a TGA file on disk, described
//! by its header.
bool DemoPictureOnDisk(const std::string& path, PictureFile* out);

class GameDemoArea
{
public:
    GameDemoArea() = default;
    //! Unloads the area and goes back to the folder it was loaded from.
    ~GameDemoArea();
    GameDemoArea(const GameDemoArea&) = delete;
    GameDemoArea& operator=(const GameDemoArea&) = delete;

    //! Stands in the data set's root and loads its area as the game does, on the recording
    //! device or on the device given; false with Error() explaining.
    bool Load(const std::filesystem::path& root, qDevice* onDevice = nullptr);
    const std::string& Error() const { return error; }

    qTerrain& Terrain() { return *terrain; }
    AreaFile& Area() { return area; }
    RecordingDevice& Device() { return device; }
    qCamera& Camera() { return *camera; }

    //! The nth placed object (in the terrain's list) of the library entry named name, or null.
    qTerrainObject* FindObject(const std::string& name, int nth = 0) const;

private:
    RecordingDevice device;
    AreaFile area;
    std::unique_ptr<qCamera> camera;
    std::unique_ptr<qTerrain> terrain;
    std::filesystem::path previous;
    std::string error;
};
