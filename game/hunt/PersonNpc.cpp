/*
 * Keeps a person on the spot, idle or talking: each update blends in the animation for the state,
 * sets the height from the ground and takes over requestedState, with any mode but those two
 * falling back to idle.
 */
#include "game/hunt/PersonNpc.h"

#include "game/hunt/CreatureWorld.h"

PersonNpc::~PersonNpc()
{
    Release();
}

bool PersonNpc::Load(SpeciesInfo* info)
{
    return Creature::Load(info);
}

void PersonNpc::Release()
{
    Creature::Release();
}

const Matrix4* PersonNpc::Update(float seconds)
{
    requestedState = state;
    const Vector3 offset = position - CameraPosition();
    const float d2 = Dot(offset, offset);
    if (state == kIdle)
        UpdateResting(d2);
    else if (state == kTalking)
        UpdateTalking(d2);
    GroundHeightAt(position, &position.y);
    previousState = state;
    state = requestedState;
    if (state != kIdle && state != kTalking)
        SetMode(kIdle);
    return qFrame::Update(seconds);
}

void PersonNpc::UpdateResting(float)
{
    if (animation != kIdleAnimation)
        Blend(kIdleAnimation, -1);
}

void PersonNpc::SetMode(int32_t mode)
{
    previousState = state;
    state = mode;
    // The rejected mode is already stored, so the inner call moves it to previousState; kIdle
    // passes the test and ends the recursion.
    if (mode != kIdle && mode != kTalking)
        SetMode(kIdle);
}

void PersonNpc::UpdateTalking(float)
{
    if (animation != kTalkingAnimation)
        Blend(kTalkingAnimation, -1);
}
