#pragma once

// What a creature reads of the hunt around it: the camera, the terrain and its extent, the
// hunter, the waypoints and the placed objects of its terrain patch.

#include "core/Matrix3.h"
#include "core/Vector3.h"

class WaypointProp;
class qTerrain;
class qTerrainObject;

//! The renderer's camera position in the world; the hunter's without a camera.
Vector3 CameraPosition();
//! The terrain of the loaded area, or null.
qTerrain* CreatureTerrain();
//! Half the terrain's width and height in world units (x and z); zero without a terrain.
Vector3 AreaHalfExtent(const qTerrain* terrain);
//! The hunter's world position and orientation; false without a hunter.
bool HunterPlace(Vector3* position, Matrix3* orientation);
//! Whether the hunter crouches.
bool HunterCrouched();
Vector3 WaypointPoint(const WaypointProp* waypoint);
//! The first placed object of the terrain patch under the point whose position lies
//! within sqrt(range2) of it; null when none.
qTerrainObject* NearestPatchObject(const Vector3& point, float range2);
//! The terrain's traced ground height under the point; false off the map or without a terrain.
bool GroundHeightAt(const Vector3& point, float* height);
//! The terrain's water is above its ground at the point; the ground's normal there.
bool WaterBlocks(const Vector3& point, Vector3* normal, void* argument);
