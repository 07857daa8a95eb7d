// The movie player on the recording device's bitmaps and clock, with the sound played on a
// silent output that moves only when the test renders it.
#include "config/ScratchFolder.h"
#include "game/platform/AVIPlayer.h"
#include "platform/audio/MovieBuffer.h"
#include "platform/audio/Output.h"
#include "platform/os/FolderGuard.h"
#include "sound/AudioTestOutput.h"
#include "sound/SoundSystem.h"
#include "support/MovieFixtures.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace
{
//! 0xRRGGBB of pixel (x, y) of a 24-bit bitmap.
uint32_t Pixel24(RecordingBitmap* bitmap, int x, int y)
{
    // The row offset uses the bitmap's own pitch, not width times three, so the lookup stays right
    // for a bitmap whose rows take more bytes than their pixels need.
    const uint8_t* p = bitmap->pixels.data() + size_t(y) * bitmap->GetPitch() + size_t(x) * 3;
    // The bytes lie in memory as blue, green, red. A pixel stored as 0, 0, 255 therefore comes
    // back as 0xFF0000, the same notation the expected colours are written in.
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

//! Makes the folder the current one, before the sound system opens its log there.
struct EnterFolder
{
    // An empty path counts as a failure without calling chdir. A constructor has no result to
    // return, so the outcome is kept in a flag for the fixture to check.
    explicit EnterFolder(const std::string& path) { entered = !path.empty() && chdir(path.c_str()) == 0; }
    bool entered = false;
};

// Fixture with a scratch folder as the current folder, a recording device, a sound system and the
// player under test. The order of the members matters: the folder is entered before the sound
// system exists, and destruction runs backwards, so the player goes before the sound system and
// the device it works with, and the guard goes last.
class AVIPlayerTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on in the wrong
    // folder.
    void SetUp() override { ASSERT_TRUE(enter.entered); }

    std::string Movie(const std::string& name, const TestMovie& movie)
    {
        const std::string path = folder / name;
        WriteTestMovie(path, movie);
        return path;
    }

    // The device creates the bitmap and the caller gets a plain pointer that it does not delete.
    // The cast holds because this device is a RecordingDevice, whose bitmaps are RecordingBitmap
    // objects. The default format 1 is the 24-bit one that Pixel24 can read; tests of other
    // formats must read the bytes themselves.
    RecordingBitmap* Bitmap(int width, int height, int format = 1)
    {
        qBitmap* bitmap = nullptr;
        device.CreateBitmap(&bitmap);
        bitmap->Create("frame", width, height, format, 0);
        return static_cast<RecordingBitmap*>(bitmap);
    }

    //! A sound system on the silent output, which plays only what the test renders.
    void StartSound() { ASSERT_EQ(sounds.Create(1, 16, 22050, "."), 0); }
    // Turns milliseconds into sample frames at the rate StartSound opened the output with, so the
    // two rates must stay equal. 100 ms is 2205 frames; 150 ms is 3307, the half frame being
    // dropped. StartSound has to come first, since it is what gives the sound system its driver.
    void Render(int milliseconds) { sounds.digitalDriver->RenderSilently(milliseconds * 22050 / 1000); }

    FolderGuard guard;
    ScratchFolder folder;
    EnterFolder enter{folder.path};
    RecordingDevice device;
    SilentPolicy silent;
    SoundSystem sounds;
    AVIPlayer player;
};

TEST(AVIPlayerNames, EveryCodeHasItsNameAndOthersAreUnknown)
{
    // The codes are written unsigned to keep their hexadecimal form readable; ErrorName takes a
    // signed value, hence the casts below.
    const std::pair<uint32_t, const char*> names[] = {
        {0x00000000u, "AVIERR_OK"},
        {0x80040154u, "REGDB_E_CLASSNOTREG"},
        {0x80044065u, "AVIERR_UNSUPPORTED"},
        {0x80044066u, "AVIERR_BADFORMAT"},
        {0x80044067u, "AVIERR_MEMORY"},
        {0x80044068u, "AVIERR_INTERNAL"},
        {0x80044069u, "AVIERR_BADFLAGS"},
        {0x8004406Au, "AVIERR_BADPARAM"},
        {0x8004406Bu, "AVIERR_BADSIZE"},
        {0x8004406Cu, "AVIERR_BADHANDLE"},
        {0x8004406Du, "AVIERR_FILEREAD"},
        {0x8004406Eu, "AVIERR_FILEWRITE"},
        {0x8004406Fu, "AVIERR_FILEOPEN"},
        {0x80044070u, "AVIERR_COMPRESSOR"},
        {0x80044071u, "AVIERR_NOCOMPRESSOR"},
        {0x80044072u, "AVIERR_READONLY"},
        {0x80044073u, "AVIERR_NODATA"},
        {0x80044074u, "AVIERR_BUFFERTOOSMALL"},
        {0x80044075u, "AVIERR_CANTCOMPRESS"},
        {0x800440C6u, "AVIERR_USERABORT"},
        {0x800440C7u, "AVIERR_ERROR"},
        {0x800441F4u, "AVIPLAYERR_NOMOREFRAMES"},
        {0x800441F5u, "AVIPLAYERR_INVALIDSTREAM"},
        {0x800441F6u, "AVIPLAYERR_GETFRAMEOPENFAIL"},
        {0x800441F7u, "AVIPLAYERR_NOSUCHFILE"},
        {0x800441F8u, "AVIPLAYERR_LOOPED"},
        {0x800441F9u, "AVIPLAYERR_NOTINIT"},
    };
    for (const auto& [code, name] : names)
        EXPECT_STREQ(AVIPlayer::ErrorName(static_cast<int32_t>(code)), name) << std::hex << code;
    // Apart from 1 and 0xFFFFFFFF, these are the neighbours of the named runs: one below
    // 0x80044065, one above 0x80044075, one below 0x800441F4 and one above 0x800441F9. They catch
    // a range check that is off by one.
    for (uint32_t unknown : {1u, 0x80044064u, 0x80044076u, 0x800441F3u, 0x800441FAu, 0xFFFFFFFFu})
        EXPECT_STREQ(AVIPlayer::ErrorName(static_cast<int32_t>(unknown)), "Unknown AVI File error.") << unknown;
}

TEST_F(AVIPlayerTest, AMissingFileFailsBeforeOpeningAndTheOutputIsLentAndGivenBack)
{
    StartSound();
    // Open fails here, yet it has already borrowed the output by then. The checks that follow show
    // that the failure path undoes this: the player forgets the sound system, and the driver is no
    // longer released.
    EXPECT_EQ(player.Open("Movies/none.avi", &sounds, 7), AVIPLAYERR_NOSUCHFILE);
    EXPECT_EQ(player.lastError, AVIPLAYERR_NOSUCHFILE);
    EXPECT_EQ(player.videoCount, 0);
    EXPECT_EQ(player.soundSystem, nullptr) << "closed again";
    EXPECT_FALSE(sounds.digitalDriver->IsReleased());
    // The sound system is closed before its log is read, so that the file is complete.
    sounds.Close();
    const std::string log = folder.Read("sound.log");
    const size_t released = log.find("Digital handle released\n");
    ASSERT_NE(released, std::string::npos) << log;
    // Searching from the position of the release proves the order, not just that both lines exist.
    // The line break that ends the first message may serve as the one this text begins with, so
    // the two lines may be adjacent.
    EXPECT_NE(log.find("\nDigital handle reacquired\n", released), std::string::npos) << log;
    // Nothing was lent by a system that has none to lend.
    EXPECT_EQ(player.Open("Movies/none.avi", nullptr, 0), AVIPLAYERR_NOSUCHFILE);
}

TEST_F(AVIPlayerTest, PrepareTakesOnlyStreamsBelowTheVideoCount)
{
    TestMovie movie;
    // Two picture streams make 0 and 1 the valid numbers. The loop below tries the first number
    // past the end, one further out, and a negative one, which a check of the upper bound alone
    // would let through.
    movie.videoStreams = 2;
    ASSERT_EQ(player.Open(Movie("two.avi", movie).c_str(), nullptr, 0), 0);
    EXPECT_EQ(player.videoCount, 2);
    EXPECT_EQ(player.audioCount, 0);
    RecordingBitmap* bitmap = Bitmap(8, 6);
    for (int32_t stream : {2, 5, -1})
    {
        EXPECT_EQ(player.Prepare(stream, bitmap), AVIPLAYERR_INVALIDSTREAM) << stream;
        EXPECT_EQ(player.Update(stream, &device, bitmap, false), AVIPLAYERR_INVALIDSTREAM) << stream;
        EXPECT_EQ(player.GetCurrentFrame(stream), 0);
    }
    // Stream 1 exists but has not been prepared, which is a different error from a stream that
    // does not exist.
    EXPECT_EQ(player.Update(1, &device, bitmap, false), AVIPLAYERR_NOTINIT);
    EXPECT_EQ(player.Prepare(1, bitmap), 0);
    EXPECT_EQ(player.Prepare(1, bitmap), 0) << "a prepared stream is prepared again";
}

TEST_F(AVIPlayerTest, TheSoundBufferHoldsTwoSecondsOrTheClipInWholeFramesOfBothHalves)
{
    StartSound();
    struct Case
    {
        int frames, framesPerSecond, rate, channels;
        // The expected size is in bytes, with two bytes per sample: 1.5 s at 22000 in stereo is
        // 33000 frames of 4 bytes, or 132000.
        int32_t bytes;
    };
    // An odd frame count loses a frame so that both halves are equal: 33075 frames become twice
    // 16537, which is 33074 frames or 132296 bytes. In the last case 10 ms is 220.5 frames, cut to
    // 220, or 880 bytes.
    const Case cases[] = {
        {3, 2, 22000, 2, 132000},                           // 1.5 s
        {3, 2, 22050, 2, 132296},                           // 1.5 s is 33075 frames: halves of 16537 frames
        {3, 2, 22050, 1, 66148},                            // the same in mono
        {20, 2, 22050, 2, 176400},                          // 10 s: two seconds
        {20, 2, 11025, 1, 44100},  {1, 100, 22050, 2, 880}, // 10 ms
    };
    for (const Case& c : cases)
    {
        TestMovie movie;
        // The length of the clip comes from the number of colours, one per frame: 20 frames at 2
        // per second last 10 s.
        movie.colours.assign(c.frames, 0x808080);
        movie.framesPerSecond = c.framesPerSecond;
        movie.soundRate = c.rate;
        movie.soundChannels = c.channels;
        const std::string path = Movie("sound.avi", movie);
        ASSERT_EQ(player.Open(path.c_str(), &sounds, 0), 0);
        ASSERT_EQ(player.Prepare(0, Bitmap(8, 6)), 0);
        // Packs rate and frame count into one number for the failure message: 22000003 means rate
        // 22000 and 3 frames.
        SCOPED_TRACE(c.rate * 1000 + c.frames);
        const AVIPlayer::AudioStream& audio = player.audio[0];
        EXPECT_EQ(audio.bufferSize, c.bytes);
        ASSERT_NE(audio.buffer, nullptr);
        EXPECT_EQ(audio.buffer->Size(), size_t(c.bytes));
        // The divisor is two bytes per sample, times the channels, times two halves. A remainder
        // would mean that a half ends in the middle of a frame.
        EXPECT_EQ(audio.bufferSize % (2 * c.channels * 2), 0);
        player.Close();
    }
}

TEST_F(AVIPlayerTest, OnTheDeviceClockALoopWrapsOnceAndAnEndIsFinal)
{
    TestMovie movie; // four frames of 100 ms
    const std::string path = Movie("clip.avi", movie);
    RecordingBitmap* bitmap = Bitmap(8, 6);
    // Both passes share one device whose clock is not set back, so the second starts 800 ms later.
    // Its codes still begin with 0, which shows that playing time is counted from the start of
    // playback and not from the clock's zero.
    for (bool loop : {true, false})
    {
        SCOPED_TRACE(loop);
        ASSERT_EQ(player.Open(path.c_str(), nullptr, 0), 0);
        ASSERT_EQ(player.Prepare(0, bitmap), 0);
        EXPECT_EQ(player.video[0].duration, 400);
        std::vector<int32_t> codes, frames;
        std::vector<uint32_t> colours;
        for (int step = 0; step < 8; ++step)
        {
            codes.push_back(player.Update(0, &device, bitmap, loop));
            frames.push_back(player.GetCurrentFrame(0));
            colours.push_back(Pixel24(bitmap, 3, 2));
            // The clock moves after the readings, so step n sees the movie n times 100 ms after
            // its start.
            device.time += 100;
        }
        const int32_t L = AVIPLAYERR_LOOPED, E = AVIPLAYERR_NOMOREFRAMES;
        if (loop)
        {
            // At exactly 400 ms the movie has not ended yet: step 4 returns 0, reports frame 4 and
            // leaves the last picture in place. Step 5, at 500 ms, wraps. Playback restarts at
            // frame 0 there instead of carrying over the extra 100 ms, so step 6 shows frame 1.
            EXPECT_EQ(codes, (std::vector<int32_t>{0, 0, 0, 0, 0, L, 0, 0}));
            EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 4, 0, 1, 2}));
            EXPECT_EQ(colours, (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFFFF00, 0xFF0000,
                                                      0x00FF00, 0x0000FF}));
        }
        else
        {
            // Once past the end, later calls repeat the same code, and the time stays at the
            // clip's duration although the clock goes on.
            EXPECT_EQ(codes, (std::vector<int32_t>{0, 0, 0, 0, 0, E, E, E}));
            EXPECT_EQ(player.video[0].currentTime, 400);
        }
        player.Close();
    }
}

