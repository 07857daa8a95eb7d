/*
 * Looks for sign near the hunter and, with a find, runs a camera flight to it and back. Activate
 * chooses the target and stores the camera's start pose and the hunter's control mode; Render then
 * moves progress by direction, blends the pose between start and target, counts down the hold and
 * prints the spoor lines. Render, MouseUp and KeyDown end the flight by clearing the active tool,
 * and Deactivate relies on what Activate stored to restore the hunter's controls and view.
 */
#include "game/equipment/TrackFinder.h"

#include "game/equipment/AreaObjects.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/RotationHelpers.h"
#include "game/shell/GameApp.h"
#include "props/MarkerProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr float kTwoPi = 6.28318530717958647692f;
// Hours of death that Activate accepts for a carcass, both ends included: 6 and 16 pass, 5 and 17
// do not.
constexpr int32_t kClaimFirstHour = 6, kClaimLastHour = 16;

//! The viewing point: distance toward the hunter from the find, 4 above the find.
Vector3 ViewingPoint(const Vector3& find, const Vector3& hunter, float distance)
{
    // The distance runs along the full 3D line, and the height is replaced afterwards. With the
    // hunter 30 away in x and 40 higher, a distance of 10 moves the point only 6 in x.
    const Vector3 toHunter = hunter - find;
    const float length = Length(toHunter);
    const Vector3 unit = length != 0.0f ? toHunter * (1.0f / length) : toHunter;
    Vector3 point = find + unit * distance;
    point.y = find.y + 4.0f;
    return point;
}

void RowsOf(const Matrix4& m, Matrix3& rotation, Vector3& position)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation.at(row, column) = m.m[row * 4 + column];
    position = Vector3(m.m[12], m.m[13], m.m[14]);
}
} // namespace

TrackFinder::TrackFinder()
{
    allowsRunning = 1;
    movable = 1;
}

void TrackFinder::Load(qDevice* device)
{
    LoadIcon(device, "GameData/Items/Track/icon.tga");
}

float TrackFinder::SearchRadius(int32_t difficulty)
{
    return difficulty <= 0 ? 300.0f : difficulty == 1 ? 150.0f : 75.0f;
}

std::string TrackFinder::NothingFoundText(int32_t hourCount, float radius, int32_t area)
{
    // Any running hour count works: 49 becomes 1, and the added 24 brings a negative remainder
    // back into range, so -1 becomes 23.
    const int32_t h = ((hourCount % 24) + 24) % 24;
    const bool area1 = area == 1;
    const char* hint = nullptr;
    if (h <= 4 || h >= 20)
        hint = "It is night, you won't find anything now.";
    else if (h <= 8)
        hint = area1 ? "It's still early, look in light brush." : "It's still early, look in lightly wooded areas.";
    else if (h <= 10)
        hint = "It's warming up, look in thicker cover.";
    else if (h <= 12)
        hint = "Not much activity at this hour.";
    else if (h <= 15)
        hint = area1 ? "It's getting late, look in light brush." : "It's getting late, look in light wooded areas.";
    else
        hint = area1 ? "It's late, check out cooler shaded areas." : "It's late, check out nearby water sources.";
    char text[256];
    // Three world units make a yard, so the radii 300, 150 and 75 read as 100, 50 and 25 yards.
    std::snprintf(text, sizeof text, "No signs within %.0f yards...\n%s", static_cast<double>(radius / 3.0f), hint);
    return text;
}

std::string TrackFinder::AgeText(int32_t total, int32_t remaining)
{
    // Integer division drops the part hour: 5400000 elapsed gives 1, 7200000 gives 2.
    const int32_t hours = (total - remaining) / static_cast<int32_t>(kHourClock);
    if (hours == 1)
        return "Age: About an hour old";
    if (hours == 0)
        return "Age: Less than an hour old";
    char text[64];
    std::snprintf(text, sizeof text, "Age: About %d hours old", hours);
    return text;
}

