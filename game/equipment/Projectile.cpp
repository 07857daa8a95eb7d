/*
 * Supplies what the kinds of projectile share: the life countdown, sounds, particle effects, the
 * border test and the final fade. Helpers that read the application or the session test them for
 * null first. A sound that cannot be created throws, while an effect that fails to load is only
 * logged and the shot goes on.
 */
#include "game/equipment/Projectile.h"

#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "game/hunt/CreatureWorld.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/GameApp.h"
#include "model/qParticleSystem.h"
#include "model/qVisual.h"
#include "sound/Sound3D.h"

#include <cmath>
#include <memory>

namespace
{
//! Creatures this near the area's edge cannot be hit.
constexpr float kBorderMargin = 500.0f;
constexpr int32_t kFadeMs = 1000;
constexpr int32_t kAlphaBlendPreset = 13;
constexpr float kSoundMaxDistance = 1000.0f, kSoundMinDistance = 30.0f;
} // namespace

bool Projectile::Age(qDevice* device)
{
    // Without a device no time passes. A life of 16 after a 16 ms frame is 0, which already counts
    // as over.
    life -= device ? device->GetFrameTime() : 0;
    return life > 0;
}

Sound3D* Projectile::PlaySound(const char* path, const Vector3& point, int32_t* playId)
{
    auto sound = std::make_unique<Sound3D>();
    if (sound->Create(gGameApp ? gGameApp->soundSystem : nullptr, path) < 0)
        throw TeskError("%s", sound->lastError ? sound->lastError : path);
    sound->SetDistances(kSoundMaxDistance, kSoundMinDistance, kStoredValueOnly);
    sound->SetPosition(point.x, point.y, point.z, kStoredValueOnly);
    const int32_t id = sound->Play(kKeepStoredValue, kKeepStoredValue);
    if (playId)
        *playId = id;
    // The caller owns the sound from here; until this point a throw frees it.
    return sound.release();
}

void Projectile::StartEffect(const char* path, const Vector3& point)
{
    if (!gHuntSession || !gGameApp)
        return;
    auto effect = std::make_unique<qParticleSystem>();
    try
    {
        effect->Load(gGameApp->device, path);
    }
    catch (const TeskError& error)
    {
        Warn(error.what());
        return;
    }
    effect->position = point;
    // Ownership passes to the session; a failed load returned above and freed the effect.
    gHuntSession->AddParticleEffect(effect.release());
}

qFrame* Projectile::World()
{
    return gHuntSession ? gHuntSession->world : nullptr;
}

qTerrain* Projectile::Terrain()
{
    return gHuntSession ? gHuntSession->terrain : nullptr;
}

bool Projectile::InsideBorder(const Vector3& point)
{
    const Vector3 half = AreaHalfExtent(Terrain());
    // With a half extent of 4000, a coordinate of 3500 still counts as inside and 3501 does not.
    return std::fabs(point.x) <= half.x - kBorderMargin && std::fabs(point.z) <= half.z - kBorderMargin;
}

void Projectile::Warn(const char* text)
{
    if (gGameApp && gGameApp->device)
        gGameApp->device->DebugLog("Warning: %s", text);
}

void Projectile::FadeOut(qVisual* visual, int32_t life)
{
    if (life >= kFadeMs || !visual || !visual->mesh)
        return;
    // A life of 500 gives alpha 127. The materials are changed in place, so anything else drawn
    // with this mesh fades as well.
    const auto alpha = static_cast<uint32_t>(static_cast<float>(life) * 0.001f * 255.0f);
    for (int32_t k = 0; k < visual->mesh->primitiveCount; ++k)
        if (qMaterial* material = visual->mesh->primitives[k].material)
        {
            material->color = static_cast<ARGB>(alpha << 24);
            material->SetBlendPreset(kAlphaBlendPreset);
        }
}
