// The creature's body: the animated model built from its species, the hit zones by bone
// name, the shadow, the rolled weight; drawing with light-map lighting and the pose frozen
// out of sight; the projectiles' ray test.
#include "game/hunt/Creature.h"

#include "core/Random.h"
#include "driver/qDevice.h"
#include "game/hunt/CreatureWorld.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/LightMapTint.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/hunt/Steering.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/GrannyKit.h"
#include "game/platform/GrannyModel.h"
#include "game/shell/GameApp.h"
#include "model/qParticleSystem.h"
#include "render/qMesh.h"

#include <cstring>
#include <memory>

namespace
{
// One bone's entry, shared by HitZoneOfBone and Load. The zone's values are weight, startle and
// death group in that order, with -1 where the bone has no death group of its own.
struct HitZoneRow
{
    const char* bone;
    HitZone zone;
};

// Where a shot lands decides how much it hurts, how the animal startles and how it falls:
// 3 or more is a vital hit; the startles are 20 head, 21 body, 22/23 right/left front leg,
// 24/25 right/left hind leg; the death groups 26 head, 28 heart, 32 neck.
const HitZoneRow kHitZones[] = {
    {"Bip01 R Toe0", {0.0f, 24, -1}},      {"Bip01 L Toe0", {0.0f, 25, -1}},
    {"Bip01 R Foot", {0.1f, 24, -1}},      {"Bip01 L Foot", {0.1f, 25, -1}},
    {"Bip01 R Calf", {0.5f, 24, -1}},      {"Bip01 L Calf", {0.5f, 25, -1}},
    {"Bip01 R Thigh", {1.0f, 21, -1}},     {"Bip01 L Thigh", {1.0f, 21, -1}},
    {"Bip01 Pelvis", {1.0f, 21, -1}},      {"Bip01 Tail", {0.0f, 21, -1}},
    {"Bip01 Tail1", {0.0f, 21, -1}},       {"Bip01 Tail2", {0.0f, 21, -1}},
    {"Bip01 Spine", {1.0f, 21, -1}},       {"Bip01 Spine1", {1.0f, 21, -1}},
    {"Bip01 Spine2", {1.0f, 21, -1}},      {"Bip01 Spine3", {1.0f, 21, -1}},
    {"Bip01 Spine4", {4.0f, 21, 28}},      {"Bip01 R Finger0", {0.0f, 22, -1}},
    {"Bip01 L Finger0", {0.0f, 23, -1}},   {"Bip01 R Hand", {0.1f, 22, -1}},
    {"Bip01 L Hand", {0.1f, 23, -1}},      {"Bip01 R Forearm", {0.5f, 22, -1}},
    {"Bip01 L Forearm", {0.5f, 23, -1}},   {"Bip01 R UpperArm", {4.0f, 22, 28}},
    {"Bip01 L UpperArm", {4.0f, 23, 28}},  {"Bip01 R Clavicle", {4.0f, 21, 28}},
    {"Bip01 L Clavicle", {4.0f, 21, 28}},  {"Bip01 Neck1", {4.0f, 20, 32}},
    {"Bip01 Neck2", {4.0f, 20, 32}},       {"Bip01 Neck4", {4.0f, 20, 32}},
    {"Bip01 Neck3", {1.0f, 20, 32}},       {"Bip01 Head", {5.0f, 20, 26}},
    {"Bip01 Ponytail1", {4.0f, 20, 26}},   {"Bip01 Ponytail2", {4.0f, 20, 26}},
    {"Bip01 Ponytail11", {0.0f, 20, 26}},  {"Bip01 Ponytail21", {0.0f, 20, 26}},
};
} // namespace

// Exact, case-sensitive match, so boneName must not be null. An unknown bone still writes a
// default zone to out, and the result tells the two cases apart.
bool HitZoneOfBone(const char* boneName, HitZone* out)
{
    for (const HitZoneRow& row : kHitZones)
        if (std::strcmp(row.bone, boneName) == 0)
        {
            *out = row.zone;
            return true;
        }
    *out = HitZone{};
    return false;
}

