/*
 * Checks reading and writing of picture files. Input bytes are built by hand as TGA files, written
 * by SavePicture into a temporary folder, or encoded in memory by stb_image_write. They then go
 * through DecodePicture or LoadPicture, and the resulting PixelImage is compared by layout and by
 * pixels or stored words. The hand-built files matter because a saver and a loader that share a
 * mistake would still agree with each other.
 */
#include "platform/renderer/pixels/PictureFile.h"

#include "renderer_bitmap/TempFolder.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Builds the 18-byte TGA header with no id field and no colour map, so the pixels follow at once.
// Sizes go low byte first: 300 becomes 0x2C, 0x01. Type 2 is plain true colour and 10 is
// run-length coded; descriptor bit 0x20 puts the top row first, and 0x10 runs each row right to
// left.
Bytes TgaHeader(int type, int bits, int w, int h, int descriptor)
{
    return {0,
            0,
            uint8_t(type),
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            uint8_t(w),
            uint8_t(w >> 8),
            uint8_t(h),
            uint8_t(h >> 8),
            uint8_t(bits),
            uint8_t(descriptor)};
}

// Takes the left side by value, so a temporary header is moved in and extended, and a table can
// spell a file as header + pixels.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Joins the bytes low byte first, whatever the host's byte order. It steps two bytes a pixel
// without a bounds check, so the layout must be a 16-bit one.
uint16_t WordAt(const PixelImage& image, int x, int y)
{
    const uint8_t* p = image.Row(y) + 2 * x;
    return uint16_t(p[0] | p[1] << 8);
}

// stb_image_write may deliver one file over several calls, so each piece is appended to the Bytes
// passed as context.
void Collect(void* context, void* data, int size)
{
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

} // namespace

// 16-bit maps (tile numbers, water levels) are exported as 16-bit TGA files and read back;
// every bit of every word, the top one included, must survive.
TEST(PictureFile, SixteenBitTgaKeepsEveryBitOfEachWord)
{
    // Words in reading order (top row first): 0x8001 0x7FFF / 0x1234 0xFFFF.
    struct Case
    {
        const char* what;
        Bytes file;
    } cases[] = {
        {"bottom row first", TgaHeader(2, 16, 2, 2, 0) + Bytes{0x34, 0x12, 0xFF, 0xFF, 0x01, 0x80, 0xFF, 0x7F}},
        {"top row first", TgaHeader(2, 16, 2, 2, 0x20) + Bytes{0x01, 0x80, 0xFF, 0x7F, 0x34, 0x12, 0xFF, 0xFF}},
        {"right to left", TgaHeader(2, 15, 2, 2, 0x30) + Bytes{0xFF, 0x7F, 0x01, 0x80, 0xFF, 0xFF, 0x34, 0x12}},
        // Run-length packets: a raw packet of three, then a repeat of one, crossing rows.
        {"run-length",
         TgaHeader(10, 16, 2, 2, 0x20) + Bytes{0x02, 0x01, 0x80, 0xFF, 0x7F, 0x34, 0x12, 0x80, 0xFF, 0xFF}},
    };
    // The files hold the same picture in different orders, so one set of expectations serves them
    // all. The bottom-up file starts with 0x34, 0x12, yet 0x1234 must land at (0, 1). The
    // right-to-left file declares 15 bits, and its top bits must survive all the same.
    for (const Case& c : cases)
    {
        PixelImage image;
        std::string error;
        ASSERT_TRUE(DecodePicture(c.file.data(), c.file.size(), image, error)) << c.what << ": " << error;
        ASSERT_EQ(image.Layout(), PixelLayout::X1R5G5B5) << c.what;
        EXPECT_EQ(WordAt(image, 0, 0), 0x8001) << c.what;
        EXPECT_EQ(WordAt(image, 1, 0), 0x7FFF) << c.what;
        EXPECT_EQ(WordAt(image, 0, 1), 0x1234) << c.what;
        EXPECT_EQ(WordAt(image, 1, 1), 0xFFFF) << c.what;
    }
}

