// The keyboard source against the input layer's test devices.
#include "game/platform/DirectInputErrorText.h"
#include "game/platform/InputSystem.h"
#include "platform/input/TestDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Checks how DirectInput codes become text and how InputSystem builds its device table, acquires
// devices and reads keys, all on scripted devices. The fixture hands the input layer a pointer to
// its own device list, so a test can change a device or the focus midway and the next call sees
// it. A system has to go through Create and then Activate before GetKeyState can answer. Create
// and Activate report failure by throwing a pointer to the system itself, while GetKeyState
// returns 0 and leaves the reason in errorText. Expected messages are a prefix plus TextOf of the
// code.
std::string TextOf(int32_t code)
{
    char buffer[1024];
    DirectInputErrorText(code, sizeof buffer, buffer);
    return buffer;
}

TEST(DirectInputErrorText, EveryCodeOfTheTableHasALineNamingIt)
{
    // The codes are kept unsigned because those from 0x80000000 up do not fit an int32_t; they are
    // cast only at the call.
    const std::pair<uint32_t, const char*> table[] = {
        {0x00000000, "DI_OK"},
        {0x00000001, "S_FALSE"},
        {0x00000002, "DI_POLLEDDEVICE"},
        {0x00000003, "DI_DOWNLOADSKIPPED"},
        {0x00000004, "DI_EFFECTRESTARTED"},
        {0x00000008, "DI_TRUNCATED"},
        {0x8000000A, "E_PENDING"},
        {0x80004001, "E_NOTIMPL"},
        {0x80004002, "E_NOINTERFACE"},
        {0x80004005, "E_FAIL"},
        {0x80040110, "CLASS_E_NOAGGREGATION"},
        {0x80040154, "REGDB_E_CLASSNOTREG"},
        {0x80040201, "DIERR_DEVICEFULL"},
        {0x80040202, "DIERR_MOREDATA"},
        {0x80040203, "DIERR_NOTDOWNLOADED"},
        {0x80040204, "DIERR_HASEFFECTS"},
        {0x80040205, "DIERR_NOTEXCLUSIVEACQUIRED"},
        {0x80040206, "DIERR_INCOMPLETEEFFECT"},
        {0x80040207, "DIERR_NOTBUFFERED"},
        {0x80040208, "DIERR_EFFECTPLAYING"},
        {0x80040209, "DIERR_UNPLUGGED"},
        {0x8004020A, "DIERR_REPORTFULL"},
        {0x80070002, "DIERR_NOTFOUND"},
        {0x80070005, "E_ACCESSDENIED"},
        {0x80070006, "E_HANDLE"},
        {0x8007000C, "DIERR_NOTACQUIRED"},
        {0x8007000E, "E_OUTOFMEMORY"},
        {0x80070015, "DIERR_NOTINITIALIZED"},
        {0x8007001E, "DIERR_INPUTLOST"},
        {0x80070057, "E_INVALIDARG"},
        {0x80070077, "DIERR_BADDRIVERVER"},
        {0x800700AA, "DIERR_ACQUIRED"},
        {0x8007047E, "DIERR_OLDDIRECTINPUTVERSION"},
        {0x80070481, "DIERR_BETADIRECTINPUTVERSION"},
        {0x800704DF, "DIERR_ALREADYINITIALIZED"},
        {0x0000000C, "DI_TRUNCATEDANDRESTARTED"},
    };
    // Holds the lines already seen, so that two codes sharing one text are caught.
    std::vector<std::string> texts;
    for (const auto& [code, name] : table)
    {
        const std::string text = TextOf(static_cast<int32_t>(code));
        // rfind with position 0 can match only at the start. The ": " in the searched prefix keeps
        // DI_TRUNCATED from passing with the line of DI_TRUNCATEDANDRESTARTED.
        EXPECT_EQ(text.rfind(std::string(name) + ": ", 0), 0u) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos) << name;
        EXPECT_EQ(text.back(), '.') << name;
        // Counted before the push below, otherwise each text would find itself.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 0) << name;
        texts.push_back(text);
    }
    // The codes DirectInput shares say which they stand for, and those equal to a COM value say so.
    for (const char* shared : {"DI_BUFFEROVERFLOW", "DI_NOEFFECT", "DI_NOTATTACHED", "DI_PROPNOEFFECT"})
        EXPECT_NE(TextOf(1).find(shared), std::string::npos) << shared;
    for (const char* shared : {"DIERR_HANDLEEXISTS", "DIERR_OTHERAPPHASPRIO", "DIERR_READONLY"})
        EXPECT_NE(TextOf(static_cast<int32_t>(0x80070005)).find(shared), std::string::npos) << shared;
    EXPECT_NE(TextOf(0).find("S_OK"), std::string::npos);
    // 0xC is 4 | 8, the codes of DI_EFFECTRESTARTED and DI_TRUNCATED in the table.
    EXPECT_NE(TextOf(0xC).find("DI_EFFECTRESTARTED combined with DI_TRUNCATED"), std::string::npos);

    // Gaps next to known codes: 0x80004003 follows E_NOINTERFACE and 0x8007001F follows
    // DIERR_INPUTLOST, so a lookup by range or nearest value would fail here.
    for (int32_t unknown : {5, 0x10, -1, static_cast<int32_t>(0x80004003), static_cast<int32_t>(0x8007001F)})
        EXPECT_EQ(TextOf(unknown), "Unknown DirectInput error.") << unknown;
    // Eight bytes hold seven characters and the terminator, so the unknown-code text is cut right
    // after its first word.
    char small[8];
    DirectInputErrorText(0x7FFFFFFF, sizeof small, small);
    EXPECT_STREQ(small, "Unknown");
}

