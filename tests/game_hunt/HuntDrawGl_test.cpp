// The hunt session's frame on the GL driver of the test display: the application started in
// the demo data set on a window of its own, the demo area loaded into the session's terrain
// and seen through a camera the test places; the overlays found in the pixels.
#include "DemoAnimals.h"
#include "DemoArea.h"
#include "DemoDataFixture.h"
#include "DriverHarness.h"
#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "game/equipment/DecoysAndFeeders.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/TrackFinder.h"
#include "game/equipment/Radio.h"
#include "game/equipment/Bullet.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/SpeciesTable.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/qMorph.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/PrecipitationEffect.h"
#include "game/hunt/RainEffect.h"
#include "game/hunt/SnowEffect.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameHost.h"
#include "model/TeskFile.h"
#include "pack/PackArchive.h"
#include "pack/PackFile.h"
#include "platform/os/FolderGuard.h"
#include "props/MarkerProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "render/RendererDriver.h"
#include "render/qSprite.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace
{
//! The game's host on a plain window of the test display, with no messages and no pointer.
class WindowHost : public GameHost
{
public:
    void BindDriver(qDevice** device) override { LoadRendererDriver(RendererDriverPath().c_str(), device); }
    void UnbindDriver(qDevice** device) override { UnloadRendererDriver(device); }
    WindowHandle OpenWindow(const char*, int32_t width, int32_t height) override
    {
        window = std::make_unique<TestWindow>(width, height);
        return window->GetHandle();
    }
    void AdoptWindow(WindowHandle) override {}
    void HideSystemCursor() override {}
    void CloseWindow() override { window.reset(); }
    bool PeekMessage(WindowMessage&) override { return false; }
    void PostQuit(int32_t) override {}
    void CursorPosition(WindowHandle, int32_t* x, int32_t* y) override { *x = *y = 0; }
    void MoveCursor(WindowHandle, int32_t, int32_t) override {}
    bool ShiftDown() override { return false; }
    bool LeftButtonDown() override { return false; }
    void DesktopSize(int32_t* width, int32_t* height) override
    {
        *width = 1024;
        *height = 768;
    }
    void ShowErrorBox(const char* text) override { ADD_FAILURE() << "error box: " << text; }
    void RunConfigurationTool() override {}

    std::unique_ptr<TestWindow> window;
};

//! Rain that draws nothing of its own.
class StillRain : public PrecipitationEffect
{
public:
    const Matrix4* Update(float seconds) override { return qFrame::Update(seconds); }
    void Load() override {}
    bool Render(qDevice*) override { return enabled != 0; }
};

constexpr uint32_t kClear = 0xFF00FF; //!< magenta: found nowhere in the demo area
constexpr int kWidth = 640, kHeight = 480;

class HuntDrawGlTest : public DemoDataTest
{
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        std::filesystem::current_path(Root());
        gGameApp = &app;
        try
        {
            app.Init(true, true);
        }
        catch (const TeskError& error)
        {
            FAIL() << error.what();
        }
        ASSERT_NE(host.window, nullptr);
        hunt = gHuntSession;
        hunt->career.area = 0;
        app.SetScreen(hunt);

        PackSetExtension(".za");
        SharedTextureDir = "../SharedTex/";
        qTerrainObject::InstallTerrainHooks();
        qTerrain::EditorMode = 0;
        const std::string path = std::string(DemoLayout::kAreaFolder) + "/" + DemoLayout::kAreaFile;
        ASSERT_TRUE(hunt->areaFile.Load(path.c_str())) << hunt->areaFile.LastError().what();
        SetFixedText(hunt->areaFile.objTexDir, SharedTextureDir);
        AddObjectKinds(hunt->areaFile);
        camera = new qCamera(app.device);
        camera->SetParent(hunt->world);
        try
        {
            hunt->terrain->Load(&hunt->areaFile, app.device, camera);
        }
        catch (const TeskError& error)
        {
            FAIL() << error.what();
        }
        camera->SetFarClip(hunt->areaFile.clip);
        // Above the start, looking down its heading onto the ground.
        const AreaFile& area = hunt->areaFile;
        const float yaw = area.start[4], pitch = 0.6f;
        Vector3 at{area.start[0], 0.0f, area.start[2]};
        at.y = hunt->terrain->GetHeightAt(at) + 30.0f;
        const float sy = std::sin(yaw), cy = std::cos(yaw), sp = std::sin(pitch), cp = std::cos(pitch);
        const float rows[3][3] = {{cy, 0, -sy}, {sp * sy, cp, sp * cy}, {cp * sy, -sp, cp * cy}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                camera->orientation.at(r, c) = rows[r][c];
        camera->position = at;
    }

    void TearDown() override
    {
        if (hunt)
        {
            hunt->terrain->Unload();
            hunt->areaFile.Reset(true);
            delete camera;
            hunt->rangeExitPicture = hunt->claimPicture = nullptr;
            delete hunt->precipitation;
            hunt->precipitation = nullptr;
        }
        for (qBitmap* picture : pictures)
            picture->Release();
        app.Shutdown();
        gGameApp = nullptr;
        AreaFile::FreeInstancePool();
        qTerrain::device = nullptr;
        SharedTextureDir.clear();
        PackFreeArchives();
    }

    //! One frame of the session, as the window shows it.
    Frame Shot()
    {
        hunt->world->UpdateTree(0.0f);
        app.device->SetBackgroundColor(0xFF000000 | kClear);
        app.device->BeginScene(1);
        frameTime = app.device->GetFrameTime();
        hunt->Draw();
        app.device->EndScene();
        Frame frame;
        frame.width = host.window->GetWidth();
        frame.height = host.window->GetHeight();
        frame.pixels = host.window->ReadPixels();
        return frame;
    }

    //! The box around the pixels that differ between the two frames in rows y0 to y1 - 1.
    static PixelBox ChangedInRows(const Frame& a, const Frame& b, int y0, int y1)
    {
        PixelBox box;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < a.width; ++x)
                if (!NearColor(a.At(x, y), b.At(x, y), 8))
                {
                    box.x0 = std::min(box.x0, x);
                    box.y0 = std::min(box.y0, y);
                    box.x1 = std::max(box.x1, x);
                    box.y1 = std::max(box.y1, y);
                    ++box.pixels;
                }
        return box;
    }

    //! The box around the pixels that differ between the two frames.
    static PixelBox Changed(const Frame& a, const Frame& b) { return ChangedInRows(a, b, 0, a.height); }

    //! Object kinds a test adds to the area's library before the terrain loads.
    virtual void AddObjectKinds(AreaFile&) {}

    //! Where a world point lands in the window.
    std::pair<int, int> Projected(const Vector3& point)
    {
        app.device->SetWorldMatrix(IdentityMatrix4.m);
        float out[4];
        const float at[3] = {point.x, point.y, point.z};
        app.device->ProjectPoint(out, at);
        return {static_cast<int>(out[0]), static_cast<int>(out[1])};
    }

    static bool Inside(const PixelBox& box, std::pair<int, int> point, int margin = 0)
    {
        return point.first >= box.x0 - margin && point.first <= box.x1 + margin && point.second >= box.y0 - margin &&
               point.second <= box.y1 + margin;
    }

    //! The hunter standing on the ground at (x, z), facing along the yaw.
    Hunter* HunterAt(float x, float z, float yaw)
    {
        auto* hunter = new Hunter;
        hunt->hunter = hunter;
        hunter->Setup(1000.0f);
        hunter->position = Vector3(x, 0.0f, z);
        hunter->position.y = hunt->terrain->GetHeightAt(hunter->position) + 5.0f;
        hunter->SetAngles(0.0f, yaw, 0.0f);
        // The hunter's set-up made its own camera the renderer's; the view stays the test's.
        app.device->SetCamera(camera);
        return hunter;
    }

    //! A picture of one colour.
    qBitmap* Picture(int width, int height, uint32_t argb)
    {
        qBitmap* picture = nullptr;
        app.device->CreateBitmap(&picture);
        EXPECT_GE(picture->Create("picture", width, height, kFormatARGB32, kBitmapNoMipMaps), 0);
        auto* pixels = static_cast<uint8_t*>(picture->Lock(2));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::memcpy(pixels + y * picture->GetPitch() + 4 * x, &argb, 4);
        picture->Unlock();
        pictures.push_back(picture);
        return picture;
    }

    //! Where a line of the font starts when it is centred on the screen.
    int Centred(int font, const char* line) { return (kWidth - app.fonts[font]->GetTextWidth(line)) / 2; }

    //! Expects the change to lie within the line of the font at (x, y) that is width wide.
    void ExpectWithinLine(const PixelBox& box, int x, int y, int width, int font, int lines = 1)
    {
        ASSERT_FALSE(box.Empty());
        EXPECT_GE(box.x0, x);
        // The width counts the spacing after the last glyph too, which a tightening font
        // takes back.
        EXPECT_LE(box.x1, x + width + std::abs(app.fonts[font]->spacing));
        EXPECT_GE(box.y0, y);
        EXPECT_LT(box.y1, y + lines * app.fonts[font]->GetLineHeight());
    }

    FolderGuard guard;
    WindowHost host;
    GameApp app{host};
    HuntSession* hunt = nullptr;
    qCamera* camera = nullptr;
    std::vector<qBitmap*> pictures;
    //! The milliseconds of the last frame shot, as the driver's clock gave them.
    int32_t frameTime = 0;
};

