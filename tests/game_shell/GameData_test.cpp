// The demo data set holds what the game's start names, in the form the game reads.
#include "GameDisplay.h"

#include "core/TeskError.h"
#include "game/hunt/SpeciesTable.h"
#include "game/platform/AVIPlayer.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/AreaTables.h"
#include "game/shell/GameSettings.h"
#include "game/shell/ItemList.h"
#include "platform/audio/WavReader.h"
#include "platform/os/FolderGuard.h"
#include "platform/renderer/pixels/PictureFile.h"
#include "support/RecordingDevice.h"
#include "tools/demo/DemoMovies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
// Holds 84 characters. The question mark has to stay last, because the strips without one are
// described by cutting off the final character.
const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#@$%&/()=+-'\",.;:<>_?";

class GameData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        root = GameDataRoot(error);
        // A fatal failure in SetUp keeps the test body from running, so a missing data set is
        // reported once with its reason instead of as a long list of missing files.
        ASSERT_TRUE(error.empty()) << error;
    }
    fs::path root;
};

TEST_F(GameData, EveryPathTheStartAndTheWidgetsNameExists)
{
    // The spelling counts on a case-sensitive file system: the first two buttons have a face
    // ending in "O", while the third has "oko.tga".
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
        "GameData/Menus/startup.tga",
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
        "Sound/click.wav",
        "Sound/menu1.mp3",
        "Sound/menu2.mp3",
        "Sound/troom.mp3",
    };
    for (const char* path : paths)
        EXPECT_TRUE(fs::is_regular_file(root / path)) << path;
    for (const char* picture :
         {"GameData/Menus/JXHOF/HOF.tga", "GameData/Menus/Loading/LoadMenu.tga", "GameData/Menus/startup.tga"})
    {
        // These pictures fill the screen in the menus' mode, so their size must be exactly 640 x
        // 480. Starting from 0 makes a size that was never filled in fail the test.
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
    // Writing the parsed settings out and reading them back must give equal settings, so a field
    // that Text omits or puts in another order shows up here.
    GameSettings again;
    again.Parse(settings.Text());
    EXPECT_EQ(again, settings);
}

TEST_F(GameData, EveryPathTheSummaryAndTheHighScoresNameExists)
{
    // Lists the 19 names that follow no pattern. The loops below add 9 maps and 7 x 3 button
    // faces, which makes 49 paths.
    std::vector<std::string> paths = {"GameData/Menus/Summary/SummaryBG.tga",
                                      "GameData/Menus/Summary/ScrollBG.tga",
                                      "GameData/Menus/Summary/ScrollSlider.tga",
                                      "GameData/Menus/hiscore.tga",
                                      "GameData/Menus/hiscoreO.tga",
                                      "GameData/People/OrrinDalby.tga",
                                      "GameData/People/WadePellam.tga",
                                      "GameData/People/ColeVarnum.tga",
                                      "GameData/People/HaleBrisco.tga",
                                      "GameData/People/NedColvane.tga",
                                      "GameData/People/RoyTessing.tga",
                                      "GameData/People/AmosTobrecht.tga",
                                      "GameData/Menus/HiScore/HighScoreBG.tga",
                                      "GameData/Menus/HiScore/ScrollBG.tga",
                                      "GameData/Menus/HiScore/ScrollSlider.tga",
                                      "GameData/Menus/userdat/userdat.tga",
                                      "GameData/Menus/userdat/userdat2.tga",
                                      "GameData/Menus/HiScore/age.tga",
                                      "GameData/Menus/HiScore/Animals/0.tga"};
    // Area 0 has a map as well, so the range is 0 to 8 and not 1 to 8.
    for (int area = 0; area <= 8; ++area)
        paths.push_back("GameData/Menus/Summary/mappics/" + std::to_string(area) + ".tga");
    // Each stem is joined with a face letter: "Summary/ScrollUp" and "B" give
    // "GameData/Menus/Summary/ScrollUpB.tga".
    for (const char* stem : {"Summary/ScrollUp", "Summary/ScrollDown", "Summary/Continue", "HiScore/Up", "HiScore/Down",
                             "HiScore/Back", "HiScore/Upload"})
        for (const char* face : {"B", "D", "O"})
            paths.push_back(std::string("GameData/Menus/") + stem + face + ".tga");
    for (const std::string& path : paths)
        EXPECT_TRUE(fs::is_regular_file(root / path)) << path;
    for (const char* picture : {"GameData/Menus/Summary/SummaryBG.tga", "GameData/Menus/HiScore/HighScoreBG.tga"})
    {
        int width = 0, height = 0;
        PictureSize(root / picture, &width, &height);
        EXPECT_EQ(width, 640) << picture;
        EXPECT_EQ(height, 480) << picture;
    }
    // The badges' surroundings are the opaque black the summary keys out.
    for (const char* badge : {"GameData/Menus/hiscore.tga", "GameData/Menus/hiscoreO.tga"})
        EXPECT_EQ(PicturePixel(root / badge, 0, 0), 0xFF000000u) << badge;
}