TEST_F(AVIPlayerTest, WithSoundThePicturesFollowTheSoundAndTheEndStaysEnded)
{
    StartSound();
    TestMovie movie;
    movie.soundRate = 22050;
    const std::string path = Movie("sound.avi", movie);
    RecordingBitmap* bitmap = Bitmap(8, 6);
    for (bool loop : {false, true})
    {
        SCOPED_TRACE(loop);
        ASSERT_EQ(player.Open(path.c_str(), &sounds, 0), 0);
        // While the movie is open, the sound system's output is lent to the player; the check
        // after Close shows that it came back. The second pass of the loop depends on that return.
        EXPECT_TRUE(sounds.digitalDriver->IsReleased());
        ASSERT_EQ(player.Prepare(0, bitmap), 0);
        ASSERT_NE(player.audio[0].buffer, nullptr);
        // 400 ms at 22050 is 8820 frames of 2 bytes in mono, which makes 17640.
        EXPECT_EQ(player.audio[0].bufferSize, 17640); // the clip's 400 ms
        std::vector<int32_t> codes, frames;
        for (int step = 0; step < 8; ++step)
        {
            codes.push_back(player.Update(0, &device, bitmap, loop));
            frames.push_back(player.GetCurrentFrame(0));
            // The device clock stands still: only the sound moves the pictures.
            Render(step == 3 ? 150 : 100);
        }
        const int32_t E = AVIPLAYERR_NOMOREFRAMES;
        if (loop)
        {
            // Here the wrap keeps the remainder, unlike on the device clock: 450 ms is 50 ms into
            // the second round, so frame 0, then 150 ms is frame 1. No AVIPLAYERR_LOOPED is
            // returned, since the sound runs on through the wrap.
            EXPECT_EQ(codes, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2, 3}));
            EXPECT_EQ(Pixel24(bitmap, 0, 0), 0xFFFF00u);
        }
        else
        {
            // The sound passes 400 ms before step 4, so that call already reports the end. The
            // frame number stays at 3, the last picture shown.
            EXPECT_EQ(codes, (std::vector<int32_t>{0, 0, 0, 0, E, E, E, E}));
            EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 3, 3, 3, 3}));
            EXPECT_EQ(player.video[0].startMark, AVIPlayer::kEnded);
            EXPECT_FALSE(player.audio[0].buffer->IsPlaying());
        }
        player.Close();
        EXPECT_FALSE(sounds.digitalDriver->IsReleased());
    }
}