//! The test devices in place of the machine's while it lives: a mouse, then the keyboard.
class InputSystemTest : public ::testing::Test
{
protected:
    // The order matters: the mouse becomes device 0 and the keyboard device 1, which Keyboard()
    // and the expected indexes rely on.
    void SetUp() override
    {
        setup.Add(input::kMouseDevice, input::SystemDevice::Mouse);
        setup.Add(input::kKeyboardDevice, input::SystemDevice::Keyboard);
        input::UseTestInput(&setup);
    }
    // Detaches the layer from setup while the member still exists.
    void TearDown() override { input::UseTestInput(nullptr); }

    //! Create, with the error text of a failure; "" when it succeeded.
    static std::string Created(InputSystem& system)
    {
        // The thrown pointer is the caller's own object, not a copy on the heap, so the handler
        // reads its text and must not delete it.
        try
        {
            system.Create(0x1234, "input.cfg");
        }
        catch (InputSystem* thrown)
        {
            EXPECT_EQ(thrown, &system);
            return thrown->errorText;
        }
        return "";
    }
    // As Created, for Activate. An index of -1 asks for every device in the table, any other value
    // for that one slot.
    static std::string Activated(InputSystem& system, int32_t index)
    {
        try
        {
            system.Activate(index);
        }
        catch (InputSystem* thrown)
        {
            EXPECT_EQ(thrown, &system);
            return thrown->errorText;
        }
        return "";
    }
    // Valid only while the list keeps the order of SetUp; a test that rebuilds the list has to
    // address its devices itself.
    input::TestDevice& Keyboard() { return setup.devices[1]; }

    input::TestInput setup;
};

TEST_F(InputSystemTest, CreateFindsTheKeyboardBeforeTheMouseAndNamesLayerFailures)
{
    InputSystem system;
    ASSERT_EQ(Created(system), "");
    EXPECT_EQ(system.window, 0x1234u);
    EXPECT_EQ(system.count, 2);
    // The slots follow the order of the device list, even though the keyboard is looked for first.
    EXPECT_EQ(system.mouseIndex, 0);
    EXPECT_EQ(system.keyboardIndex, 1);

    struct Case
    {
        const char* what;
        std::function<void(input::TestInput&)> change;
        std::string error;
    };
    // With neither device present the keyboard is the one named, which shows the order of the
    // checks. A keyboard that fails its set-up counts as absent and its code is lost, whereas a
    // failure to open the layer or list the devices carries the code's text.
    const Case cases[] = {
        {"neither", [](input::TestInput& s) { s.devices.clear(); }, "InputSystem::Create - No keyboard present"},
        {"mouse only", [](input::TestInput& s) { s.devices.pop_back(); }, "InputSystem::Create - No keyboard present"},
        {"keyboard only", [](input::TestInput& s) { s.devices.erase(s.devices.begin()); },
         "InputSystem::Create - No mouse present"},
        {"keyboard fails", [](input::TestInput& s) { s.devices[1].Fail(input::DeviceStep::Access, input::kFailed); },
         "InputSystem::Create - No keyboard present"},
        {"layer", [](input::TestInput& s) { s.openResult = input::kFailed; },
         "InputSystem::Create - dx error: " + TextOf(input::kFailed)},
        {"list", [](input::TestInput& s) { s.listResult = static_cast<input::Result>(0x80070015); },
         "InputSystem::Create - dx error: " + TextOf(static_cast<int32_t>(0x80070015))},
    };
    for (const Case& c : cases)
    {
        // The layer keeps pointing at setup, so each case alters that object in place and the copy
        // puts it back for the next one.
        input::TestInput saved = setup;
        c.change(setup);
        InputSystem failing;
        EXPECT_EQ(Created(failing), c.error) << c.what;
        setup = saved;
    }
}

