#include "AudioTestOutput.h"
#include "SoundFixtures.h"

#include "platform/audio/Output.h"
#include "platform/audio/PositionalVoice.h"
#include "sound/Sound3D.h"
#include "sound/SoundFileData.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace
{

// A sound system on a silent output with the first provider open, in a scratch folder
// holding "tone.wav": 2205 frames (0.1 s) at 22050 Hz.
class Sound3DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder.Write("tone.wav", MakeWav(WavLayout{}));
        ASSERT_EQ(system.Create(1, 16, 22050, ".\\Miles"), 0);
        system.Init3D();
        ASSERT_EQ(system.Open3DProvider(0), 0);
        handles = system.handle3DCount;
        ASSERT_GT(handles, 4);
    }

    void Render(int frames) { system.digitalDriver->RenderSilently(frames); }

    std::unique_ptr<Sound3D> Made(const char* file = "tone.wav")
    {
        auto sound = std::make_unique<Sound3D>();
        EXPECT_EQ(sound->Create(&system, file), 0) << (sound->lastError ? sound->lastError : "");
        return sound;
    }

    CurrentScratchFolder folder;
    SilentPolicy policy;
    SoundSystem system;
    int handles = 0;
};

TEST_F(Sound3DTest, PlayIdsAdvanceByTheHandleCount)
{
    auto sound = Made();
    int ids[4];
    for (int i = 0; i < 4; ++i)
    {
        ids[i] = sound->Play(kKeepStoredValue, 0);
        EXPECT_EQ(ids[i], i + handles);
    }
    EXPECT_EQ(system.GetActive3DSampleCount(), 4);

    // Handle 3 plays again: its old id stops being current.
    sound->Stop(ids[3]);
    EXPECT_EQ(sound->IsPlaying(ids[3]), 0);
    int again = sound->Play(kKeepStoredValue, kKeepStoredValue);
    EXPECT_EQ(again, 3 + 2 * handles);
    EXPECT_EQ(sound->FindHandle(ids[3]), nullptr);
    EXPECT_EQ(sound->FindHandle(again), system.handles3D[3]);
    sound->Stop(ids[3]);
    EXPECT_EQ(sound->IsPlaying(again), 1);
    sound->SetPosition(5.0f, 6.0f, 7.0f, ids[3]);
    EXPECT_EQ(sound->position[0], 5.0f);

    // Ids below the handle count and the sentinels name no play.
    for (int id : {3, 0, kNoPlay, kStoredValueOnly, kKeepStoredValue})
    {
        EXPECT_EQ(sound->FindHandle(id), nullptr) << id;
        EXPECT_EQ(sound->IsPlaying(id), 0) << id;
    }
    sound->Stop(3);
    EXPECT_EQ(sound->IsPlaying(again), 1);
}

TEST_F(Sound3DTest, PlayTakesStoredValuesAndStoresNewOnes)
{
    auto sound = Made();
    EXPECT_EQ(sound->volume, 100);
    EXPECT_EQ(sound->loopCount, 1);
    int once = sound->Play(kKeepStoredValue, kKeepStoredValue);
    ASSERT_GE(once, handles);
    Render(2100);
    EXPECT_EQ(sound->IsPlaying(once), 1);
    Render(200);
    EXPECT_EQ(sound->IsPlaying(once), 0);

    int thrice = sound->Play(80, 3);
    EXPECT_EQ(sound->volume, 80);
    EXPECT_EQ(sound->loopCount, 3);
    Render(3 * 2205 - 100);
    EXPECT_EQ(sound->IsPlaying(thrice), 1);
    Render(200);
    EXPECT_EQ(sound->IsPlaying(thrice), 0);

    int endless = sound->Play(kKeepStoredValue, 0);
    Render(10 * 2205);
    EXPECT_EQ(sound->IsPlaying(endless), 1);
    EXPECT_EQ(sound->volume, 80);
    sound->Stop(endless);
    EXPECT_EQ(sound->IsPlaying(endless), 0);
}

