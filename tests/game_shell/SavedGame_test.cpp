// Saved games on disk: "Saves/<name>.sav", a flag, the career record and the hunt's state.
#include "game/shell/SavedGame.h"
#include "game/shell/SavedGameSession.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace
{
// The species ids that the parser is given as those of the run. Both animals of the sample (3 and
// 7) are among them, and the id 99 used further down is not.
const std::vector<int32_t> kSpecies = {40, 3, 7};

//! A hunt with two animals, the three species' values, an ATV and two trucks and the GPS.
SavedGame SampleHunt()
{
    // A new SavedGame counts as in a hunt, so inHunt isn't set here. Tests that want a career-only
    // file set it to 0.
    SavedGame game;
    std::strcpy(game.career.mapPath, "Maps/area1-app.mpb");
    std::strcpy(game.career.hunterName, "Bob");
    // The clock counts milliseconds: 22 hours and 5 ms.
    game.career.clock = 22 * 3600000 + 5;
    game.career.cash = 1234;
    game.hunterPosition = Vector3(10.5f, -2.0f, 300.25f);
    game.pitch = -0.25f;
    game.yaw = 3.0f;
    // The first and the last of the 12 pack slots, and below them the first and the last of the 7
    // quick slots, so that a shift at either end shows. Slots left alone hold -1.
    game.pack[0] = 27;
    game.pack[11] = 46;
    game.quickSlots[0] = 3;
    game.quickSlots[6] = 14;
    // In order: species, position, heading, health, weight, state and death hour. The fields
    // differ between the two animals so that mixed-up offsets are noticed.
    game.animals = {{3, Vector3(1, 2, 3), 1.5f, 80, 212, 6, -1}, {7, Vector3(-4, 5, 6), 0.0f, 0, 150, 0, 9}};
    game.speciesValues = {{{1, 2}}, {{3, 4}}, {{5, 6}}};
    // Vehicles are kept in four groups. One in the first and two in the last give the counts 1, 0,
    // 0, 2, so the empty groups between them are tested too.
    game.vehicles[0].resize(1);
    game.vehicles[0][0].position = Vector3(7, 8, 9);
    game.vehicles[3].resize(2);
    game.vehicles[3][1].orientation[1] = 0.5f;
    game.hasGps = 1;
    game.gpsMarker = Vector3(100, 0, -50);
    game.unclaimedKills = 2;
    game.lastShot[0] = 1;
    game.lastShot[1] = 450;
    game.lastShot[2] = 100;
    game.lastShot[3] = 3;
    return game;
}

// Reads four bytes, lowest first, at any offset, aligned or not: C2 01 00 00 gives 450. The top
// byte is made unsigned before it is shifted by 24, since it could reach the sign bit of an int.
// There is no bounds check, so the caller checks the size first.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The counterpart of IntAt. It overwrites in place and keeps the size. The value is shifted as
// unsigned, so -1 becomes four bytes FF.
void PutIntAt(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t at)
{
    // The bits are taken over as they are and not converted: the pattern 0x3F000000 becomes 0.5.
    return std::bit_cast<float>(IntAt(bytes, at));
}

// Offsets in an in-hunt file.
constexpr size_t kAfterCareer = 1 + CareerRecord::kSize;
// After the career come five floats (position, pitch and yaw, 20 bytes) and 19 ints (12 pack slots
// and 7 quick slots, 76 bytes), so the animal count lies at 29857.
constexpr size_t kAnimalCountAt = kAfterCareer + 20 + 4 * 19;
} // namespace

TEST(SavedGameFile, SizeFollowsTheCounts)
{
    struct Case
    {
        size_t animals, species, vehicles;
        bool gps;
        size_t size;
    };
    // The first case is the bare hunt with 29922 bytes. The next ones add a single thing each: the
    // GPS marker 12, an animal 36, a species 8, a vehicle 48. The last one combines them: 3 * 36 =
    // 108, 126 * 8 = 1008 and 20 * 48 = 960.
    for (const Case& c : {Case{0, 0, 0, false, 29922}, Case{0, 0, 0, true, 29934}, Case{1, 0, 0, false, 29958},
                          Case{0, 1, 0, false, 29930}, Case{0, 0, 1, false, 29970},
                          Case{3, 126, 20, true, 29922 + 108 + 1008 + 960 + 12}})
    {
        EXPECT_EQ(SavedGameSize(c.animals, c.species, c.vehicles, c.gps), c.size);
        SavedGame game;
        game.animals.resize(c.animals);
        game.speciesValues.resize(c.species);
        // Deals the vehicles out over the four groups in turn, since the size depends on their
        // total only.
        for (size_t v = 0; v < c.vehicles; ++v)
            game.vehicles[v % 4].emplace_back();
        game.hasGps = c.gps ? 1 : 0;
        EXPECT_EQ(WriteSavedGame(game).size(), c.size);
    }
    SavedGame careerOnly;
    careerOnly.inHunt = 0;
    // Animals left in the record must not reach a career-only file, which ends after the career.
    careerOnly.animals.resize(4);
    const std::vector<uint8_t> bytes = WriteSavedGame(careerOnly);
    ASSERT_EQ(bytes.size(), 29761u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1, bytes.end()), careerOnly.career.Write());
}

