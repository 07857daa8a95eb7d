// The GPS, the camera and the canteen on the recording device with a silent sound output:
// the GPS's readout, buttons, arrow and distance; the camera's viewfinder window, photos and
// what it restores; the canteen's drinks and the life cap.
#include "HunterFixture.h"

#include "driver/VertexFormat.h"
#include "game/equipment/Canteen.h"
#include "game/equipment/Gps.h"
#include "game/equipment/PhotoCamera.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/Sound2D.h"
#include "game/shell/ImageButton.h"
#include "platform/audio/PannedVoice.h"
#include "props/qTerrainObject.h"
#include "sound/SoundSystem.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The helpers read what the recording device kept: Quads and Row turn draws into pixel positions,
// so a test checks text by where its glyphs stand and not by which letters they are. Clear goes
// before the step under test, so that earlier draws do not count.
class HelperItemsTest : public HunterTest
{
protected:
    void SetUp() override
    {
        HunterTest::SetUp();
        ProvideItemFiles();
        Place(-600.0f, 100.0f);
    }
    //! Top-left corners of the screen quads drawn since the last clear.
    std::vector<std::pair<int, int>> Quads() const
    {
        std::vector<std::pair<int, int>> corners;
        for (const DrawnArrays& drawn : host.device.draws)
            if (drawn.operation == "DrawIndexed")
            {
                // Vertex 0 stands for the quad's top-left corner. Adding a half before the cast
                // rounds to the nearest pixel, so 511.5 and 512.0 both give 512.
                const ScreenVertex v = drawn.VertexAt<ScreenVertex>(0);
                corners.emplace_back(static_cast<int>(v.x + 0.5f), static_cast<int>(v.y + 0.5f));
            }
        return corners;
    }
    //! The x of each quad drawn on the row y.
    std::vector<int> Row(int y) const
    {
        // The positions keep the order of drawing and are not sorted, so an expected row also
        // fixes the order of its glyphs.
        std::vector<int> xs;
        for (const auto& [x, top] : Quads())
            if (top == y)
                xs.push_back(x);
        return xs;
    }
    // The call log and the recorded draws are separate stores. Clearing just one would leave old
    // calls or old quads in the next check.
    void Clear()
    {
        host.device.log.Clear();
        host.device.draws.clear();
    }
    // Loads the GPS without making it the active tool. Rendering works in this state, but a test
    // that clicks the buttons has to activate it first.
    std::unique_ptr<Gps> MakeGps()
    {
        auto gps = std::make_unique<Gps>();
        gps->Load(&host.device);
        return gps;
    }
    //! A click's release at the centre of the button.
    bool Click(Gps& gps, ImageButton* button) { return gps.MouseUp(0, button->x + 10, button->y + 8); }
    // Counts the 2D voices that are not done, which tells whether a sound was started even though
    // the output is silent.
    int BusyVoices() const
    {
        int busy = 0;
        for (audio::PannedVoice* handle : app.soundSystem->handles2D)
            busy += handle->Status() != audio::kVoiceDone;
        return busy;
    }
    // The GPS picture is 128 wide: its left edge on the 640-pixel screen.
    static constexpr int kR = 512;
};

TEST_F(HelperItemsTest, GpsCoordinatesStartByTheirSign)
{
    auto gps = MakeGps();
    struct Case
    {
        float x, z;
        std::vector<int> xRow, zRow;
    };
    const Case cases[] = {
        {-12.4f, 12.4f, {kR + 178, kR + 185, kR + 192}, {kR + 185, kR + 192}},
        {12.4f, -12.6f, {kR + 185, kR + 192}, {kR + 178, kR + 185, kR + 192}},
        {-600.0f, 100.0f, {kR + 178, kR + 185, kR + 192, kR + 199}, {kR + 185, kR + 192, kR + 199}},
    };
    for (const Case& c : cases)
    {
        hunter->position = Vector3(c.x, 3.0f, c.z);
        Clear();
        EXPECT_TRUE(gps->Render(&host.device));
        EXPECT_EQ(Row(158), c.xRow) << c.x;
        EXPECT_EQ(Row(143), c.zRow) << c.z;
        // Each Render turns the overlay state off once and on again once, so the state does not
        // leak into later drawing.
        EXPECT_EQ(host.device.log.Texts("SetOverlayState"),
                  (std::vector<std::string>{"SetOverlayState(false)", "SetOverlayState(true)"}));
        EXPECT_EQ(host.device.log.Count("DrawLine"), 0);
    }
    EXPECT_EQ(app.fonts[GameApp::kSmallFont]->red, 0.4f);
}

