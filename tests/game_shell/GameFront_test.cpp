// The front screens of the game program itself, on a copy of the demo data: the user acts
// through XTest; what the game shows is read from its window, what it keeps from its files.
#include "GameFront.h"

#include "game/hunt/SpeciesTable.h"
#include "game/shell/SaveGamePanel.h"
#include "game/shell/SavedGame.h"
#include "platform/renderer/pixels/PictureFile.h"
#include "terrain/AreaEntry.h"
#include "terrain/AreaFile.h"
#include "terrain/AreaInstance.h"
#include "tools/demo/DemoAnimals.h"
#include "tools/demo/DemoHuntAreas.h"
#include "tools/demo/DemoMovies.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace
{
//! The run's species table as (id, status), in the order the hunt keeps it, as the hunt's
//! files hold it.
std::vector<std::pair<int32_t, int32_t>> SpeciesTable(const fs::path& data)
{
    std::vector<std::pair<int32_t, int32_t>> table;
    qList<SpeciesInfo> species;
    ReadSpeciesFile(species, (data / kSpeciesFile).c_str(), nullptr);
    for (auto* node = species.head; node; node = node->next)
        table.emplace_back(node->item->id, node->item->status);
    DeleteSpecies(species);
    return table;
}

std::vector<int32_t> SpeciesIds(const fs::path& data)
{
    std::vector<int32_t> ids;
    for (const auto& [id, status] : SpeciesTable(data))
        ids.push_back(id);
    return ids;
}

//! The ids of the species the table marks protected.
std::set<int32_t> ProtectedSpecies(const fs::path& data)
{
    std::set<int32_t> ids;
    for (const auto& [id, status] : SpeciesTable(data))
        if (status == kSpeciesProtected)
            ids.insert(id);
    return ids;
}

TEST_F(GameFront, WithoutProfilesTheNewHunterScreenTakesATypedNameAndKindAndWritesTheProfile)
{
    ASSERT_TRUE(Start()) << game->Output();
    ASSERT_TRUE(WaitFor(kNewHunter)) << game->Output();
    // Kind left from the first kind wraps to the last, the older lady, whose portrait shows.
    ClickAt(145, 378);
    ASSERT_TRUE(WaitUntil(
        [&]()
        {
            return display.Pixel(window, 138 + 100, 93 + 200) ==
                   Picture("GameData/Menus/NewHunter/HunterNew-ofemale.tga", 100, 200);
        },
        30));
    Type({XK_b, XK_o, XK_b});
    ClickAt(538, 436);
    ASSERT_TRUE(WaitFor(kLodge)) << game->Output();
    const std::vector<uint8_t> bob = Bytes(data.path / "Hunters/bob.htr");
    ASSERT_EQ(bob.size(), kProfileSize);
    std::vector<uint8_t> expected(kProfileSize, 0);
    expected[kDifficultyAt] = 1;
    std::copy_n("bob", 3, expected.begin() + kNameAt);
    expected[kKindAt] = 5;
    EXPECT_EQ(bob, expected) << "a 0, then zeros but the difficulty, the name and the kind";

    // With Shift held the letters are capitals; the name is taken without regard to case.
    ClickAt(66, 341);
    ASSERT_TRUE(WaitFor(kNewHunter));
    display.Focus(window);
    display.Press(XK_Shift_L, true);
    Type({XK_b, XK_o, XK_b});
    ClickAt(538, 436);
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 30)) << "That player name is already in use.";
    // Any key closes the box; the name stays. Sixteen characters, then the 17th replaces the last.
    Type({XK_a});
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 30));
    Type({XK_c, XK_c, XK_c, XK_c, XK_c, XK_c, XK_c, XK_c, XK_c, XK_c, XK_c, XK_c, XK_c, XK_z});
    display.Press(XK_Shift_L, false);
    ClickAt(538, 436);
    ASSERT_TRUE(WaitFor(kLodge)) << game->Output();
    EXPECT_TRUE(fs::exists(data.path / "Hunters/BOBCCCCCCCCCCCCZ.htr"));
    EXPECT_FALSE(fs::exists(data.path / "Hunters/BOB.htr"));
    const std::vector<uint8_t> second = Bytes(data.path / "Hunters/BOBCCCCCCCCCCCCZ.htr");
    ASSERT_EQ(second.size(), kProfileSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&second[kNameAt])), "BOBCCCCCCCCCCCCZ");
    EXPECT_EQ(IntAt(second, kKindAt), 0);
}

TEST_F(GameFront, EightProfilesScrollAndTheSelectionIsRememberedAcrossVisitsWithoutCase)
{
    // The seventh name is short, the eighth long: the seventh row's far end shows which.
    for (const auto& [name, kind] : std::vector<std::pair<std::string, int>>{
             {"Ann", 0}, {"Bo", 1}, {"Cy", 2}, {"Di", 3}, {"Ed", 0}, {"Fi", 1}, {"G", 2}, {"Hhhhhhhhhhhh", 4}})
        Profile(name, kind);
    ASSERT_TRUE(Start()) << game->Output();
    ASSERT_TRUE(WaitFor(kLodge)) << game->Output();
    auto seventhRowFarEnd = [&]() { return Changed(kLodge, 140, 303, 30, 12); };
    auto sliderAt = [&](int y) { return Changed(kLodge, 300, y + 4, 10, 14); };
    EXPECT_EQ(seventhRowFarEnd(), 0) << "G is short";
    EXPECT_GT(sliderAt(170), 0);
    EXPECT_EQ(sliderAt(272), 0);
    ClickAt(302, 305);
    ASSERT_TRUE(WaitUntil([&]() { return seventhRowFarEnd() > 0; }, 30)) << "the eighth name shows after one scroll";
    EXPECT_GT(sliderAt(272), 0);
    EXPECT_EQ(sliderAt(170), 0);

    // Selecting the eighth shows its kind; it is remembered when the lodge is entered again,
    // though its file is now named in capitals.
    const uint32_t portrait = Picture("GameData/Menus/Lodge/HunterLog-mfemale.tga", 90, 200);
    ClickAt(95, 301);
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 359 + 90, 38 + 200) == portrait; }, 30));
    ClickAt(455, 435);
    ASSERT_TRUE(WaitFor(kMain)) << game->Output();
    fs::rename(data.path / "Hunters/Hhhhhhhhhhhh.htr", data.path / "Hunters/HHHHHHHHHHHH.htr");
    ClickAt(103, 221);
    ASSERT_TRUE(WaitFor(kLodge)) << game->Output();
    EXPECT_TRUE(WaitUntil([&]() { return display.Pixel(window, 359 + 90, 38 + 200) == portrait; }, 30));
    EXPECT_GT(sliderAt(272), 0) << "scrolled so that the selection shows";

    // Player Stats, then ESC, returns to the lodge.
    ClickAt(325, 435);
    ASSERT_TRUE(WaitFor(kStats)) << game->Output();
    Type({XK_Escape});
    ASSERT_TRUE(WaitFor(kLodge)) << game->Output();
}

TEST_F(GameFront, DeletingTheOnlyProfileLeavesContinueAndStatsInertAndOnlyEnterOrYConfirms)
{
    Profile("Solo", 1);
    ASSERT_TRUE(Start()) << game->Output();
    ASSERT_TRUE(WaitFor(kLodge)) << game->Output();
    ClickAt(205, 341);
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 30));
    Type({XK_n});
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 30));
    EXPECT_TRUE(fs::exists(data.path / "Hunters/Solo.htr"));
    ClickAt(205, 341);
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 30));
    Type({XK_y});
    ASSERT_TRUE(WaitUntil([&]() { return !fs::exists(data.path / "Hunters/Solo.htr"); }, 30));
    ClickAt(455, 435);
    ClickAt(325, 435);
    Type({XK_Return});
    usleep(500000);
    EXPECT_TRUE(Shows(kLodge)) << "nothing selected: Continue, Player Stats and Enter do nothing";
    // A key that is no answer closes the quit box and the game goes on.
    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 30));
    Type({XK_a});
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 30));
    EXPECT_EQ(game->Wait(0.5), -1);
    // Create still works.
    ClickAt(66, 341);
    EXPECT_TRUE(WaitFor(kNewHunter));
}

TEST_F(GameFront, TheMainMenuAsksBeforeQuittingAndNewGameDescribesQuickOnHover)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu());
    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 30));
    Type({XK_n});
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 30));
    EXPECT_EQ(game->Wait(0.5), -1) << "N keeps the game";

    Type({XK_Return});
    ASSERT_TRUE(WaitFor(kNewGame)) << game->Output();
    auto description = [&]() { return Changed(kNewGame, 256, 100, 200, 40); };
    display.MovePointer(600, 200);
    ASSERT_TRUE(WaitUntil([&]() { return description() == 0; }, 30));
    display.MovePointer(49 + 20, 223 + 10);
    EXPECT_TRUE(WaitUntil([&]() { return description() > 0; }, 30)) << "the quick hunt's description";
    display.MovePointer(600, 200);
    EXPECT_TRUE(WaitUntil([&]() { return description() == 0; }, 30));

    Type({XK_Escape});
    ASSERT_TRUE(WaitFor(kMain)) << game->Output();
    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 30));
    Type({XK_y});
    EXPECT_EQ(game->Wait(60), 0) << game->Output();
    EXPECT_TRUE(fs::exists(data.path / "WendrelJX2.cfg"));
}

