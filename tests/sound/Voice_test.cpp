/*
 * Plays generated tones through voices on a silent output and checks their status as time passes.
 * Time here is the number of frames given to RenderSilently, so no test waits on a clock. A tone
 * goes from MakeWav into a SoundImage, then into a voice by SetNamedData or SetData, and Start
 * sets it playing. Status checks stay about 100 frames or more clear of the computed end, so they
 * don't depend on the exact frame at which a voice stops.
 */
#include "AudioTestOutput.h"
#include "SoundFixtures.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/PannedVoice.h"
#include "platform/audio/PositionalVoice.h"
#include "platform/audio/Provider.h"
#include "platform/audio/SoundImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Keeps the default 16-bit integer format, so a mono frame is 2 bytes; the loop offsets in the
// tests below count on that.
audio::SoundImage ToneImage(uint32_t frames, uint16_t channels = 1, uint32_t rate = 22050)
{
    WavLayout layout;
    layout.frames = frames;
    layout.channels = channels;
    layout.rate = rate;
    return audio::SoundImage(MakeWav(layout));
}

// The reference is bound to the output inside silent, so silent must stay declared first. Tests
// take voices from the output as plain pointers and never delete them.
class VoiceTest : public testing::Test
{
protected:
    SilentOutputFixture silent;
    audio::Output& output = *silent.output;
};

TEST_F(VoiceTest, NewVoicesReadFinished)
{
    audio::PannedVoice* voice = output.AllocateVoice();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->Status(), audio::kVoiceDone);
    EXPECT_EQ(voice->UserWord(0), 0);
    voice->SetUserWord(1, 77);
    EXPECT_EQ(voice->UserWord(1), 77);
}

// How long a play lasts follows the frames the output has rendered: the loop count,
// the loop block and the playback rate each change it.
TEST_F(VoiceTest, PlayLastsAsLongAsItsLoopsAndRateMake)
{
    struct Case
    {
        const char* what;
        int loopCount;
        int loopStart; // bytes into the 16-bit mono data
        int loopEnd;
        int rate;
        int expectedFrames;
    };
    // Loop offsets are bytes and expected lengths are output frames. Bytes 1000 to 3000 are frames
    // 500 to 1500, so three passes last 500 + 3 * 1000 + 500 = 4000. With an end of -1 the block
    // runs to the end of the data: from byte 2000, frame 1000, two passes last 1000 + 2 * 1000 =
    // 3000. A rate of 44100 uses up 2000 frames of data in 1000.
    const Case cases[] = {
        {"once", 1, -1, -1, 22050, 2000},
        {"three times", 3, -1, -1, 22050, 6000},
        {"twice the rate", 1, -1, -1, 44100, 1000},
        {"half the rate", 1, -1, -1, 11025, 4000},
        // 500 frames before the block, the block of 1000 frames three times, 500 after.
        {"block three times", 3, 1000, 3000, 22050, 4000},
        {"block to the end twice", 2, 2000, -1, 22050, 3000},
    };
    audio::SoundImage image = ToneImage(2000);
    audio::PannedVoice* voice = output.AllocateVoice();
    for (const Case& c : cases)
    {
        // One voice serves all cases, so each sets the data, loop count, block and rate again
        // instead of relying on what the last case left.
        ASSERT_TRUE(voice->SetNamedData("tone.wav", image));
        voice->SetLoopCount(c.loopCount);
        voice->SetLoopBlock(c.loopStart, c.loopEnd);
        voice->SetPlaybackRate(c.rate);
        voice->Start();
        EXPECT_EQ(voice->Status(), audio::kVoicePlaying) << c.what;
        // For a play of 2000 frames this checks at 1900, still playing, and then at 2100, done.
        output.RenderSilently(c.expectedFrames - 100);
        EXPECT_EQ(voice->Status(), audio::kVoicePlaying) << c.what;
        output.RenderSilently(200);
        EXPECT_EQ(voice->Status(), audio::kVoiceDone) << c.what;
    }
}

TEST_F(VoiceTest, EndlessLoopPlaysUntilEnded)
{
    audio::SoundImage image = ToneImage(500);
    audio::PannedVoice* voice = output.AllocateVoice();
    ASSERT_TRUE(voice->SetNamedData("tone.wav", image));
    // A count of 0 repeats without end: 22050 frames are over 44 passes of this tone. End then
    // takes effect at once, with no rendering needed.
    voice->SetLoopCount(0);
    voice->Start();
    output.RenderSilently(22050);
    EXPECT_EQ(voice->Status(), audio::kVoicePlaying);
    voice->End();
    EXPECT_EQ(voice->Status(), audio::kVoiceDone);
}

TEST_F(VoiceTest, EndingTheLoopLetsTheCurrentPassFinish)
{
    audio::SoundImage image = ToneImage(1000);
    audio::PannedVoice* voice = output.AllocateVoice();
    ASSERT_TRUE(voice->SetNamedData("tone.wav", image));
    voice->SetLoopCount(0);
    voice->Start();
    output.RenderSilently(2500);
    // 2500 frames are halfway through the third pass. A count of 1 set now lets that pass run out
    // at 3000, so the voice is done by 3500.
    voice->SetLoopCount(1);
    output.RenderSilently(1000);
    EXPECT_EQ(voice->Status(), audio::kVoiceDone);
}

