/*
 * Draws the radio's panel and button pictures pixel by pixel, synthesizes the helicopter and
 * forecast sounds and saves the helicopter's model. The picture and sound functions only return
 * paths with contents; WriteDemoHelicopter alone goes to the disk. Panel and buttons take their
 * sizes from the constants in the header, so the pictures match the layout given there.
 */
#include "DemoRadio.h"

#include "DemoSounds.h"
#include "tools/morph/MorphShapes.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
constexpr uint32_t kMagenta = 0xFFFF00FF;
// WavFile stamps kDemoSoundRate on the samples made at this rate, so the two must be equal for
// pitch and length to come out as computed here.
constexpr int kRate = 22050;

//! A dark handset with rounded corners and a grille; magenta around it.
Picture Panel()
{
    Picture panel(kDemoRadioWidth, kDemoRadioHeight, kMagenta);
    panel.Fill(
        [](float u, float v)
        {
            const float x = u * kDemoRadioWidth, y = v * kDemoRadioHeight;
            // Distance from an inner rectangle, 0 inside it. What lies more than 8 pixels away is
            // cut off, which rounds the corners with that radius.
            const float dx = std::fmax(std::fmax(14.0f - x, x - (kDemoRadioWidth - 14.0f)), 0.0f);
            const float dy = std::fmax(std::fmax(14.0f - y, y - (kDemoRadioHeight - 6.0f)), 0.0f);
            if (x < 6 || x > kDemoRadioWidth - 6 || dx * dx + dy * dy > 64.0f)
                return kMagenta;
            if (x > 124 && x < 146 && y > 60 && y < 120 && static_cast<int>(y) % 6 < 3)
                return 0xFF1A1A1Au;
            return 0xFF3A4038u;
        });
    return panel;
}

//! A framed button of the colour with its mark: a sun for the weather, a cross for the
//! rescue, an X for close.
Picture Button(int width, int height, uint32_t colour, char mark)
{
    Picture button(width, height, colour);
    button.Fill(
        [=](float u, float v)
        {
            if (u < 0.04f || u > 0.96f || v < 0.08f || v > 0.92f)
                return 0xFF101010u;
            // Both coordinates are in button heights, so the sun stays round and the marks keep
            // their shape on wide buttons.
            const float x = (u - 0.5f) * static_cast<float>(width) / static_cast<float>(height), y = v - 0.5f;
            bool inMark = false;
            if (mark == 's')
                inMark = x * x + y * y < 0.06f;
            else if (mark == '+')
                inMark = (std::fabs(x) < 0.08f && std::fabs(y) < 0.32f) || (std::fabs(y) < 0.08f && std::fabs(x) < 0.32f);
            else
                inMark = std::fabs(std::fabs(x) - std::fabs(y)) < 0.07f && std::fabs(y) < 0.3f;
            return inMark ? 0xFFF0F0E0u : colour;
        });
    return button;
}

//! Darker for the pressed look, lighter for the hover look.
uint32_t Shade(uint32_t colour, float factor)
{
    // Alpha is always full. The cap keeps a channel from spilling into the next: 0x3070C0 at 1.35
    // gives 64, 151 and 255, the last one down from 259.
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0})
    {
        const float channel = std::fmin(static_cast<float>((colour >> shift) & 0xFF) * factor, 255.0f);
        out |= static_cast<uint32_t>(channel) << shift;
    }
    return out;
}

//! Rotor blades chopping the air: noise pulsed 14 times a second, one second long so that
//! it loops without a seam.
std::vector<int16_t> Copter()
{
    std::vector<int16_t> samples(kRate);
    uint32_t noise = 12345u;
    float smoothed = 0.0f;
    for (int i = 0; i < kRate; ++i)
    {
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
        smoothed += 0.08f * (white - smoothed);
        // Fourteen whole pulses of 1575 samples fill the buffer. Each starts at full level and
        // sinks to about 0.25 percent, so the loop wraps just where a new chop would start anyway.
        const double phase = std::fmod(static_cast<double>(i) * 14.0 / kRate, 1.0);
        const double pulse = std::exp(-6.0 * phase);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(26000.0 * pulse * smoothed);
    }
    return samples;
}

//! A forecast jingle: n rising beeps, so each of the four can be told apart.
std::vector<int16_t> Forecast(int n)
{
    // Each beep takes 0.2 s and is followed by 0.1 s of silence; n = 3 gives 19845 samples with
    // beeps at 440, 550 and 660 Hz.
    const int beep = kRate / 5, gap = kRate / 10;
    std::vector<int16_t> samples(static_cast<size_t>(n * (beep + gap)), 0);
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < beep; ++i)
        {
            const double t = static_cast<double>(i) / kRate;
            const double envelope = std::sin(M_PI * i / beep);
            samples[static_cast<size_t>(k * (beep + gap) + i)] =
                static_cast<int16_t>(9000.0 * envelope * std::sin(2.0 * M_PI * (440.0 + 110.0 * k) * t));
        }
    return samples;
}
} // namespace

std::vector<NamedPicture> DemoRadioPictures()
{
    std::vector<NamedPicture> pictures;
    pictures.push_back({"GameData/Items/Radio/radio.tga", false, Panel()});
    const struct
    {
        const char* name;
        const int* place;
        uint32_t colour;
        char mark;
    } buttons[] = {{"weather", kDemoWeatherButton, 0xFF3070C0, 's'},
                   {"rescue", kDemoRescueButton, 0xFFC03030, '+'},
                   {"close", kDemoCloseButton, 0xFF707070, 'x'}};
    // Nine files: weather.tga, weatherd.tga, weathero.tga and so on. Only the face colour is
    // shaded; frame and mark keep theirs.
    for (const auto& button : buttons)
        for (const auto& [look, factor] : {std::pair{"", 1.0f}, std::pair{"d", 0.6f}, std::pair{"o", 1.35f}})
            pictures.push_back({std::string("GameData/Items/Radio/") + button.name + look + ".tga", false,
                                Button(button.place[2], button.place[3], Shade(button.colour, factor), button.mark)});
    return pictures;
}

std::vector<DemoAnimalFile> DemoRadioSounds()
{
    std::vector<DemoAnimalFile> files = {{"Sound/copter.wav", WavFile(Copter())}};
    for (int n = 1; n <= 4; ++n)
        files.push_back({"Sound/Weather/w_" + std::to_string(n) + ".wav", WavFile(Forecast(n))});
    return files;
}

bool WriteDemoHelicopter(const std::filesystem::path& root)
{
    const std::filesystem::path folder = root / "GameData" / "Items" / "Radio";
    std::error_code error;
    // With an error code a failure does not throw, and a folder already there is no error; the
    // result comes from Save alone.
    std::filesystem::create_directories(folder, error);
    return Helicopter(6).File().Save((folder / "hc.qmf").string());
}
