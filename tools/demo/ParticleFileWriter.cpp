/*
 * Turns particle settings into text in which a value is known only by its line position. Text
 * appends the fields in a fixed order through the Line overloads, which choose the format from the
 * argument's type. Adding, dropping or moving a call shifts the meaning of every later line.
 */
#include "ParticleFileWriter.h"

#include <charconv>

namespace
{
void Line(std::string& out, float value)
{
    // to_chars ignores the locale and writes the shortest text that reads back as the same float,
    // so 0.2f becomes 0.2.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
    out += '\n';
}

void Line(std::string& out, int value)
{
    out += std::to_string(value);
    out += '\n';
}

void Line(std::string& out, bool value)
{
    Line(out, value ? 1 : 0);
}

void Line(std::string& out, const std::string& text)
{
    out += text;
    out += '\n';
}
} // namespace

std::string ParticleFileSettings::Text() const
{
    std::string out;
    // The explicit std::string matters: a bare literal would prefer the bool overload and write 1.
    Line(out, std::string("qParticle File Version 0.7"));
    Line(out, texture);
    for (float value : {emissionRate, floorOffset, gravityStart, gravityEnd, gravityVariance, sizeStart, sizeEnd,
                        sizeVariance, alphaStart, alphaEnd, alphaVariance})
        Line(out, value);
    for (const float* colour : {colourStart, colourEnd, colourVariance})
        for (int channel = 0; channel < 3; ++channel)
            Line(out, colour[channel]);
    for (float value : {speed, speedVariance, life, lifeVariance, spread})
        Line(out, value);
    Line(out, attractor);
    Line(out, attractorStrength);
    Line(out, floor);
    Line(out, bounceLimit);
    Line(out, bounceFactor);
    for (int unused = 0; unused < 8; ++unused)
        Line(out, 0);
    Line(out, maximumParticles);
    for (bool flag : {repeat, depthTest, alphaBlend, ambientTint, screenSpace})
        Line(out, flag);
    Line(out, startDelay);
    Line(out, mesh);
    for (float value : {meshSpin, streakStart, streakEnd, streakTimeVariance, streakTime})
        Line(out, value);
    Line(out, depthWrite);
    return out;
}