TEST(PictureFile, SavedPicturesLoadBackAsTheSamePixels)
{
    struct Case
    {
        PixelLayout saved;
        PixelLayout loaded;
        bool rawWords; // the file keeps the stored words themselves
    } cases[] = {
        {PixelLayout::B8G8R8, PixelLayout::B8G8R8, true},      {PixelLayout::A8R8G8B8, PixelLayout::A8R8G8B8, true},
        {PixelLayout::X8R8G8B8, PixelLayout::B8G8R8, false},   {PixelLayout::R5G6B5, PixelLayout::B8G8R8, false},
        {PixelLayout::X1R5G5B5, PixelLayout::X1R5G5B5, true},  {PixelLayout::A1R5G5B5, PixelLayout::X1R5G5B5, true},
        {PixelLayout::A4R4G4B4, PixelLayout::A8R8G8B8, false}, {PixelLayout::Bc1, PixelLayout::B8G8R8, false},
        {PixelLayout::A8, PixelLayout::A8R8G8B8, false},
    };
    TempFolder folder;
    for (const Case& c : cases)
    {
        PixelImage image;
        ASSERT_TRUE(image.Allocate(5, 3, c.saved));
        // With an odd multiplier the values repeat only after 256 bytes, and the largest picture
        // here has 5 * 3 * 4 = 60, so a swapped or shifted byte shows up.
        for (size_t i = 0; i < image.Size(); ++i)
            image.Data()[i] = uint8_t(i * 37 + 11);
        std::string error;
        // Every case writes the same name, so a save must also replace the file left by the case
        // before.
        const std::string path = folder / "picture.tga";
        ASSERT_TRUE(SavePicture(image, path, error)) << error;
        PixelImage loaded;
        ASSERT_TRUE(LoadPicture(path, loaded, error)) << error;
        ASSERT_EQ(loaded.Layout(), c.loaded) << int(c.saved);
        ASSERT_EQ(loaded.Width(), 5);
        ASSERT_EQ(loaded.Height(), 3);
        // GetPixel gives a fixed alpha for X1R5G5B5 and would hide a lost top bit, so the stored
        // bytes are compared.
        if (c.rawWords)
        {
            EXPECT_EQ(Bytes(loaded.Data(), loaded.Data() + loaded.Size()),
                      Bytes(image.Data(), image.Data() + image.Size()))
                << int(c.saved);
        }
        // Colours match; alpha only where the loaded picture keeps it.
        const uint32_t mask = TraitsOf(c.loaded).hasAlpha ? 0xFFFFFFFF : 0xFFFFFF;
        // A saved A1R5G5B5 picture loads as X1R5G5B5, so its alpha is masked out here; the raw
        // comparison above has already covered that bit.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(loaded.GetPixel(x, y) & mask, image.GetPixel(x, y) & mask)
                    << int(c.saved) << " at " << x << "," << y;
    }
}

TEST(PictureFile, NamesEndingInBmpAreSavedAsWindowsBitmaps)
{
    // The game names its screenshots ".bmp". Odd widths need row padding.
    PixelImage image;
    ASSERT_TRUE(image.Allocate(5, 3, PixelLayout::R5G6B5));
    for (size_t i = 0; i < image.Size(); ++i)
        image.Data()[i] = uint8_t(i * 29 + 3);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(SavePicture(image, folder / "shot.BMP", error)) << error;
    std::ifstream file(folder / "shot.BMP", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // 14 + 40 bytes of headers, then three rows of 5 * 3 = 15 bytes, each padded to a multiple of
    // four, which is 16.
    ASSERT_EQ(bytes.size(), 54u + 3u * 16u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    PixelImage loaded;
    ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), loaded, error)) << error;
    ASSERT_EQ(loaded.Layout(), PixelLayout::B8G8R8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(loaded.GetPixel(x, y), image.GetPixel(x, y)) << x << "," << y;
}

