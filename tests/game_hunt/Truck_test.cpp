// The pickup truck on the hunter's test terrain: the model, lights and driver of each area,
// the brake lights, its speed limits and steering, the wheels put back by M, its ride height,
// a lit picture that does not load, and boarding the parked truck with a click.
#include "HunterFixture.h"

#include "driver/qBitmap.h"
#include "driver/qMaterial.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/LandDriveRules.h"
#include "game/equipment/Truck.h"
#include "game/platform/Sound2D.h"
#include "game/shell/EscMenuPanel.h"
#include "props/qTerrainObject.h"
#include "render/qMesh.h"
#include "terrain/qTerrain.h"
#include "tools/model/ModelShapes.h"
#include "tools/model/ModelWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// Builds small truck models, pictures and effect files in the working directory, makes the Truck
// tool from them and drives it on the test terrain. Remake loads the truck for the career's
// current area and outfit, Mount makes it the active tool, and Step or Drive runs 50 ms frames
// with the keys the test holds. The checks read the truck's state directly: textures, the shared
// gTruckMotion, wheel positions and the engine sound's rate. SetUp swaps global ground rules for
// the test's own, so TearDown has to put them back.
constexpr int32_t kW = 17, kX = 45, kEnd = 207, kM = 50, kEscape = 27;

//! When set, the lit pictures ("...-on.tga") are missing.
bool litPicturesMissing = false;

//! Every picture the truck's models and driver name; the lit ones unless they are missing.
bool TruckPicture(const std::string& path, PictureFile* out)
{
    // Answering false stands for a picture file that does not exist; other paths all yield a
    // picture.
    if (litPicturesMissing && path.find("-on.tga") != std::string::npos)
        return false;
    // Loaded in its own format, a lit picture shows whether the unlit one's was asked for.
    const bool lit = path.find("-on.tga") != std::string::npos;
    *out = PictureFile{16, 16, lit ? kFormatRGB24 : kFormatARGB32, !lit};
    return true;
}

//! A truck model whose chassis is `length` long (model units) and carries the light material
//! and the driver's "huntr1mp"; wheels 1 and 2 at the rear, 1 and 3 on the -x side.
ModelFile TruckFile(float length, const std::string& lightMaterial)
{
    ModelFile file;
    const ModelMaterial tyre = TexturedMaterial("Tyre", "tyre.tga");
    // Pairs of x and z for wheels 1 to 4 in model units.
    const float corners[4][2] = {{-40, -60}, {40, -60}, {-40, 60}, {40, 60}};
    for (int i = 0; i < 4; ++i)
    {
        // Standing 3 up: its probe, 1 below, clears level ground.
        ModelVisual wheel = BoxModel("wheel" + std::to_string(i + 1), {12, 60, 60}, tyre);
        wheel.position = Vector3(corners[i][0], 30.0f, corners[i][1]);
        file.visuals.push_back(wheel);
    }
    ModelVisual chassis = BoxModel("chassis", {100, 40, length}, TexturedMaterial(lightMaterial, "paint.tga"));
    // The driver is a second box in the chassis mesh with its own material, so one mesh carries
    // both the lights and the outfit.
    AddBox(chassis, {-30, 40, -10}, {0, 70, 10}, chassis.AddMaterial(TexturedMaterial("huntr1mp", "seat.tga")));
    chassis.position = Vector3(0.0f, 30.0f, 0.0f);
    file.visuals.push_back(chassis);
    return file;
}

