/*
 * Builds the world a hunter test runs in and takes it down again. SetUp first puts in place what
 * start-up loads: pictures go as entries into the recording device's file table, while sounds,
 * bodies and models are written to disk. It then starts the shell, takes over the session that
 * made, and adds a small terrain and a new hunter. Tests drive that hunter with Hold, Frame and
 * Place, which share the test input, the device's frame count and the terrain. ProvideItemFiles
 * adds the item classes' files for tests that ask for them.
 */
#include "HunterFixture.h"

#include "support/HuntDataFiles.h"
#include "terrain/qTerrainPatch.h"
#include "tools/anim/HunterBodyFiles.h"
#include "tools/model/ModelShapes.h"
#include "tools/morph/MorphShapes.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <fstream>
#include <string>

namespace
{
//! The HUD's pictures and their sizes.
struct HudPicture
{
    // Key into the recording device's file table, so it has to match the path the game asks for.
    const char* path;
    int32_t width, height;
};

constexpr HudPicture kHudPictures[] = {
    {"GameData/IntFace/tags.tga", 256, 256},    {"GameData/IntFace/compass.tga", 64, 64},
    {"GameData/IntFace/Monday.tga", 48, 16},    {"GameData/IntFace/Tuesday.tga", 48, 16},
    {"GameData/IntFace/Wednesday.tga", 48, 16}, {"GameData/IntFace/Thursday.tga", 48, 16},
    {"GameData/IntFace/Friday.tga", 48, 16},    {"GameData/IntFace/Saturday.tga", 48, 16},
    {"GameData/IntFace/Sunday.tga", 48, 16},    {"GameData/IntFace/AM.tga", 20, 16},
    {"GameData/IntFace/PM.tga", 20, 16},        {"GameData/IntFace/Settings0.tga", 64, 64},
    {"GameData/IntFace/Settings1.tga", 64, 64}, {"GameData/IntFace/lifeBar.tga", 4, 64},
    {"GameData/IntFace/Stealth01.tga", 64, 64}, {"GameData/IntFace/Stealth02.tga", 64, 64},
    {"GameData/IntFace/Stealth03.tga", 64, 64}, {"GameData/IntFace/Stealth04.tga", 64, 64},
    {"GameData/IntFace/Stealth05.tga", 64, 64}, {"GameData/IntFace/invslot.tga", 64, 64},
    {"GameData/IntFace/backpack.tga", 48, 40},  {"GameData/IntFace/1X.tga", 64, 32},
    {"GameData/IntFace/4X.tga", 64, 32},
};

//! The scopes every hunt makes.
constexpr HudPicture kScopePictures[] = {{"GameData/Items/Scope4x/icon.tga", 64, 64},
                                         {"GameData/Items/Scope6x/icon.tga", 64, 64},
                                         {"GameData/Menus/dialog.tga", 320, 200},
                                         {"Objects/Scope/scopehw.tga", 256, 256},
                                         {"Objects/Scope/reticle.tga", 256, 256}};

// Bare names: SetUp adds the folder and extension, so WalkL_1 becomes Sound/WalkL_1.wav.
constexpr const char* kHunterSounds[] = {"WalkL_1",  "WalkL_2",   "WalkR_1",  "WalkR_2",  "RunL_1",
                                         "RunL_2",   "RunR_1",    "RunR_2",   "WaterL_1", "WaterL_2",
                                         "WaterR_1", "WaterR_2",  "crawlL_1", "crawlL_2", "crawlR_1",
                                         "crawlR_2", "WaterInto", "WaterOut", "Slide"};
//! The bodies and animations, made once for every test.
const std::vector<HunterBodyFile>& BodyFiles()
{
    // Built on the first call and kept until the process ends; each SetUp only writes the finished
    // bytes out again.
    static const std::vector<HunterBodyFile> files = HunterBodyFiles();
    return files;
}
} // namespace

