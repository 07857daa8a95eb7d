// The GPS and the camera drawn by the GL driver from the demo data set's pictures: the GPS
// picture at the top right with its arrow, and a photo that holds exactly the viewfinder
// window of the frame.
#include "../game_shell/TestHost.h"
#include "DemoDataFixture.h"
#include "DriverHarness.h"
#include "game/equipment/Gps.h"
#include "game/equipment/PhotoCamera.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/shell/GameApp.h"
#include "platform/os/FolderGuard.h"
#include "render/qSprite.h"
#include "terrain/qTerrainPatch.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
constexpr int kWidth = 640, kHeight = 480;

//! A 24-bit bottom-up picture file as 0xRRGGBB rows top first; empty when it is not one.
Frame ReadBmp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Frame picture;
    // Joins four bytes, lowest first, into one number. It does no bounds check, so it is called
    // only after the size test below has passed.
    auto word = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
    // A bitmap's two headers take 54 bytes together, and the bits per pixel are stored at byte 28.
    // The size is tested first so that the other reads stay inside the data.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[28] != 24)
        return picture;
    const int width = word(18), height = word(22), start = word(10);
    // Each stored row is padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded
    // up to 16, while 400 gives 1200 and needs no padding.
    const size_t rowBytes = static_cast<size_t>((width * 3 + 3) / 4 * 4);
    if (bytes.size() < static_cast<size_t>(start) + rowBytes * static_cast<size_t>(height))
        return picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The file stores the bottom row first, so for a height of 274 the top row, y = 0, is
            // read from stored row 273. Bytes come as blue, green, red, which the next line packs
            // as 0xRRGGBB.
            const size_t at = static_cast<size_t>(start) + rowBytes * static_cast<size_t>(height - 1 - y) + 3u * x;
            picture.pixels.push_back(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16);
        }
    return picture;
}

class ItemsGl : public DemoDataTest
{
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        std::filesystem::current_path(Root());
        ASSERT_TRUE(harness.Start()) << harness.Error();
        gGameApp = &app;
        app.device = harness.Device();
        app.LoadFonts();
        qTerrainPatch::terrain = nullptr;
        hunt = new HuntSession;
        gHuntSession = hunt;
        hunt->career.area = 0;
        // With every pack id at -1, Setup finds no carried item to make, and the tests bring their
        // own GPS and camera.
        std::fill(std::begin(hunt->career.packItems), std::end(hunt->career.packItems), -1);
        hunter = new Hunter;
        hunt->hunter = hunter;
        hunter->Setup(1000.0f);
        hunter->hudVisible = 1;
    }

    void TearDown() override
    {
        // The session's pointer is cleared before the hunter is deleted, so the session is never
        // destroyed while pointing at a dead hunter.
        hunt->hunter = nullptr;
        delete hunter;
        delete hunt;
        gHuntSession = nullptr;
        // The fonts are freed while the app still has its device, which is taken away only on the
        // next line.
        app.FreeFonts();
        app.device = nullptr;
        gGameApp = nullptr;
    }

    // Members are destroyed in reverse order, so the app goes before the host it was built with
    // and before the harness that supplied its device, and the folder guard goes last.
    FolderGuard folder;
    DriverHarness harness{kWidth, kHeight};
    TestHost host;
    GameApp app{host};
    HuntSession* hunt = nullptr;
    Hunter* hunter = nullptr;
};

