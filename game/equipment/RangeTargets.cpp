/*
 * Moves the shooting range's target along z, with one tool class per TargetMove value. Activate
 * works out the new z from the positions of target and hunter and ends the tool in the same call,
 * so a control acts like a push button. A key or mouse release that still reaches the tool just
 * ends it.
 */
#include "game/equipment/RangeTargets.h"

#include "game/equipment/AreaObjects.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "props/qTerrainObject.h"
#include "terrain/AreaInstance.h"

namespace
{
constexpr float kNearest = 5.0f;
constexpr float kFarthest = 95.0f;
constexpr float kStep = 5.0f;

constexpr const char* IconPath(TargetMove move)
{
    switch (move)
    {
    case TargetMove::To5:
        return "GameData/Items/Target5/icon.tga";
    case TargetMove::To25:
        return "GameData/Items/Target25/icon.tga";
    case TargetMove::To50:
        return "GameData/Items/Target50/icon.tga";
    case TargetMove::To95:
        return "GameData/Items/Target95/icon.tga";
    case TargetMove::In:
        return "GameData/Items/TargetIn/icon.tga";
    case TargetMove::Out:
        return "GameData/Items/TargetOut/icon.tga";
    }
    return "";
}
} // namespace

float TargetZAfter(TargetMove move, float targetZ, float hunterZ)
{
    switch (move)
    {
    case TargetMove::To5:
        return hunterZ + 5.0f;
    case TargetMove::To25:
        return hunterZ + 25.0f;
    case TargetMove::To50:
        return hunterZ + 50.0f;
    case TargetMove::To95:
        return hunterZ + 95.0f;
    // With the hunter at z 0, a target at 12 comes in to 7, while one at 8 would reach 3 and is
    // held at 5.
    case TargetMove::In:
        // The step first, then the limit: a target behind the limit jumps to it.
        return targetZ - kStep < hunterZ + kNearest ? hunterZ + kNearest : targetZ - kStep;
    // The mirror case: from 92 the step would give 97, so the target is held at 95.
    case TargetMove::Out:
        return targetZ + kStep > hunterZ + kFarthest ? hunterZ + kFarthest : targetZ + kStep;
    }
    return targetZ;
}

template <TargetMove Move> void RangeTargetTool<Move>::Load(qDevice* device)
{
    LoadIcon(device, IconPath(Move));
}

template <TargetMove Move> bool RangeTargetTool<Move>::Activate()
{
    qTerrainObject* target = FindAreaObject("TARGET");
    if (target && target->instance && gHuntSession->hunter)
        target->SetZ(TargetZAfter(Move, target->instance->z, gHuntSession->hunter->position.z));
    // Reached without a target or hunter too; only the move is skipped.
    gHuntSession->SetActiveTool(nullptr);
    return false;
}

template <TargetMove Move> bool RangeTargetTool<Move>::MouseUp(int32_t, int32_t, int32_t)
{
    gHuntSession->SetActiveTool(nullptr);
    return false;
}

template <TargetMove Move> bool RangeTargetTool<Move>::KeyDown(int32_t)
{
    gHuntSession->SetActiveTool(nullptr);
    return false;
}

// The header declares these as extern templates and the member bodies are here, so a new
// TargetMove value needs its line in both places.
template class RangeTargetTool<TargetMove::To5>;
template class RangeTargetTool<TargetMove::To25>;
template class RangeTargetTool<TargetMove::To50>;
template class RangeTargetTool<TargetMove::To95>;
template class RangeTargetTool<TargetMove::In>;
template class RangeTargetTool<TargetMove::Out>;