TEST(PictureFile, DecodesPngBmpAndJpeg)
{
    const int w = 8, h = 8;
    std::vector<uint8_t> rgba, rgb, grey;
    for (int i = 0; i < w * h; ++i)
    {
        rgba.insert(rgba.end(), {uint8_t(i * 4), uint8_t(255 - i), uint8_t(i % 8 * 30), uint8_t(i * 3)});
        rgb.insert(rgb.end(), {uint8_t(i * 4), uint8_t(255 - i), uint8_t(i % 8 * 30)});
        grey.push_back(uint8_t(i * 4));
    }
    Bytes png, greyPng, bmp, jpeg;
    stbi_write_png_to_func(Collect, &png, w, h, 4, rgba.data(), w * 4);
    stbi_write_png_to_func(Collect, &greyPng, w, h, 1, grey.data(), w);
    stbi_write_bmp_to_func(Collect, &bmp, w, h, 3, rgb.data());
    // JPEG is lossy, so it gets a single flat colour that a small tolerance can cover.
    std::vector<uint8_t> flat(size_t(w * h * 3), 0);
    for (size_t i = 0; i < flat.size(); i += 3)
        flat[i] = 200, flat[i + 1] = 100, flat[i + 2] = 50;
    stbi_write_jpg_to_func(Collect, &jpeg, w, h, 3, flat.data(), 100);

    struct Case
    {
        const char* what;
        const Bytes& file;
        PixelLayout layout;
        // Gives the wanted ARGB value of pixel i, counted row by row. The grey case multiplies by
        // 0x010101 to repeat one byte in all three colours: 8 gives 0x080808.
        std::function<uint32_t(int)> expected;
        int tolerance;
    } cases[] = {
        {"png", png, PixelLayout::A8R8G8B8,
         [&](int i)
         { return uint32_t(rgba[4 * i + 3]) << 24 | rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2]; },
         0},
        {"grey png", greyPng, PixelLayout::B8G8R8, [&](int i) { return 0xFF000000u | grey[i] * 0x010101u; }, 0},
        {"bmp", bmp, PixelLayout::B8G8R8,
         [&](int i) { return 0xFF000000u | rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]; }, 0},
        {"jpeg", jpeg, PixelLayout::B8G8R8, [](int) { return 0xFFC86432u; }, 3},
    };
    for (const Case& c : cases)
    {
        PixelImage image;
        std::string error;
        ASSERT_TRUE(DecodePicture(c.file.data(), c.file.size(), image, error)) << c.what << ": " << error;
        EXPECT_EQ(image.Layout(), c.layout) << c.what;
        for (int i = 0; i < w * h; ++i)
        {
            uint32_t got = image.GetPixel(i % w, i / w), want = c.expected(i);
            // Compared channel by channel, since an error of 1 in red would be 65536 in the packed
            // value.
            for (int shift = 0; shift < 32; shift += 8)
                EXPECT_NEAR(int(got >> shift & 0xFF), int(want >> shift & 0xFF), c.tolerance)
                    << c.what << " pixel " << i;
        }
    }
}

