/*
 * Connects the game to an SDL window on X11: it opens or adopts the window, turns SDL events into
 * WindowMessages and answers questions about cursor, buttons and desktop. StartVideo runs on
 * demand, from whichever of OpenWindow, AdoptWindow or DesktopSize comes first. The cursor methods
 * work on the host's own window and ignore the handle they are given. PeekMessage serves the
 * posted messages first and then passes SDL's events through Translate.
 */
#include "game/shell/SdlGameHost.h"

#include "core/TeskError.h"
#include "platform/input/KeyboardCodes.h"
#include "platform/input/Pointer.h"
#include "platform/input/VirtualKeys.h"
#include "platform/os/ErrorBox.h"
#include "platform/os/Program.h"
#include "render/RendererDriver.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

SdlGameHost::~SdlGameHost()
{
    // The window has to go before SDL_Quit shuts down the video system it belongs to.
    CloseWindow();
    if (videoStarted)
        SDL_Quit();
}

void SdlGameHost::StartVideo()
{
    if (videoStarted)
        return;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw TeskError("Can't open the display: %s", SDL_GetError());
    // Set only after success, so a failed start can be tried again and the destructor does not
    // quit what never started.
    videoStarted = true;
    // The screen saver and the monitor's power saving stay off while the game runs.
    SDL_DisableScreenSaver();
}

void SdlGameHost::BindDriver(qDevice** device)
{
    LoadRendererDriver(RendererDriverPath().c_str(), device);
}

void SdlGameHost::UnbindDriver(qDevice** device)
{
    UnloadRendererDriver(device);
}

WindowHandle SdlGameHost::OpenWindow(const char* title, int32_t clientWidth, int32_t clientHeight)
{
    StartVideo();
    window = SDL_CreateWindow(title, 0, 0, clientWidth, clientHeight, SDL_WINDOW_SHOWN);
    if (window == nullptr)
        throw TeskError("Can't create the window: %s", SDL_GetError());
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the structure the caller was built with, so
    // it must be filled in before the query.
    SDL_VERSION(&info.version);
    // info.x11 is one member of a union and holds a window only when the subsystem is X11.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        throw TeskError("The window is not an X11 window: %s", SDL_GetError());
    SDL_PumpEvents();
    return static_cast<WindowHandle>(info.info.x11.window);
}

void SdlGameHost::AdoptWindow(WindowHandle handle)
{
    StartVideo();
    // On X11 the handle is the window's id carried in a pointer argument, not an address.
    window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(handle));
    if (window == nullptr)
        throw TeskError("Can't take the full-screen window: %s", SDL_GetError());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        throw TeskError("The full-screen window is not an X11 window: %s", SDL_GetError());
    // SDL selects no input on a window it did not make.
    XSelectInput(info.info.x11.display, static_cast<Window>(handle),
                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     FocusChangeMask | ExposureMask | StructureNotifyMask);
    // Waits until the server has handled the selection, so input is being reported when this
    // returns. False leaves the events already queued in place.
    XSync(info.info.x11.display, False);
}

void SdlGameHost::HideSystemCursor()
{
    SDL_ShowCursor(SDL_DISABLE);
}

void SdlGameHost::CloseWindow()
{
    if (window != nullptr)
        SDL_DestroyWindow(window);
    // Cleared so that a second call, such as the destructor's, does not destroy the window again.
    window = nullptr;
}

// Answers whether the event makes a message. On false, the message may already be partly filled,
// so its content counts only after true.
bool SdlGameHost::Translate(const SDL_Event& event, WindowMessage& message)
{
    using Type = WindowMessage::Type;
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        message.type = event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp;
        message.key = input::VirtualKeyOf(event.key.keysym.sym);
        // A key without a virtual key code makes no message and leaves the held modifiers alone.
        if (message.key != 0)
            input::HoldEventModifiers(event.key.keysym.mod);
        return message.key != 0;
    case SDL_MOUSEMOTION:
        message.type = Type::MouseMove;
        message.x = event.motion.x;
        message.y = event.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Buttons other than left and right make no message.
        if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
            return false;
        message.button = event.button.button == SDL_BUTTON_LEFT ? 0 : 1;
        // This also runs for the press that is reported as a double-click.
        if (event.type == SDL_MOUSEBUTTONDOWN && message.button == 0)
            input::NoteLeftButtonPress();
        message.x = event.button.x;
        message.y = event.button.y;
        // A release is ButtonUp whatever its click count, so a double-click is followed by an up
        // as well.
        if (event.type == SDL_MOUSEBUTTONUP)
            message.type = Type::ButtonUp;
        else
            // Every second click of a quick series is the double-click, in place of its down.
            message.type = event.button.clicks % 2 == 0 ? Type::DoubleClick : Type::ButtonDown;
        return true;
    case SDL_WINDOWEVENT:
        message.type = Type::Close;
        // Other window events, such as focus changes, end here with false.
        return event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_QUIT:
        message.type = Type::Close;
        return true;
    default:
        return false;
    }
}

bool SdlGameHost::PeekMessage(WindowMessage& message)
{
    // The modifiers of the key handed on last count as held only while it is handled.
    input::HoldEventModifiers(0);
    // Posted messages come before waiting input and are served even when video never started.
    if (!posted.empty())
    {
        message = posted.front();
        posted.pop_front();
        return true;
    }
    if (!videoStarted)
        return false;
    SDL_Event event;
    // Events that make no message are skipped, so false means that SDL's queue has run empty.
    while (SDL_PollEvent(&event))
        if (Translate(event, message))
            return true;
    return false;
}

// Only queues the message; the quit takes effect when PeekMessage hands it on.
void SdlGameHost::PostQuit(int32_t code)
{
    WindowMessage quit;
    quit.type = WindowMessage::Type::Quit;
    quit.code = code;
    posted.push_back(quit);
}

void SdlGameHost::CursorPosition(WindowHandle, int32_t* x, int32_t* y)
{
    input::CursorInWindow(window, x, y);
}

void SdlGameHost::MoveCursor(WindowHandle, int32_t x, int32_t y)
{
    if (window != nullptr)
        SDL_WarpMouseInWindow(window, x, y);
}

bool SdlGameHost::LeftButtonDown()
{
    return input::LeftButtonDown();
}

bool SdlGameHost::ShiftDown()
{
    return input::ShiftDown();
}

void SdlGameHost::DesktopSize(int32_t* width, int32_t* height)
{
    *width = *height = 0;
    try
    {
        StartVideo();
    }
    catch (const TeskError&)
    {
        // Without a display there is no desktop; opening the window says so.
        return;
    }
    SDL_DisplayMode mode;
    // Display 0 alone is asked. When the query fails, the size stays 0 by 0.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        *width = mode.w;
        *height = mode.h;
    }
}

// The leading :: calls the free function; without it the method would call itself without end.
void SdlGameHost::ShowErrorBox(const char* text)
{
    ::ShowErrorBox(text);
}

void SdlGameHost::RunConfigurationTool()
{
    const std::string tool = ProgramFolder() + "/Wenconf";
    // A tool that is missing or can't be executed is passed over without a message.
    if (access(tool.c_str(), X_OK) == 0)
        RunProgramAndWait(tool, {});
}
