// The driver's bitmaps and textures through the interface, on a real window: what they
// show when drawn, what they read back, the back buffer and the reference counts.
#include "DriverHarness.h"
#include "renderer_bitmap/ColourCompare.h"
#include "renderer_bitmap/TempFolder.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kWidth = 64;
constexpr int kHeight = 48;

class DriverBitmap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness.Start()) << harness.Error();
        device = harness.Device();
        device->SetBackgroundColor(0xFF000000);
    }

    // A new bitmap (or texture) holding w x h pixels of the colour function, in format 2.
    qBitmap* MakeArgb(int w, int h, const std::function<uint32_t(int, int)>& colour, bool texture = false)
    {
        qBitmap* bitmap = nullptr;
        texture ? device->CreateTexture(&bitmap) : device->CreateBitmap(&bitmap);
        EXPECT_GE(bitmap->Create("made", w, h, kFormatARGB32, kBitmapNoMipMaps), 0) << bitmap->GetErrorString(0);
        auto* pixels = static_cast<uint8_t*>(bitmap->Lock(2));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                uint32_t c = colour(x, y);
                std::memcpy(pixels + y * bitmap->GetPitch() + 4 * x, &c, 4);
            }
        bitmap->Unlock();
        return bitmap;
    }

    // The colour of pixel (x, y) of a format-2 bitmap.
    static uint32_t Argb(qBitmap* bitmap, int x, int y)
    {
        const auto* pixels = static_cast<const uint8_t*>(bitmap->Lock(2));
        uint32_t c = 0;
        std::memcpy(&c, pixels + y * bitmap->GetPitch() + 4 * x, 4);
        bitmap->Unlock();
        return c;
    }

    // Draws the texture on the quad (x0, y0) - (x1, y1) of the window, texture coordinates
    // running from 0 to uvEnd across it.
    void DrawTexture(qBitmap* texture, float x0, float y0, float x1, float y1, float uvEnd = 1)
    {
        qMaterial material;
        material.texture = texture;
        material.lighting = 0;
        ScreenVertex v[4];
        const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, uvEnd, 0}, {x1, y1, uvEnd, uvEnd}, {x0, y1, 0, uvEnd}};
        for (int i = 0; i < 4; ++i)
        {
            v[i].x = corners[i][0];
            v[i].y = corners[i][1];
            v[i].z = 0.5f;
            v[i].rhw = 1.0f;
            v[i].color = 0xFFFFFFFF;
            v[i].u = corners[i][2];
            v[i].v = corners[i][3];
        }
        static constexpr VertexFormat format = ScreenVertexFormat();
        device->DrawIndexed(kTriangleFan, v, 4, &format, nullptr, 0, &material);
    }

    DriverHarness harness{kWidth, kHeight};
    qDevice* device = nullptr;
    TempFolder folder;
};

// Four quadrants of one colour each.
uint32_t Quadrants(int x, int y)
{
    const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    return colours[(y >= 4) * 2 + (x >= 4)];
}

// Colours with alpha changing a little from pixel to pixel, as block compression expects of a picture.
uint32_t Smooth(int x, int y)
{
    return uint32_t(255 - 16 * y) << 24 | uint32_t(40 + 8 * x) << 16 | uint32_t(200 - 6 * y) << 8 |
           uint32_t(90 + 4 * x);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

} // namespace

TEST_F(DriverBitmap, LoadedPictureDrawnOnAQuadShowsItsTexels)
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            uint32_t c = Quadrants(x, y);
            rgb.insert(rgb.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
    struct Case
    {
        const char* file;
        int tolerance;
    } cases[] = {{"quadrants.png", 0}, {"quadrants.tga", 0}, {"quadrants.bmp", 0}, {"quadrants.jpg", 40}};
    stbi_write_png((folder / "quadrants.png").c_str(), 8, 8, 3, rgb.data(), 24);
    stbi_write_tga((folder / "quadrants.tga").c_str(), 8, 8, 3, rgb.data());
    stbi_write_bmp((folder / "quadrants.bmp").c_str(), 8, 8, 3, rgb.data());
    stbi_write_jpg((folder / "quadrants.jpg").c_str(), 8, 8, 3, rgb.data(), 100);
    for (const Case& c : cases)
    {
        qBitmap* texture = nullptr;
        device->CreateTexture(&texture);
        const std::string path = folder / c.file;
        ASSERT_GE(texture->Load(path.c_str(), 0, kBitmapNoMipMaps), 0) << c.file << ": " << texture->GetErrorString(0);
        EXPECT_EQ(texture->GetWidth(), 8);
        EXPECT_EQ(texture->GetHeight(), 8);
        EXPECT_EQ(texture->GetFormat(), kFormatRGB24);
        EXPECT_STREQ(texture->GetName(), path.c_str());
        device->BeginScene(1);
        DrawTexture(texture, 16, 8, 24, 16); // one pixel a texel
        Frame frame = harness.Present();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_LE(WorstChannelError(frame.At(16 + x, 8 + y), Quadrants(x, y) & 0xFFFFFF), c.tolerance)
                    << c.file << " texel " << x << "," << y;
        texture->Release();
    }
}