TEST(PictureFile, BrokenOrOversizedPicturesFailWithAReason)
{
    std::vector<uint8_t> pixels(16 * 16 * 3, 90);
    Bytes png, bmp, jpeg;
    stbi_write_png_to_func(Collect, &png, 16, 16, 3, pixels.data(), 16 * 3);
    stbi_write_bmp_to_func(Collect, &bmp, 16, 16, 3, pixels.data());
    stbi_write_jpg_to_func(Collect, &jpeg, 16, 16, 3, pixels.data(), 90);
    // The PNG with its header claiming another size.
    auto withSize = [&](uint32_t w, uint32_t h)
    {
        // A PNG keeps its width at byte 16 and its height at byte 20, high byte first; 16000 is
        // written as 0x00, 0x00, 0x3E, 0x80.
        Bytes b = png;
        for (int k = 0; k < 4; ++k)
        {
            b[16 + k] = uint8_t(w >> (24 - 8 * k));
            b[20 + k] = uint8_t(h >> (24 - 8 * k));
        }
        return b;
    };
    // A JPEG whose Huffman table counts add up to more symbols (300) than a table holds.
    Bytes hugeTable = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x3F, 0x00, 0xFF, 0x2D};
    // The 16 counts are 0xFF, 0x2D and these 14 zeros: 255 + 45 = 300. The segment length 0x013F
    // is 319, or 2 length bytes + 1 table id + 16 counts + 300 symbols, so the segment is complete
    // and only the total is too high.
    hugeTable.resize(hugeTable.size() + 14, 0x00);
    hugeTable.resize(hugeTable.size() + 300, 0x01);
    hugeTable.insert(hugeTable.end(), {0xFF, 0xD9});
    struct Case
    {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"jpeg with an oversized Huffman table", hugeTable},
        {"the same after fill bytes", Bytes{0xFF, 0xFF} + hugeTable},
        {"noise", {0x13, 0x77, 0x00, 0x42, 0x99, 0x01, 0xFE, 0x10, 0x22}},
        {"truncated 16-bit tga", TgaHeader(2, 16, 4, 4, 0) + Bytes{1, 2, 3, 4, 5}},
        {"truncated run-length tga", TgaHeader(10, 16, 4, 4, 0) + Bytes{0x85, 1, 2, 0x03, 1}},
        {"16-bit tga of no size", TgaHeader(2, 16, 0, 4, 0)},
        {"16-bit tga too large", TgaHeader(2, 16, 65535, 65535, 0) + Bytes(64, 0)},
        {"truncated 24-bit tga", TgaHeader(2, 24, 64, 64, 0) + Bytes(100, 7)},
        {"tga cut inside its header", Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x1B, 0x11, 0x20, 16}},
        {"truncated png", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"truncated bmp", Bytes(bmp.begin(), bmp.end() - 10)},
        {"truncated jpeg", Bytes(jpeg.begin(), jpeg.end() - 40)},
        {"png too wide for the decoder", withSize(30000, 30000)},
        {"png too large for a bitmap", withSize(16000, 16000)},
    };
    // The short files promise more than they hold. A 4x4 picture at 16 bits needs 32 bytes and
    // gets 5; in the run-length file 0x85 repeats one word six times, then 0x03 announces four
    // words with a single byte left. The cut header has 17 of its 18 bytes.
    for (const Case& c : cases)
    {
        PixelImage image;
        ASSERT_TRUE(image.Allocate(2, 2, PixelLayout::B8G8R8));
        // Fresh for each case, so a message from an earlier one can't satisfy the check.
        std::string error;
        EXPECT_FALSE(DecodePicture(c.file.data(), c.file.size(), image, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(image.Width(), 2) << c.what << ": a failed decode leaves the image alone";
    }
}

TEST(PictureFile, FindsFilesWrittenInAnotherCaseOrWithBackslashes)
{
    TempFolder folder;
    // SavePicture creates no folders, as the end of this test shows, so this one is made first.
    std::filesystem::create_directories(folder / "Tiles");
    PixelImage image;
    ASSERT_TRUE(image.Allocate(3, 2, PixelLayout::B8G8R8));
    std::string error;
    ASSERT_TRUE(SavePicture(image, folder / "Tiles/Grass.tga", error)) << error;

    PixelImage loaded;
    EXPECT_TRUE(LoadPicture(folder / "tiles\\GRASS.TGA", loaded, error)) << error;
    EXPECT_EQ(loaded.Width(), 3);

    EXPECT_FALSE(LoadPicture(folder / "tiles/missing.tga", loaded, error));
    EXPECT_NE(error.find("missing.tga"), std::string::npos) << error;
    EXPECT_FALSE(SavePicture(image, folder / "no/such/folder.tga", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "no"));
}