std::string TrackFinder::DirectionText(float heading)
{
    // A heading of 0 or a whole turn is North like its neighbours.
    float d = std::fmod(heading, kTwoPi);
    // fmod keeps the heading's sign, so a negative one is moved up by a turn: -0.5 becomes about
    // 5.78, which is Northwest.
    if (d < 0.0f)
        d += kTwoPi;
    const char* name = "North";
    // A name covers an eighth of a turn centred on its direction, so North straddles zero and
    // needs two tests. The later tests give upper bounds alone and depend on their order.
    if (d > 5.8904862f || d <= 0.3926991f)
        name = "North";
    else if (d <= 1.1780972f)
        name = "Northeast";
    else if (d <= 1.9634955f)
        name = "East";
    else if (d <= 2.7488937f)
        name = "Southeast";
    else if (d <= 3.5342917f)
        name = "South";
    else if (d <= 4.31969f)
        name = "Southwest";
    else if (d <= 5.105088f)
        name = "West";
    else
        name = "Northwest";
    return std::string("Game Direction: ") + name;
}

std::string TrackFinder::FoundText(int32_t kind, const SpeciesInfo* species)
{
    static constexpr const char* kFormats[] = {"Found: %s blood", "Found: %s scat", "Found: %s tracks"};
    // Keeps kind a valid index into kFormats; other values read as twigs, with no species named.
    if (kind < 0 || kind > 2)
        return "Found: Broken twigs";
    char text[SpeciesInfo::kTextWidth + 32];
    std::snprintf(text, sizeof text, kFormats[kind], species ? species->name : "");
    return text;
}

bool TrackFinder::Activate()
{
    HuntSession& hunt = *gHuntSession;
    Hunter* hunter = hunt.hunter;
    qDevice* device = gGameApp->device;
    if (!hunter)
    {
        hunt.SetActiveTool(nullptr);
        return false;
    }
    savedControlMode = hunter->controlMode;
    wasRunning = hunter->running;
    camera = device->GetCamera();
    // Cleared on each activation because Render takes a non-null spoor as the sign to print its
    // lines; a carcass leaves both null.
    spoorObject = nullptr;
    spoor = nullptr;

    const float radius = SearchRadius(hunt.career.difficulty);
    const float radius2 = radius * radius;
    bool found = false;
    Vector3 findPosition;
    // A carcass wins over spoor even when the spoor is nearer, and the first match in list order
    // ends the search, not the nearest.
    for (qListNode<Creature>* node = hunt.creatures.head; node && !found; node = node->next)
    {
        const Creature& creature = *node->item;
        if (creature.GetState() != Creature::kDead || creature.deathHour < kClaimFirstHour ||
            creature.deathHour > kClaimLastHour)
            continue;
        const Vector3 d = creature.position - hunter->position;
        if (Dot(d, d) < radius2)
        {
            found = true;
            findPosition = creature.position;
            targetPosition = ViewingPoint(findPosition, hunter->position, 10.0f);
        }
    }
    if (!found)
    {
        qTerrainObject* nearest = nullptr;
        float nearest2 = 0.0f;
        Vector3 nearestPosition;
        const qTerrain* terrain = AreaTerrain();
        for (qTerrainObject* object = terrain ? terrain->objects : nullptr; object; object = object->next)
        {
            if (!object->instance || !object->FindPropByCreator(&SpoorProp::Create))
                continue;
            const Vector3 at(object->instance->x, object->instance->y, object->instance->z);
            const Vector3 d = at - hunter->position;
            // The first candidate is taken without a comparison, so the initial 0 in nearest2
            // never counts as a distance.
            if (!nearest || Dot(d, d) < nearest2)
            {
                nearest = object;
                nearest2 = Dot(d, d);
                nearestPosition = at;
            }
        }
        // The radius is tested once, at the end: if the nearest spoor is too far, so are the
        // others.
        if (nearest && nearest2 < radius2)
        {
            found = true;
            spoorObject = nearest;
            spoor = static_cast<SpoorProp*>(nearest->FindPropByCreator(&SpoorProp::Create));
            findPosition = nearestPosition;
            targetPosition = ViewingPoint(findPosition, hunter->position, 5.0f);
        }
    }
    if (!found || !camera)
    {
        hunt.SetActiveTool(nullptr);
        const std::string text = NothingFoundText(hunt.hour, radius, hunt.career.area);
        std::snprintf(hunt.hudMessage, sizeof hunt.hudMessage, "%s", text.c_str());
        hunt.hudMessageTime = kMessageMs;
        return false;
    }

    // The camera leaves the hunter where it is now, seen from the world.
    Matrix3 startOrientation;
    // The pose is read from the world matrix while the camera still has its old parent, then
    // written back relative to the world frame. Both ends of the flight are thus in the same
    // coordinates.
    RowsOf(camera->world, startOrientation, startPosition);
    camera->SetParent(hunt.world);
    camera->position = startPosition;
    camera->orientation = startOrientation;
    Matrix3 look;
    LookAtMatrix3(look, targetPosition, findPosition, Vector3(0.0f, 1.0f, 0.0f));
    MatrixToQuaternion(targetRotation, look);
    MatrixToQuaternion(startRotation, startOrientation);
    progress = 0.0f;
    direction = 1.0f;
    holdTimer = kHoldMs;
    hunter->controlMode = Hunter::kPointer;
    hunter->backpackOpen = 0;
    return false;
}