TEST_F(HuntDrawGlTest, TheAreaIsDrawnAndAPendingReenterOrStopLeavesOnlyBlack)
{
    const Frame scene = Shot();
    // The ground fills the lower half; the clear colour shows nowhere there.
    EXPECT_EQ(scene.Count(kClear, 0, kHeight / 2, kWidth, kHeight), 0);
    EXPECT_GT(hunt->terrain->visiblePatchCount, 0);

    hunt->claimableCount = 1;
    hunt->showDebugLine = 1;
    std::strcpy(hunt->hudMessage, "Hello");
    for (int pending = 0; pending < 2; ++pending)
    {
        hunt->hudMessageTime = 1000;
        hunt->reenterNextFrame = pending == 0;
        hunt->stopNextFrame = pending == 1;
        const Frame black = Shot();
        EXPECT_EQ(black.Count(0x000000), kWidth * kHeight) << pending;
        EXPECT_EQ(hunt->hudMessageTime, 1000);
    }
}

TEST_F(HuntDrawGlTest, TheHudMessageStandsCentredAt40WhileItsTimeLasts)
{
    const Frame scene = Shot();
    std::strcpy(hunt->hudMessage, "You've reached the edge of the hunting area");
    hunt->hudMessageTime = 0;
    EXPECT_TRUE(Changed(scene, Shot()).Empty()) << "its time is over";
    hunt->hudMessageTime = 5000;
    const Frame shown = Shot();
    const int width = app.fonts[GameApp::kRegularFont]->GetTextWidth(hunt->hudMessage);
    ExpectWithinLine(Changed(scene, shown), Centred(GameApp::kRegularFont, hunt->hudMessage), 40, width,
                     GameApp::kRegularFont);
    EXPECT_EQ(hunt->hudMessageTime, 5000 - frameTime);
}

