#include "game/shell/GameApp.h"

#include "core/TeskError.h"
#include "game/platform/BitmapFont.h"
#include "model/DataPath.h"
#include "render/qSprite.h"

namespace
{
//! The characters of the regular and small fonts' pictures, in their order.
const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#@$%&/()=+-'\",.;:<>_?";
//! The title and digital pictures have no question mark.
const std::string kGlyphsWithoutQuestion(kGlyphs, sizeof kGlyphs - 2);

struct FontFile
{
    const char* picture;
    int32_t spaceWidth;
    int32_t spacing;
    bool question;
};
constexpr FontFile kFontFiles[GameApp::kFontCount] = {
    {"GameData/arial.tga", 6, 0, true},
    {"GameData/arial2.tga", 6, -3, true},
    {"GameData/gara.tga", 7, -3, false},
    {"GameData/digital.tga", 7, 2, false},
};
const char* const kCursorFiles[2] = {"GameData/Cursor.tga", "GameData/ICursor.tga"};
//! The cursor pictures are loaded with 4-bit alpha.
constexpr int32_t kCursorFormat = kFormatARGB4444;
} // namespace

void GameApp::LoadFonts()
{
    for (int index = 0; index < kFontCount; ++index)
    {
        const FontFile& file = kFontFiles[index];
        // Kept before it loads, so that Shutdown frees it after a failure.
        fonts[index] = new BitmapFont;
        fonts[index]->Load(device, file.picture, file.question ? kGlyphs : kGlyphsWithoutQuestion.c_str(),
                           file.spaceWidth, file.spacing);
    }
    fonts[kDigitalFont]->uOffset = 0.001f;
    for (int index = 0; index < 2; ++index)
    {
        device->CreateTexture(&cursorImages[index]);
        if (cursorImages[index]->Load(DataFilePath(kCursorFiles[index]).c_str(), kCursorFormat, 0) < 0)
        {
            const char* reason = cursorImages[index]->GetErrorString(0);
            throw TeskError("%s", reason != nullptr ? reason : "");
        }
    }
}

void GameApp::FreeFonts()
{
    if (device != nullptr)
        device->ResetStage(0, 0);
    for (qBitmap*& image : cursorImages)
    {
        // The cursor must not keep drawing a picture that is gone.
        if (cursor != nullptr && cursor->material.texture == image)
            cursor->material.texture = nullptr;
        if (image != nullptr)
            image->Release();
        image = nullptr;
    }
    for (BitmapFont*& font : fonts)
    {
        delete font;
        font = nullptr;
    }
}
