// The hunter's HUD drawn by the GL driver from the demo data set's pictures and fonts: the
// compass and its needle, the stealth picture and the life bar, the quick-slot frames, the
// clock, and the open pack's cash and penalty line; the GPS picture with its arrow at the
// top right, the area map's picture and flags on its panel, and a photo that holds exactly
// the camera's viewfinder window of the frame.
#include "../game_shell/TestHost.h"
#include "DemoDataFixture.h"
#include "DriverHarness.h"
#include "game/equipment/AreaMap.h"
#include "game/equipment/Gps.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/PhotoCamera.h"
#include "game/equipment/Radio.h"
#include "game/equipment/SleepPanel.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/shell/GameApp.h"
#include "platform/os/FolderGuard.h"
#include "render/qSprite.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
constexpr int kWidth = 640, kHeight = 480;
constexpr float kPi = 3.14159265f;

bool Red(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) > 0x90 && ((rgb >> 8) & 0xFF) < 0x50 && (rgb & 0xFF) < 0x50;
}

//! The pack text's colour (0.96, 1.0, 0.62) against the dark panel.
bool Yellowish(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) > 0x70 && ((rgb >> 8) & 0xFF) > 0x70;
}

//! A 24-bit bottom-up picture file as 0xRRGGBB rows top first; empty when it is not one.
Frame ReadBmp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Frame picture;
    auto word = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[28] != 24)
        return picture;
    const int width = word(18), height = word(22), start = word(10);
    const size_t rowBytes = static_cast<size_t>((width * 3 + 3) / 4 * 4);
    if (bytes.size() < static_cast<size_t>(start) + rowBytes * static_cast<size_t>(height))
        return picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t at = static_cast<size_t>(start) + rowBytes * static_cast<size_t>(height - 1 - y) + 3u * x;
            picture.pixels.push_back(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16);
        }
    return picture;
}

//! An uncompressed 24- or 32-bit TGA file as 0xRRGGBB rows top first; empty when it is not one.
Frame ReadTga(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Frame picture;
    if (bytes.size() < 18 || bytes[2] != 2 || (bytes[16] != 24 && bytes[16] != 32))
        return picture;
    const int width = bytes[12] | bytes[13] << 8, height = bytes[14] | bytes[15] << 8, step = bytes[16] / 8;
    const size_t start = 18u + bytes[0];
    if (bytes.size() < start + static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(step))
        return picture;
    const bool topFirst = (bytes[17] & 0x20) != 0;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t row = static_cast<size_t>(topFirst ? y : height - 1 - y);
            const size_t at = start + (row * static_cast<size_t>(width) + static_cast<size_t>(x)) * step;
            picture.pixels.push_back(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16);
        }
    return picture;
}

class HunterHudGl : public DemoDataTest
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
        hunt->packPicture = new qSprite(app.device, "GameData/IntFace/openpack.tga");
        hunt->career.area = 0;
        std::fill(std::begin(hunt->career.packItems), std::end(hunt->career.packItems), -1);
        hunter = new Hunter;
        hunt->hunter = hunter;
        hunter->Setup(1000.0f);
        hunter->hudVisible = 1;
        hunter->life = 100.0f;
    }

    void TearDown() override
    {
        hunt->hunter = nullptr;
        delete hunter;
        delete hunt;
        gHuntSession = nullptr;
        app.FreeFonts();
        app.device = nullptr;
        gGameApp = nullptr;
    }

    //! One frame of the HUD alone on black.
    Frame Draw()
    {
        qDevice* device = app.device;
        device->SetBackgroundColor(0xFF000000);
        device->BeginScene(1);
        device->SetOverlayState(false);
        hunter->DrawHud(device);
        device->SetOverlayState(true);
        return harness.Present();
    }

    //! The window's pixels of a rectangle.
    static std::vector<uint32_t> Area(const Frame& frame, int x, int y, int width, int height)
    {
        std::vector<uint32_t> pixels;
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
                pixels.push_back(frame.At(column, row));
        return pixels;
    }

    FolderGuard folder;
    DriverHarness harness{kWidth, kHeight};
    TestHost host;
    GameApp app{host};
    HuntSession* hunt = nullptr;
    Hunter* hunter = nullptr;
};

