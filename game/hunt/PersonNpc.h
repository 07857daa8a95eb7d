#pragma once

#include "game/hunt/Creature.h"

//! A warden, the expert hunter or a landowner standing where the area places them: idles or
//! talks on the spot, follows the ground, and has no senses, movement or wounds. Its
//! species is protected, so shots neither startle nor kill it.
class PersonNpc : public Creature
{
public:
    //! Modes (the state).
    static constexpr int32_t kIdle = 1;
    static constexpr int32_t kTalking = 7;
    //! Animations of the people's template.
    static constexpr int32_t kIdleAnimation = 1;
    static constexpr int32_t kTalkingAnimation = 2;

    PersonNpc() = default;
    ~PersonNpc() override;

    //! The mode's animation, the ground's height, then the frame's own update.
    const Matrix4* Update(float seconds) override;
    bool Load(SpeciesInfo* info) override;
    void Release() override;
    //! Idle, blended in, unless it already plays.
    void UpdateResting(float d2) override;
    //! A mode other than idle and talking becomes idle.
    virtual void SetMode(int32_t mode);
    //! Talking, unless it already plays.
    virtual void UpdateTalking(float d2);
};
