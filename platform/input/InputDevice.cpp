/*
 * Runs one opened device through its life: layout and access are set, Acquire takes it, and
 * ReadState delivers the keyboard's state. The acquired and lost flags carry the outcome between
 * calls, and losing the focus under foreground access clears the first and sets the second. While
 * a test input is current, TestResult can make a step fail, and focus and keys come from the test
 * instead of the system.
 */
#include "platform/input/InputDevice.h"

#include "platform/input/KeyboardCodes.h"
#include "platform/input/TestDevices.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace input
{
InputDevice::~InputDevice()
{
    if (joystick != nullptr)
    {
        // The joystick is closed before the subsystem is released; the release balances the
        // SDL_InitSubSystem that OpenDevice made for this device.
        SDL_JoystickClose(joystick);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

Result InputDevice::TestResult(int step) const
{
    TestInput* test = CurrentTestInput();
    // A slot outside the test's list, such as -1, has no prepared results and counts as success.
    if (test == nullptr || description.slot < 0 || static_cast<size_t>(description.slot) >= test->devices.size())
        return kOk;
    return test->devices[description.slot].results[step];
}

Result InputDevice::SetLayout(StateLayout value)
{
    // Only negative results stop a step; zero and positive ones let it go on.
    if (const Result result = TestResult(static_cast<int>(DeviceStep::Layout)); result < 0)
        return result;
    if (value == StateLayout::Unset)
        return kInvalidArgument;
    layout = value;
    return kOk;
}

Result InputDevice::SetAccess(unsigned long windowId, int flags)
{
    if (const Result result = TestResult(static_cast<int>(DeviceStep::Access)); result < 0)
        return result;
    // Exactly one flag of each pair must be set: 5, exclusive with foreground, passes, while 7
    // fails for naming both kinds of sharing. Unknown bits are refused too, and a refusal leaves
    // the earlier window and flags in place.
    const bool oneSharing = ((flags & kExclusiveAccess) != 0) != ((flags & kSharedAccess) != 0);
    const bool oneFocus = ((flags & kForegroundAccess) != 0) != ((flags & kBackgroundAccess) != 0);
    if (!oneSharing || !oneFocus ||
        (flags & ~(kExclusiveAccess | kSharedAccess | kForegroundAccess | kBackgroundAccess)) != 0)
        return kInvalidArgument;
    window = windowId;
    access = flags;
    return kOk;
}

Result InputDevice::ReadCapabilities(DeviceCapabilities& out) const
{
    if (const Result result = TestResult(static_cast<int>(DeviceStep::Capabilities)); result < 0)
        return result;
    // Cleared first, so counts that do not apply to the device read 0.
    out = DeviceCapabilities{};
    out.type = description.type;
    if (joystick != nullptr)
    {
        out.axes = SDL_JoystickNumAxes(joystick);
        out.buttons = SDL_JoystickNumButtons(joystick);
        out.hats = SDL_JoystickNumHats(joystick);
    }
    else if (description.type == kMouseDevice)
    {
        out.axes = 3;
        out.buttons = 5;
    }
    else if (description.type == kKeyboardDevice)
        out.buttons = kKeyboardStateSize;
    return kOk;
}

Result InputDevice::Acquire()
{
    if (const Result result = TestResult(static_cast<int>(DeviceStep::Acquire)); result < 0)
        return result;
    if (layout == StateLayout::Unset)
        return kInvalidArgument;
    // Taken even while the window lacks the focus: the first read then reports the loss,
    // so a start that races the window manager's focus never fails.
    acquired = true;
    lost = false;
    return kOk;
}

Result InputDevice::Unacquire()
{
    acquired = false;
    lost = false;
    return kOk;
}

bool InputDevice::WindowHasFocus() const
{
    if (TestInput* test = CurrentTestInput())
        return test->focused;
    if (window == 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    // SDL learns of focus changes from events, so without pumping them the answer could be out of
    // date.
    SDL_PumpEvents();
    SDL_Window* focus = SDL_GetKeyboardFocus();
    if (focus == nullptr)
        return false;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in beforehand and fails without it.
    SDL_VERSION(&info.version);
    // The subsystem is tested before the x11 member is read, since that member is valid only for
    // an X11 window.
    return SDL_GetWindowWMInfo(focus, &info) && info.subsystem == SDL_SYSWM_X11 &&
           static_cast<unsigned long>(info.info.x11.window) == window;
}

Result InputDevice::ReadState(size_t size, void* out)
{
    // After a loss each read keeps returning kInputLost until Acquire or Unacquire clears the
    // flag.
    if (!acquired)
        return lost ? kInputLost : kNotAcquired;
    if ((access & kForegroundAccess) != 0 && !WindowHasFocus())
    {
        acquired = false;
        lost = true;
        return kInputLost;
    }
    if (const Result result = TestResult(static_cast<int>(DeviceStep::Read)); result < 0)
    {
        // Only a reported loss gives up the device; after other failures it stays acquired and can
        // be read again.
        if (result == kInputLost)
        {
            acquired = false;
            lost = true;
        }
        return result;
    }
    if (layout != StateLayout::Keyboard)
        return kNotImplemented;
    if (out == nullptr || size != kKeyboardStateSize)
        return kInvalidArgument;
    uint8_t* state = static_cast<uint8_t*>(out);
    if (TestInput* test = CurrentTestInput())
    {
        // Zeroed first, so a device without a slot in the test reads as all zeros.
        std::memset(state, 0, kKeyboardStateSize);
        if (description.slot >= 0 && static_cast<size_t>(description.slot) < test->devices.size())
            std::memcpy(state, test->devices[description.slot].keys.data(), kKeyboardStateSize);
    }
    else
        ReadKeyboardState(state);
    return kOk;
}
} // namespace input
