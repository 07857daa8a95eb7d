/*
 * Synthesizes scenery, click and music sounds from noise, chirps, bells and plucked notes. A
 * recipe starts from Silence, mixes its layers into one float buffer and shapes the whole.
 * SoftEnds comes after all mixing, since a later layer would bring back a hard edge; Click goes
 * without it. ToPcm then turns the buffer into 16-bit samples, and WavFile wraps such samples as a
 * file at kDemoSoundRate.
 */
#include "DemoSounds.h"

#include "DemoRandom.h"
#include "core/BinaryWriter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265f;

std::vector<float> Silence(float seconds)
{
    return std::vector<float>(static_cast<size_t>(seconds * kDemoSoundRate), 0.0f);
}

float Time(size_t i)
{
    return static_cast<float>(i) / kDemoSoundRate;
}

//! Noise through a one-pole low-pass filter: smaller smoothing is darker.
void AddNoise(std::vector<float>& out, float level, float smoothing, uint32_t seed)
{
    DemoRandom random(seed);
    float state = 0;
    for (float& s : out)
    {
        // Moves part of the way to each new random value: 1 would pass the noise unchanged, while
        // 0.01 leaves a slow rumble that is also much quieter, so dark noise needs a higher level.
        state += (random.Range(-1, 1) - state) * smoothing;
        s += state * level;
    }
}

//! A tone at time start whose pitch glides from f0 to f1 and whose loudness rises fast and
//! dies away over length seconds.
void AddChirp(std::vector<float>& out, float start, float length, float f0, float f1, float level)
{
    const size_t first = static_cast<size_t>(start * kDemoSoundRate);
    const size_t count = static_cast<size_t>(length * kDemoSoundRate);
    float phase = 0;
    // A chirp that runs past the end of the buffer is cut off; the buffer does not grow.
    for (size_t i = 0; i < count && first + i < out.size(); ++i)
    {
        const float t = Time(i) / length;
        // Summing the phase keeps the wave unbroken while the pitch moves; t is the part of the
        // chirp gone by, not seconds.
        phase += 2 * kPi * (f0 + (f1 - f0) * t) / kDemoSoundRate;
        const float envelope = std::min(1.0f, t * 20.0f) * (1.0f - t);
        out[first + i] += std::sin(phase) * envelope * level;
    }
}

//! A struck bell: a few partials dying away.
void AddBell(std::vector<float>& out, float start, float pitch, float level)
{
    const size_t first = static_cast<size_t>(start * kDemoSoundRate);
    // Ratios that are not whole numbers give the metallic ring. Higher partials are weaker and die
    // sooner: strengths 1, 1/2 and 1/3, decay rates 1.5, 3.5 and 5.5 per second.
    const float partials[] = {1.0f, 2.76f, 5.4f};
    for (size_t i = first; i < out.size(); ++i)
    {
        const float t = Time(i - first);
        float s = 0;
        for (size_t p = 0; p < std::size(partials); ++p)
            s += std::sin(2 * kPi * pitch * partials[p] * t) * std::exp(-t * (1.5f + 2.0f * p)) / (1.0f + p);
        out[i] += s * level;
    }
}

//! Fades the first and last 20 ms so a looping sound does not click.
void SoftEnds(std::vector<float>& out)
{
    // Half the length at most, so the two ramps cannot overlap in a short sound; an empty buffer
    // gives 0 and is left alone.
    const size_t fade = std::min(out.size() / 2, static_cast<size_t>(kDemoSoundRate / 50));
    for (size_t i = 0; i < fade; ++i)
    {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
}

std::vector<int16_t> ToPcm(const std::vector<float>& in)
{
    std::vector<int16_t> out(in.size());
    // Layers may add up past 1. Clamping flattens such peaks, which would otherwise not fit 16
    // bits: 1.4 becomes 32000, -0.5 becomes -16000.
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(in[i], -1.0f, 1.0f) * 32000.0f));
    return out;
}

std::vector<float> Fire()
{
    std::vector<float> s = Silence(2.0f);
    AddNoise(s, 0.25f, 0.05f, 51);
    DemoRandom random(52);
    for (int pop = 0; pop < 30; ++pop)
    {
        // The latest start is 401 samples before the end and a pop is 300 long, so it stays in the
        // buffer; the margin must not drop below the pop's length.
        const size_t at = static_cast<size_t>(random.Below(static_cast<int>(s.size()) - 400));
        const float level = random.Range(0.2f, 0.6f);
        for (size_t i = 0; i < 300; ++i)
            s[at + i] += random.Range(-1, 1) * level * std::exp(-static_cast<float>(i) / 60.0f);
    }
    SoftEnds(s);
    return s;
}

std::vector<float> Stream()
{
    std::vector<float> s = Silence(3.0f);
    AddNoise(s, 0.5f, 0.3f, 61);
    AddNoise(s, 0.3f, 0.02f, 62);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= 0.8f + 0.2f * std::sin(2 * kPi * Time(i) * 1.3f);
    SoftEnds(s);
    return s;
}