class TruckTest : public HunterTest
{
protected:
    void SetUp() override
    {
        HunterTest::SetUp();
        // The flag outlives a test, so it is cleared here before any picture is asked for.
        litPicturesMissing = false;
        host.device.findPicture = &TruckPicture;
        std::filesystem::create_directories("area");
        std::filesystem::create_directories("Objects/Truck");
        std::filesystem::create_directories("fx");
        // Each model a different length, so the collision radius tells which one loaded.
        const struct
        {
            const char* file;
            float length;
            const char* lights;
        } models[] = {{"TruckDrv", 200, "side"},
                      {"TruckDrv02", 210, "Chrome Real"},
                      {"Truck03Drv", 220, "Roamline"},
                      {"Truck04Drv", 230, "side"}};
        for (const auto& model : models)
            ASSERT_TRUE(
                TruckFile(model.length, model.lights).Save(std::string("Objects/Truck/") + model.file + ".tesk"));
        // A two-line particle file is enough for the effects the truck loads.
        for (const char* effect : {"tireSmoke", "Exhaust"})
            std::ofstream(std::string("fx/") + effect + ".par") << "qParticle File Version 0.7\nNone\n";
        std::snprintf(hunt->areaFile.folder, sizeof hunt->areaFile.folder, "area/");
        // Kept before being replaced, since the rules are shared by all land vehicles.
        huntTypes = LandVehicle::groundTypes;
        // The road rule reads the fixture's flag at the time of the call, so a test can change the
        // surface between two frames. The other two rules answer false everywhere.
        LandVehicle::groundTypes = {[this](const Vector3&) { return road; }, [](const Vector3&) { return false; },
                                    [](const Vector3&) { return false; }};
        // Made before the truck, as Escape during a drive can open this menu.
        ASSERT_NE(MakeSetupTool(&host.device, SetupTool::EscMenuPanel), nullptr);
        truck = Remake();
        ASSERT_NE(truck, nullptr);
    }
    void TearDown() override
    {
        // The truck is put down while its terrain and tools still exist; DestroyAllTools comes
        // after.
        hunt->SetActiveTool(nullptr);
        // Non-null just for a test that swapped the terrain, so the other tests leave it
        // untouched.
        if (sessionTerrain)
            hunt->terrain = sessionTerrain;
        hunt->areaLoaded = 0;
        DestroyAllTools();
        // The test's rules capture this fixture and must not stay behind when it is destroyed.
        LandVehicle::groundTypes = huntTypes;
        HunterTest::TearDown();
    }

    // Making the tool again is what applies a changed area, outfit or picture setting. A null or a
    // tool of another type comes back as null, for the caller to check.
    Truck* Remake() { return dynamic_cast<Truck*>(MakeSetupTool(&host.device, SetupTool::Truck)); }
    void Mount(float x, float z)
    {
        Place(x, z);
        hunt->SetActiveTool(truck);
        // A fatal failure here ends Mount, not the test that called it.
        ASSERT_EQ(hunt->activeTool, truck);
    }
    //! The drive of a frame of 50 ms.
    void Step()
    {
        host.device.NextFrame(50);
        // The device counts the frame in milliseconds, Update gets the same 50 ms as seconds.
        app.frameSeconds = 0.05f;
        truck->Update(app.frameSeconds);
    }
    //! A whole frame: the drive, then both of the frame's Renders.
    void Drive()
    {
        Step();
        truck->Render(&host.device);
        truck->Render(&host.device);
    }
    //! The texture of the chassis' material of the name.
    qBitmap* TextureOf(const char* material)
    {
        qBitmap* found = nullptr;
        // The material list ends with a null entry and belongs to the caller, hence the delete[]
        // below. A chassis without a mesh gives null, for which both the loop and the delete do
        // nothing.
        qMaterial** materials = truck->chassis->mesh ? truck->chassis->mesh->GetMaterials() : nullptr;
        for (qMaterial** m = materials; m && *m; ++m)
            if (std::string((*m)->name) == material)
                found = (*m)->texture;
        delete[] materials;
        return found;
    }
    bool Logged(const std::string& line) const
    {
        // The line has to match in full; part of a message is not enough.
        for (const std::string& logged : host.device.debugLines)
            if (logged == line)
                return true;
        return false;
    }

    // The ground rules found at SetUp, for TearDown to restore.
    GroundTypes huntTypes;
    Truck* truck = nullptr;
    // What the test's road rule answers, whatever the point.
    bool road = false;
    //! The session's own terrain while the test's stands in for it.
    qTerrain* sessionTerrain = nullptr;
};

