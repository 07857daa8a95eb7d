#pragma once

#include <string>

//! The settings of a particle file ("qParticle File Version 0.7"), with the engine's
//! defaults; Text gives the file's 54 lines.
struct ParticleFileSettings
{
    std::string texture = "None"; //!< relative to the particle file's folder
    float emissionRate = 100;
    float floorOffset = -25;
    float gravityStart = 4, gravityEnd = 4, gravityVariance = 0;
    float sizeStart = 4, sizeEnd = 0.2f, sizeVariance = 0;
    float alphaStart = 1, alphaEnd = 0, alphaVariance = 0;
    float colourStart[3] = {1, 1, 1};
    float colourEnd[3] = {0, 0, 1};
    float colourVariance[3] = {0, 0, 0};
    float speed = 100, speedVariance = 10;
    float life = 3, lifeVariance = 0;
    float spread = 45;
    bool attractor = false;
    float attractorStrength = 25;
    bool floor = true;
    float bounceLimit = -5, bounceFactor = 0.5f;
    int maximumParticles = 0;
    bool repeat = true;
    bool depthTest = true;
    bool alphaBlend = false;
    bool ambientTint = false;
    bool screenSpace = false;
    float startDelay = 0;
    std::string mesh = "None";
    float meshSpin = 1;
    float streakStart = 0, streakEnd = 0, streakTimeVariance = 0, streakTime = 0;
    bool depthWrite = false;

    //! The file's text, one value a line, numbers in the C locale.
    std::string Text() const;
};