// The notice comes from Poll, on the caller's thread; until it is delivered the voice
// still reads playing, so a chain started from the notice has no visible gap.
TEST_F(VoiceTest, EndNoticeIsDeliveredByPollOnce)
{
    static std::vector<audio::PannedVoice*> noticed;
    // The notice is a lambda without captures, so it can reach only static data. That outlives the
    // test and has to be cleared for a repeated run in the same process.
    noticed.clear();
    audio::SoundImage image = ToneImage(1000);
    audio::PannedVoice* voice = output.AllocateVoice();
    audio::PannedVoice* quiet = output.AllocateVoice();
    voice->SetEndNotice([](audio::PannedVoice* v) { noticed.push_back(v); });
    ASSERT_TRUE(voice->SetNamedData("tone.wav", image));
    ASSERT_TRUE(quiet->SetNamedData("tone.wav", image));
    voice->Start();
    quiet->Start();
    // Both tones ended at 1000 frames. Only the voice with a notice still reads playing, as its
    // notice waits for Poll.
    output.RenderSilently(1500);
    EXPECT_EQ(voice->Status(), audio::kVoicePlaying);
    EXPECT_EQ(quiet->Status(), audio::kVoiceDone);
    EXPECT_TRUE(noticed.empty());
    output.Poll();
    EXPECT_EQ(noticed, std::vector<audio::PannedVoice*>{voice});
    EXPECT_EQ(voice->Status(), audio::kVoiceDone);
    output.Poll();
    EXPECT_EQ(noticed.size(), 1u);
}

TEST_F(VoiceTest, EndedPlayGivesNoNotice)
{
    static int notices;
    notices = 0;
    audio::SoundImage image = ToneImage(1000);
    audio::PannedVoice* voice = output.AllocateVoice();
    voice->SetEndNotice([](audio::PannedVoice*) { ++notices; });
    ASSERT_TRUE(voice->SetNamedData("tone.wav", image));
    voice->Start();
    // A play cut short by End must drop its notice for good, so the test renders past the natural
    // end and polls before counting.
    voice->End();
    output.RenderSilently(2000);
    output.Poll();
    EXPECT_EQ(notices, 0);
}

TEST_F(VoiceTest, ReleasedOutputHoldsPlaysUntilReacquired)
{
    audio::SoundImage image = ToneImage(1000);
    audio::PannedVoice* playing = output.AllocateVoice();
    audio::PannedVoice* finished = output.AllocateVoice();
    ASSERT_TRUE(playing->SetNamedData("tone.wav", image));
    ASSERT_TRUE(finished->SetNamedData("tone.wav", image));
    finished->Start();
    // Lets the first voice finish before the other starts, so that one voice is done and one is
    // 500 frames into its 1000 when the output is released.
    output.RenderSilently(1500);
    playing->Start();
    output.RenderSilently(500);

    ASSERT_TRUE(output.Release());
    EXPECT_FALSE(output.Release());
    EXPECT_STREQ(audio::LastError(), "The output is already released");
    // Frames rendered while released must not move the play on. The held voice reads stopped, not
    // done, and the finished one doesn't change.
    output.RenderSilently(5000);
    EXPECT_EQ(playing->Status(), audio::kVoiceStopped);
    EXPECT_EQ(finished->Status(), audio::kVoiceDone);

    ASSERT_TRUE(output.Reacquire());
    EXPECT_FALSE(output.Reacquire());
    EXPECT_EQ(playing->Status(), audio::kVoicePlaying);
    // 500 frames were left at the release, so 600 are enough to finish.
    output.RenderSilently(600);
    EXPECT_EQ(playing->Status(), audio::kVoiceDone);
}

TEST_F(VoiceTest, UndecodableDataIsRefusedAndPlaysNothing)
{
    audio::SoundImage garbage(std::vector<uint8_t>(500, 0x5A));
    audio::PannedVoice* voice = output.AllocateVoice();
    EXPECT_FALSE(voice->SetNamedData("noise.mp3", garbage));
    // The error text has to contain the name passed to SetNamedData, so a caller can tell which
    // sound failed.
    EXPECT_NE(std::string(audio::LastError()).find("noise.mp3"), std::string::npos);
    voice->Start();
    EXPECT_EQ(voice->Status(), audio::kVoiceDone);
}

// Positional voices play their data folded to mono, under every provider (HRTF needs a
// silent output at the rate of its data, so the test runs at two rates).
TEST(PositionalVoice, PlaysUnderEveryProvider)
{
    audio::SoundImage stereo = ToneImage(1000, 2);
    for (int rate : {22050, 44100})
    {
        SilentOutputFixture silent(rate);
        audio::Output& output = *silent.output;
        // The tone's 1000 frames at 22050 Hz take 2000 output frames at 44100. Multiplying before
        // dividing keeps the integer result exact.
        int frames = 1000 * rate / 22050;
        for (int i = 0; i < output.ProviderCount(); ++i)
        {
            audio::Provider* provider = output.GetProvider(i);
            ASSERT_TRUE(provider->Open()) << provider->Name() << ": " << audio::LastError();
            audio::PositionalVoice* voice = provider->AllocateVoice();
            ASSERT_NE(voice, nullptr);
            ASSERT_TRUE(voice->SetData(stereo));
            voice->SetPosition(10.0f, 0.0f, 5.0f);
            voice->SetDistances(100.0f, 2.0f);
            voice->Start();
            EXPECT_EQ(provider->ActiveVoiceCount(), 1) << provider->Name();
            output.RenderSilently(frames - 100);
            EXPECT_EQ(voice->Status(), audio::kVoicePlaying) << provider->Name() << " at " << rate;
            output.RenderSilently(200);
            EXPECT_EQ(voice->Status(), audio::kVoiceDone) << provider->Name() << " at " << rate;
            EXPECT_EQ(provider->ActiveVoiceCount(), 0);
            // Closed before the next provider is opened, so the active count checked for each one
            // starts from its own single voice.
            provider->Close();
        }
    }
}

} // namespace