TEST_F(TruckTest, EachAreaDrivesItsModelWithItsLightsAndTheDriverWearsTheOutfit)
{
    struct Case
    {
        int32_t area;
        int32_t outfit;
        // Half the chassis length at a tenth of the model's scale: 200 gives 10, 210 gives 10.5.
        float radiusZ;
        const char* lights;
        const char* lit;
        const char* driver;
    };
    // Areas 2 and 3, 4 and 5, and 6 and 7 share a model each; 0, 1 and the negative areas get the
    // first. The fourth model has the first one's light material and lit picture, so just its
    // radius tells them apart. Outfits 6 to 9 select the B, S, F and D pictures independently of
    // the area.
    const Case cases[] = {
        {-1, 6, 10.0f, "side", "Objects/Truck/pickup-on.tga", "Objects/player/hunter_B.tga"},
        {0, 7, 10.0f, "side", "Objects/Truck/pickup-on.tga", "Objects/player/hunter_S.tga"},
        {1, 8, 10.0f, "side", "Objects/Truck/pickup-on.tga", "Objects/player/hunter_F.tga"},
        {2, 9, 10.5f, "Chrome Real", "Objects/Truck/truck02-on.tga", "Objects/player/hunter_D.tga"},
        {3, 6, 10.5f, "Chrome Real", "Objects/Truck/truck02-on.tga", "Objects/player/hunter_B.tga"},
        {4, 7, 11.0f, "Roamline", "Objects/Truck/green-truck-on.tga", "Objects/player/hunter_S.tga"},
        {5, 8, 11.0f, "Roamline", "Objects/Truck/green-truck-on.tga", "Objects/player/hunter_F.tga"},
        {6, 9, 11.5f, "side", "Objects/Truck/pickup-on.tga", "Objects/player/hunter_D.tga"},
        {7, 6, 11.5f, "side", "Objects/Truck/pickup-on.tga", "Objects/player/hunter_B.tga"},
        {-4, 7, 10.0f, "side", "Objects/Truck/pickup-on.tga", "Objects/player/hunter_S.tga"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.area);
        hunt->career.area = c.area;
        hunt->career.outfit = c.outfit;
        truck = Remake();
        ASSERT_NE(truck, nullptr);
        for (qVisual* wheel : truck->wheels)
            EXPECT_NE(wheel, nullptr);
        EXPECT_FLOAT_EQ(truck->collisionRadii.z, c.radiusZ);
        EXPECT_STREQ(truck->lightMaterialName, c.lights);
        ASSERT_NE(truck->lightSlot, nullptr);
        ASSERT_NE(truck->unlitTexture, nullptr);
        // lightSlot points at the texture pointer inside the chassis material, so writing through
        // it changes what is drawn. A new truck starts with the unlit picture there, and TextureOf
        // confirms that it is the same slot.
        EXPECT_EQ(*truck->lightSlot, truck->unlitTexture);
        EXPECT_EQ(TextureOf(c.lights), truck->unlitTexture);
        EXPECT_NE(std::string(truck->unlitTexture->GetName()).find("paint.tga"), std::string::npos);
        ASSERT_NE(truck->litTexture, nullptr);
        EXPECT_STREQ(truck->litTexture->GetName(), c.lit);
        // In the unlit picture's format and flags, not the file's own.
        EXPECT_EQ(truck->litTexture->GetFormat(), truck->unlitTexture->GetFormat());
        // The lit file itself is RGB24 and the unlit one ARGB32, so a load in the file's own
        // format would show here.
        EXPECT_NE(truck->litTexture->GetFormat(), kFormatRGB24);
        EXPECT_EQ(truck->litTexture->GetFlags(), truck->unlitTexture->GetFlags());
        ASSERT_NE(TextureOf("huntr1mp"), nullptr);
        EXPECT_STREQ(TextureOf("huntr1mp")->GetName(), c.driver);
    }
}

TEST_F(TruckTest, BrakeLightsShineOnlyWhileEndOrXIsHeld)
{
    Mount(-500, 500);
    struct Case
    {
        int32_t key;
        bool lit;
    };
    // End is held for two frames in a row, so a steady press must stay lit and not toggle. Key 0
    // stands for none of the three.
    const Case cases[] = {{kW, false}, {kX, true}, {0, false}, {kEnd, true}, {kEnd, true}, {0, false}};
    for (const Case& c : cases)
    {
        // Each key is set in every case, which releases the one held before.
        for (int32_t key : {kW, kX, kEnd})
            Hold(key, key == c.key);
        Drive();
        EXPECT_EQ(*truck->lightSlot, c.lit ? truck->litTexture : truck->unlitTexture) << c.key;
    }
}