TEST_F(AVIPlayerTest, OnlyThePictureStreamWithASoundBufferFollowsTheSound)
{
    TestMovie movie;
    // Three picture streams share a file with one sound stream, so streams 1 and 2 have no sound
    // of their own to follow.
    movie.videoStreams = 3;
    movie.soundRate = 22050;
    const std::string path = Movie("three.avi", movie);
    StartSound();
    // With the output lent, picture stream 0 has its sound; without a sound system none has.
    for (bool withSound : {true, false})
    {
        SCOPED_TRACE(withSound);
        ASSERT_EQ(player.Open(path.c_str(), withSound ? &sounds : nullptr, 0), 0);
        ASSERT_EQ(player.videoCount, 3);
        ASSERT_EQ(player.audioCount, 1);
        RecordingBitmap* bitmaps[3] = {Bitmap(8, 6), Bitmap(8, 6), Bitmap(8, 6)};
        for (int v = 0; v < 3; ++v)
        {
            ASSERT_EQ(player.Prepare(v, bitmaps[v]), 0);
            // The first Update of each stream comes before either clock moves, so all three start
            // from the same moment.
            EXPECT_EQ(player.Update(v, &device, bitmaps[v], false), 0);
        }
        EXPECT_EQ(player.audio[0].buffer != nullptr, withSound);
        // 200 ms of sound, then 100 ms of device time.
        if (withSound)
            Render(200);
        // The streams are updated after the sound has moved and again after the device clock has
        // moved, so that each clock's effect can be told apart in the final frame numbers.
        for (int v = 0; v < 3; ++v)
            player.Update(v, &device, bitmaps[v], false);
        device.time += 100;
        for (int v = 0; v < 3; ++v)
            player.Update(v, &device, bitmaps[v], false);
        // With sound, 200 ms of it lead to frame 2, and the 100 ms of device time add nothing.
        // Without sound, stream 0 follows the device clock to frame 1 like the others.
        EXPECT_EQ(player.GetCurrentFrame(0), withSound ? 2 : 1);
        EXPECT_EQ(player.GetCurrentFrame(1), 1);
        EXPECT_EQ(player.GetCurrentFrame(2), 1);
        player.Close();
    }
}

