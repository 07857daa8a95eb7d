#pragma once

#include <cstdint>

namespace input
{
//! Result of an input-layer call: 0 or positive on success, negative on failure. The values
//! are those the game's error table names, so its texts describe the layer's failures.
using Result = int32_t;

constexpr Result kOk = 0;
//! A call the layer does not offer for this device (mouse and joystick states are not read).
constexpr Result kNotImplemented = static_cast<Result>(0x80004001);
//! The input layer could not start, or a device went away.
constexpr Result kFailed = static_cast<Result>(0x80004005);
//! No attached device answers to the description.
constexpr Result kDeviceNotFound = static_cast<Result>(0x80070002);
//! The device's state is read before it was acquired.
constexpr Result kNotAcquired = static_cast<Result>(0x8007000C);
//! The device was taken away (the window lost the keyboard focus); acquire it again.
constexpr Result kInputLost = static_cast<Result>(0x8007001E);
//! A bad argument: an unknown layout or access mode, a state buffer of the wrong size.
constexpr Result kInvalidArgument = static_cast<Result>(0x80070057);
} // namespace input
