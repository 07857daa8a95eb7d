// The weapon drawn by the GL driver from the demo data set: the gun in front of a wall that
// stands just past the camera's near plane, the muzzle flash on the screen point of its
// offset, and the scope's picture and reticle over the scene.
#include "DemoDataFixture.h"
#include "DriverHarness.h"
#include "../game_shell/TestHost.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/Optics.h"
#include "game/equipment/Weapon.h"
#include "game/equipment/WeaponMaker.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/DataFileRecords.h"
#include "game/platform/GrannyModel.h"
#include "game/shell/GameApp.h"
#include "core/Matrix4.h"
#include "platform/os/FolderGuard.h"
#include "qFrame/qCamera.h"
#include "render/qSprite.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>

namespace
{
constexpr int kWidth = 640, kHeight = 480;
constexpr uint32_t kWall = 0xFF00FF;
//! The .30-06: item 18, gun number 4, ammunition 4.
constexpr int32_t kRifleItem = 18, kRifleGun = 4, kRifleAmmo = 34;

class WeaponGl : public DemoDataTest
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
        // Midday: shots stay within the legal hours, so no warden's fine stops the weapon.
        hunt->hour = 12;
        std::fill(std::begin(hunt->career.packItems), std::end(hunt->career.packItems), -1);
        std::memset(hunt->career.scopes, 0, sizeof hunt->career.scopes);
        hunt->career.sighted[kRifleGun] = 1;
        hunt->career.ammoItems[0] = kRifleAmmo;
        hunt->career.ammoItems[1] = -1;
        hunt->career.outfit = 6;
        // Midday: shots stay within the legal hours, so no warden's fine puts the gun away.
        hunt->hour = 12;
        ReadGunInfoFile(hunt->guns, kGunInfoFile, app.device);
        ReadAmmoInfoFile(hunt->ammo, kAmmoInfoFile, app.device);
        hunter = new Hunter;
        hunt->hunter = hunter;
        hunter->Setup(1000.0f);
        hunter->SetAngles(0.0f, 0.0f, 0.0f);
        hunter->PlaceCamera(0.0f);
        hunter->UpdateTree(0.0f);
    }

    void TearDown() override
    {
        hunt->SetActiveTool(nullptr);
        weapon.reset();
        DeleteAllTransients();
        hunt->hunter = nullptr;
        delete hunter;
        DeleteDataRecords(hunt->guns);
        DeleteDataRecords(hunt->ammo);
        delete hunt;
        gHuntSession = nullptr;
        app.FreeFonts();
        app.device = nullptr;
        gGameApp = nullptr;
    }

    //! The rifle, loaded and equipped.
    Weapon* Equip()
    {
        const qListNode<GunInfo>* node = hunt->guns.head;
        for (int32_t i = 0; i < WeaponListPosition(kRifleItem); ++i)
            node = node->next;
        weapon = std::make_unique<Weapon>();
        weapon->Load(app.device, node->item);
        hunt->SetActiveTool(weapon.get());
        Advance(0.0f);
        return weapon.get();
    }

    //! A frame of the device, then the hunter's with the weapon's model on the animation
    //! clock, which moves once per device frame.
    void Advance(float seconds)
    {
        app.device->BeginScene(1);
        harness.Present();
        app.frameSeconds = seconds;
        hunter->UpdateTree(seconds);
    }

    void Rest()
    {
        for (int frame = 0; frame < 100 && !weapon->AtRest(); ++frame)
            Advance(0.05f);
        ASSERT_TRUE(weapon->AtRest());
    }

    //! A magenta wall across the whole view 1.05 units ahead of the camera (just past its
    //! near plane at 1), then what draws comes.
    template <class Then> Frame Draw(Then then)
    {
        qDevice* device = app.device;
        device->SetBackgroundColor(0xFF000000);
        device->BeginScene(1);
        device->SetAmbientColor(0xFFFFFFFF);
        // In the camera's own space: 1.05 along its view, wider and taller than the view there.
        device->SetWorldMatrix(hunter->camera->world.m);
        device->SetLighting(false);
        TestDraw::WorldQuad(device, -2.0f, -2.0f, 2.0f, 2.0f, 1.05f, 0xFF000000 | kWall);
        device->SetLighting(true);
        then(device);
        return harness.Present();
    }

    //! Pixels of the lower half that are neither wall nor background.
    static int GunPixels(const Frame& frame)
    {
        int count = 0;
        for (int y = kHeight / 2; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += frame.At(x, y) != kWall && frame.At(x, y) != 0;
        return count;
    }

    FolderGuard folder;
    DriverHarness harness{kWidth, kHeight};
    TestHost host;
    GameApp app{host};
    HuntSession* hunt = nullptr;
    Hunter* hunter = nullptr;
    std::unique_ptr<Weapon> weapon;
};

TEST_F(WeaponGl, TheGunDrawsBeforeAWallJustAheadOfTheCamera)
{
    Weapon* held = Equip();
    // The weapon's first frame leaves the scene the depths from 0.1 on.
    Draw([&](qDevice* device) { held->Render(device); });
    // Drawn as any model, the gun is behind the wall.
    const Frame hidden = Draw([&](qDevice* device) { held->model->Render(device); });
    EXPECT_EQ(hidden.Count(kWall), kWidth * kHeight);
    const Frame shown = Draw([&](qDevice* device) { held->Render(device); });
    EXPECT_GT(GunPixels(shown), 500);
    // The upper half keeps the wall: the gun is held low.
    EXPECT_EQ(shown.Count(kWall, 0, 0, kWidth, kHeight / 4), kWidth * kHeight / 4);
}

