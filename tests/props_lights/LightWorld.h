#pragma once

// The light, shading and shadow properties on a small terrain with the recording device:
// models made of given indexed triangles, a sun, and pictures the device can load.

#include "props_markers/PropWorld.h"
#include "render/qMesh.h"
#include "support/RecordingDevice.h"

#include <memory>
#include <vector>

//! One primitive of a model: indexed triangles drawn with one material.
struct MeshPart
{
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    qMaterial* material = nullptr; //!< owned by the mesh once built
};

//! A mesh of the parts, in either build, with its bounds computed.
std::unique_ptr<qMesh> MakeMesh(qDevice& device, std::vector<MeshPart> parts);
//! A material with the name (opaque and lit, as a model's).
qMaterial* NamedMaterial(const char* name);
//! A closed box between the corners, each face its own four vertices with the face's
//! normal, wound so that (p1 - p0) × (p2 - p0) points out of the box.
MeshPart Box(const Vector3& low, const Vector3& high, qMaterial* material, ARGB colour = 0xFF808080);
//! A square of two triangles at height y facing up: an open surface.
MeshPart Square(float half, float y, qMaterial* material);

class LightWorld : public PropWorld
{
protected:
    void SetUp() override;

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
