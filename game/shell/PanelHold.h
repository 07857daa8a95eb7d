#pragma once

#include <cstdint>

//! What an in-hunt panel takes from the hunt while it is open and gives back on closing: the
//! hunter's control mode (pointer while open), his walking, the session's panel-open byte
//! and the arrow cursor.
class PanelHold
{
public:
    //! Saves the control mode and sets the pointer mode, stops the walking, sets the
    //! panel-open byte and shows the arrow cursor.
    void Take();
    //! Puts the control mode back (with the mouse cursor in the screen centre for mouse
    //! look) and clears the panel-open byte. Nothing when Take did not run.
    void Give();
    bool Held() const { return held; }

private:
    int32_t savedControlMode = 0;
    bool held = false;
};
