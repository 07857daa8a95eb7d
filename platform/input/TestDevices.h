#pragma once

#include "platform/input/InputDevices.h"
#include "platform/input/KeyboardCodes.h"

#include <array>
#include <vector>

namespace input
{
//! The steps of a device's use that a test can make fail.
enum class DeviceStep
{
    Open,
    Layout,
    Access,
    Capabilities,
    Acquire,
    Read,
    Count
};

//! A device a test lists in place of the machine's.
struct TestDevice
{
    DeviceDescription description;
    //! The result of each step; kOk lets it work.
    std::array<Result, static_cast<size_t>(DeviceStep::Count)> results{};
    //! What a keyboard reads, by key code.
    std::array<uint8_t, kKeyboardStateSize> keys{};

    void Fail(DeviceStep step, Result result) { results[static_cast<size_t>(step)] = result; }
};

//! Devices and failures a test puts in place of the machine's. The layer reads it on every
//! call, so a test may change it between calls.
struct TestInput
{
    Result openResult = kOk;
    Result listResult = kOk;
    std::vector<TestDevice> devices;
    //! Whether the window has the keyboard focus.
    bool focused = true;

    //! A device of the type; the system keyboard and mouse are named so.
    TestDevice& Add(uint8_t type, SystemDevice system = SystemDevice::Other);
};

//! Lists the test's devices in place of the machine's until called with null. The setup
//! must outlive every device opened from it.
void UseTestInput(TestInput* setup);
//! The setup in use, or null.
TestInput* CurrentTestInput();
} // namespace input