// Activation closes the backpack and creates the four buttons. The return value of the mouse and
// key handlers tells whether the event goes on to the hunt: false means the GPS used it up.
TEST_F(HelperItemsTest, GpsButtonsSwitchThePointingAndClose)
{
    auto gps = MakeGps();
    hunter->backpackOpen = 1;
    hunt->SetActiveTool(gps.get());
    EXPECT_EQ(hunter->backpackOpen, 0);
    ASSERT_NE(gps->placeButton, nullptr);
    const std::pair<ImageButton*, std::pair<int, int>> places[] = {{gps->placeButton, {kR + 17, 41}},
                                                                   {gps->markerButton, {kR + 43, 23}},
                                                                   {gps->truckButton, {kR + 76, 23}},
                                                                   {gps->closeButton, {kR + 104, 41}}};
    for (const auto& [button, at] : places)
    {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(std::make_pair(button->x, button->y), at);
    }
    // Each pointing button is a toggle on pointMode: the marker gives 1, the truck gives 2, and a
    // second click on the same button gives 0.
    EXPECT_FALSE(Click(*gps, gps->markerButton));
    EXPECT_EQ(gps->pointMode, 1);
    EXPECT_FALSE(Click(*gps, gps->markerButton));
    EXPECT_EQ(gps->pointMode, 0);
    // With the marker mode on, the truck button goes straight from 1 to 2 without passing through
    // 0.
    Click(*gps, gps->markerButton);
    EXPECT_FALSE(Click(*gps, gps->truckButton));
    EXPECT_EQ(gps->pointMode, 2);
    EXPECT_FALSE(Click(*gps, gps->truckButton));
    EXPECT_EQ(gps->pointMode, 0);

    hunter->position = Vector3(-590.0f, 3.0f, 120.0f);
    EXPECT_FALSE(Click(*gps, gps->placeButton));
    EXPECT_EQ(gps->marker.x, -590.0f);
    EXPECT_EQ(gps->marker.z, 120.0f);

    EXPECT_TRUE(gps->MouseUp(0, 5, 300)) << "a miss goes on to the hunt";
    // The press falls 3 right of and 4 below the place button's corner and is still passed on, as
    // is the Esc key (27). Neither closes the GPS; the buttons act on release.
    EXPECT_TRUE(gps->MouseDown(0, kR + 20, 45));
    EXPECT_TRUE(gps->KeyDown(27));
    EXPECT_EQ(hunt->activeTool, gps.get());

    EXPECT_FALSE(Click(*gps, gps->closeButton));
    EXPECT_EQ(hunt->activeTool, nullptr);
    // Closing also gives up the buttons, so button pointers taken before it must not be used
    // afterwards.
    EXPECT_EQ(gps->closeButton, nullptr);
    EXPECT_EQ(app.widgets.count, 0);

    // Every activation starts without pointing.
    gps->pointMode = 2;
    hunt->SetActiveTool(gps.get());
    EXPECT_EQ(gps->pointMode, 0);
    hunt->SetActiveTool(nullptr);
}

// The marker is 30 along x and 40 along z from the hunter, a distance of 50 and a direction of
// (0.6, 0.8). The arrow is 8 pixels long from (703, 181), and z grows up the screen: 703 + 4.8 =
// 707.8 and 181 - 6.4 = 174.6. The tip is a 3 by 3 square starting one pixel before that end, cut
// to whole pixels: (706, 173).
TEST_F(HelperItemsTest, GpsArrowAndDistanceToTheMarker)
{
    auto gps = MakeGps();
    hunter->position = Vector3(-600.0f, 3.0f, 100.0f);
    gps->marker = Vector3(-570.0f, 0.0f, 140.0f);
    gps->pointMode = 1;
    Clear();
    gps->Render(&host.device);
    EXPECT_EQ(host.device.log.Texts("DrawLine"),
              (std::vector<std::string>{"backbuffer.DrawLine(703, 181, 707.8, 174.6, 0xFF00B200)"}));
    EXPECT_EQ(host.device.log.Texts("FillRect"),
              (std::vector<std::string>{"backbuffer.FillRect(706, 173, 3, 3, 0xFF00B200)"}));
    // "50" then "ft" on the row at 203.
    const std::vector<int> row = Row(203);
    ASSERT_GE(row.size(), 3u);
    EXPECT_EQ(row[0], kR + 172);
    EXPECT_EQ(row[1], kR + 179);
    EXPECT_EQ(row[2], kR + 186);
    EXPECT_EQ(hunt->hudMessageTime, 0);
}