TEST_F(GameFront, HiScoresScrollTwelveListsTwiceShowTheEmptyCampaignAndUploadOnItNamesTheSiteOfTheSetting)
{
    // Twelve lists on offer: the campaign's (with the species record of id 0) and eleven
    // species from id 62 on without antler points.
    {
        std::ofstream species(data.path / "GameData/Animals/ainfo.txt", std::ios::app);
        for (int32_t id : {0, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72})
            species << id << "," << id << ",Beast " << id
                    << ",GameData/Animals/X/X.grn,0,n,0,1,50,1,2,100,200,100,10.0,40.0,30,0,1.0,1.0,0.5,400,0,0,1.0\n";
    }
    Profile("Bob", 0);
    auto light = [&](int left, int top, int right, int bottom)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += (display.Pixel(window, x, y) & 0xC0C0C0) == 0xC0C0C0 ? 1 : 0;
        return count;
    };
    // A text line of the OK box (in the middle of the screen, 320 wide): the pixels that are
    // not the box's picture, 0 where it shows.
    PixelImage dialog;
    std::string error;
    ASSERT_TRUE(LoadPicture((data.path / "GameData/Menus/dialog.tga").string(), dialog, error)) << error;
    auto boxLine = [&](int top, int bottom)
    {
        std::vector<uint32_t> pixels;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 320; ++x)
            {
                uint32_t pixel = 0;
                dialog.ReadArgb(x, y, 1, 1, &pixel);
                const uint32_t shown = display.Pixel(window, 160 + x, 140 + y);
                pixels.push_back(shown == (pixel & 0xFFFFFF) ? 0 : shown);
            }
        return pixels;
    };
    // The first and last column of a line's text.
    auto span = [](const std::vector<uint32_t>& line)
    {
        int first = 320, last = -1;
        for (size_t at = 0; at < line.size(); ++at)
            if (line[at] != 0)
            {
                first = std::min(first, static_cast<int>(at % 320));
                last = std::max(last, static_cast<int>(at % 320));
            }
        return std::pair<int, int>(first, last);
    };
    constexpr int kLine1 = 52, kLine2 = 66, kLinesEnd = 82;
    auto toHighScores = [&]()
    {
        ASSERT_TRUE(Start()) << game->Output();
        ASSERT_TRUE(WaitFor(kLodge)) << game->Output();
        Type({XK_Return});
        ASSERT_TRUE(WaitFor(kMain)) << game->Output();
        ClickAt(103, 266);
        ASSERT_TRUE(WaitFor(kHighScores)) << game->Output();
    };
    auto upload = [&]()
    {
        ClickAt(456, 435);
        ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 30));
        usleep(300000);
    };

    toHighScores();
    // "No scores set for the Campaign" where the entries begin, one line only.
    EXPECT_TRUE(WaitUntil([&]() { return light(296, 126, 560, 144) > 40; }, 30));
    EXPECT_EQ(light(296, 151, 560, 169), 0);
    // The slider moves 28 pixels a click, twice, then stays at the bottom.
    const uint32_t knob = Picture("GameData/Menus/HiScore/ScrollSlider.tga", 6, 6);
    for (int top : {272, 300, 328, 328})
    {
        EXPECT_TRUE(WaitUntil([&]() { return display.Pixel(window, 264, top + 6) == knob; }, 30))
            << top << std::hex << " " << display.Pixel(window, 264, top + 6);
        ClickAt(262, 358);
    }
    upload();
    const std::vector<uint32_t> firstLine = boxLine(kLine1, kLine2), defaultSite = boxLine(kLine2, kLinesEnd);
    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 30));
    ClickAt(548, 435);
    ASSERT_TRUE(WaitFor(kMain)) << game->Output();
    EXPECT_FALSE(fs::exists(data.path / "user.dat")) << "no name, no file";
    display.Close(window);
    ASSERT_EQ(game->Wait(60), 0) << game->Output();

    // The site's address comes from the setting: the second line, under the first's start, is
    // the short address given; the first is the same. A user.dat with a name is written on leaving.
    std::ofstream(data.path / "scores.cfg") << "ScoreKey02\nw.example\n";
    std::ofstream(data.path / "user.dat") << "Ann\nAnn Example\nOhio\nann@example.org\n42\n";
    toHighScores();
    upload();
    EXPECT_EQ(boxLine(kLine1, kLine2), firstLine);
    const auto [defaultLeft, defaultRight] = span(defaultSite);
    const auto [left, right] = span(boxLine(kLine2, kLinesEnd));
    EXPECT_LT(right - left, (defaultRight - defaultLeft) / 2) << left << ".." << right;
    EXPECT_EQ(left, span(firstLine).first);
    EXPECT_EQ(defaultLeft, span(firstLine).first);
    Type({XK_Return});
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 30));
    // A species list takes Upload away: its place shows the background and opens nothing.
    EXPECT_GT(Changed(kHighScores, 456, 435, 80, 30), 0);
    ClickAt(94, 284);
    EXPECT_TRUE(WaitUntil([&]() { return Changed(kHighScores, 456, 435, 80, 30) == 0; }, 30));
    ClickAt(456, 435);
    usleep(300000);
    EXPECT_FALSE(BoxOpen());
    Type({XK_Escape});
    ASSERT_TRUE(WaitFor(kMain)) << game->Output();
    EXPECT_TRUE(WaitUntil(
        [&]()
        {
            std::ifstream in(data.path / "user.dat");
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) ==
                   "Ann\nAnn Example\nOhio\nann@example.org\n42\n-1\n";
        },
        30));
}
} // namespace

TEST_F(GameFront, QuickOpensTheHubCtrlF1SwitchesTheTagViewAndHuntPlaysTheAreaMovie)
{
    const std::string kHub = "GameData/Menus/Hubs/QuickHunt.tga";
    std::string error;
    const fs::path movies = data.path / "Movies/Transitions";
    fs::create_directories(movies);
    fs::copy_file(GameDataRoot(error) / "Movies/Transitions/appalachia.avi", movies / "appalachia.avi");
    fs::create_directory(data.path / "Pictures");
    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu());
    Type({XK_Return});
    ASSERT_TRUE(WaitFor(kNewGame)) << game->Output();
    ClickAt(49, 223);
    ASSERT_TRUE(WaitFor(kHub)) << game->Output();
    display.MovePointer(600, 20);
    // The detailed view's header begins at x 145, left of the normal view's "Game:" at 210.
    auto detailedHeader = [&]() { return Changed(kHub, 145, 312, 60, 10); };
    ASSERT_TRUE(WaitUntil([&]() { return detailedHeader() == 0; }, 30));
    Type({XK_F1});
    EXPECT_EQ(detailedHeader(), 0) << "F1 alone does nothing";
    display.Press(XK_Control_L, true);
    usleep(200000);
    display.Key(window, XK_F1);
    // Held until the game has taken the F1: its keyboard poll reads Ctrl then.
    usleep(500000);
    display.Press(XK_Control_L, false);
    EXPECT_TRUE(WaitUntil([&]() { return detailedHeader() > 0; }, 30));
    display.Key(window, XK_F12);
    const fs::path hubShot = data.path / "Pictures/wendrel0.bmp";
    ASSERT_TRUE(WaitUntil([&]() { return fs::exists(hubShot); }, 30)) << game->Output();
    usleep(300000);
    EXPECT_NE(PicturePixel(hubShot, 147, 316), PicturePixel(data.path / kHub, 147, 316)) << "the shot shows the view";

    // Hunt: the area's movie plays.
    ClickAt(550, 436);
    const uint32_t colour = kAreaMovieColours[0];
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 320, 240) == colour; }, 30)) << game->Output();
    display.Key(window, XK_F12);
    const fs::path movieShot = data.path / "Pictures/wendrel1.bmp";
    ASSERT_TRUE(WaitUntil([&]() { return fs::exists(movieShot); }, 30)) << game->Output();
    usleep(300000);
    EXPECT_EQ(PicturePixel(movieShot, 320, 240) & 0xFFFFFF, colour);
    // Then the area loads and the hunt begins.
    EXPECT_TRUE(WaitForAreaLoad()) << game->Output();
}

TEST_F(GameFront, WithoutTheAreaMovieHuntLogsOneWarningAndGoesOnToTheArea)
{
    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu());
    Type({XK_Return});
    ASSERT_TRUE(WaitFor(kNewGame)) << game->Output();
    ClickAt(49, 223);
    ASSERT_TRUE(WaitFor("GameData/Menus/Hubs/QuickHunt.tga")) << game->Output();
    ClickAt(550, 436);
    ASSERT_TRUE(WaitForAreaLoad()) << game->Output();
    std::ifstream in(data.path / "renderer.log");
    std::vector<std::string> warnings;
    for (std::string line; std::getline(in, line);)
        if (line.find("PlayMovie") != std::string::npos)
            warnings.push_back(line);
    // The start-up's two movies are missing too; the area's is the one warning after them.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_TRUE(warnings[0].find("Transitions/Logo") != std::string::npos) << warnings[0];
    EXPECT_TRUE(warnings[1].find("Transitions/Intro") != std::string::npos) << warnings[1];
    EXPECT_TRUE(warnings[2].starts_with("Warning: PlayMovie error opening Movies/Transitions/appalachia"))
        << warnings[2];
}

TEST_F(GameFront, TheMainMenuLoadsACareerIntoTheHubAndAHuntIntoItsAreaButNotABrokenFile)
{
    const std::string kLoadGame = "GameData/Menus/LoadGame/LoadGameBG.tga";
    const std::vector<int32_t> speciesIds = SpeciesIds(data.path);
    ASSERT_FALSE(speciesIds.empty());
    SavedGame career;
    career.inHunt = 0;
    std::strcpy(career.career.hunterName, "Bob");
    career.career.cash = 2600;
    SavedGame hunt;
    hunt.career = career.career;
    std::strcpy(hunt.career.mapPath, "Maps/area1-app.mpb");
    hunt.career.clock = 6 * 3600000;
    std::fill(std::begin(hunt.career.packItems), std::end(hunt.career.packItems), -1);
    hunt.hunterPosition = Vector3(500.0f, 20.0f, 500.0f);
    hunt.speciesValues.resize(speciesIds.size());
    hunt.hasGps = 1;
    hunt.gpsMarker = Vector3(10.0f, 0.0f, 20.0f);
    hunt.unclaimedKills = 1;
    fs::create_directories(data.path / "Saves");
    auto put = [&](const char* name, std::vector<uint8_t> bytes)
    {
        std::ofstream(data.path / "Saves" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    std::vector<uint8_t> broken = WriteSavedGame(hunt);
    broken.pop_back();
    put("broken.sav", broken);
    put("career.sav", WriteSavedGame(career));
    put("hunt.sav", WriteSavedGame(hunt));

    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu());
    ClickAt(103, 176);
    ASSERT_TRUE(WaitFor(kLoadGame)) << game->Output();
    // The first row is selected: the broken file loads nothing and says why.
    Type({XK_Return});
    ASSERT_TRUE(WaitUntil(
        [&]()
        {
            std::ifstream in(data.path / "renderer.log");
            const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return log.find("Warning: Saves/broken.sav: ") != std::string::npos;
        },
        30))
        << game->Output();
    EXPECT_TRUE(Shows(kLoadGame));
    // The career goes to the hunt hub.
    Type({XK_Down, XK_Return});
    ASSERT_TRUE(WaitFor("GameData/Menus/Hubs/QuickHunt.tga")) << game->Output();
    // Back at the main menu, the hunt loads into its area.
    ClickAt(357, 436);
    ASSERT_TRUE(WaitFor(kMain)) << game->Output();
    ClickAt(103, 176);
    ASSERT_TRUE(WaitFor(kLoadGame)) << game->Output();
    ClickAt(120, 131 + 2 * 20 - 4);
    Type({XK_Return});
    EXPECT_TRUE(WaitForAreaLoad()) << game->Output();
}

namespace
{
const std::string kEquip = "GameData/Menus/Equip/Equip.tga";

//! The game started into the first hunting area with the pack and the cash, the outfitter
//! opened over the hunt as the expert hunter opens it.
class GameOutfitter : public GameFront
{
protected:
    bool StartInShop(const char* pack)
    {
        return StartInHunt({{"HUNTPLAY_START_MAP", "Maps/area1-app.mpb"},
                            {"HUNTPLAY_START_AREA", "0"},
                            {"HUNTPLAY_START_SEED", "11"},
                            {"HUNTPLAY_START_PACK", pack},
                            {"HUNTPLAY_START_CASH", "5000"},
                            {"HUNTPLAY_START_OUTFITTER", "1"}}) &&
               WaitFor(kEquip);
    }

    //! The centre of an item's icon.
    uint32_t IconCentre(const char* folder) const
    {
        return Picture(std::string("GameData/Items/") + folder + "/icon.tga", 32, 32);
    }
    //! The centre of the outfitter's pack slot.
    uint32_t PackSlotCentre(int slot) const
    {
        return display.Pixel(window, 411 + 73 * (slot % 3) + 32, 63 + 72 * (slot / 3) + 32);
    }
    //! The centre of the hunt's quick slot (F1 is 0).
    uint32_t QuickSlotCentre(int slot) const { return display.Pixel(window, 64 * (slot + 1) + 32, 480 - 64 + 32); }

    void Answer(bool yes) { ClickAt(160 + (yes ? 157 : 210), 140 + 163); }
};
} // namespace

// The hunter's pack folds into the shop; a sale and a purchase change it, and Esc goes back
// into the hunt, where the settings' quick-slot fill puts the GPS on F6.
TEST_F(GameOutfitter, OverTheHuntSellingAndBuyingThenEscRebuildsTheHuntersSlots)
{
    ASSERT_TRUE(StartInShop("27,14,46")) << game->Output();
    // A new career's first hunt asks first; No leaves the pack as it is.
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 10));
    Answer(false);
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 10));
    EXPECT_EQ(PackSlotCentre(0), IconCentre("GPS"));
    EXPECT_EQ(PackSlotCentre(1), IconCentre("Canteen"));
    EXPECT_EQ(PackSlotCentre(2), IconCentre("Camera"));

    // Sell the camera.
    ClickAt(411 + 146, 63);
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 10));
    Answer(true);
    ASSERT_TRUE(WaitUntil([&]() { return PackSlotCentre(2) == Picture(kEquip, 411 + 146 + 32, 63 + 32); }, 10));
    // Buy the pup tent, the first camping row, with a double-click: it takes the free slot.
    display.MovePointer(60, 150);
    usleep(100000);
    display.Click();
    display.Click();
    EXPECT_TRUE(WaitUntil([&]() { return PackSlotCentre(2) == IconCentre("Tent1"); }, 10));

    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return !Shows(kEquip); }, 10)) << "back in the hunt";
    EXPECT_TRUE(WaitUntil([&]() { return QuickSlotCentre(5) == IconCentre("GPS"); }, 10));
    EXPECT_NE(QuickSlotCentre(0), IconCentre("Canteen"));
}

