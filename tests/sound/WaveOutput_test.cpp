// Plays positioned sounds through OpenAL Soft's wave-file writer and reads back what
// reached the two channels. The writer is chosen through the environment before the
// mixer first starts, so this file is a program of its own, and its tests share the one
// file the writer was given.
#include "SoundFixtures.h"

#include "platform/audio/WavReader.h"
#include "sound/Sound3D.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace
{

struct ChannelEnergy
{
    double left = 0.0;
    double right = 0.0;
    int peakLeft = 0; // largest sample, in 16-bit units
    int peakRight = 0;
};

ChannelEnergy Energy(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::string text = ReadText(path);
    bytes.assign(text.begin(), text.end());
    audio::PcmData pcm;
    std::string error;
    EXPECT_TRUE(audio::ReadWav(bytes.data(), bytes.size(), pcm, error)) << error;
    EXPECT_EQ(pcm.channels, 2);
    ChannelEnergy energy;
    for (size_t i = 0; i + 1 < pcm.samples.size(); i += 2)
    {
        const int left = pcm.samples[i], right = pcm.samples[i + 1];
        energy.left += static_cast<double>(left) * left;
        energy.right += static_cast<double>(right) * right;
        energy.peakLeft = std::max(energy.peakLeft, std::abs(left));
        energy.peakRight = std::max(energy.peakRight, std::abs(right));
    }
    return energy;
}

class WaveOutput : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<CurrentScratchFolder>();
        mix = (folder->Path() / "mix.wav").string();
        std::string conf = folder->WriteText("alsoft.conf", "[general]\ndrivers=wave\n[wave]\nfile=" + mix + "\n");
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        WavLayout layout;
        layout.frames = 6615;
        folder->Write("tone.wav", MakeWav(layout));
    }
    static void TearDownTestSuite() { folder.reset(); }

protected:
    //! Plays the tone once through the provider, placed by place, with the listener at the
    //! origin looking along z facingZ; false when this machine has no such provider.
    bool PlayOnce(int provider, float facingZ, int volume, const std::function<void(Sound3D&)>& place,
                  std::string* name, ChannelEnergy* heard)
    {
        {
            SoundSystem system;
            EXPECT_EQ(system.Create(1, 4, 22050, ".\\Miles"), 0) << system.lastError;
            EXPECT_NE(std::string(ReadText("sound.log")).find("Wave File Writer"), std::string::npos)
                << ReadText("sound.log");
            system.Init3D();
            if (provider >= system.providerCount)
                return false; // no HRTF data on this machine
            EXPECT_EQ(system.Open3DProvider(provider), 0) << system.lastError;
            const char* text = "";
            system.Get3DProviderAttribute(provider, "Name", &text);
            *name = text;
            system.SetListenerPosition(0.0f, 0.0f, 0.0f);
            system.SetListenerOrientation(0.0f, 0.0f, facingZ, 0.0f, 1.0f, 0.0f);
            Sound3D sound;
            EXPECT_EQ(sound.Create(&system, "tone.wav"), 0);
            place(sound);
            int id = sound.Play(volume, 1);
            EXPECT_GE(id, 0);
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (sound.IsPlaying(id) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(sound.IsPlaying(id), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Closing the system closed the output, which completes the file.
        *heard = Energy(mix);
        return true;
    }

    static std::unique_ptr<CurrentScratchFolder> folder;
    static std::string mix;
};

std::unique_ptr<CurrentScratchFolder> WaveOutput::folder;
std::string WaveOutput::mix;

TEST_F(WaveOutput, PlacedSoundIsLouderOnTheListenersSide)
{
    struct Case
    {
        int provider;
        float x;       // the sound's place on the engine's x axis
        float facingZ; // the listener looks along +z or -z
        bool right;    // louder on the right
    };
    const Case cases[] = {
        {0, 2.0f, 1.0f, true},   {0, -2.0f, 1.0f, false}, {0, 2.0f, -1.0f, false}, {1, 2.0f, 1.0f, true},
        {1, -2.0f, 1.0f, false}, {1, 2.0f, -1.0f, false}, {2, 2.0f, 1.0f, true},   {2, -2.0f, 1.0f, false},
    };
    for (const Case& c : cases)
    {
        std::string name;
        ChannelEnergy energy;
        auto place = [&c](Sound3D& sound)
        {
            sound.SetDistances(100.0f, 1.0f, kStoredValueOnly);
            sound.SetPosition(c.x, 0.0f, 0.0f, kStoredValueOnly);
        };
        if (!PlayOnce(c.provider, c.facingZ, 127, place, &name, &energy))
            continue;
        std::string what = name + " x=" + std::to_string(c.x) + " facing z=" + std::to_string(c.facingZ);
        EXPECT_GT(energy.left + energy.right, 0.0) << what;
        if (c.right)
            EXPECT_GT(energy.right, 2.0 * energy.left) << what;
        else
            EXPECT_GT(energy.left, 2.0 * energy.right) << what;
    }
}

// An absolute level, not only one side against the other: a voice beside the listener is
// heard on that side alone, at the tone's amplitude (0.5 of full scale, 16384) times
// volume / 127, and times minimum / distance beyond its minimum distance.
TEST_F(WaveOutput, PositionalVoiceIsHeardAtTheLevelItsVolumeGives)
{
    struct Case
    {
        int provider; // the two that pan; HRTF filters the sound as well
        int volume;
        float distance; // to the listener's right; the minimum distance is 2
        int expectedPeak;
    };
    const Case cases[] = {
        {0, 64, 2.0f, 8257},  // 16384 * 64 / 127
        {0, 100, 4.0f, 6450}, // 16384 * 100 / 127 / 2
        {1, 64, 2.0f, 8257},
        {1, 100, 4.0f, 6450},
    };
    for (const Case& c : cases)
    {
        std::string name;
        ChannelEnergy heard;
        auto place = [&c](Sound3D& sound)
        {
            sound.SetDistances(100.0f, 2.0f, kStoredValueOnly);
            sound.SetPosition(c.distance, 0.0f, 0.0f, kStoredValueOnly);
        };
        ASSERT_TRUE(PlayOnce(c.provider, 1.0f, c.volume, place, &name, &heard));
        SCOPED_TRACE(name + " volume " + std::to_string(c.volume) + " at " + std::to_string(c.distance));
        EXPECT_NEAR(heard.peakRight, c.expectedPeak, c.expectedPeak / 100);
        EXPECT_LE(heard.peakLeft, c.expectedPeak / 100);
    }
}

} // namespace
