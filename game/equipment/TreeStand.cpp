/*
 * Moves the hunter between the ground and a raised stand at a tree. Activate reads inUse to choose
 * the way: going up, it asks FindTree for a tree, fixes and lifts the hunter and places the model;
 * coming down, it lifts those limits and returns the hunter to the ground. Either way it gives up
 * the active tool at once, so inUse and savedViewMode carry the state to the next use.
 */
#include "game/equipment/TreeStand.h"

#include "core/BoundingBox.h"
#include "game/equipment/HuntMessages.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/RotationHelpers.h"
#include "props/qTerrainObject.h"
#include "render/qMesh.h"
#include "terrain/AreaInstance.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"

#include <cmath>

namespace
{
constexpr float kTallerThan = 40.0f;
constexpr float kReach = 20.0f;
constexpr float kFacing = 0.8f;
constexpr float kPi = 3.14159265f;
} // namespace

TreeStand::TreeStand()
{
    movable = 1;
}

void TreeStand::Load(qDevice* device)
{
    LoadFiles(device, "GameData/Items/TStand/icon.tga", "GameData/Items/TStand/tstand.tesk");
}

qTerrainObject* TreeStand::FindTree()
{
    const HuntSession& hunt = *gHuntSession;
    const Hunter* hunter = hunt.hunter;
    if (!hunt.terrain || !hunter)
        return nullptr;
    const Vector3 forward(hunter->orientation.m[6], hunter->orientation.m[7], hunter->orientation.m[8]);
    for (qTerrainObject* object = hunt.terrain->objects; object; object = object->next)
    {
        const AreaInstance* instance = object->instance;
        const qTerrainDB* entry = object->GetEntry();
        const qMesh* mesh = entry ? entry->GetMesh() : nullptr;
        if (!instance || !mesh)
            continue;
        BoundingBox box;
        mesh->GetBounds(&box);
        // The mesh's own height times the instance scale: 25 at scale 2 gives 50 and passes, while
        // exactly 40 fails.
        if ((box.max.y - box.min.y) * instance->scale <= kTallerThan)
            continue;
        const Vector3 toObject = Vector3(instance->x, instance->y, instance->z) - hunter->position;
        const float squared = Dot(toObject, toObject);
        // Zero distance is left out because the facing test divides by the distance.
        if (squared >= kReach * kReach || squared <= 0.0f)
            continue;
        if (Dot(toObject * (1.0f / std::sqrt(squared)), forward) > kFacing)
            return object;
    }
    return nullptr;
}

bool TreeStand::Activate()
{
    HuntSession& hunt = *gHuntSession;
    Hunter* hunter = hunt.hunter;
    if (hunter && inUse)
    {
        hunter->motionState = 0;
        hunter->SetShelter(nullptr);
        hunter->yawLimitCentre = Hunter::kNoLimit;
        if (model)
            model->Detach();
        hunter->SetViewMode(savedViewMode, false);
        // The height comes from the terrain, not from subtracting kClimb: ground at 100 puts the
        // hunter at 105.
        if (hunt.terrain)
            hunter->position.y = hunt.terrain->GetHeightAt(hunter->position) + 5.0f;
        inUse = 0;
    }
    else if (hunter && hunter->motionState != Hunter::kFixed)
    {
        if (!FindTree())
            ShowHudMessage("You are not facing a suitable tree or are not close enough", kMessageMs);
        else
        {
            hunter->motionState = Hunter::kFixed;
            ShowBottomMessage("Use the Tree Stand again to get down", kMessageMs);
            hunter->position.y += kClimb;
            hunter->SetShelter(model);
            hunter->heading += kPi;
            // Centred on the heading after the half turn: 0.5 becomes about 3.64, with 1.4 allowed
            // to either side.
            hunter->yawLimitCentre = hunter->heading;
            hunter->yawLimitHalfRange = kYawHalfRange;
            if (model)
            {
                if (hunt.world)
                    model->SetParent(hunt.world);
                // Uses the position already raised: from y 105 the hunter goes to 125 and the
                // model to 126.
                model->position = hunter->position + Vector3(0.0f, 1.0f, 0.0f);
                EulerMatrix3(model->orientation, 0.0f, hunter->heading, 0.0f);
            }
            savedViewMode = hunter->viewMode;
            inUse = 1;
        }
    }
    hunt.SetActiveTool(nullptr);
    return false;
}