TEST_F(DriverBitmap, EveryFormatConvertsReadsBackAndDraws)
{
    struct Case
    {
        int32_t format;
        int tolerance;   // largest channel error of colour and alpha
        bool hasAlpha;   // the flags say so
        bool keepsAlpha; // alpha reads back; else it reads opaque (one bit of alpha keeps these opaque)
    } cases[] = {
        {kFormatRGB24, 0, false, false},  {kFormatARGB32, 0, true, true},     {kFormatXRGB32, 0, false, false},
        {kFormatRGB565, 4, false, false}, {kFormatXRGB1555, 4, false, false}, {kFormatARGB1555, 4, true, false},
        {kFormatARGB4444, 8, true, true}, {kFormatBC1, 24, false, false},     {kFormatBC2, 24, true, true},
        {kFormatBC3, 24, true, true},
    };
    qBitmap* source = MakeArgb(8, 8, Smooth);
    for (const Case& c : cases)
    {
        qBitmap* texture = nullptr;
        device->CreateTexture(&texture);
        ASSERT_GE(texture->CreateFromBitmap("converted", source, c.format, kBitmapNoMipMaps), 0)
            << c.format << ": " << texture->GetErrorString(0);
        EXPECT_EQ(texture->GetFormat(), c.format);
        EXPECT_EQ((texture->GetFlags() & kBitmapHasAlpha) != 0, c.hasAlpha) << c.format;

        // Read back: copied into a 32-bit bitmap, converting.
        qBitmap* back = MakeArgb(8, 8, [](int, int) { return 0u; });
        texture->CopyTo(0, 0, back);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                uint32_t expected = c.keepsAlpha ? Smooth(x, y) : Smooth(x, y) | 0xFF000000u;
                EXPECT_LE(WorstChannelError(Argb(back, x, y), expected), c.tolerance)
                    << c.format << " at " << x << "," << y;
            }
        back->Release();

        // Drawn: the texture as OpenGL got it (no blending, so only the colour shows).
        device->BeginScene(1);
        DrawTexture(texture, 8, 8, 16, 16);
        Frame frame = harness.Present();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_LE(WorstChannelError(frame.At(8 + x, 8 + y), Smooth(x, y) & 0xFFFFFF), c.tolerance)
                    << c.format << " drawn at " << x << "," << y;
        texture->Release();
    }

    // Alpha only: the colour reads white.
    qBitmap* alpha = nullptr;
    device->CreateTexture(&alpha);
    ASSERT_GE(alpha->CreateFromBitmap("alpha", source, kFormatA8, kBitmapNoMipMaps), 0);
    EXPECT_EQ(alpha->GetBytesPerPixel(), 1);
    EXPECT_EQ(static_cast<const uint8_t*>(alpha->Lock(2))[0], Smooth(0, 0) >> 24);
    alpha->Unlock();
    device->BeginScene(1);
    DrawTexture(alpha, 8, 8, 16, 16);
    EXPECT_EQ(harness.Present().At(10, 10), 0xFFFFFFu);
    alpha->Release();
    source->Release();
}