TEST_F(GameData, EveryPictureOfTheFrontScreensExists)
{
    // Pictures are complete file names. Stems are the beginnings of button names, and each stands
    // for three files, ending in B, D and O.
    struct Screen
    {
        std::string folder;
        std::vector<std::string> pictures;
        std::vector<std::string> stems;
    };
    const char* const kinds[] = {"ymale", "mmale", "omale", "yfemale", "mfemale", "ofemale"};
    std::vector<std::string> lodge = {"lodge.tga", "slider.tga"}, newHunter = {"newhunter.tga"};
    // The lodge and the new-hunter screen show the same six kinds of hunter, but under different
    // prefixes: "HunterLog-ymale.tga" against "HunterNew-ymale.tga".
    for (const char* kind : kinds)
    {
        lodge.push_back(std::string("HunterLog-") + kind + ".tga");
        newHunter.push_back(std::string("HunterNew-") + kind + ".tga");
    }
    // Adds statbar0 to statbar3 to both lists. The inner loop goes over pointers so that the lists
    // themselves grow and not copies of them.
    for (int value = 0; value < 4; ++value)
        for (auto* pictures : {&lodge, &newHunter})
            pictures->push_back("statbar" + std::to_string(value) + ".tga");
    // The table copies both lists, so they must be complete by this point: 12 pictures for the
    // lodge and 11 for the new-hunter screen.
    const Screen screens[] = {
        {"GameData/Menus/Lodge/", lodge, {"suarrow", "sdarrow", "create", "rem", "PlayerStats", "cont", "exit"}},
        {"GameData/Menus/NewHunter/", newHunter, {"slarrow", "srarrow", "cont", "cancel"}},
        {"GameData/Menus/Main/",
         {"main.tga"},
         {"NewGame", "LoadGame", "VidRange", "ChangeHunter", "HiScores", "Help", "Options", "Exit"}},
        {"GameData/Menus/NewGame/",
         {"NewGame.tga"},
         {"Quick", "Campaign", "Challenge", "Easy", "Medium", "Hard", "Back"}},
        {"GameData/Menus/Stats/",
         {"PlayerStatsBG.tga", "ScrollBG.tga", "ScrollSlider.tga"},
         {"ScrollUp", "ScrollDown", "Back"}},
        {"GameData/Menus/Options/", {"options.tga"}, {"Graphics", "Sound", "Controls", "GamePlay", "Help", "Back"}},
        {"GameData/Menus/LoadGame/",
         {"LoadGameBG.tga", "ScrollBG.tga", "ScrollSlider.tga"},
         {"Back", "LoadGame", "ScrollUp", "ScrollDown"}},
        {"GameData/Menus/SaveLoad/",
         {"LoadGameBG.tga", "SaveGameBG.tga", "ScrollBG.tga", "ScrollSlider.tga"},
         {"LoadGame", "SaveGame", "CancelLoad", "CancelSave", "ScrollUp", "ScrollDown"}},
    };
    for (const Screen& screen : screens)
    {
        for (const std::string& picture : screen.pictures)
            EXPECT_TRUE(fs::is_regular_file(root / (screen.folder + picture))) << screen.folder + picture;
        for (const std::string& stem : screen.stems)
            for (const char* face : {"B", "D", "O"})
                EXPECT_TRUE(fs::is_regular_file(root / (screen.folder + stem + face + ".tga")))
                    << screen.folder + stem + face;
    }
    // Covers one background for each folder in the table apart from SaveLoad, whose pictures are
    // checked for existence only.
    for (const char* background :
         {"GameData/Menus/Lodge/lodge.tga", "GameData/Menus/NewHunter/newhunter.tga", "GameData/Menus/Main/main.tga",
          "GameData/Menus/NewGame/NewGame.tga", "GameData/Menus/Stats/PlayerStatsBG.tga",
          "GameData/Menus/Options/options.tga", "GameData/Menus/LoadGame/LoadGameBG.tga"})
    {
        int width = 0, height = 0;
        PictureSize(root / background, &width, &height);
        EXPECT_EQ(width, 640) << background;
        EXPECT_EQ(height, 480) << background;
    }
}

