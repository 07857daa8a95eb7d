#pragma once

#include "platform/input/InputDevices.h"

#include <SDL_joystick.h>

#include <cstddef>
#include <cstdint>

namespace input
{
//! The state a device is read as.
enum class StateLayout
{
    Unset,
    Mouse,
    Keyboard, //!< kKeyboardStateSize bytes, one per key code
    Joystick
};

//! Access flags: one of exclusive or shared, and one of foreground or background.
constexpr int kExclusiveAccess = 1;
constexpr int kSharedAccess = 2;
//! The device is taken away while the window lacks the keyboard focus.
constexpr int kForegroundAccess = 4;
constexpr int kBackgroundAccess = 8;

struct DeviceCapabilities
{
    uint8_t type = 0;
    int32_t axes = 0;
    int32_t buttons = 0;
    int32_t hats = 0;
};

//! One opened device. It is read only while acquired; with foreground access it is lost
//! whenever the window lacks the keyboard focus, and reads report kInputLost until it is
//! acquired again.
class InputDevice
{
public:
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;
    ~InputDevice();

    const DeviceDescription& Description() const { return description; }
    Result SetLayout(StateLayout layout);
    //! The window whose focus foreground access follows (an X11 window id) and the access flags.
    Result SetAccess(unsigned long window, int access);
    Result ReadCapabilities(DeviceCapabilities& out) const;
    //! Takes the device for reading; kInvalidArgument before a layout is set.
    Result Acquire();
    Result Unacquire();
    //! Reads the state into out, which holds size bytes. Only the keyboard's state is
    //! offered (kNotImplemented for others).
    Result ReadState(size_t size, void* out);

private:
    friend class InputDevices;
    explicit InputDevice(DeviceDescription description) : description(std::move(description)) {}
    //! The result a test set for the step, kOk outside tests.
    Result TestResult(int step) const;
    bool WindowHasFocus() const;

    DeviceDescription description;
    StateLayout layout = StateLayout::Unset;
    unsigned long window = 0;
    int access = 0;
    bool acquired = false;
    //! Taken away since it was last acquired.
    bool lost = false;
    SDL_Joystick* joystick = nullptr;
};
} // namespace input
