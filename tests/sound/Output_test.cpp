/*
 * Checks the sound output from opening to shutdown, together with its 3D providers, the search for
 * data files and the loading of sound images. The output tests follow one chain: the policy
 * decides what Open returns, the output hands out providers and voices, and an open provider hands
 * out its listener and its own voices. Failures are told by null or false, in several places along
 * with the text of LastError.
 */
#include "AudioTestOutput.h"
#include "SoundFixtures.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/DataPath.h"
#include "platform/audio/Listener.h"
#include "platform/audio/PannedVoice.h"
#include "platform/audio/PositionalVoice.h"
#include "platform/audio/Provider.h"
#include "platform/audio/SoundImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// Sets only the policy and leaves the silent clock alone, unlike SilentPolicy. Declared before the
// output in each block, so the output is destroyed before the default policy returns.
struct PolicyGuard
{
    explicit PolicyGuard(audio::OutputPolicy policy) { audio::SetOutputPolicy(policy); }
    ~PolicyGuard() { audio::SetOutputPolicy(audio::OutputPolicy::DeviceOrSilent); }
};

TEST(Output, OpensTheDeviceOrTheSilentOutputOrNothing)
{
    {
        // The test environment's null device counts as a sound device.
        std::unique_ptr<audio::Output> output(audio::Output::Open(22050));
        ASSERT_NE(output, nullptr) << audio::LastError();
        EXPECT_FALSE(output->IsSilent());
        EXPECT_NE(output->Description().find("22050 Hz"), std::string::npos) << output->Description();
    }
    {
        PolicyGuard guard(audio::OutputPolicy::SilentOnly);
        std::unique_ptr<audio::Output> output(audio::Output::Open(22050));
        ASSERT_NE(output, nullptr) << audio::LastError();
        EXPECT_TRUE(output->IsSilent());
        EXPECT_NE(output->Description().find("silent output"), std::string::npos) << output->Description();
    }
    {
        PolicyGuard guard(audio::OutputPolicy::RefuseAll);
        EXPECT_EQ(audio::Output::Open(22050), nullptr);
        EXPECT_STREQ(audio::LastError(), "Sound output refused");
    }
}

TEST(Output, ProvidersHaveFixedNamesAndAttributes)
{
    SilentOutputFixture silent;
    audio::Output& output = *silent.output;
    ASSERT_GE(output.ProviderCount(), 2);
    ASSERT_LE(output.ProviderCount(), 3);
    // In index order; the last one may be absent, which is why a count of 2 or 3 is accepted.
    const char* expected[] = {"Miles Fast 2D Positional Audio", "OpenAL Soft 3D", "OpenAL Soft HRTF"};
    for (int i = 0; i < output.ProviderCount(); ++i)
    {
        const char* name = nullptr;
        ASSERT_TRUE(output.GetProvider(i)->TextAttribute("Name", &name));
        EXPECT_STREQ(name, expected[i]);
        int samples = 0;
        ASSERT_TRUE(output.GetProvider(i)->IntAttribute("Maximum supported samples", &samples));
        EXPECT_GT(samples, 0);
    }
    const char* untouched = "x";
    int number = 5;
    // An unknown attribute, or a known one asked for as the wrong type, returns false and must
    // leave the caller's variable as it was.
    EXPECT_FALSE(output.GetProvider(0)->TextAttribute("Version", &untouched));
    EXPECT_FALSE(output.GetProvider(0)->IntAttribute("Name", &number));
    EXPECT_STREQ(untouched, "x");
    EXPECT_EQ(number, 5);
    EXPECT_EQ(output.GetProvider(-1), nullptr);
    EXPECT_EQ(output.GetProvider(output.ProviderCount()), nullptr);
}

TEST(Output, OneProviderIsOpenAtATimeWithItsOwnVoices)
{
    SilentOutputFixture silent;
    audio::Output& output = *silent.output;
    audio::Provider* first = output.GetProvider(0);
    audio::Provider* second = output.GetProvider(1);
    // A provider that is not open gives neither a listener nor voices.
    EXPECT_EQ(first->OpenListener(), nullptr);
    EXPECT_EQ(first->AllocateVoice(), nullptr);

    ASSERT_TRUE(first->Open());
    EXPECT_FALSE(second->Open());
    EXPECT_STREQ(audio::LastError(), "Another 3D provider is open");
    ASSERT_NE(first->OpenListener(), nullptr);

    int samples = 0;
    first->IntAttribute("Maximum supported samples", &samples);
    // The advertised maximum is exact: that many voices can be allocated, and the next request
    // gets null.
    for (int i = 0; i < samples; ++i)
        ASSERT_NE(first->AllocateVoice(), nullptr) << i;
    EXPECT_EQ(first->AllocateVoice(), nullptr);

    // Closing is enough to let the other provider open, though none of the voices above were freed
    // one by one.
    first->Close();
    EXPECT_FALSE(first->IsOpen());
    EXPECT_TRUE(second->Open());
    second->Close();
}