TEST_F(AVIPlayerTest, ASmallerBitmapGetsTheTopLeftPartALargerOneTheFrameInItsCorner)
{
    TestMovie movie;
    movie.colours = {0};
    // Red tells the column and green the row, so a shifted or flipped picture gives a wrong value
    // at once. Pixel (3, 2) is 0x302040.
    movie.pixel = [](int, int x, int y) { return uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 0x40; };
    const std::string path = Movie("pattern.avi", movie);
    for (auto [width, height] : {std::pair{4, 3}, std::pair{12, 10}, std::pair{8, 6}})
    {
        SCOPED_TRACE(width);
        ASSERT_EQ(player.Open(path.c_str(), nullptr, 0), 0);
        RecordingBitmap* bitmap = Bitmap(width, height);
        // The filling differs from black, so a larger bitmap passes only if the area outside the 8
        // by 6 frame has really been written with zeros.
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), 0x55);
        ASSERT_EQ(player.Prepare(0, bitmap), 0);
        ASSERT_EQ(player.Update(0, &device, bitmap, false), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint32_t expected = x < 8 && y < 6 ? movie.pixel(0, x, y) : 0;
                ASSERT_EQ(Pixel24(bitmap, x, y), expected) << x << "," << y;
            }
        player.Close();
    }
}

