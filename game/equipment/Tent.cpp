/*
 * Pitches a tent in front of the hunter, asks whether to rest, and runs the rest until something
 * ends it. Activate checks the spot, places the model and opens the question; MouseUp reads the
 * answer and either stows the tent or starts camping. From then on Update adds the sleeper's noise
 * and Render advances the hours. The other ways out just clear the active tool, and Deactivate
 * undoes what Activate changed. inUse marks a pitched tent, camping an actual rest.
 */
#include "game/equipment/Tent.h"

#include "game/equipment/HuntMessages.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/MatrixHelpers.h"
#include "game/platform/RotationHelpers.h"
#include "game/shell/GameApp.h"
#include "game/shell/MessageDialog.h"
#include "platform/input/Pointer.h"
#include "props/qTerrainObject.h"
#include "terrain/AreaInstance.h"
#include "terrain/TerrainRayHit.h"
#include "terrain/qTerrain.h"

namespace
{
// For a unit normal, an upward part of 0.95 is a slope of about 18 degrees.
constexpr float kFlatGround = 0.95f;
constexpr float kObjectClearance = 10.0f;
//! The tent's door turned a little off the hunter.
constexpr float kDoorTurn = 0.6283185f;
} // namespace

Tent::Tent(int32_t lifePerHour, float waterProbeRadius) : lifePerHour(lifePerHour), waterProbeRadius(waterProbeRadius)
{
    allowsRunning = 1;
    movable = 1;
}

void Tent1::Load(qDevice* device)
{
    LoadFiles(device, "GameData/Items/Tent1/icon.tga", "GameData/Items/Tent1/tent01.tesk");
}

void Tent2::Load(qDevice* device)
{
    LoadFiles(device, "GameData/Items/Tent2/icon.tga", "GameData/Items/Tent2/tent02.tesk");
}

void Tent3::Load(qDevice* device)
{
    LoadFiles(device, "GameData/Items/Tent3/icon.tga", "GameData/Items/Tent3/tent03.tesk");
}

Vector3 Tent::PitchPoint() const
{
    const Hunter& hunter = *gHuntSession->hunter;
    // The third row of the orientation is the hunter's forward axis. Facing +z from (100, 5, 200),
    // the tent goes to x 100, z 230, with y taken from the terrain.
    const Vector3 forward(hunter.orientation.m[6], hunter.orientation.m[7], hunter.orientation.m[8]);
    Vector3 at = hunter.position + kPitchDistance * forward;
    if (gHuntSession->terrain)
        at.y = gHuntSession->terrain->GetHeightAt(at);
    return at;
}

