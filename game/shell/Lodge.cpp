/*
 * Fills the lodge with animated rivals, chosen by how many missions have a best result above 0.
 * Activate walks the terrain's objects, reads a number from each RIVAL line and builds a model and
 * shadow for those whose range covers the count. Update and Render then hold the hunter still in
 * pointer mode, and RivalAt turns a mouse position into an index into the shared rivals list, for
 * the name under the mouse and for the hint on a click. Deactivate, a new Activate and the
 * destructor empty that list through DeleteRivals.
 */
#include "game/shell/Lodge.h"

#include "core/RayHit.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/GrannyKit.h"
#include "game/platform/GrannyModel.h"
#include "game/shell/GameApp.h"
#include "game/shell/PanelHold.h"
#include "game/shell/WindowMessage.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "render/qMesh.h"
#include "terrain/AreaInstance.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
constexpr const char* kCasual = "GameData/Animals/Rival/RivalAnims/Casual.grn";
constexpr const char* kCasualSit = "GameData/Animals/Rival/RivalAnims/Casual_Sit.grn";
// The last row's upper bound, which keeps him seated at every count from 16 to 1000.
constexpr int32_t kAlways = 1000;

// The row index is the number from the RIVAL line, and the columns after the animation are fewest,
// most, hintEven, hintOdd, hintReached and threshold. The ranges overlap: at 4 completed missions
// rows 0, 1 and 2 are seated, at 5 row 0 has gone.
const Lodge::RivalKind kKinds[Lodge::kRivalKinds] = {
    {"Orrin Dalby", "GameData/Animals/Rival/Orrin Dalby/OrrinDalby_noweapon.grn", kCasualSit, 0, 4, 23, 25, 24, 4},
    {"Wade Pellam", "GameData/Animals/Rival/Wade Pellam/WadePellam_noweapon.grn", kCasual, 0, 8, 28, 26, 27, 8},
    {"Cole Varnum", "GameData/Animals/Rival/Cole Varnum/ColeVarnum_noweapon.grn", kCasual, 4, 12, 32, 34, 33, 12},
    {"Hale Brisco", "GameData/Animals/Rival/Hale Brisco/HaleBrisco_noweapon.grn", kCasualSit, 8, 16, 31, 29, 30, 16},
    {"Ned Colvane", "GameData/Animals/Rival/Ned Colvane/NedColvane_noweapon.grn", kCasualSit, 12, 20, 35, 37, 36, 20},
    {"Roy Tessing", "GameData/Animals/Rival/Roy Tessing/RoyTessing_noweapon.grn", kCasual, 16, kAlways, 40, 38, 39, 24},
};
} // namespace

const Lodge::RivalKind& Lodge::KindOf(int32_t number)
{
    // Keeps a number from the terrain data inside the table: 9 or -1 gives row 0.
    return kKinds[number >= 1 && number <= 5 ? number : 0];
}

bool Lodge::Seated(int32_t number, int32_t completed)
{
    const RivalKind& kind = KindOf(number);
    return completed >= kind.fewest && completed <= kind.most;
}

int32_t Lodge::HintOf(int32_t number, int32_t completed)
{
    const RivalKind& kind = KindOf(number);
    // The threshold goes before the even and odd choice. For row 0 with threshold 4, a count of 2
    // gives 23, 3 gives 25 and 4 gives 24.
    if (completed >= kind.threshold)
        return kind.hintReached;
    return completed % 2 == 0 ? kind.hintEven : kind.hintOdd;
}

int32_t Lodge::CompletedMissions()
{
    int32_t completed = 0;
    for (int32_t best : gHuntSession->career.missionBest)
        completed += best > 0 ? 1 : 0;
    return completed;
}

Lodge::~Lodge()
{
    DeleteRivals();
}

void Lodge::Load(qDevice*) {}

void Lodge::DeleteRivals()
{
    for (SeatedRival& rival : rivals)
    {
        delete rival.shadow;
        delete rival.model;
    }
    rivals.clear();
}

