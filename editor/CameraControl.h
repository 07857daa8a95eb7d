#pragma once

#include <cstdint>

//! Units per second the camera keys move the view: Control stops it even with Shift held.
float CameraKeySpeed(bool shiftDown, bool controlDown);

//! The walking camera's next height: the eye rests 6.02 above the floor, sinks by at most
//! 100 units a second and climbs at once. A floor of kNoHit (nothing below) keeps the
//! height falling at the most.
float WalkingHeight(float cameraY, float floor, float frameTime);

//! Keeps a coordinate 15 units inside a map side of samples x cellSize centred on the
//! origin.
float ClampToMap(float value, int32_t samples, float cellSize);

//! Where the overview marker stands as fractions of the overview picture.
struct OverviewFraction
{
    float x;
    float z;
};
OverviewFraction OverviewMarkerFraction(float x, float z, int32_t width, int32_t height, float cellSize);

//! The Jump To height: lifted to 6 above the terrain when the terrain under the point is
//! higher than asked; kept where there is no terrain.
float JumpHeight(float requested, float terrainHeight);

//! Statistics figures turn red at these values.
constexpr uint32_t kPolygonWarning = 10001;
constexpr int32_t kSound3DWarning = 9;