TEST_F(GameData, TheChallengeHubsPicturesAndMissionsAreThere)
{
    for (const char* path : {"GameData/Menus/Hubs/ChallengeHunt.tga", "GameData/Menus/Hubs/ScrollBG.tga",
                             "GameData/Missions/m1.txt", "GameData/Missions/m2.txt", "GameData/Missions/m3.txt",
                             "GameData/Missions/m4.txt", "GameData/Missions/MissionPics/M1.tga",
                             "GameData/Missions/MissionPics/M2.tga", "GameData/Missions/MissionPics/M3.tga"})
        EXPECT_TRUE(fs::is_regular_file(root / path)) << path;
    // The fourth mission shows its area's map instead of a picture of its own.
    EXPECT_FALSE(fs::exists(root / "GameData/Missions/MissionPics/M4.tga"));
    // The absence is tested as well, which fixes the number of missions at four. Adding a fifth to
    // the data means changing this test.
    EXPECT_FALSE(fs::exists(root / "GameData/Missions/m5.txt"));
}

TEST_F(GameData, TheStartUpMoviesAreThereAsThePlayerReadsThem)
{
    // The colours are listed frame by frame, so their number is also the movie's expected length.
    struct Movie
    {
        const char* path;
        std::vector<uint32_t> colours;
        int soundStreams;
    };
    const Movie movies[] = {
        {"Movies/Transitions/Logo.avi", {std::begin(kLogoFrameColours), std::end(kLogoFrameColours)}, 0},
        {"Movies/Transitions/Intro.avi", {std::begin(kIntroFrameColours), std::end(kIntroFrameColours)}, 1},
    };
    for (const Movie& movie : movies)
    {
        SCOPED_TRACE(movie.path);
        const std::string path = (root / movie.path).string();
        AVIPlayer player;
        ASSERT_EQ(player.Open(path.c_str(), nullptr, 0), 0);
        EXPECT_EQ(player.videoCount, 1);
        // Asserted and not just expected, because the first audio entry is read next.
        ASSERT_EQ(player.audioCount, movie.soundStreams);
        if (movie.soundStreams > 0)
        {
            EXPECT_EQ(player.audio[0].format.rate, 22050);
            // The sound must last exactly as long as the picture: the number of frames divided by
            // the frame rate gives seconds, and the sample rate turns those into samples.
            // Multiplying first keeps the integer division from losing a part of a second.
            EXPECT_EQ(player.audio[0].format.length, 22050 * int64_t(movie.colours.size()) / kMovieFramesPerSecond);
        }
        // Frame by frame on the device clock, each frame's colour over the whole picture.
        RecordingDevice device;
        qBitmap* frame = nullptr;
        device.CreateBitmap(&frame);
        frame->Create("PlayMovie Frame", 640, 480, kFormatRGB24, 0);
        ASSERT_EQ(player.Prepare(0, frame), 0);
        for (uint32_t colour : movie.colours)
        {
            // The player picks the frame from the device's time. The first pass runs before the
            // clock has moved and must already show the first colour.
            ASSERT_EQ(player.Update(0, &device, frame, false), 0);
            const auto* pixels = static_cast<const uint8_t*>(frame->Lock(2));
            // Two opposite corners and the centre stand for the whole picture, so a frame that is
            // decoded only in part, or shifted, is noticed.
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{320, 240}})
            {
                // Rows are found through the pitch, since they may be padded beyond 640 x 3 bytes.
                // Blue comes first in memory: the bytes 0x30, 0x20, 0x10 make the colour 0x102030.
                const uint8_t* p = pixels + y * frame->GetPitch() + x * 3;
                EXPECT_EQ(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0], colour);
            }
            frame->Unlock();
            // Moves the clock on by one frame, in whole milliseconds. Without this step the next
            // Update would be asked for the same moment again.
            device.time += 1000 / kMovieFramesPerSecond;
        }
        frame->Release();
    }
}

