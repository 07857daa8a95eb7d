// The hunter's body: the model of the hunter kind in the worn outfit, its 21 animations
// and their speeds, the blob shadow, and playing the chosen animation on it.

#include "core/Random.h"
#include "driver/TextureFormat.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "driver/qMaterial.h"
#include "game/equipment/ItemTable.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/SpeedFile.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/GrannyKit.h"
#include "game/platform/GrannyModel.h"
#include "game/shell/GameApp.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
// The index is the hunter kind: three male bodies, then three female ones. kFirstFemale marks the
// border, so the two must change together.
constexpr const char* kBodyModels[] = {
    "Objects/player/Male_Young.grn",   "Objects/player/Male_Mid.grn",   "Objects/player/Male_Old.grn",
    "Objects/player/Female_Young.grn", "Objects/player/Female_Mid.grn", "Objects/player/Female_Old.grn",
};
constexpr int32_t kFirstFemale = 3;

// The speed file is read from this folder too.
constexpr const char* kAnimationFolder = "Objects/player/Anims/";
//! Opened in this order, so that they get the ids 1..21 the animation choice uses.
constexpr const char* kAnimations[] = {
    "Stand-Idle_01.grn",  "Stand-Idle_02.grn",    "Stand-Walk_01.grn",     "Stand-WalkBack_01.grn",
    "Stand-TurnL_01.grn", "Stand-TurnR_01.grn",   "Stand-WalkStL_01.grn",  "Stand-WalkStR_01.grn",
    "Stand-Run_01.grn",   "Stand-RunStfL_01.grn", "Stand-RunStfR_01.grn",  "Stand-Kneel_01.grn",
    "Kneel-Idle_01.grn",  "Kneel-Idle_02.grn",    "Kneel-Walk_01.grn",     "Kneel-WalkBack_01.grn",
    "Kneel-TurnL_01.grn", "Kneel-TurnR_01.grn",   "Kneel-WalkStfL_01.grn", "Kneel-WalkStfR_01.grn",
    "Kneel-Stand_01.grn",
};

//! The speed keys in animation id order (id 1 first).
constexpr const char* kSpeedKeys[] = {
    "Idle1",
    "Idle2",
    "Walk1",
    "WalkBack1",
    "TurnLeft1",
    "TurnRight1",
    "StrafeLeft1",
    "StrafeRight1",
    "Run1",
    "RunStrafeLeft1",
    "RunStrafeRight1",
    "StartCrouch1",
    "CrouchIdle1",
    "CrouchIdle2",
    "Crawl1",
    "CrawlBack1",
    "CrawlTurnLeft1",
    "CrawlTurnRight1",
    "CrawlStrafeLeft1",
    "CrawlStrafeRight1",
    "EndCrouch1",
};

// One row per outfit. Both bodies share the bag picture, so only the body picture has two
// versions.
struct OutfitPictures
{
    const char* maleBody;
    const char* femaleBody;
    const char* bag;
};
//! Outfits 6 street, 7 winter, 8 forest and 9 desert.
constexpr int32_t kFirstOutfit = 6;
// The row is the outfit less kFirstOutfit, so the order here must follow the outfit numbers. Row 0
// also serves as the fallback.
constexpr OutfitPictures kOutfits[] = {
    {"Objects/player/malebody_street.tga", "Objects/player/fembody_street.tga", "Objects/player/gunbag_street.tga"},
    {"Objects/player/malebody_winter.tga", "Objects/player/fembody_winter.tga", "Objects/player/gunbag_winter.tga"},
    {"Objects/player/malebody_forest.tga", "Objects/player/fembody_forest.tga", "Objects/player/gunbag_forest.tga"},
    {"Objects/player/malebody_desert.tga", "Objects/player/fembody_desert.tga", "Objects/player/gunbag_desert.tga"},
};

// Seconds: the length of a fade-out, and how long before the end of a posture change the idle sets
// in.
constexpr double kFade = 0.3;
// Both ids are places in kAnimations counted from 1, so moving an entry there moves these.
constexpr int32_t kStandToKneel = 12, kKneelToStand = 21;
// The drop equals the default vertical radius of the collision ellipsoid (radii.y, 3.0), which
// puts the model's origin at its lowest point.
constexpr float kBodyScale = 0.1f, kBodyDrop = 3.0f;