TEST_F(DriverBitmap, LockGivesRowsOfThePitchAndBlocksOfHalfAByteATexel)
{
    struct Case
    {
        int32_t format;
        int bytesPerPixel;
        int pitch; // of a 10-pixel-wide bitmap
    } cases[] = {{kFormatRGB24, 3, 30}, {kFormatARGB32, 4, 40}, {kFormatRGB565, 2, 20}, {kFormatBC1, 0, 24}};
    for (const Case& c : cases)
    {
        qBitmap* bitmap = nullptr;
        device->CreateBitmap(&bitmap);
        ASSERT_GE(bitmap->Create("locked", 10, 6, c.format, 0), 0);
        EXPECT_EQ(bitmap->GetBytesPerPixel(), c.bytesPerPixel) << c.format;
        EXPECT_EQ(bitmap->GetPitch(), c.pitch) << c.format;
        EXPECT_NE(bitmap->Lock(2), nullptr);
        bitmap->Unlock();
        bitmap->Release();
    }
}

TEST_F(DriverBitmap, MipLevelsFollowTheFlagsAndMinifiedTexturesAverage)
{
    // One-pixel black and white checks, drawn at a quarter of their size: with mip levels
    // each pixel shows their mean.
    auto checks = [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; };
    for (int32_t format : {kFormatARGB32, kFormatBC1})
    {
        qBitmap* texture = nullptr;
        device->CreateTexture(&texture);
        qBitmap* source = MakeArgb(32, 32, checks);
        ASSERT_GE(texture->CreateFromBitmap("checks", source, format, 0), 0);
        source->Release();
        EXPECT_TRUE(texture->HasMipMaps());
        device->BeginScene(1);
        DrawTexture(texture, 0, 0, 8, 8);
        Frame frame = harness.Present();
        EXPECT_LE(WorstChannelError(frame.At(4, 4), 0x808080), 24) << format;

        // The effects' way to drop the mip levels.
        texture->SetFlags(texture->GetFlags() | kBitmapNoMipMaps);
        ASSERT_GE(texture->Reformat(texture->GetFormat()), 0);
        EXPECT_FALSE(texture->HasMipMaps());
        EXPECT_TRUE(texture->GetFlags() & kBitmapNoMipMaps);
        texture->Release();
    }
    qBitmap* bitmap = MakeArgb(4, 4, checks);
    EXPECT_FALSE(bitmap->HasMipMaps()); // off-screen images have none
    EXPECT_TRUE(bitmap->GetFlags() & kBitmapHasAlpha);
    ASSERT_GE(bitmap->Reformat(kFormatRGB565), 0);
    EXPECT_FALSE(bitmap->GetFlags() & kBitmapHasAlpha);
    bitmap->Release();
}

TEST_F(DriverBitmap, SharedTextureSurvivesTheFirstRelease)
{
    qBitmap* texture = MakeArgb(8, 8, Quadrants, true);
    // Two holders, as materials sharing a texture by name have.
    EXPECT_EQ(texture->AddRef(), texture);
    texture->Release();
    device->BeginScene(1);
    DrawTexture(texture, 0, 0, 8, 8);
    Frame frame = harness.Present();
    EXPECT_EQ(frame.At(1, 1), 0xFF0000u);
    EXPECT_EQ(frame.At(6, 6), 0xFFFFFFu);
    // The last holder frees it (the leak checker fails the test otherwise).
    texture->Release();
}

TEST_F(DriverBitmap, ChangedPixelsReachTheTextureOnTheNextDraw)
{
    // Texture animation copies each new frame into one texture.
    qBitmap* texture = MakeArgb(
        8, 8, [](int, int) { return 0xFFFF0000u; }, true);
    device->BeginScene(1);
    DrawTexture(texture, 0, 0, 8, 8);
    EXPECT_EQ(harness.Present().At(4, 4), 0xFF0000u);
    qBitmap* next = MakeArgb(8, 8, [](int, int) { return 0xFF00FF00u; });
    next->CopyTo(0, 0, texture);
    device->BeginScene(1);
    DrawTexture(texture, 0, 0, 8, 8);
    EXPECT_EQ(harness.Present().At(4, 4), 0x00FF00u);
    auto* pixels = static_cast<uint32_t*>(texture->Lock(2));
    pixels[4 * 8 + 4] = 0xFF0000FF;
    texture->Unlock();
    device->BeginScene(1);
    DrawTexture(texture, 0, 0, 8, 8);
    EXPECT_EQ(harness.Present().At(4, 4), 0x0000FFu);
    next->Release();
    texture->Release();
}

