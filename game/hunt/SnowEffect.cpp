/*
 * Keeps a cloud of snowflakes around the camera and draws them as faded, scaled sprites. Load has
 * to run before flakes can be seen, since Render draws nothing without the sprite. While enabled,
 * Update first refills the list to the number the intensity calls for, then moves the flakes and
 * drops the lost ones, so gaps are filled on the next frame. Render only reads the list, and both
 * use GroundUnder to relate a flake to the terrain.
 */
#include "game/hunt/SnowEffect.h"

#include "core/Random.h"
#include "driver/qDevice.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/GameApp.h"
#include "model/DataPath.h"
#include "qFrame/qCamera.h"
#include "render/qSprite.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTwoPi = 6.2831855f;
//! Flakes more than this far under the ground are dropped.
constexpr float kBelowGround = 5.0f;
} // namespace

SnowEffect::~SnowEffect()
{
    SnowEffect::Release();
    flakes.clear();
}

void SnowEffect::Load()
{
    // Letting go of the old sprite first keeps a second Load from leaking it.
    Release();
    flakeSprite = new qSprite(gGameApp->device, DataFilePath("Sky/snowflk.tga").c_str());
    flakeSprite->scale = 0.3f;
}

void SnowEffect::Release()
{
    delete flakeSprite;
    flakeSprite = nullptr;
}

// With enabled at 0, Update no longer moves the flakes and Render skips them, so they stand still
// until snow is enabled again.
void SnowEffect::Disable()
{
    enabled = 0;
    intensity = 0.0f;
}

// Without a hunt or a usable height map the ground counts as height 0. The clamp lets flakes
// beyond the map's edge use the nearest border cell.
float SnowEffect::GroundUnder(float x, float z) const
{
    const qTerrain* ground = gHuntSession ? gHuntSession->terrain : nullptr;
    if (!ground || !ground->heightMap || ground->width <= 0 || ground->height <= 0)
        return 0.0f;
    int32_t column = 0, row = 0;
    ground->WorldToGrid(x, z, &column, &row);
    column = std::clamp(column, 0, ground->width - 1);
    row = std::clamp(row, 0, ground->height - 1);
    return ground->SampleHeight(column, row);
}

const Matrix4* SnowEffect::Update(float seconds)
{
    qCamera* camera = gGameApp->device->GetCamera();
    if (!enabled || !camera)
        return qFrame::Update(seconds);
    // The 0.2 floor gives light snow even at intensity 0: about 140 of the 700 flakes. From
    // intensity 0.8 up, s stays at 1 and all 700 are wanted.
    const float s = std::min(1.0f, intensity + 0.2f);
    const float ex = camera->world.at(3, 0), ey = camera->world.at(3, 1), ez = camera->world.at(3, 2);
    const float fx = camera->world.at(2, 0), fz = camera->world.at(2, 2);

    const auto wanted = static_cast<size_t>(s * kMaxFlakes);
    while (flakes.size() < wanted)
    {
        float angle = 0.0f;
        // In dense snow new flakes go only into the camera's field of view, half of it to either
        // side of the view direction; in lighter snow they go all around.
        if (s > 0.8f)
        {
            const float fov = camera->GetFieldOfView();
            angle = static_cast<float>(Rand() % 32000) * fov / 32000.0f - fov / 2.0f;
        }
        else
            angle = static_cast<float>(Rand() % 32000) * kTwoPi / 32000.0f;
        // Gives 5 to just under 250 units, so a new flake starts within kReach.
        const float distance = 5.0f + static_cast<float>(Rand() % 32000) * 0.00765625f;
        const float c = std::cos(angle), sn = std::sin(angle);
        Flake flake;
        flake.x = ex + (fx * c + fz * sn) * distance;
        flake.z = ez + (fz * c - fx * sn) * distance;
        const float dx = flake.x - ex, dz = flake.z - ez;
        // Flakes start higher the further out they are: about 2 units above the camera close by,
        // 202 at distance 250.
        flake.y = ey + (dx * dx + dz * dz + 625.0f) * 0.0032f;
        flake.swayAmplitude = 0.2f + static_cast<float>(Rand() % 32000) * 0.00000625f;
        flakes.push_front(flake);
    }

    const float fall = seconds * s * 30.0f;
    Vector3 drift;
    if (gHuntSession)
        drift = gHuntSession->WindVector() * (seconds * 2.0f * gHuntSession->windSpeed * intensity);
    for (auto it = flakes.begin(); it != flakes.end();)
    {
        Flake& flake = *it;
        flake.y -= fall;
        flake.x += drift.x + std::sin(flake.swayPhase) * flake.swayAmplitude;
        flake.z += drift.z + std::sin(flake.swayPhase) * flake.swayAmplitude;
        flake.swayPhase += (flake.swayAmplitude + 0.6f) * seconds;
        const float dx = flake.x - ex, dz = flake.z - ez;
        // The limit is measured across the ground only, so height above the camera never drops a
        // flake.
        if (flake.y < GroundUnder(flake.x, flake.z) - kBelowGround || dx * dx + dz * dz > kReach * kReach)
            it = flakes.erase(it);
        else
            ++it;
    }
    return qFrame::Update(seconds);
}

bool SnowEffect::Render(qDevice* device)
{
    if (!enabled)
        return false;
    qCamera* camera = device->GetCamera();
    if (!flakeSprite || !camera)
        return true;
    const float ex = camera->world.at(3, 0), ey = camera->world.at(3, 1), ez = camera->world.at(3, 2);
    const Matrix4 identity;
    device->SetWorldMatrix(identity.m);
    device->SetLighting(false);
    for (const Flake& flake : flakes)
    {
        const float above = flake.y - GroundUnder(flake.x, flake.z);
        // A flake at or under the ground has faded out.
        if (above <= 0.0f)
            continue;
        const float dx = flake.x - ex, dy = flake.y - ey, dz = flake.z - ez;
        // Falls from 1 at the camera to 0 at 250 units, so flakes fade out before Update drops
        // them at kReach.
        const float c = 1.0f - (dx * dx + dy * dy + dz * dz) * 0.000016f;
        float projected[4];
        const float point[3] = {flake.x, flake.y, flake.z};
        device->ProjectPoint(projected, point);
        // The second term fades a flake near the ground: with c at 1, alpha is 0.5 at 8 units
        // above it and 0 at 4.
        flakeSprite->alpha = std::clamp(c - 4.0f / above, 0.0f, 1.0f);
        flakeSprite->scale = c * 0.25f + 0.05f;
        flakeSprite->x = static_cast<int32_t>(projected[0]);
        flakeSprite->y = static_cast<int32_t>(projected[1]);
        flakeSprite->depth = projected[2];
        flakeSprite->Draw(device);
    }
    device->SetLighting(true);
    return true;
}