// Yes to the first hunt's question equips the hunter for the area: the shop shows the kit,
// and back in the hunt the GPS of the kit is on F6.
TEST_F(GameOutfitter, TheFirstHuntsAutoEquipFillsThePackForTheArea)
{
    ASSERT_TRUE(StartInShop("46")) << game->Output();
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 10));
    Answer(true);
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 10));
    EXPECT_TRUE(WaitUntil([&]() { return PackSlotCentre(4) == IconCentre("GPS"); }, 10));
    EXPECT_EQ(PackSlotCentre(8), IconCentre("Canteen"));
    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return !Shows(kEquip); }, 10)) << "back in the hunt";
    EXPECT_TRUE(WaitUntil([&]() { return QuickSlotCentre(5) == IconCentre("GPS"); }, 10));
}

TEST_F(GameFront, ATestStartWithASeedSpawnsTheAreasAnimalsFromThatSeedAndLogsThem)
{
    // Appalachia at the hard difficulty: each species with waypoints gets its minimum.
    const std::pair<const char*, const char*> start[] = {{"HUNTPLAY_START_MAP", "Maps/area1-app.mpb"},
                                                         {"HUNTPLAY_START_AREA", "0"},
                                                         {"HUNTPLAY_START_DIFFICULTY", "2"},
                                                         {"HUNTPLAY_START_SEED", "4242"}};
    for (const auto& [name, value] : start)
        setenv(name, value, 1);
    game = std::make_unique<ChildProgram>(kProgram, std::vector<std::string>{"-win", "-nosound"}, data.path);
    for (const auto& [name, value] : start)
        unsetenv(name);
    ASSERT_TRUE(WaitForAreaLoad()) << game->Output();
    window = display.FindWindow("WendrelJX2");

    std::ifstream in(data.path / "renderer.log");
    std::vector<std::string> spawn;
    for (std::string line; std::getline(in, line);)
        if (line.find("Spawn") != std::string::npos || line.find("spawn points") != std::string::npos)
            spawn.push_back(line);
    ASSERT_GE(spawn.size(), 2u);
    EXPECT_EQ(spawn.front(), "Animal Spawn Seed: 4242");
    // One line per species with waypoints there (deer, bear, turkey, coyote), each placing
    // its minimum; the total adds them up.
    int total = 0, species = 0;
    for (size_t i = 1; i + 1 < spawn.size(); ++i)
    {
        int count = 0, min = 0, max = 0, actualMin = 0, actualMax = 0;
        const size_t at = spawn[i].find(" Spawned: ");
        ASSERT_TRUE(spawn[i].starts_with("  Number ") && at != std::string::npos) << spawn[i];
        ASSERT_EQ(std::sscanf(spawn[i].c_str() + at, " Spawned: %d (min %d, max %d) (Actual min %d, max %d)", &count,
                              &min, &max, &actualMin, &actualMax),
                  5)
            << spawn[i];
        EXPECT_EQ(count, min) << spawn[i];
        if (min != max)
        {
            EXPECT_EQ(actualMin, 0) << spawn[i];
        }
        total += count;
        ++species;
    }
    EXPECT_EQ(species, 4);
    EXPECT_GT(total, 0);
    EXPECT_EQ(spawn.back(), "Total Animals Spawned: " + std::to_string(total));
}

namespace
{
//! Pixels of the box whose blue stands out over red and green, as the street outfit's cloth.
int BluishPixels(const TestDisplay& display, unsigned long window, int left, int top, int width, int height)
{
    int count = 0;
    for (int y = top; y < top + height; y += 2)
        for (int x = left; x < left + width; x += 2)
        {
            const uint32_t pixel = display.Pixel(window, x, y);
            const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
                      b = static_cast<int>(pixel & 0xFF);
            count += b > r + 25 && b > g + 10 && b < 170 ? 1 : 0;
        }
    return count;
}

//! The band left of the centre where only a long HUD message reaches (x 90..210, y 30..70).
std::vector<uint32_t> Band(const TestDisplay& display, unsigned long window)
{
    std::vector<uint32_t> pixels;
    for (int y = 30; y < 70; ++y)
        for (int x = 90; x < 210; ++x)
            pixels.push_back(display.Pixel(window, x, y));
    return pixels;
}
} // namespace

// A test start into the first area with the camera in the pack: B opens the pack, the camera
// dragged to the first quick cell is put to the eye by F1, 3 shows the hunter's body from
// above, and the code word with Ctrl C pays out; ESC on the rifle range goes back to the hub.
TEST_F(GameFront, TheHuntsKeysAndMouseOpenThePackMoveItemsAndSwitchCheatsOn)
{
    const fs::path log = data.path / "renderer.log";
    auto start = [&](const char* area, const char* pack)
    {
        fs::remove(log);
        setenv("HUNTPLAY_START_MAP", "Maps/area1-app.mpb", 1);
        setenv("HUNTPLAY_START_AREA", area, 1);
        setenv("HUNTPLAY_START_SEED", "11", 1);
        setenv("HUNTPLAY_START_PACK", pack, 1);
        game = std::make_unique<ChildProgram>(kProgram, std::vector<std::string>{"-win", "-nosound"}, data.path);
        for (const char* name :
             {"HUNTPLAY_START_MAP", "HUNTPLAY_START_AREA", "HUNTPLAY_START_SEED", "HUNTPLAY_START_PACK"})
            unsetenv(name);
        window = 0;
        WaitUntil([&]() { return (window = display.FindWindow("WendrelJX2")) != 0; }, 60);
        return window != 0 && WaitForAreaLoad();
    };
    ASSERT_TRUE(start("0", "46")) << game->Output();
    usleep(1500000);
    display.Focus(window);

    // B: the open pack's panel (its picture from (0, 224)) covers the lower left.
    const uint32_t panel = Picture("GameData/IntFace/openpack.tga", 128, 16);
    EXPECT_NE(display.Pixel(window, 128, 240), panel);
    Type({XK_b});
    EXPECT_TRUE(WaitUntil([&]() { return display.Pixel(window, 128, 240) == panel; }, 10));

    // The camera from the first pack cell (15..79, 284..348) to the first quick cell
    // (64..128, 416..480); F1 then puts its black overlay over the screen.
    display.MovePointer(47, 316);
    usleep(300000);
    display.Button(true);
    usleep(200000);
    display.MovePointer(53, 318);
    usleep(200000);
    display.MovePointer(96, 448);
    usleep(300000);
    display.Button(false);
    usleep(300000);
    Type({XK_F1});
    EXPECT_TRUE(WaitUntil([&]() { return display.Pixel(window, 5, 5) == 0; }, 10)) << "the camera is up";
    // The camera takes every key while it is up; ESC puts it down.
    Type({XK_Escape});
    EXPECT_TRUE(WaitUntil([&]() { return display.Pixel(window, 5, 5) != 0; }, 10)) << "and down again";

    // 3: the follow view from above shows the body in its street clothes at the centre.
    Type({XK_b});
    const int firstPerson = BluishPixels(display, window, 270, 180, 100, 100);
    Type({XK_3});
    usleep(500000);
    const int follow = BluishPixels(display, window, 270, 180, 100, 100);
    EXPECT_GT(follow, firstPerson + 20) << firstPerson << " " << follow;
    Type({XK_1});

    // Ctrl C pays only once the code word has switched the cheats on: the lottery's long
    // message then reaches far left of the centre.
    usleep(300000);
    const std::vector<uint32_t> still = Band(display, window);
    CtrlKey(XK_c);
    usleep(500000);
    EXPECT_EQ(Band(display, window), still) << "no cheats yet";
    Type({XK_p, XK_l, XK_u, XK_m, XK_b, XK_w, XK_a, XK_t, XK_e, XK_r});
    usleep(300000);
    const std::vector<uint32_t> before = Band(display, window);
    CtrlKey(XK_c);
    EXPECT_TRUE(WaitUntil(
        [&]()
        {
            const std::vector<uint32_t> after = Band(display, window);
            int changed = 0;
            for (size_t i = 0; i < after.size(); ++i)
                changed += after[i] != before[i] ? 1 : 0;
            return changed > 20;
        },
        10));
    display.Close(window);
    EXPECT_EQ(game->Wait(60), 0) << game->Output();

    // ESC on the rifle range goes back to the screen the range came from: the hub.
    ASSERT_TRUE(start("-2", "")) << game->Output();
    usleep(1500000);
    display.Focus(window);
    Type({XK_Escape});
    EXPECT_TRUE(WaitFor("GameData/Menus/Hubs/QuickHunt.tga")) << game->Output();
}