TEST_F(TruckTest, AMissingLitPictureIsLoggedAndBrakingKeepsTheUnlitOne)
{
    // Set before Remake, because the lit picture is loaded while the truck is made, not when it
    // brakes.
    litPicturesMissing = true;
    truck = Remake();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->litTexture, nullptr);
    EXPECT_TRUE(Logged("Truck texture missing: Objects/Truck/pickup-on.tga"));
    ASSERT_NE(truck->unlitTexture, nullptr);
    Mount(-500, 500);
    Hold(kX);
    Drive();
    // Putting the null lit texture in the slot would leave the lights without a picture, so the
    // slot must stay as it was.
    EXPECT_EQ(*truck->lightSlot, truck->unlitTexture);
    EXPECT_EQ(TextureOf("side"), truck->unlitTexture);
}

TEST_F(TruckTest, TwentyOnRoadsEightOffAndItsOwnSteeringAndEnginePitch)
{
    Mount(-500, 500);
    EXPECT_EQ(gTruckMotion.mode, VehicleIntegrator::kWheeled);
    EXPECT_FLOAT_EQ(gTruckMotion.mass, 900.0f);
    // The hunter rides as a child of the truck's body, so this is his seat relative to it, not a
    // place on the terrain.
    EXPECT_FLOAT_EQ(hunter->position.y, 12.0f);
    EXPECT_FLOAT_EQ(hunter->position.z, -30.0f);
    Hold(kW);
    struct Case
    {
        bool road;
        float speed;
        float throttle;
    };
    // The throttle stays at 0.0001 just below the limit and drops to 0 on reaching it: 8 off the
    // road, 20 on it. At 8.0 the surface alone decides between the two.
    const Case cases[] = {{false, 7.9f, 0.0001f},
                          {false, 8.0f, 0.0f},
                          {true, 8.0f, 0.0001f},
                          {true, 19.9f, 0.0001f},
                          {true, 20.0f, 0.0f}};
    for (const Case& c : cases)
    {
        road = c.road;
        // Written anew before each Step, so the limit is tested against this exact speed and not
        // against what the last frame made of it.
        gTruckMotion.velocity.z = c.speed;
        Step();
        EXPECT_FLOAT_EQ(gTruckMotion.throttle, c.throttle) << c.road << " " << c.speed;
        EXPECT_FLOAT_EQ(gTruckMotion.maxSpeed, c.road ? 20.0f : 8.0f);
        truck->Render(&host.device);
    }
    Hold(kW, false);

    // The mouse steers at 0.0003 a pixel.
    road = false;
    gTruckMotion.velocity.z = 2.0f;
    // The mouse is 40 pixels right of the middle of a 640-wide screen, so the steering is 40 *
    // 0.0003 = 0.012.
    host.mouseX = 320 + 40;
    Step();
    EXPECT_FLOAT_EQ(gTruckMotion.steer, 40 * 0.0003f);
    truck->Render(&host.device);

    // Stopped at 4 of 8 and resumed from the menu the engine starts at 12050 + 9000 / 2; the
    // drive then pitches it at 12050 + 8000 / 2.
    host.mouseX = 320;
    gTruckMotion.velocity.z = 4.0f;
    // With no parked truck behind this drive, Escape opens the menu instead of letting the driver
    // off.
    truck->KeyDown(kEscape);
    auto* menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel));
    ASSERT_EQ(hunt->activeTool, menu);
    menu->KeyDown(kEscape);
    ASSERT_EQ(hunt->activeTool, truck);
    // A play id of -1 means that no sound is running, so the rate below belongs to an engine that
    // has started again.
    ASSERT_NE(truck->runPlay, -1);
    // Half of the off-road limit: 12050 + 4500 = 16550. The next Step uses the other factor, 12050
    // + 4000 = 16050.
    EXPECT_EQ(truck->runSound->rate, 16550);
    Step();
    EXPECT_EQ(truck->runSound->rate, 16050);
}

