#pragma once

#include <cstdint>
#include <string>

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

//! Far clip distance the camera takes when a map's own cannot be used.
constexpr float kDefaultFarClip = 300.0f;
//! Coordinates beyond this would no longer move by a camera step.
constexpr float kFarthestCoordinate = 100000.0f;

//! A camera coordinate from a file: one that is not a number or is infinite reads as 0,
//! others are kept within +-kFarthestCoordinate, so the camera can always move.
float SaneCoordinate(float value);
//! A view angle from a file: one that is not finite reads as 0; others keep their
//! direction within -pi..pi, so that turning still changes them.
float SaneAngle(float value);
//! The camera's far clip for a map's clip distance: the map's when it is finite and beyond
//! nearClip, else kDefaultFarClip.
float SaneFarClip(float clip, float nearClip);
//! A number typed into a Jump To edit: text that is no number reads as 0 (strtod), and so
//! do "nan" and "inf"; kept as SaneCoordinate keeps it.
float ReadCoordinate(const std::string& text);

//! Statistics figures turn red at these values.
constexpr uint32_t kPolygonWarning = 10001;
constexpr int32_t kSound3DWarning = 9;