TEST_F(HunterHudGl, CompassNeedleTurnsWithTheHeading)
{
    // The compass at (2, 2); its ring's top at (34, 5); the needle from the centre (33, 34)
    // 20 pixels towards north.
    const struct
    {
        float heading;
        int x, y;
    } tips[] = {{0, 33, 18}, {kPi / 2, 17, 34}, {kPi, 33, 50}, {3 * kPi / 2, 49, 34}};
    for (const auto& tip : tips)
    {
        hunter->SetAngles(0, tip.heading, 0);
        hunter->compassOrientation = hunter->orientation;
        const Frame frame = Draw();
        EXPECT_TRUE(NearColor(frame.At(34, 5), 0xB0A070, 8)) << std::hex << frame.At(34, 5);
        EXPECT_TRUE(Red(frame.At(tip.x, tip.y))) << tip.heading << " " << std::hex << frame.At(tip.x, tip.y);
        for (const auto& other : tips)
            if (other.heading != tip.heading)
                EXPECT_FALSE(Red(frame.At(other.x, other.y))) << tip.heading << " at " << other.heading;
    }
}

TEST_F(HunterHudGl, WindFlagWavesAtTheTopRightButNotOnTheRifleRange)
{
    // Lit white, as the sun lights it in a hunt; placed by the camera's update.
    app.device->SetAmbientColor(0xFFFFFFFF);
    app.frameSeconds = 0.016f;
    hunter->UpdateTree(0.016f);
    auto flag = [&]()
    {
        const Frame frame = Draw();
        PixelBox box;
        for (int y = 0; y < kHeight / 2; ++y)
            for (int x = kWidth / 2; x < kWidth; ++x)
                if (Red(frame.At(x, y)))
                {
                    box.x0 = std::min(box.x0, x);
                    box.y0 = std::min(box.y0, y);
                    box.x1 = std::max(box.x1, x);
                    box.y1 = std::max(box.y1, y);
                    ++box.pixels;
                }
        return box;
    };
    const PixelBox shown = flag();
    ASSERT_FALSE(shown.Empty());
    EXPECT_GT(shown.x0, kWidth - 80);
    EXPECT_LT(shown.y1, 80);
    hunt->career.area = -2;
    EXPECT_TRUE(flag().Empty());
}

TEST_F(HunterHudGl, StealthByScentAndNoiseAndTheLifeBar)
{
    // The bottom of each stealth picture's bar, in its level's colour; the picture stands at
    // the centre column's left (0 at 640 wide), at the height of the bar.
    const struct
    {
        float scent, noise;
        uint32_t colour;
    } levels[] = {{10, 9, 0x30C030},     {10, 10, 0x90D020}, {30, 9.5f, 0x90D020},
                  {40, 0, 0xE0D020},     {30, 29, 0xE0D020}, {50, 10, 0xE08020},
                  {50, 29.5f, 0xE08020}, {40, 40, 0xE03020}, {200, 0, 0xE03020}};
    for (const auto& level : levels)
    {
        hunter->scent = level.scent;
        hunter->noise = level.noise;
        const Frame frame = Draw();
        EXPECT_TRUE(NearColor(frame.At(40, kHeight - 64 + 50), level.colour, 8))
            << level.scent + level.noise << " " << std::hex << frame.At(40, kHeight - 64 + 50);
    }
    // The life bar: 3 pixels wide at x 14..17, up from y + 45 by life x 0.33.
    for (const float life : {100.0f, 60.0f, 30.0f})
    {
        hunter->life = life;
        hunter->scent = hunter->noise = 0;
        const Frame frame = Draw();
        int red = 0;
        for (int y = kHeight - 64; y < kHeight - 64 + 45; ++y)
            red += Red(frame.At(15, y)) ? 1 : 0;
        EXPECT_NEAR(red, life * 0.33f, 1.01f) << life;
        EXPECT_FALSE(Red(frame.At(13, kHeight - 64 + 40)));
        EXPECT_FALSE(Red(frame.At(18, kHeight - 64 + 40)));
    }
}