TEST_F(TruckTest, HoldingMPutsTheWheelsBackAtRest)
{
    Mount(-500, 500);
    for (bool m : {false, true})
    {
        Hold(kM, m);
        for (int i = 0; i < Atv::kWheels; ++i)
        {
            // Wheels and probes are moved from their rest again in each pass, so the second does
            // not profit from the first.
            truck->wheels[i]->position.y = truck->wheelRest[i].y + 1.0f;
            truck->probePoints[i] = truck->wheelRest[i] + Vector3(3.0f, 0.0f, 0.0f);
        }
        Step();
        for (int i = 0; i < Atv::kWheels; ++i)
        {
            // Left alone, a raised wheel only eases back by 0.05 a frame.
            EXPECT_FLOAT_EQ(truck->wheels[i]->position.y, truck->wheelRest[i].y + (m ? 0.0f : 0.95f)) << m << i;
            // Without M the probe keeps its sideways shift of 3; with M it returns beneath the
            // wheel.
            EXPECT_FLOAT_EQ(truck->probePoints[i].x, truck->wheelRest[i].x + (m ? 0.0f : 3.0f)) << m << i;
            if (m)
            {
                // A probe at rest lies 1 below its wheel's rest position.
                EXPECT_FLOAT_EQ(truck->probePoints[i].y, truck->wheelRest[i].y - 1.0f) << i;
            }
        }
        truck->Render(&host.device);
    }
}

TEST_F(TruckTest, TheTruckRidesOnTheGroundItself)
{
    // The flat top of the hill, 200 up.
    Mount(-180, 500);
    Hold(kW);
    for (int i = 0; i < 10; ++i)
    {
        Drive();
        // Sampled under the body after each drive, as the truck moves along while W is held.
        const float ground = terrain->terrain->GetHeightAt(truck->body->position);
        EXPECT_FLOAT_EQ(ground, 200.0f);
        // No ride height is added: the body's origin is exactly at ground level.
        EXPECT_FLOAT_EQ(truck->body->position.y, ground) << i;
    }
}

TEST_F(TruckTest, AClickBoardsTheParkedTruckAndGettingOffParksItWhereItStopped)
{
    // The session's terrain is remembered for TearDown, as the click looks for objects in
    // hunt->terrain.
    sessionTerrain = hunt->terrain;
    hunt->terrain = terrain->terrain.get();
    hunt->areaLoaded = 1;
    hunt->inputBlocked = 0;
    Place(-600.0f, -600.0f);
    hunter->PlaceCamera(0.0f);
    // Brings the world transforms up to date, so that the click is aimed from the camera's new
    // place.
    hunter->UpdateTree(0.0f);
    const int16_t entry = terrain->AddModel(20.0f, 1.0f, {"TRUCK", "VEHICLES TRUCK"});
    // Twenty units ahead of the hunter along z.
    qTerrainObject* parked = terrain->Place(terrain->AddInstance(entry, -600.0f, 0.0f, -580.0f));
    ASSERT_NE(parked, nullptr);
    // No frame is drawn that would fill the visible list, so the parked truck is entered by hand
    // for the click to find.
    terrain->terrain->visibleObjects[0] = parked;
    terrain->terrain->visibleObjectCount = 1;
    hunter->controlMode = Hunter::kPointer;
    hunt->MouseUp(0, 320, 470);
    EXPECT_EQ(hunt->activeTool, truck);
    EXPECT_EQ(truck->parkedObject, parked);
    // The parked object is hidden while its place is taken by the truck being driven.
    EXPECT_EQ(parked->hidden, 1);
    EXPECT_FLOAT_EQ(truck->body->position.z, -580.0f);
    EXPECT_EQ(hunter->GetParent(), truck->body);

    const int32_t idle = truck->idlePlay;
    ASSERT_NE(idle, -1);
    // Moved 10 units by hand, to tell the stopping place from the boarding place.
    truck->body->position.x = -590.0f;
    truck->KeyDown(kEscape);
    // A truck boarded from a parked object is left on Escape, with no menu in between.
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(parked->hidden, 0);
    EXPECT_FLOAT_EQ(parked->instance->x, -590.0f);
    // The height is taken from the ground at the new place, not carried over.
    EXPECT_FLOAT_EQ(parked->instance->y, terrain->terrain->GetHeightAt(truck->body->position));
    // The truck keeps its play ids when the driver gets off.
    EXPECT_EQ(truck->idlePlay, idle);
    // The truck and the visible list both still point at the object, so they let go of it before
    // it is removed.
    truck->parkedObject = nullptr;
    terrain->terrain->visibleObjectCount = 0;
    terrain->Remove(parked);
}
} // namespace
