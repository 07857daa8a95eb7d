// The demo data set holds what the game's start names, in the form the game reads.
#include "GameDisplay.h"

#include "core/TeskError.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameSettings.h"
#include "platform/renderer/pixels/PictureFile.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#@$%&/()=+-'\",.;:<>_?";

class GameData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        root = GameDataRoot(error);
        ASSERT_TRUE(error.empty()) << error;
    }
    fs::path root;
};

TEST_F(GameData, EveryPathTheStartAndTheWidgetsNameExists)
{
    const char* const paths[] = {
        "WendrelJX2.cfg",
        "GameData/Menus/slider.tga",
        "GameData/arial.tga",
        "GameData/arial2.tga",
        "GameData/gara.tga",
        "GameData/digital.tga",
        "GameData/Cursor.tga",
        "GameData/ICursor.tga",
        "GameData/Menus/JXHOF/HOF.tga",
        "GameData/Menus/JXWin/jxwin.tga",
        "GameData/Menus/Loading/LoadMenu.tga",
        "GameData/Menus/dialog.tga",
        "GameData/Menus/yes.tga",
        "GameData/Menus/yesd.tga",
        "GameData/Menus/yesO.tga",
        "GameData/Menus/no.tga",
        "GameData/Menus/nod.tga",
        "GameData/Menus/noO.tga",
        "GameData/Menus/ok.tga",
        "GameData/Menus/okd.tga",
        "GameData/Menus/oko.tga",
        "Miles/prov.rnk",
    };
    for (const char* path : paths)
        EXPECT_TRUE(fs::is_regular_file(root / path)) << path;
    for (const char* picture : {"GameData/Menus/JXHOF/HOF.tga", "GameData/Menus/Loading/LoadMenu.tga"})
    {
        int width = 0, height = 0;
        PictureSize(root / picture, &width, &height);
        EXPECT_EQ(width, 640) << picture;
        EXPECT_EQ(height, 480) << picture;
    }

    // The settings are the game's own 25 lines for the menus' mode.
    std::ifstream in(root / "WendrelJX2.cfg");
    GameSettings settings;
    settings.Parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    EXPECT_EQ(settings.screenWidth, 640);
    EXPECT_EQ(settings.screenHeight, 480);
    EXPECT_EQ(settings.colorDepth, 32);
    GameSettings again;
    again.Parse(settings.Text());
    EXPECT_EQ(again, settings);
}

TEST_F(GameData, EachFontStripSplitsAtThresholdOneIntoItsGlyphs)
{
    const std::string all = kGlyphs;
    const std::string noQuestion = all.substr(0, all.size() - 1);
    const std::pair<const char*, std::string> strips[] = {
        {"GameData/arial.tga", all},
        {"GameData/arial2.tga", all},
        {"GameData/gara.tga", noQuestion},
        {"GameData/digital.tga", noQuestion},
    };
    for (const auto& [path, glyphs] : strips)
    {
        SCOPED_TRACE(path);
        PixelImage image;
        std::string error;
        ASSERT_TRUE(LoadPicture((root / path).string(), image, error)) << error;
        ASSERT_TRUE(image.ConvertTo(PixelLayout::A8R8G8B8));

        // Runs at threshold 1: a column above 1 starts one, a clear column ends it.
        std::vector<uint32_t> row(static_cast<size_t>(image.Width()));
        std::vector<uint8_t> columns(row.size(), 0);
        for (int y = 0; y < image.Height(); ++y)
        {
            image.ReadArgb(0, y, image.Width(), 1, row.data());
            for (size_t x = 0; x < row.size(); ++x)
                columns[x] = std::max<uint8_t>(columns[x], static_cast<uint8_t>(row[x] >> 24));
        }
        size_t runs = 0;
        bool inside = false;
        for (uint8_t alpha : columns)
        {
            if (!inside && alpha > 1)
                inside = true;
            else if (inside && alpha < 1)
            {
                inside = false;
                ++runs;
            }
        }
        EXPECT_FALSE(inside) << "the last run is closed";
        EXPECT_EQ(runs, glyphs.size());

        // And the font builds from it at that threshold.
        RecordingDevice device;
        device.files[path] = PictureFile{image.Width(), image.Height(), kFormatARGB32, true};
        std::vector<uint8_t>& pixels = device.filePixels[path];
        pixels.resize(static_cast<size_t>(image.Width()) * image.Height() * 4);
        for (int y = 0; y < image.Height(); ++y)
            image.ReadArgb(0, y, image.Width(), 1,
                           reinterpret_cast<uint32_t*>(&pixels[static_cast<size_t>(y) * image.Width() * 4]));
        BitmapFont font;
        FontGlyph found[256] = {};
        qBitmap* bitmap = nullptr;
        device.CreateBitmap(&bitmap);
        ASSERT_GE(bitmap->Load(path, 0, 0), 0);
        EXPECT_GT(BitmapFont::Verify(bitmap, found, glyphs.c_str(), 1), 0);
        EXPECT_NO_THROW(font.Create(&device, bitmap, glyphs.c_str(), 6, 0));
        EXPECT_EQ(font.lineHeight, image.Height());
        for (char c : glyphs)
            EXPECT_GT(font.glyphs[static_cast<uint8_t>(c)].width, 0) << c;
        bitmap->Release();
    }
}
} // namespace