TEST_F(AVIPlayerTest, SixteenBitBitmapsGetTheMasksOfTheirFormat)
{
    TestMovie movie;
    movie.colours = {0};
    movie.width = 3;
    movie.height = 1;
    // One pixel of each pure colour: a channel at its full value must fill exactly the bits of its
    // mask in the target format.
    movie.pixel = [](int, int x, int) { return x == 0 ? 0xFF0000u : x == 1 ? 0x00FF00u : 0x0000FFu; };
    const std::string path = Movie("rgb.avi", movie);
    struct Case
    {
        int32_t format;
        uint16_t red, green, blue;
    };
    const Case cases[] = {
        {4, 0xF800, 0x07E0, 0x001F},  // 5-6-5
        {5, 0x7C00, 0x03E0, 0x001F},  // 5-5-5
        {8, 0x7C00, 0x03E0, 0x001F},  // 5-5-5 with its alpha bit
        {10, 0x0F00, 0x00F0, 0x000F}, // 4-4-4
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        ASSERT_EQ(player.Open(path.c_str(), nullptr, 0), 0);
        RecordingBitmap* bitmap = Bitmap(3, 1, c.format);
        ASSERT_EQ(bitmap->GetBytesPerPixel(), 2);
        ASSERT_EQ(player.Prepare(0, bitmap), 0);
        ASSERT_EQ(player.Update(0, &device, bitmap, false), 0);
        uint16_t words[3];
        // The bytes are copied into 16-bit words rather than read through a cast pointer, which
        // would break the language's aliasing rules.
        std::memcpy(words, bitmap->pixels.data(), sizeof words);
        EXPECT_EQ(words[0], c.red);
        EXPECT_EQ(words[1], c.green);
        EXPECT_EQ(words[2], c.blue);
        player.Close();
    }
    // 32 bits: blue, green, red and a fourth byte.
    ASSERT_EQ(player.Open(path.c_str(), nullptr, 0), 0);
    RecordingBitmap* bitmap = Bitmap(3, 1, 3);
    ASSERT_EQ(player.Prepare(0, bitmap), 0);
    ASSERT_EQ(player.Update(0, &device, bitmap, false), 0);
    EXPECT_EQ(std::vector<uint8_t>(bitmap->pixels.begin(), bitmap->pixels.begin() + 12),
              (std::vector<uint8_t>{0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255}));
}

