#pragma once

#include "game/equipment/Tool.h"

// The rifle range's target controls in bar slots F3..F8: four put the range's target at a
// fixed distance ahead of the hunter along z, two move it 5 nearer or farther within those
// limits. Each is active only while its Activate runs; none can be dragged or displaced.

enum class TargetMove
{
    To5,
    To25,
    To50,
    To95,
    In,
    Out
};

template <TargetMove Move> class RangeTargetTool : public Tool
{
public:
    RangeTargetTool()
    {
        allowsRunning = 0;
        movable = 0;
    }
    //! The icon of the control's folder. Throws TeskError.
    void Load(qDevice* device);
    //! Moves the first "TARGET" object of the area, if any, then ends the tool.
    bool Activate() override;
    //! Draws nothing.
    bool Render(qDevice*) override { return true; }
    //! End the tool.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    bool KeyDown(int32_t key) override;
};

using Target5 = RangeTargetTool<TargetMove::To5>;
using Target25 = RangeTargetTool<TargetMove::To25>;
using Target50 = RangeTargetTool<TargetMove::To50>;
using Target95 = RangeTargetTool<TargetMove::To95>;
using TargetIn = RangeTargetTool<TargetMove::In>;
using TargetOut = RangeTargetTool<TargetMove::Out>;

//! Where the control puts a target standing at targetZ for a hunter at hunterZ.
float TargetZAfter(TargetMove move, float targetZ, float hunterZ);

extern template class RangeTargetTool<TargetMove::To5>;
extern template class RangeTargetTool<TargetMove::To25>;
extern template class RangeTargetTool<TargetMove::To50>;
extern template class RangeTargetTool<TargetMove::To95>;
extern template class RangeTargetTool<TargetMove::In>;
extern template class RangeTargetTool<TargetMove::Out>;
