// The class-wide wind: a gust the current wind blends into over a second, and the sway
// phase that swings between 0 and 1.
#include "terrain/qTerrain.h"

#include <algorithm>

// The blend starts from the current wind, so a change in the middle of a gust does not jump.
// Strength 10 gives a gust of 1.2 (capped from 2), a sway speed of 0.4 and a damping of 0.77.
void qTerrain::SetWind(const Vector3& direction, float strength)
{
    const float gust = std::min(strength * 0.2f, 1.2f);
    wind.target = direction * gust;
    wind.previous = wind.current;
    wind.fade = 0.0f;
    wind.swaySpeed = std::max(strength * strength * 0.004f, 0.2f);
    float damping = 1.0f - strength * 0.023f;
    if (damping <= 0.0f)
        damping = 0.1f;
    wind.damping = std::min(damping, 1.0f);
}

// The phase is clamped at either end before it turns round, so a long step cannot carry it outside
// 0 to 1. At sway speed 0.2 one sweep takes 5 time units.
void qTerrain::StepWind(float timeStep)
{
    wind.phase += timeStep * wind.phaseDirection * wind.swaySpeed;
    if (wind.phase > 1.0f)
    {
        wind.phase = 1.0f;
        wind.phaseDirection = -wind.phaseDirection;
    }
    else if (wind.phase < 0.0f)
    {
        wind.phase = 0.0f;
        wind.phaseDirection = -wind.phaseDirection;
    }
    wind.fade += timeStep;
    if (wind.fade >= 1.0f)
    {
        wind.fade = 1.0f;
        wind.current = wind.target;
    }
    else
    {
        wind.current = wind.previous + (wind.target - wind.previous) * wind.fade;
    }
}

const Matrix4* qTerrain::Update(float timeStep)
{
    StepWind(timeStep);
    UpdateObjects(timeStep);
    return qFrame::Update(timeStep);
}
