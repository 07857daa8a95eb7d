// 2D samples with play ids and queued plays, streams, and stopping everything, on a silent
// output that plays only as far as a test renders it.
#include "SoundFixtures.h"
#include "sound/AudioTestOutput.h"

#include "game/platform/Sound2D.h"
#include "game/platform/SoundStream.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/Output.h"
#include "platform/audio/PannedVoice.h"
#include "sound/CuedSoundData.h"
#include "sound/Sound3D.h"
#include "sound/SoundFileData.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr int kHandles = 16;

// A sound system of 16 2D handles with the first 3D provider open, in a scratch folder
// holding "tone.wav" (2205 frames, 0.1 s) and "long.wav" (4410 frames), both at 22050 Hz.
class Sound2DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder.Write("tone.wav", MakeWav(WavLayout{}));
        WavLayout longer;
        longer.frames = 4410;
        folder.Write("long.wav", MakeWav(longer));
        ASSERT_EQ(system.Create(1, kHandles, 22050, ".\\Miles"), 0);
        ASSERT_EQ(system.handle2DCount, kHandles);
        system.Init3D();
        ASSERT_EQ(system.Open3DProvider(0), 0);
    }

    //! Plays the frames, then hands finished plays over as the frame loop does.
    void Advance(int frames)
    {
        system.digitalDriver->RenderSilently(frames);
        system.digitalDriver->Poll();
    }

    std::unique_ptr<Sound2D> Made(const char* file = "tone.wav")
    {
        auto sound = std::make_unique<Sound2D>();
        EXPECT_EQ(sound->Create(&system, file), 0) << (sound->lastError ? sound->lastError : "");
        return sound;
    }

    int Busy()
    {
        int busy = 0;
        for (audio::PannedVoice* handle : system.handles2D)
            busy += handle->Status() != audio::kVoiceDone;
        return busy;
    }

    CurrentScratchFolder folder;
    SilentPolicy policy;
    SoundSystem system;
};

TEST_F(Sound2DTest, PlayIdsAdvanceByTheHandleCount)
{
    auto sound = Made();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(sound->Play(kKeepStoredValue, 0), i + kHandles);
    const int first = sound->Play(kKeepStoredValue, 0);
    EXPECT_EQ(first, 19);
    sound->Stop(3);
    EXPECT_TRUE(sound->IsPlaying(first)) << "3 names no play";
    sound->Stop(first);
    EXPECT_FALSE(sound->IsPlaying(first));
    const int second = sound->Play(kKeepStoredValue, 0);
    EXPECT_EQ(second, 35);
    EXPECT_EQ(sound->FindHandle(second), system.handles2D[3]);
    EXPECT_EQ(sound->FindHandle(first), nullptr);
    sound->Stop(first);
    EXPECT_TRUE(sound->IsPlaying(second)) << "a stale id stops nothing";
    for (int id : {3, 0, kNoPlay, kStoredValueOnly, kKeepStoredValue, kNewChain})
    {
        EXPECT_EQ(sound->FindHandle(id), nullptr) << id;
        EXPECT_FALSE(sound->IsPlaying(id)) << id;
    }
}

TEST_F(Sound2DTest, SoundsOfOneFileShareItsDataUntilTheLastGoes)
{
    const std::string name = "Sound/ArrowSwoosh.wav";
    folder.Write(name, MakeWav(WavLayout{}));
    auto first = Made(name.c_str());
    auto second = Made(name.c_str());
    ASSERT_NE(first->file, nullptr);
    EXPECT_EQ(first->file, second->file);
    EXPECT_EQ(first->file->users, 2);
    EXPECT_EQ(first->rate, 22050);

    // A positional sound of the same file keeps its own.
    Sound3D placed;
    ASSERT_EQ(placed.Create(&system, name.c_str()), 0);
    EXPECT_NE(placed.file, first->file);
    EXPECT_EQ(placed.file->users, 1);
    EXPECT_EQ(first->file->users, 2);

    const int playing = second->Play(kKeepStoredValue, 0);
    first.reset();
    EXPECT_EQ(second->file->users, 1);
    EXPECT_TRUE(second->IsPlaying(playing));
    // Destroy ends the sound's own plays; the next sound of the name reads the file anew.
    second.reset();
    EXPECT_EQ(Busy(), 0);
    auto third = Made(name.c_str());
    EXPECT_EQ(third->file->users, 1);
    EXPECT_EQ(system.sounds.count, 2);
}

