/*
 * Copies part or all of the back buffer into a bitmap of its own and saves that under the next
 * number.
 */
#include "game/shell/GameApp.h"

#include <cstdio>
#include <string>

namespace
{
std::string ShotName(int32_t index)
{
    return "Pictures/wendrel" + std::to_string(index) + ".bmp";
}
} // namespace

void GameApp::SaveScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, char* outName)
{
    // Only a counter of 0 searches the folder: with files 0 to 2 present it stops at 3, and later
    // shots count on from there without looking.
    if (shotCounter == 0)
        while (FILE* existing = std::fopen(ShotName(shotCounter).c_str(), "rb"))
        {
            std::fclose(existing);
            ++shotCounter;
        }
    qBitmap* backBuffer = device->GetBackBuffer();
    // One -1 is enough to replace both sizes with the back buffer's.
    if (width == -1 || height == -1)
    {
        width = backBuffer->GetWidth();
        height = backBuffer->GetHeight();
    }
    qBitmap* shot = nullptr;
    device->CreateBitmap(&shot);
    if (shot->Create("sshot", width, height, backBuffer->GetFormat(), 0) >= 0)
    {
        const float source[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                 static_cast<float>(height)};
        const float destination[4] = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        backBuffer->BlitRect(source, destination, shot);
        // A shot that cannot be written (no "Pictures" folder) is simply not kept.
        shot->SaveTGA(ShotName(shotCounter).c_str());
    }
    shot->Release();
    const std::string name = ShotName(shotCounter);
    // The number is used up even when the shot could not be created or saved.
    ++shotCounter;
    if (outName != nullptr)
        std::snprintf(outName, 256, "%s", name.c_str());
}