TEST_F(GameData, EachFontStripSplitsAtThresholdOneIntoItsGlyphs)
{
    // The expected run count differs by strip: 84 for the two arial ones, and 83 for the two that
    // lack a question mark.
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
        // Keeps the highest alpha found in each column, so a column is clear only when all of its
        // pixels are.
        std::vector<uint8_t> columns(row.size(), 0);
        for (int y = 0; y < image.Height(); ++y)
        {
            // Reads one row at a time as 32-bit values with alpha in the top byte, which the shift
            // by 24 takes out.
            image.ReadArgb(0, y, image.Width(), 1, row.data());
            for (size_t x = 0; x < row.size(); ++x)
                columns[x] = std::max<uint8_t>(columns[x], static_cast<uint8_t>(row[x] >> 24));
        }
        size_t runs = 0;
        bool inside = false;
        for (uint8_t alpha : columns)
        {
            // An alpha of exactly 1 changes nothing: it is too low to start a run and too high to
            // end one. Columns of 0, 200, 1, 0 make one run two columns wide, counted when the
            // last 0 is reached.
            if (!inside && alpha > 1)
                inside = true;
            else if (inside && alpha < 1)
            {
                inside = false;
                ++runs;
            }
        }
        // Runs are counted when they close, so a strip has to end in a clear column. Otherwise its
        // last glyph would be missing from the count.
        EXPECT_FALSE(inside) << "the last run is closed";
        EXPECT_EQ(runs, glyphs.size());

        // And the font builds from it at that threshold.
        RecordingDevice device;
        // Hands the real picture to the recording device, both its size and its pixels. The font
        // then measures the true glyphs when the bitmap is loaded by the same path.
        device.files[path] = PictureFile{image.Width(), image.Height(), kFormatARGB32, true};
        std::vector<uint8_t>& pixels = device.filePixels[path];
        pixels.resize(static_cast<size_t>(image.Width()) * image.Height() * 4);
        // Rows are packed without padding at four bytes a pixel: in a strip 100 pixels wide, row 2
        // starts at byte 800.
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
        // Each character is made unsigned before it serves as an index, because a plain char may
        // be negative.
        for (char c : glyphs)
            EXPECT_GT(font.glyphs[static_cast<uint8_t>(c)].width, 0) << c;
        bitmap->Release();
    }
}

