#pragma once

#include <cstdint>

//! One of the game's screens; exactly one is current at a time. The application forwards
//! the frame tick, the draw call and the window's input to the current screen.
class Screen
{
public:
    //! When set, a mouse-down over any widget plays the click sound.
    uint8_t click = 0;

    virtual ~Screen() = default;
    //! Called once at start-up: loads the pictures kept for the whole run.
    virtual void Load() = 0;
    //! Frees what Load loaded; the destructors call it.
    virtual void Unload() = 0;
    //! Made current; the result is passed on by SetScreen.
    virtual int32_t Enter() { return 0; }
    //! No longer current.
    virtual int32_t Leave() { return 0; }
    //! Once per frame.
    virtual void Update() {}
    //! Once per frame, between the begin and the end of the device's frame.
    virtual void Draw() {}
    virtual void KeyDown(int32_t key) {}
    virtual void KeyUp(int32_t key) {}
    //! Button 0 is the left one, 1 the right one.
    virtual void MouseDown(int32_t button, int32_t x, int32_t y) {}
    virtual void MouseUp(int32_t button, int32_t x, int32_t y) {}
    virtual void MouseMove(int32_t x, int32_t y) {}
    virtual void DoubleClick(int32_t button, int32_t x, int32_t y) {}
};