TEST(SavedGameFile, FieldsLieWhereTheLayoutPutsThem)
{
    const SavedGame game = SampleHunt();
    const std::vector<uint8_t> bytes = WriteSavedGame(game);
    // A wrong size ends the test here, before the offsets below read past the end.
    ASSERT_EQ(bytes.size(), SavedGameSize(2, 3, 3, true));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1, bytes.begin() + kAfterCareer), game.career.Write());
    EXPECT_EQ(FloatAt(bytes, kAfterCareer), 10.5f);
    EXPECT_EQ(FloatAt(bytes, kAfterCareer + 8), 300.25f);
    EXPECT_EQ(FloatAt(bytes, kAfterCareer + 12), -0.25f);
    EXPECT_EQ(FloatAt(bytes, kAfterCareer + 16), 3.0f);
    EXPECT_EQ(IntAt(bytes, kAfterCareer + 20), 27);
    // The second pack slot, which the sample doesn't set.
    EXPECT_EQ(IntAt(bytes, kAfterCareer + 24), -1);
    EXPECT_EQ(IntAt(bytes, kAfterCareer + 20 + 48), 3);
    EXPECT_EQ(IntAt(bytes, kAnimalCountAt), 2);
    // Second animal: species, position, heading, health, weight, state, death hour.
    const size_t second = kAnimalCountAt + 4 + 36;
    EXPECT_EQ(IntAt(bytes, second), 7);
    EXPECT_EQ(FloatAt(bytes, second + 4), -4.0f);
    EXPECT_EQ(IntAt(bytes, second + 24), 150);
    EXPECT_EQ(IntAt(bytes, second + 32), 9);
    const size_t speciesAt = kAnimalCountAt + 4 + 72;
    // The last of the six ints: three species with two values each.
    EXPECT_EQ(IntAt(bytes, speciesAt + 20), 6);
    // The four group counts stand together here, 16 bytes, and the vehicles follow after them.
    const size_t countsAt = speciesAt + 24;
    EXPECT_EQ(IntAt(bytes, countsAt), 1);
    EXPECT_EQ(IntAt(bytes, countsAt + 4), 0);
    EXPECT_EQ(IntAt(bytes, countsAt + 12), 2);
    EXPECT_EQ(FloatAt(bytes, countsAt + 16 + 4), 8.0f);
    // Skips the counts and two vehicles of 48 bytes, which leads to the second vehicle of the last
    // group. Its position takes 12 bytes, and 4 more lead to orientation[1].
    EXPECT_EQ(FloatAt(bytes, countsAt + 16 + 48 + 48 + 12 + 4), 0.5f);
    const size_t gpsAt = countsAt + 16 + 3 * 48;
    EXPECT_EQ(bytes[gpsAt], 1);
    // The GPS flag is a single byte, so x, y and z follow at 1, 5 and 9 and the fields after them
    // are not aligned.
    EXPECT_EQ(FloatAt(bytes, gpsAt + 9), -50.0f);
    EXPECT_EQ(IntAt(bytes, gpsAt + 13), 2);
    // The last shot: the four values, then 24 zero bytes.
    const size_t shotAt = gpsAt + 17;
    EXPECT_EQ(IntAt(bytes, shotAt), 1);
    EXPECT_EQ(IntAt(bytes, shotAt + 4), 450);
    EXPECT_EQ(IntAt(bytes, shotAt + 12), 3);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + shotAt + 16, bytes.end()), std::vector<uint8_t>(24, 0));
}

