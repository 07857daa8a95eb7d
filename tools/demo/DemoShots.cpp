/*
 * Makes what a shot shows and plays (the arrow model, its sounds, two particle effects and their
 * textures) and the pictures for binoculars and range finder. DemoShotFiles and DemoShotPictures
 * are separate calls whose results belong together: the effect files name textures that the
 * pictures supply. Everything is returned as paths with contents for the caller to write.
 */
#include "DemoShots.h"

#include "DemoSounds.h"
#include "DemoWeapons.h"
#include "ParticleFileWriter.h"
#include "tools/model/ModelShapes.h"

#include <cmath>
#include <string>

namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

//! A short burst of small particles thrown out from the hit.
ParticleFileSettings Spurt(const char* texture, float red, float green, float blue)
{
    // The texture is named without its folder; DemoShotPictures puts blood.tga and dust.tga in fx/
    // beside the effects, so a new name has to change in both places. Start and end colours are
    // equal: a particle shrinks as it ages but keeps its colour.
    ParticleFileSettings spurt;
    spurt.texture = texture;
    spurt.emissionRate = 200;
    spurt.gravityStart = spurt.gravityEnd = 6;
    spurt.sizeStart = 0.4f;
    spurt.sizeEnd = 0.1f;
    spurt.colourStart[0] = spurt.colourEnd[0] = red;
    spurt.colourStart[1] = spurt.colourEnd[1] = green;
    spurt.colourStart[2] = spurt.colourEnd[2] = blue;
    spurt.speed = 6;
    spurt.speedVariance = 2;
    spurt.life = 0.5f;
    spurt.lifeVariance = 0.1f;
    spurt.spread = 60;
    spurt.maximumParticles = 20;
    spurt.repeat = false;
    spurt.alphaBlend = true;
    return spurt;
}

//! A whoosh: noise swelling and fading over the seconds.
std::vector<int16_t> Swoosh(double seconds)
{
    const int count = static_cast<int>(kDemoSoundRate * seconds);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    uint32_t seed = 77;
    for (int i = 0; i < count; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 16) / 32768.0 - 1.0;
        // Half a sine wave over the whole length: silent at the start, loudest halfway and nearly
        // silent again at the end.
        const double swell = std::sin(M_PI * i / count);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(6000.0 * swell * noise);
    }
    return samples;
}
} // namespace

std::vector<DemoAnimalFile> DemoShotFiles()
{
    std::vector<DemoAnimalFile> files;
    ModelFile arrow;
    arrow.visuals.push_back(ArrowModel("Arrow"));
    files.push_back({"Objects/Arrow/arrow.tesk", arrow.Bytes()});
    files.push_back({"Sound/ArrowSwoosh.wav", WavFile(Swoosh(0.8))});
    files.push_back({"Sound/ArrowHitA.wav", WavFile(DemoClick(180.0, 0.25, 901))});
    for (int n = 1; n <= 3; ++n)
        files.push_back({"Sound/ArrowHit0" + std::to_string(n) + ".wav",
                         WavFile(DemoClick(400.0 + 150.0 * n, 0.2, 910 + static_cast<uint32_t>(n)))});
    files.push_back({"fx/BloodSpurt.par", Bytes(Spurt("blood.tga", 0.6f, 0.0f, 0.0f).Text())});
    files.push_back({"fx/BulletHit.par", Bytes(Spurt("dust.tga", 0.6f, 0.5f, 0.4f).Text())});
    return files;
}

std::vector<NamedPicture> DemoShotPictures()
{
    std::vector<NamedPicture> pictures;
    // A dark hole with a soft torn rim.
    Picture hole(32, 32);
    hole.Fill(
        [](float u, float v)
        {
            const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
            // Solid up to r = 0.5, then fading to clear at 1, the middle of each edge: r = 0.75
            // gives 0.5, stored as 127. The corners lie beyond at 1.41 and need the floor at 0, as
            // a negative float has no defined conversion to unsigned.
            const float alpha = r < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (r - 0.5f) * 2.0f);
            return static_cast<uint32_t>(alpha * 255.0f) << 24 | 0x00100C08u;
        });
    pictures.push_back({"GameData/bulletm.tga", true, hole});
    pictures.push_back({"fx/blood.tga", true, SoftSpot(0xFF800000, 0.9f, 16)});
    pictures.push_back({"fx/dust.tga", true, SoftSpot(0xFF9A8468, 0.8f, 16)});

    // The binoculars: black but for two overlapping round windows.
    Picture binoculars(256, 256);
    binoculars.Fill(
        [](float u, float v)
        {
            // Each window reaches 0.3 to the sides and 0.3 / 1.3 = 0.23 up and down; with their
            // centres 0.36 apart the two run into each other.
            const bool seen = std::hypot(u - 0.32f, (v - 0.5f) * 1.3f) < 0.3f ||
                              std::hypot(u - 0.68f, (v - 0.5f) * 1.3f) < 0.3f;
            return seen ? 0x00000000u : 0xFF000000u;
        });
    pictures.push_back({"GameData/Items/Binoc2X/binoc.tga", true, binoculars});
    Picture cross(64, 64, 0x00000000);
    // Leaves pixels 28 to 35 open, so the cross does not cover the point aimed at.
    for (int i = 0; i < 64; ++i)
        if (i < 28 || i > 35)
        {
            cross.Set(i, 32, 0xFF101010);
            cross.Set(32, i, 0xFF101010);
        }
    pictures.push_back({"GameData/Items/Binoc2X/crossH.tga", true, cross});

    // The range finder's housing, its window magenta (the colour key shows the scene there).
    Picture housing(320, 240, 0xFF2A2A2A);
    // The factor 1.33 matches 320 / 240, which makes the window round, with a radius of about 101
    // pixels.
    housing.Fill([](float u, float v)
                 { return std::hypot((u - 0.5f) * 1.33f, v - 0.5f) < 0.42f ? 0xFFFF00FFu : 0xFF2A2A2Au; });
    pictures.push_back({"GameData/Items/RFinder4X/rangesw.tga", false, housing});
    // One reticle in two sizes, all its measures following from size: 256 gives a middle of 128
    // and a gap of 16, 128 gives 64 and 8.
    for (int size : {256, 128})
    {
        Picture reticle(size, size, 0x00000000);
        const int middle = size / 2, gap = size / 16;
        // The arms stop just outside the box drawn below: at size 256 they skip 112 to 144, the
        // box's own span.
        for (int i = 0; i < size; ++i)
            if (std::abs(i - middle) > gap)
            {
                reticle.Set(i, middle, 0xFFE02020);
                reticle.Set(middle, i, 0xFFE02020);
            }
        for (int i = middle - gap; i <= middle + gap; ++i)
        {
            reticle.Set(i, middle - gap, 0xFFE02020);
            reticle.Set(i, middle + gap, 0xFFE02020);
            reticle.Set(middle - gap, i, 0xFFE02020);
            reticle.Set(middle + gap, i, 0xFFE02020);
        }
        pictures.push_back({size == 256 ? "GameData/Items/RFinder4X/rangerec.tga"
                                        : "GameData/Items/RFinder4X/rangerecsw.tga",
                            true, reticle});
    }
    return pictures;
}