TEST_F(WeaponGl, TheFlashSitsOnTheScreenPointOfItsOffset)
{
    Weapon* held = Equip();
    Rest();
    held->MouseDown(0, kWidth / 2, kHeight / 2);
    held->MouseUp(0, kWidth / 2, kHeight / 2);
    ASSERT_TRUE(held->model->IsAnimationRunning(Weapon::kFireShot));
    Advance(0.25f);
    Draw([&](qDevice* device) { held->Render(device); });
    const Vector3 point = TransformPoint(held->flashOffset, held->model->world);
    float projected[4] = {};
    const float in[3] = {point.x, point.y, point.z};
    const Frame frame = Draw(
        [&](qDevice* device)
        {
            device->SetWorldMatrix(IdentityMatrix4.m);
            device->ProjectPoint(projected, in);
            held->Render(device);
        });
    // The flash adds its yellow to the wall: red and blue stay full, green rises.
    PixelBox box;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const uint32_t rgb = frame.At(x, y);
            const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            if (r >= 0xF0 && b >= 0xF0 && g > 0x08 && g < 0xF0)
            {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
                ++box.pixels;
            }
        }
    ASSERT_FALSE(box.Empty());
    EXPECT_NEAR((box.x0 + box.x1) / 2.0f, projected[0], 3.0f);
    EXPECT_NEAR((box.y0 + box.y1) / 2.0f, projected[1], 3.0f);
    // 32 pixels at size 3, less the faint rim.
    EXPECT_GT(box.x1 - box.x0, 60);
    EXPECT_LT(box.x1 - box.x0, 97);
}

TEST_F(WeaponGl, TheScopeCoversTheViewWithItsRingAndReticle)
{
    hunt->career.scopes[kRifleGun] = 1;
    Weapon* held = Equip();
    Rest();
    held->MouseUp(0, kWidth / 2, kHeight / 2);
    ASSERT_EQ(held->scoped, 1);
    const Frame frame = Draw([&](qDevice* device) { held->Render(device); });
    // Black outside the round window, the wall through it, the reticle's cross in its middle.
    for (auto [x, y] : {std::pair{4, 4}, std::pair{kWidth - 5, kHeight - 5}, std::pair{4, kHeight / 2}})
        EXPECT_EQ(frame.At(x, y), 0u) << x << "," << y;
    for (auto [x, y] : {std::pair{kWidth / 2 + 100, kHeight / 2 - 60}, std::pair{kWidth / 2 - 80, kHeight / 2 + 70}})
        EXPECT_EQ(frame.At(x, y), kWall) << x << "," << y;
    EXPECT_EQ(frame.At(kWidth / 2, kHeight / 2 - 60), 0u);
    EXPECT_EQ(frame.At(kWidth / 2 + 100, kHeight / 2), 0u);
    // Nothing of the gun: every pixel is the wall, black or a blend of the two.
    int others = 0;
    for (uint32_t rgb : frame.pixels)
        others += ((rgb >> 8) & 0xFF) > 0x10;
    EXPECT_EQ(others, 0);
}
TEST_F(WeaponGl, TheBinocularPictureCoversTheScreenWithItsWindowsAndCrosshair)
{
    Binoculars2X binoculars;
    binoculars.Load(app.device);
    const Frame frame = Draw([&](qDevice* device) { binoculars.Render(device); });
    // Black at the edges (the label stands at the top left), the wall through both windows,
    // the dark cross over the middle.
    for (auto [x, y] : {std::pair{kWidth - 2, 1}, std::pair{kWidth - 2, kHeight - 2}, std::pair{1, kHeight - 2},
                        std::pair{kWidth / 2, 8}})
        EXPECT_EQ(frame.At(x, y), 0u) << x << "," << y;
    for (auto [x, y] : {std::pair{kWidth * 32 / 100, kHeight / 2}, std::pair{kWidth * 68 / 100, kHeight / 2 + 40}})
        EXPECT_EQ(frame.At(x, y), kWall) << x << "," << y;
    EXPECT_EQ(frame.At(kWidth / 2 + 20, kHeight / 2), 0x101010u);
}

TEST_F(WeaponGl, TheSceneShowsThroughTheRangeFindersMagentaWindow)
{
    constexpr uint32_t kGreen = 0x00FF00;
    RangeFinder4X finder;
    finder.Load(app.device);
    const Frame frame = Draw(
        [&](qDevice* device)
        {
            // A green scene before the housing (magenta would hide a failed colour key).
            device->SetWorldMatrix(hunter->camera->world.m);
            device->SetLighting(false);
            TestDraw::WorldQuad(device, -2.0f, -2.0f, 2.0f, 2.0f, 1.04f, 0xFF000000 | kGreen);
            device->SetLighting(true);
            finder.Render(device);
        });
    // The housing round the edge, the scene in the window beside the reticle.
    for (auto [x, y] : {std::pair{kWidth - 2, 2}, std::pair{kWidth - 2, kHeight - 2}, std::pair{2, kHeight - 2}})
        EXPECT_EQ(frame.At(x, y), 0x2A2A2Au) << x << "," << y;
    for (auto [x, y] : {std::pair{kWidth / 2 + 60, kHeight / 2 + 40}, std::pair{kWidth / 2 - 120, kHeight / 2 - 90}})
        EXPECT_EQ(frame.At(x, y), kGreen) << x << "," << y;
    EXPECT_EQ(frame.Count(kWall), 0);
    EXPECT_EQ(frame.At(kWidth / 2 + 60, kHeight / 2), 0xE02020u);
}
} // namespace