TEST(SavedGameFile, RoundTripsByteForByte)
{
    const std::vector<uint8_t> bytes = WriteSavedGame(SampleHunt());
    SavedGame read;
    std::string error;
    ASSERT_TRUE(ParseSavedGame(bytes.data(), bytes.size(), kSpecies, read, error)) << error;
    // Writing the parsed game again covers the fields that are in the file, not only those checked
    // one by one below.
    EXPECT_EQ(WriteSavedGame(read), bytes);
    EXPECT_EQ(read.animals[1].deathHour, 9);
    EXPECT_EQ(read.vehicles[3].size(), 2u);
    EXPECT_EQ(read.gpsMarker.z, -50.0f);

    // Without the GPS the marker's 12 bytes are absent and the fields after it still read.
    SavedGame noGps = SampleHunt();
    // The marker in memory keeps its values. The flag alone decides whether its 12 bytes are
    // written.
    noGps.hasGps = 0;
    const std::vector<uint8_t> shorter = WriteSavedGame(noGps);
    // read still holds the game parsed before, so hasGps must really go from 1 back to 0.
    ASSERT_TRUE(ParseSavedGame(shorter.data(), shorter.size(), kSpecies, read, error)) << error;
    EXPECT_EQ(read.hasGps, 0);
    EXPECT_EQ(read.unclaimedKills, 2);
    EXPECT_EQ(read.lastShot[1], 450);

    SavedGame careerOnly;
    careerOnly.inHunt = 0;
    careerOnly.career.cash = 77;
    const std::vector<uint8_t> career = WriteSavedGame(careerOnly);
    ASSERT_TRUE(ParseSavedGame(career.data(), career.size(), kSpecies, read, error)) << error;
    EXPECT_EQ(read.inHunt, 0);
    EXPECT_EQ(read.career.cash, 77);
    EXPECT_EQ(WriteSavedGame(read), career);
}