namespace
{
//! A test start into the first area (rainy in every season) with the settings given.
class GameInHunt : public GameFront
{
protected:
    bool StartHunt(std::vector<std::pair<std::string, std::string>> settings)
    {
        settings.insert(settings.begin(), {{"HUNTPLAY_START_MAP", "Maps/area1-app.mpb"},
                                           {"HUNTPLAY_START_AREA", "0"},
                                           {"HUNTPLAY_START_SEED", "11"}});
        for (const auto& [name, value] : settings)
            setenv(name.c_str(), value.c_str(), 1);
        game = std::make_unique<ChildProgram>(kProgram, std::vector<std::string>{"-win", "-nosound"}, data.path);
        for (const auto& setting : settings)
            unsetenv(setting.first.c_str());
        WaitUntil([&]() { return (window = display.FindWindow("WendrelJX2")) != 0; }, 60);
        if (window == 0 || !WaitForAreaLoad())
            return false;
        usleep(1500000);
        display.Focus(window);
        return true;
    }
    //! Types the code word, then Space: the word's B has opened the pack and the pointer,
    //! and Space closes both for the mouse look.
    void CheatsOn() const { Type({XK_p, XK_l, XK_u, XK_m, XK_b, XK_w, XK_a, XK_t, XK_e, XK_r, XK_space}); }
    //! Pixels of a coarse grid over the upper screen that change within 150 ms.
    int Motion() const
    {
        auto grid = [&]()
        {
            std::vector<uint32_t> pixels;
            for (int y = 0; y < 220; y += 5)
                for (int x = 0; x < 640; x += 5)
                    pixels.push_back(display.Pixel(window, x, y));
            return pixels;
        };
        const std::vector<uint32_t> first = grid();
        usleep(150000);
        const std::vector<uint32_t> second = grid();
        int changed = 0;
        for (size_t i = 0; i < first.size(); ++i)
            changed += first[i] != second[i] ? 1 : 0;
        return changed;
    }
    //! Whether the panel picture shows with its top-left corner at (left, top): a point near
    //! its corner that nothing covers.
    bool PanelShows(const std::string& picture, int left, int top) const
    {
        return display.Pixel(window, left + 6, top + 6) == Picture(picture, 6, 6);
    }
    //! The window's pixels in the rectangle, from one frame.
    std::vector<uint32_t> Area(int left, int top, int width, int height) const
    {
        return display.Pixels(window, left, top, width, height);
    }
};

const std::string kConverse = "GameData/Menus/Converse/ConverseBG.tga";
const std::string kBuyTags = "GameData/Menus/BuyTags/BuyTagsBG.tga";
//! The talk's panel (480 by 340) and the tag shop's (360 by 270), centred on 640 by 480; the
//! talk's options are lines 20 apart from y 90, the shop's rows 14 apart from y0 + 58.
constexpr int kTalkLeft = 80, kTalkTop = 20, kShopLeft = 140, kShopTop = 105;
} // namespace

// Ctrl F5 brings the storm's rain at once in an area where it rains. Looking straight up in
// free flight the view holds only sky, where no animal walks: the dawn sky alone stays still,
// while within a second of the key the rain's layers stream over all of it (the storm's sky
// takes 50 seconds to blend in, so only the rain changes the view that fast).
TEST_F(GameInHunt, CtrlF5RainsAtOnce)
{
    ASSERT_TRUE(StartHunt({})) << game->Output();
    CheatsOn();
    CtrlKey(XK_f);
    for (int k = 0; k < 6; ++k)
    {
        display.MovePointer(320, 40);
        usleep(200000);
    }
    // Ctrl F2: 6:55, the dawn sky without weather, which holds until 7:00.
    CtrlKey(XK_F2);
    usleep(2500000);
    const int clear = Motion();
    CtrlKey(XK_F5);
    usleep(1000000);
    const int rain = Motion();
    // Ctrl F2 again puts the rain away (the effect is disabled) and the sky is still again.
    CtrlKey(XK_F2);
    usleep(1000000);
    const int after = Motion();
    EXPECT_LT(clear, 50) << clear;
    EXPECT_GT(rain, 1000) << rain;
    EXPECT_LT(after, 50) << after;
}

// A hunt saved at ten in the morning with a deer killed at ten lying 15 units ahead of the
// hunter: once loaded, the carcass in reach is claimed and its card shows until Enter. The
// card gives the last shot's distance in whole yards of 3 units: 90 and 92 units read the
// same, 93 another.
TEST_F(GameInHunt, ACarcassInReachIsClaimedAndItsCardGivesTheDistanceInYards)
{
    std::vector<int32_t> speciesIds;
    {
        qList<SpeciesInfo> species;
        ReadSpeciesFile(species, (data.path / kSpeciesFile).c_str(), nullptr);
        for (auto* node = species.head; node; node = node->next)
            speciesIds.push_back(node->item->id);
        DeleteSpecies(species);
    }
    const std::string card = "GameData/Menus/Trophy/trophy.tga";
    // The card's third line, "Distance: N yards", under the name and the weight.
    auto distanceLine = [&](int32_t units)
    {
        SavedGame hunt;
        std::strcpy(hunt.career.hunterName, "Bob");
        std::strcpy(hunt.career.mapPath, "Maps/area1-app.mpb");
        hunt.career.clock = 10 * 3600000;
        std::fill(std::begin(hunt.career.packItems), std::end(hunt.career.packItems), -1);
        hunt.hunterPosition = Vector3(500.0f, 20.0f, 500.0f);
        hunt.speciesValues.resize(speciesIds.size());
        SavedAnimal deer;
        deer.species = DemoSpeciesId::kWhitetail;
        deer.position = Vector3(500.0f, 20.0f, 515.0f);
        deer.weight = 150;
        deer.state = 0;
        deer.deathHour = 10;
        hunt.animals.push_back(deer);
        // Not clean, at the distance, no weather bonus, no overpower.
        hunt.lastShot[0] = 1;
        hunt.lastShot[1] = units;
        hunt.unclaimedKills = 1;
        fs::create_directories(data.path / "Saves");
        const std::vector<uint8_t> bytes = WriteSavedGame(hunt);
        std::ofstream(data.path / "Saves" / "carcass.sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        StartAtTheMainMenu();
        ClickAt(103, 176);
        EXPECT_TRUE(WaitFor("GameData/Menus/LoadGame/LoadGameBG.tga")) << game->Output();
        Type({XK_Return});
        EXPECT_TRUE(WaitForAreaLoad()) << game->Output();
        // The settings claim a carcass in reach by themselves: the card (300 by 200) shows.
        std::vector<uint32_t> line;
        if (WaitUntil([&]() { return PanelShows(card, 170, 140); }, 15))
        {
            // A slow frame may show the card's picture before its lines.
            auto written = [&]()
            {
                const std::vector<uint32_t> now = Area(183, 212, 120, 10);
                return std::adjacent_find(now.begin(), now.end(), std::not_equal_to<>()) != now.end();
            };
            WaitUntil(written, 10);
            usleep(500000);
            line = Area(183, 212, 120, 10);
            // Enter puts the card away (OK goes to the lodge only in the lodge area).
            Type({XK_Return});
            EXPECT_TRUE(WaitUntil([&]() { return !PanelShows(card, 170, 140); }, 10));
        }
        display.Close(window);
        EXPECT_EQ(game->Wait(60), 0) << game->Output();
        return line;
    };
    const std::vector<uint32_t> thirty = distanceLine(90);
    ASSERT_FALSE(thirty.empty()) << "the card showed";
    EXPECT_EQ(distanceLine(92), thirty);
    const std::vector<uint32_t> thirtyOne = distanceLine(93);
    ASSERT_FALSE(thirtyOne.empty());
    EXPECT_NE(thirtyOne, thirty);
}

namespace
{
constexpr size_t kScoreEntrySize = 268;
constexpr int32_t kBeast = 62;

//! One entry of "scores.bin": name, weight, score and time.
struct ScoreRow
{
    std::string name;
    int32_t weight = 0, score = 0, time = 0;
};

//! Hunts loaded from the main menu's saved games and ended as the player ends them, on data
//! whose species table also holds the campaign's record (id 0) and a species with a list on
//! offer (id 62).
class GameSummary : public GameFront
{
protected:
    void SetUp() override
    {
        GameFront::SetUp();
        std::ofstream species(data.path / kSpeciesFile, std::ios::app);
        for (int32_t id : {0, kBeast})
            species << id << "," << id << ",Beast " << id
                    << ",GameData/Animals/Whitetail/Whitetail.grn,0,n,0,1,50,0,0,100,200,100,10.0,40.0,30,0,1.0,1.0,"
                       "0.5,400,0,0,1.0\n";
    }

    //! A game saved in the first area at six in the morning by Bob with the cash; the rest of
    //! the hunt is what the test gives.
    SavedGame Hunt(int32_t cash) const
    {
        size_t speciesCount = 0;
        {
            qList<SpeciesInfo> species;
            ReadSpeciesFile(species, (data.path / kSpeciesFile).c_str(), nullptr);
            for (auto* node = species.head; node; node = node->next)
                ++speciesCount;
            DeleteSpecies(species);
        }
        SavedGame hunt;
        std::strcpy(hunt.career.hunterName, "Bob");
        std::strcpy(hunt.career.mapPath, "Maps/area1-app.mpb");
        hunt.career.cash = cash;
        hunt.career.clock = 6 * 3600000;
        hunt.career.missionResult = -1;
        std::fill(std::begin(hunt.career.packItems), std::end(hunt.career.packItems), -1);
        hunt.hunterPosition = Vector3(500.0f, 20.0f, 500.0f);
        hunt.speciesValues.resize(speciesCount);
        return hunt;
    }

    void Save(const std::string& name, const SavedGame& game) const
    {
        const std::vector<uint8_t> bytes = WriteSavedGame(game);
        fs::create_directories(data.path / "Saves");
        std::ofstream(data.path / "Saves" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    //! From the main menu, the saved game of that row of the load screen into its area.
    void LoadRow(int row)
    {
        const size_t loads = AreaLoads();
        ClickAt(103, 176);
        ASSERT_TRUE(WaitFor("GameData/Menus/LoadGame/LoadGameBG.tga")) << game->Output();
        for (int down = 0; down < row; ++down)
            Type({XK_Down});
        Type({XK_Return});
        ASSERT_TRUE(WaitUntil([&]() { return AreaLoads() > loads; }, 120)) << game->Output();
        usleep(1500000);
        display.Focus(window);
    }

    //! Whether the hint box (the warden's window, in the middle of the screen) shows.
    bool HintOpen() const
    {
        return display.Pixel(window, 160 + 10, 140 + 10) == Picture("GameData/People/window.tga", 10, 10);
    }

    std::vector<uint8_t> HunterProfile() const { return Bytes(data.path / "Hunters/Bob.htr"); }

    ScoreRow Score(int32_t list, int32_t place) const
    {
        const std::vector<uint8_t> bytes = Bytes(data.path / "scores.bin");
        const size_t at = (static_cast<size_t>(list) * 10 + static_cast<size_t>(place)) * kScoreEntrySize;
        if (bytes.size() < at + kScoreEntrySize)
            return {"(no file)", -1, -1, -1};
        return {std::string(reinterpret_cast<const char*>(&bytes[at])), IntAt(bytes, at + 256), IntAt(bytes, at + 260),
                IntAt(bytes, at + 264)};
    }

    //! Watches the list's first entry (from its top y) for three seconds: whether its text was
    //! seen in the highlight yellow and, at another moment, drawn without any yellow.
    std::pair<bool, bool> Blinks(int top) const
    {
        bool yellow = false, plain = false;
        WaitUntil(
            [&]()
            {
                int yellowPixels = 0, drawn = 0;
                for (int y = top; y < top + 18; ++y)
                    for (int x = 296; x < 340; ++x)
                    {
                        const uint32_t pixel = display.Pixel(window, x, y);
                        const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
                                  b = static_cast<int>(pixel & 0xFF);
                        // The text is blended over the dark background: white keeps blue with
                        // red, the highlight's yellow loses it.
                        const bool text = r > 90 && g > 90;
                        yellowPixels += text && b + 40 < r ? 1 : 0;
                        drawn += text ? 1 : 0;
                    }
                yellow = yellow || yellowPixels > 5;
                plain = plain || (yellowPixels == 0 && drawn > 5);
                return false;
            },
            3);
        return {yellow, plain};
    }

    const std::pair<bool, bool> kBlinking{true, true};
};
} // namespace

// A quick hunt with a trophy and two kills left unclaimed, ended from the ESC menu: the
// summary charges $100 and 2 points once, with the warden's first hint; the badge opens the
// trophy's list, where its new place blinks; back from there nothing is charged again.
TEST_F(GameSummary, EndGameChargesOnceTheNewPlaceBlinksAndComingBackFromTheListChargesNothing)
{
    SavedGame hunt = Hunt(1000);
    hunt.career.trophyCount = 1;
    hunt.career.trophies[0] = {kBeast, 0, 150, -1, 10, 300, 5, 0, 0, 500};
    hunt.unclaimedKills = 2;
    Save("quick.sav", hunt);
    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu());
    ASSERT_NO_FATAL_FAILURE(LoadRow(0));
    ASSERT_NO_FATAL_FAILURE(EscMenu(253));
    ASSERT_TRUE(WaitFor(kSummary)) << game->Output();
    ASSERT_TRUE(WaitUntil([&]() { return HintOpen(); }, 10)) << "the hint on kills left unclaimed";
    const std::vector<uint8_t> closed = HunterProfile();
    ASSERT_EQ(closed.size(), kProfileSize);
    EXPECT_EQ(IntAt(closed, PROFILE_AT(cash)), 900);
    EXPECT_EQ(IntAt(closed, PROFILE_AT(penaltyPoints)), 2);
    EXPECT_EQ(IntAt(closed, PROFILE_AT(lifetimePenaltyCounts) + 4 * 4), 2) << "the career's unclaimed total";
    EXPECT_EQ(IntAt(closed, PROFILE_AT(bestTrophyCount)), 1);
    const ScoreRow entered = Score(kBeast, 0);
    EXPECT_EQ(entered.name, "Bob");
    EXPECT_EQ(entered.weight, 150);
    EXPECT_EQ(entered.score, 500);
    EXPECT_GT(entered.time, 0);
    EXPECT_EQ(Score(kBeast, 1).score, 0);
    Type({XK_Return});
    ASSERT_TRUE(WaitUntil([&]() { return !HintOpen(); }, 10));

    // The trophy badge: the species' list with the new place blinking at the top.
    ClickAt(566, 284);
    ASSERT_TRUE(WaitFor(kHighScores)) << game->Output();
    EXPECT_EQ(Blinks(128), kBlinking);
    EXPECT_EQ(Changed(kHighScores, 296, 153, 200, 18), 0) << "one entry only";

    // Back: the summary as it was, no hint, nothing charged or entered again.
    ClickAt(548, 435);
    ASSERT_TRUE(WaitFor(kSummary)) << game->Output();
    usleep(1000000);
    EXPECT_FALSE(HintOpen());
    const std::vector<uint8_t> back = HunterProfile();
    ASSERT_EQ(back.size(), kProfileSize);
    EXPECT_EQ(IntAt(back, PROFILE_AT(cash)), 900);
    EXPECT_EQ(IntAt(back, PROFILE_AT(penaltyPoints)), 2);
    EXPECT_TRUE(back == closed) << "the profile is not written again";
    EXPECT_EQ(Score(kBeast, 0).time, entered.time);
    EXPECT_EQ(Score(kBeast, 1).score, 0);
    Type({XK_Return});
    ASSERT_TRUE(WaitFor(kMain)) << game->Output();
    EXPECT_TRUE(HunterProfile() == closed);
}

// The campaign's last area: with 9 penalty points, leaving the region enters the campaign total
// and its box leads to the campaign list, where the place blinks; with 10 the warden ends the
// hunt, no total is entered and Continue ends at the main menu.
TEST_F(GameSummary, TheLastCampaignAreaEntersItsTotalBelowTenPenaltyPointsAndWithTenEndsAtTheMainMenu)
{
    SavedGame hunt = Hunt(1000);
    hunt.career.mode = 1;
    hunt.career.area = 7;
    hunt.career.areaCompleted = 1;
    hunt.career.penaltyPoints = 9;
    hunt.career.bestScores[1] = 700;
    hunt.career.bestScores[14] = 200;
    Save("a-nine.sav", hunt);
    hunt.career.penaltyPoints = 10;
    hunt.career.bestScores[15] = 5000;
    Save("b-ten.sav", hunt);

    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu());
    ASSERT_NO_FATAL_FAILURE(LoadRow(0));
    ASSERT_NO_FATAL_FAILURE(EscMenu(253));
    ASSERT_TRUE(WaitFor(kSummary)) << game->Output();
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 10)) << "Congratulations! You made the list";
    const ScoreRow total = Score(0, 0);
    EXPECT_EQ(total.name, "Bob");
    EXPECT_EQ(total.weight, 0);
    EXPECT_EQ(total.score, 900);
    EXPECT_EQ(Score(0, 1).score, 0);
    Type({XK_Return});
    ASSERT_TRUE(WaitFor(kHighScores)) << game->Output();
    EXPECT_EQ(Blinks(126), kBlinking);
    ClickAt(548, 435);
    ASSERT_TRUE(WaitFor(kSummary)) << game->Output();
    Type({XK_Return});
    ASSERT_TRUE(WaitFor(kMain)) << game->Output();

    // Ten points: the warden stops the hunt as soon as it runs; his hint first, then the summary.
    ASSERT_NO_FATAL_FAILURE(LoadRow(1));
    ASSERT_TRUE(WaitUntil([&]() { return HintOpen(); }, 10)) << game->Output();
    Type({XK_Return});
    ASSERT_TRUE(WaitFor(kSummary)) << game->Output();
    usleep(1000000);
    EXPECT_FALSE(BoxOpen());
    const std::vector<uint8_t> profile = HunterProfile();
    ASSERT_EQ(profile.size(), kProfileSize);
    EXPECT_EQ(IntAt(profile, PROFILE_AT(penaltyPoints)), 10);
    EXPECT_EQ(profile[PROFILE_AT(areaCompleted)], 0) << "the campaign does not go on";
    EXPECT_EQ(Score(0, 0).score, 900) << "no total of 5900 entered";
    EXPECT_EQ(Score(0, 0).time, total.time);
    EXPECT_EQ(Score(0, 1).score, 0);
    Type({XK_Return});
    EXPECT_TRUE(WaitFor(kMain)) << game->Output();
}

