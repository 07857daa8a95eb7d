#pragma once

#include <cstdint>
#include <string>

//! The Object page's sub-mode.
enum class ObjectSubMode
{
    Place,
    Move,
    Rotate,
    Scale,
};

//! Which of the X, Y and Z axis buttons are down.
struct AxisStates
{
    bool x;
    bool y;
    bool z;

    friend bool operator==(const AxisStates&, const AxisStates&) = default;
};

//! What the Object page's sub-mode and axis buttons decide, apart from the widgets: the
//! sub-mode, the axis buttons as shown and whether they and the two random checks may be
//! used, and the axis states the movement and the rotation sub-mode remember.
class ObjectEditOptions
{
public:
    //! Chooses a sub-mode: movement and rotation bring back their remembered axes and
    //! enable the axis buttons; placement enables the random checks instead; scaling
    //! neither.
    void ChooseSubMode(ObjectSubMode mode);
    // An axis button was clicked and is now down or up. In the movement sub-mode X and Z
    // exclude Y: X or Z releases Y, Y down releases X and Z, Y up presses them again. In
    // the rotation sub-mode each button is remembered as it stands.
    void ClickX(bool down);
    void ClickY(bool down);
    void ClickZ(bool down);

    ObjectSubMode SubMode() const { return subMode; }
    //! The axis buttons as they are to be shown.
    AxisStates Shown() const { return shown; }
    AxisStates RememberedMove() const { return moveAxes; }
    AxisStates RememberedRotation() const { return rotateAxes; }
    bool AxesEnabled() const { return axesEnabled; }
    bool RandomChecksEnabled() const { return randomChecksEnabled; }

    //! A Random Scale percentage typed into its edit: the value (atol), and the text that
    //! replaces the edit's when the value lies outside 1..500 ("1" for 0 or below, "500"
    //! above 500), else empty.
    struct Percent
    {
        int32_t value;
        std::string replacement;
    };
    static Percent ReadPercent(const std::string& text);

private:
    //! X or Z clicked: in the movement sub-mode either releases Y.
    void ClickSideAxis(bool AxisStates::*axis, bool down);

    ObjectSubMode subMode = ObjectSubMode::Place;
    AxisStates shown{true, false, true};
    AxisStates moveAxes{true, false, true};
    AxisStates rotateAxes{false, true, false};
    bool axesEnabled = false;
    bool randomChecksEnabled = true;
};
