/*
 * Puts the hunter into a blind where he stands, or takes him out again. Activate chooses by inUse:
 * a set flag means getting out, a clear one means testing the slope and setting the model up.
 * savedViewMode carries the view from getting in to getting out. The hunter's motionState, his
 * shelter and the hunt's cheatUnseen change together with inUse, so both branches must stay mirror
 * images.
 */
#include "game/equipment/HuntingBlind.h"

#include "game/equipment/HuntMessages.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/RotationHelpers.h"
#include "terrain/TerrainRayHit.h"
#include "terrain/qTerrain.h"

namespace
{
// Least y of the ground normal that counts as flat. For a unit normal 0.95 is a slope of about 18
// degrees.
constexpr float kFlatGround = 0.95f;
constexpr float kCrouchLift = 3.0f;

//! The floor (ground or an object's top) under a point 5 above the given one.
float FloorUnder(qTerrain* terrain, const Vector3& at)
{
    return terrain->GetFloorHeight(at + Vector3(0.0f, 5.0f, 0.0f));
}
} // namespace

HuntingBlind::HuntingBlind()
{
    movable = 1;
}

void HuntingBlind::Load(qDevice* device)
{
    LoadFiles(device, "GameData/Items/Blind/icon.tga", "GameData/Items/Blind/blind.tesk");
}

bool HuntingBlind::Activate()
{
    HuntSession& hunt = *gHuntSession;
    Hunter* hunter = hunt.hunter;
    qTerrain* terrain = hunt.terrain;
    if (hunter && terrain && inUse)
    {
        hunter->motionState = 0;
        hunter->SetShelter(nullptr);
        if (model)
            model->Detach();
        hunter->SetViewMode(savedViewMode, false);
        // A floor at 20 puts him at 25.
        hunter->position.y = FloorUnder(terrain, hunter->position) + 5.0f;
        hunt.cheatUnseen = 0;
        inUse = 0;
    }
    else if (hunter && terrain && hunter->motionState != Hunter::kFixed)
    {
        TerrainRayHit hit;
        terrain->TraceGround(hunter->position, &hit, nullptr);
        if (hit.normal.y < kFlatGround)
            ShowHudMessage("This is not a valid spot to set up the blind", kMessageMs);
        else
        {
            hunter->motionState = Hunter::kFixed;
            ShowBottomMessage("Use the Hunting Blind again to get out", kMessageMs);
            hunter->SetShelter(model);
            if (model)
            {
                model->SetParent(hunt.world);
                model->position = hunter->position;
                model->position.y = FloorUnder(terrain, hunter->position);
                EulerMatrix3(model->orientation, 0.0f, hunter->heading, 0.0f);
            }
            hunter->position.y = FloorUnder(terrain, hunter->position) + (hunter->crouched ? kCrouchLift : 0.0f);
            // Read before the switch to mode 0 below, otherwise getting out could not restore it.
            savedViewMode = hunter->viewMode;
            hunter->SetViewMode(0, true);
            // Every frame the hunt tells the animals the hunter is out of sight.
            hunt.cheatUnseen = 1;
            inUse = 1;
        }
    }
    // Reached on every path, also after a refused spot or without a hunter or terrain.
    hunt.SetActiveTool(nullptr);
    return false;
}
