/*
 * Table-driven tests for two start-up steps: turning command-line words into the windowed and
 * no-sound switches, and choosing settings from the machine's clock speed and memory. The tables
 * sit on both sides of each threshold, so moving a limit by one breaks a case. The detection tests
 * build a new device and new settings for each case, so nothing carries over between rows.
 */
#include "game/shell/CommandLine.h"
#include "game/shell/FirstRunDetection.h"
#include "game/shell/GameSettings.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

namespace
{
TEST(CommandLine, SwitchesAreTakenInAnyCaseAndOtherWordsIgnored)
{
    struct Case
    {
        std::vector<std::string> words;
        bool windowed, noSound;
    };
    // A single word may hold both switches, as "-Win -nosound" shows. The dash is required and the
    // switch must end where its name ends, so "win", "/win" and "-nosounds" set nothing.
    const Case cases[] = {
        {{}, false, false},
        {{"-win"}, true, false},
        {{"-WIN", "-NoSound"}, true, true},
        {{"-Win -nosound"}, true, true},
        {{"win", "-nosounds", "/win"}, false, false},
        {{"extra", "-nOsOuNd"}, false, true},
    };
    for (const Case& c : cases)
    {
        const CommandLine line = ParseCommandLine(c.words);
        EXPECT_EQ(line.windowed, c.windowed) << testing::PrintToString(c.words);
        EXPECT_EQ(line.noSound, c.noSound) << testing::PrintToString(c.words);
    }
}

TEST(FirstRunDetection, ClockSpeedSetsTheDetailLevels)
{
    struct Case
    {
        uint32_t megahertz;
        int32_t graphics, terrain, view, protectedSpecies;
    };
    // Above 500 the four levels rise to 1 together; above 700 only the graphics level goes on to
    // 2.
    const Case cases[] = {
        {500, 0, 0, 0, 0}, {501, 1, 1, 1, 1}, {700, 1, 1, 1, 1}, {701, 2, 1, 1, 1}, {3000, 2, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        RecordingDevice device;
        GameSettings settings;
        settings.deviceIndex = 1;
        // These three start at 0 so that the 1 expected below can come only from DetectSettings.
        settings.mipMapping = 0;
        settings.advancedSky = 0;
        settings.distanceFog = 0;
        DetectSettings(settings, device, c.megahertz);
        SCOPED_TRACE(c.megahertz);
        EXPECT_EQ(settings.graphicsDetail, c.graphics);
        EXPECT_EQ(settings.terrainDetailing, c.terrain);
        EXPECT_EQ(settings.viewDistance, c.view);
        EXPECT_EQ(settings.protectedSpecies, c.protectedSpecies);
        EXPECT_EQ(settings.deviceName, "Software Rendering");
        EXPECT_EQ(settings.screenWidth, 640);
        EXPECT_EQ(settings.screenHeight, 480);
        EXPECT_EQ(settings.colorDepth, 32);
        EXPECT_EQ(settings.mipMapping, 1);
        EXPECT_EQ(settings.advancedSky, 1);
        EXPECT_EQ(settings.distanceFog, 1);
        EXPECT_EQ(settings.autoFillQuickSlots, 1);
        EXPECT_EQ(device.debugLines.at(0), "System MHZ: " + std::to_string(c.megahertz));
    }
}

TEST(FirstRunDetection, MemorySetsTheTextureDetail)
{
    struct Case
    {
        uint32_t textureMemory, systemMemory;
        int32_t detail;
        const char* logged;
    };
    // This is 512 MB in bytes. The logged figure is whole megabytes plus one, hence 513, and
    // 0xFFFFFFFF gives 4095 + 1 = 4096.
    const uint32_t plenty = 512u << 20;
    const Case cases[] = {
        {3000000, plenty, 0, "System RAM: 513"},
        {3000001, plenty, 1, "System RAM: 513"},
        {7000000, plenty, 1, "System RAM: 513"},
        {7000001, plenty, 2, "System RAM: 513"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 2, "System RAM: 4096"},
        // 95 MB and some bytes count as 96, which forces the lowest detail; 96 MB exactly does not.
        {7000001, (95u << 20) + 12345, 0, "System RAM: 96"},
        {7000001, 96u << 20, 2, "System RAM: 97"},
    };
    for (const Case& c : cases)
    {
        RecordingDevice device;
        device.textureMemory = c.textureMemory;
        device.systemMemory = c.systemMemory;
        GameSettings settings;
        settings.deviceIndex = 0;
        // The clock speed stays fixed so that only memory differs between rows.
        DetectSettings(settings, device, 800);
        EXPECT_EQ(settings.textureDetail, c.detail) << c.textureMemory << " " << c.systemMemory;
        // The memory line is the second one logged, after the clock speed at index 0.
        EXPECT_EQ(device.debugLines.at(1), c.logged);
    }
}
} // namespace
