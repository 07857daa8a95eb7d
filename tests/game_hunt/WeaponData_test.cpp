// The weapon record files: a gun line of 15 fields and an ammunition line of 9, each file's
// last record first in its list, lines the format does not allow left out with a warning.
#include "config/ScratchFolder.h"
#include "core/TeskError.h"
#include "game/equipment/AmmoInfo.h"
#include "game/equipment/GunInfo.h"
#include "game/equipment/WeaponSpeeds.h"
#include "game/platform/DataFileRecords.h"
#include "platform/os/FolderGuard.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace
{
// Each test writes its data files into a scratch folder that is also the working folder, so the
// readers are given plain relative names. The device records the warnings for comparison.
class WeaponData : public ::testing::Test
{
protected:
    // ASSERT, not EXPECT: a fatal failure here keeps the test body from running in the wrong
    // folder.
    void SetUp() override { ASSERT_EQ(chdir(folder.path.c_str()), 0); }
    // The lists hold pointers to records, which are freed here even when an ASSERT ended the test
    // early. It also runs on empty lists, as the gun tests never fill the ammunition.
    void TearDown() override
    {
        DeleteDataRecords(guns);
        DeleteDataRecords(ammo);
    }

    // Declared before the scratch folder, so it is built before SetUp changes the working folder
    // and destroyed after the scratch folder.
    FolderGuard guard;
    ScratchFolder folder;
    RecordingDevice device;
    qList<GunInfo> guns;
    qList<AmmoInfo> ammo;
};

TEST_F(WeaponData, AGunLineFillsEveryFieldAndTheLastLineComesFirst)
{
    // The text also covers the loose parts of the format: a line starting with a slash and an
    // empty line are skipped, both line endings work, and Y counts in either case. Doubled commas
    // count as one, so the bow's line still has 15 fields and its 8 lands in the gun number.
    folder.Write("guninfo.txt",
                 "/ guns\r\n"
                 ".243,1,Items/G243/icon.tga,Items/G243/Base.grn,Sound/f243.wav,1,5,9,1,2,1.5,0.8,1,130,Y\r\n"
                 "\r\n"
                 "Recurve,,8,,Items/Rec/icon.tga,Items/Rec/Base.grn,Sound/bow.wav,2,1,0,8,8,2,0.5,0,8,n\n");
    ReadGunInfoFile(guns, "guninfo.txt", &device);
    ASSERT_EQ(guns.count, 2);
    // Each record goes in at the head of the list, so the bow, read last, is found first and the
    // rifle follows it.
    const GunInfo& bow = *guns.head->item;
    EXPECT_STREQ(bow.name, "Recurve");
    EXPECT_EQ(bow.gunNumber, 8);
    EXPECT_EQ(bow.actionType, GunInfo::kBow);
    EXPECT_EQ(bow.sightable, 0);
    const GunInfo& rifle = *guns.head->next->item;
    EXPECT_STREQ(rifle.name, ".243");
    EXPECT_EQ(rifle.gunNumber, 1);
    EXPECT_STREQ(rifle.icon, "Items/G243/icon.tga");
    EXPECT_STREQ(rifle.modelPath, "Items/G243/Base.grn");
    EXPECT_STREQ(rifle.fireSound, "Sound/f243.wav");
    EXPECT_EQ(rifle.actionType, GunInfo::kRifle);
    EXPECT_EQ(rifle.capacity, 5);
    EXPECT_EQ(rifle.reserved, 9);
    EXPECT_EQ(rifle.ammoIdA, 1);
    EXPECT_EQ(rifle.ammoIdB, 2);
    EXPECT_FLOAT_EQ(rifle.driftDivisor, 1.5f);
    EXPECT_FLOAT_EQ(rifle.driftFactor, 0.8f);
    EXPECT_EQ(rifle.shellsPerReload, 1);
    EXPECT_EQ(rifle.shotNoise, 130);
    EXPECT_EQ(rifle.sightable, 1);
    // Skipped comment and empty lines must not produce a warning.
    EXPECT_EQ(device.debugLines.size(), 0u);
}

// Each case is one bad line followed by a good one, which shows that a bad line costs only itself
// and that reading goes on. The good line has gun number 16, so it also proves the upper bound to
// be allowed.
TEST_F(WeaponData, GunLinesTheFormatDoesNotAllowAreLeftOutWithTheReason)
{
    const std::string longText(256, 'x');
    // One character over the limit of 255.
    const struct
    {
        std::string line;
        const char* why;
    } cases[] = {
        {"Short,1,a,b,c,1,5,0,1,2,1.5,0.8,1,130", "it has 14 fields, 15 are needed"},
        {"Low,-1,a,b,c,1,5,0,1,2,1.5,0.8,1,130,y", "its gun number is outside 0..16"},
        {"High,17,a,b,c,1,5,0,1,2,1.5,0.8,1,130,y", "its gun number is outside 0..16"},
        {longText + ",1,a,b,c,1,5,0,1,2,1.5,0.8,1,130,y", "a text is longer than 255 characters"},
        {"Long,1,a,b," + longText + ",1,5,0,1,2,1.5,0.8,1,130,y", "a text is longer than 255 characters"},
        // Paths stay inside the data folder.
        {"Abs,1,/etc/icon.tga,b,c,1,5,0,1,2,1.5,0.8,1,130,y", "the path /etc/icon.tga leaves the data folder"},
        {"Up,1,a,GameData/../../x/Base.grn,c,1,5,0,1,2,1.5,0.8,1,130,y",
         "the path GameData/../../x/Base.grn leaves the data folder"},
        {"Back,1,a,b,..\\Sound\\f.wav,1,5,0,1,2,1.5,0.8,1,130,y", "the path ..\\Sound\\f.wav leaves the data folder"},
        {"Drive,1,a,b,C:\\f.wav,1,5,0,1,2,1.5,0.8,1,130,y", "the path C:\\f.wav leaves the data folder"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Device and list outlive a pass of the loop. The warnings are cleared here and the guns
        // deleted at the end, or the counts of 1 would fail from the second case on.
        device.debugLines.clear();
        folder.Write("guninfo.txt", c.line + "\nLast,16,a,b,c,1,1,0,1,1,1,1,0,100,y\n");
        ReadGunInfoFile(guns, "guninfo.txt", &device);
        ASSERT_EQ(guns.count, 1);
        EXPECT_STREQ(guns.head->item->name, "Last");
        EXPECT_EQ(guns.head->item->gunNumber, 16);
        // Has to be fatal, because the next check reads element 0.
        ASSERT_EQ(device.debugLines.size(), 1u);
        EXPECT_EQ(device.debugLines[0], std::string("Warning: Line 1 of guninfo.txt left out: ") + c.why);
        DeleteDataRecords(guns);
    }
}

TEST_F(WeaponData, AnAmmunitionLineFillsEveryFieldAndIsFoundById)
{
    // The third record is one field short and the fourth has a name of 256 characters, so two of
    // the four remain.
    folder.Write("ammoinfo.txt", "/ ammunition\n"
                                 "4,.30-06 150gr,0.0015,2910,2620,150,1,60,100\n"
                                 "6,12-ga buckshot,0.002,1325,1000,53,9,12,25\n"
                                 "7,short,0.002,1325,1000,53,9,12\n"
                                 "8," +
                                     std::string(256, 'n') + ",0,1,1,1,1,1,1\n");
    ReadAmmoInfoFile(ammo, "ammoinfo.txt", &device);
    ASSERT_EQ(ammo.count, 2);
    EXPECT_EQ(ammo.head->item->id, 6);
    const AmmoInfo* rifle = FindAmmoInfo(ammo, 4);
    ASSERT_NE(rifle, nullptr);
    EXPECT_STREQ(rifle->name, ".30-06 150gr");
    EXPECT_FLOAT_EQ(rifle->pitchOffset, 0.0015f);
    EXPECT_FLOAT_EQ(rifle->muzzleSpeed, 2910.0f);
    EXPECT_FLOAT_EQ(rifle->speedAtRange, 2620.0f);
    EXPECT_FLOAT_EQ(rifle->weight, 150.0f);
    EXPECT_EQ(rifle->pellets, 1);
    EXPECT_EQ(rifle->damage, 60);
    EXPECT_EQ(rifle->referenceRange, 100);
    // A record that was left out cannot be found by its id either.
    EXPECT_EQ(FindAmmoInfo(ammo, 7), nullptr);
    EXPECT_EQ(
        device.debugLines,
        (std::vector<std::string>{"Warning: Line 4 of ammoinfo.txt left out: it has 8 fields, 9 are needed",
                                  "Warning: Line 5 of ammoinfo.txt left out: a text is longer than 255 characters"}));
}

TEST_F(WeaponData, TheSpeedFileSetsSpeedsAndOffsetsByKeywordInAnyCase)
{
    // Space, comma and tab all separate a keyword from its value. FireShot1 has no value and keeps
    // its default without a warning, and the text after the 7 is ignored.
    folder.Write("Speeds.txt", "/ speeds\r\n"
                               "IDLE1 0.5\r\n"
                               "reload1,2\r\n"
                               "Cock1\t1.25\r\n"
                               "\r\n"
                               "x 0.5\r\n"
                               "FlashZ -3\r\n"
                               "Bogus 4\r\n"
                               "FireShot1\r\n"
                               "flashx 7 and more\r\n");
    WeaponSpeeds speeds;
    ReadWeaponSpeeds("./", speeds, &device);
    // Speeds not named in the file stay at 1. IDLE1 sets the first entry, Cock1 the ninth and
    // reload1 the tenth.
    const float expected[WeaponSpeeds::kAnimations] = {0.5f, 1, 1, 1, 1, 1, 1, 1, 1.25f, 2};
    for (int i = 0; i < WeaponSpeeds::kAnimations; ++i)
        EXPECT_FLOAT_EQ(speeds.animationSpeeds[i], expected[i]) << i;
    // An offset is set one component at a time: x comes from the file, while -2 and 5 are the
    // defaults.
    EXPECT_EQ(speeds.modelOffset, Vector3(0.5f, -2.0f, 5.0f));
    EXPECT_EQ(speeds.flashOffset, Vector3(7.0f, 13.0f, -3.0f));
    EXPECT_EQ(device.debugLines, std::vector<std::string>{"Warning: Unrecognized speed Bogus in ./Speeds.txt"});

    device.debugLines.clear();
    WeaponSpeeds defaults;
    // Unlike the gun and ammunition files, this one may be missing: the reader warns and leaves
    // the defaults in place.
    ReadWeaponSpeeds("Missing/", defaults, &device);
    EXPECT_EQ(defaults.modelOffset, Vector3(1.0f, -2.0f, 5.0f));
    EXPECT_EQ(defaults.flashOffset, Vector3(-1.0f, 13.0f, 3.5f));
    EXPECT_FLOAT_EQ(defaults.animationSpeeds[0], 1.0f);
    EXPECT_EQ(device.debugLines,
              std::vector<std::string>{"Warning: No weapon animation speed definition file Missing/Speeds.txt"});
}

TEST_F(WeaponData, AMissingFileThrowsItsName)
{
    // Returns the message so that it can be compared as text. If nothing is thrown, the comparison
    // fails and shows "no error".
    auto failure = [](auto read) -> std::string
    {
        try
        {
            read();
        }
        catch (const TeskError& error)
        {
            return error.what();
        }
        return "no error";
    };
    // Both constants are relative paths, and the scratch folder has no GameData in it, so opening
    // them has to fail.
    EXPECT_EQ(failure([&] { ReadGunInfoFile(guns, kGunInfoFile, &device); }), "Can't open GameData/Items/guninfo.txt");
    EXPECT_EQ(failure([&] { ReadAmmoInfoFile(ammo, kAmmoInfoFile, &device); }),
              "Can't open GameData/Items/ammoinfo.txt");
}
} // namespace