// Only mice, keyboards and joysticks take table slots, and a device failing any step of its
// set-up is left out without a word; the indexes are the places the others take.
TEST_F(InputSystemTest, OtherTypesAndFailingDevicesTakeNoSlot)
{
    // Of the nine devices added here three get a slot: the first joystick 0, the keyboard 1 and
    // the mouse 2. The generic device, types 5 and 0x17 and the four failing joysticks are passed
    // over without leaving a gap.
    setup.devices.clear();
    setup.Add(input::kGenericDevice);
    setup.Add(5);
    setup.Add(input::kJoystickDevice);
    const input::DeviceStep steps[] = {input::DeviceStep::Open, input::DeviceStep::Layout, input::DeviceStep::Access,
                                       input::DeviceStep::Capabilities};
    // One joystick for each set-up step, so that every step is shown to drop the device on its
    // own.
    for (input::DeviceStep step : steps)
        setup.Add(input::kJoystickDevice).Fail(step, input::kFailed);
    setup.Add(input::kKeyboardDevice, input::SystemDevice::Keyboard);
    setup.Add(0x17);
    setup.Add(input::kMouseDevice, input::SystemDevice::Mouse);

    InputSystem system;
    ASSERT_EQ(Created(system), "");
    EXPECT_EQ(system.count, 3);
    EXPECT_EQ(system.keyboardIndex, 1);
    EXPECT_EQ(system.mouseIndex, 2);
    EXPECT_EQ(system.devices[0]->Description().type, input::kJoystickDevice);
    // Skipped devices leave no message behind either.
    EXPECT_EQ(system.errorText, "");
}

TEST_F(InputSystemTest, ActivateChecksTheIndexAndAcquiresInTableOrder)
{
    // Without Create the table is empty: "all devices" then has nothing to acquire and succeeds,
    // while slot 0 is already out of range.
    InputSystem empty;
    EXPECT_EQ(Activated(empty, -1), "");
    EXPECT_EQ(Activated(empty, 0), "InputSystem::Activate - invalid device");

    // Held down from the start, so a 0 read later can only come from the keyboard not being
    // acquired.
    Keyboard().keys[0x1D] = 0x80;
    InputSystem system;
    ASSERT_EQ(Created(system), "");
    // With two devices the accepted indexes are -1, 0 and 1; these lie just outside on both sides
    // and further off.
    for (int32_t index : {-2, 2, 7})
    {
        // Emptied each round so that the text compared is the one this call wrote.
        system.errorText.clear();
        EXPECT_EQ(Activated(system, index), "InputSystem::Activate - invalid device") << index;
    }
    // A keyboard that was never acquired is reported, not acquired on the fly; only lost input
    // makes GetKeyState try that.
    EXPECT_EQ(system.GetKeyState(0x1D), 0) << "not acquired yet";
    EXPECT_EQ(system.errorText, "InputSystem::GetKeyState - dx error: " + TextOf(input::kNotAcquired));

    // The mouse (index 0) fails: the keyboard after it is never reached.
    setup.devices[0].Fail(input::DeviceStep::Acquire, static_cast<input::Result>(0x80070005));
    EXPECT_EQ(Activated(system, -1), "InputSystem::Activate - dx error: " + TextOf(static_cast<int32_t>(0x80070005)));
    EXPECT_EQ(system.GetKeyState(0x1D), 0);
    // Naming the slot goes past the mouse, which is still set to fail.
    EXPECT_EQ(Activated(system, system.keyboardIndex), "");
    EXPECT_EQ(system.GetKeyState(0x1D), 0x80);
    // Setting a step's result to kOk takes the failure back.
    setup.devices[0].Fail(input::DeviceStep::Acquire, input::kOk);
    EXPECT_EQ(Activated(system, -1), "");
}