TEST_F(DriverBitmap, TileFlagsStopTheTextureRepeatingAcrossOrAlong)
{
    // Top half red | blue, bottom half green | white; drawn with coordinates 0..2, so it
    // repeats once each way unless the flags keep it to one copy across (16) or along (32).
    qBitmap* texture = MakeArgb(
        8, 8,
        [](int x, int y) { return y < 4 ? (x < 4 ? 0xFFFF0000u : 0xFF0000FFu) : (x < 4 ? 0xFF00FF00u : 0xFFFFFFFFu); },
        true);
    struct Case
    {
        int32_t flags;
        uint32_t across; // a quarter into the second copy across, top rows
        uint32_t along;  // a quarter into the second copy down, left columns
    } cases[] = {
        {0, 0xFF0000, 0xFF0000},
        {kBitmapOneColumn, 0x0000FF, 0xFF0000},
        {kBitmapOneRow, 0xFF0000, 0x00FF00},
        {kBitmapOneColumn | kBitmapOneRow, 0x0000FF, 0x00FF00},
    };
    for (const Case& c : cases)
    {
        texture->SetFlags(c.flags | kBitmapNoMipMaps);
        device->BeginScene(1);
        DrawTexture(texture, 0, 0, 32, 32, 2);
        Frame frame = harness.Present();
        EXPECT_EQ(frame.At(20, 2), c.across) << c.flags;
        EXPECT_EQ(frame.At(2, 20), c.along) << c.flags;
    }
    texture->Release();
}