bool TrackFinder::Render(qDevice* device)
{
    HuntSession& hunt = *gHuntSession;
    // At rate 0.5 a frameSeconds of 0.02 adds 0.01, so the way out takes about 100 such frames.
    progress += gGameApp->frameSeconds * direction * kFlightRate;
    if (progress < 0.0f && direction < 0.0f)
    {
        hunt.SetActiveTool(nullptr);
        return false;
    }
    if (camera)
    {
        // At the hold the camera rests exactly on the viewing point.
        const float t = progress < 1.0f ? progress : 1.0f;
        camera->position = startPosition + (targetPosition - startPosition) * t;
        Quaternion q;
        QuaternionSlerp(q, startRotation, targetRotation, t);
        QuaternionToMatrix3(camera->orientation, q);
    }
    if (progress >= 1.0f)
    {
        holdTimer -= static_cast<int32_t>(device->GetFrameTime());
        if (holdTimer < 0)
        {
            // progress goes on growing past 1 during the hold. Without the reset to 1 the camera
            // would stay at the target until the excess had run off.
            direction = -1.0f;
            progress = 1.0f;
        }
    }
    if (!spoor)
        return false;
    BitmapFont* font = gGameApp->fonts[GameApp::kRegularFont];
    if (!font)
        return true;
    const float scale = device->GetScreenWidth() < 640 ? 0.5f : 1.0f;
    const SpeciesInfo* species = nullptr;
    // Species are matched by their index field, not their place in the list; with no match
    // FoundText prints an empty name.
    for (qListNode<SpeciesInfo>* node = hunt.species.head; node && !species; node = node->next)
        if (node->item->index == spoor->species)
            species = node->item;
    const std::string lines[] = {FoundText(spoor->kind, species), AgeText(spoor->total, spoor->remaining),
                                 DirectionText(spoor->heading)};
    const float rows[] = {74.0f, 98.0f, 122.0f};
    for (int i = 0; i < 3; ++i)
        font->PrintScaledF(device, 0, static_cast<int32_t>(rows[i] * scale), scale, "%s", lines[i].c_str());
    return true;
}

bool TrackFinder::Deactivate()
{
    Hunter* hunter = gHuntSession->hunter;
    if (hunter)
    {
        // Restored first, since the tests for running and for centring the mouse both read the
        // restored mode.
        hunter->controlMode = savedControlMode;
        if (wasRunning && !hunter->running && !hunter->crouched && hunter->controlMode != Hunter::kLocked)
            hunter->running = 1;
        if (hunter->controlMode == Hunter::kMouseLook)
            gGameApp->SetMousePos(gGameApp->device->GetScreenWidth() / 2, gGameApp->device->GetScreenHeight() / 2);
    }
    if (camera && hunter && hunter->viewFrame)
    {
        // Identity is relative to viewFrame, so the camera faces the way the hunter's view does.
        camera->orientation = IdentityMatrix3;
        camera->SetParent(hunter->viewFrame);
    }
    camera = nullptr;
    return false;
}

bool TrackFinder::MouseUp(int32_t button, int32_t, int32_t)
{
    if (button == 1)
        gHuntSession->SetActiveTool(nullptr);
    return false;
}

bool TrackFinder::KeyDown(int32_t)
{
    gHuntSession->SetActiveTool(nullptr);
    return false;
}