// The order matters: input, then files, then Start, then terrain and hunter. A failing ASSERT
// returns from here at once, so TearDown can meet a half-built fixture.
void HunterTest::SetUp()
{
    // The mouse goes in first and the keyboard second; Hold relies on the keyboard being
    // devices[1]. The prefix input:: still names the namespace although the member is also called
    // input.
    input.Add(input::kMouseDevice, input::SystemDevice::Mouse);
    input.Add(input::kKeyboardDevice, input::SystemDevice::Keyboard);
    // Installed ahead of the base SetUp and removed after the base TearDown, so the shell has the
    // test devices for its whole life.
    input::UseTestInput(&input);
    ShellTest::SetUp();
    // Spans let the two arrays, 23 and 5 entries long, share one loop.
    for (const auto& pictures : {std::span<const HudPicture>(kHudPictures), std::span<const HudPicture>(kScopePictures)})
        for (const HudPicture& picture : pictures)
            host.device.files[picture.path] = PictureFile{picture.width, picture.height, kFormatARGB32, true};
    for (const char* sound : kHunterSounds)
        WriteSilentWav(std::string("Sound/") + sound + ".wav");
    for (const HunterBodyFile& file : BodyFiles())
    {
        std::filesystem::create_directories(std::filesystem::path(file.path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Start. Binary mode keeps the bytes free of newline translation.
        std::ofstream(file.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    }
    for (const char* outfit : {"street", "winter", "forest", "desert"})
        for (const char* picture : {"malebody_", "fembody_", "gunbag_"})
            host.device.files[std::string("Objects/player/") + picture + outfit + ".tga"] =
                PictureFile{32, 32, kFormatARGB32, false};
    std::filesystem::create_directories("objects/windflag");
    const MorphModel flag = WavingFlag(3, 2);
    ASSERT_TRUE(flag.Model().Save("objects/windflag/flag.tesk"));
    // The script is given the model's path, so it has to name the file saved just above.
    ASSERT_TRUE(flag.Script("objects/windflag/flag.tesk").Save("objects/windflag/flag.mph"));
    // Every hunt outside the ranges has a radio.
    host.device.files["GameData/Items/Radio/icon.tga"] = PictureFile{64, 64, kFormatARGB32, true};
    host.device.files["GameData/Items/Radio/radio.tga"] = PictureFile{kRadioWidth, 192, kFormatARGB32, true};
    std::filesystem::create_directories("GameData/Items/Radio");
    ASSERT_TRUE(Helicopter(4).File().Save("GameData/Items/Radio/hc.qmf"));
    WriteSilentWav("Sound/copter.wav");
    ASSERT_TRUE(Start(true, false));
    app.settings.playerWalkSpeed = 0;
    app.settings.cameraAdjustWord = "skyhook";

    // Start-up has loaded the session.
    hunt = gHuntSession;
    ASSERT_NE(hunt->world, nullptr);
    // Set after Start, so nothing start-up loaded carries over. Area 0 is not a range; the rifle
    // range, for one, is -2.
    hunt->career.area = 0;
    hunt->career.mode = 0;
    std::fill(std::begin(hunt->career.packItems), std::end(hunt->career.packItems), -1);

    terrain = std::make_unique<TerrainWorld>(kSamples, kSamples, kCellSize);
    terrain->AddTile(0);
    for (int32_t row = 16; row < 48; ++row)
        for (int32_t column = 40; column < 66; ++column)
        {
            // Column c lies at x = -1024 + 16c. Column 45 (x -304) has up 5 and down 0, so height
            // 100; columns 50 to 55 stay at 200; column 60 has down 5, so 100 again, and column 65
            // is back at 0. The peak of 200 fits the uint8_t, and up never falls below down.
            const int32_t up = std::min(column - 40, 10), down = std::max(column - 55, 0);
            terrain->SetHeight(column, row, static_cast<uint8_t>(20 * (up - down)));
        }
    // Water is set by tiles of 16 samples, 256 units: tile 4 starts at -1024 + 4 * 256 = 0. A
    // higher second index lies further towards negative z.
    terrain->SetWater(4, 4, 5);
    terrain->SetWater(4, 5, 1);
    terrain->Build();

    // The fixture never deletes the hunter itself; it is handed to the session and the world, and
    // TearDown only unloads the session.
    hunter = new Hunter;
    hunt->hunter = hunter;
    hunter->SetParent(hunt->world);
    hunter->Setup(1000.0f);
    hunter->hudVisible = 1;
    hunter->life = 100.0f;
    host.mouseX = 320;
    host.mouseY = 240;
}

void HunterTest::TearDown()
{
    // Null when SetUp stopped before taking the session. Unloading comes first, while the terrain
    // still exists.
    if (hunt)
        hunt->Unload();
    terrain.reset();
    // A static pointer, which would otherwise carry over into the next test.
    qTerrainPatch::terrain = nullptr;
    ShellTest::TearDown();
    input::UseTestInput(nullptr);
}

// SetUp does not call this; a test does so before loading the items. A failing ASSERT ends only
// this function, not the calling test.
void HunterTest::ProvideItemFiles()
{
    for (const char* folder :
         {"Canteen", "GPS", "Camera", "Target5", "Target25", "Target50", "Target95", "TargetIn", "TargetOut"})
        host.device.files[std::string("GameData/Items/") + folder + "/icon.tga"] =
            PictureFile{64, 64, kFormatARGB32, true};
    host.device.files["GameData/Items/GPS/gps.tga"] = PictureFile{128, 256, kFormatARGB32, true};
    for (const char* button : {"placeb", "placed", "locatemb", "locatemd", "locatetb", "locatetd", "closeb", "closed"})
        host.device.files[std::string("GameData/Items/GPS/") + button + ".tga"] =
            PictureFile{20, 16, kFormatARGB32, true};
    host.device.files["GameData/Items/Camera/overlay.tga"] = PictureFile{640, 480, kFormatARGB32, true};
    WriteSilentWav("Sound/gulp.wav");
    // The look is a suffix before the extension, as in weatherd.tga and weathero.tga.
    for (const char* button : {"weather", "rescue", "close"})
        for (const char* look : {"", "d", "o"})
            host.device.files[std::string("GameData/Items/Radio/") + button + look + ".tga"] =
                PictureFile{40, 24, kFormatARGB32, true};
    for (int n = 1; n <= 4; ++n)
        WriteSilentWav("Sound/Weather/w_" + std::to_string(n) + ".wav");
    // The shelters' models, 20 by 10 by 20 units once scaled to a tenth.
    const ModelMaterial canvas = TexturedMaterial("Canvas", "");
    for (const char* model : {"Tent1/tent01", "Tent2/tent02", "Tent3/tent03", "TStand/tstand", "Blind/blind"})
    {
        const std::string path = std::string("GameData/Items/") + model + ".tesk";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ModelFile file;
        file.visuals.push_back(BoxModel("Shelter", {200.0f, 100.0f, 200.0f}, canvas));
        ASSERT_TRUE(file.Save(path));
        // The icon belongs in the model's folder: Tent1/tent01 gives
        // GameData/Items/Tent1/icon.tga.
        host.device.files[std::filesystem::path(path).parent_path().string() + "/icon.tga"] =
            PictureFile{64, 64, kFormatARGB32, true};
    }
}

void HunterTest::Hold(int32_t scanCode, bool down)
{
    // The high bit marks a key as down. It stays set over later frames until Hold is called with
    // false.
    input.devices[1].keys[static_cast<size_t>(scanCode)] = down ? 0x80 : 0;
}

void HunterTest::Frame(int32_t ms)
{
    // The device moves on first: Place marks the current frame as already updated, so the hunter's
    // update needs a new frame number to count.
    host.device.NextFrame(ms);
    app.frameSeconds = static_cast<float>(ms) / 1000.0f;
    hunter->UpdateTree(app.frameSeconds);
}

void HunterTest::Place(float x, float z, float heading)
{
    const Vector3 at(x, 0.0f, z);
    // The origin is kept 3 units above the ground: y is 3 on the flat and 203 on the hill's top.
    hunter->position = Vector3(x, terrain->terrain->GetHeightAt(at) + 3.0f, z);
    hunter->SetAngles(0.0f, heading, 0.0f);
    // The heading is held twice, in the angles and in this field, and both must agree.
    hunter->heading = heading;
    hunter->fallSpeed = 5.0f;
    // Only the matrices: the frame counts as updated already.
    hunter->lastFrameNumber = host.device.frameCount;
    hunter->UpdateTree(0.0f);
}
