/*
 * Loads, poses, draws and ray-tests an animated model. LoadModel takes a share in a cached entry
 * (model, materials, bind-pose mesh) and gives the instance a sequence of its own, which later
 * calls ask for the current pose. Update moves the one clock all instances share, Render draws the
 * posed groups through one shared stream set, and Release hands everything back. Before a load and
 * after Release the entry and sequence are null, and the methods here answer with a neutral
 * result.
 */
#include "game/platform/GrannyModel.h"

#include "core/Intersect.h"
#include "core/Matrix4.h"
#include "core/TeskError.h"
#include "game/platform/GrannyKit.h"
#include "game/platform/GrannyTextures.h"
#include "pack/PackFile.h"
#include "platform/anim/Sequence.h"
#include "qFrame/qCamera.h"

#include <algorithm>
#include <cmath>

namespace
{
//! 0xFF alpha and the colour's channels, each clamped to 0..1.
ARGB PackDiffuse(const float rgb[3])
{
    ARGB packed = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
    {
        const float channel = std::clamp(rgb[c], 0.0f, 1.0f);
        // Shifts 16, 8 and 0 for red, green and blue: {1, 0.5, 0} packs to 0xFFFF7F00.
        packed |= static_cast<ARGB>(channel * 255.0f) << (16 - 8 * c);
    }
    return packed;
}

//! The model in its bind pose as a mesh, one primitive per group, each with a copy of its
//! material and the material's colour in every vertex.
std::unique_ptr<qMesh> BindPoseMesh(const anim::Model& model, const std::vector<qMaterial*>& materials)
{
    auto mesh = std::make_unique<qMesh>(model.GroupCount());
    for (int g = 0; g < model.GroupCount(); ++g)
    {
        const anim::DrawState state = model.RestState(g);
        MeshPrimitive& primitive = mesh->primitives[g];
        primitive.Allocate(state.vertexCount, state.indexCount, kTriangleList);
        static const float kWhite[3] = {1, 1, 1};
        // Groups without a material, marked by a negative index, stay white.
        const float* colour = kWhite;
        if (state.material >= 0)
        {
            // A copy for each primitive, as the entry keeps and later frees its own materials.
            primitive.material = new qMaterial;
            primitive.material->CopyFrom(materials[static_cast<size_t>(state.material)]);
            colour = model.Materials()[static_cast<size_t>(state.material)].diffuse;
        }
        const ARGB diffuse = PackDiffuse(colour);
        for (int v = 0; v < state.vertexCount; ++v)
        {
            MeshVertex& vertex = primitive.vertices[v];
            std::copy_n(state.positions + v * 3, 3, vertex.position);
            std::copy_n(state.normals + v * 3, 3, vertex.normal);
            std::copy_n(state.uvs + v * 2, 2, vertex.uv0);
            vertex.diffuse = diffuse;
        }
        std::copy_n(state.indices, state.indexCount, primitive.indices);
    }
    // Needs the vertices in place, so it comes after the last group.
    mesh->ComputeBounds();
    return mesh;
}

//! A new cache entry for the file, loaded whole: model, materials and textures, bind-pose
//! mesh. Throws TeskError; nothing of a failed load stays in the cache.
GrannyModel::ModelEntry* AddModelEntry(qDevice* device, const std::string& file, const char* textureFolder)
{
    // Built in a list of its own: if a later step throws, this list destroys the entry along with
    // what it holds so far.
    std::list<GrannyModel::ModelEntry> made(1);
    GrannyModel::ModelEntry& entry = made.front();
    entry.key = PackNameHash(file.c_str());
    entry.name = file;
    std::string error;
    entry.model = anim::Model::Open(grannyKit.files, file, error);
    if (!entry.model)
        throw TeskError("Can't open Granny model %s: %s", file.c_str(), error.c_str());
    MakeGrannyMaterials(device, *entry.model, file.c_str(), textureFolder, entry.materials);
    entry.mesh = BindPoseMesh(*entry.model, entry.materials);
    entry.users = 1;
    // Splicing moves the node itself, so the entry is not copied, which its deleted copy
    // constructor forbids, and keeps its address.
    grannyKit.models.splice(grannyKit.models.end(), made);
    return &grannyKit.models.back();
}
} // namespace

GrannyModel::GrannyModel() = default;

GrannyModel::~GrannyModel()
{
    GrannyModel::Release();
    animations.clear();
}