// A campaign area before the last, every tag filled: End Map sets the continue byte, and
// Continue on the summary leads through the new game screen and the campaign hub into the
// next area.
TEST_F(GameSummary, EndMapOnACampaignAreaBeforeTheLastLeadsToTheNextArea)
{
    SavedGame hunt = Hunt(1000);
    hunt.career.mode = 1;
    hunt.career.area = 3;
    Save("campaign.sav", hunt);

    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu());
    ASSERT_NO_FATAL_FAILURE(LoadRow(0));
    ASSERT_NO_FATAL_FAILURE(EscMenu(218));
    ASSERT_TRUE(WaitFor(kSummary)) << game->Output();
    const std::vector<uint8_t> profile = HunterProfile();
    ASSERT_EQ(profile.size(), kProfileSize);
    EXPECT_EQ(profile[PROFILE_AT(areaCompleted)], 1);
    EXPECT_EQ(IntAt(profile, PROFILE_AT(area)), 3);
    // The campaign hub goes straight on into the fifth area, whose movie is the one missing.
    const size_t loads = AreaLoads();
    Type({XK_Return});
    ASSERT_TRUE(WaitUntil([&]() { return AreaLoads() > loads; }, 120)) << game->Output();
    std::ifstream in(data.path / "renderer.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Warning: PlayMovie error opening Movies/Transitions/pacificnorthwest"), std::string::npos);
    usleep(1500000);
    display.Focus(window);
    ASSERT_NO_FATAL_FAILURE(EscMenu(253));
    ASSERT_TRUE(WaitFor(kSummary)) << game->Output();
    const std::vector<uint8_t> next = HunterProfile();
    ASSERT_EQ(next.size(), kProfileSize);
    EXPECT_EQ(IntAt(next, PROFILE_AT(area)), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&next[PROFILE_AT(mapPath)])), "Maps/area5-pnw.mpb");
    EXPECT_EQ(IntAt(next, PROFILE_AT(mode)), 1);
}

// Options from the hunt's ESC menu: no Graphics page and no protected-species row; Back goes
// into the hunt again in mouse look, which holds the pointer at the centre.
TEST_F(GameFront, OptionsFromTheHuntsMenuOfferNeitherGraphicsNorProtectedSpeciesAndBackResumesMouseLook)
{
    ASSERT_TRUE(StartInHunt(
        {{"HUNTPLAY_START_MAP", "Maps/area1-app.mpb"}, {"HUNTPLAY_START_AREA", "0"}, {"HUNTPLAY_START_SEED", "11"}}))
        << game->Output();
    usleep(1500000);
    display.Focus(window);
    const std::string menu = "GameData/Menus/ESCMenu/Background.tga";
    int menuWidth = 0, menuHeight = 0;
    PictureSize(data.path / menu, &menuWidth, &menuHeight);
    const int left = 320 - menuWidth / 2, top = 240 - menuHeight / 2;
    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, left + 10, top + 10) == Picture(menu, 10, 10); }, 10));
    ClickAt(left + 37, top + 147);
    const std::string options = "GameData/Menus/Options/options.tga";
    ASSERT_TRUE(WaitFor(options)) << game->Output();
    // The Graphics button's place shows the background; the Sound button below is drawn.
    EXPECT_EQ(Changed(options, 38, 210, 140, 32), 0);
    EXPECT_GT(Changed(options, 38, 254, 140, 32), 0);
    // Game Play: its rows a row of 23 apart from y 92, the fourth (Protected Species) left out.
    ClickAt(38, 344);
    ASSERT_TRUE(WaitUntil([&]() { return Changed(options, 205, 92, 160, 16) > 0; }, 10));
    EXPECT_GT(Changed(options, 205, 138, 160, 16), 0);
    EXPECT_EQ(Changed(options, 205, 161, 160, 16), 0);
    EXPECT_GT(Changed(options, 205, 184, 160, 16), 0);
    ClickAt(546, 434);
    ASSERT_TRUE(WaitUntil([&]() { return !Shows(options); }, 10)) << "back in the hunt";
    int x = -1, y = -1;
    EXPECT_TRUE(WaitUntil(
        [&]()
        {
            display.PointerIn(window, &x, &y);
            return x == 320 && y == 240;
        },
        10))
        << x << ", " << y;
}