// Pointing at a marker that was not placed shows a message for 2000 ms. Pointing at a truck that
// does not exist shows neither message nor arrow.
TEST_F(HelperItemsTest, GpsWithoutMarkerOrTruckDrawsNoArrow)
{
    auto gps = MakeGps();
    gps->pointMode = 1;
    hunter->position = Vector3(-600.0f, 3.0f, 100.0f);
    Clear();
    gps->Render(&host.device);
    EXPECT_STREQ(hunt->hudMessage, "You must place\nthe marker first");
    EXPECT_EQ(hunt->hudMessageTime, 2000);
    EXPECT_EQ(host.device.log.Count("DrawLine"), 0);

    // The first half left its message standing; without this reset the last check on
    // hudMessageTime could not tell that the truck case stays silent.
    hunt->hudMessage[0] = '\0';
    hunt->hudMessageTime = 0;
    hunt->SetActiveTool(gps.get());
    EXPECT_EQ(gps->truck, nullptr);
    Click(*gps, gps->truckButton);
    Clear();
    gps->Render(&host.device);
    EXPECT_EQ(host.device.log.Count("DrawLine"), 0);
    EXPECT_EQ(host.device.log.Count("FillRect"), 0);
    EXPECT_EQ(hunt->hudMessageTime, 0);
    hunt->SetActiveTool(nullptr);
}

// The signpost stands as far from the hunter as the truck, 80 units, but on the other side.
// Distance therefore cannot decide the choice, and picking the wrong object would turn the arrow
// upwards.
TEST_F(HelperItemsTest, GpsFindsTheTruckAndPointsToIt)
{
    const int16_t truckModel = terrain->AddModel(2.0f, 1.0f, {"TRUCK"});
    const int16_t other = terrain->AddModel(2.0f, 1.0f, {"SIGNPOST"});
    ASSERT_NE(terrain->Place(terrain->AddInstance(truckModel, -600.0f, 4.0f, 20.0f)), nullptr);
    ASSERT_NE(terrain->Place(terrain->AddInstance(other, -600.0f, 4.0f, 180.0f)), nullptr);
    auto gps = MakeGps();
    hunter->position = Vector3(-600.0f, 3.0f, 100.0f);
    hunt->SetActiveTool(gps.get());
    ASSERT_NE(gps->truck, nullptr);
    EXPECT_EQ(gps->truck->instance->z, 20.0f);
    Click(*gps, gps->truckButton);
    Clear();
    gps->Render(&host.device);
    // Straight down the z axis, 80 away: the arrow points down the screen.
    EXPECT_EQ(host.device.log.Texts("DrawLine"),
              (std::vector<std::string>{"backbuffer.DrawLine(703, 181, 703, 189, 0xFF00B200)"}));
    EXPECT_EQ(host.device.log.Texts("FillRect"),
              (std::vector<std::string>{"backbuffer.FillRect(702, 188, 3, 3, 0xFF00B200)"}));
    hunt->SetActiveTool(nullptr);
}

// The expected windows are the 640-wide one, (114, 102, 400, 274), scaled by width / 640 with
// fractions dropped. At 1024 the scale is 1.6: 114 becomes 182.4 and then 182, and 274 becomes
// 438.4 and then 438.
TEST(PhotoCameraWindow, ScalesWithTheScreenWidth)
{
    struct Case
    {
        int32_t width;
        PhotoCamera::Window window;
    };
    for (const Case& c : {Case{320, {57, 51, 200, 137}}, Case{640, {114, 102, 400, 274}},
                          Case{800, {142, 127, 500, 342}}, Case{1024, {182, 163, 640, 438}}})
    {
        const PhotoCamera::Window w = PhotoCamera::WindowFor(c.width);
        EXPECT_EQ(w.x, c.window.x) << c.width;
        EXPECT_EQ(w.y, c.window.y) << c.width;
        EXPECT_EQ(w.width, c.window.width) << c.width;
        EXPECT_EQ(w.height, c.window.height) << c.width;
    }
}