// Gives up any earlier model, then finds or builds the cache entry, and only then counts this
// instance. Throws if the model or its animation cannot be opened, leaving the instance empty.
void GrannyModel::LoadModel(qDevice* device, const char* file, const char* textureFolder, int32_t)
{
    // The old share goes first, so reloading a file that no other instance uses reads it again.
    if (entry != nullptr)
        Release();
    const std::string name = file != nullptr ? file : "";
    // The first instance opens the kit, as the file callbacks are needed for the load.
    if (grannyKit.openCount == 0)
        grannyKit.Open();
    ModelEntry* shared = nullptr;
    try
    {
        shared = grannyKit.FindModel(name);
        if (shared != nullptr)
            ++shared->users;
        else
            shared = AddModelEntry(device, name, textureFolder);
    }
    catch (...)
    {
        // The count has not been raised yet, so 0 means this call opened the kit and must close
        // it; with other instances loaded it stays open.
        if (grannyKit.openCount == 0)
            grannyKit.Close();
        throw;
    }
    entry = shared;
    mesh = shared->mesh.get();
    sequence = std::make_unique<anim::Sequence>(shared->model, grannyKit.clock);
    ++grannyKit.openCount;
    grannyKit.renderer = device;
    try
    {
        // The model's own file also serves as its first animation, set to loop endlessly but not
        // started here.
        SetAnimationLoops(-1, OpenAnimation(name.c_str()));
    }
    catch (...)
    {
        // The instance is counted by now, so Release undoes entry, count and sequence together.
        Release();
        throw;
    }
}

// May be called again without harm: with no animations and no entry left, nothing is counted down
// twice. The destructor relies on this.
void GrannyModel::Release()
{
    // Runs while the sequence still exists, so that active controls can be removed from it. Each
    // Close erases the front record, which ends the loop.
    while (!animations.empty())
        Close(animations.begin());
    sequence.reset();
    // The mesh is the entry's; the visual only shows it.
    mesh = nullptr;
    if (entry == nullptr)
        return;
    // The last user frees the entry with its mesh, which is why the mesh pointer was cleared
    // above.
    if (--entry->users == 0)
        grannyKit.RemoveModel(entry);
    entry = nullptr;
    if (--grannyKit.openCount == 0)
        grannyKit.Close();
}

// Advances the shared clock at most once a frame, then brings this instance's animation records up
// to date with its sequence.
const Matrix4* GrannyModel::Update(float seconds)
{
    if (sequence != nullptr && grannyKit.renderer != nullptr)
    {
        const int32_t frame = grannyKit.renderer->GetFrameCount();
        // Three models updated in frame 10 move the clock once, by the seconds of the first; the
        // others find the frame already noted. After Open no frame is noted, so the first update
        // counts.
        if (grannyKit.lastAdvancedFrame != frame)
        {
            grannyKit.clock.Advance(seconds);
            grannyKit.lastAdvancedFrame = frame;
        }
        for (Animation& animation : animations)
        {
            if (!animation.active)
                continue;
            // A control that has played out is removed here, after which IsAnimationActive turns
            // false.
            if (sequence->HasExpired(animation.control))
                Deactivate(animation);
            else
                animation.startTime = sequence->Parameter(animation.control, anim::kStartTime);
        }
    }
    return qVisual::Update(seconds);
}

// Gives false when nothing is loaded or the box lies outside the view, true once the groups are
// drawn.
bool GrannyModel::Render(qDevice* device)
{
    if (sequence == nullptr)
        return false;
    // The box of the current pose, not the bind pose, so a limb stretched out is not culled too
    // early.
    const anim::Bounds& box = sequence->PosedBounds();
    const float bounds[6] = {box.minimum.x, box.minimum.y, box.minimum.z, box.maximum.x, box.maximum.y, box.maximum.z};
    device->SetWorldMatrix(world.m);
    // With the test switched off, or no camera set, the model is drawn without culling.
    if (frustumTest)
        if (qCamera* camera = device->GetCamera())
            if (camera->BoxInFrustum(bounds) == qCamera::kOutside)
                return false;

    // The posed groups are already in the model's space: one world matrix serves them all.
    VertexStreamSet& streams = grannyKit.streams;
    for (int g = 0; g < entry->model->GroupCount(); ++g)
    {
        const anim::DrawState state = sequence->PosedState(g);
        qMaterial* material = state.material >= 0 ? entry->materials[static_cast<size_t>(state.material)] : nullptr;
        streams.Attach(state.positions, state.normals, state.uvs, state.vertexCount, state.indices, state.indexCount,
                       material);
        device->DrawStreams(streams.Primitive());
        // The stream set is shared by all models, so it is emptied after each group and holds
        // nothing over to the next.
        streams.Clear();
    }
    if (mesh != nullptr && mesh->showBounds)
        DrawBoundsLines(device, BoundingBox{{bounds[0], bounds[1], bounds[2]}, {bounds[3], bounds[4], bounds[5]}},
                        0xFFFFFFFF);
    return true;
}

