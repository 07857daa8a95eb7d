#include "game/platform/InputSystem.h"

#include "game/platform/DirectInputErrorText.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputDevices.h"
#include "platform/input/KeyboardCodes.h"

namespace
{
//! The input layer, shared by the process: Create opens it, the destructor closes it.
std::unique_ptr<input::InputDevices> inputRoot;

constexpr size_t kErrorTextSize = 1024;

//! What the device walk gathers before the table is made.
struct DeviceWalk
{
    WindowHandle window = 0;
    std::vector<std::unique_ptr<input::InputDevice>> devices;
    int32_t counter = 0;
    int32_t keyboardIndex = -1;
    int32_t mouseIndex = -1;
};

//! Opens and sets up one listed device; one that fails any step is left out.
void AddDevice(const input::DeviceDescription& description, DeviceWalk& walk)
{
    input::StateLayout layout = input::StateLayout::Unset;
    int access = 0;
    switch (description.type)
    {
    case input::kMouseDevice:
        layout = input::StateLayout::Mouse;
        access = input::kExclusiveAccess | input::kForegroundAccess;
        break;
    case input::kKeyboardDevice:
        layout = input::StateLayout::Keyboard;
        access = input::kSharedAccess | input::kForegroundAccess;
        break;
    case input::kJoystickDevice:
        layout = input::StateLayout::Joystick;
        access = input::kExclusiveAccess | input::kForegroundAccess;
        break;
    default:
        return;
    }
    std::unique_ptr<input::InputDevice> device;
    if (inputRoot->OpenDevice(description, device) < 0)
        return;
    if (device->SetLayout(layout) < 0 || device->SetAccess(walk.window, access) < 0)
        return;
    input::DeviceCapabilities capabilities;
    if (device->ReadCapabilities(capabilities) < 0)
        return;
    walk.devices.push_back(std::move(device));
    // An index is the place the device takes in the table.
    if (description.system == input::SystemDevice::Keyboard)
        walk.keyboardIndex = walk.counter;
    else if (description.system == input::SystemDevice::Mouse)
        walk.mouseIndex = walk.counter;
    ++walk.counter;
}
} // namespace

InputSystem::~InputSystem()
{
    for (std::unique_ptr<input::InputDevice>& device : devices)
        if (device != nullptr)
            device->Unacquire();
    devices.clear();
    count = 0;
    inputRoot.reset();
}

void InputSystem::Create(WindowHandle windowHandle, const char*)
{
    window = windowHandle;
    if (const input::Result result = input::InputDevices::Open(inputRoot); result < 0)
    {
        SetError("InputSystem::Create - dx error: ", result);
        throw this;
    }
    std::vector<input::DeviceDescription> listed;
    if (const input::Result result = inputRoot->List(listed); result < 0)
    {
        SetError("InputSystem::Create - dx error: ", result);
        throw this;
    }
    DeviceWalk walk;
    walk.window = window;
    for (const input::DeviceDescription& description : listed)
        AddDevice(description, walk);

    // The table is made before the checks, so that whatever was opened is the destructor's.
    devices = std::move(walk.devices);
    count = walk.counter;
    keyboardIndex = walk.keyboardIndex;
    mouseIndex = walk.mouseIndex;
    if (keyboardIndex == -1)
    {
        SetError("InputSystem::Create - No keyboard present", 0);
        throw this;
    }
    if (mouseIndex == -1)
    {
        SetError("InputSystem::Create - No mouse present", 0);
        throw this;
    }
}

void InputSystem::Activate(int32_t index)
{
    if (index < -1 || index >= count)
    {
        SetError("InputSystem::Activate - invalid device", 0);
        throw this;
    }
    const int32_t first = index == -1 ? 0 : index;
    const int32_t last = index == -1 ? count : index + 1;
    for (int32_t i = first; i < last; ++i)
        if (const input::Result result = devices[i]->Acquire(); result < 0)
        {
            SetError("InputSystem::Activate - dx error: ", result);
            throw this;
        }
}

int32_t InputSystem::GetKeyState(int32_t key)
{
    if (keyboardIndex < 0 || keyboardIndex >= count || key < 0 || key >= input::kKeyboardStateSize)
        return 0;
    input::InputDevice& keyboard = *devices[keyboardIndex];
    uint8_t state[input::kKeyboardStateSize];
    input::Result result = keyboard.ReadState(sizeof state, state);
    // Lost input is acquired again once; a keyboard still lost after that (the window has
    // no focus) reads as all keys up instead of being retried for ever.
    bool reacquired = false;
    while (result < 0)
    {
        if (result != input::kInputLost || reacquired)
        {
            SetError("InputSystem::GetKeyState - dx error: ", result);
            return 0;
        }
        reacquired = true;
        if (const input::Result acquired = keyboard.Acquire(); acquired < 0)
        {
            SetError("InputSystem::GetKeyState - dx error: ", acquired);
            return 0;
        }
        result = keyboard.ReadState(sizeof state, state);
    }
    return state[key] & input::kKeyDown;
}

void InputSystem::SetError(const char* prefix, int32_t code)
{
    errorText = prefix != nullptr ? prefix : "";
    if (code != 0)
    {
        std::string text(kErrorTextSize, '\0');
        DirectInputErrorText(code, text.size(), text.data());
        errorText += text.c_str();
    }
}