TEST_F(DriverBitmap, BrokenPicturesAndBadRequestsFailWithAText)
{
    WriteFile(folder / "truncated.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
    WriteFile(folder / "noise.tga", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    WriteFile(folder / "huge.tga", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 32, 0});
    stbi_write_png((folder / "good.png").c_str(), 1, 1, 3, "\x10\x20\x30", 3);
    struct Case
    {
        const char* what;
        std::function<int32_t(qBitmap*)> call;
    } cases[] = {
        {"missing file", [&](qBitmap* b) { return b->Load((folder / "missing.tga").c_str(), 0, 0); }},
        {"truncated file", [&](qBitmap* b) { return b->Load((folder / "truncated.png").c_str(), 0, 0); }},
        {"corrupt file", [&](qBitmap* b) { return b->Load((folder / "noise.tga").c_str(), 0, 0); }},
        {"too large a picture", [&](qBitmap* b) { return b->Load((folder / "huge.tga").c_str(), 0, 0); }},
        {"unknown format", [&](qBitmap* b) { return b->Load((folder / "good.png").c_str(), 99, 0); }},
        {"no path", [&](qBitmap* b) { return b->Load(nullptr, 0, 0); }},
        {"too large to allocate", [](qBitmap* b) { return b->Create("big", 100000, 100000, kFormatRGB24, 0); }},
        {"no size", [](qBitmap* b) { return b->Create("empty", 0, 16, kFormatRGB24, 0); }},
        {"unknown create format", [](qBitmap* b) { return b->Create("odd", 4, 4, 7, 0); }},
        {"no source", [](qBitmap* b) { return b->CreateFromBitmap("copy", nullptr, kFormatRGB24, 0); }},
        {"reformat without pixels", [](qBitmap* b) { return b->Reformat(kFormatRGB24); }},
    };
    for (const Case& c : cases)
    {
        qBitmap* bitmap = nullptr;
        device->CreateTexture(&bitmap);
        EXPECT_LT(c.call(bitmap), 0) << c.what;
        EXPECT_STRNE(bitmap->GetErrorString(0), "") << c.what;
        EXPECT_EQ(bitmap->Lock(2), nullptr) << c.what;
        bitmap->Release();
    }
    // A failure leaves a loaded picture as it was.
    qBitmap* bitmap = nullptr;
    device->CreateBitmap(&bitmap);
    ASSERT_GE(bitmap->Load((folder / "good.png").c_str(), 0, 0), 0);
    EXPECT_LT(bitmap->Load((folder / "noise.tga").c_str(), 0, 0), 0);
    EXPECT_EQ(bitmap->GetWidth(), 1);
    EXPECT_LT(bitmap->Reformat(99), 0);
    EXPECT_EQ(bitmap->GetFormat(), kFormatRGB24);
    bitmap->Release();
}

TEST_F(DriverBitmap, AnswersWhichTextureFormatsItSupports)
{
    for (int32_t format : {kFormatRGB24, kFormatARGB32, kFormatRGB565, kFormatARGB4444, kFormatBC1})
        EXPECT_TRUE(device->SupportsTextureFormat(format)) << format;
    for (int32_t format : {0, 6, 9, 99, -1})
        EXPECT_FALSE(device->SupportsTextureFormat(format)) << format;
    device->SetTexture(nullptr, 0);
    device->SetTexture(nullptr, 1);
}

TEST_F(DriverBitmap, BackBufferSavedAsTgaLoadsBackAsTheFramePixels)
{
    qBitmap* back = device->GetBackBuffer();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWidth(), kWidth);
    EXPECT_EQ(back->GetHeight(), kHeight);
    EXPECT_EQ(back->GetFormat(), kFormatRGB24);
    device->BeginScene(1);
    TestDraw::ScreenQuad(device, 5, 5, 30, 20, 0.5f, 0xFF20C040);
    TestDraw::ScreenQuad(device, 25, 15, 60, 40, 0.5f, 0xFFE0A010);
    const std::string during = folder / "during.tga", after = folder / "after.tga";
    ASSERT_GE(back->SaveTGA(during.c_str()), 0) << back->GetErrorString(0);
    Frame frame = harness.Present();
    // Between frames the back buffer still holds the frame just shown.
    ASSERT_GE(back->SaveTGA(after.c_str()), 0) << back->GetErrorString(0);
    for (const std::string& path : {during, after})
    {
        qBitmap* loaded = nullptr;
        device->CreateBitmap(&loaded);
        ASSERT_GE(loaded->Load(path.c_str(), 0, 0), 0) << loaded->GetErrorString(0);
        ASSERT_EQ(loaded->GetWidth(), kWidth);
        ASSERT_EQ(loaded->GetHeight(), kHeight);
        ASSERT_EQ(loaded->GetFormat(), kFormatRGB24);
        const auto* pixels = static_cast<const uint8_t*>(loaded->Lock(2));
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const uint8_t* p = pixels + y * loaded->GetPitch() + 3 * x;
                differing += (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) != frame.At(x, y);
            }
        EXPECT_EQ(differing, 0) << path;
        loaded->Unlock();
        loaded->Release();
    }
    // Locked between frames, the back buffer's pixels are the frame's too.
    const auto* locked = static_cast<const uint8_t*>(back->Lock(2));
    ASSERT_NE(locked, nullptr);
    const uint8_t* p = locked + 10 * back->GetPitch() + 3 * 10;
    EXPECT_EQ(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0], frame.At(10, 10));
    back->Unlock();
    // Releasing the back buffer does not free it: the device keeps it.
    back->Release();
    EXPECT_EQ(device->GetBackBuffer()->GetWidth(), kWidth);
}

TEST_F(DriverBitmap, TheFirstReadOfTheBackBufferBetweenFramesIsTheFrameShown)
{
    // Two frames of different pictures; the back buffer is asked for only after both.
    const uint32_t backgrounds[2] = {0xFF0000FF, 0xFF00FF00};
    Frame frame;
    for (int i = 0; i < 2; ++i)
    {
        device->SetBackgroundColor(backgrounds[i]);
        device->BeginScene(1);
        TestDraw::ScreenQuad(device, 5.0f + 20 * i, 5, 30.0f + 20 * i, 20, 0.5f, 0xFFE0A010);
        frame = harness.Present();
    }
    // The window changes size before anybody asks: the window system's buffer then no
    // longer holds the frame, if it ever did.
    harness.Window().Resize(kWidth * 2, kHeight * 2);
    qBitmap* back = device->GetBackBuffer();
    ASSERT_EQ(back->GetWidth(), kWidth);
    ASSERT_EQ(back->GetHeight(), kHeight);
    const auto* locked = static_cast<const uint8_t*>(back->Lock(2));
    ASSERT_NE(locked, nullptr);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const uint8_t* p = locked + y * back->GetPitch() + 3 * x;
            differing += (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) != frame.At(x, y);
        }
    back->Unlock();
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(frame.Count(0x00FF00), kWidth * kHeight - 25 * 15);
}