TEST(SavedGameFile, RefusesBrokenFilesAndChangesNothing)
{
    const std::vector<uint8_t> good = WriteSavedGame(SampleHunt());
    // The same offsets as in the layout test: two animals take 72 bytes, three species 24 and
    // three vehicles 144.
    const size_t countsAt = kAnimalCountAt + 4 + 72 + 24;
    const size_t gpsAt = countsAt + 16 + 3 * 48;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // Defaults to the species of the sample, so that only the last two cases name a list of
        // their own.
        std::vector<int32_t> species = kSpecies;
    };
    std::vector<Case> cases;
    // Edits a new copy of the good file, so that a case has only its own fault.
    auto edited = [&](const char* what, auto edit)
    {
        std::vector<uint8_t> bytes = good;
        edit(bytes);
        cases.push_back({what, bytes});
    };
    edited("truncated", [](auto& b) { b.pop_back(); });
    edited("only the flag", [](auto& b) { b.resize(1); });
    edited("a byte past the end", [](auto& b) { b.push_back(0); });
    edited("in-hunt flag 2", [](auto& b) { b[0] = 2; });
    // 900 animals would need 32400 bytes, more than the whole file of 30174 has.
    edited("animal count beyond the bytes", [](auto& b) { PutIntAt(b, kAnimalCountAt, 900); });
    // At 36 bytes an animal this count overflows a 32-bit size, so it tests that the length check
    // isn't fooled by a wrapped product.
    edited("animal count huge", [](auto& b) { PutIntAt(b, kAnimalCountAt, 0x7FFFFFFF); });
    edited("animal count negative", [](auto& b) { PutIntAt(b, kAnimalCountAt, -1); });
    // Four bytes past the count lies the species of the first animal.
    edited("species id unknown", [](auto& b) { PutIntAt(b, kAnimalCountAt + 4, 99); });
    edited("vehicle count 6", [&](auto& b) { PutIntAt(b, countsAt + 4, 6); });
    edited("vehicle count -1", [&](auto& b) { PutIntAt(b, countsAt + 8, -1); });
    edited("GPS flag 2", [&](auto& b) { b[gpsAt] = 2; });
    edited("hunter x not a number",
           [](auto& b) { PutIntAt(b, kAfterCareer, std::bit_cast<int32_t>(std::numeric_limits<float>::quiet_NaN())); });
    // The map path is the first field of the career, right after the flag. The 7 bytes include the
    // closing zero, as do the 13 of the next case.
    edited("map path absolute", [](auto& b) { std::memcpy(&b[1], "/etc/x", 7); });
    edited("map path leaves the data", [](auto& b) { std::memcpy(&b[1], "Maps/../../x", 13); });
    edited("map path empty", [](auto& b) { b[1] = 0; });
    // The bytes are valid here. Only the run differs, with a species more and then a species less
    // than the file has values for.
    cases.push_back({"one species more in the run", good, {40, 3, 7, 8}});
    cases.push_back({"one species less in the run", good, {40, 3}});

    for (const Case& c : cases)
    {
        SavedGame game;
        // The sample holds 1234 and 2 in these fields, so a parser that filled in the game before
        // it found the fault would change the 55 or the -3.
        game.career.cash = 55;
        game.unclaimedKills = -3;
        std::string error;
        EXPECT_FALSE(ParseSavedGame(c.bytes.data(), c.bytes.size(), c.species, game, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(game.career.cash, 55) << c.what;
        EXPECT_EQ(game.unclaimedKills, -3) << c.what;
        EXPECT_TRUE(game.animals.empty()) << c.what;
    }
}

TEST(SavedGameFile, SkyTypeFollowsTheHour)
{
    // By hour: 1 from 20 to 4, 2 at 5, 6, 18 and 19, and 0 from 7 to 17.
    const int32_t expected[24] = {1, 1, 1, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 1, 1, 1, 1};
    for (int32_t hour = 0; hour < 24; ++hour)
    {
        // The last minute of the hour must still give the type of that hour, and two days later
        // the clock must wrap round to the same value.
        EXPECT_EQ(SkyTypeOfClock(hour * 3600000 + 59 * 60000), expected[hour]) << hour;
        EXPECT_EQ(SkyTypeOfClock((hour + 48) * 3600000), expected[hour]) << hour;
    }
    // An hour before midnight counts as 23 o'clock. A plain remainder would give hour -1 here.
    EXPECT_EQ(SkyTypeOfClock(-3600000), 1);
}

class SavedGameFolder : public ::testing::Test
{
protected:
    // Also cleared before the test, in case a run that was cut short left files behind. Listing
    // and counting need an empty start.
    void SetUp() override { fs::remove_all(kSavesFolder); }
    void TearDown() override { fs::remove_all(kSavesFolder); }
};

TEST_F(SavedGameFolder, NamesListingAndWriting)
{
    // The ending is added only to a name without a dot. "a.b" is left as it is, so the list below
    // doesn't show it.
    EXPECT_EQ(SavedGamePath("abc"), "Saves/abc.sav");
    EXPECT_EQ(SavedGamePath("a.b"), "Saves/a.b");

    // The folder is made when missing.
    std::string error;
    const SavedGame game = SampleHunt();
    ASSERT_TRUE(WriteSavedGameFile(SavedGamePath("abc"), game, error)) << error;
    ASSERT_TRUE(WriteSavedGameFile(SavedGamePath("a.b"), game, error)) << error;
    EXPECT_EQ(fs::file_size("Saves/abc.sav"), SavedGameSize(2, 3, 3, true));
    EXPECT_EQ(ListSavedGames(), std::vector<std::string>{"abc"});

    // With abc.sav these make 65 files that could be listed, one more than the limit. Sorted by
    // name abc comes first, so s63 drops out and s62 is the last.
    for (int k = 0; k < 64; ++k)
    {
        char name[16];
        std::snprintf(name, sizeof name, "s%02d", k);
        std::ofstream(SavedGamePath(name)) << "x";
    }
    const std::vector<std::string> names = ListSavedGames();
    ASSERT_EQ(names.size(), 64u);
    EXPECT_EQ(names.front(), "abc");
    EXPECT_EQ(names.back(), "s62");
}

//! Files written while it lives may not grow past the limit: a write beyond it fails, even
//! for root, who may write into read-only folders.
class FileSizeLimit
{
public:
    // The old limit is read first, because the destructor needs it and the new one is a copy with
    // only the soft limit changed. The signal is ignored before the limit applies, so that no
    // write can end the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back both process-wide settings when the block is left, also when an ASSERT returns
    // early.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(SavedGameFolder, AFailedWriteKeepsTheOldFile)
{
    std::string error;
    SavedGame old = SampleHunt();
    // Career only, so the old file has 29761 bytes and fits under the limit of 29800, while the
    // sample hunt needs 30174.
    old.inHunt = 0;
    ASSERT_TRUE(WriteSavedGameFile(SavedGamePath("keep"), old, error)) << error;
    {
        // Lives in a block of its own so that the limit is gone before the results are read and
        // reported.
        const FileSizeLimit limit(29800);
        EXPECT_FALSE(WriteSavedGameFile(SavedGamePath("keep"), SampleHunt(), error));
    }
    EXPECT_FALSE(error.empty());
    std::ifstream in("Saves/keep.sav", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              WriteSavedGame(old));
    // Exactly one entry is left in the folder, so the failed attempt left no partial file next to
    // the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(kSavesFolder), fs::directory_iterator()), 1);
}
