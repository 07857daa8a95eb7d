#pragma once

#include "model/qVisual.h"

#include <cstdint>

class qSprite;

//! An item, panel, vehicle or weapon the hunter uses. Exactly one is the hunt's active tool,
//! switched only through HuntSession::SetActiveTool; it is updated and drawn every frame and
//! sees the hunt's mouse and key events first.
class Tool : public qVisual
{
public:
    //! The inventory picture, owned; null until LoadIcon.
    qSprite* icon = nullptr;
    //! The item id 0..76 the item factory stamps; -1 for a tool made otherwise.
    int32_t itemId = -1;
    //! While active, the hunter may run.
    uint8_t allowsRunning = 0;
    //! The HUD lets it be dragged out of its slot and displaced by a drop.
    uint8_t movable = 0;
    //! A class's own opened or in-use state; the base and the hunt never read it.
    uint8_t inUse = 0;
    //! Its Update also runs while the hunt is paused.
    uint8_t wantsUpdate = 0;

    Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;
    //! Deletes the icon.
    ~Tool() override;

    // Update (the frame's: every frame while it is the active tool) and Render (the visual's:
    // every frame while active, paused or not) are inherited.
    //! It becomes the active tool: use the item, open the panel, mount, equip.
    virtual bool Activate() { return false; }
    //! It stops being the active tool.
    virtual bool Deactivate() { return false; }
    // The input handlers answer whether the hunt handles the event too: a tool that keeps the
    // base answers swallows every click and key while it is active.
    //! Button 0 left, 1 right; x, y in screen pixels.
    virtual bool MouseDown(int32_t button, int32_t x, int32_t y);
    virtual bool MouseUp(int32_t button, int32_t x, int32_t y);
    //! Virtual-key code.
    virtual bool KeyDown(int32_t key);
    virtual bool IsMovable() { return movable != 0; }
    //! Draws the inventory picture with its top-left corner at (x, y), at half size on a
    //! 320-pixel-wide screen; nothing without one.
    virtual void DrawIcon(qDevice* device, int32_t x, int32_t y);
    virtual bool WantsUpdate() { return wantsUpdate != 0; }
    //! Makes the icon from a picture file (replacing one already made). Throws TeskError when
    //! it does not load.
    virtual void LoadIcon(qDevice* device, const char* path);
};
