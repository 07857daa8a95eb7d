#pragma once

#include <cstdint>

class Widget;
class qBitmap;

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

//! A panel's picture in the back buffer's format. Throws TeskError with the picture's error
//! text.
qBitmap* LoadPanelPicture(const char* path);
//! Releases the picture in the slot, if any, and clears the slot.
void ReleasePanelPicture(qBitmap*& slot);
//! Removes a panel's widget and clears the slot. At shut-down the application empties its
//! widget list before the hunt lets go of its tools: a widget no longer listed is gone already.
template <class W> void RemovePanelWidget(W*& slot);
void RemoveListedWidget(Widget* widget);
template <class W> void RemovePanelWidget(W*& slot)
{
    RemoveListedWidget(slot);
    slot = nullptr;
}
