/*
 * Reads the same bytes as a plain file, a stored member and a deflated member, and expects the
 * three to behave alike except where a test says otherwise. Provide writes all three, and most
 * tests loop over kSources, open, read to the end and close. PackTest empties the archive cache
 * around each test, but a test that writes Arc.za again must empty it itself. Whether members can
 * be positioned depends on TESK_BUILD_GAME, which selects one of two tests.
 */
#include "PackFixture.h"

namespace
{
// The three ways a file is opened: plain, stored member, deflated member.
struct Source
{
    const char* what;
    const char* path;
};
// The order matters: the seek tests pick the plain file as index 0 and the two members as 1 and 2.
const Source kSources[] = {
    {"plain", "Plain/file.bin"},
    {"stored", "Arc/stored/file.bin"},
    {"deflated", "Arc/deflated/file.bin"},
};
} // namespace

class PackReadTest : public PackTest
{
protected:
    // Writes text as a plain file and as a stored and a deflated member of Arc.za.
    void Provide(const std::string& text)
    {
        WriteText("Plain/file.bin", text);
        ZipWriter zip;
        zip.Add("stored/file.bin", text, ZipWriter::kStored);
        zip.Add("deflated/file.bin", text, ZipWriter::kDeflated);
        WriteZip("Arc.za", zip);
    }
};

TEST_F(PackReadTest, EveryWayOfOpeningDeliversTheSourceBytes)
{
    // Large and hardly compressible: the deflated member spans several input blocks.
    const std::string text = Noise(300000) + "\r\nlast line";
    Provide(text);
    for (const Source& source : kSources)
    {
        SCOPED_TRACE(source.what);
        // The first size exceeds the 300011 bytes of text, so one call asks for everything. 4093
        // does not divide the length and leaves a last read of 1222 bytes, and 1 makes a call for
        // each byte.
        for (size_t block : {size_t(1) << 20, size_t(4093), size_t(1)})
        {
            PackFile* file = PackOpen(source.path, "rb");
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(file->uncompressedSize, text.size());
            EXPECT_FALSE(PackEof(file));
            EXPECT_EQ(ReadAll(file, block), text) << block;
            // At the end nothing is delivered, so block merely lends an address.
            EXPECT_EQ(PackRead(&block, 1, 1, file), 0u);
            EXPECT_TRUE(PackEof(file));
            EXPECT_EQ(PackClose(file), 0);
        }
    }
}

TEST_F(PackReadTest, LinesAreReadAsTheLineReadOfTheStandardLibrary)
{
    struct Case
    {
        std::string text;
        int capacity;
        std::vector<std::string> lines;
    };
    // A capacity of 3 leaves room for two characters and the closing zero, so "abcde\r\n" takes
    // four calls and its line end is split between the last two.
    const Case cases[] = {
        {"a\n\nb", 16, {"a\n", "\n", "b"}}, {"abcde\r\n", 3, {"ab", "cd", "e\r", "\n"}}, // carriage returns are kept
    };
    for (const Case& c : cases)
    {
        Provide(c.text);
        for (const Source& source : kSources)
        {
            SCOPED_TRACE(source.what + (": " + c.text));
            PackFile* file = PackOpen(source.path, "rt");
            ASSERT_NE(file, nullptr);
            std::vector<std::string> lines;
            std::vector<char> line(c.capacity);
            // For the plain file both sides of the comparison in the loop are false, so its end is
            // checked only after the loop.
            bool member = std::string(source.what) != "plain";
            while (PackGets(line.data(), c.capacity, file))
            {
                lines.push_back(line.data());
                // A member knows its end as soon as its last byte is out.
                EXPECT_EQ(member && lines.size() == c.lines.size(), PackEof(file) != 0 && member);
            }
            EXPECT_EQ(lines, c.lines);
            EXPECT_TRUE(PackEof(file));
            PackClose(file);
        }
        // The next case writes Arc.za again, and a cached archive would still describe the old
        // text.
        PackFreeArchives();
    }
}

TEST_F(PackReadTest, ReadsCountWholeItemsOnly)
{
    Provide("0123456789ABCDEF");
    for (const Source& source : kSources)
    {
        SCOPED_TRACE(source.what);
        PackFile* file = PackOpen(source.path, "rb");
        ASSERT_NE(file, nullptr);
        char buffer[40] = {};
        // Two items of 5 bytes use up 10 of the 16, and the read of size 0 that follows must not
        // move the position.
        EXPECT_EQ(PackRead(buffer, 5, 2, file), 2u);
        EXPECT_EQ(PackRead(buffer, 0, 10, file), 0u);
        EXPECT_EQ(PackRead(buffer, 4, 10, file), 1u); // 6 bytes left: one whole item
        // The result counts only "ABCD", yet the two bytes of the unfinished item are in the
        // buffer and consumed too.
        EXPECT_EQ(std::string(buffer, 6), "ABCDEF");
        // A member must report its end here; the plain file passes either way.
        EXPECT_TRUE(PackEof(file) || std::string(source.what) == "plain");
        PackClose(file);
    }
}