TEST_F(HunterHudGl, QuickSlotFramesAndTheClock)
{
    const Frame frame = Draw();
    // The frames' left rims at 64 (i + 1), their inside darker.
    for (int i = 0; i < Hunter::kQuickSlots; ++i)
    {
        EXPECT_TRUE(NearColor(frame.At(64 * (i + 1), kHeight - 30), 0xB0A070, 8)) << i;
        EXPECT_FALSE(NearColor(frame.At(64 * (i + 1) + 20, kHeight - 30), 0xB0A070, 8)) << i;
    }
    // The weekday at the right of the centre column above the bar, AM or PM beside it, the
    // digits from +71: pictures and digits follow the hour count.
    const int x = 640 - 112, y = kHeight - 64 - 16;
    auto clock = [&](int32_t hour, int32_t minute)
    {
        hunt->hour = hour;
        hunt->minute = minute;
        const Frame shown = Draw();
        struct
        {
            std::vector<uint32_t> day, half, hours, minutes;
        } parts{Area(shown, x, y, 48, 16), Area(shown, x + 48, y, 20, 16), Area(shown, x + 71, y, 14, 16),
                Area(shown, x + 90, y, 20, 16)};
        return parts;
    };
    const auto monday7 = clock(7, 1), monday19 = clock(19, 1), monday8 = clock(8, 2);
    const auto tuesday7 = clock(31, 1), monday23 = clock(23, 1);
    EXPECT_EQ(monday7.day, monday19.day);
    EXPECT_NE(monday7.day, tuesday7.day);
    // 23:00 already shows the next day, as the rules' day of week does.
    EXPECT_EQ(monday23.day, tuesday7.day);
    EXPECT_NE(monday7.half, monday19.half);
    EXPECT_EQ(monday7.half, monday8.half);
    // 7 and 19 both show " 8", 8 shows " 9".
    EXPECT_EQ(monday7.hours, monday19.hours);
    EXPECT_NE(monday7.hours, monday8.hours);
    EXPECT_EQ(monday7.minutes, tuesday7.minutes);
    EXPECT_NE(monday7.minutes, monday8.minutes);
    bool lit = false;
    for (uint32_t pixel : monday7.day)
        lit = lit || Yellowish(pixel);
    EXPECT_TRUE(lit);
}

TEST_F(HunterHudGl, OpenPackShowsCashAndPenalties)
{
    hunt->career.cash = 1234;
    hunt->career.penaltyPoints = 3;
    hunter->backpackOpen = 1;
    const Frame frame = Draw();
    // The tags panel at (width / 2 - 256 + 320, height - 320); the line at its y + 240 - 5,
    // the cash from x + 30, the penalties ending at x + 225.
    const int panelX = kWidth / 2 - 256 + 320, panelY = kHeight - 320;
    int left = kWidth, right = -1;
    for (int y = panelY + 235; y < panelY + 245; ++y)
        for (int x = panelX + 1; x < panelX + 255; ++x) // inside the rim
            if (Yellowish(frame.At(x, y)))
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_NEAR(left, panelX + 30, 2);
    EXPECT_NEAR(right, panelX + 225, 3);
    // Closed, the line is gone.
    hunter->backpackOpen = 0;
    const Frame closed = Draw();
    for (int x = panelX + 30; x < panelX + 225; ++x)
        EXPECT_FALSE(Yellowish(closed.At(x, panelY + 238))) << x;
}

