/*
 * Animates terrain objects from the words of their property lines, and also reads the values of a
 * physics property. Init checks and converts the line and notes the starting state; a hook then
 * advances the motion by frameTime. Turning and forward flight change the object itself, while
 * bobbing and swaying only alter the world matrix of the visual being drawn, reached through the
 * terrain's hookVisual, and have no effect without one. Swaying near the viewer shares static
 * state among its objects, renewed by the first one drawn in a frame.
 */
#include "props/MotionProps.h"

#include "core/Matrix4.h"
#include "model/qVisual.h"
#include "props/PropFields.h"
#include "props/VisibilityProps.h"
#include "props/qTerrainObject.h"

#include <cmath>
#include <cstring>

// Until the host points this at the viewer's three coordinates, the SWAYPROX hook returns at once.
const float* SwayProxProp::ViewerPosition = nullptr;
float SwayProxProp::lastViewerPosition[3] = {0.0f, 0.0f, 0.0f};
bool SwayProxProp::viewerMoved = false;
int32_t SwayProxProp::lastFrame = -1;
#if !defined(TESK_BUILD_GAME)
qList<PhysicsProp> PhysicsProp::registry;
#endif

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

//! The axis an axis word names (exactly "X", "Y" or "Z"), or -1.
int32_t AxisOf(const char* word)
{
    if (word == nullptr)
        return -1;
    for (int32_t axis = 0; axis < 3; ++axis)
        if (std::strcmp(word, axis == 0 ? "X" : axis == 1 ? "Y" : "Z") == 0)
            return axis;
    return -1;
}

//! The phase of a periodic motion kept within one period, so that it keeps its precision
//! however long the area stays open.
float WrapPhase(float phase)
{
    if (phase >= 0.0f && phase < kTwoPi)
        return phase;
    // fmod keeps the sign of its input, so a negative phase gets a turn added: -1 becomes 5.28,
    // while 7 becomes 0.72.
    phase = std::fmod(phase, kTwoPi);
    return phase < 0.0f ? phase + kTwoPi : phase;
}

qVisual* HookVisual()
{
    return qTerrainObject::terrain != nullptr ? qTerrainObject::terrain->hookVisual : nullptr;
}

//! Turns the visual being drawn by the rotation first, in its own model space.
void TurnHookVisual(const Matrix3& rotation)
{
    qVisual* visual = HookVisual();
    if (visual == nullptr)
        return;
    Matrix4 turn;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            turn.at(r, c) = rotation.at(r, c);
    // The translation sits in m[12] to m[14] and the left factor acts first. Swapped, the visual
    // would swing around the world's origin instead of its own.
    visual->world = turn * visual->world;
}
} // namespace

// An axis outside 0 to 2 returns Matrix3 as its constructor leaves it. For a quarter turn about
// axis 2 the first three entries are 0, 1, 0: X turns toward Y.
Matrix3 AxisRotation(int32_t axis, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix3 m;
    switch (axis)
    {
    case 0:
        m = Matrix3{{1, 0, 0, 0, c, s, 0, -s, c}};
        break;
    case 1:
        m = Matrix3{{c, 0, -s, 0, 1, 0, s, 0, c}};
        break;
    case 2:
        m = Matrix3{{c, s, 0, -s, c, 0, 0, 0, 1}};
        break;
    default:
        break;
    }
    return m;
}

// ---- ROTATE ----

qTerrainProp* RotateProp::Create()
{
    return Make<RotateProp>(&Create);
}

int RotateProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (!KeywordIs(words, "ROTATE"))
        return kPropDiscard;
    axis = AxisOf(words.Word(1));
    speed = words.Float(2, 0.0f);
    angle = 0.0f;
    // Each frame is computed afresh from this pose and angle, so rounding errors do not pile up in
    // the object's rotation.
    object->GetRotation(&baseRotation);
    if (words.Count() <= 2 || speed == 0.0f)
    {
        // The game keeps such a property; it must then hold the object still.
        speed = 0.0f;
        return -1;
    }
    return Flags();
}