// The click and the menu music are wave files (the music under the ".mp3" names the game
// opens: the sound layer tells streams by content); the music lasts seconds, the click not.
TEST_F(GameData, TheGamesSoundsAreWaveFiles)
{
    // Lengths are in seconds. At 22050 samples a second the click's 0.04 is 882 samples, and the
    // tolerance of 0.001 allows about 22 either way.
    const std::pair<const char*, double> sounds[] = {
        {"Sound/click.wav", 0.04}, {"Sound/menu1.mp3", 4.0}, {"Sound/menu2.mp3", 4.0}, {"Sound/troom.mp3", 4.8}};
    for (const auto& [path, seconds] : sounds)
    {
        std::ifstream in(root / path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        audio::PcmData pcm;
        std::string error;
        ASSERT_TRUE(audio::ReadWav(bytes.data(), bytes.size(), pcm, error)) << path << ": " << error;
        EXPECT_EQ(pcm.rate, 22050) << path;
        EXPECT_NEAR(static_cast<double>(pcm.Frames()) / pcm.rate, seconds, 0.001) << path;
    }
}
} // namespace

TEST_F(GameData, TheItemListGivesEachItemIdItsCategoryAndIcon)
{
    RecordingDevice device;
    ItemList list;
    list.Read((root / "GameData/Items/iteminfo.txt").c_str(), &device);
    // The reader is given a device to report to, so an empty list means it found nothing to
    // complain about in the file.
    EXPECT_TRUE(device.debugLines.empty());
    // The ids are used as indexes from 0 to 76 below, so a shorter list must end the test here.
    ASSERT_EQ(list.count, 77);
    // What the shop's rules key on: weapons, their ammunition and the outfits.
    const struct
    {
        // The three rows follow the order of the comment above: 4 for weapons, 5 for ammunition
        // and 1 for outfits. They cover 46 of the 77 ids, and an item that moves to another id or
        // category fails here.
        int32_t category;
        std::vector<int32_t> ids;
    } kinds[] = {
        {4, {3, 12, 13, 17, 18, 19, 20, 40, 48, 49, 50, 51, 52, 59, 62, 65, 66}},
        {5, {28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 53, 54, 55, 56, 57, 58, 60, 61, 63, 64, 67}},
        {1, {6, 7, 8, 9}},
    };
    for (const auto& kind : kinds)
        for (int32_t id : kind.ids)
            EXPECT_EQ(list.items[id].category, kind.category) << id;
    // Covers the remaining ids too: each item needs a price above zero, a description that is not
    // empty and a folder of its own with an icon in it.
    for (int32_t id = 0; id < list.count; ++id)
    {
        SCOPED_TRACE(id);
        EXPECT_GT(list.items[id].price, 0);
        EXPECT_NE(list.items[id].description[0], '\0');
        EXPECT_TRUE(fs::exists(root / "GameData/Items" / list.items[id].folder / "icon.tga"));
    }
    EXPECT_STREQ(list.items[27].name, "GPS");
    EXPECT_EQ(list.items[27].price, 150);
}