// A setter given a current play id changes that play and the stored value; given -1000
// it changes only the stored value, which the next play takes.
TEST_F(Sound3DTest, SettersReachThePlayOnlyWithItsId)
{
    auto sound = Made();
    int endless = sound->Play(kKeepStoredValue, 0);
    sound->SetLoopCount(1, kStoredValueOnly);
    Render(5 * 2205);
    EXPECT_EQ(sound->IsPlaying(endless), 1);
    EXPECT_EQ(sound->loopCount, 1);
    sound->SetLoopCount(1, endless);
    Render(2300);
    EXPECT_EQ(sound->IsPlaying(endless), 0);

    int slow = sound->Play(kKeepStoredValue, kKeepStoredValue);
    sound->SetPlaybackRate(44100, kStoredValueOnly);
    Render(2100);
    EXPECT_EQ(sound->IsPlaying(slow), 1);
    Render(200);
    EXPECT_EQ(sound->IsPlaying(slow), 0);
    int fast = sound->Play(kKeepStoredValue, kKeepStoredValue);
    Render(1200);
    EXPECT_EQ(sound->IsPlaying(fast), 0);

    int current = sound->Play(kKeepStoredValue, kKeepStoredValue);
    sound->SetPlaybackRate(11025, current);
    Render(2300);
    EXPECT_EQ(sound->IsPlaying(current), 1);
    EXPECT_EQ(sound->playbackRate, 11025);

    sound->SetDistances(50.0f, 2.0f, kStoredValueOnly);
    EXPECT_EQ(sound->maxDistance, 50.0f);
    EXPECT_EQ(sound->minDistance, 2.0f);
}

TEST_F(Sound3DTest, BusyOrQueuedHandlesAreNotTaken)
{
    auto sound = Made();
    // A queued play keeps handle 0 from being taken.
    system.cueLists3D[0].AddHead(new Cued_Sound3D_Data);
    EXPECT_EQ(sound->Play(kKeepStoredValue, 0), 1 + handles);
    for (int i = 2; i < handles; ++i)
        ASSERT_EQ(sound->Play(kKeepStoredValue, 0), i + handles);
    std::string log = ReadText("sound.log");
    EXPECT_EQ(sound->Play(kKeepStoredValue, 0), kNoPlay);
    EXPECT_EQ(ReadText("sound.log"), log);
    EXPECT_EQ(system.GetActive3DSampleCount(), handles - 1);
}

TEST_F(Sound3DTest, SoundsOfOneFileNameShareItsData)
{
    folder.Write("b.wav", MakeWav(WavLayout{}));
    auto first = Made("tone.wav");
    auto second = Made("tone.wav");
    auto other = Made("TONE.WAV");
    ASSERT_NE(first->file, nullptr);
    EXPECT_EQ(first->file, second->file);
    EXPECT_EQ(first->file->users, 2);
    EXPECT_NE(other->file, first->file);
    EXPECT_EQ(other->file->users, 1);
    EXPECT_EQ(system.sounds.count, 3);
    EXPECT_EQ(system.sounds.head->item, other.get());

    int playing = second->Play(kKeepStoredValue, 0);
    first->Destroy();
    EXPECT_EQ(second->file->users, 1);
    EXPECT_EQ(second->IsPlaying(playing), 1);
    EXPECT_EQ(system.sounds.count, 2);
    // Destroy ends the sound's own plays.
    second->Destroy();
    EXPECT_EQ(system.handles3D[0]->Status(), audio::kVoiceDone);
    EXPECT_EQ(system.sounds.count, 1);
}

// Destroy followed by the destructor, or Create run twice, must neither free twice nor
// leave the sound listed twice.
TEST_F(Sound3DTest, DestroyAndCreateMayBeRepeated)
{
    auto sound = Made();
    sound->Destroy();
    sound->Destroy();
    EXPECT_EQ(sound->file, nullptr);
    EXPECT_EQ(system.sounds.count, 0);
    EXPECT_EQ(sound->Play(100, 1), kNoPlay);

    ASSERT_EQ(sound->Create(&system, "tone.wav"), 0);
    ASSERT_EQ(sound->Create(&system, "tone.wav"), 0);
    EXPECT_EQ(system.sounds.count, 1);
    EXPECT_EQ(sound->file->users, 1);
    sound.reset();
    EXPECT_EQ(system.sounds.count, 0);
}

TEST_F(Sound3DTest, UnreadableOrBrokenFilesFailWithTheirText)
{
    Sound3D missing;
    EXPECT_EQ(missing.Create(&system, "missing.wav"), -1);
    EXPECT_STREQ(missing.lastError, "ERROR: Sound3D::Create - Unable to open file (missing.wav)");
    EXPECT_EQ(system.sounds.count, 0);
    EXPECT_EQ(missing.Play(100, 1), kNoPlay);

    std::vector<uint8_t> wav = MakeWav(WavLayout{});
    folder.Write("cut.wav", std::vector<uint8_t>(wav.begin(), wav.begin() + wav.size() / 2));
    folder.Write("noise.wav", std::vector<uint8_t>(400, 0x33));
    std::vector<uint8_t> mpeg = MakeMpegSilence(1);
    folder.Write("cut.mp3", std::vector<uint8_t>(mpeg.begin(), mpeg.begin() + 4));
    for (const char* name : {"cut.wav", "noise.wav", "cut.mp3"})
    {
        Sound3D broken;
        ASSERT_EQ(broken.Create(&system, name), 0);
        EXPECT_EQ(broken.Play(100, 1), kNoPlay) << name;
        ASSERT_NE(broken.lastError, nullptr);
        EXPECT_EQ(std::string(broken.lastError).rfind("ERROR: Sound3D::Play - ", 0), 0u) << broken.lastError;
        std::string log = ReadText("sound.log");
        EXPECT_NE(log.find(std::string(broken.lastError) + "\n"), std::string::npos);
    }
}