bool Tent::CampingSpotRefused(const Vector3& at) const
{
    HuntSession& hunt = *gHuntSession;
    qTerrain* terrain = hunt.terrain;
    // Without a terrain nothing can be checked, so the spot is refused.
    if (!terrain)
        return true;
    TerrainRayHit hit;
    terrain->TraceGround(at, &hit, nullptr);
    if (hit.normal.y < kFlatGround)
        return true;
    for (qTerrainObject* object = terrain->objects; object; object = object->next)
        if (object->instance)
        {
            const Vector3 offset = Vector3(object->instance->x, object->instance->y, object->instance->z) - at;
            // Squared lengths avoid a square root, and height counts as well. An object at offset
            // (6, 0, 7) gives 85 and refuses the spot; (6, 0, 8) gives exactly 100 and does not.
            if (Dot(offset, offset) < kObjectClearance * kObjectClearance)
                return true;
        }
    if (hunt.IsRoadAt(at))
        return true;
    const float r = waterProbeRadius;
    // Four points on the circle and the centre are sampled, and one with water above its ground is
    // enough to refuse.
    const Vector3 probes[] = {{0.0f, 0.0f, r}, {r, 0.0f, 0.0f}, {0.0f, 0.0f, -r}, {-r, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Vector3& probe : probes)
        if (terrain->GetWaterHeight(at + probe) > terrain->GetHeightAt(at + probe))
            return true;
    return false;
}

bool Tent::Activate()
{
    HuntSession& hunt = *gHuntSession;
    Hunter* hunter = hunt.hunter;
    if (!hunter || hunter->motionState == Hunter::kFixed || inUse)
    {
        hunt.SetActiveTool(nullptr);
        return false;
    }
    // Clears what an earlier use may have left, so MouseUp and Render do not act on an old
    // question or rest.
    camping = 0;
    question = nullptr;
    savedControlMode = hunter->controlMode;
    savedViewMode = hunter->viewMode;
    rest.stepTimer = RestHours::kStepMs;

    const Vector3 at = PitchPoint();
    // The refusal comes before inUse is set and before the hunter is changed, so a Deactivate that
    // follows returns at once.
    if (CampingSpotRefused(at))
    {
        ShowHudMessage("This is not a valid camping spot", kRefusalMs);
        hunt.SetActiveTool(nullptr);
        return false;
    }
    // Only an accepted pitch joins the world: a refused one is never stowed again.
    if (qVisual* tent = model)
    {
        Matrix3 facing, turn;
        // The tent first faces the hunter, then is turned by kDoorTurn, 36 degrees, about the
        // vertical axis.
        LookAtMatrix3(facing, at, hunter->position, Vector3(0.0f, 1.0f, 0.0f));
        EulerMatrix3(turn, 0.0f, kDoorTurn, 0.0f);
        Matrix3Multiply(facing, tent->orientation, turn);
        tent->position = at;
        if (hunt.world)
            tent->SetParent(hunt.world);
    }
    question = gGameApp->AddDialog(-1, -1, "Rest until morning?", MessageDialog::kYesNo);
    hunter->controlMode = Hunter::kPointer;
    hunter->backpackOpen = 0;
    hunter->SetAngles(0.0f, hunter->heading, 0.0f);
    hunter->SetShelter(model);
    // The click that opened the tent must not count as one on the question.
    input::PollLeftButton();
    inUse = 1;
    return false;
}

bool Tent::Deactivate()
{
    if (!inUse)
        return false;
    if (Hunter* hunter = gHuntSession->hunter)
        hunter->SetShelter(nullptr);
    // The model leaves the world but still belongs to the tool, ready for the next pitch.
    if (model)
        model->Detach();
    // The widget list owns the box and may have dropped it already, so the pointer is looked up
    // before it is used for removal.
    if (question && gGameApp->widgets.Find(question))
        gGameApp->RemoveWidget(question);
    question = nullptr;
    // Needed after a No as well: no rest began, but Activate had already changed the control mode
    // to kPointer.
    EndRest(savedControlMode, savedViewMode);
    camping = 0;
    // Cleared before SetActiveTool, so a nested Deactivate would find nothing to do.
    inUse = 0;
    gHuntSession->SetActiveTool(nullptr);
    return false;
}

bool Tent::MouseUp(int32_t button, int32_t x, int32_t y)
{
    HuntSession& hunt = *gHuntSession;
    // question is null once camping has begun, which is why any click then ends the rest.
    if (button == 1 || !question)
    {
        hunt.SetActiveTool(nullptr);
        return false;
    }
    // A click outside the box is ignored and the question stays open.
    if (gGameApp->WidgetAt(x, y) != question)
        return false;
    if (question->answer == 0)
    {
        hunt.SetActiveTool(nullptr);
        return false;
    }
    Hunter* hunter = hunt.hunter;
    // Saved again, as the view may have changed since Activate while the question was open.
    savedViewMode = hunter->viewMode;
    CentreSystemCursor();
    hunter->controlMode = Hunter::kLocked;
    hunter->hudVisible = 1;
    hunter->SetViewMode(0, true);
    gGameApp->RemoveWidget(question);
    // Beyond avoiding a stale pointer, this sends the next click into the branch that stows the
    // tent.
    question = nullptr;
    gGameApp->SetCursorImage(nullptr);
    camping = 1;
    rest.Begin();
    hunt.timeScale = 1;
    return false;
}

bool Tent::KeyDown(int32_t)
{
    gHuntSession->SetActiveTool(nullptr);
    return false;
}

const Matrix4* Tent::Update(float seconds)
{
    if (camping)
        RestHours::AddSleeperNoise();
    return Tool::Update(seconds);
}

bool Tent::Render(qDevice* device)
{
    // The hours advance only after a Yes; while the question is open the tent just stands there.
    if (camping)
        rest.Frame("Press any key to stop camping", device->GetFrameTime(), lifePerHour);
    return true;
}