//! A texture of the picture, or null (with the device's reason in its log) when it does not load.
qBitmap* LoadOutfitTexture(qDevice* device, const char* path)
{
    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    if (!texture)
        return nullptr;
    // A negative result means failure. The texture made above is released then, so the caller gets
    // either a loaded picture or null.
    if (texture->Load(path, 0, kBitmapNoMipMaps) < 0)
    {
        device->DebugLog("Warning: Can't load outfit picture %s", path);
        texture->Release();
        return nullptr;
    }
    return texture;
}

//! Puts the texture on the material in place of the one it had.
void Dress(qMaterial* material, qBitmap* texture)
{
    // The new reference is taken before the old one is given up, so a material that already wears
    // this texture can't drop its last reference in between.
    qBitmap* old = material->texture;
    material->texture = texture->AddRef();
    if (old)
        old->Release();
}
} // namespace

// The table's size sets the range: 5 stays 5, while 6 and -1 both become 0.
int32_t Hunter::ValidHunterKind(int32_t kind)
{
    return kind >= 0 && kind < static_cast<int32_t>(std::size(kBodyModels)) ? kind : 0;
}

const char* Hunter::BodyModelFile(int32_t kind)
{
    return kBodyModels[ValidHunterKind(kind)];
}

// Outfit 8 on kind 4 gives row 2 and, as 4 is at least kFirstFemale, fembody_forest with
// gunbag_forest. Both results are always set, whatever the input.
void Hunter::OutfitPicturePaths(int32_t outfit, int32_t kind, const char** body, const char** bag)
{
    // An outfit outside the table dresses as street wear rather than in no picture at all.
    const int32_t row = outfit >= kFirstOutfit && outfit < kFirstOutfit + static_cast<int32_t>(std::size(kOutfits))
                            ? outfit - kFirstOutfit
                            : 0;
    *body = ValidHunterKind(kind) >= kFirstFemale ? kOutfits[row].femaleBody : kOutfits[row].maleBody;
    *bag = kOutfits[row].bag;
}

// The place in kSpeedKeys plus one is the animation id: "walk1" is found at index 2 and gives 3.
// As ids start at 1, 0 is free to mean no match.
int32_t Hunter::PlayerSpeedSlot(const char* key)
{
    for (size_t i = 0; i < std::size(kSpeedKeys); ++i)
        if (strcasecmp(kSpeedKeys[i], key) == 0)
            return static_cast<int32_t>(i) + 1;
    return 0;
}

void Hunter::ReadSpeeds(const char* path, qDevice* log)
{
    // The fill comes first, so a value from an earlier read does not linger. Entry 0 belongs to no
    // key, since PlayerSpeedSlot uses 0 for none.
    std::fill(std::begin(animationSpeeds), std::end(animationSpeeds), 1.0f);
    ReadSpeedFile(path, PlayerSpeedSlot, animationSpeeds, bodyModel, log);
}

void Hunter::LoadBody(qDevice* device)
{
    HuntSession::ShowLoadProgress(2, "Loading Player Model");
    // A reference, so a kind out of range is corrected in the career itself and ApplyOutfit, which
    // reads the career again, sees the same kind.
    int32_t& kind = gHuntSession->career.hunterKind;
    kind = ValidHunterKind(kind);
    // The shadow has the body model as its parent, so it goes before the model does.
    delete blobShadow;
    blobShadow = nullptr;
    delete bodyModel;
    bodyModel = nullptr;
    // Forgets what the deleted model played. With the old id kept, PlayBodyAnimation could return
    // early and leave the new model without an animation.
    currentAnimation = -1;

    bodyModel = new GrannyModel;
    bodyModel->LoadModel(device, BodyModelFile(kind), nullptr);
    bodyModel->scale = Vector3(kBodyScale, kBodyScale, kBodyScale);
    // Needs the loaded model, because the materials to dress are found by the names of the
    // textures they already have.
    ApplyOutfit();
    for (const char* animation : kAnimations)
        bodyModel->OpenAnimation((std::string(kAnimationFolder) + animation).c_str());
    bodyModel->SetParent(bodyFrame);
    // The feet stand on the ground below the collision centre.
    bodyModel->position = Vector3(0.0f, -kBodyDrop, 0.0f);
    // One of the two standing idles, id 1 or 2. The animations must be open by now.
    PlayBodyAnimation(Rand() % 2 + 1);

    blobShadow = new BlobShadow(device);
    blobShadow->SetParent(bodyModel);
    // The shadow is twice as wide and deep as the mesh's bounds: a box 8 wide gives a scale of 16.
    // Without a mesh it keeps the scale it was made with.
    const GrannyModel::ModelEntry* entry = bodyModel->GetModelEntry();
    if (entry && entry->mesh)
    {
        const BoundingBox& box = entry->mesh->bounds;
        blobShadow->scale = Vector3((box.max.x - box.min.x) * 2.0f, 1.0f, (box.max.z - box.min.z) * 2.0f);
    }

    // Comes after the animations are opened, as the speeds are handed to the body along with the
    // table.
    ReadSpeeds((std::string(kAnimationFolder) + "Speeds.txt").c_str(), device);
}

