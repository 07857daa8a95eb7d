#pragma once

#include "driver/DriverApi.h"
#include "game/shell/WindowMessage.h"

#include <cstdint>

//! What the game asks of the machine it runs on: the renderer driver, its window with the
//! window's message queue, the mouse, the desktop, the error box and the configuration tool.
//! The program's host works over SDL; tests give their own.
class GameHost
{
public:
    virtual ~GameHost() = default;

    //! Binds the renderer driver of the game's interface into *device; throws TeskError.
    virtual void BindDriver(qDevice** device) = 0;
    //! Destroys the device and unbinds the driver; throws TeskError.
    virtual void UnbindDriver(qDevice** device) = 0;
    //! Opens the game's window with a client area of the size; throws TeskError.
    virtual WindowHandle OpenWindow(const char* title, int32_t clientWidth, int32_t clientHeight) = 0;
    //! Takes the messages of a window the driver made; throws TeskError.
    virtual void AdoptWindow(WindowHandle window) = 0;
    //! Hides the system's mouse pointer over the window.
    virtual void HideSystemCursor() = 0;
    //! Lets the window go; the device must be gone first.
    virtual void CloseWindow() = 0;
    //! Takes the next waiting message off the queue; false when none waits.
    virtual bool PeekMessage(WindowMessage& message) = 0;
    //! Queues a Quit message with the code.
    virtual void PostQuit(int32_t code) = 0;
    //! The pointer now, in client pixels of the window.
    virtual void CursorPosition(WindowHandle window, int32_t* x, int32_t* y) = 0;
    //! Puts the pointer at client pixel (x, y) of the window.
    virtual void MoveCursor(WindowHandle window, int32_t x, int32_t y) = 0;
    //! Whether the left mouse button is down now.
    virtual bool LeftButtonDown() = 0;
    //! Whether a Shift key is held now.
    virtual bool ShiftDown() = 0;
    virtual void DesktopSize(int32_t* width, int32_t* height) = 0;
    //! Shows the text in a box titled "Error" and returns when it is closed.
    virtual void ShowErrorBox(const char* text) = 0;
    //! Starts the configuration tool and waits for it; nothing when it is not there.
    virtual void RunConfigurationTool() = 0;
};