// The default playback rate is the file's own, so a file not made at the output's rate
// still plays at its own speed.
TEST_F(Sound3DTest, PlaysAFileAtItsOwnRate)
{
    WavLayout layout;
    layout.rate = 44100;
    layout.frames = 4410;
    folder.Write("fast.wav", MakeWav(layout));
    auto sound = Made("fast.wav");
    EXPECT_EQ(sound->playbackRate, 44100);
    int id = sound->Play(kKeepStoredValue, kKeepStoredValue);
    Render(2100);
    EXPECT_EQ(sound->IsPlaying(id), 1);
    Render(200);
    EXPECT_EQ(sound->IsPlaying(id), 0);
}

// Without a test driving it an output keeps time by itself: on the null sound device
// and on the silent output alike, a short play ends within real time.
TEST(Sound3D, PlaysEndInRealTime)
{
    for (audio::OutputPolicy policy : {audio::OutputPolicy::DeviceOrSilent, audio::OutputPolicy::SilentOnly})
    {
        CurrentScratchFolder folder;
        WavLayout layout;
        // Long enough to read playing right after Play on a loaded machine, where the mixer
        // may run a little ahead and the test may wait a while to ask.
        layout.frames = 6615; // 300 ms
        folder.Write("tone.wav", MakeWav(layout));
        audio::SetOutputPolicy(policy);
        {
            SoundSystem system;
            ASSERT_EQ(system.Create(1, 16, 22050, ".\\Miles"), 0);
            system.Init3D();
            ASSERT_EQ(system.Open3DProvider(0), 0);
            EXPECT_EQ(system.digitalDriver->IsSilent(), policy == audio::OutputPolicy::SilentOnly);
            Sound3D sound;
            ASSERT_EQ(sound.Create(&system, "tone.wav"), 0);
            int id = sound.Play(kKeepStoredValue, kKeepStoredValue);
            EXPECT_EQ(sound.IsPlaying(id), 1);
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (sound.IsPlaying(id) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_EQ(sound.IsPlaying(id), 0);
        }
        audio::SetOutputPolicy(audio::OutputPolicy::DeviceOrSilent);
    }
}

TEST(Sound3D, DisabledSystemLoadsNothingAndPlaysNothing)
{
    CurrentScratchFolder folder;
    SoundSystem system;
    ASSERT_EQ(system.Create(0, 16, 22050, ".\\Miles"), 0);
    Sound3D sound;
    EXPECT_EQ(sound.Create(&system, "missing.wav"), 0);
    EXPECT_EQ(Sound::soundSystem, &system);
    EXPECT_EQ(sound.file, nullptr);
    EXPECT_EQ(system.sounds.count, 0);
    EXPECT_EQ(sound.Play(kKeepStoredValue, kKeepStoredValue), kNoPlay);
    sound.SetDistances(50.0f, 2.0f, kStoredValueOnly);
    EXPECT_EQ(sound.maxDistance, 200.0f);
    EXPECT_EQ(sound.IsPlaying(16), 0);
    EXPECT_EQ(sound.IsStopped(16), 0);
}

#if defined(TESK_BUILD_GAME)

// While the output is lent to a movie a running play stands stopped, and goes on after.
TEST_F(Sound3DTest, LentOutputHoldsPlays)
{
    auto sound = Made();
    int id = sound->Play(kKeepStoredValue, kKeepStoredValue);
    Render(1000);
    ASSERT_TRUE(system.digitalDriver->Release());
    EXPECT_EQ(sound->IsStopped(id), 1);
    EXPECT_EQ(sound->IsPlaying(id), 0);
    Render(5000);
    ASSERT_TRUE(system.digitalDriver->Reacquire());
    EXPECT_EQ(sound->IsPlaying(id), 1);
    Render(1300);
    EXPECT_EQ(sound->IsPlaying(id), 0);
    EXPECT_EQ(sound->IsStopped(id), 0);
}

#endif

} // namespace