bool Lodge::Activate()
{
    Hunter* hunter = gHuntSession->hunter;
    if (hunter)
    {
        hunter->controlMode = Hunter::kPointer;
        hunter->forward = hunter->backward = hunter->running = 0;
    }
    // Rivals from an earlier activation go first, otherwise the new ones would be added behind
    // them.
    DeleteRivals();
    const int32_t completed = CompletedMissions();
    const qTerrain* terrain = qTerrainPatch::terrain;
    qDevice* device = gGameApp->device;
    // Counts RIVAL objects with an instance, seated or not, so an absent rival's object still uses
    // up one of the six places.
    int32_t found = 0;
    for (qTerrainObject* object = terrain ? terrain->objects : nullptr; object && found < kMaxRivals;
         object = object->next)
    {
        const char* line = object->FindPropertyLine("RIVAL");
        if (!line || !object->instance)
            continue;
        // More placed rivals than the scene holds are left standing empty.
        ++found;
        // The number follows the first blank, tab or comma. strtol skips leading blanks, so "RIVAL
        // 3" gives 3, and a line without a separator gives 0.
        const char* second = std::strpbrk(line, " \t,");
        const int32_t number = second ? static_cast<int32_t>(std::strtol(second, nullptr, 10)) : 0;
        if (!Seated(number, completed))
            continue;
        const RivalKind& kind = KindOf(number);
        // Built whole before it joins the scene: a model that does not load leaves nothing.
        auto model = std::make_unique<GrannyModel>();
        model->LoadModel(device, kind.model, nullptr);
        const int32_t animation = model->OpenAnimation(kind.animation);
        model->scale = Vector3{0.1f, 0.1f, 0.1f};
        model->position = Vector3{object->instance->x, object->instance->y, object->instance->z};
        object->GetRotation(&model->orientation);
        model->SetAnimationLoops(-1, animation);
        model->PlayAnimation(0, animation);
        BoundingBox box;
        if (const GrannyModel::ModelEntry* entry = model->GetModelEntry(); entry && entry->mesh)
            box = entry->mesh->bounds;
        SeatedRival rival;
        rival.number = number;
        rival.shadow = new BlobShadow(device);
        rival.shadow->SetParent(model.get());
        rival.shadow->position = Vector3{0.0f, 0.06f, 0.0f};
        // Twice the mesh's width and depth: bounds from -3 to 3 in x give a scale of 12.
        rival.shadow->scale = Vector3{(box.max.x - box.min.x) * 2.0f, 1.0f, (box.max.z - box.min.z) * 2.0f};
        model->SetParent(gHuntSession->world);
        // From here the list owns the model, and DeleteRivals frees it.
        rival.model = model.release();
        rivals.push_back(rival);
    }
    if (hunter && !rivals.empty())
    {
        // Face the first rival. The hunter's heading h looks along (sin h, 0, cos h), so the
        // way to him gives it directly; half a turn more would put him behind the hunter.
        const Vector3 to = rivals.front().model->position - hunter->position;
        // With to at (5, 0, 0) this is a quarter turn, whose sine is 1, so he looks along x.
        hunter->heading = std::atan2(to.x, to.z);
    }
    return false;
}

bool Lodge::Deactivate()
{
    ReleasePanelPicture(gHuntSession->rangeExitPicture);
    DeleteRivals();
    return false;
}

const Matrix4* Lodge::Update(float)
{
    if (Hunter* hunter = gHuntSession->hunter)
    {
        hunter->controlMode = Hunter::kPointer;
        hunter->forward = hunter->backward = hunter->running = 0;
    }
    return nullptr;
}

int32_t Lodge::RivalAt(int32_t x, int32_t y) const
{
    Hunter* hunter = gHuntSession->hunter;
    if (!hunter || !hunter->camera)
        return -1;
    RayHit ray;
    hunter->camera->PickRay(x, y, &ray);
    // List order decides when the ray meets several rivals, not their distance.
    for (size_t k = 0; k < rivals.size(); ++k)
        if (rivals[k].model && rivals[k].model->RayIntersect(&ray))
            return static_cast<int32_t>(k);
    return -1;
}

bool Lodge::Render(qDevice* device)
{
    if (Hunter* hunter = gHuntSession->hunter)
    {
        // The hunter stays where the area starts him, seated at the table.
        const float* start = gHuntSession->areaFile.start;
        hunter->position = Vector3{start[0], start[1] - 6.0f, start[2]};
        hunter->controlMode = Hunter::kPointer;
        hunter->forward = hunter->backward = hunter->running = 0;
    }
    for (SeatedRival& rival : rivals)
    {
        if (rival.shadow)
            rival.shadow->RenderOnGround(device);
        rival.model->Render(device);
    }
    std::snprintf(gHuntSession->hudMessage, sizeof gHuntSession->hudMessage, "%s", "Press ESC to exit the lodge");
    // Renewed on each call, so the line stays up while the lodge is drawn.
    gHuntSession->hudMessageTime = 100;
    // While a hint is open, no name is looked up or drawn.
    if (gGameApp->hintDialog)
        return true;
    int32_t x = 0, y = 0;
    gGameApp->GetMousePos(&x, &y);
    const int32_t picked = RivalAt(x, y);
    if (BitmapFont* font = gGameApp->fonts[GameApp::kRegularFont]; font && picked >= 0)
        font->DrawText(device, x, y + 24, device->GetScreenWidth() < 640 ? 0.5f : 1.0f,
                       KindOf(rivals[static_cast<size_t>(picked)].number).name);
    return true;
}

bool Lodge::MouseUp(int32_t, int32_t x, int32_t y)
{
    const int32_t picked = RivalAt(x, y);
    // The count is taken afresh for the hint, while the seats date from Activate.
    if (picked >= 0)
        gGameApp->ShowHint(HintOf(rivals[static_cast<size_t>(picked)].number, CompletedMissions()));
    return false;
}

bool Lodge::KeyDown(int32_t key)
{
    return key == kKeyEscape;
}