TEST_F(InputSystemTest, KeyStatesAndTheLossOfTheFocus)
{
    InputSystem system;
    ASSERT_EQ(Created(system), "");
    ASSERT_EQ(Activated(system, system.keyboardIndex), "");
    for (int code : {0x1D, 0x9D, 0xC8, 0x9C, 0xFF})
        Keyboard().keys[code] = 0x80;
    Keyboard().keys[0x2A] = 0x01; // only the top bit counts
    for (int code : {0x1D, 0x9D, 0xC8, 0x9C, 0xFF})
        EXPECT_EQ(system.GetKeyState(code), 0x80) << code;
    for (int code : {0, 0x2A, 0x36, 0xD0})
        EXPECT_EQ(system.GetKeyState(code), 0) << code;
    // These must be refused, not cut to a byte: -1 would become 0xFF and 0x19D would become 0x9D,
    // both held down above, and would read 0x80.
    for (int code : {-1, 256, 0x19D})
        EXPECT_EQ(system.GetKeyState(code), 0) << code;
    EXPECT_EQ(system.errorText, "");

    // Another window has the focus: the keyboard is acquired again once, is still lost,
    // and every key reads up.
    setup.focused = false;
    EXPECT_EQ(system.GetKeyState(0x1D), 0);
    EXPECT_EQ(system.errorText, "InputSystem::GetKeyState - dx error: " + TextOf(input::kInputLost));
    // Focus back: the next call acquires it again and answers.
    setup.focused = true;
    // Emptied by hand so that the check below proves the recovered read reports nothing.
    system.errorText.clear();
    EXPECT_EQ(system.GetKeyState(0x1D), 0x80);
    EXPECT_EQ(system.errorText, "");

    // A keyboard whose reads stay lost although acquiring works ends the call.
    Keyboard().Fail(input::DeviceStep::Read, input::kInputLost);
    EXPECT_EQ(system.GetKeyState(0x1D), 0);
    EXPECT_EQ(system.errorText, "InputSystem::GetKeyState - dx error: " + TextOf(input::kInputLost));
    // Acquiring again fails: its own code is the text.
    Keyboard().Fail(input::DeviceStep::Acquire, static_cast<input::Result>(0x80070005));
    // The read is still set to fail as lost, so the call gets as far as acquiring again and stops
    // there.
    EXPECT_EQ(system.GetKeyState(0x1D), 0);
    EXPECT_EQ(system.errorText, "InputSystem::GetKeyState - dx error: " + TextOf(static_cast<int32_t>(0x80070005)));
    // Any other failure is not retried.
    Keyboard().Fail(input::DeviceStep::Read, static_cast<input::Result>(0x80040209));
    Keyboard().Fail(input::DeviceStep::Acquire, input::kOk);
    // Acquire works again by now, so Activate succeeds and the read's own failure is the only one
    // left for GetKeyState to meet.
    ASSERT_EQ(Activated(system, system.keyboardIndex), "");
    EXPECT_EQ(system.GetKeyState(0x1D), 0);
    EXPECT_EQ(system.errorText, "InputSystem::GetKeyState - dx error: " + TextOf(static_cast<int32_t>(0x80040209)));
}

// Each call replaces the old text: the second result holds the prefix once, not twice. A code
// missing from the table still adds the unknown-error line, and an empty prefix leaves the code's
// text alone.
TEST_F(InputSystemTest, SetErrorAppendsTheCodesTextOnlyForANonZeroCode)
{
    InputSystem system;
    system.SetError("Prefix: ", 0);
    EXPECT_EQ(system.errorText, "Prefix: ");
    system.SetError("Prefix: ", 0x1234);
    EXPECT_EQ(system.errorText, "Prefix: Unknown DirectInput error.");
    system.SetError("", static_cast<int32_t>(0x8007001E));
    EXPECT_EQ(system.errorText, TextOf(static_cast<int32_t>(0x8007001E)));
}
} // namespace