TEST(Output, ClosedOutputLeavesHarmlessObjects)
{
    SilentOutputFixture silent;
    audio::Output& output = *silent.output;
    audio::PannedVoice* voice = output.AllocateVoice();
    audio::Provider* provider = output.GetProvider(0);
    ASSERT_TRUE(provider->Open());
    audio::PositionalVoice* positional = provider->AllocateVoice();
    audio::Listener* listener = provider->OpenListener();
    WavLayout layout;
    audio::SoundImage image(MakeWav(layout));
    ASSERT_TRUE(voice->SetNamedData("tone.wav", image));
    voice->Start();

    // Closes the output while the fixture still owns it and the test still holds its voices,
    // provider and listener. Those pointers must stay usable: calls on them do nothing harmful,
    // voices read as done, and new requests are refused. The second call checks that shutting down
    // twice is allowed.
    audio::Shutdown();
    EXPECT_FALSE(output.IsOpen());
    audio::Shutdown();
    EXPECT_EQ(voice->Status(), audio::kVoiceDone);
    voice->Start();
    positional->SetPosition(1, 2, 3);
    listener->SetPosition(1, 2, 3);
    EXPECT_EQ(positional->Status(), audio::kVoiceDone);
    EXPECT_EQ(output.AllocateVoice(), nullptr);
    EXPECT_FALSE(output.Release());
    // Handing objects back after the shutdown must work too, since owners may clean up late.
    output.FreeVoice(voice);
    provider->FreeVoice(positional);
    provider->Close();
}

TEST(DataPath, FindsDataNamesWithBackslashesAndAnyCase)
{
    CurrentScratchFolder folder;
    folder.WriteText("Sound/Birds/Song.wav", "x");
    // The result has forward slashes and the spelling found on disk, whatever case was asked for.
    EXPECT_EQ(audio::FindDataFile("Sound\\Birds\\Song.wav"), "Sound/Birds/Song.wav");
    EXPECT_EQ(audio::FindDataFile("sound\\birds\\SONG.WAV"), "Sound/Birds/Song.wav");
    EXPECT_EQ(audio::FindDataFile("./SOUND/birds/song.wav"), "./Sound/Birds/Song.wav");
    // With no such file, the slashes are still turned and the missing part keeps the spelling it
    // was given.
    EXPECT_EQ(audio::FindDataFile("Sound\\Missing.wav"), "Sound/Missing.wav");
    std::string absolute = (folder.Path() / "SOUND" / "Birds" / "song.wav").string();
    EXPECT_EQ(audio::FindDataFile(absolute.c_str()), (folder.Path() / "Sound" / "Birds" / "Song.wav").string());
}

TEST(SoundImage, ReadsWholeFilesAndDecodesOnce)
{
    CurrentScratchFolder folder;
    WavLayout layout;
    layout.rate = 44100;
    layout.channels = 2;
    std::vector<uint8_t> bytes = MakeWav(layout);
    folder.Write("a.wav", bytes);
    std::unique_ptr<audio::SoundImage> image(audio::SoundImage::ReadFile("A.WAV"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Size(), bytes.size());
    EXPECT_EQ(image->SampleRate(), 44100);
    // Both calls must return the same pointer, which shows the decoded data is kept and not made
    // again.
    EXPECT_EQ(image->Decoded(), image->Decoded());
    EXPECT_EQ(image->DecodedMono()->channels, 1);
    // Mixing stereo down to mono keeps the number of frames; only the channels change.
    EXPECT_EQ(image->DecodedMono()->Frames(), layout.frames);

    EXPECT_EQ(audio::SoundImage::ReadFile("missing.wav"), nullptr);
    EXPECT_STREQ(audio::LastError(), "Unable to open file");

    // Reading never judges the content; decoding does.
    folder.Write("cut.wav", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100));
    std::unique_ptr<audio::SoundImage> cut(audio::SoundImage::ReadFile("cut.wav"));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Decoded(), nullptr);
    EXPECT_NE(std::string(audio::LastError()).find("truncated"), std::string::npos);
    // With content that cannot be decoded, the rate reads as 0.
    EXPECT_EQ(cut->SampleRate(), 0);
}

} // namespace
