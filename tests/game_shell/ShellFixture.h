#pragma once

#include "TestHost.h"
#include "config/ScratchFolder.h"
#include "core/TeskError.h"
#include "game/shell/GameApp.h"
#include "game/shell/Screen.h"
#include "platform/os/FolderGuard.h"
#include "support/HuntDataFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

//! A screen that records what it is told, as "Enter", "KeyDown 65", "MouseUp 0 10 20"...
class RecordingScreen : public Screen
{
public:
    explicit RecordingScreen(std::string name, std::vector<std::string>* journal = nullptr)
        : name(std::move(name)), journal(journal != nullptr ? journal : &own)
    {
        click = 1;
    }

    void Load() override { Note("Load"); }
    void Unload() override {}
    int32_t Enter() override
    {
        Note("Enter");
        return enterResult;
    }
    int32_t Leave() override
    {
        Note("Leave");
        return leaveResult;
    }
    void Update() override
    {
        Note("Update");
        if (onUpdate)
            onUpdate();
    }
    void Draw() override { Note("Draw"); }
    void KeyDown(int32_t key) override { Note("KeyDown " + std::to_string(key)); }
    void KeyUp(int32_t key) override { Note("KeyUp " + std::to_string(key)); }
    void MouseDown(int32_t b, int32_t x, int32_t y) override { Note("MouseDown " + Where(b, x, y)); }
    void MouseUp(int32_t b, int32_t x, int32_t y) override { Note("MouseUp " + Where(b, x, y)); }
    void MouseMove(int32_t x, int32_t y) override { Note("MouseMove " + std::to_string(x) + " " + std::to_string(y)); }
    void DoubleClick(int32_t b, int32_t x, int32_t y) override { Note("DoubleClick " + Where(b, x, y)); }

    std::string name;
    std::vector<std::string>* journal;
    std::vector<std::string> own;
    int32_t enterResult = 0, leaveResult = 0;
    std::function<void()> onUpdate;

private:
    static std::string Where(int32_t b, int32_t x, int32_t y)
    {
        return std::to_string(b) + " " + std::to_string(x) + " " + std::to_string(y);
    }
    void Note(const std::string& what) { journal->push_back(journal == &own ? what : name + " " + what); }
};

//! The shell on the recording device in a scratch folder of its own, with every picture the
//! start-up loads.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
        AddGamePictures(host.device);
        WriteHuntDataFiles();
        gGameApp = &app;
    }

    void TearDown() override
    {
        app.Shutdown();
        gGameApp = nullptr;
    }

    //! Starts the application windowed and without sound; false with the failure's text.
    ::testing::AssertionResult Start(bool windowed = true, bool noSound = true)
    {
        try
        {
            app.Init(windowed, noSound);
        }
        catch (const TeskError& error)
        {
            return ::testing::AssertionFailure() << error.what();
        }
        return ::testing::AssertionSuccess();
    }

    //! Hands the window's procedure a message, as the host's loop does.
    void Send(WindowMessage::Type type, int32_t key = 0, int32_t x = 0, int32_t y = 0)
    {
        WindowMessage message;
        message.type = type;
        message.key = key;
        message.x = x;
        message.y = y;
        app.WindowProc(message);
    }

    //! Whether every bitmap the device made (from the first-th on) has been released.
    ::testing::AssertionResult AllBitmapsReleased(size_t first = 0) const
    {
        for (size_t index = first; index < host.device.bitmaps.size(); ++index)
            if (const auto& bitmap = host.device.bitmaps[index]; !bitmap->Freed() && bitmap->label != "backbuffer")
                return ::testing::AssertionFailure() << bitmap->Label() << " is still held";
        return ::testing::AssertionSuccess();
    }

    FolderGuard guard;
    ScratchFolder folder;
    TestHost host;
    //! A screen for the tests to set; it outlives the application's Shutdown.
    RecordingScreen screen{"s"};
    GameApp app{host};
};
