#pragma once

// The game program driven as its user drives it, on a copy of the demo data: what the tests
// of its screens and hunts share.

#include "GameDisplay.h"

#include "game/hunt/CareerRecord.h"
#include "platform/renderer/pixels/PictureFile.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

const std::string kProgram = TESK_BIN_DIR "/Huntplay";
constexpr size_t kProfileSize = 29761;
//! Where the hunter's record keeps these, in a profile (after its leading byte).
constexpr size_t kNameAt = 1 + 1280, kDifficultyAt = 1 + 1536, kKindAt = 1 + 22220;

inline std::vector<uint8_t> Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline int32_t IntAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24);
}

const std::string kLodge = "GameData/Menus/Lodge/lodge.tga";
const std::string kNewHunter = "GameData/Menus/NewHunter/newhunter.tga";
const std::string kMain = "GameData/Menus/Main/main.tga";
const std::string kNewGame = "GameData/Menus/NewGame/NewGame.tga";
const std::string kStats = "GameData/Menus/Stats/PlayerStatsBG.tga";
const std::string kHighScores = "GameData/Menus/HiScore/HighScoreBG.tga";

class GameFront : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.error.empty()) << data.error;
        ASSERT_TRUE(display.Open());
        // Without the movies the start shows its picture, which a key skips.
        fs::remove_all(data.path / "Movies");
    }

    void TearDown() override
    {
        // A game the test has not ended is closed as a user closes it.
        if (game != nullptr && window != 0 && display.FindWindow("WendrelJX2") == window)
        {
            display.Close(window);
            EXPECT_EQ(game->Wait(60), 0) << game->Output();
        }
    }

    //! Whether the game logged the end of an area load ("Map Load Time: ") within two minutes.
    bool WaitForAreaLoad()
    {
        return WaitUntil(
            [&]()
            {
                std::ifstream in(data.path / "renderer.log");
                const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                return log.find("Map Load Time: ") != std::string::npos;
            },
            120);
    }

    //! The game started with Bob's profile and taken from the lodge to the main menu.
    void StartAtTheMainMenu()
    {
        Profile("Bob", 0);
        ASSERT_TRUE(Start()) << game->Output();
        ASSERT_TRUE(WaitFor(kLodge)) << game->Output();
        Type({XK_Return});
        ASSERT_TRUE(WaitFor(kMain)) << game->Output();
    }

    //! A profile of the name and hunter kind, as the game writes one.
    void Profile(const std::string& name, int32_t kind)
    {
        std::vector<uint8_t> bytes(kProfileSize, 0);
        std::copy(name.begin(), name.end(), bytes.begin() + kNameAt);
        bytes[kDifficultyAt] = 1;
        bytes[kKindAt] = static_cast<uint8_t>(kind);
        fs::create_directories(data.path / "Hunters");
        std::ofstream(data.path / "Hunters" / (name + ".htr"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    //! Starts the game into a hunt with the test start's settings; false when its window did
    //! not show or the area did not load.
    bool StartInHunt(std::initializer_list<std::pair<const char*, const char*>> variables)
    {
        for (const auto& [name, value] : variables)
            setenv(name, value, 1);
        game = std::make_unique<ChildProgram>(kProgram, std::vector<std::string>{"-win", "-nosound"}, data.path);
        for (const auto& variable : variables)
            unsetenv(variable.first);
        WaitUntil([&]() { return (window = display.FindWindow("WendrelJX2")) != 0; }, 60);
        return window != 0 && WaitForAreaLoad();
    }

    //! Starts the game and skips its start-up picture; false when its window did not show.
    bool Start(const std::vector<std::string>& arguments = {"-win", "-nosound"})
    {
        game = std::make_unique<ChildProgram>(kProgram, arguments, data.path);
        WaitUntil([&]() { return (window = display.FindWindow("WendrelJX2")) != 0; }, 60);
        if (window == 0 || !WaitUntil([&]() { return display.Pixel(window, 320, 240) != 0; }, 30))
            return false;
        display.Key(window, XK_Escape);
        return true;
    }

    //! A pixel of a picture file of the data.
    uint32_t Picture(const std::string& picture, int x, int y) const
    {
        return PicturePixel(data.path / picture, x, y) & 0xFFFFFF;
    }

    //! Whether the screen of that background shows: a corner no widget covers.
    bool Shows(const std::string& background) const
    {
        return display.Pixel(window, 620, 10) == Picture(background, 620, 10);
    }
    bool WaitFor(const std::string& background)
    {
        return WaitUntil([&]() { return Shows(background); }, 30);
    }

    //! Whether a message box is open (the box lies in the middle of the screen).
    bool BoxOpen() const { return display.Pixel(window, 170, 150) == Picture("GameData/Menus/dialog.tga", 10, 10); }

    //! Pixels of the window within the rectangle that differ from the background picture,
    //! drawn with its top left at (originX, originY).
    int Changed(const std::string& background, int left, int top, int width, int height, int originX = 0,
                int originY = 0) const
    {
        PixelImage image;
        std::string error;
        if (!LoadPicture((data.path / background).string(), image, error))
            return -1;
        int changed = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
            {
                uint32_t pixel = 0;
                image.ReadArgb(x - originX, y - originY, 1, 1, &pixel);
                changed += display.Pixel(window, x, y) != (pixel & 0xFFFFFF) ? 1 : 0;
            }
        return changed;
    }

    //! Moves the pointer into the button at (x, y) and clicks.
    void ClickAt(int x, int y) const
    {
        display.MovePointer(x + 6, y + 6);
        usleep(100000);
        display.Click();
        usleep(200000);
    }

    //! Types the keys (X keysyms) into the window.
    void Type(std::initializer_list<unsigned long> keys) const
    {
        for (unsigned long key : keys)
            display.Key(window, key);
        usleep(300000);
    }

    //! The game's log as it stands.
    std::string Log() const
    {
        std::ifstream in(data.path / "renderer.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    //! The key with Ctrl held.
    void CtrlKey(unsigned long key) const
    {
        display.Press(XK_Control_L, true);
        usleep(200000);
        display.Key(window, key);
        usleep(300000);
        display.Press(XK_Control_L, false);
        usleep(200000);
    }
    //! How many area loads the game has logged.
    size_t AreaLoads() const
    {
        std::ifstream in(data.path / "renderer.log");
        size_t count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.find("Map Load Time: ") != std::string::npos ? 1 : 0;
        return count;
    }

    //! ESC, then the ESC menu's button of that row (its top within the menu's picture), then
    //! Enter to its question.
    void EscMenu(int buttonTop)
    {
        int width = 0, height = 0;
        PictureSize(data.path / "GameData/Menus/ESCMenu/Background.tga", &width, &height);
        Type({XK_Escape});
        usleep(500000);
        ClickAt(320 - width / 2 + 37, 240 - height / 2 + buttonTop);
        ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 10)) << "the menu's question";
        Type({XK_Return});
    }

    DataCopy data{"front-data"};
    TestDisplay display;
    std::unique_ptr<ChildProgram> game;
    unsigned long window = 0;
};

const std::string kSummary = "GameData/Menus/Summary/SummaryBG.tga";

//! A field of the hunter's record in a profile (after its leading byte).
#define PROFILE_AT(field) (1 + offsetof(CareerRecord, field))
