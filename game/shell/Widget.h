#pragma once

#include <cstdint>

//! An overlay drawn over the current screen: owned by the application's widget list once
//! added, deleted by GameApp::RemoveWidget.
class Widget
{
public:
    //! Drawn and clickable only when set.
    uint8_t visible = 1;
    //! Clickable and highlighted only when set.
    uint8_t enabled = 1;
    //! Screen pixels of the top-left corner, or of the anchor point for labels.
    int32_t x = 0;
    int32_t y = 0;

    virtual ~Widget() = default;
    virtual void Draw() = 0;
    //! Whether the point lies on the widget (strictly inside).
    virtual bool HitTest(int32_t px, int32_t py) = 0;
};