TEST_F(PackReadTest, MembersOfOneArchiveCanBeReadByTurns)
{
    const std::string one = Noise(100000, 7), two = Noise(90000, 9);
    ZipWriter zip;
    zip.Add("one.bin", one);
    zip.Add("two.bin", two, ZipWriter::kStored);
    WriteZip("Arc.za", zip);
    PackFile* first = PackOpen("Arc/one.bin", "rb");
    PackFile* second = PackOpen("Arc/two.bin", "rb");
    ASSERT_TRUE(first && second);
    std::string gotOne, gotTwo;
    char buffer[7000];
    // The second member ends after 13 rounds and the first after 15, so the second is also read
    // twice at its end and must add nothing. Each handle has to find its own place again before
    // reading, whatever the other handles did.
    while (!PackEof(first) || !PackEof(second))
    {
        gotOne.append(buffer, PackRead(buffer, 1, sizeof(buffer), first));
        PackFile* third = PackOpen("Arc/one.bin", "rb"); // an open between reads moves the shared stream
        PackClose(third);
        gotTwo.append(buffer, PackRead(buffer, 1, sizeof(buffer), second));
    }
    EXPECT_EQ(gotOne, one);
    EXPECT_EQ(gotTwo, two);
    PackClose(first);
    PackClose(second);
}

TEST_F(PackReadTest, SizesKeptInADataDescriptorAreTakenFromTheDirectory)
{
    const std::string text = Noise(5000) + "end";
    ZipWriter zip;
    // The last argument asks for a data descriptor, which follows the member's data, so the local
    // header cannot be relied on for the sizes.
    zip.Add("deflated.bin", text, ZipWriter::kDeflated, true);
    zip.Add("stored.bin", text, ZipWriter::kStored, true);
    WriteZip("Arc.za", zip);
    EXPECT_EQ(OpenAndRead("Arc/deflated.bin"), text);
    EXPECT_EQ(OpenAndRead("Arc/stored.bin"), text);
}

TEST_F(PackReadTest, CorruptDeflateDataEndsTheMemberWithAShortRead)
{
    const std::string text = Lines(8000);
    ZipWriter zip;
    zip.Add("m.bin", text);
    Bytes pristine = zip.Bytes();
    // The fixed part of a ZIP local header is 30 bytes, so the data starts at 35. A longer member
    // name would move it.
    const size_t data = 30 + 5; // local header and the name "m.bin"
    const uint32_t compressed = Get32(pristine, 18);
    // Keeps the cases meaningful: cutting to 1000 must really shorten the data, and the 64 bytes
    // overwritten midway must lie inside it.
    ASSERT_GT(compressed, 2000u);

    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value; // written as one byte (at the data) or as a 32-bit field (in the header)
    };
    // An offset below 35 changes a 32-bit header field; from 35 on the value is repeated over 64
    // bytes of data. In 0x07 the lowest bit marks the final block and the next two give type 3,
    // which deflate reserves.
    const Case cases[] = {
        {"reserved block type", data, 0x07},
        {"garbage midway", data + compressed / 2, 0xFF},
        {"size claimed larger", 22, uint32_t(text.size()) + 1000},
        {"size claimed smaller", 22, uint32_t(text.size()) - 1000},
        {"compressed size cut short", 18, 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes bytes = pristine;
        if (c.at < data)
            Put32(bytes, c.at, c.value);
        else
            std::fill(bytes.begin() + c.at, bytes.begin() + c.at + 64, static_cast<unsigned char>(c.value));
        WriteBytes("Arc.za", bytes);
        PackFile* file = PackOpen("Arc/m.bin", "rb");
        ASSERT_NE(file, nullptr);
        // Sized by what the archive claims, so the cases that change offset 22 ask for 1000 bytes
        // more or fewer than the text has.
        std::vector<char> buffer(file->uncompressedSize);
        size_t got = PackRead(buffer.data(), 1, buffer.size(), file);
        // Holds even where the claimed size is too small: the data could fill the buffer, but the
        // mismatch must still show as a short read.
        EXPECT_LT(got, buffer.size());
        EXPECT_EQ(std::string(buffer.data(), got), text.substr(0, got)) << "what is delivered is the data's";
        EXPECT_TRUE(PackEof(file)); // loops that read until the end stop
        EXPECT_EQ(PackRead(buffer.data(), 1, 1, file), 0u);
        PackClose(file);
        PackFreeArchives();
    }
}

