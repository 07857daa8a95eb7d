#pragma once

// What the game's window tests share: the demo data written once per program, a connection
// to the test display that finds windows, reads their pixels and sends input through XTest,
// and the game program run as a child process.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

//! The demo data set, written by the generator program into the working folder on first use.
//! Empty, with why in error, when it could not be written.
const std::filesystem::path& GameDataRoot(std::string& error);

//! A fresh copy of the demo data set in the working folder, removed with it.
class DataCopy
{
public:
    explicit DataCopy(const std::string& name);
    ~DataCopy();
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    std::filesystem::path path;
    std::string error;
};

//! One 0xAARRGGBB pixel of a picture file; 0 when it cannot be read.
uint32_t PicturePixel(const std::filesystem::path& file, int x, int y);
//! A picture file's size; 0 by 0 when it cannot be read.
void PictureSize(const std::filesystem::path& file, int* width, int* height);

//! Calls check every 20 ms until it holds or the seconds have passed; whether it held.
bool WaitUntil(const std::function<bool()>& check, double seconds);

class GameApp;
class GameHost;
//! Runs the application's frames, handing it the window's messages, until the check holds
//! or the seconds have passed; whether it held.
bool FramesUntil(GameApp& app, GameHost& host, const std::function<bool()>& check, double seconds);
//! Makes the application the game's one and starts it windowed and silent; the failure's text,
//! or empty.
std::string StartWindowed(GameApp& app);

//! The test display, for looking at windows and acting as the user.
class TestDisplay
{
public:
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    bool Open() const { return display != nullptr; }
    //! A top-level window of that title, or 0.
    unsigned long FindWindow(const std::string& title) const;
    //! The pixel of the window as 0xRRGGBB; 0xFFFFFFFF when it cannot be read.
    uint32_t Pixel(unsigned long window, int x, int y) const;
    //! The window's pixels in the rectangle, row by row, read at once (so from one frame);
    //! every one 0xFFFFFFFF when they cannot be read.
    std::vector<uint32_t> Pixels(unsigned long window, int left, int top, int width, int height) const;
    void MovePointer(int x, int y) const;
    //! Where the pointer is in the window's coordinates; -1, -1 when it cannot be told.
    void PointerIn(unsigned long window, int* x, int* y) const;
    void Button(bool down) const;
    void Click() const;
    //! Presses and releases the key of an X keysym, in the window (focused first) when one is given.
    void Key(unsigned long window, unsigned long keysym) const;
    //! Presses or releases the key of an X keysym in the focused window.
    void Press(unsigned long keysym, bool down) const;
    //! Gives the window the keyboard focus.
    void Focus(unsigned long window) const;
    //! A plain window of the title, mapped; 0 when it did not show.
    unsigned long OpenWindow(const std::string& title) const;
    void DestroyWindow(unsigned long window) const;
    //! Asks the window's owner to close it, as a window manager does.
    void Close(unsigned long window) const;

private:
    void* display = nullptr;
};

//! The game program (or another) run in a folder, its output going to a file there.
class ChildProgram
{
public:
    ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& folder);
    //! Kills the program when it still runs.
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    //! Its exit status once it ended within the seconds; -1 when it did not, -2 when a signal
    //! ended it.
    int Wait(double seconds);
    void Signal(int signal) const;
    //! Its process id.
    pid_t Id() const { return pid; }
    //! What it wrote to its standard output and error.
    std::string Output() const;

private:
    pid_t pid = -1;
    std::filesystem::path outputFile;
};