void RotateProp::PROP_HOOK(PreRender)(qTerrainObject* object, float frameTime)
{
    if (speed == 0.0f)
        return;
    angle += speed * frameTime;
    // Any step, however large, ends within one turn.
    if (angle > kTwoPi || angle < 0.0f)
        angle = WrapPhase(angle);
    object->SetRotation(axis >= 0 ? AxisRotation(axis, angle) * baseRotation : baseRotation);
}

// ---- YBOB ----

qTerrainProp* YBobProp::Create()
{
    return Make<YBobProp>(&Create);
}

int YBobProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    amplitude = words.Float(1, 0.0f);
    speed = words.Float(2, 0.0f);
    if (!KeywordIs(words, "YBOB") || amplitude == 0.0f || speed == 0.0f)
        return kPropDiscard;
    phase = 0.0f;
    baseY = object->instance->y;
    return Flags();
}

void YBobProp::PROP_HOOK(PreRender)(qTerrainObject* object, float frameTime)
{
    qVisual* visual = HookVisual();
    if (visual == nullptr)
        return;
    phase = WrapPhase(phase + speed * frameTime);
    // Sets the height outright from the value stored at Init, so nothing accumulates. With baseY
    // 10 and amplitude 2, a phase of pi/2 gives 8.
    visual->world.m[13] = baseY - amplitude * std::sin(phase);
}

// ---- MOVE ----

#if !defined(TESK_BUILD_GAME)
qTerrainProp* MoveProp::Create()
{
    return Make<MoveProp>(&Create);
}

int MoveProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (!KeywordIs(words, "MOVE") || words.Count() <= 1)
        return kPropDiscard;
    speed = words.Float(1, 0.0f);
    startPosition[0] = object->instance->x;
    startPosition[1] = object->instance->y;
    startPosition[2] = object->instance->z;
    return Flags();
}

void MoveProp::Update(qTerrainObject* object, float frameTime)
{
    const qTerrain* terrain = qTerrainObject::terrain;
    if (qTerrain::EditorMode || speed == 0.0f || terrain == nullptr)
        return;
    Matrix4 m;
    object->UpdateTransform(&m);
    const float step = speed * frameTime;
    float x = m.m[12] + step * m.m[8];
    float y = m.m[13] + step * m.m[9];
    float z = m.m[14] + step * m.m[10];
    const float halfWidth = terrain->width * terrain->cellSize * 0.5f;
    const float halfDepth = terrain->height * terrain->cellSize * 0.5f;
    // The terrain is centred on the origin: 100 cells of size 8 give -400 to 400. Leaving the box
    // sends the object back to its start, and a coordinate that is not a number fails the tests
    // and ends there too.
    const bool inside = x > -halfWidth && x < halfWidth && y > -50.0f && y < 300.0f && z > -halfDepth && z < halfDepth;
    if (!inside)
    {
        x = startPosition[0];
        y = startPosition[1];
        z = startPosition[2];
    }
    object->SetPosition(x, y, z);
}
#endif

// ---- SWAY ----

qTerrainProp* SwayProp::Create()
{
    return Make<SwayProp>(&Create);
}

int SwayProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    axis = AxisOf(words.Word(1));
    speed = words.Float(2, 0.0f);
    if (!KeywordIs(words, "SWAY") || words.Count() <= 4 || speed == 0.0f)
        return kPropDiscard;
    // The line gives the angles in degrees; speed needs no conversion, as it advances the phase in
    // radians.
    fromAngle = words.Float(3, 0.0f) * (kPi / 180.0f);
    toAngle = words.Float(4, 0.0f) * (kPi / 180.0f);
    phase = 0.0f;
    return Flags();
}

void SwayProp::PROP_HOOK(PreRender)(qTerrainObject* object, float frameTime)
{
    phase = WrapPhase(phase + speed * frameTime);
    if (axis < 0)
        return;
    const float half = (toAngle - fromAngle) * 0.5f;
    // Maps the sine's -1 to 1 onto fromAngle to toAngle: for 10 and 30 degrees half is 10, giving
    // 10, 20 and 30 at -1, 0 and 1. The motion starts in the middle.
    TurnHookVisual(AxisRotation(axis, std::sin(phase) * half + half + fromAngle));
}

