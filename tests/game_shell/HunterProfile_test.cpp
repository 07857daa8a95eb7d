// Hunter profiles on disk: "Hunters/<name>.htr", a byte 0 and the career record.
#include "game/hunt/CareerRecord.h"
#include "game/shell/HunterProfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
// Clears the folder both before and after each test, so that files left by a run that broke off
// cannot change the listings. The path is relative to the working directory.
class HunterProfileTest : public ::testing::Test
{
protected:
    void SetUp() override { fs::remove_all(kHuntersFolder); }
    void TearDown() override { fs::remove_all(kHuntersFolder); }

    // Reads through stream buffer iterators, which do not skip white space, so every byte counts.
    // A file that cannot be opened gives an empty vector.
    static std::vector<uint8_t> Bytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Writes raw bytes without going through WriteHunterProfile, which lets tests make files that
    // it would not produce, such as cut ones.
    static void Put(const fs::path& file, const std::vector<uint8_t>& bytes)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Fields not set here keep the record's defaults. The name is copied without a length check,
    // so it must fit hunterName.
    static CareerRecord Hunter(const char* name, int32_t kind)
    {
        CareerRecord record;
        std::strcpy(record.hunterName, name);
        record.difficulty = 1;
        record.hunterKind = kind;
        return record;
    }
};

TEST_F(HunterProfileTest, WritesAZeroThenTheRecordAndReadsItBack)
{
    const CareerRecord bob = Hunter("Bob", 4);
    std::string error;
    ASSERT_TRUE(WriteHunterProfile("Bob", bob, error)) << error;
    const std::vector<uint8_t> file = Bytes("Hunters/Bob.htr");
    // 29761 is the leading byte plus a record of 29760. This has to be an ASSERT, because the
    // lines below index into the file.
    ASSERT_EQ(file.size(), 29761u);
    EXPECT_EQ(file[0], 0);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 1, file.end()), bob.Write());

    CareerRecord read;
    ASSERT_TRUE(ReadHunterProfile("Bob", read, error)) << error;
    // Compares the written form of both records, which covers all the saved fields at once.
    EXPECT_EQ(read.Write(), bob.Write());
    // The leading byte is not looked at; bytes past the record are not read.
    std::vector<uint8_t> other = file;
    other[0] = 7;
    other.push_back(1);
    Put("Hunters/Eve.htr", other);
    ASSERT_TRUE(ReadHunterProfile("Eve", read, error)) << error;
    EXPECT_EQ(read.hunterKind, 4);
}

TEST_F(HunterProfileTest, AProfileThatIsNotWholeLeavesTheRecordAsItWas)
{
    const CareerRecord kept = Hunter("Kept", 2);
    std::vector<uint8_t> whole(29761, 0);
    // The first byte of the record differs from the kept one, so a partial copy into the record
    // would show.
    whole[1] = 'Z';
    struct Case
    {
        const char* name;
        // 29760 is the closest miss: one byte short of a whole profile, and just the size of a
        // record without its leading byte.
        size_t size;
        const char* error;
    } cases[] = {
        {"Empty", 0, "Can't read the profile Hunters/Empty.htr: it holds 0 bytes, not the 29761 of a whole profile"},
        {"Short", 29760,
         "Can't read the profile Hunters/Short.htr: it holds 29760 bytes, not the 29761 of a whole profile"},
    };
    for (const Case& c : cases)
    {
        Put(HunterProfilePath(c.name), std::vector<uint8_t>(whole.begin(), whole.begin() + c.size));
        // Each case starts from a fresh copy, so damage done by one cannot carry over to the next.
        CareerRecord record = kept;
        std::string error;
        EXPECT_FALSE(ReadHunterProfile(c.name, record, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(record.Write(), kept.Write()) << c.name;
    }
    CareerRecord record = kept;
    std::string error;
    EXPECT_FALSE(ReadHunterProfile("Missing", record, error));
    EXPECT_EQ(error, "Can't open Hunters/Missing.htr: No such file or directory");
    EXPECT_EQ(record.Write(), kept.Write());
}

TEST_F(HunterProfileTest, ListsNamesUpToTheFirstDotAndFindsFilesWithoutRegardToCase)
{
    std::vector<uint8_t> whole(29761, 0);
    for (const char* file : {"zed.htr", "Ann.HTR", "a.b.htr", "notes.txt"})
        Put(fs::path("Hunters") / file, whole);
    // The order is by character code, capitals first, and not the order of writing. The extension
    // matches in either case, so "Ann.HTR" is listed, while "notes.txt" is not.
    EXPECT_EQ(ListHunterProfiles(), (std::vector<std::string>{"Ann", "a", "zed"}));
    CareerRecord record;
    std::string error;
    EXPECT_TRUE(ReadHunterProfile("Ann", record, error)) << error;
    EXPECT_TRUE(ReadHunterProfile("ZED", record, error)) << error;
    // A file that is found comes back in its own spelling, not the caller's. For a missing one the
    // result is the path it would have, so a result does not prove that the file exists.
    EXPECT_EQ(FindHunterProfile("ann"), "Hunters/Ann.HTR");
    EXPECT_EQ(FindHunterProfile("zed"), "Hunters/zed.htr");
    EXPECT_EQ(FindHunterProfile("Missing"), "Hunters/Missing.htr");
    // "a.b.htr" is listed as "a", whose own file is not there.
    EXPECT_FALSE(ReadHunterProfile("a", record, error));
    // A missing folder counts as an empty list, not as an error.
    fs::remove_all("Hunters");
    EXPECT_TRUE(ListHunterProfiles().empty());
}

TEST_F(HunterProfileTest, WritingRefusesNamesThatAreNoPlainFileNamesAndSaysWhyItFails)
{
    // Each of these would be empty, mean a folder or lead out of the Hunters folder: "../Bob"
    // would land beside it as "Bob.htr".
    for (const char* name : {"", ".", "..", "../Bob", "a/b", "a\\b"})
    {
        std::string error;
        EXPECT_FALSE(WriteHunterProfile(name, Hunter(name, 0), error)) << name;
        EXPECT_EQ(error, std::string("Can't save the profile \"") + name + "\": the name is no plain file name");
    }
    EXPECT_FALSE(fs::exists("Bob.htr"));
    // Names are refused before the folder is made, so a bad name leaves nothing on disk.
    EXPECT_FALSE(fs::exists("Hunters"));

    // A file where the folder should be: the folder cannot be made.
    std::ofstream("Hunters") << "x";
    std::string error;
    EXPECT_FALSE(WriteHunterProfile("Bob", Hunter("Bob", 0), error));
    // Only the start of the text is compared, since the rest is the system's own wording and
    // differs between platforms.
    EXPECT_EQ(error.rfind("Can't create the folder Hunters: ", 0), 0u) << error;
}
} // namespace
