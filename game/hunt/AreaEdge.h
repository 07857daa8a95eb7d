#pragma once

#include "core/Vector3.h"

// The hunting area's edge, which the hunter and the vehicles both keep off.

//! How far inside the terrain's border the hunter and a vehicle must stay.
constexpr float kAreaEdgeMargin = 500.0f;

//! Clamps x and z into [margin - half, half - margin], given the terrain's half extents; true
//! when a clamp applied. On a map less than twice the margin across there is no such band, so
//! that axis is held on the centre line.
bool ClampToArea(Vector3& position, float halfWidth, float halfDepth);