TEST_F(DriverBitmap, BlitsIntoTheBackBufferShowInTheFrame)
{
    qBitmap* picture = MakeArgb(8, 8, Quadrants);
    device->BeginScene(1);
    qBitmap* back = device->GetBackBuffer();
#if defined(TESK_DRIVER_1_31)
    // Rectangles as (left, top, right, bottom): the whole picture at (10, 10), and its top
    // left quadrant doubled at (30, 10).
    const float whole[4] = {0, 0, 8, 8}, at[4] = {10, 10, 18, 18};
    const float quarter[4] = {0, 0, 4, 4}, doubled[4] = {30, 10, 38, 18};
#else
    // Rectangles as (left, top, width, height).
    const float whole[4] = {0, 0, 8, 8}, at[4] = {10, 10, 8, 8};
    const float quarter[4] = {0, 0, 4, 4}, doubled[4] = {30, 10, 8, 8};
#endif
#if defined(TESK_DRIVER_1_31)
    picture->Blit(whole, at, back);
    picture->Blit(quarter, doubled, back);
#else
    picture->BlitRect(whole, at, back);
    picture->BlitRect(quarter, doubled, back);
#endif
    picture->CopyTo(50, 40, back); // partly off the frame
    Frame frame = harness.Present();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            EXPECT_EQ(frame.At(10 + x, 10 + y), Quadrants(x, y) & 0xFFFFFF) << x << "," << y;
            EXPECT_EQ(frame.At(30 + x, 10 + y), 0xFF0000u) << x << "," << y;
            if (50 + x < kWidth && 40 + y < kHeight)
            {
                EXPECT_EQ(frame.At(50 + x, 40 + y), Quadrants(x, y) & 0xFFFFFF) << x << "," << y;
            }
        }
    EXPECT_EQ(frame.Count(0x000000), kWidth * kHeight - 64 - 64 - 8 * 8);
    picture->Release();
}

#if defined(TESK_DRIVER_1_281)
TEST_F(DriverBitmap, ColourKeyedBlitSkipsTheKeyColour)
{
    // As the game does it: a picture converted to the screen's format, keyed on magenta.
    qBitmap* picture = MakeArgb(4, 4, [](int x, int) { return x < 2 ? 0xFFFF00FFu : 0xFF00FF00u; });
    qBitmap* back = device->GetBackBuffer();
    ASSERT_GE(picture->Reformat(back->GetFormat()), 0);
    picture->SetColorKey(0xFFFF00FF);
    device->SetBackgroundColor(0xFF0000FF);
    device->BeginScene(1);
    picture->Blit(10, 10, back);
    const float whole[4] = {0, 0, 4, 4}, doubled[4] = {20, 10, 8, 8};
    picture->BlitRect(whole, doubled, back);
    Frame frame = harness.Present();
    EXPECT_EQ(frame.Count(0x00FF00, 10, 10, 14, 14), 8);
    EXPECT_EQ(frame.Count(0x0000FF, 10, 10, 12, 14), 8);
    EXPECT_EQ(frame.Count(0x00FF00, 24, 10, 28, 18), 32);
    EXPECT_EQ(frame.Count(0x0000FF, 20, 10, 24, 18), 32);
    EXPECT_EQ(frame.Count(0xFF00FF), 0);
    picture->Release();
}

TEST_F(DriverBitmap, FillsAndLinesOnTheBackBufferShowInTheFrame)
{
    device->BeginScene(1);
    qBitmap* back = device->GetBackBuffer();
    back->FillRect(4, 6, 10, 3, 0xFFFF0000);
    back->FillRect(60, 44, 100, 100, 0xFF00FF00); // clipped to the frame
    back->DrawLine(20, 30, 40, 30, 0xFF0000FF);
    back->DrawLine(50, 2, 50, 12, 0xFFFFFFFF);
    Frame frame = harness.Present();
    EXPECT_EQ(frame.Count(0xFF0000), 30);
    EXPECT_EQ(frame.Count(0xFF0000, 4, 6, 14, 9), 30);
    EXPECT_EQ(frame.Count(0x00FF00, 60, 44, kWidth, kHeight), 16);
    EXPECT_EQ(frame.Count(0x0000FF, 20, 30, 41, 31), 21);
    EXPECT_EQ(frame.Count(0xFFFFFF, 50, 2, 51, 13), 11);
}
#endif
