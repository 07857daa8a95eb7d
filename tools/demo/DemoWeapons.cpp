#include "DemoWeapons.h"

#include "DemoHunt.h"
#include "DemoRandom.h"
#include "DemoSounds.h"
#include "ParticleFileWriter.h"
#include "tools/anim/CharacterFamilies.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

std::vector<int16_t> DemoClick(double pitch, double seconds, uint32_t seed)
{
    const int count = static_cast<int>(kDemoSoundRate * seconds);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 16) / 32768.0 - 1.0;
        const double decay = std::exp(-30.0 * i / kDemoSoundRate);
        const double tone = std::sin(2.0 * M_PI * pitch * i / kDemoSoundRate);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(12000.0 * decay * (0.5 * tone + 0.5 * noise));
    }
    return samples;
}

namespace
{
//! A gun's report (dark noise) or a working of its action (bright noise), loud and slowly
//! falling so that it stands over the hunt's ambient sounds for most of its length. The two
//! kinds share no band and draw from the engine's generator with seeds far apart, so neither
//! resembles the other when the mix is searched for one of them.
std::vector<int16_t> WeaponNoise(double seconds, double fall, bool bright, uint32_t seed)
{
    const size_t count = static_cast<size_t>(kDemoSoundRate * seconds);
    DemoRandom random(seed);
    std::vector<double> noise(count);
    double low = 0.0, energy = 0.0;
    for (double& sample : noise)
    {
        const double raw = random.Range(-1.0f, 1.0f);
        low += (raw - low) * 0.2;
        sample = bright ? raw - low : low;
        energy += sample * sample;
    }
    // A third of full scale on average before the fall; the rare peaks past it are clipped.
    const double gain = count > 0 && energy > 0.0 ? 11000.0 / std::sqrt(energy / static_cast<double>(count)) : 0.0;
    const size_t fade = static_cast<size_t>(kDemoSoundRate / 100);
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / kDemoSoundRate;
        const double end = std::min(1.0, static_cast<double>(count - i) / static_cast<double>(fade));
        samples[i] = static_cast<int16_t>(std::clamp(gain * noise[i] * std::exp(-fall * t) * end, -32767.0, 32767.0));
    }
    return samples;
}

ParticleFileSettings GunSmoke(float grey)
{
    ParticleFileSettings smoke;
    smoke.texture = "gunsmoke.tga";
    smoke.emissionRate = 60;
    smoke.floor = false;
    smoke.gravityStart = smoke.gravityEnd = -0.05f;
    smoke.sizeStart = 0.5f;
    smoke.sizeEnd = 3;
    smoke.alphaStart = 0.5f;
    smoke.alphaEnd = 0;
    smoke.colourStart[0] = smoke.colourStart[1] = smoke.colourStart[2] = grey;
    smoke.colourEnd[0] = smoke.colourEnd[1] = smoke.colourEnd[2] = grey + 0.2f;
    smoke.speed = 3;
    smoke.speedVariance = 1;
    smoke.life = 1.5f;
    smoke.lifeVariance = 0.3f;
    smoke.spread = 20;
    smoke.maximumParticles = 30;
    smoke.repeat = false;
    smoke.alphaBlend = true;
    return smoke;
}
} // namespace