TEST_F(HuntDrawGlTest, TheClaimPromptIsThePictureAtTheTopRightOrTheTitleLine)
{
    // The prompt shows only with the hunter's HUD.
    hunt->hunter = new Hunter;
    hunt->hunter->Setup(1000.0f);
    hunt->hunter->hudVisible = 1;
    // The HUD takes its light from what the frame before sampled: the second frame is steady.
    Shot();
    const Frame scene = Shot();
    hunt->claimableCount = 1;
    const Frame text = Shot();
    const char* line = "Claim your trophy";
    ExpectWithinLine(Changed(scene, text), Centred(GameApp::kTitleFont, line), 32,
                     app.fonts[GameApp::kTitleFont]->GetTextWidth(line), GameApp::kTitleFont);

    hunt->claimPicture = Picture(120, 30, 0xFF20C040);
    const Frame picture = Shot();
    EXPECT_EQ(picture.Count(0x20C040, kWidth - 2 - 120, 54, kWidth - 2, 84), 120 * 30);
    const PixelBox box = Changed(scene, picture);
    EXPECT_EQ(box.x0, kWidth - 2 - 120);
    EXPECT_EQ(box.y0, 54);
    EXPECT_EQ(box.x1, kWidth - 3);
    EXPECT_EQ(box.y1, 83);
    hunt->claimableCount = 0;
    EXPECT_TRUE(Changed(scene, Shot()).Empty());
}

