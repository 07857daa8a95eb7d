/*
 * Keeps one process-wide pointer to a test's device setup and builds the devices in it, whose
 * steps all succeed until told otherwise.
 */
#include "platform/input/TestDevices.h"

namespace input
{
namespace
{
TestInput* testInput = nullptr;
} // namespace

TestDevice& TestInput::Add(uint8_t type, SystemDevice system)
{
    TestDevice device;
    device.description.type = type;
    device.description.system = system;
    device.description.name = system == SystemDevice::Keyboard ? "Keyboard"
                              : system == SystemDevice::Mouse  ? "Mouse"
                                                               : "Test device " + std::to_string(devices.size());
    devices.push_back(device);
    // The reference points into the vector, so a later Add can leave it dangling.
    return devices.back();
}

void UseTestInput(TestInput* setup)
{
    testInput = setup;
}

TestInput* CurrentTestInput()
{
    return testInput;
}
} // namespace input
