// Plays positioned sounds through OpenAL Soft's wave-file writer and reads back what
// reached the two channels. The writer is chosen through the environment before the
// mixer first starts, so this file is a program of its own.
#include "SoundFixtures.h"

#include "platform/audio/WavReader.h"
#include "sound/Sound3D.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{

struct ChannelEnergy
{
    double left = 0.0;
    double right = 0.0;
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
        energy.left += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
        energy.right += static_cast<double>(pcm.samples[i + 1]) * pcm.samples[i + 1];
    }
    return energy;
}

TEST(WaveOutput, PlacedSoundIsLouderOnTheListenersSide)
{
    ScratchFolder folder;
    std::string mix = (folder.Path() / "mix.wav").string();
    std::string conf = folder.WriteText("alsoft.conf", "[general]\ndrivers=wave\n[wave]\nfile=" + mix + "\n");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    WavLayout layout;
    layout.frames = 6615;
    folder.Write("tone.wav", MakeWav(layout));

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
        {
            SoundSystem system;
            ASSERT_EQ(system.Create(1, 4, 22050, ".\\Miles"), 0) << system.lastError;
            ASSERT_NE(std::string(ReadText("sound.log")).find("Wave File Writer"), std::string::npos)
                << ReadText("sound.log");
            system.Init3D();
            if (c.provider >= system.providerCount)
                continue; // no HRTF data on this machine
            ASSERT_EQ(system.Open3DProvider(c.provider), 0) << system.lastError;
            const char* provider = "";
            system.Get3DProviderAttribute(c.provider, "Name", &provider);
            name = provider;
            system.SetListenerPosition(0.0f, 0.0f, 0.0f);
            system.SetListenerOrientation(0.0f, 0.0f, c.facingZ, 0.0f, 1.0f, 0.0f);
            Sound3D sound;
            ASSERT_EQ(sound.Create(&system, "tone.wav"), 0);
            sound.SetDistances(100.0f, 1.0f, kStoredValueOnly);
            sound.SetPosition(c.x, 0.0f, 0.0f, kStoredValueOnly);
            int id = sound.Play(127, 1);
            ASSERT_GE(id, 0);
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (sound.IsPlaying(id) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(sound.IsPlaying(id), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Closing the system closed the output, which completes the file.
        ChannelEnergy energy = Energy(mix);
        std::string what = name + " x=" + std::to_string(c.x) + " facing z=" + std::to_string(c.facingZ);
        EXPECT_GT(energy.left + energy.right, 0.0) << what;
        if (c.right)
            EXPECT_GT(energy.right, 2.0 * energy.left) << what;
        else
            EXPECT_GT(energy.left, 2.0 * energy.right) << what;
    }
}

} // namespace