TEST_F(PackReadTest, PlainFilesSeekInEveryBuild)
{
    Provide("0123456789");
    PackFile* file = PackOpen(kSources[0].path, "rb");
    ASSERT_NE(file, nullptr);
    char c = 0;
    // Two before the end of ten bytes is position 8, where the digit is '8'.
    EXPECT_EQ(PackSeek(file, -2, SEEK_END), 0);
    EXPECT_EQ(PackRead(&c, 1, 1, file), 1u);
    EXPECT_EQ(c, '8');
    EXPECT_EQ(PackSeek(file, 3, SEEK_SET), 0);
    EXPECT_EQ(PackRead(&c, 1, 1, file), 1u);
    EXPECT_EQ(c, '3');
    PackClose(file);
}

#if defined(TESK_BUILD_GAME)
TEST_F(PackReadTest, MembersSeekByReadingAgainFromTheirStart)
{
    const std::string text = Noise(150000, 5);
    Provide(text);
    struct Step
    {
        long offset;
        int origin;
        int result;
        size_t expectPosition; // where the next read starts
    };
    // The steps form a chain, since the check after each one reads a byte and moves on by one.
    // After 100000 the position is 100001, so -99990 leads to 11, and from 12 a further 70000
    // leads to 70012. The two refused steps leave the position alone, so the reads after them
    // continue at 1 and 2.
    const Step steps[] = {
        {100000, SEEK_SET, 0, 100000}, {-99990, SEEK_CUR, 0, 11},     {70000, SEEK_CUR, 0, 70012},
        {0, SEEK_SET, 0, 0},           {-1, SEEK_SET, 1, 1},          {-5, SEEK_END, 1, 2},
        {1, SEEK_CUR, 0, 4},           {149990, SEEK_SET, 0, 149990},
    };
    for (const Source& source : {kSources[1], kSources[2]})
    {
        SCOPED_TRACE(source.what);
        PackFile* file = PackOpen(source.path, "rb");
        ASSERT_NE(file, nullptr);
        for (const Step& step : steps)
        {
            EXPECT_EQ(PackSeek(file, step.offset, step.origin), step.result) << step.offset;
            char c = 0;
            ASSERT_EQ(PackRead(&c, 1, 1, file), 1u);
            EXPECT_EQ(c, text[step.expectPosition]) << step.offset;
        }
        EXPECT_EQ(PackSeek(file, 200000, SEEK_SET), 1); // past the end
        // Unlike the refused steps above, a seek past the end moves the file to its end although
        // it returns 1.
        EXPECT_TRUE(PackEof(file));
        EXPECT_EQ(PackSeek(file, 0, SEEK_SET), 0); // and back
        EXPECT_EQ(ReadAll(file), text);
        PackClose(file);
    }
}
#else
TEST_F(PackReadTest, MembersCannotBePositionedAndReadingGoesOn)
{
    Provide("0123456789");
    for (const Source& source : {kSources[1], kSources[2]})
    {
        SCOPED_TRACE(source.what);
        PackFile* file = PackOpen(source.path, "rb");
        ASSERT_NE(file, nullptr);
        char buffer[4] = {};
        ASSERT_EQ(PackRead(buffer, 1, 3, file), 3u);
        // Even a move by 0 from the current position is refused.
        for (int origin : {SEEK_SET, SEEK_CUR, SEEK_END})
            EXPECT_EQ(PackSeek(file, 0, origin), 1);
        ASSERT_EQ(PackRead(buffer, 1, 3, file), 3u);
        // The three bytes read first were "012", so "345" shows that the refused seeks moved
        // nothing.
        EXPECT_EQ(std::string(buffer, 3), "345");
        PackClose(file);
    }
}
#endif

TEST(PackNullHandle, EveryOperationAcceptsIt)
{
    char buffer[8];
    // A null handle acts as a file already at its end, so loops that read until PackEof stop,
    // while PackSeek and PackClose return their failure values.
    EXPECT_EQ(PackRead(buffer, 1, 8, nullptr), 0u);
    EXPECT_EQ(PackGets(buffer, 8, nullptr), nullptr);
    EXPECT_EQ(PackEof(nullptr), 1);
    EXPECT_EQ(PackSeek(nullptr, 0, SEEK_SET), 1);
    EXPECT_EQ(PackClose(nullptr), -1);
    EXPECT_EQ(PackOpen(nullptr, "rb"), nullptr);
}