TEST_F(HuntDrawGlTest, TheTentStandsThirtyAheadAndTheHelicopterFliesInOnItsPath)
{
    // The hunter stands under the camera, facing its heading.
    const AreaFile& area = hunt->areaFile;
    auto* hunter = new Hunter;
    hunt->hunter = hunter;
    hunter->Setup(1000.0f);
    hunter->position = Vector3(area.start[0], 0.0f, area.start[2]);
    hunter->position.y = hunt->terrain->GetHeightAt(hunter->position) + 5.0f;
    hunter->SetAngles(0.0f, area.start[4], 0.0f);
    Shot();
    const Frame ground = Shot();

    Tool* tent = ProvideItemInstance(app.device, 5);
    ASSERT_NE(tent, nullptr);
    hunt->SetActiveTool(tent);
    ASSERT_EQ(hunt->activeTool, tent) << hunt->hudMessage;
    // Its dialog is one of the application's widgets, drawn by the application, not here.
    const PixelBox box = Changed(ground, Shot());
    ASSERT_FALSE(box.Empty());
    // Straight ahead and below the camera's centre line, a tent's size at that distance.
    EXPECT_NEAR((box.x0 + box.x1) / 2, kWidth / 2, 30);
    EXPECT_GT((box.y0 + box.y1) / 2, kHeight / 2);
    EXPECT_LT(box.x1 - box.x0, kWidth / 2);
    hunt->SetActiveTool(nullptr);
    EXPECT_TRUE(Changed(ground, Shot()).Empty()) << "stowed";

    // Turned away from the sun, looking up 1.05 towards where the helicopter comes in at
    // progress 0.78, 99.4 ahead and 200 up.
    const float yaw = area.start[4] + 1.2f, pitch = -1.05f;
    hunter->SetAngles(0.0f, yaw, 0.0f);
    const float sy = std::sin(yaw), cy = std::cos(yaw), sp = std::sin(pitch), cp = std::cos(pitch);
    const float rows[3][3] = {{cy, 0, -sy}, {sp * sy, cp, sp * cy}, {cp * sy, -sp, cp * cy}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            camera->orientation.at(r, c) = rows[r][c];
    // The sky's blended layers are queued and drawn last without a depth test, over
    // whatever stands in the sky: the sky stays hidden here.
    hunt->terrain->hideSky = 1;
    Shot();
    const Frame sky = Shot();
    hunt->StartRescue();
    auto* radio = dynamic_cast<Radio*>(hunt->activeTool);
    ASSERT_NE(radio, nullptr);
    ASSERT_EQ(radio->rescueRunning, 1);
    radio->progress = 0.78f;
    app.frameSeconds = 0.0f;
    radio->Update(0.0f);
    const PixelBox copter = Changed(sky, Shot());
    ASSERT_FALSE(copter.Empty());
    EXPECT_NEAR((copter.x0 + copter.x1) / 2, kWidth / 2, 40);
    EXPECT_NEAR((copter.y0 + copter.y1) / 2, kHeight / 2, 60);
    hunt->SetActiveTool(nullptr);
}

TEST_F(HuntDrawGlTest, TheDebugLineAndTheRangeExitPictureStandAtTheirCorners)
{
    const Frame scene = Shot();
    hunt->showDebugLine = 1;
    const PixelBox plain = Changed(scene, Shot());
    ExpectWithinLine(plain, 0, 32, kWidth, GameApp::kTitleFont, 2);
    EXPECT_LT(plain.x0, 8);
    auto* rain = new StillRain;
    rain->intensity = 0.25f;
    hunt->precipitation = rain;
    const PixelBox weather = Changed(scene, Shot());
    ExpectWithinLine(weather, 0, 32, kWidth, GameApp::kTitleFont, 2);
    // " Weather: 0.250" makes the second line, the longer one, longer still.
    EXPECT_GT(weather.x1, plain.x1 + app.fonts[GameApp::kTitleFont]->GetTextWidth("Weather:"));
    hunt->showDebugLine = 0;

    hunt->rangeExitPicture = Picture(50, 20, 0xFFE0A010);
    for (int32_t area : {-2, -3})
    {
        SCOPED_TRACE(area);
        hunt->career.area = area;
        app.settings.autoSightGuns = 1;
        const int top = area == -3 ? 54 : 2;
        const Frame frame = Shot();
        EXPECT_EQ(frame.Count(0xE0A010, kWidth - 2 - 50, top, kWidth - 2, top + 20), 50 * 20);
        const PixelBox box = Changed(scene, frame);
        EXPECT_EQ(box.x0, kWidth - 2 - 50);
        EXPECT_EQ(box.y0, top);
        EXPECT_EQ(box.x1, kWidth - 3);
        EXPECT_EQ(box.y1, top + 19);
    }
}

//! The mean of red, green and blue over the rectangle, 0..255.
double Brightness(const Frame& frame, int x0, int y0, int x1, int y1)
{
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint32_t c = frame.At(x, y);
            sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
        }
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

TEST_F(HuntDrawGlTest, RainLayersCoverTheViewAndALightningFlashWhitensIt)
{
    hunt->climate[1] = {1, 50, 100};
    hunt->CreatePrecipitationEffect(1);
    auto* rain = dynamic_cast<RainEffect*>(hunt->precipitation);
    ASSERT_NE(rain, nullptr);
    const Frame scene = Shot();
    rain->Enable(3);
    rain->intensity = 1.0f;
    // Quiet for now: the flash waits for its interval.
    rain->lastFlashTime = static_cast<int32_t>(app.device->GetTime());
    rain->flashInterval = 10000;
    const Frame rainy = Shot();
    const PixelBox streaks = Changed(scene, rainy);
    ASSERT_FALSE(streaks.Empty());
    // The layers tile across the whole view.
    EXPECT_LT(streaks.x0, kWidth / 8);
    EXPECT_GT(streaks.x1, kWidth * 7 / 8);
    EXPECT_LT(streaks.y0, kHeight / 8);
    EXPECT_GT(streaks.y1, kHeight * 7 / 8);
    EXPECT_GT(Brightness(rainy, 0, 0, kWidth, kHeight), Brightness(scene, 0, 0, kWidth, kHeight));

    // A flash that has just begun is at full strength: the view turns white.
    rain->flashOn = 1;
    rain->flashInterval = 400;
    rain->lastFlashTime = static_cast<int32_t>(app.device->GetTime());
    const Frame flash = Shot();
    EXPECT_GT(flash.Count(0xFFFFFF), kWidth * kHeight * 9 / 10);
    rain->Disable();
    EXPECT_TRUE(Changed(scene, Shot()).Empty());
}

TEST_F(HuntDrawGlTest, SnowFlakesShowAtTheirProjectedPoints)
{
    hunt->climate[1] = {2, 50, 100};
    hunt->CreatePrecipitationEffect(1);
    auto* snow = dynamic_cast<SnowEffect*>(hunt->precipitation);
    ASSERT_NE(snow, nullptr);
    snow->Enable(3);
    const Frame scene = Shot();
    // Points 40 units ahead of the camera, spread across the view.
    Vector3 forward{camera->world.at(2, 0), camera->world.at(2, 1), camera->world.at(2, 2)};
    Vector3 side{camera->world.at(0, 0), camera->world.at(0, 1), camera->world.at(0, 2)};
    const Vector3 eye{camera->world.at(3, 0), camera->world.at(3, 1), camera->world.at(3, 2)};
    for (float across : {-10.0f, 0.0f, 12.0f})
    {
        SCOPED_TRACE(across);
        const Vector3 at = eye + forward * 40.0f + side * across;
        snow->flakes.clear();
        snow->flakes.push_back({at.x, at.y, at.z, 0.3f, 0.0f});
        const Frame snowy = Shot();
        float projected[4];
        const Matrix4 identity;
        app.device->SetWorldMatrix(identity.m);
        const float point[3] = {at.x, at.y, at.z};
        app.device->ProjectPoint(projected, point);
        const PixelBox flake = Changed(scene, snowy);
        ASSERT_FALSE(flake.Empty());
        // The sprite's corner stands at the projected point; at this distance it is about
        // 16 x 0.29 pixels across.
        const int x = static_cast<int>(projected[0]), y = static_cast<int>(projected[1]);
        EXPECT_GE(flake.x0, x - 1);
        EXPECT_LE(flake.x1, x + 6);
        EXPECT_GE(flake.y0, y - 1);
        EXPECT_LE(flake.y1, y + 6);
    }
}

TEST_F(HuntDrawGlTest, ADayToNightBlendDarkensTheViewStepByStep)
{
    double previous = 1e9;
    for (float factor : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
    {
        hunt->terrain->BlendTimeOfDay(factor, 0, 1);
        const Frame frame = Shot();
        const double ground = Brightness(frame, 0, kHeight / 2, kWidth, kHeight);
        EXPECT_LT(ground, previous) << factor;
        previous = ground;
    }
    // The end of the blend is the night itself.
    hunt->SetSkyType(1);
    EXPECT_NEAR(Brightness(Shot(), 0, kHeight / 2, kWidth, kHeight), previous, 1.0);
}

//! Creatures of the demo's species in front of the camera.
class CreatureDrawGlTest : public HuntDrawGlTest
{
protected:
    void SetUp() override
    {
        HuntDrawGlTest::SetUp();
        if (HasFatalFailure())
            return;
        AreaSpeciesContext context;
        context.device = app.device;
        context.soundSystem = app.soundSystem;
        context.career = &hunt->career;
        context.waypointIds = {DemoSpeciesId::kWhitetail, DemoSpeciesId::kCoyote};
        LoadAreaSpecies(hunt->species, context);
        hunt->hour = 10;
        gClockDifference = 0;
        app.frameSeconds = 0;
    }

    //! A creature of the species on the ground ahead of the camera (and to its right), in
    //! the hunt's list.
    Creature* Place(int32_t id, float ahead, float right, int32_t state)
    {
        auto* creature = new Creature;
        const Vector3 forward{camera->orientation.at(2, 0), 0.0f, camera->orientation.at(2, 2)};
        const Vector3 side{camera->orientation.at(0, 0), 0.0f, camera->orientation.at(0, 2)};
        Vector3 at = camera->position + forward * ahead + side * right;
        at.y = hunt->terrain->GetHeightAt(at);
        creature->position = at;
        EXPECT_TRUE(creature->Load(hunt->FindSpecies(id)));
        creature->state = creature->requestedState = state;
        creature->SetParent(hunt->world);
        hunt->creatures.AddHead(creature);
        return creature;
    }
};

TEST_F(CreatureDrawGlTest, ACreatureIsDrawnWhereItProjectsWithItsShadowUnderIt)
{
    const Frame scene = Shot();
    Creature* deer = Place(DemoSpeciesId::kWhitetail, 40.0f, 0.0f, Creature::kFeeding);
    const Frame full = Shot();
    const PixelBox body = Changed(scene, full);
    ASSERT_FALSE(body.Empty());
    const Vector3 middle = deer->position + Vector3{0.0f, 0.6f, 0.0f};
    EXPECT_TRUE(Inside(body, Projected(middle))) << body.x0 << "," << body.y0 << " " << body.x1 << "," << body.y1;

    BlobShadow* shadow = deer->shadow;
    deer->shadow = nullptr;
    const Frame unshaded = Shot();
    deer->shadow = shadow;
    const PixelBox dark = Changed(unshaded, Shot());
    ASSERT_FALSE(dark.Empty());
    // The shadow lies on the ground under the body: around the ground point, below the middle.
    EXPECT_TRUE(Inside(dark, Projected(deer->position), 2));
    EXPECT_GT(dark.y1, Projected(middle).second);
}

TEST_F(CreatureDrawGlTest, APoseMovesWhileItWalksAndFreezesOnlyForTheLivingOutOfSight)
{
    Creature* walker = Place(DemoSpeciesId::kWhitetail, 40.0f, 0.0f, Creature::kTravelling);
    Creature* hiddenLive = Place(DemoSpeciesId::kWhitetail, -40.0f, 0.0f, Creature::kTravelling);
    Creature* hiddenDead = Place(DemoSpeciesId::kWhitetail, -40.0f, 10.0f, Creature::kDead);
    hiddenDead->health = 0;
    // Without the random start of a first animation the walk begins at once.
    walker->firstAnimation = 0;
    const Frame first = Shot();
    EXPECT_EQ(walker->animation, Creature::kWalk1);
    // The models' clock moves on with the frame's time.
    hunt->world->UpdateTree(0.3f);
    const Frame second = Shot();
    EXPECT_FALSE(Changed(first, second).Empty());
    EXPECT_TRUE(walker->visible);
    EXPECT_FALSE(hiddenLive->visible);
    EXPECT_EQ(hiddenLive->sequenceEnabled, 0);
    // The dead one falls on out of sight.
    EXPECT_FALSE(hiddenDead->visible);
    EXPECT_EQ(hiddenDead->sequenceEnabled, 1);
}

TEST_F(CreatureDrawGlTest, MarkersStandOverLiveAnimalsBlinkOverDeadOnesAndNeverOverDeadVarmints)
{
    app.settings.animalIndicator = 1;
    const char* const sprites[] = {"GameData/Indicate.tga", "GameData/IndicateDead.tga",
                                   "GameData/IndicateVarmint.tga", "GameData/IndicateHuman.tga"};
    for (int k = 0; k < HuntSession::kIndicators; ++k)
        hunt->indicatorSprites[k] = new qSprite(app.device, sprites[k]);
    const Frame scene = Shot();
    Creature* live = Place(DemoSpeciesId::kWhitetail, 40.0f, -8.0f, Creature::kFeeding);
    const PixelBox withLive = Changed(scene, Shot());
    Vector3 head;
    live->GetHeadPosition(&head);
    const Vector3 marker = TransformPoint(head * 0.1f, live->world) + Vector3{0.0f, 3.0f, 0.0f};
    EXPECT_TRUE(Inside(withLive, Projected(marker), 2));
    hunt->creatures.Remove(live);
    delete live;

    // A varmint's marker stands 4 above it while it lives, and goes when it dies.
    const Frame empty = Shot();
    Creature* varmint = Place(DemoSpeciesId::kCoyote, 40.0f, 8.0f, Creature::kFeeding);
    const Vector3 varmintMarker = varmint->position + Vector3{0.0f, 4.0f, 0.0f};
    EXPECT_TRUE(Inside(Changed(empty, Shot()), Projected(varmintMarker), 2));
    varmint->state = varmint->requestedState = Creature::kDead;
    varmint->health = 0;
    const Frame varmintOnly = Shot();
    EXPECT_FALSE(Inside(Changed(empty, varmintOnly), Projected(varmintMarker), 1));
    Creature* dead = Place(DemoSpeciesId::kWhitetail, 40.0f, -8.0f, Creature::kDead);
    dead->health = 0;
    bool shown[2] = {false, false}, hidden[2] = {false, false};
    for (int shot = 0; shot < 12; ++shot)
    {
        const uint32_t second = app.device->GetTime() / 1000u;
        const Frame frame = Shot();
        if (app.device->GetTime() / 1000u != second)
            continue;
        dead->GetHeadPosition(&head);
        const Vector3 point = TransformPoint(head * 0.1f, dead->world) + Vector3{0.0f, 6.0f, 0.0f};
        const auto at = Projected(point);
        // The marker's sprite differs from the frame without the dead animal's marker there.
        const PixelBox around = Changed(varmintOnly, frame);
        const bool markerThere = !around.Empty() && around.y0 <= at.second + 2 && Inside(around, at, 2);
        (markerThere ? shown : hidden)[second % 2] = true;
        usleep(250000);
    }
    // Shown in even seconds, gone in odd ones.
    EXPECT_TRUE(shown[0]);
    EXPECT_FALSE(shown[1]);
    EXPECT_TRUE(hidden[1]);
    for (qSprite*& sprite : hunt->indicatorSprites)
    {
        delete sprite;
        sprite = nullptr;
    }
}
TEST_F(HuntDrawGlTest, TheTrackingToolHoldsTheSpoorAtTheCentreWithItsThreeLinesAtTheirRows)
{
    // The hunter 20 units beside a hoof print of the demo trail.
    qTerrainObject* print = nullptr;
    for (qTerrainObject* object = hunt->terrain->objects; object && !print; object = object->next)
        if (object->instance && object->FindPropByCreator(&SpoorProp::Create))
            print = object;
    ASSERT_NE(print, nullptr);
    HunterAt(print->instance->x + 20.0f, print->instance->z, 0.0f);
    hunt->career.difficulty = 0;
    auto* finder = static_cast<TrackFinder*>(GetSetupTool(SetupTool::TrackFinder));
    ASSERT_NE(finder, nullptr);
    hunt->SetActiveTool(finder);
    ASSERT_EQ(hunt->activeTool, finder) << hunt->hudMessage;
    ASSERT_NE(finder->spoor, nullptr);
    const Vector3 found(finder->spoorObject->instance->x, finder->spoorObject->instance->y,
                        finder->spoorObject->instance->z);
    // Whitetail tracks two and a half hours old, heading northeast.
    finder->spoor->kind = 2;
    finder->spoor->species = DemoSpeciesId::kWhitetail;
    finder->spoor->heading = 0.4f;
    finder->spoor->total = 10 * static_cast<int32_t>(TrackFinder::kHourClock);
    finder->spoor->remaining = finder->spoor->total - 5 * static_cast<int32_t>(TrackFinder::kHourClock) / 2;
    // The whole flight out in one frame; the hold outlasts the shots.
    finder->holdTimer = 3600000;
    app.frameSeconds = 2.0f;
    Shot();
    app.frameSeconds = 0.0f;
    ASSERT_GE(finder->progress, 1.0f);
    const Frame held = Shot();
    ASSERT_EQ(hunt->activeTool, finder);

    // The find projects to the middle of the window, and its print is what is drawn there.
    const auto centre = Projected(found);
    EXPECT_NEAR(centre.first, kWidth / 2, 1);
    EXPECT_NEAR(centre.second, kHeight / 2, 1);
    finder->spoorObject->hidden = 1;
    const PixelBox print2 = Changed(Shot(), held);
    finder->spoorObject->hidden = 0;
    ASSERT_FALSE(print2.Empty());
    EXPECT_TRUE(Inside(print2, {kWidth / 2, kHeight / 2}));

    // The three lines: without the spoor the same view shows none of them.
    SpoorProp* spoor = finder->spoor;
    finder->spoor = nullptr;
    const Frame plain = Shot();
    finder->spoor = spoor;
    const std::string lines[] = {"Found: Whitetail Deer tracks", "Age: About 2 hours old", "Game Direction: Northeast"};
    const int rows[] = {74, 98, 122, 146};
    BitmapFont* font = app.fonts[GameApp::kRegularFont];
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(lines[i]);
        const PixelBox line = ChangedInRows(plain, held, rows[i], rows[i + 1]);
        ExpectWithinLine(line, 0, rows[i], font->GetTextWidth(lines[i].c_str()), GameApp::kRegularFont);
        EXPECT_LT(line.x0, 8) << "from the left edge";
    }
    EXPECT_TRUE(ChangedInRows(plain, held, 0, rows[0]).Empty());
    EXPECT_TRUE(ChangedInRows(plain, held, rows[3], kHeight).Empty());

    hunt->SetActiveTool(nullptr);
    camera->SetParent(hunt->world);
}

//! The demo area with the deer decoy's object kind in its library, as a hunt adds it.
class DecoyDrawGlTest : public HuntDrawGlTest
{
protected:
    void AddObjectKinds(AreaFile& area) override
    {
        char library[kAreaTextSize];
        SetFixedText(library, "Misc");
        AreaEntry* entry = area.AddEntry("..\\GameData\\Items\\Decoy\\decoy.TESK", "Decoy", library);
        ASSERT_NE(entry, nullptr);
        SetFixedText(entry->props[0], "DECOY");
        SetFixedText(entry->props[1], "COLLISION SPHERE 10");
    }
};

TEST_F(DecoyDrawGlTest, APlacedDecoyIsDrawnWhereItStands)
{
    // No animals here: only the decoy can change the view. The hunter stands on the start,
    // facing along the camera's heading, so the decoy stands 10 ahead of him.
    const AreaFile& area = hunt->areaFile;
    Hunter* hunter = HunterAt(area.start[0], area.start[2], area.start[4]);
    auto* decoy = static_cast<PlacedAttractor*>(ProvideItemInstance(app.device, 43));
    ASSERT_NE(decoy, nullptr);
    hunt->SetActiveTool(decoy);
    ASSERT_NE(decoy->placed, nullptr) << hunt->hudMessage;
    EXPECT_STREQ(hunt->hudMessage, "Decoy placed, use the item again to pick it up");
    hunt->hudMessageTime = 0;
    const Vector3 at(decoy->placed->instance->x, decoy->placed->instance->y, decoy->placed->instance->z);
    // The camera 25 back from it along the hunter's line and 8 up, looking at its middle.
    const Vector3 forward{hunter->orientation.at(2, 0), 0.0f, hunter->orientation.at(2, 2)};
    camera->position = at - forward * 25.0f + Vector3{0.0f, 8.0f, 0.0f};
    LookAtMatrix3(camera->orientation, camera->position, at + Vector3{0.0f, 1.0f, 0.0f}, Vector3(0.0f, 1.0f, 0.0f));
    Shot();
    const Frame shown = Shot();
    decoy->placed->hidden = 1;
    const Frame without = Shot();
    decoy->placed->hidden = 0;
    const PixelBox box = Changed(without, shown);
    ASSERT_FALSE(box.Empty());
    EXPECT_TRUE(Inside(box, Projected(at), 2)) << box.x0 << "," << box.y0 << " " << box.x1 << "," << box.y1;
    EXPECT_TRUE(Inside(box, Projected(at + Vector3{0.0f, 1.0f, 0.0f}), 2));
    // Nowhere else: the change stays around where it stands.
    EXPECT_LT(box.x1 - box.x0, kWidth / 2);
    EXPECT_LT(box.y1 - box.y0, kHeight / 2);
    // Picked up, it is gone.
    hunt->SetActiveTool(decoy);
    EXPECT_EQ(decoy->placed, nullptr);
    hunt->hudMessageTime = 0;
    EXPECT_TRUE(Changed(without, Shot()).Empty());
}

TEST_F(HuntDrawGlTest, ABulletsMarkDarkensTheGroundAtTheHit)
{
    const Frame scene = Shot();
    RayHit ray;
    camera->PickRay(kWidth / 2, kHeight / 2, &ray);
    hunt->AddProjectile(new Bullet(ray.origin, ray.direction, 4, nullptr, true));
    const Frame marked = Shot();
    // Only the hole's few pixels around the middle change, and they grow darker.
    const PixelBox box = Changed(scene, marked);
    ASSERT_FALSE(box.Empty());
    EXPECT_LE(box.x0, kWidth / 2);
    EXPECT_GE(box.x1, kWidth / 2 - 1);
    EXPECT_LE(box.y0, kHeight / 2);
    EXPECT_GE(box.y1, kHeight / 2 - 1);
    EXPECT_LT(box.x1 - box.x0, 12);
    EXPECT_LT(box.y1 - box.y0, 12);
    const auto brightness = [](uint32_t rgb)
    { return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)); };
    int darkest = 0;
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
            darkest = std::max(darkest, brightness(scene.At(x, y)) - brightness(marked.At(x, y)));
    // The hole, a fifth of a unit wide some fifty units off, covers about two pixels: blended
    // with the lit ground around it, it still takes away a quarter of the light.
    EXPECT_GT(darkest, brightness(scene.At(kWidth / 2, kHeight / 2)) / 4);
}

} // namespace