// -2000 keeps the stored value of a play argument; -1000 makes a setter change only the
// stored value; a current id changes that play and the stored value.
TEST_F(Sound2DTest, StoredValuesAndTheirSentinels)
{
    auto sound = Made();
    EXPECT_EQ(sound->volume, 100);
    EXPECT_EQ(sound->loopCount, 1);
    EXPECT_EQ(sound->pan, 64);
    const int once = sound->Play(kKeepStoredValue, kKeepStoredValue);
    Advance(2100);
    EXPECT_TRUE(sound->IsPlaying(once));
    Advance(200);
    EXPECT_FALSE(sound->IsPlaying(once));

    const int thrice = sound->Play(80, 3);
    EXPECT_EQ(sound->volume, 80);
    EXPECT_EQ(sound->loopCount, 3);
    Advance(3 * 2205 - 100);
    EXPECT_TRUE(sound->IsPlaying(thrice));
    Advance(200);
    EXPECT_FALSE(sound->IsPlaying(thrice));
    sound->Play(kKeepStoredValue, 1);
    EXPECT_EQ(sound->volume, 80);

    sound->SetVolume(50, kStoredValueOnly);
    sound->SetPan(10, kStoredValueOnly);
    EXPECT_EQ(sound->volume, 50);
    EXPECT_EQ(sound->pan, 10);

    const int endless = sound->Play(kKeepStoredValue, 0);
    sound->SetLoopCount(1, kStoredValueOnly);
    Advance(5 * 2205);
    EXPECT_TRUE(sound->IsPlaying(endless));
    EXPECT_EQ(sound->loopCount, 1);
    sound->SetLoopCount(1, endless);
    Advance(2300);
    EXPECT_FALSE(sound->IsPlaying(endless));

    sound->SetPlaybackRate(44100, kStoredValueOnly);
    const int fast = sound->Play(kKeepStoredValue, kKeepStoredValue);
    Advance(1200);
    EXPECT_FALSE(sound->IsPlaying(fast));
    const int slow = sound->Play(kKeepStoredValue, kKeepStoredValue);
    sound->SetPlaybackRate(11025, slow);
    EXPECT_EQ(sound->rate, 11025);
    Advance(2300);
    EXPECT_TRUE(sound->IsPlaying(slow));
}

TEST_F(Sound2DTest, CuedPlaysFollowOnOneHandleUnderOneId)
{
    auto start = Made("tone.wav");
    auto loop = Made("long.wav");
    const int id = start->Cue(kNewChain);
    ASSERT_EQ(id, kHandles);
    EXPECT_EQ(loop->Cue(id), id);
    EXPECT_EQ(system.cueLists2D[0].count, 2);
    Advance(2100);
    EXPECT_TRUE(start->IsPlaying(id));
    Advance(200);
    // The first has ended; the second plays on the same handle, under the same id.
    EXPECT_TRUE(start->IsPlaying(id));
    EXPECT_TRUE(loop->IsPlaying(id));
    EXPECT_EQ(system.cueLists2D[0].count, 1);
    EXPECT_EQ(Busy(), 1);
    Advance(4300);
    EXPECT_TRUE(start->IsPlaying(id));
    Advance(200);
    EXPECT_FALSE(start->IsPlaying(id));
    EXPECT_EQ(system.cueLists2D[0].count, 0);
    EXPECT_EQ(start->Play(kKeepStoredValue, kKeepStoredValue), id + kHandles) << "the handle is free again";

    // A plain play cannot be extended: cueing on it starts a new chain on another handle.
    const int plain = loop->Play(kKeepStoredValue, kKeepStoredValue);
    const int chain = start->Cue(plain);
    EXPECT_NE(chain, plain);
    EXPECT_EQ(chain % kHandles, 2);
    EXPECT_EQ(system.cueLists2D[plain % kHandles].count, 0);
    EXPECT_EQ(system.cueLists2D[2].count, 1);
    // An id that ended starts one too; ids below the handle count are refused.
    Advance(5000);
    EXPECT_EQ(start->Cue(chain) % kHandles, 0);
    for (int id2 : {5, 0, kNoPlay, kStoredValueOnly})
        EXPECT_EQ(start->Cue(id2), kNoPlay) << id2;
}

