#pragma once

// Models made of given indexed triangles, in either build, on any device, and library
// entries of a terrain that show them.

#include "render/qMesh.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrain.h"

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
MeshPart Square(float half, float y, qMaterial* material, ARGB colour = 0xFF808080);

//! A library entry of the terrain (and its document) whose model is the mesh, with the
//! property lines and the entry name. Returns its index.
int16_t AddMeshEntry(qTerrain& terrain, AreaFile& area, std::unique_ptr<qMesh> mesh, std::vector<const char*> lines,
                     const char* name);