namespace
{
const std::string kEscMenu = "GameData/Menus/ESCMenu/Background.tga";
const std::string kSavePanel = "GameData/Menus/SaveLoad/SaveGameBG.tga";
const std::string kLoadPanel = "GameData/Menus/SaveLoad/LoadGameBG.tga";
constexpr int32_t kHourMs = 3600000;

//! The hunt's saved games through its ESC menu and panels, and the main menu's Load Game.
class GameSaves : public GameInHunt
{
protected:
    using GameInHunt::PanelShows;
    //! The top left of a picture centred on the 640 by 480 window.
    std::pair<int, int> Centred(const std::string& picture) const
    {
        int width = 0, height = 0;
        PictureSize(data.path / picture, &width, &height);
        return {(640 - width) / 2, (480 - height) / 2};
    }
    bool PanelShows(const std::string& picture) const
    {
        const auto [left, top] = Centred(picture);
        return display.Pixel(window, left + 3, top + 3) == Picture(picture, 3, 3);
    }
    //! ESC, then the menu's button of that row (Save Game 77, Load Game 112): the panel shows.
    bool OpenPanel(int row, const std::string& panel)
    {
        Type({XK_Escape});
        if (!WaitUntil([&]() { return PanelShows(kEscMenu); }, 10))
            return false;
        const auto [left, top] = Centred(kEscMenu);
        ClickAt(left + 37, top + row);
        return WaitUntil([&]() { return PanelShows(panel); }, 10);
    }
    //! ESC, Save Game, the name typed over the one the panel keeps, and Enter.
    bool SaveAs(std::initializer_list<unsigned long> name)
    {
        if (!OpenPanel(77, kSavePanel))
            return false;
        for (size_t k = 0; k < SaveGamePanel::kNameLength; ++k)
            display.Key(window, XK_BackSpace);
        Type(name);
        Type({XK_Return});
        return WaitUntil([&]() { return BoxOpen(); }, 10);
    }
    //! ESC, Load Game, the row of the list chosen and Enter; waits for the area's next load.
    bool LoadRow(int row)
    {
        const size_t loads = AreaLoads();
        if (!OpenPanel(112, kLoadPanel))
            return false;
        const auto [left, top] = Centred(kLoadPanel);
        ClickAt(left + 14, top + 62 + 24 * row);
        // The chosen name shows in the name row before Enter loads it.
        if (!WaitUntil([&]() { return Changed(kLoadPanel, left + 17, top + 30, 40, 12, left, top) > 0; }, 10))
            return false;
        Type({XK_Return});
        return WaitUntil([&]() { return AreaLoads() > loads; }, 120);
    }
    //! The row of the box's buttons: OK alone, or Yes and No.
    std::vector<uint32_t> BoxButtons() const
    {
        std::vector<uint32_t> pixels;
        for (int y = 290; y < 335; ++y)
            for (int x = 160; x < 480; x += 2)
                pixels.push_back(display.Pixel(window, x, y));
        return pixels;
    }
    //! Pixels of the box's right part that show text: none for "Game Saved", some for the
    //! longer lines of the failure.
    int BoxTextRight() const { return Changed("GameData/Menus/dialog.tga", 390, 180, 80, 70, 160, 140); }
    //! The mean of red, green and blue over the upper half of the window.
    double UpperBrightness() const
    {
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < 240; y += 4)
            for (int x = 0; x < 640; x += 4, ++count)
            {
                const uint32_t pixel = display.Pixel(window, x, y);
                sum += (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
            }
        return sum / (3.0 * count);
    }
    SavedGame Read(const std::string& name)
    {
        const std::vector<uint8_t> bytes = Bytes(data.path / "Saves" / name);
        SavedGame game;
        std::string error;
        EXPECT_TRUE(ParseSavedGame(bytes.data(), bytes.size(), speciesIds, game, error)) << name << ": " << error;
        return game;
    }
    void Write(const std::string& name, const SavedGame& game)
    {
        const std::vector<uint8_t> bytes = WriteSavedGame(game);
        std::ofstream(data.path / "Saves" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<int32_t> speciesIds = SpeciesIds(data.path);
};

} // namespace

// A hunt saved through the ESC menu, with the overwrite question answered both ways and a
// write that fails; the next start loads it from the main menu, and the hunt's load panel
// replaces the area by another save, whose protected animal is left out.
TEST_F(GameSaves, AHuntSavedThroughTheEscMenuComesBackAfterARestartAndTheLoadPanelReplacesTheArea)
{
    const fs::path saved = data.path / "Saves/ABC.sav";
    ASSERT_FALSE(fs::exists(data.path / "Saves")) << "the first save makes it";
    // The program inherits the ignored signal, so a write past the size limit fails instead.
    auto* previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    const std::pair<const char*, const char*> variables[] = {{"HUNTPLAY_START_MAP", "Maps/area1-app.mpb"},
                                                             {"HUNTPLAY_START_AREA", "0"},
                                                             {"HUNTPLAY_START_SEED", "11"},
                                                             {"HUNTPLAY_START_PACK", "27,14,46"}};
    for (const auto& [name, value] : variables)
        setenv(name, value, 1);
    game = std::make_unique<ChildProgram>(kProgram, std::vector<std::string>{"-win", "-nosound"}, data.path);
    for (const auto& variable : variables)
        unsetenv(variable.first);
    std::signal(SIGXFSZ, previousSignal);
    WaitUntil([&]() { return (window = display.FindWindow("WendrelJX2")) != 0; }, 60);
    ASSERT_TRUE(window != 0 && WaitForAreaLoad()) << game->Output();
    usleep(1500000);
    display.Focus(window);

    // Three letters and Enter: "Game Saved", and the file in "Saves".
    ASSERT_TRUE(SaveAs({XK_a, XK_b, XK_c})) << game->Output();
    const std::vector<uint32_t> ok = BoxButtons();
    EXPECT_EQ(BoxTextRight(), 0) << "Game Saved";
    Type({XK_Return});
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen() && !PanelShows(kSavePanel); }, 10));
    const std::vector<uint8_t> first = Bytes(saved);
    const SavedGame hunt = Read("ABC.sav");
    EXPECT_EQ(hunt.inHunt, 1);
    EXPECT_STREQ(hunt.career.mapPath, "Maps/area1-app.mpb");
    // The test start's pack, its GPS put on F6 by the quick-slot fill.
    EXPECT_EQ(std::vector<int32_t>(hunt.pack, hunt.pack + SavedGame::kPackSlots),
              (std::vector<int32_t>{-1, 14, 46, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(std::vector<int32_t>(hunt.quickSlots, hunt.quickSlots + SavedGame::kQuickSlots),
              (std::vector<int32_t>{-1, -1, -1, -1, -1, 27, -1}));
    EXPECT_EQ(hunt.hasGps, 1);
    // Every spawned animal (the log's total) is in the file, beside the area's people.
    size_t spawned = 0;
    {
        std::ifstream in(data.path / "renderer.log");
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("Total Animals Spawned: "))
                spawned = std::stoul(line.substr(23));
    }
    ASSERT_GT(spawned, 0u);
    const std::set<int32_t> protectedIds = ProtectedSpecies(data.path);
    auto unprotected = [&](const std::vector<SavedAnimal>& animals)
    {
        return std::count_if(animals.begin(), animals.end(),
                             [&](const SavedAnimal& animal) { return !protectedIds.contains(animal.species); });
    };
    EXPECT_EQ(unprotected(hunt.animals), static_cast<long>(spawned));

    // The same name again: No keeps the old bytes and the panel, Yes replaces the file with
    // the later hunt.
    usleep(1000000);
    ASSERT_TRUE(SaveAs({XK_a, XK_b, XK_c}));
    EXPECT_NE(BoxButtons(), ok) << "Yes and No";
    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 10));
    EXPECT_TRUE(PanelShows(kSavePanel)) << "No goes back to the panel";
    EXPECT_EQ(Bytes(saved), first);
    Type({XK_Return});
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen() && BoxButtons() != ok; }, 10));
    Type({XK_Return});
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen() && BoxButtons() == ok; }, 10));
    EXPECT_EQ(BoxTextRight(), 0) << "Game Saved";
    const std::vector<uint8_t> second = Bytes(saved);
    EXPECT_NE(second, first);
    EXPECT_GT(Read("ABC.sav").career.clock, hunt.career.clock);
    Type({XK_Return});
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen() && !PanelShows(kSavePanel); }, 10));

    // A write the file-size limit stops: the failure box, not "Game Saved", and the old file.
    rlimit limit{20000, RLIM_INFINITY};
    ASSERT_EQ(prlimit(game->Id(), RLIMIT_FSIZE, &limit, nullptr), 0);
    ASSERT_TRUE(SaveAs({XK_a, XK_b, XK_c}));
    Type({XK_Return});
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen() && BoxButtons() == ok; }, 10));
    EXPECT_GT(BoxTextRight(), 0) << "the failure's longer lines";
    limit = {RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(prlimit(game->Id(), RLIMIT_FSIZE, &limit, nullptr), 0);
    EXPECT_EQ(Bytes(saved), second);
    EXPECT_EQ(std::distance(fs::directory_iterator(data.path / "Saves"), fs::directory_iterator()), 1)
        << "no temporary file is left";
    Type({XK_Return});
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 10));
    display.Close(window);
    ASSERT_EQ(game->Wait(60), 0) << game->Output();
    EXPECT_NE(game->Output().find("Warning: "), std::string::npos) << game->Output();

    // Two saves made of the program's: at noon looking level, and at ten at night with a
    // protected eagle beside the hunter.
    SavedGame noon = Read("ABC.sav");
    noon.career.clock = 12 * kHourMs;
    noon.pitch = 0.0f;
    Write("noon.sav", noon);
    SavedGame night = noon;
    night.career.clock = 22 * kHourMs;
    SavedAnimal eagle = night.animals.back();
    ASSERT_TRUE(protectedIds.contains(DemoSpeciesId::kEagle));
    eagle.species = DemoSpeciesId::kEagle;
    night.animals.push_back(eagle);
    Write("night.sav", night);

    // A new start loads the noon save from the main menu (the third row).
    fs::remove(data.path / "renderer.log");
    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu());
    ClickAt(103, 176);
    ASSERT_TRUE(WaitFor("GameData/Menus/LoadGame/LoadGameBG.tga")) << game->Output();
    ClickAt(120, 131 + 2 * 20 - 4);
    Type({XK_Return});
    ASSERT_TRUE(WaitForAreaLoad()) << game->Output();
    usleep(1500000);
    display.Focus(window);
    const double noonBrightness = UpperBrightness();
    ASSERT_TRUE(SaveAs({XK_d, XK_e, XK_f})) << game->Output();
    Type({XK_Return});
    const SavedGame back = Read("DEF.sav");
    EXPECT_EQ(back.career.clock / kHourMs, 12);
    EXPECT_STREQ(back.career.mapPath, noon.career.mapPath);
    EXPECT_NEAR(back.hunterPosition.x, noon.hunterPosition.x, 0.01f);
    EXPECT_NEAR(back.hunterPosition.z, noon.hunterPosition.z, 0.01f);
    EXPECT_NEAR(back.hunterPosition.y, noon.hunterPosition.y, 0.5f) << "standing on the same ground";
    EXPECT_FLOAT_EQ(back.pitch, 0.0f);
    EXPECT_NEAR(back.yaw, noon.yaw, 1e-4f);
    EXPECT_EQ(std::vector<int32_t>(back.pack, back.pack + SavedGame::kPackSlots),
              std::vector<int32_t>(noon.pack, noon.pack + SavedGame::kPackSlots));
    EXPECT_EQ(std::vector<int32_t>(back.quickSlots, back.quickSlots + SavedGame::kQuickSlots),
              std::vector<int32_t>(noon.quickSlots, noon.quickSlots + SavedGame::kQuickSlots));
    EXPECT_EQ(back.speciesValues, noon.speciesValues);
    EXPECT_EQ(back.hasGps, 1);
    EXPECT_FLOAT_EQ(back.gpsMarker.x, noon.gpsMarker.x);
    EXPECT_FLOAT_EQ(back.gpsMarker.z, noon.gpsMarker.z);
    EXPECT_EQ(back.unclaimedKills, noon.unclaimedKills);
    EXPECT_EQ(std::vector<int32_t>(back.lastShot, back.lastShot + 4),
              std::vector<int32_t>(noon.lastShot, noon.lastShot + 4));
    for (int kind = 0; kind < SavedGame::kVehicleKinds; ++kind)
    {
        ASSERT_EQ(back.vehicles[kind].size(), noon.vehicles[kind].size()) << kSavedVehicleKinds[kind];
        for (size_t k = 0; k < back.vehicles[kind].size(); ++k)
        {
            EXPECT_FLOAT_EQ(back.vehicles[kind][k].position.x, noon.vehicles[kind][k].position.x);
            EXPECT_FLOAT_EQ(back.vehicles[kind][k].position.z, noon.vehicles[kind][k].position.z);
            for (int i = 0; i < 9; ++i)
                EXPECT_NEAR(back.vehicles[kind][k].orientation[i], noon.vehicles[kind][k].orientation[i], 1e-5f);
        }
    }
    // The same animals, none spawned anew: each has its twin of the species, health and
    // weight near where it was (it has walked a little at most).
    std::vector<SavedAnimal> after;
    std::copy_if(back.animals.begin(), back.animals.end(), std::back_inserter(after),
                 [&](const SavedAnimal& animal) { return !protectedIds.contains(animal.species); });
    ASSERT_EQ(static_cast<long>(after.size()), unprotected(noon.animals));
    for (const SavedAnimal& animal : noon.animals)
    {
        if (protectedIds.contains(animal.species))
            continue;
        auto distance = [&](const SavedAnimal& other)
        {
            const bool twin =
                other.species == animal.species && other.health == animal.health && other.weight == animal.weight;
            return twin ? std::hypot(other.position.x - animal.position.x, other.position.z - animal.position.z) : 1e9f;
        };
        const auto nearest =
            std::min_element(after.begin(), after.end(),
                             [&](const SavedAnimal& a, const SavedAnimal& b) { return distance(a) < distance(b); });
        ASSERT_NE(nearest, after.end());
        EXPECT_LT(distance(*nearest), 60.0f) << "species " << animal.species;
        after.erase(nearest);
    }

    // The load panel replaces the area by the night: its dark sky, its animals but the eagle.
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 10));
    ASSERT_TRUE(LoadRow(2)) << game->Output();
    usleep(1500000);
    const double nightBrightness = UpperBrightness();
    EXPECT_LT(nightBrightness, noonBrightness * 0.8) << noonBrightness << " " << nightBrightness;
    ASSERT_TRUE(SaveAs({XK_g, XK_h, XK_i})) << game->Output();
    Type({XK_Return});
    const SavedGame replaced = Read("GHI.sav");
    EXPECT_EQ(replaced.career.clock / kHourMs, 22);
    EXPECT_EQ(unprotected(replaced.animals), unprotected(noon.animals));
    EXPECT_EQ(std::count_if(replaced.animals.begin(), replaced.animals.end(),
                            [](const SavedAnimal& animal) { return animal.species == DemoSpeciesId::kEagle; }),
              0)
        << "the eagle is not placed";
}

