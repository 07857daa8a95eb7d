/*
 * Checks how long music streams play, how they loop and pause, and which files they refuse. Each
 * test writes its files to a scratch folder, opens them by name on a silent output, and moves time
 * on only by rendering frames, so a stream's status can be checked just before and just after its
 * expected end.
 */
#include "AudioTestOutput.h"
#include "SoundFixtures.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/Voice.h"

#include <gtest/gtest.h>

namespace
{

class MusicStreamTest : public testing::Test
{
protected:
    CurrentScratchFolder folder;
    SilentOutputFixture silent;
    // Initialised from silent, so it must stay declared after it.
    audio::Output& output = *silent.output;
};

// A stream plays its file through to the end, as often as its loop count says: the WAV
// file holds 3840 frames at 22050 Hz, the MPEG file 120 ms (2646 frames at 22050 Hz).
TEST_F(MusicStreamTest, PlaysWavAndMpegFilesForTheirLength)
{
    WavLayout layout;
    layout.frames = 3840;
    struct Case
    {
        const char* file;
        int loopCount;
        int expectedFrames;
    };
    folder.Write("speech.wav", MakeWav(layout));
    // 10 layer I frames of 384 samples at 32 kHz: 120 ms.
    folder.Write("Music.MP3", MakeMpegSilence(10));
    // The frames are the file's length times the loop count, such as 3 * 3840 = 11520. The MPEG
    // file is asked for in another case than it was written in.
    const Case cases[] = {
        {"speech.wav", 1, 3840},
        {"speech.wav", 3, 11520},
        {"music.mp3", 1, 2646},
        {"music.mp3", 2, 5292},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<audio::MusicStream> stream(audio::MusicStream::Open(output, c.file));
        ASSERT_NE(stream, nullptr) << c.file << ": " << audio::LastError();
        EXPECT_EQ(stream->Status(), audio::kVoiceDone);
        stream->SetLoopCount(c.loopCount);
        stream->SetVolume(90);
        stream->Start();
        // Stops 200 frames short of the end, and the next render goes 200 past it: for 3840
        // frames, playing at 3640 and done at 4040.
        output.RenderSilently(c.expectedFrames - 200);
        EXPECT_EQ(stream->Status(), audio::kVoicePlaying) << c.file << " x" << c.loopCount;
        output.RenderSilently(400);
        EXPECT_EQ(stream->Status(), audio::kVoiceDone) << c.file << " x" << c.loopCount;
    }
}

TEST_F(MusicStreamTest, PauseHoldsAndEndlessStreamsGoOn)
{
    folder.Write("loop.wav", MakeWav(WavLayout{}));
    std::unique_ptr<audio::MusicStream> stream(audio::MusicStream::Open(output, "loop.wav"));
    ASSERT_NE(stream, nullptr);
    // Zero means no end; the 30000 frames below run through this short file many times.
    stream->SetLoopCount(0);
    stream->Start();
    output.RenderSilently(30000);
    EXPECT_EQ(stream->Status(), audio::kVoicePlaying);
    stream->Pause(true);
    // Rendering while paused must not finish the stream: it reads as stopped, not done, and plays
    // again once released.
    output.RenderSilently(1000);
    EXPECT_EQ(stream->Status(), audio::kVoiceStopped);
    stream->Pause(false);
    EXPECT_EQ(stream->Status(), audio::kVoicePlaying);
}

TEST_F(MusicStreamTest, BrokenOrMissingFilesDoNotOpen)
{
    std::vector<uint8_t> wav = MakeWav(WavLayout{});
    std::vector<uint8_t> noise(3000);
    // A fixed byte pattern, so each run feeds the decoder the same noise.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> headerOnly = MakeMpegSilence(1);
    // An MPEG audio frame header is 4 bytes, so this file announces a frame but holds none of its
    // data.
    headerOnly.resize(4);
    folder.Write("cut.wav", std::vector<uint8_t>(wav.begin(), wav.begin() + 60));
    folder.Write("noise.mp3", noise);
    folder.Write("header.mp3", headerOnly);
    folder.Write("empty.mp3", {});
    for (const char* name : {"cut.wav", "noise.mp3", "header.mp3", "empty.mp3", "missing.mp3"})
    {
        EXPECT_EQ(audio::MusicStream::Open(output, name), nullptr) << name;
        EXPECT_NE(std::string(audio::LastError()), "") << name;
    }
}

} // namespace
