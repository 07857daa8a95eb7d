#pragma once

// The light, shading and shadow properties on a small terrain with the recording device:
// models made of given indexed triangles, a sun, and pictures the device can load.

#include "props_lights/ShapeMeshes.h"
#include "props_markers/PropWorld.h"
#include "support/RecordingDevice.h"

#include <memory>
#include <vector>

class LightWorld : public PropWorld
{
protected:
    //! Also hands the terrain what it asks of these properties (as the hosts' start-up
    //! does), and takes it back afterwards.
    void SetUp() override;
    void TearDown() override;

    //! A library entry whose model is the mesh, with the lines and the entry name.
    int16_t MeshEntry(std::unique_ptr<qMesh> mesh, std::vector<const char*> lines, const char* name = "Shape");
    //! An object of a new entry of a closed box of half size half (0..2 half high) with the lines.
    qTerrainObject* PlaceBox(std::vector<const char*> lines, float half = 1.0f, float x = 0.0f, float z = 0.0f);
    //! The terrain's sun, made on first use, shining along the direction.
    void SunAlong(const Vector3& direction);
    //! A picture qBitmap::Load finds under the name.
    void AddPicture(const char* name, int32_t width = 16, int32_t height = 16);

    RecordingDevice& device = world.device;
};

//! The recording light behind a light the device made.
inline RecordingLight* Recorded(qLight* light)
{
    return static_cast<RecordingLight*>(light);
}

//! Calls an object of the recording device received under its label.
int CallsOf(const RecordingDevice& device, const std::string& label, const std::string& name);
