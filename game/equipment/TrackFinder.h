#pragma once

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "game/equipment/Tool.h"

#include <cstdint>
#include <string>

class SpoorProp;
class qCamera;
class qTerrainObject;
struct SpeciesInfo;

//! The tracking tool: finds a claimable carcass or else the nearest spoor within a radius set
//! by the difficulty, flies the camera to just above it, holds it there and flies it back;
//! for spoor it prints what was found, its age and which way the animal went. With nothing
//! near, a hint by the time of day.
class TrackFinder : public Tool
{
public:
    static constexpr float kFlightRate = 0.5f;
    static constexpr int32_t kHoldMs = 1500;
    static constexpr int32_t kMessageMs = 3000;
    static constexpr uint32_t kHourClock = 3600000;

    //! The renderer's camera, taken at activation (not owned).
    qCamera* camera = nullptr;
    Vector3 startPosition;
    Vector3 targetPosition;
    Quaternion startRotation;
    Quaternion targetRotation;
    //! 0 at the start point, 1 at the target.
    float progress = 0.0f;
    //! +1 flying out, -1 flying back.
    float direction = 1.0f;
    //! The spoor object found, or null (not owned; also null for a carcass).
    qTerrainObject* spoorObject = nullptr;
    SpoorProp* spoor = nullptr;
    int32_t savedControlMode = 0;
    //! Milliseconds of frame time left at the target.
    int32_t holdTimer = 0;
    uint8_t wasRunning = 0;

    TrackFinder();
    //! The icon "GameData/Items/Track/icon.tga". Throws TeskError.
    void Load(qDevice* device);
    void Release() override {}
    //! The search; with a find the flight starts and the tool stays active.
    bool Activate() override;
    //! Gives the camera back to the hunter's view.
    bool Deactivate() override;
    //! The flight and, for spoor, the three lines.
    bool Render(qDevice* device) override;
    //! The right button ends the flight; other clicks are swallowed.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! Any key ends the flight.
    bool KeyDown(int32_t key) override;

    //! The search radius in world units for the difficulty.
    static float SearchRadius(int32_t difficulty);
    //! The message with nothing found, for the hour count, radius and area.
    static std::string NothingFoundText(int32_t hourCount, float radius, int32_t area);
    //! The age line for the spoor's initial and remaining lifetimes.
    static std::string AgeText(int32_t total, int32_t remaining);
    //! The direction line for the spoor's heading.
    static std::string DirectionText(float heading);
    //! The find line for the spoor's kind and species (null: an unknown species).
    static std::string FoundText(int32_t kind, const SpeciesInfo* species);
};