TEST_F(AVIPlayerTest, BrokenFilesGiveACodeAndNeverACrash)
{
    const std::vector<uint8_t> good = MakeTestMovie(TestMovie{});
    // Returns a copy of the good movie with four bytes replaced, counted from the first place
    // where the tag occurs. The tag must be present in the file. In a strf chunk the tag and size
    // take 8 bytes, so offset 12 is the width field of the picture header and offset 24 its
    // compression field.
    auto patched = [&](const char* tag, size_t offset, uint32_t value)
    {
        std::vector<uint8_t> bytes = good;
        const auto at = std::search(bytes.begin(), bytes.end(), tag, tag + 4) - bytes.begin() + offset;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        // The code expected from Prepare is not looked at when Open is expected to fail.
        int32_t open, prepare;
    };
    const Case cases[] = {
        {"garbage", std::vector<uint8_t>(300, 0x5A), AVIERR_FILEREAD, 0},
        {"empty", {}, AVIERR_FILEREAD, 0},
        // A frame width no picture has.
        {"huge", patched("strf", 12, 100000), AVIERR_BADFORMAT, 0},
        // Frames of a compression nothing decodes.
        {"codec", patched("strf", 24, 0x58585858), 0, AVIPLAYERR_GETFRAMEOPENFAIL},
        // Cut in its second frame: the first frame plays, then the end.
        {"cut", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder / (std::string(c.name) + ".avi");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        // The player is not closed between the cases, so Open must also cope with a player left
        // over from a failed or finished movie.
        EXPECT_EQ(player.Open(path.c_str(), nullptr, 0), c.open);
        if (c.open != 0)
            continue;
        RecordingBitmap* bitmap = Bitmap(8, 6);
        EXPECT_EQ(player.Prepare(0, bitmap), c.prepare);
        if (c.prepare != 0)
            continue;
        // Stops at the first code other than 0. Ten steps cover 900 ms, well over the 400 ms of
        // the whole clip, so a player that did not end would leave code at 0 and fail the check.
        int32_t code = 0;
        for (int step = 0; step < 10 && code == 0; ++step, device.time += 100)
            code = player.Update(0, &device, bitmap, false);
        EXPECT_EQ(code, AVIPLAYERR_NOMOREFRAMES);
    }
}
} // namespace