// ---- PHYSICS ----

#if !defined(TESK_BUILD_GAME)
qTerrainProp* PhysicsProp::Create()
{
    return Make<PhysicsProp>(&Create);
}

int PhysicsProp::Init(qTerrainObject* owner, char* line)
{
    const PropLineWords words(line);
    object = owner;
    registry.AddHead(this);
    mass = words.Float(1, mass);
    secondValue = words.Float(2, secondValue);
    thirdValue = words.Float(3, thirdValue);
    // A vector cut short keeps the defaults of its missing components.
    if (words.Count() > 4)
        for (int k = 0; k < 3; ++k)
            vector[k] = words.Float(4 + k, vector[k]);
    const float scale = owner->instance->scale;
    // Mass grows with volume, so scale 2 turns 10 into 80; a default mass is scaled as well.
    mass *= scale * scale * scale;
    return kPropMarker;
}

void PhysicsProp::Detach(qTerrainObject* owner)
{
    registry.Remove(this);
}
#endif

// ---- SWAYPROX ----

qTerrainProp* SwayProxProp::Create()
{
    return Make<SwayProxProp>(&Create);
}

int SwayProxProp::Init(qTerrainObject* owner, char* line)
{
    const PropLineWords words(line);
    const qMesh* mesh = ObjectModelMesh(owner);
    radius = words.Float(1, mesh != nullptr ? mesh->GetRadius() : 0.0f);
    object = owner;
    strength = 0.0f;
    phase = 0.0f;
    float h = 0.0f;
    if (mesh != nullptr)
    {
        BoundingBox bounds;
        mesh->GetBounds(&bounds);
        h = (bounds.max.y - bounds.min.y) * owner->instance->scale * (1.0f / 15.0f);
    }
    if (h > 2.0f)
        h = 1.9f;
    // Taller objects sway less: a scaled height of 15 gives h = 1 and about 0.049 radians, no mesh
    // gives h = 0 and about 0.098. Without the cap above, an h over 2 would make the angle
    // negative.
    toAngle = (2.0f - h) * 0.049087387f;
    fromAngle = -toAngle;
    return Flags();
}

void SwayProxProp::PROP_HOOK(PreRender)(qTerrainObject* owner, float frameTime)
{
    if (ViewerPosition == nullptr || qTerrain::device == nullptr)
        return;
    const int32_t frame = qTerrain::device->GetFrameCount();
    // Only the first property drawn in a frame compares the viewer's position; the others reuse
    // viewerMoved.
    if (frame != lastFrame)
    {
        viewerMoved = false;
        for (int k = 0; k < 3; ++k)
        {
            viewerMoved = viewerMoved || std::fabs(ViewerPosition[k] - lastViewerPosition[k]) > 0.01f;
            lastViewerPosition[k] = ViewerPosition[k];
        }
    }

    const AreaInstance* instance = object->instance;
    const float reach = radius * instance->scale;
    const float dx = instance->x - ViewerPosition[0];
    const float dy = instance->y - ViewerPosition[1];
    const float dz = instance->z - ViewerPosition[2];
    // Strength is renewed only while the viewer moves within reach; standing still lets the sway
    // die away.
    if (dx * dx + dy * dy + dz * dz <= reach * reach && viewerMoved)
        strength = 1.0f;

    if (strength > 0.0f)
    {
        // Fades from 1 to 0 over 2 units of frameTime, in which phase makes one full turn.
        strength -= frameTime * 0.5f;
        phase = WrapPhase(phase + frameTime * kPi);
        const float half = (toAngle - fromAngle) * 0.5f;
        const float a = (std::sin(phase) * half + half + fromAngle) * strength;
        TurnHookVisual(AxisRotation(2, -a));
    }
    // Without this the next property in the same frame would compare against the position just
    // stored, find no movement and clear viewerMoved.
    lastFrame = frame;
}
