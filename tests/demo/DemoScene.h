#pragma once

// The demo area loaded as the editor loads it: the GL driver on a window of the display,
// the sound system (silent when no output opens), the root frame with the camera and the
// terrain, the sound and viewer globals of the properties, and the area from the data set
// at a root folder, where the scene stands while it lives.

#include "DemoArea.h"
#include "renderer/DriverHarness.h"
#include "terrain/AreaFile.h"

#include <filesystem>
#include <memory>
#include <string>

class qCamera;
class qFrame;
class qTerrain;
class qTerrainObject;
class SoundSystem;

class DemoScene
{
public:
    DemoScene(int width, int height);
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    //! Start, then LoadDemoArea; false with Error() explaining.
    bool Load(const std::filesystem::path& root);
    //! Stands in root and starts the driver, the sound system, the root frame, the camera and
    //! an empty terrain with the properties' globals, as the editor's view does.
    bool Start(const std::filesystem::path& root);
    //! Loads the demo area into the terrain and hangs it under the root frame.
    bool LoadDemoArea();
    const std::string& Error() const { return error; }

    //! Unloads the area and loads it again from its file.
    void Reload();

    //! Puts the camera at the viewpoint, turned as the editor turns it from yaw and pitch.
    void SetView(const DemoViewpoint& view);

    //! The nth placed object (in the terrain's list) of the library entry named name, or null.
    qTerrainObject* FindObject(const std::string& name, int nth = 0) const;

    //! One frame without drawing: the device's frame begins and ends around the update of
    //! the frame tree (the terrain's wind, update list and near updates) by seconds.
    void Step(float seconds);

    //! One frame as the editor's view draws it, up to the end of the scene: fog by the
    //! section's fog start, the frame tree updated by seconds, the sound listener at the
    //! camera, then the visible set with the sky and the patches, the objects and the rest
    //! of the terrain (detail objects, water, shadows).
    void Draw(float seconds);
    //! Draw, then the frame as it reached the window.
    Frame Render(float seconds);

    //! Every line the driver's debug log holds so far (it is opened in whatever folder is
    //! current at the first line, the data root or the area's folder).
    std::string LogText() const;

    //! What the sound system has written to its log so far.
    std::string SoundLogText() const;

    qDevice* Device() const { return harness.Device(); }
    DriverHarness& Harness() { return harness; }
    qTerrain* Terrain() const { return terrain.get(); }
    qCamera* Camera() const { return camera; }
    qFrame* RootFrame() const { return rootFrame.get(); }
    SoundSystem* Sound() const { return sound.get(); }
    AreaFile& Area() { return area; }

private:
    void LoadArea();

    DriverHarness harness;
    std::filesystem::path root;
    std::filesystem::path previous;
    std::unique_ptr<SoundSystem> sound;
    std::unique_ptr<qFrame> rootFrame;
    qCamera* camera = nullptr; // a child of the root frame
    std::unique_ptr<qTerrain> terrain;
    AreaFile area;
    std::string error;
};