// The new body is built completely before Release drops the old one, so a call refused for a
// missing species or template leaves the creature as it was.
bool Creature::Load(SpeciesInfo* info)
{
    if (!info || !info->templateModel)
        return false;
    qDevice* device = gGameApp ? gGameApp->device : nullptr;
    auto body = std::make_unique<GrannyModel>();
    body->LoadModel(device, info->modelPath, nullptr);
    body->scale = Vector3{0.1f, 0.1f, 0.1f};
    body->CopyAnimations(info->templateModel.get());
    Release();
    species = info;
    // From here the raw member holds the model; until this point the unique_ptr would have freed
    // it on any early exit.
    model = body.release();
    model->SetParent(this);
    // Marks that no clip is playing; UpdateResting checks for it before stopping the current one.
    animation = -1;

    const int32_t bones = model->GetBoneCount();
    // One entry more than there are bones, because the loop below also accepts an index equal to
    // the count. Bones without a row keep weight 0 and no reaction.
    hitWeights.assign(static_cast<size_t>(bones) + 1, 0.0f);
    hitReactions.assign(static_cast<size_t>(bones) + 1, -1);
    deathAnimations.assign(static_cast<size_t>(bones) + 1, -1);
    for (const HitZoneRow& row : kHitZones)
    {
        const int32_t bone = model->GetBoneIndex(row.bone);
        // Skeletons differ, and a name this one lacks is simply passed over.
        if (bone < 0 || bone > bones)
            continue;
        hitWeights[bone] = row.zone.weight;
        hitReactions[bone] = row.zone.reaction;
        deathAnimations[bone] = row.zone.death;
    }

    BoundingBox box;
    if (const qMesh* mesh = GetModelData())
        box = mesh->bounds;
    shadow = new BlobShadow(device);
    shadow->SetParent(this);
    shadow->position = Vector3{0.0f, -0.8f, 0.0f};
    // Twice the mesh's footprint, brought to the model's 0.1 scale: a mesh 40 wide gets a shadow
    // scale of 40 * 2 * 0.1 = 8.
    shadow->scale = Vector3{(box.max.x - box.min.x) * 2.0f * 0.1f, 0.1f, (box.max.z - box.min.z) * 2.0f * 0.1f};

    // A range without room (max not above min) weighs the minimum instead of dividing by 0.
    const int32_t spread = info->weightMax - info->weightMin;
    // The maximum itself is not reached: a range of 100 to 150 gives 100 to 149.
    weight = info->weightMin + (spread > 0 ? Rand() % spread : 0);
    big = weight >= 350 ? 1 : 0;
    maxHealth = health = info->health;

    steering = new Steering;
    steering->SetCreatureWeights();
    legStart = position;
    radius = (box.max.x - box.min.x) * 0.5f;
    // Must be -1 or 1, since UpdateFleeing multiplies by it and a zero would leave the animal
    // stuck at the water's edge.
    turnDirection = Rand() % 2 == 0 ? -1 : 1;
    charging = 0;
    return true;
}

// Null without a model or an entry, so callers have to check. The mesh stays owned by the entry.
qMesh* Creature::GetModelData() const
{
    const GrannyModel::ModelEntry* entry = model ? model->GetModelEntry() : nullptr;
    return entry ? entry->mesh.get() : nullptr;
}

bool Creature::RayHit(::RayHit* ray)
{
    if (!model)
        return false;
    const bool hit = model->RayIntersect(ray);
    // Copied on a miss too, so the bone has meaning only together with a true result.
    hitBone = model->hitPart;
    return hit;
}

// Tint and shadow go by the previous frame's visibility, because this frame's is known only once
// the model has been drawn. An animal just coming into view is therefore drawn once without them.
bool Creature::Render(qDevice* device)
{
    LightMapTint tint;
    const float viewDistance = gHuntSession ? gHuntSession->ViewDistance() : 0.0f;
    const Vector3 offset = position - CameraPosition();
    const float halfView = viewDistance * 0.5f;
    // Light-map tint is limited to half the view distance: with 400 it ends at 200. Squares are
    // compared to avoid a root.
    if (visible && Dot(offset, offset) < halfView * halfView)
        tint.Apply(device, CreatureTerrain(), position + Vector3{0.0f, 2.0f, 0.0f});
    if (visible && shadow)
        shadow->RenderOnGround(device);
    visible = model && model->Render(device) ? 1 : 0;
    if (kickEmitter)
        kickEmitter->Render(device);
    // The tint's device changes have to last until the model and the kick particles are drawn, and
    // be undone before anything else is.
    tint.Restore(device);

    // Out of sight a living animal's pose waits; a dead one goes on falling.
    if (model)
    {
        if (!visible && state != kDead)
        {
            // The flag remembers the sequence's present state, so it is switched only on a change
            // and not every frame.
            if (sequenceEnabled)
            {
                model->DisableSequence();
                sequenceEnabled = 0;
            }
        }
        else if (!sequenceEnabled)
        {
            model->EnableSequence();
            sequenceEnabled = 1;
        }
    }
    return visible != 0;
}