TEST_F(HunterHudGl, OpenPackListsTheAreasTagsAndTheVarmints)
{
    // Two species with tags this season (one filled), one without, the rival left out.
    const struct
    {
        int32_t id;
        const char* name;
        int32_t tags, kills;
    } kinds[] = {{0, "Deer", 2, 0}, {3, "Elk", 1, 1}, {5, "Moose", 0, 0}, {12, "Rival", 1, 0}};
    for (const auto& kind : kinds)
    {
        auto* species = new SpeciesInfo;
        species->id = species->index = kind.id;
        std::strcpy(species->name, kind.name);
        hunt->species.AddHead(species);
        hunt->career.tagsOwned[1][kind.id] = kind.tags;
        hunt->career.kills[1][kind.id] = kind.kills;
    }
    hunt->career.season = 1;
    hunter->backpackOpen = 1;
    const Frame frame = Draw();
    // Lines 11 pixels apart from the panel's y + 147: "Tags:", then one per species with
    // tags in list order (Elk was added last, so it comes first), then "Varmints:" 4 lower.
    const int panelX = kWidth / 2 - 256 + 320, panelY = kHeight - 320;
    auto span = [&](int top, int x0, int x1, int* left, int* right)
    {
        *left = kWidth;
        *right = -1;
        for (int y = top; y < top + 7; ++y)
            for (int x = x0; x < x1; ++x)
                if (Yellowish(frame.At(x, y)))
                {
                    *left = std::min(*left, x);
                    *right = std::max(*right, x);
                }
    };
    const int lines[] = {147, 158, 169, 184};
    for (int top : lines)
    {
        int left = 0, right = 0;
        span(panelY + top, panelX + 1, panelX + 128, &left, &right);
        EXPECT_NEAR(left, panelX + 30, 2) << top;
    }
    // No fifth line between the varmints and the cash.
    int left = 0, right = 0;
    span(panelY + 195, panelX + 1, panelX + 255, &left, &right);
    EXPECT_EQ(right, -1);
    // Values end at x + 225: "(done) 1/1" for the elk is wider than "0/2" for the deer.
    int elkLeft = 0, deerLeft = 0;
    span(panelY + 158, panelX + 128, panelX + 255, &elkLeft, &right);
    EXPECT_NEAR(right, panelX + 225, 3);
    span(panelY + 169, panelX + 128, panelX + 255, &deerLeft, &right);
    EXPECT_NEAR(right, panelX + 225, 3);
    EXPECT_LT(elkLeft, deerLeft - 6);
}

TEST_F(HunterHudGl, GpsPictureAndArrowAtTheTopRight)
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
    const int r = kWidth - 224;
    EXPECT_TRUE(NearColor(frame.At(r + 20, 20), 0x2C4A30, 4)) << std::hex << frame.At(r + 20, 20);
    EXPECT_TRUE(NearColor(frame.At(r + 155, 135), 0xB8D8A0, 4)) << std::hex << frame.At(r + 155, 135);
    // The magenta margin is see-through.
    EXPECT_EQ(frame.At(r + 2, 2), 0x000000u);
    EXPECT_EQ(frame.At(r - 4, 20), 0x000000u);
    for (const auto& [x, y] : {std::pair{r + 191, 180}, {r + 191, 176}, {r + 190, 172}, {r + 192, 174}})
        EXPECT_TRUE(NearColor(frame.At(x, y), 0x00B200, 4)) << x - r << "," << y << " " << std::hex << frame.At(x, y);
    EXPECT_FALSE(NearColor(frame.At(r + 196, 181), 0x00B200, 40));
    EXPECT_FALSE(NearColor(frame.At(r + 191, 186), 0x00B200, 40));
}

TEST_F(HunterHudGl, TheAreaMapLaysTheAreasPictureOnItsPanelWithTheFlags)
{
    AreaMap map;
    map.Load(app.device);
    for (int32_t n = 0; n < CareerRecord::kMapMarks; ++n)
        MapFlag().Write(hunt->career, n);
    MapFlag flag;
    flag.x = 200;
    flag.y = 100;
    flag.Write(hunt->career, 0);
    map.mode = AreaMap::kPlaceFlag;
    host.mouseX = 400;
    host.mouseY = 300;
    qDevice* device = app.device;
    device->SetBackgroundColor(0xFF000000);
    device->BeginScene(1);
    map.Render(device);
    const Frame frame = harness.Present();

    // Area 0's picture at (114, 13) on the panel from (95, 0).
    const Frame picture = ReadTga("GameData/Items/Map1/map1.tga");
    ASSERT_EQ(picture.width, 332);
    EXPECT_TRUE(NearColor(frame.At(100, 5), 0x8C7450, 4)) << std::hex << frame.At(100, 5);
    for (const auto& [x, y] : {std::pair{2, 2}, {166, 166}, {329, 40}, {40, 329}, {250, 250}})
        EXPECT_TRUE(NearColor(frame.At(114 + x, 13 + y), picture.At(x, y), 4))
            << x << "," << y << " " << std::hex << frame.At(114 + x, 13 + y) << " " << picture.At(x, y);
    // The flag's pole stands at its point, its clear corner shows the map; the green flag
    // follows the mouse.
    EXPECT_TRUE(NearColor(frame.At(202, 116), 0x2050E0, 8)) << std::hex << frame.At(202, 116);
    EXPECT_TRUE(NearColor(frame.At(228, 128), picture.At(228 - 114, 128 - 13), 4)) << std::hex << frame.At(228, 128);
    EXPECT_TRUE(NearColor(frame.At(402, 316), 0x20C040, 8)) << std::hex << frame.At(402, 316);
    // Place mode shows the place button pressed (darker) beside the delete button.
    EXPECT_TRUE(NearColor(frame.At(470, 70), 0x3F301C, 4)) << std::hex << frame.At(470, 70);
    EXPECT_TRUE(NearColor(frame.At(470, 166), 0x6A5030, 4)) << std::hex << frame.At(470, 166);
}

