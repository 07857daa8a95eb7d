#pragma once

#include "driver/DriverApi.h"
#include "platform/input/InputDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

//! The game's keyboard source for polls made while a frame runs: is a key (a PC scan code,
//! 0..255) held down now. It opens every attached keyboard, mouse and joystick on the game
//! window; only the system keyboard is acquired. Create and Activate throw a pointer to
//! the object on failure, with the reason in errorText.
class InputSystem
{
public:
    InputSystem() = default;
    //! Lets go of every device and of the input layer.
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    //! Opens the input layer and the table of usable devices on the window. The
    //! configuration name is accepted and not read.
    void Create(WindowHandle window, const char* configurationName);
    //! Acquires the device at index, or every device in table order for -1.
    void Activate(int32_t index);
    //! 0x80 while the key is down, 0 when it is up or the keyboard cannot be read (the
    //! reason then stays in errorText). Never throws.
    int32_t GetKeyState(int32_t key);
    //! Replaces the error text by the prefix and, for a non-zero code, the code's text.
    void SetError(const char* prefix, int32_t code);

    WindowHandle window = 0;
    //! One entry per usable device, in the order the layer listed them.
    std::vector<std::unique_ptr<input::InputDevice>> devices;
    int32_t count = 0;
    //! The last error ("" before the first).
    std::string errorText;
    int32_t keyboardIndex = -1;
    int32_t mouseIndex = -1;
};