std::vector<float> Birds()
{
    std::vector<float> s = Silence(1.6f);
    DemoRandom random(71);
    for (int chirp = 0; chirp < 7; ++chirp)
    {
        const float f = random.Range(2500, 4200);
        AddChirp(s, 0.05f + 0.2f * static_cast<float>(chirp), random.Range(0.06f, 0.12f), f,
                 f * random.Range(1.1f, 1.5f), 0.4f);
    }
    SoftEnds(s);
    return s;
}

std::vector<float> Crickets()
{
    std::vector<float> s = Silence(2.0f);
    for (int pulse = 0; pulse < 16; ++pulse)
        AddChirp(s, 0.12f * static_cast<float>(pulse), 0.05f, 4500, 4450, 0.3f);
    SoftEnds(s);
    return s;
}

std::vector<float> Owl()
{
    std::vector<float> s = Silence(1.6f);
    AddChirp(s, 0.1f, 0.35f, 420, 380, 0.6f);
    AddChirp(s, 0.7f, 0.25f, 400, 370, 0.5f);
    AddChirp(s, 1.05f, 0.4f, 410, 360, 0.6f);
    SoftEnds(s);
    return s;
}

std::vector<float> Wind()
{
    std::vector<float> s = Silence(3.0f);
    AddNoise(s, 0.6f, 0.01f, 81);
    // One whole cycle over the 3 s buffer, so the swell is at the same level where the loop joins;
    // a new length needs a new divisor.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= 0.6f + 0.4f * std::sin(2 * kPi * Time(i) / 3.0f);
    SoftEnds(s);
    return s;
}

std::vector<float> Splash()
{
    std::vector<float> s = Silence(0.8f);
    AddNoise(s, 0.7f, 0.4f, 91);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= std::exp(-Time(i) * 6.0f);
    SoftEnds(s);
    return s;
}

std::vector<float> Chimes()
{
    std::vector<float> s = Silence(2.5f);
    AddBell(s, 0.0f, 880, 0.25f);
    AddBell(s, 0.35f, 1175, 0.2f);
    AddBell(s, 0.8f, 988, 0.2f);
    AddBell(s, 1.4f, 1319, 0.15f);
    SoftEnds(s);
    return s;
}
std::vector<float> Click()
{
    std::vector<float> s = Silence(0.04f);
    AddNoise(s, 0.5f, 0.6f, 101);
    // Down to about 0.8 percent after 40 ms. The 20 ms ramps of SoftEnds would cover the whole
    // click and blunt its attack.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (s[i] + 0.5f * std::sin(2 * kPi * 2000 * Time(i))) * std::exp(-Time(i) * 120.0f);
    return s;
}

//! A tune of plucked notes (frequencies in Hz, each beat seconds long) that ends where it
//! began, so that it loops without a click.
std::vector<float> Tune(const std::vector<float>& notes, float beat)
{
    std::vector<float> s = Silence(beat * static_cast<float>(notes.size()));
    for (size_t n = 0; n < notes.size(); ++n)
    {
        const size_t first = static_cast<size_t>(beat * static_cast<float>(n) * kDemoSoundRate);
        // A note rings on to the end of the tune beneath the later ones. At half a second per beat
        // it has fallen to 22 percent when the next begins.
        for (size_t i = first; i < s.size(); ++i)
        {
            const float t = Time(i - first);
            s[i] += (std::sin(2 * kPi * notes[n] * t) + 0.3f * std::sin(4 * kPi * notes[n] * t)) * std::exp(-t * 3.0f) *
                    0.25f;
        }
    }
    SoftEnds(s);
    return s;
}
} // namespace

std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    BinaryWriter out;
    out.Bytes("RIFF", 4);
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk and 8 for the data
    // chunk's header make 36. Three samples give 6 data bytes, 42 here and a file of 50 bytes.
    out.U32(36 + dataBytes);
    out.Bytes("WAVE", 4);
    out.Bytes("fmt ", 4);
    out.U32(16);
    out.U16(1); // PCM
    out.U16(1); // mono: positional sounds need one channel
    out.U32(kDemoSoundRate);
    out.U32(kDemoSoundRate * 2);
    out.U16(2);
    out.U16(16);
    out.Bytes("data", 4);
    out.U32(dataBytes);
    for (int16_t sample : samples)
        out.I16(sample);
    return out.Data();
}

std::vector<DemoSound> DemoSounds()
{
    return {
        {"fire.wav", ToPcm(Fire())},         {"stream.wav", ToPcm(Stream())}, {"birds.wav", ToPcm(Birds())},
        {"crickets.wav", ToPcm(Crickets())}, {"owl.wav", ToPcm(Owl())},       {"wind.wav", ToPcm(Wind())},
        {"splash.wav", ToPcm(Splash())},     {"chimes.wav", ToPcm(Chimes())},
    };
}

// The entries named .mp3 get the same plain samples as the click; nothing is encoded here.
std::vector<DemoSound> GameSounds()
{
    return {
        {"click.wav", ToPcm(Click())},
        {"menu1.mp3", ToPcm(Tune({262, 330, 392, 523, 392, 330, 294, 349}, 0.5f))},
        {"menu2.mp3", ToPcm(Tune({220, 262, 330, 440, 330, 262, 247, 294}, 0.5f))},
        {"troom.mp3", ToPcm(Tune({196, 247, 294, 247, 220, 262, 330, 262}, 0.6f))},
    };
}