TEST_F(HunterHudGl, TheRadioPanelStandsAtTheTopRightAndTheSleepVeilGreysTheScreen)
{
    // The hunter's setup made the radio from the demo data.
    Radio* radio = dynamic_cast<Radio*>(GetItemInstance(kRadioItem));
    ASSERT_NE(radio, nullptr);
    qDevice* device = app.device;
    device->SetBackgroundColor(0xFF000000);
    device->BeginScene(1);
    radio->Render(device);
    Frame frame = harness.Present();
    const int r = kWidth - 160;
    EXPECT_TRUE(NearColor(frame.At(r + 40, 100), 0x3A4038, 4)) << std::hex << frame.At(r + 40, 100);
    EXPECT_TRUE(NearColor(frame.At(r + 135, 61), 0x1A1A1A, 4)) << std::hex << frame.At(r + 135, 61);
    // Its magenta corners and margin are see-through; left of it nothing is drawn.
    EXPECT_EQ(frame.At(r + 2, 2), 0x000000u);
    EXPECT_EQ(frame.At(r + 3, 100), 0x000000u);
    EXPECT_EQ(frame.At(r - 4, 100), 0x000000u);

    // The veil: grey 0.5 at 11/36 for the eleven hours from 20:00, over the whole screen.
    hunt->career.clock = static_cast<int32_t>(20 * HuntSession::kHourMs);
    SleepPanel sleep;
    hunt->SetActiveTool(&sleep);
    ASSERT_EQ(sleep.rest.hoursLeft, 11);
    device->BeginScene(1);
    sleep.Render(device);
    frame = harness.Present();
    for (const auto& [x, y] : {std::pair{0, 0}, {320, 240}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(NearColor(frame.At(x, y), 0x272727, 3)) << x << "," << y << " " << std::hex << frame.At(x, y);
    hunt->SetActiveTool(nullptr);
}

TEST_F(HunterHudGl, APhotoHoldsTheViewfinderWindowOfTheFrame)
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
    for (int y = 0; y < kHeight; y += 40)
        back->FillRect(0, y, kWidth, 40, bands[(y / 40) % 6]);
    camera.Render(device);
    EXPECT_FALSE(camera.KeyDown(13));
    const Frame frame = harness.Present();
    EXPECT_STREQ(camera.fileName, "Pictures/wendrel0.bmp");
    const Frame photo = ReadBmp(camera.fileName);
    ASSERT_EQ(photo.width, 400);
    ASSERT_EQ(photo.height, 274);
    int differing = 0;
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            differing += !NearColor(photo.At(x, y), frame.At(114 + x, 102 + y), 2);
    EXPECT_EQ(differing, 0);
    // Inside the window the view shows through; around it the viewfinder is dark.
    EXPECT_TRUE(NearColor(frame.At(200, 130), 0xC0C020, 4)) << std::hex << frame.At(200, 130);
    EXPECT_TRUE(NearColor(frame.At(50, 130), 0x000000, 4)) << std::hex << frame.At(50, 130);
    EXPECT_TRUE(NearColor(frame.At(300, 420), 0x000000, 4)) << std::hex << frame.At(300, 420);
    hunt->SetActiveTool(nullptr);
}
} // namespace
