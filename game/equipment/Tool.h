#pragma once

#include "model/qVisual.h"

#include <cstdint>

//! An item, panel, vehicle or weapon the hunter uses. Exactly one is the hunt's active tool,
//! switched only through HuntSession::SetActiveTool; it is updated and drawn every frame.
class Tool : public qVisual
{
public:
    //! The item id 0..76 the item factory stamps; -1 for a tool made otherwise.
    int32_t itemId = -1;
    //! While active, the hunter may run.
    uint8_t allowsRunning = 0;
    //! The HUD lets it be dragged out of its slot.
    uint8_t movable = 0;
    //! Its Update also runs while the hunt is paused.
    uint8_t wantsUpdate = 0;

    // Update (the frame's, per frame while it is the active tool) and Render (the visual's,
    // every frame) are inherited.
    //! It becomes the active tool: use the item, open the panel, mount, equip.
    virtual bool Activate() { return false; }
    //! It stops being the active tool.
    virtual bool Deactivate() { return false; }
    //! Draws the inventory picture with its top-left corner at (x, y); nothing without one.
    virtual void DrawIcon(qDevice* device, int32_t x, int32_t y);
    virtual bool WantsUpdate() { return wantsUpdate != 0; }

    //! The inventory picture, owned.
    qBitmap* icon = nullptr;

    ~Tool() override;
};
