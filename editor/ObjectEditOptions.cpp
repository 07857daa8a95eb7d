/*
 * Keeps the state behind the Object page's axis buttons and random checks, and limits typed
 * percentages. A click changes the shown axes and, in the movement or rotation sub-mode, also that
 * mode's remembered set, which ChooseSubMode later copies back into the shown one.
 */
#include "ObjectEditOptions.h"

#include <cstdlib>

namespace
{
constexpr int32_t kLowestPercent = 1;
constexpr int32_t kHighestPercent = 500;
} // namespace

// Placement and scaling have no axes of their own, so the shown ones stay as they were.
void ObjectEditOptions::ChooseSubMode(ObjectSubMode mode)
{
    subMode = mode;
    axesEnabled = mode == ObjectSubMode::Move || mode == ObjectSubMode::Rotate;
    randomChecksEnabled = mode == ObjectSubMode::Place;
    if (mode == ObjectSubMode::Move)
        shown = moveAxes;
    else if (mode == ObjectSubMode::Rotate)
        shown = rotateAxes;
}

void ObjectEditOptions::ClickSideAxis(bool AxisStates::*axis, bool down)
{
    shown.*axis = down;
    if (subMode == ObjectSubMode::Move)
    {
        moveAxes.*axis = down;
        moveAxes.y = shown.y = false;
    }
    else if (subMode == ObjectSubMode::Rotate)
        rotateAxes.*axis = down;
}

void ObjectEditOptions::ClickX(bool down)
{
    ClickSideAxis(&AxisStates::x, down);
}

void ObjectEditOptions::ClickY(bool down)
{
    shown.y = down;
    // Down gives Y alone, up gives X and Z without Y, so releasing Y never leaves all three up.
    if (subMode == ObjectSubMode::Move)
        moveAxes = shown = AxisStates{!down, down, !down};
    else if (subMode == ObjectSubMode::Rotate)
        rotateAxes.y = down;
}

void ObjectEditOptions::ClickZ(bool down)
{
    ClickSideAxis(&AxisStates::z, down);
}

ObjectEditOptions::Percent ObjectEditOptions::ReadPercent(const std::string& text)
{
    // strtol reads as atol does, but holds a number too long for a long at its limit.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Text without a leading number reads as 0 and becomes 1; "750" becomes 500, and "50%" gives
    // 50 with no replacement.
    if (value < kLowestPercent)
        return {kLowestPercent, std::to_string(kLowestPercent)};
    if (value > kHighestPercent)
        return {kHighestPercent, std::to_string(kHighestPercent)};
    return {static_cast<int32_t>(value), {}};
}