TEST_F(Sound2DTest, APlayWithEveryHandleBusyFails)
{
    auto sound = Made();
    for (int i = 0; i < kHandles; ++i)
        ASSERT_EQ(sound->Play(kKeepStoredValue, 0), i + kHandles);
    EXPECT_EQ(sound->Play(kKeepStoredValue, 0), kNoPlay);
    ASSERT_NE(sound->lastError, nullptr);
    EXPECT_STREQ(sound->lastError, "ERROR: Sound2D::Play - No sample handles available");
    EXPECT_NE(ReadText("sound.log").find("ERROR: Sound2D::Play - No sample handles available\n"), std::string::npos);
    EXPECT_EQ(sound->Cue(kNewChain), kNoPlay);
}

// Stop ends a chain with what was queued in it, so its handle can play again.
TEST_F(Sound2DTest, StopEndsTheWholeChain)
{
    auto start = Made("tone.wav");
    auto loop = Made("long.wav");
    const int id = start->Cue(kNewChain);
    loop->Cue(id);
    loop->Stop(id);
    EXPECT_FALSE(start->IsPlaying(id));
    EXPECT_EQ(system.cueLists2D[0].count, 0);
    Advance(10000);
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(start->Play(kKeepStoredValue, kKeepStoredValue), id + kHandles);
}

// A sound that goes takes its queued plays along, so none plays from a file already freed.
TEST_F(Sound2DTest, DestroyDropsTheSoundsQueuedPlays)
{
    auto start = Made("tone.wav");
    auto loop = Made("long.wav");
    const int queued = start->Cue(kNewChain);
    loop->Cue(queued);
    loop.reset();
    EXPECT_EQ(system.cueLists2D[0].count, 1);
    EXPECT_TRUE(start->IsPlaying(queued));
    Advance(2300);
    EXPECT_FALSE(start->IsPlaying(queued));

    // Its play was the one sounding: the chain goes on with what is queued behind it.
    auto second = Made("long.wav");
    auto third = Made("long.wav");
    const int playing = start->Cue(kNewChain);
    second->Cue(playing);
    third->Cue(playing);
    Advance(2300);
    ASSERT_EQ(system.cueLists2D[playing % kHandles].count, 2);
    second.reset();
    EXPECT_EQ(system.cueLists2D[playing % kHandles].count, 1);
    EXPECT_TRUE(third->IsPlaying(playing));
    Advance(4300);
    EXPECT_TRUE(third->IsPlaying(playing)) << "the third started anew when the second went";
    Advance(300);
    EXPECT_FALSE(third->IsPlaying(playing));

    // The sound that started a chain ends it.
    const int started = start->Cue(kNewChain);
    third->Cue(started);
    start.reset();
    EXPECT_FALSE(third->IsPlaying(started));
    EXPECT_EQ(system.cueLists2D[started % kHandles].count, 0);
    Advance(10000);
    EXPECT_EQ(Busy(), 0);
}

