#pragma once

#include "game/shell/GameHost.h"

#include <deque>

struct SDL_Window;
union SDL_Event;

//! The game's host on Linux: the renderer driver beside the program, the window through
//! SDL2 (its own, or the driver's full-screen window wrapped), SDL's events as the window's
//! messages, SDL's message box, and "Wenconf" beside the program as the configuration tool.
class SdlGameHost : public GameHost
{
public:
    SdlGameHost() = default;
    ~SdlGameHost() override;
    SdlGameHost(const SdlGameHost&) = delete;
    SdlGameHost& operator=(const SdlGameHost&) = delete;

    void BindDriver(qDevice** device) override;
    void UnbindDriver(qDevice** device) override;
    WindowHandle OpenWindow(const char* title, int32_t clientWidth, int32_t clientHeight) override;
    void AdoptWindow(WindowHandle window) override;
    void HideSystemCursor() override;
    void CloseWindow() override;
    bool PeekMessage(WindowMessage& message) override;
    void PostQuit(int32_t code) override;
    void CursorPosition(WindowHandle window, int32_t* x, int32_t* y) override;
    void MoveCursor(WindowHandle window, int32_t x, int32_t y) override;
    bool LeftButtonDown() override;
    bool ShiftDown() override;
    void DesktopSize(int32_t* width, int32_t* height) override;
    void ShowErrorBox(const char* text) override;
    void RunConfigurationTool() override;

private:
    //! Starts SDL's video the first time; throws TeskError when there is no display.
    void StartVideo();
    //! The message an event stands for; false for events the game does not take.
    static bool Translate(const SDL_Event& event, WindowMessage& message);

    bool videoStarted = false;
    SDL_Window* window = nullptr;
    std::deque<WindowMessage> posted;
};