// The hunter walks with W held and stops at the area's edge, 500 units inside it: the cheats'
// free flight and running carry him across the 4,096-unit area in seconds, straight ahead from
// the start. Pushing on holds him there with the edge's message up; let go, it is gone. Where
// he stands is read from games saved on the way.
TEST_F(GameSaves, WalkingOnTheHunterStopsAtTheAreasEdge)
{
    const float limit = DemoHuntLayout::kSize * DemoHuntLayout::kCellSize * 0.5f - 500.0f;
    ASSERT_TRUE(StartHunt({})) << game->Output();
    auto save = [&]()
    {
        // Removed first, so no question about replacing it comes up.
        fs::remove(data.path / "Saves/ED.sav");
        EXPECT_TRUE(SaveAs({XK_e, XK_d})) << game->Output();
        Type({XK_Return});
        EXPECT_TRUE(WaitUntil([&]() { return !BoxOpen() && !PanelShows(kSavePanel); }, 10));
        usleep(300000);
        return Read("ED.sav").hunterPosition;
    };
    const Vector3 start = save();
    ASSERT_LT(std::max(std::fabs(start.x), std::fabs(start.z)), limit - 500.0f);

    CheatsOn();
    // Ctrl F flies; its Ctrl crouches, a second Ctrl stands up again and Shift runs.
    CtrlKey(XK_f);
    Type({XK_Control_L, XK_Shift_L});
    auto atEdge = [&](const Vector3& at) { return std::fabs(at.x) == limit || std::fabs(at.z) == limit; };
    Vector3 reached = start;
    for (int leg = 0; leg < 15 && !atEdge(reached); ++leg)
    {
        display.Press(XK_w, true);
        usleep(2000000);
        display.Press(XK_w, false);
        reached = save();
    }
    ASSERT_TRUE(atEdge(reached)) << reached.x << ", " << reached.z;
    EXPECT_LE(std::fabs(reached.x), limit);
    EXPECT_LE(std::fabs(reached.z), limit);

    // Pushing on: the message shows, and he stays at the edge.
    display.Press(XK_w, true);
    usleep(1000000);
    const std::vector<uint32_t> pushing = Band(display, window);
    display.Press(XK_w, false);
    usleep(500000);
    const std::vector<uint32_t> resting = Band(display, window);
    int changed = 0;
    for (size_t i = 0; i < pushing.size(); ++i)
        changed += pushing[i] != resting[i] ? 1 : 0;
    EXPECT_GT(changed, 20) << "the edge's message while pushing, none after";
    const Vector3 stayed = save();
    EXPECT_TRUE(atEdge(stayed)) << stayed.x << ", " << stayed.z;
    EXPECT_NEAR(stayed.x, reached.x, 0.01f);
    EXPECT_NEAR(stayed.z, reached.z, 0.01f);

    display.Close(window);
    EXPECT_EQ(game->Wait(60), 0) << game->Output();
}

// The expert hunter's "Show me your equipment." opens the outfitter; leaving it comes back to
// his talk at its second entry, a page that turns to his first menu after 3 seconds.
TEST_F(GameInHunt, TheOutfitterOpenedFromTheTalkComesBackToItsSecondEntry)
{
    ASSERT_TRUE(StartHunt({{"HUNTPLAY_START_TALK", "ExpertHunter"}, {"HUNTPLAY_START_CASH", "5000"}}))
        << game->Output();
    ASSERT_TRUE(WaitUntil([&]() { return PanelShows(kConverse, kTalkLeft, kTalkTop); }, 15));
    display.MovePointer(20, 470);
    usleep(500000);
    // The talk's first lines: the menu's heading and options.
    const std::vector<uint32_t> menu = Area(kTalkLeft + 20, 85, 300, 60);
    ClickAt(kTalkLeft + 40, 90 + 20 - 2);
    ASSERT_TRUE(WaitFor(kEquip)) << game->Output();
    ASSERT_TRUE(WaitUntil([&]() { return BoxOpen(); }, 10)) << "the first hunt's question";
    ClickAt(160 + 210, 140 + 163);
    ASSERT_TRUE(WaitUntil([&]() { return !BoxOpen(); }, 10));
    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return PanelShows(kConverse, kTalkLeft, kTalkTop); }, 10)) << game->Output();
    display.MovePointer(20, 470);
    usleep(500000);
    EXPECT_NE(Area(kTalkLeft + 20, 85, 300, 60), menu) << "the second entry's page";
    EXPECT_TRUE(WaitUntil([&]() { return Area(kTalkLeft + 20, 85, 300, 60) == menu; }, 6)) << "then the menu";
}

namespace
{
//! The tags an area's definition file offers in the early season, the one a hunt starts in:
//! species id, count and price, in the file's order.
struct TagOffer
{
    int32_t id = 0, count = 0, price = 0;
};
std::vector<TagOffer> EarlyTagOffers(const fs::path& definition)
{
    std::vector<TagOffer> offers;
    std::ifstream in(definition);
    for (std::string line; std::getline(in, line);)
    {
        TagOffer offer;
        int32_t scoutCount = 0, scoutPrice = 0;
        if (std::sscanf(line.c_str(), "tag %d %d %d %d %d", &offer.id, &scoutCount, &scoutPrice, &offer.count,
                        &offer.price) == 5 &&
            offer.count > 0)
            offers.push_back(offer);
    }
    return offers;
}
} // namespace

// The expert hunter's talk leads to the tag shop, whose rows are the area's early offers in the
// species list's order. With the cash one short of the first two rows together, the first is
// chosen and the second refused beside it; un-choosing the first lets the second be chosen.
// Enter pays and goes back to the talk; the saved career holds the cash and tags it left.
TEST_F(GameSaves, TheTagShopRefusesARowTheCashDoesNotCoverBesideTheChosenOnesAndEnterPays)
{
    std::vector<TagOffer> rows;
    {
        const std::vector<TagOffer> offers = EarlyTagOffers(data.path / "Maps/area1-app.txt");
        for (int32_t id : SpeciesIds(data.path))
            for (const TagOffer& offer : offers)
                if (offer.id == id)
                    rows.push_back(offer);
    }
    ASSERT_GE(rows.size(), 2u);
    const int32_t cash = rows[0].price + rows[1].price - 1;
    ASSERT_GE(cash, std::max(rows[0].price, rows[1].price)) << "each row alone is covered";
    ASSERT_TRUE(StartInHunt({{"HUNTPLAY_START_MAP", "Maps/area1-app.mpb"},
                             {"HUNTPLAY_START_AREA", "0"},
                             {"HUNTPLAY_START_SEED", "11"},
                             {"HUNTPLAY_START_TALK", "ExpertHunter"},
                             {"HUNTPLAY_START_CASH", std::to_string(cash).c_str()}}))
        << game->Output();
    display.Focus(window);
    ASSERT_TRUE(WaitUntil([&]() { return PanelShows(kConverse, kTalkLeft, kTalkTop); }, 15)) << "the talk";
    usleep(500000);
    // "I would like to buy tags.", the third line of the first menu.
    ClickAt(kTalkLeft + 40, 90 + 2 * 20 - 2);
    ASSERT_TRUE(WaitUntil([&]() { return PanelShows(kBuyTags, kShopLeft, kShopTop); }, 10)) << game->Output();

    // A chosen row shows its price in the Cost column; the pointer rests away from the rows,
    // so that no row is drawn in the hover colour.
    auto costShown = [&](int row)
    { return Changed(kBuyTags, kShopLeft + 300, kShopTop + 56 + 14 * row, 50, 12, kShopLeft, kShopTop) > 0; };
    auto click = [&](int row)
    {
        display.MovePointer(kShopLeft + 100, kShopTop + 58 + 14 * row + 3);
        usleep(300000);
        display.Click();
        usleep(300000);
        display.MovePointer(20, 470);
    };
    EXPECT_FALSE(costShown(0));
    click(0);
    ASSERT_TRUE(WaitUntil([&]() { return costShown(0); }, 10)) << "covered: chosen";
    click(1);
    click(0);
    // The frames that drew the first row's un-choosing took the second row's click before it.
    ASSERT_TRUE(WaitUntil([&]() { return !costShown(0); }, 10)) << "un-choosing always works";
    EXPECT_FALSE(costShown(1)) << "refused: " << rows[0].price << " + " << rows[1].price << " is above " << cash;
    click(1);
    ASSERT_TRUE(WaitUntil([&]() { return costShown(1); }, 10)) << "alone it is covered";

    Type({XK_Return});
    ASSERT_TRUE(WaitUntil([&]() { return PanelShows(kConverse, kTalkLeft, kTalkTop); }, 10)) << "back to the talk";
    Type({XK_Escape});
    ASSERT_TRUE(WaitUntil([&]() { return !PanelShows(kConverse, kTalkLeft, kTalkTop); }, 10));
    ASSERT_TRUE(SaveAs({XK_t, XK_a, XK_g})) << game->Output();
    Type({XK_Return});
    const CareerRecord career = Read("TAG.sav").career;
    ASSERT_EQ(career.loadedSeason, 1);
    EXPECT_EQ(career.cash, cash - rows[1].price);
    EXPECT_EQ(career.tagsOwned[1][rows[1].id], rows[1].count);
    EXPECT_EQ(career.tagsOffered[1][rows[1].id], 0);
    for (size_t k = 0; k < rows.size(); ++k)
        if (k != 1)
        {
            EXPECT_EQ(career.tagsOwned[1][rows[k].id], 0) << rows[k].id;
            EXPECT_EQ(career.tagsOffered[1][rows[k].id], rows[k].count) << rows[k].id;
        }
}