TEST_F(HelperItemsTest, CameraFramesTheViewAndRestoresTheHunter)
{
    PhotoCamera camera;
    camera.Load(&host.device);
    ASSERT_NE(camera.overlay, nullptr);
    // The control mode, view mode, backpack and mouse position all start at values the camera has
    // to change, so an activation that left one alone would fail below.
    hunter->controlMode = Hunter::kPointer;
    hunter->SetViewMode(2, false);
    hunter->backpackOpen = 1;
    host.mouseX = host.mouseY = 5;
    Clear();
    hunt->SetActiveTool(&camera);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(hunter->viewMode, 0);
    EXPECT_EQ(hunter->hudVisible, 0);
    EXPECT_EQ(hunter->backpackOpen, 0);
    EXPECT_EQ(std::make_pair(host.mouseX, host.mouseY), std::make_pair(320, 240));
    // Activation fills the whole back buffer with black and narrows the viewport to the window,
    // which leaves a black frame around the view.
    EXPECT_EQ(host.device.log.Texts("FillRect"),
              (std::vector<std::string>{"backbuffer.FillRect(0, 0, 640, 480, 0xFF000000)"}));
    EXPECT_EQ(host.device.log.Texts("SetViewport"), (std::vector<std::string>{"SetViewport(114, 102, 400, 274)"}));

    Clear();
    EXPECT_TRUE(camera.Render(&host.device));
    EXPECT_EQ(host.device.log.Count("BlitRect"), 1);

    hunt->SetActiveTool(nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_EQ(hunter->viewMode, 2);
    EXPECT_EQ(hunter->hudVisible, 1);
    // The viewport must return to the full screen, or later drawing would stay confined to the
    // photo window.
    EXPECT_EQ(host.device.log.Last("SetViewport")->Text(), "SetViewport(0, 0, 640, 480)");
}

// The handlers return false for every event sent here, whether or not it does something. Enter
// (13) and the release of button 0 take a photo; Esc (27) and the release of button 1 close the
// camera.
TEST_F(HelperItemsTest, CameraTakesPhotosWithEnterOrLeftClickAndClosesOnEscOrOtherButtons)
{
    PhotoCamera camera;
    camera.Load(&host.device);
    hunt->SetActiveTool(&camera);
    EXPECT_FALSE(camera.KeyDown(13));
    EXPECT_STREQ(camera.fileName, "Pictures/wendrel0.bmp");
    EXPECT_EQ(camera.messageTime, 2000);
    EXPECT_EQ(host.device.log.Last("SaveTGA")->Text(), "sshot.SaveTGA(Pictures/wendrel0.bmp)");
    // A photo copies just the camera's window, 400 by 274 at (114, 102), to the corner of the
    // sshot bitmap, so the black frame stays out of the picture.
    const RecordedCall* copy = host.device.log.Last("BlitRect");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Text(), "backbuffer.BlitRect(114, 102, 400, 274, 0, 0, 400, 274, sshot)");
    // The message stands at the window's corner while its time lasts.
    host.device.frameTime = 1500;
    Clear();
    camera.Render(&host.device);
    EXPECT_EQ(camera.messageTime, 500);
    const std::vector<std::pair<int, int>> text = Quads();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), std::make_pair(114, 102));
    // The frame's time is taken off before the message is drawn: 2000 - 1500 = 500 still shows it,
    // and 500 - 1500 = -1000 draws nothing. The time is not held at zero.
    Clear();
    camera.Render(&host.device);
    EXPECT_EQ(camera.messageTime, -1000);
    EXPECT_TRUE(Quads().empty());
    host.device.frameTime = 0;

    EXPECT_FALSE(camera.MouseUp(0, 1, 1));
    // The number in the name goes up with each photo, so the second does not overwrite the first.
    EXPECT_STREQ(camera.fileName, "Pictures/wendrel1.bmp");
    EXPECT_FALSE(camera.KeyDown('A'));
    EXPECT_FALSE(camera.MouseDown(1, 1, 1));
    EXPECT_EQ(hunt->activeTool, &camera);

    EXPECT_FALSE(camera.KeyDown(27));
    EXPECT_EQ(hunt->activeTool, nullptr);
    hunt->SetActiveTool(&camera);
    EXPECT_FALSE(camera.MouseUp(1, 1, 1));
    EXPECT_EQ(hunt->activeTool, nullptr);
}

// Putting the camera away makes the hunter run again if he was running when it was taken out,
// unless he now crouches or his controls are locked. A hunter who stood still before stays still.
TEST_F(HelperItemsTest, CameraRestartsTheRunOnlyWhenNothingStopsIt)
{
    struct Case
    {
        uint8_t wasRunning, runningAtEnd, crouched;
        int32_t controlMode;
        uint8_t expected;
    };
    const Case cases[] = {
        {1, 0, 0, Hunter::kMouseLook, 1}, {1, 0, 1, Hunter::kMouseLook, 0}, {1, 0, 0, Hunter::kLocked, 0},
        {0, 0, 0, Hunter::kMouseLook, 0}, {1, 1, 0, Hunter::kMouseLook, 1}, {1, 0, 0, Hunter::kPointer, 1},
    };
    PhotoCamera camera;
    camera.Load(&host.device);
    for (const Case& c : cases)
    {
        // The control mode is set before activation because the camera replaces it while active
        // and puts it back at the end.
        hunter->controlMode = c.controlMode;
        hunter->running = c.wasRunning;
        hunter->crouched = 0;
        hunt->SetActiveTool(&camera);
        hunter->running = c.runningAtEnd;
        // Crouching is set while the camera is out, so the case covers a change made during its
        // use and not the state it saved.
        hunter->crouched = c.crouched;
        hunt->SetActiveTool(nullptr);
        // The casts make the uint8_t values print as numbers; a stream would write them as
        // characters.
        EXPECT_EQ(hunter->running, c.expected) << int(c.wasRunning) << int(c.crouched) << c.controlMode;
    }
}