// Tests in the model's space and reports in world space. The caller's ray is written only after a
// hit is certain, while hitPart is reset at once, so a miss leaves it at -1.
bool GrannyModel::RayIntersect(RayHit* ray, RayFilter)
{
    hitPart = -1;
    if (sequence == nullptr)
        return false;
    // Directions go through the inverse too, so a scale that differs per axis maps them right.
    Matrix4 inverse = world;
    // A world matrix without an inverse, such as one with a zero scale, cannot be hit.
    if (!InvertMatrix4(inverse))
        return false;
    const Vector3 origin = TransformPoint(ray->origin, inverse);
    Vector3 direction = TransformDirection(ray->direction, inverse);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A scaled matrix changes the length, so the direction is made unit length again; written this
    // way the test also rejects NaN.
    if (!(length > 0.0f))
        return false;
    direction *= 1.0f / length;

    // The box test spares the costlier test of the posed groups for rays that pass the model by.
    const anim::Bounds& box = sequence->PosedBounds();
    RayHit boxTest;
    boxTest.origin = origin;
    boxTest.direction = direction;
    if (box.Empty() || !RayBoxIntersect(BoundingBox{{box.minimum.x, box.minimum.y, box.minimum.z},
                                                    {box.maximum.x, box.maximum.y, box.maximum.z}},
                                        boxTest))
        return false;

    const std::vector<anim::Intersection> hits =
        sequence->RayTest({origin.x, origin.y, origin.z}, {direction.x, direction.y, direction.z});
    if (hits.empty())
        return false;
    const anim::Intersection& first = hits.front();
    ray->hitPoint = TransformPoint({first.entry.x, first.entry.y, first.entry.z}, world);
    ray->normal = TransformPoint({first.exit.x, first.exit.y, first.exit.z}, world);
    ray->hitCount = static_cast<int32_t>(hits.size());
    // Measured between world points, since lengths in the model's space differ under scale: at
    // scale 2, 3 units there are 6 in the world.
    const Vector3 offset = ray->hitPoint - ray->origin;
    ray->distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    ray->hitObject = nullptr;
    // Groups without a part (0) let the ray on to the next one struck.
    for (const anim::Intersection& hit : hits)
    {
        // Parts 0, 0, 3, 5 give 3; if no hit has a usable part, the last one's value stays. The
        // hit point remains that of the first hit either way.
        hitPart = hit.part;
        if (hitPart != 0 && hitPart != -1)
            break;
    }
    return true;
}

int32_t GrannyModel::GetBoneIndex(const char* boneName) const
{
    if (entry == nullptr || boneName == nullptr)
        return -1;
    return entry->model->BoneIndex(boneName);
}

int32_t GrannyModel::GetBoneCount() const
{
    return entry != nullptr ? entry->model->BoneCount() : 0;
}

// The position comes straight from the sequence; the world matrix is not applied here.
void GrannyModel::GetBonePosition(int32_t bone, Vector3* out)
{
    const anim::Vec3 p = sequence != nullptr ? sequence->BonePosition(bone) : anim::Vec3{};
    *out = {p.x, p.y, p.z};
}

void GrannyModel::GetBoneOrientation(int32_t bone, Matrix3* out)
{
    if (sequence != nullptr)
        sequence->BoneOrientation(bone, out->m);
    else
        *out = IdentityMatrix3;
}

void GrannyModel::DisableSequence()
{
    if (sequence != nullptr)
        sequence->SetEnabled(false);
}

void GrannyModel::EnableSequence()
{
    if (sequence != nullptr)
        sequence->SetEnabled(true);
}

bool GrannyModel::IsSequenceEnabled() const
{
    return sequence != nullptr && sequence->IsEnabled();
}

int32_t GrannyModel::GetMaterialCount() const
{
    return entry != nullptr ? static_cast<int32_t>(entry->materials.size()) : 0;
}

// The pointer stays the entry's, shared by every instance of the file: a change shows on all of
// them, and the caller must not delete it.
qMaterial* GrannyModel::GetMaterial(int32_t index) const
{
    // The count is 0 without an entry, so this check also guards the access below.
    if (index < 0 || index >= GetMaterialCount())
        return nullptr;
    return entry->materials[static_cast<size_t>(index)];
}
