#pragma once

#include "platform/input/InputResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace input
{
class InputDevice;

//! Device types, numbered as the game keeps them.
constexpr uint8_t kGenericDevice = 1;
constexpr uint8_t kMouseDevice = 2;
constexpr uint8_t kKeyboardDevice = 3;
constexpr uint8_t kJoystickDevice = 4;

//! Which of the machine's own devices an entry is.
enum class SystemDevice
{
    Other,
    Keyboard,
    Mouse
};

//! One attached device as the layer lists it.
struct DeviceDescription
{
    uint8_t type = kGenericDevice;
    SystemDevice system = SystemDevice::Other;
    std::string name;
    //! The layer's own number for it: a joystick's SDL index, a test device's place; -1 otherwise.
    int32_t slot = -1;
};

//! The input layer's root: lists the attached devices and opens them. Devices opened from
//! it stay usable after it is gone.
class InputDevices
{
public:
    //! Starts the layer into out; kFailed when it cannot.
    static Result Open(std::unique_ptr<InputDevices>& out);
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;
    ~InputDevices();

    //! The attached devices in a fixed order: the system mouse and the system keyboard (a
    //! display always has both), then every joystick SDL finds.
    Result List(std::vector<DeviceDescription>& out) const;
    //! Opens a listed device; kDeviceNotFound when it is no longer attached.
    Result OpenDevice(const DeviceDescription& description, std::unique_ptr<InputDevice>& out) const;

private:
    InputDevices() = default;
    bool joysticks = false;
};
} // namespace input
