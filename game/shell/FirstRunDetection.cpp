/*
 * Picks display and detail settings by comparing the processor clock, texture memory and system
 * memory with fixed limits, and writes them straight into the caller's settings.
 */
#include "game/shell/FirstRunDetection.h"

#include "driver/qDevice.h"
#include "game/shell/GameSettings.h"

void DetectSettings(GameSettings& settings, qDevice& device, uint32_t megahertz)
{
    DeviceInfo info{};
    device.GetDeviceInfo(settings.deviceIndex, &info);
    // The array is ended by force, so that copying it as a string stops inside it even when the
    // name fills it.
    info.name[sizeof info.name - 1] = '\0';
    settings.deviceName = info.name;
    device.DebugLog("System MHZ: %d", static_cast<int>(megahertz));

    settings.screenWidth = 640;
    settings.screenHeight = 480;
    settings.colorDepth = 32;
    settings.distanceFog = 1;
    settings.autoFillQuickSlots = 1;
    settings.terrainDetailing = megahertz > 500 ? 1 : 0;
    if (megahertz <= 500)
    {
        settings.viewDistance = 0;
        settings.graphicsDetail = 0;
        settings.protectedSpecies = 0;
    }
    else
    {
        settings.viewDistance = 1;
        settings.graphicsDetail = megahertz <= 700 ? 1 : 2;
        settings.protectedSpecies = 1;
    }

    const uint32_t textureMemory = device.GetTextureMemory();
    settings.textureDetail = textureMemory > 7000000u ? 2 : (textureMemory > 3000000u ? 1 : 0);
    // Whole megabytes, rounded down, plus one: 95.9 gives 96 and forces texture detail 0 below,
    // while exactly 96 gives 97 and does not.
    const uint32_t systemMegabytes = (device.GetSystemMemory() >> 20) + 1;
    if (systemMegabytes <= 96)
        settings.textureDetail = 0;
    device.DebugLog("System RAM: %u", systemMegabytes);

    settings.mipMapping = 1;
    settings.advancedSky = 1;
}