TEST_F(GameData, EveryPathTheHuntHubTheGuideAndTheCustomMapsNameExists)
{
    std::vector<std::string> paths = {"GameData/Menus/Hubs/QuickHunt.tga", "GameData/Menus/Hubs/CampaignHunt.tga",
                                      "GameData/Menus/Hubs/ScrollBG.tga", "GameData/Menus/Hubs/ScrollSlider.tga",
                                      "Movies/Transitions/CampaignIntro.avi"};
    for (int area = 0; area <= 8; ++area)
        paths.push_back("GameData/Menus/Hubs/Mappics/" + std::to_string(area) + ".tga");
    // Nine stems with three faces each make 27 button pictures for the hubs, and the guide's eight
    // stems below add 24 more.
    for (const char* stem :
         {"MainMenu", "Back", "SeasonUp", "SeasonDown", "HuntGuide", "AutoEquip", "Hunt", "ScrollUp", "ScrollDown"})
        for (const char* face : {"B", "D", "O"})
            paths.push_back(std::string("GameData/Menus/Hubs/") + stem + face + ".tga");
    for (const char* stem : {"Back", "ScrollUp", "ScrollDown", "Landscape", "Climate", "FloraFauna", "Game", "Gear"})
        for (const char* face : {"B", "D", "O"})
            paths.push_back(std::string("GameData/Menus/RInfo/") + stem + face + ".tga");
    for (const char* guide :
         {"GameData/Menus/RInfo/HuntingGuide.tga", "GameData/Menus/RInfo/ScrollBG.tga",
          "GameData/Menus/RInfo/ScrollSlider.tga", "GameData/Help/wave.tga", "GameData/Menus/LoadX/LoadMap.tga",
          "GameData/Menus/LoadX/slider.tga", "CMaps/meadow.mpb"})
        paths.push_back(guide);
    // Help exists for areas 1 to 8 but not for 0. Area 3, for example, needs 3.txt, area3.tga and
    // call3.wav.
    for (int area = 1; area <= 8; ++area)
        for (const std::string& file :
             {"GameData/Help/" + std::to_string(area) + ".txt", "GameData/Help/area" + std::to_string(area) + ".tga",
              "Sound/Help/call" + std::to_string(area) + ".wav"})
            paths.push_back(file);
    // These names carry no area number, so each is spelled out, in lower case and without spaces.
    for (const char* movie : {"appalachia", "southwestdesert", "grandteton", "britishcolumbia", "pacificnorthwest",
                              "colorado", "alaska", "northwestterritories"})
        paths.push_back(std::string("Movies/Transitions/") + movie + ".avi");
    for (const std::string& path : paths)
        EXPECT_TRUE(fs::exists(root / path)) << path;
}

// Checks 38 paths: the dialog, seven single pictures and ten button stems with three faces each.
TEST_F(GameData, EveryPathTheOutfitterNamesExists)
{
    const std::string equip = "GameData/Menus/Equip/";
    std::vector<std::string> paths = {"GameData/Menus/dialog.tga"};
    for (const char* picture :
         {"Equip.tga", "Equip800.tga", "Equip1024.tga", "CashBar.tga", "ScrollBar.tga", "slider.tga", "SelBox.tga"})
        paths.push_back(equip + picture);
    for (const char* stem :
         {"Continue", "eq", "UpArrow", "DownArrow", "Camping", "Clothing", "Optics", "Hunting", "Weapons", "Ammo"})
        for (const char* face : {"B", "D", "O"})
            paths.push_back(equip + stem + face + ".tga");
    for (const std::string& path : paths)
        EXPECT_TRUE(fs::exists(root / path)) << path;
}

TEST_F(GameData, TheAreasTagLinesNameSpeciesOfTheSpeciesFile)
{
    FolderGuard folder;
    // The area reader below is given no path, so the data root has to be the working directory
    // first. The guard is set up before the move.
    fs::current_path(root);
    qList<SpeciesInfo> species;
    ReadSpeciesFile(species, kSpeciesFile, nullptr);
    // With an empty species list each lookup below would fail, so the test stops here with the
    // real cause.
    ASSERT_GT(species.count, 0);
    ReadHubAreaDefinitions(nullptr);
    int offers = 0;
    for (int area = 0; area < kHuntingAreas; ++area)
        for (const AreaTagOffer& offer : AreaTagOffers[area])
            if (offer.species >= 0)
            {
                ++offers;
                EXPECT_NE(FindSpecies(species, offer.species), nullptr) << AreaNames[area] << ": " << offer.species;
            }
    // Without this check, a table with no offers at all would pass the loop unnoticed.
    EXPECT_GT(offers, 0);
    // The offers sit in a table shared by the whole program, so they are cleared to keep them out
    // of later tests. The species list is local, but its entries still have to be deleted by hand.
    ClearAreaTagOffers();
    DeleteSpecies(species);
}