void Hunter::ApplyOutfit()
{
    if (!bodyModel || !gHuntSession || !gGameApp)
        return;
    qDevice* device = gGameApp->device;
    const char* bodyPath = nullptr;
    const char* bagPath = nullptr;
    OutfitPicturePaths(gHuntSession->career.outfit, gHuntSession->career.hunterKind, &bodyPath, &bagPath);
    // Either picture may be null. The materials meant for it then keep what they wear, and the
    // other picture is still put on.
    qBitmap* body = LoadOutfitTexture(device, bodyPath);
    qBitmap* bag = LoadOutfitTexture(device, bagPath);
    for (int32_t i = 0; i < bodyModel->GetMaterialCount(); ++i)
    {
        qMaterial* material = bodyModel->GetMaterial(i);
        // The current texture's name tells what the material covers. The outfit files carry the
        // same words, "body" or "gunbag", in their names, and a new picture's name must do so too.
        const char* name = material && material->texture ? material->texture->GetName() : nullptr;
        if (!name)
            continue;
        if (body && std::strstr(name, "body"))
            Dress(material, body);
        else if (bag && std::strstr(name, "gunbag"))
            Dress(material, bag);
    }
    // The materials hold their own references now.
    if (body)
        body->Release();
    if (bag)
        bag->Release();
    MakeSetupTool(device, SetupTool::Atv);
}

void Hunter::PlayBodyAnimation(int32_t id)
{
    // A repeated request leaves the running loop alone instead of starting it over.
    if (id == currentAnimation)
        return;
    if (bodyModel)
    {
        // The old animation fades out while the new one starts at once, so the two blend. A
        // current id of -1 means there is nothing to stop.
        if (currentAnimation >= 0)
            bodyModel->StopAnimation(kFade, currentAnimation);
        bodyModel->SetAnimationLoops(-1, id);
        bodyModel->PlayAnimation(0.0, id);
    }
    // Recorded even without a body, as PlayPostureChange does.
    currentAnimation = id;
}

void Hunter::PlayPostureChange(int32_t change, int32_t idle)
{
    if (!bodyModel)
    {
        currentAnimation = idle;
        return;
    }
    // Only the idle is recorded as current, never the change, so a change still running from the
    // opposite posture has to be looked for by its id. It is cut off without a fade.
    const int32_t other = change == kStandToKneel ? kKneelToStand : kStandToKneel;
    if (bodyModel->IsAnimationActive(other))
        bodyModel->StopAnimation(0.0, other);
    if (currentAnimation >= 0)
        bodyModel->StopAnimation(kFade, currentAnimation);
    bodyModel->SetAnimationLoops(1, change);
    bodyModel->PlayAnimation(0.0, change);
    // The idle takes over as the change ends, blending across its last 0.3 s.
    const double duration = bodyModel->GetAnimationDuration(change);
    // The idle is scheduled now but starts later: a change of 2.0 s gets it at 1.7 s. A change
    // shorter than the fade gets it at once, as the delay can't go below zero.
    bodyModel->SetAnimationLoops(-1, idle);
    bodyModel->PlayAnimation(std::max(0.0, duration - kFade), idle);
    currentAnimation = idle;
}
