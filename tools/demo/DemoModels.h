#pragma once

#include "tools/model/ModelWriter.h"
#include "tools/octree/OctreeWriter.h"

#include <string>
#include <vector>

//! A model file of the demo data, its path relative to the data set's root. Archived files
//! go into the archive that stands for their first folder ("Objects/Rocks/a.tesk" is the
//! member "Rocks/a.tesk" of "Objects.za").
struct DemoModelFile
{
    std::string path;
    ModelFile model;
    bool archived = false;
};

//! Every placeable model of the demo data: trees and their distant stand-ins, bushes,
//! reeds, detail plants, rocks, a cabin, lamp posts, a dock, a camp fire, fences, signs and
//! the small markers that carry invisible properties.
std::vector<DemoModelFile> DemoModels();

//! The octree object of the demo data: a footbridge, "Objects/Bridge.oct".
OctFile BridgeOctree();
inline constexpr const char* kBridgePath = "Objects/Bridge.oct";

//! The sky models, "sky/skydome.tesk" and "sky/starbox.tesk": a dome of radius 1 over the
//! horizon, seen from inside, and a box around the viewer with its faces turned inwards.
ModelFile SkyDomeModel();
ModelFile StarBoxModel();

//! World units of one model unit: the terrain scales every imported model by this.
constexpr float kModelToWorld = 0.1f;