TEST_F(Sound2DTest, StopAllEndsSamplesWithTheirChainsAndPausesStreams)
{
    folder.Write("music.mp3", MakeWav(WavLayout{}));
    auto start = Made("tone.wav");
    auto loop = Made("long.wav");
    const int chain = start->Cue(kNewChain);
    loop->Cue(chain);
    const int plain = loop->Play(kKeepStoredValue, 0);
    Sound3D placed;
    ASSERT_EQ(placed.Create(&system, "tone.wav"), 0);
    const int positional = placed.Play(kKeepStoredValue, 0);
    ASSERT_TRUE(placed.IsPlaying(positional));
    SoundStream music;
    ASSERT_EQ(music.Create(&system, "music.mp3"), 0);
    music.SetLoopCount(0);
    music.Start();
    ASSERT_EQ(music.stream->Status(), audio::kVoicePlaying);

    system.StopAll();
    EXPECT_FALSE(start->IsPlaying(chain));
    EXPECT_FALSE(loop->IsPlaying(plain));
    EXPECT_FALSE(placed.IsPlaying(positional));
    EXPECT_EQ(Busy(), 0);
    for (int i = 0; i < kHandles; ++i)
        EXPECT_EQ(system.cueLists2D[i].count, 0) << i;
    EXPECT_EQ(music.stream->Status(), audio::kVoiceStopped);
    Advance(10000);
    EXPECT_EQ(music.stream->Status(), audio::kVoiceStopped);
    EXPECT_EQ(start->Play(kKeepStoredValue, kKeepStoredValue) % kHandles, 0);
}

TEST_F(Sound2DTest, AStreamPlaysFromDiskAndFailsWithTheLayersText)
{
    const size_t listed = static_cast<size_t>(system.sounds.count);
    SoundStream missing;
    EXPECT_EQ(missing.Create(&system, "Sound/none.mp3"), -1);
    ASSERT_NE(missing.lastError, nullptr);
    EXPECT_EQ(std::string(missing.lastError).rfind("ERROR: SoundStream::Create - ", 0), 0u) << missing.lastError;
    EXPECT_NE(ReadText("sound.log").find(missing.lastError), std::string::npos);
    EXPECT_EQ(static_cast<size_t>(system.sounds.count), listed);
    missing.SetVolume(100);
    missing.SetLoopCount(0);
    missing.Start();
    missing.Pause();

    // A wave file under an MPEG name plays: streams are told by content.
    folder.Write("Sound/menu.mp3", MakeWav(WavLayout{}));
    SoundStream music;
    ASSERT_EQ(music.Create(&system, "Sound/menu.mp3"), 0);
    EXPECT_EQ(music.type, 2);
    EXPECT_EQ(system.sounds.head->item, &music);
    music.SetVolume(60);
    music.SetLoopCount(0);
    music.Start();
    Advance(5 * 2205);
    EXPECT_EQ(music.stream->Status(), audio::kVoicePlaying) << "0 repeats it";
    music.Pause();
    EXPECT_EQ(music.stream->Status(), audio::kVoiceStopped);
    music.Destroy();
    EXPECT_EQ(music.stream, nullptr);
    EXPECT_EQ(static_cast<size_t>(system.sounds.count), listed);
}

TEST(Sound2D, DisabledSystemPlaysNothing)
{
    CurrentScratchFolder folder;
    folder.Write("tone.wav", MakeWav(WavLayout{}));
    SoundSystem system;
    ASSERT_EQ(system.Create(0, kHandles, 22050, ".\\Miles"), 0);
    Sound2D sound;
    EXPECT_EQ(sound.Create(&system, "tone.wav"), 0);
    EXPECT_EQ(Sound::soundSystem, &system);
    EXPECT_EQ(sound.file, nullptr);
    EXPECT_EQ(sound.Play(kKeepStoredValue, kKeepStoredValue), kNoPlay);
    EXPECT_EQ(sound.Cue(kNewChain), kNoPlay);
    EXPECT_FALSE(sound.IsPlaying(kHandles));
    sound.SetVolume(10, kStoredValueOnly);
    EXPECT_EQ(sound.volume, 100);
    SoundStream music;
    EXPECT_EQ(music.Create(&system, "tone.wav"), 0);
    EXPECT_EQ(music.stream, nullptr);
    music.Start();
    system.StopAll();
    EXPECT_EQ(system.sounds.count, 0);
}
} // namespace
