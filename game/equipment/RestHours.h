#pragma once

#include <cstdint>

//! A rest until 6 o'clock: every second of frame time one game hour passes, the sky follows
//! the hour and the hunter's life comes back.
struct RestHours
{
    static constexpr int32_t kStepMs = 1000;

    //! Hour steps still to go.
    int32_t hoursLeft = 0;
    //! Milliseconds of frame time to the next step.
    int32_t stepTimer = kStepMs;
    //! The sky type the last step set.
    int32_t lastSkyType = 0;

    //! Hour steps from the hour of day to the next 6 o'clock, plus the waking step: a rest
    //! begun at exactly 6 lasts a whole day.
    static int32_t StepsUntilMorning(int32_t hourOfDay);
    //! 1 night, 2 dawn and dusk, 0 day.
    static int32_t SkyTypeAt(int32_t hourOfDay);
    //! The session's hour of day, 0..23.
    static int32_t HourOfDay();

    //! Counts from the session's hour of day now.
    void Begin();
    //! The frame's time runs off the step timer; at each step the hunter's life grows by
    //! lifePerHour (to the cap) and the clock, the sky and the weather move on an hour.
    //! False once the last step is done: the hunter wakes.
    bool Advance(int32_t frameMs, int32_t lifePerHour);
    //! One drawn frame of the rest: the prompt in the HUD, then Advance; at the last step
    //! the hunt lets go of its tool. False once awake.
    bool Frame(const char* prompt, int32_t frameMs, int32_t lifePerHour);
    //! The sleeper is heard: every frame adds to the hunter's noise.
    static void AddSleeperNoise();
};

//! After a tent's or the sleeping panel's rest: the hunter's control and view modes back,
//! normal clock speed, and the pointer as the control mode wants it.
void EndRest(int32_t savedControlMode, int32_t savedViewMode);
//! The pointer to the middle of the screen.
void CentreSystemCursor();