// The canteen acts at once on activation and stops being the active tool by itself. From 97 the
// life goes up to the cap of 100 and no further, and one drink is used.
TEST_F(HelperItemsTest, CanteenDrinksUpToTheCapAndStopsWhenEmpty)
{
    hunt->career.area = 0;
    hunt->career.outfit = 7;
    Canteen canteen;
    canteen.Load(&host.device);
    hunter->life = 97.0f;
    hunt->SetActiveTool(&canteen);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(hunter->life, 100.0f);
    EXPECT_EQ(canteen.drinks, 9);
    EXPECT_EQ(BusyVoices(), 1);

    // The sound of the first drink may still be playing. It is stopped so that the count of 0
    // below shows that an empty canteen starts no sound.
    app.soundSystem->StopAll();
    hunter->life = 50.0f;
    canteen.drinks = 0;
    hunt->SetActiveTool(&canteen);
    EXPECT_EQ(hunter->life, 50.0f);
    EXPECT_EQ(canteen.drinks, 0);
    EXPECT_EQ(BusyVoices(), 0);
}

// The cap depends on area and outfit together. Outfits 6 and 9 lower it to 90 in areas 0 and 3 but
// not in 4 and 7, while outfits 7 and 8 keep 100 in areas 2 and 1 and drop to 90 in 5 and 6. The
// negative areas tested keep 100.
TEST_F(HelperItemsTest, LifeCapByAreaAndOutfit)
{
    struct Case
    {
        int32_t area, outfit, cap;
    };
    for (const Case c : {Case{-2, 6, 100}, Case{-4, 9, 100}, Case{0, 6, 90}, Case{3, 9, 90}, Case{2, 7, 100},
                         Case{1, 8, 100}, Case{4, 6, 100}, Case{7, 9, 100}, Case{5, 7, 90}, Case{6, 8, 90}})
    {
        hunt->career.area = c.area;
        hunt->career.outfit = c.outfit;
        EXPECT_EQ(hunt->GetMaxLife(), c.cap) << c.area << " " << c.outfit;
    }
}

// Seven drinks make one digit, so exactly two quads are expected: the icon at the given point and
// the digit 40 right of it and 46 below. The colour is read from the shared small font, which
// keeps what the last text set.
TEST_F(HelperItemsTest, CanteenIconShowsTheDrinksLeft)
{
    Canteen canteen;
    canteen.Load(&host.device);
    canteen.drinks = 7;
    Clear();
    canteen.DrawIcon(&host.device, 100, 400);
    const std::vector<std::pair<int, int>> quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0], std::make_pair(100, 400));
    EXPECT_EQ(quads[1], std::make_pair(140, 446));
    const BitmapFont* font = app.fonts[GameApp::kSmallFont];
    EXPECT_EQ(font->red, 0.96f);
    EXPECT_EQ(font->green, 1.0f);
    EXPECT_EQ(font->blue, 0.55f);
}

// The GPS needs its picture and the canteen its sound, so their Load throws. The camera's overlay
// is optional: Load leaves it null and Render has to cope with that.
TEST_F(HelperItemsTest, MissingPicturesAndSoundsFailTheLoadButNotTheCamera)
{
    host.device.files.erase("GameData/Items/GPS/gps.tga");
    Gps gps;
    EXPECT_THROW(gps.Load(&host.device), TeskError);
    EXPECT_EQ(gps.picture, nullptr);

    host.device.files.erase("GameData/Items/Camera/overlay.tga");
    PhotoCamera camera;
    camera.Load(&host.device);
    EXPECT_EQ(camera.overlay, nullptr);
    EXPECT_TRUE(camera.Render(&host.device));

    // Sounds are read from disk, unlike the pictures, which come from the device's own file table,
    // so this one has to be deleted as a real file.
    std::remove("Sound/gulp.wav");
    Canteen canteen;
    EXPECT_THROW(canteen.Load(&host.device), TeskError);
}
} // namespace