namespace
{
//! The placed objects of an area file whose type has the property line, in the file's order.
std::vector<Vector3> PlacesOf(const fs::path& file, const char* line)
{
    AreaFile area;
    area.Reset(true);
    std::vector<Vector3> places;
    if (!area.Load(file.c_str()))
        return places;
    std::vector<bool> marked;
    for (const AreaEntry* entry = area.entries; entry; entry = entry->next)
        marked.push_back(std::any_of(std::begin(entry->props), std::end(entry->props),
                                     [&](const char* props) { return std::strcmp(props, line) == 0; }));
    for (const AreaInstance* at = area.instances; at; at = at->next)
        if (at->entry >= 0 && static_cast<size_t>(at->entry) < marked.size() && marked[at->entry])
            places.emplace_back(at->x, at->y, at->z);
    return places;
}
} // namespace

// A saved hunt whose hunter stands 15 units before a parked ATV, looking down at it: a click
// mounts it, W held drives, ESC at speed opens the pause menu with only Resume Game and End
// Game, and Resume drives on; X stops it and ESC gets off 10 units to its side. Saved then,
// the ATV's record holds where it was left, beside the hunter; the other ATVs' stay.
TEST_F(GameSaves, AParkedAtvMountedByAClickDrivesPausesAtSpeedAndIsSavedWhereItWasLeft)
{
    const std::vector<Vector3> parked = PlacesOf(data.path / "Maps/area1-app.mpb", "VEHICLES ATV");
    ASSERT_FALSE(parked.empty());
    SavedGame hunt;
    std::strcpy(hunt.career.hunterName, "Bob");
    std::strcpy(hunt.career.mapPath, "Maps/area1-app.mpb");
    hunt.career.clock = 10 * kHourMs;
    std::fill(std::begin(hunt.career.packItems), std::end(hunt.career.packItems), -1);
    // Heading 0 looks along +z; the pitch puts the ATV under the screen's centre.
    hunt.hunterPosition = parked.front() + Vector3(0.0f, 5.0f, -15.0f);
    hunt.yaw = 0.0f;
    hunt.pitch = 0.35f;
    hunt.speciesValues.resize(speciesIds.size());
    fs::create_directories(data.path / "Saves");
    Write("atv.sav", hunt);

    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu());
    ClickAt(103, 176);
    ASSERT_TRUE(WaitFor("GameData/Menus/LoadGame/LoadGameBG.tga")) << game->Output();
    Type({XK_Return});
    ASSERT_TRUE(WaitForAreaLoad()) << game->Output();
    usleep(1500000);
    display.Focus(window);
    // The first click trades the mouse look for the pointer; the second, on the ATV, mounts.
    ClickAt(314, 234);
    ClickAt(314, 234);
    display.Press(XK_w, true);
    usleep(4000000);
    Type({XK_Escape});
    display.Press(XK_w, false);
    ASSERT_TRUE(WaitUntil([&]() { return PanelShows(kEscMenu); }, 10)) << "too fast to get off";
    display.MovePointer(20, 470);
    usleep(500000);
    const auto [left, top] = Centred(kEscMenu);
    auto button = [&](int row) { return Changed(kEscMenu, left + 40, top + row + 4, 100, 16, left, top) > 0; };
    EXPECT_TRUE(button(42)) << "Resume Game";
    for (int row : {77, 112, 147, 183, 218})
        EXPECT_FALSE(button(row)) << "hidden from a vehicle: the button at " << row;
    EXPECT_TRUE(button(253)) << "End Game";

    ClickAt(left + 37, top + 42);
    ASSERT_TRUE(WaitUntil([&]() { return !PanelShows(kEscMenu); }, 10));
    EXPECT_TRUE(WaitUntil([&]() { return Motion() > 600; }, 5)) << "driving on at the kept speed";
    // The brake held until the view stands still (or long enough to stop: animals and clouds
    // may keep the sky moving); then ESC gets off, which the save below shows.
    display.Press(XK_x, true);
    WaitUntil([&]() { return Motion() < 100; }, 20);
    display.Press(XK_x, false);
    Type({XK_Escape});
    usleep(1000000);
    ASSERT_TRUE(SaveAs({XK_a, XK_t, XK_v})) << "on foot the menu saves" << game->Output();
    Type({XK_Return});
    const SavedGame saved = Read("ATV.sav");
    ASSERT_EQ(saved.vehicles[0].size(), parked.size());
    std::vector<Vector3> moved;
    for (const SavedVehicle& record : saved.vehicles[0])
        if (std::none_of(parked.begin(), parked.end(),
                         [&](const Vector3& at)
                         { return std::hypot(at.x - record.position.x, at.z - record.position.z) < 0.01f; }))
            moved.push_back(record.position);
    ASSERT_EQ(moved.size(), 1u) << "the one ATV driven";
    EXPECT_GT(std::hypot(moved[0].x - parked.front().x, moved[0].z - parked.front().z), 30.0f);
    EXPECT_NEAR(std::hypot(moved[0].x - saved.hunterPosition.x, moved[0].z - saved.hunterPosition.z), 10.0f, 0.1f)
        << "the hunter got off beside it";
}

// The lodge, entered as its area -4 from a saved hunt with ten missions completed and a deer
// lying in reach: the claimed deer's card shows, and its OK makes the lodge the active tool,
// which seats Cole Varnum and Hale Brisco only, names a rival under the pointer and opens his
// hint on a click, with his portrait.
TEST_F(GameSummary, TheTrophyCardsOkInTheLodgeSeatsTheRivalsOfTheCompletedMissionsWhoNameThemselvesAndGiveHints)
{
    const fs::path lodgeFile = data.path / "Maps" / (std::string(DemoLodgeLayout::kStem) + ".mpb");
    AreaFile lodge;
    lodge.Reset(true);
    ASSERT_TRUE(lodge.Load(lodgeFile.c_str())) << lodge.LastError().what();
    const Vector3 seat(lodge.start[0], lodge.start[1] - 6.0f, lodge.start[2]);
    SavedGame hunt = Hunt(1000);
    std::strcpy(hunt.career.mapPath, ("Maps/" + std::string(DemoLodgeLayout::kStem) + ".mpb").c_str());
    hunt.career.area = -4;
    hunt.career.clock = 10 * kHourMs;
    for (int k = 0; k < 10; ++k)
        hunt.career.missionBest[2 * k + 1] = 100 + k;
    hunt.hunterPosition = seat + Vector3(0.0f, 5.0f, 0.0f);
    hunt.pitch = 0.3f;
    SavedAnimal deer;
    deer.species = DemoSpeciesId::kWhitetail;
    deer.position = seat + Vector3(0.0f, 0.0f, -10.0f);
    deer.weight = 150;
    deer.state = 0;
    deer.deathHour = 10;
    hunt.animals.push_back(deer);
    hunt.lastShot[1] = 90;
    hunt.unclaimedKills = 1;
    Save("lodge.sav", hunt);

    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu());
    ASSERT_NO_FATAL_FAILURE(LoadRow(0));
    const std::string card = "GameData/Menus/Trophy/trophy.tga";
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 176, 146) == Picture(card, 6, 6); }, 15))
        << "the claimed deer's card" << game->Output();
    ClickAt(375, 302);
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 176, 146) != Picture(card, 6, 6); }, 10));
    usleep(1500000);

    // Hale Brisco, the first seated in the terrain's order (the last placed), is faced at the
    // centre; the other places lie their angle from his across the view (350 pixels the
    // view's focal length in the 640 by 480 window).
    auto place = [](int number)
    {
        const float turn = DemoLodgeLayout::SeatAngle(number) - DemoLodgeLayout::SeatAngle(3);
        return 320 + static_cast<int>(std::lround(std::tan(turn) * 350.0f));
    };
    constexpr int kBodyY = 285;
    // The light pixels right of the pointer resting on a place at the body's height, where a
    // name is drawn 24 below the pointer (the first pixels left out: the legs stand there).
    auto nameUnder = [&](int x)
    {
        display.MovePointer(x, kBodyY);
        usleep(800000);
        std::vector<bool> light;
        for (int y = kBodyY + 22; y < kBodyY + 44; ++y)
            for (int dx = 10; dx < 130 && x + dx < 640; ++dx)
            {
                const uint32_t pixel = display.Pixel(window, x + dx, y);
                light.push_back((pixel >> 16 & 0xFF) >= 0xA0 && (pixel >> 8 & 0xFF) >= 0xA0 && (pixel & 0xFF) >= 0xA0);
            }
        return light;
    };
    auto lit = [](const std::vector<bool>& pixels) { return std::count(pixels.begin(), pixels.end(), true); };
    const std::vector<bool> hale = nameUnder(place(3)), cole = nameUnder(place(2));
    EXPECT_GT(lit(hale), 30) << "Hale Brisco";
    EXPECT_GT(lit(cole), 30) << "Cole Varnum";
    EXPECT_NE(hale, cole);
    // Wade Pellam's and Ned Colvane's places, within the view, are empty.
    for (int number : {1, 4})
        EXPECT_EQ(lit(nameUnder(place(number))), 0) << "place " << number;

    // A click on a rival opens his hint: below their marks at an even count, Cole's 32 and
    // Hale's 31, each with his portrait. A click on an empty place opens none.
    auto portraitShows = [&](const char* rival)
    {
        const std::string picture = std::string("GameData/People/") + rival + ".tga";
        return WaitUntil([&]() { return HintOpen() && Changed(picture, 171, 151, 64, 64, 171, 151) == 0; }, 10);
    };
    for (const auto& [number, rival] : {std::pair<int, const char*>{2, "ColeVarnum"}, {3, "HaleBrisco"}})
    {
        display.MovePointer(place(number), kBodyY);
        usleep(300000);
        display.Click();
        EXPECT_TRUE(portraitShows(rival)) << rival;
        Type({XK_Return});
        ASSERT_TRUE(WaitUntil([&]() { return !HintOpen(); }, 10));
    }
    display.MovePointer(place(4), kBodyY);
    usleep(300000);
    display.Click();
    usleep(1500000);
    EXPECT_FALSE(HintOpen());
}