std::vector<DemoAnimalFile> DemoWeaponFiles()
{
    std::vector<DemoAnimalFile> files;
    const Character hands = HandsWithGunCharacter();
    const std::vector<uint8_t> model = WriteCharacter(hands);
    std::vector<std::vector<uint8_t>> clips;
    for (size_t i = 0; i < std::size(kDemoWeaponClips); ++i)
        clips.push_back(WriteCharacter(AnimationOnly(hands, HandsClip(kDemoWeaponClips[i], kDemoWeaponClipSeconds[i]))));
    // The model sits a little below and right of the eye (3.4 above the hunter's centre); the
    // muzzle flash at the barrel's tip, 12 model units ahead of the hands.
    const std::string speeds = "/ animation speeds and where the model and the flash sit\r\n"
                               "Idle1 1.0\r\nFireShot1 1.0\r\nX 0.3\r\nY 3\r\nZ 1.5\r\n"
                               "FlashX 0.8\r\nFlashY -1.3\r\nFlashZ 12\r\n";
    uint32_t seed = 7001;
    for (const std::string& gun : DemoGunFolders())
    {
        for (const char* kind : {"Scope/", "NoScope/"})
        {
            const std::string folder = "GameData/Items/" + gun + "/" + kind;
            files.push_back({folder + "Base.glb", model});
            for (size_t i = 0; i < clips.size(); ++i)
                files.push_back({folder + kDemoWeaponClips[i] + ".glb", clips[i]});
            files.push_back({folder + "Speeds.txt", Bytes(speeds)});
        }
        files.push_back({"Sound/" + gun + "Fire.wav", WavFile(WeaponNoise(0.5, 3.0, false, seed))});
        seed += 7919;
    }
    const struct
    {
        const char* name;
        double seconds;
    } actions[] = {{"SCock", 0.25},  {"SOpen", 0.2},   {"SClose", 0.2},    {"SShellIn", 0.15}, {"RCock", 0.3},
                   {"RBoltOp", 0.2}, {"RBoltCl", 0.2}, {"RShellIn", 0.15}, {"bow_load", 0.4}};
    for (const auto& action : actions)
    {
        files.push_back(
            {std::string("Sound/") + action.name + ".wav", WavFile(WeaponNoise(action.seconds, 5.0, true, seed))});
        seed += 7919;
    }
    files.push_back({"fx/GunSmoke.par", Bytes(GunSmoke(0.7f).Text())});
    files.push_back({"fx/GunSmokeBP.par", Bytes(GunSmoke(0.85f).Text())});
    return files;
}

std::vector<NamedPicture> DemoWeaponPictures()
{
    std::vector<NamedPicture> pictures;
    const struct
    {
        const char* letter;
        uint32_t colour;
    } hands[] = {{"B", 0xFF6B4A2E}, {"S", 0xFF4F6B3A}, {"F", 0xFFC86A1E}, {"D", 0xFF8C7A5A}};
    for (const auto& hand : hands)
    {
        Picture picture(64, 64, hand.colour);
        // Knuckle seams, so the hands show their picture.
        for (int y = 0; y < 64; y += 16)
            for (int x = 0; x < 64; ++x)
                picture.Set(x, y, ShadeColour(hand.colour, 0.6f));
        pictures.push_back({std::string("Objects/player/hand01_") + hand.letter + ".tga", false, picture});
    }

    Picture crosshair(32, 32, 0x00000000);
    for (int i = 0; i < 32; ++i)
        if (i < 13 || i > 18)
        {
            crosshair.Set(i, 16, 0xFFFF2020);
            crosshair.Set(16, i, 0xFFFF2020);
        }
    pictures.push_back({"GameData/crosshair.tga", true, crosshair});
    // The flash adds its colour to the scene, so its glow fades to black at the edge.
    Picture flash(32, 32);
    flash.Fill(
        [](float u, float v)
        {
            const float fall = std::max(0.0f, 1.0f - std::hypot(u - 0.5f, v - 0.5f) * 2.0f);
            return ShadeColour(0xFFFFD060, fall);
        });
    pictures.push_back({"GameData/gunflash.tga", true, flash});
    Picture reloading(64, 16, 0x00000000);
    for (int x = 4; x < 60; ++x)
        for (int y = 6; y < 10; ++y)
            reloading.Set(x, y, x % 8 < 5 ? 0xFFE0E0E0 : 0x00000000);
    pictures.push_back({"GameData/reloading.tga", true, reloading});

    // The scope: black all round a clear round window.
    Picture scope(256, 256);
    scope.Fill([](float u, float v)
               { return std::hypot(u - 0.5f, v - 0.5f) < 0.45f ? 0x00000000u : 0xFF000000u; });
    pictures.push_back({"Objects/Scope/scopehw.tga", true, scope});
    Picture reticle(256, 256, 0x00000000);
    for (int i = 0; i < 256; ++i)
    {
        reticle.Set(i, 128, 0xFF000000);
        reticle.Set(128, i, 0xFF000000);
    }
    pictures.push_back({"Objects/Scope/reticle.tga", true, reticle});
    pictures.push_back({"fx/gunsmoke.tga", true, SoftSpot(0xFFB0B0B0, 0.8f, 32)});
    return pictures;
}
