#pragma once

#include "game/shell/GameHost.h"
#include "support/RecordingDevice.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

//! A host for the shell's tests: the recording device in place of the driver, a queue of
//! messages the test fills, a mouse the test moves, and a list of what was asked of it.
class TestHost : public GameHost
{
public:
    RecordingDevice device;
    //! What was asked, in order ("BindDriver", "OpenWindow WendrelJX2 640x480", ...).
    std::vector<std::string> calls;
    //! Texts shown in the error box.
    std::vector<std::string> errorBoxes;
    std::deque<WindowMessage> messages;
    int32_t mouseX = 0, mouseY = 0;
    bool leftDown = false;
    bool shiftDown = false;
    //! Thrown by BindDriver when not empty.
    std::string bindError;
    //! Run at each PeekMessage before a message is taken.
    std::function<void()> onPeek;
    WindowHandle windowHandle = 0x1234;

    void BindDriver(qDevice** out) override;
    void UnbindDriver(qDevice** out) override;
    WindowHandle OpenWindow(const char* title, int32_t width, int32_t height) override;
    void AdoptWindow(WindowHandle window) override;
    void HideSystemCursor() override;
    void CloseWindow() override;
    bool PeekMessage(WindowMessage& message) override;
    void PostQuit(int32_t code) override;
    void CursorPosition(WindowHandle window, int32_t* x, int32_t* y) override;
    //! Moves the test's mouse.
    void MoveCursor(WindowHandle window, int32_t x, int32_t y) override;
    bool LeftButtonDown() override { return leftDown; }
    bool ShiftDown() override { return shiftDown; }
    void DesktopSize(int32_t* width, int32_t* height) override;
    void ShowErrorBox(const char* text) override;
    void RunConfigurationTool() override;

    //! Queues a message.
    void Post(WindowMessage::Type type, int32_t key = 0, int32_t x = 0, int32_t y = 0, int32_t button = 0);
};

//! Makes every picture GameApp::Init loads loadable from the recording device: the slider,
//! four font strips, the cursors and the never-shown screens' pictures, the start-up picture,
//! and the dialog's; and those the summary and the high-score screens load on entering.
void AddGamePictures(RecordingDevice& device);
//! The picture paths AddGamePictures adds, the fonts first.
std::vector<std::string> GamePicturePaths();
