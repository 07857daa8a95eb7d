#pragma once

#include <cstdint>
#include <string>
#include <vector>

//! Sample rate of every demo sound: the rate the sound system opens its output at.
constexpr int kDemoSoundRate = 22050;

//! The bytes of a WAV file holding 16-bit mono PCM samples at kDemoSoundRate.
std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples);

//! A demo sound: its file name in the sound folder and its samples.
struct DemoSound
{
    std::string name;
    std::vector<int16_t> samples;
};

//! The demo's sounds, made from noise and tones: a camp fire, a stream, birds, crickets,
//! an owl, wind, a splash and wind chimes.
std::vector<DemoSound> DemoSounds();

//! The game's own sounds in its sound folder: the interface click and the three menu tunes.
//! The tunes are RIFF WAVE files under the ".mp3" names the game opens (streams are told by
//! their content).
std::vector<DemoSound> GameSounds();
