/*
 * Lists the input devices and opens them, from SDL or, while a test input is current, from the
 * test's own list. Open creates the object, List describes the devices, and OpenDevice turns one
 * description into an InputDevice. The slot in a description links the last two: it is the index
 * by which OpenDevice finds the joystick or test device again.
 */
#include "platform/input/InputDevices.h"

#include "platform/input/InputDevice.h"
#include "platform/input/TestDevices.h"

#include <SDL.h>

namespace input
{
Result InputDevices::Open(std::unique_ptr<InputDevices>& out)
{
    if (TestInput* test = CurrentTestInput(); test != nullptr && test->openResult < 0)
        return test->openResult;
    out.reset(new InputDevices);
    // Without joystick support the keyboard and the mouse still work.
    if (CurrentTestInput() == nullptr)
        out->joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    return kOk;
}

InputDevices::~InputDevices()
{
    // Gives back only what Open obtained. SDL counts its subsystem users, so joysticks still open
    // keep running on their own count.
    if (joysticks)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

Result InputDevices::List(std::vector<DeviceDescription>& out) const
{
    out.clear();
    if (TestInput* test = CurrentTestInput())
    {
        if (test->listResult < 0)
            return test->listResult;
        for (size_t i = 0; i < test->devices.size(); ++i)
        {
            // The slot is overwritten with the position in the test's list, whatever the test put
            // there, because later lookups index by it.
            out.push_back(test->devices[i].description);
            out.back().slot = static_cast<int32_t>(i);
        }
        return kOk;
    }
    // The display's core pointer and core keyboard are always there.
    out.push_back({kMouseDevice, SystemDevice::Mouse, "Mouse", -1});
    out.push_back({kKeyboardDevice, SystemDevice::Keyboard, "Keyboard", -1});
    if (joysticks)
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
        {
            // SDL may have no name for a joystick, and building a string from null would be
            // undefined.
            const char* name = SDL_JoystickNameForIndex(i);
            out.push_back({kJoystickDevice, SystemDevice::Other, name != nullptr ? name : "Joystick", i});
        }
    return kOk;
}

Result InputDevices::OpenDevice(const DeviceDescription& description, std::unique_ptr<InputDevice>& out) const
{
    // Emptied first, so a failed call leaves no device behind, not even the one passed in.
    out.reset();
    if (TestInput* test = CurrentTestInput())
    {
        if (description.slot < 0 || static_cast<size_t>(description.slot) >= test->devices.size())
            return kDeviceNotFound;
        const Result result = test->devices[description.slot].results[static_cast<size_t>(DeviceStep::Open)];
        if (result < 0)
            return result;
        out.reset(new InputDevice(description));
        return kOk;
    }
    std::unique_ptr<InputDevice> device(new InputDevice(description));
    if (description.type == kJoystickDevice)
    {
        // Each open joystick keeps SDL's joystick support running while it lives.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            return kFailed;
        device->joystick = SDL_JoystickOpen(description.slot);
        if (device->joystick == nullptr)
        {
            // The device's destructor releases the subsystem only when it has a joystick, so a
            // failed open must balance the count here.
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            return kDeviceNotFound;
        }
    }
    out = std::move(device);
    return kOk;
}
} // namespace input