TEST_F(ItemsGl, GpsPictureAndArrowAtTheTopRight)
{
    Gps gps;
    gps.Load(app.device);
    hunter->position = Vector3(0.0f, 3.0f, 0.0f);
    // Straight ahead along z: the arrow points up from (R + 191, 181) to (R + 191, 173).
    gps.marker = Vector3(0.0f, 0.0f, 300.0f);
    gps.pointMode = 1;
    qDevice* device = app.device;
    device->SetBackgroundColor(0xFF000000);
    device->BeginScene(1);
    gps.Render(device);
    const Frame frame = harness.Present();
    // The left edge of the GPS picture, 224 pixels in from the right: 416 on this 640-wide screen,
    // which puts the arrow's shaft at x = 607.
    const int r = kWidth - 224;
    EXPECT_TRUE(NearColor(frame.At(r + 20, 20), 0x2C4A30, 4)) << std::hex << frame.At(r + 20, 20);
    EXPECT_TRUE(NearColor(frame.At(r + 155, 135), 0xB8D8A0, 4)) << std::hex << frame.At(r + 155, 135);
    // The magenta margin is see-through.
    EXPECT_EQ(frame.At(r + 2, 2), 0x000000u);
    // Four pixels left of the picture, where only the black background should be.
    EXPECT_EQ(frame.At(r - 4, 20), 0x000000u);
    for (const auto& [x, y] : {std::pair{r + 191, 180}, {r + 191, 176}, {r + 190, 172}, {r + 192, 174}})
        EXPECT_TRUE(NearColor(frame.At(x, y), 0x00B200, 4)) << x - r << "," << y << " " << std::hex << frame.At(x, y);
    // Points just right of the shaft and just below its tail. The wide tolerance of 40 rejects
    // even a faint green, which bounds the arrow's size and direction.
    EXPECT_FALSE(NearColor(frame.At(r + 196, 181), 0x00B200, 40));
    EXPECT_FALSE(NearColor(frame.At(r + 191, 186), 0x00B200, 40));
}

TEST_F(ItemsGl, APhotoHoldsTheViewfinderWindowOfTheFrame)
{
    std::filesystem::create_directories("Pictures");
    PhotoCamera camera;
    camera.Load(app.device);
    hunt->SetActiveTool(&camera);
    qDevice* device = app.device;
    device->SetViewport(0, 0, kWidth, kHeight);
    device->SetBackgroundColor(0xFF000000);
    device->BeginScene(1);
    // Bands of colour across the whole screen, each 40 pixels tall, stand in for the view.
    qBitmap* back = device->GetBackBuffer();
    const uint32_t bands[] = {0xFFC03020, 0xFF20A040, 0xFF2040C0, 0xFFC0C020, 0xFF20C0C0, 0xFFC020C0};
    // Twelve bands use the six colours twice, so a photo taken some rows too high or too low
    // differs along the band edges. A sideways shift would pull in the dark surround instead.
    for (int y = 0; y < kHeight; y += 40)
        back->FillRect(0, y, kWidth, 40, bands[(y / 40) % 6]);
    camera.Render(device);
    // The key is sent after Render and before Present, while the finished view with its viewfinder
    // is in the back buffer.
    EXPECT_FALSE(camera.KeyDown(13));
    const Frame frame = harness.Present();
    EXPECT_STREQ(camera.fileName, "Pictures/wendrel0.bmp");
    const Frame photo = ReadBmp(camera.fileName);
    // ReadBmp gives back an unfilled picture when the file is absent or malformed, so the size is
    // asserted before any pixel is read.
    ASSERT_EQ(photo.width, 400);
    ASSERT_EQ(photo.height, 274);
    int differing = 0;
    // The window starts at (114, 102), so photo pixel (0, 0) is compared with that point of the
    // frame and the last one, (399, 273), with (513, 375).
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            differing += !NearColor(photo.At(x, y), frame.At(114 + x, 102 + y), 2);
    EXPECT_EQ(differing, 0);
    // Inside the window the view shows through; around it the viewfinder is dark.
    EXPECT_TRUE(NearColor(frame.At(200, 130), 0xC0C020, 4)) << std::hex << frame.At(200, 130);
    EXPECT_TRUE(NearColor(frame.At(50, 130), 0x000000, 4)) << std::hex << frame.At(50, 130);
    EXPECT_TRUE(NearColor(frame.At(300, 420), 0x000000, 4)) << std::hex << frame.At(300, 420);
    // The camera is a local, so the session has to let go of it before the test body ends.
    hunt->SetActiveTool(nullptr);
}
} // namespace
