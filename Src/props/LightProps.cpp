/*
 * Gives terrain objects their light and shading effects, each set up from a property line. Init
 * reads the line and returns the flags of the hooks it wants, or kPropDiscard when the line does
 * not fit or the work is finished at once. LIGHT and DYNLIGHT share FlickerLight, which owns the
 * device light; LIGHT also registers it with the terrain. FULLBRIGHT, ZALPHA and AMBONLY write
 * into the model's mesh and materials, so their effect reaches beyond the one object. Device and
 * terrain are reached through static pointers.
 */
#include "props/LightProps.h"

#include "core/Random.h"
#include "core/RayHit.h"
#include "model/qVisual.h"
#include "platform/os/FolderGuard.h"
#include "platform/os/Path.h"
#include "props/PropFields.h"
#include "props/PropLineWords.h"
#include "props/VisibilityProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "render/qMesh.h"
#include "render/qSprite.h"
#include "render/qSprite3D.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"
#include "terrain/TerrainRayHit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace
{
Vector3 InstancePosition(const AreaInstance& instance)
{
    return {instance.x, instance.y, instance.z};
}

Vector3 LightPosition(const qLight& light)
{
    return {light.position[0], light.position[1], light.position[2]};
}

//! The fourth row of a world matrix: where the frame stands.
Vector3 WorldPosition(const Matrix4& world)
{
    return {world.m[12], world.m[13], world.m[14]};
}

// Needed for the first period, whose draw is not offset by the minimum: with a very negative
// minimum and a very large maximum it could pass the 32-bit range.
int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

//! The materials of a mesh, each once, in the order of first use; empty for none.
std::vector<qMaterial*> MeshMaterials(const qMesh& mesh)
{
    // GetMaterials hands over an array that ends with a null entry. The array is freed here, the
    // materials are not, so the returned pointers are valid only as long as the mesh keeps them.
    std::vector<qMaterial*> out;
    qMaterial** list = mesh.GetMaterials();
    for (qMaterial** m = list; m != nullptr && *m != nullptr; ++m)
        out.push_back(*m);
    delete[] list;
    return out;
}

#if !defined(TESK_BUILD_GAME)
//! Every vertex of every primitive drawn with the material becomes white.
void WhitenPrimitivesOf(const qMesh& mesh, const qMaterial* material)
{
    for (int32_t k = 0; k < mesh.primitiveCount; ++k)
    {
        RenderPrimitive* primitive = mesh.GetPrimitive(k);
        if (primitive == nullptr || primitive->material != material)
            continue;
        // The lock is made inside the loop, so it lasts for one primitive only.
        PrimitiveLock lock(primitive, kLockEdit, false);
        for (int32_t i = 0; i < lock.vertexCount; ++i)
            lock.vertices[i].diffuse = 0xFFFFFFFF;
    }
}
#endif

//! Makes the area document's folder the current one, where halo pictures are named from.
//! False when it cannot be entered: the picture is then looked for where we are.
bool EnterAreaFolder()
{
    const qTerrain* terrain = qTerrainObject::terrain;
    if (terrain == nullptr || terrain->areaFile == nullptr)
        return true;
    const std::string folder(FixedText(terrain->areaFile->folder));
    // The current folder belongs to the whole process, so the caller has to restore it;
    // GlowProp::Init holds a FolderGuard for that.
    return folder.empty() || chdir(NativePath(folder).c_str()) == 0;
}

//! Only opaque surfaces hide a halo.
bool OpaqueOnly(RenderPrimitive* primitive, float, float, float, uint16_t*, uint16_t*, uint16_t*)
{
    const qMaterial* material = primitive != nullptr ? primitive->material : nullptr;
    return material != nullptr && material->srcBlend == 2 && material->dstBlend == 1;
}
} // namespace

// ---- FlickerLight ----

bool FlickerLight::Make(qDevice* device, const PropLineWords& words, const AreaInstance& instance, bool byteColours)
{
    // Reset before the words are judged, so that a line without FLICKER leaves a steady light.
    minPeriod = maxPeriod = 0;
    lowFactor = 0.0f;
    highFactor = 1.0f;
    flicker = false;
    const float range = words.Float(1, 0.0f);
    if (range == 0.0f || words.Word(2) == nullptr || words.Word(3) == nullptr || words.Word(4) == nullptr)
        return false;
    ARGB channels[3];
    for (int c = 0; c < 3; ++c)
    {
        // Channels are held to their byte so that no value spills into its neighbour.
        if (byteColours)
            channels[c] = static_cast<ARGB>(std::clamp(words.Int(2 + c, 0), 0, 255));
        else
            channels[c] = ColorChannel(std::clamp(words.Float(2 + c, 0.0f), 0.0f, 1.0f));
    }
    if (words.Word(5) != nullptr && strcasecmp(words.Word(5), "FLICKER") == 0)
    {
        flicker = true;
        minPeriod = words.Int(6, 0);
        maxPeriod = words.Int(7, 0);
        // Percentages.
        lowFactor = static_cast<float>(words.Int(8, 0)) / 100.0f;
        highFactor = static_cast<float>(words.Int(9, 100)) / 100.0f;
        periodStart = static_cast<int32_t>(device->GetTime());
        // Equal periods are widened by one so that the span is not zero: 500 and 500 become 500
        // and 501, the draw modulo 1 is 0, and every later period lasts 500 ms. At the largest
        // value the increment would overflow, and DrawPeriod handles the zero span instead.
        if (maxPeriod == minPeriod && maxPeriod < std::numeric_limits<int32_t>::max())
            ++maxPeriod;
        // The first period leaves out the minimum: with 500 and 900 it is drawn below 400, while
        // later ones run from 500 to 899. A first length of 0 makes Advance start the next period
        // at once.
        periodLength = DrawPeriod(true);
        rising = false;
    }
    // Alpha is fixed at 255, and the channels go in as red, green, blue from the top: 255, 128, 0
    // gives 0xFFFF8000.
    baseColour = 0xFF000000u | channels[0] << 16 | channels[1] << 8 | channels[2];

    qLight* made = nullptr;
    device->CreateLight(&made);
    // A failed creation still yields an object, with the reason in its error string, so it has to
    // be released before giving up.
    if (made->GetErrorString() != nullptr)
    {
        made->Release();
        return false;
    }
    light = made;
    light->type = kLightPoint;
    const Vector3 at = InstancePosition(instance);
    light->position[0] = at.x;
    light->position[1] = at.y;
    light->position[2] = at.z;
    light->color = baseColour;
    light->range = range;
    light->Commit();
    return true;
}

int32_t FlickerLight::DrawPeriod(bool first) const
{
    // Worked out wide, so that no pair of periods overflows.
    const int64_t span = static_cast<int64_t>(maxPeriod) - minPeriod;
    // Keeps the modulo below from dividing by zero.
    if (span == 0)
        return first ? 0 : maxPeriod;
    const int64_t drawn = Rand() % span;
    return Saturated(first ? drawn : minPeriod + drawn);
}

// Writes only the light's fields and leaves the Commit to the caller, which may have a colour to
// change as well.
bool FlickerLight::Follow(const AreaInstance& instance)
{
    const Vector3 at = InstancePosition(instance);
    const bool moved = !(LightPosition(*light) == at);
    light->position[0] = at.x;
    light->position[1] = at.y;
    light->position[2] = at.z;
    return moved;
}

bool FlickerLight::Advance(qDevice* device)
{
    const uint32_t now = device->GetTime();
    // The clock is read as a difference, so a wrap of the millisecond counter does no harm.
    const int32_t t = static_cast<int32_t>(now - static_cast<uint32_t>(periodStart));
    // The test for a positive length also guards the division below.
    if (t < periodLength && periodLength > 0)
    {
        const float f = static_cast<float>(t) / static_cast<float>(periodLength);
        ARGB colour = 0xFF000000u;
        for (int shift : {16, 8, 0})
        {
            const float c = static_cast<float>((baseColour >> shift) & 0xFF) / 255.0f;
            // The fade is linear in each channel. With factors 0.5 and 1.0, halfway through a
            // falling period a channel stands at 0.75 of its base value; a rising period passes
            // the same point in the other direction.
            const float from = c * (rising ? lowFactor : highFactor);
            const float to = c * (rising ? highFactor : lowFactor);
            // Factors above 100 % would carry a channel into the next one.
            colour |= ColorChannel(from + f * (to - from)) << shift;
        }
        light->color = colour;
        return true;
    }
    // The period is over: the direction flips and the colour stays as last written for this call.
    // The new period counts from now, not from the end of the old one, so a long pause causes one
    // flip and not a burst of them.
    rising = !rising;
    periodStart = static_cast<int32_t>(now);
    periodLength = DrawPeriod(false);
    return false;
}

void FlickerLight::Release()
{
    if (light != nullptr)
        light->Release();
    // Cleared so that a second Release does nothing and the owners' null tests hold.
    light = nullptr;
}

// ---- LightProp ----

qTerrainProp* LightProp::Create()
{
    return Make<LightProp>(&Create);
}

int LightProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (!KeywordIs(words, "LIGHT"))
        return kPropDiscard;
    // Without a light the result asks for no hook, and Near and Detach still test for the null
    // lamp.
    if (qTerrain::device == nullptr || !lamp.Make(qTerrain::device, words, *object->instance, false))
        return 0;
    if (qTerrainObject::terrain != nullptr)
        terrainLight = qTerrainObject::terrain->AddLight(lamp.light, object->instance->entry);
    return kPropNearUpdate;
}

void LightProp::Near(qTerrainObject* object)
{
    if (lamp.light == nullptr)
        return;
    const bool moved = lamp.Follow(*object->instance);
    if (lamp.flicker)
        lamp.Advance(qTerrain::device);
    // Only a move is committed. A new flicker colour waits in the light's fields until the terrain
    // switches the light on.
    if (moved)
        lamp.light->Commit();
}

void LightProp::Detach(qTerrainObject* object)
{
    if (lamp.light == nullptr)
        return;
    // The light leaves the registry before it is released, so the terrain does not keep a pointer
    // to a light that is gone.
    if (qTerrainObject::terrain != nullptr)
        qTerrainObject::terrain->RemoveLight(lamp.light);
    terrainLight = nullptr;
    lamp.light->Enable(false);
    lamp.Release();
}

qTerrainLight* LightProp::TerrainLightOf(const qTerrainObject* object)
{
    // The address of Create identifies the property's type, which is what makes the cast to
    // LightProp valid.
    auto* property = static_cast<LightProp*>(object->FindPropByCreator(&Create));
    return property != nullptr ? property->terrainLight : nullptr;
}

// ---- DynLightProp ----

qTerrainProp* DynLightProp::Create()
{
    return Make<DynLightProp>(&Create);
}

int DynLightProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (!KeywordIs(words, "DYNLIGHT"))
        return kPropDiscard;
    // The last argument selects byte colours: full red is "255 0 0" here and "1 0 0" for LIGHT.
    if (qTerrain::device == nullptr || !lamp.Make(qTerrain::device, words, *object->instance, true))
        return 0;
    return kPropUpdate;
}

void DynLightProp::Follow(qTerrainObject* object)
{
    if (lamp.light == nullptr)
        return;
    lamp.Follow(*object->instance);
    if (lamp.flicker && lamp.Advance(qTerrain::device))
        lamp.light->Commit();
}

void DynLightProp::Detach(qTerrainObject* object)
{
    // This light was never registered with the terrain, so releasing it is enough.
    lamp.Release();
}

// ---- FullbrightProp ----

qTerrainProp* FullbrightProp::Create()
{
    return Make<FullbrightProp>(&Create);
}

int FullbrightProp::Init(qTerrainObject* object, char* line)
{
    qMesh* mesh = ObjectModelMesh(object);
    const std::vector<qMaterial*> materials = mesh != nullptr ? MeshMaterials(*mesh) : std::vector<qMaterial*>();
    // Every path of this method returns kPropDiscard: the change lives in the mesh and materials,
    // and no property needs to stay on the object.
    if (materials.empty())
        return kPropDiscard;
#if defined(TESK_BUILD_GAME)
    // One word names the material.
    const PropLineWords words(line);
    const std::string name = words.Word(1) != nullptr ? words.Word(1) : "";
#else
    // The name is the rest of the line after the keyword's delimiter, blanks and all.
    const char* keyword = line + std::strspn(line, " \r\n");
    const char* end = keyword + std::strcspn(keyword, " \r\n");
    // Just one blank is skipped. "FULLBRIGHT Lamp Glass" names the material "Lamp Glass", and a
    // second blank after the keyword would become part of the name. With no blank, rest points at
    // the line end and the name is empty, which selects all materials.
    const char* rest = *end == ' ' ? end + 1 : end;
    const std::string name(rest, std::strcspn(rest, "\r\n"));
#endif
    if (name.empty())
    {
        for (qMaterial* material : materials)
            material->lighting = 0;
        mesh->SetDiffuse(0xFFFFFFFF);
        return kPropDiscard;
    }
    // The loop does not stop at the first match, so materials that share the name are all changed.
    for (qMaterial* material : materials)
    {
        if (strcasecmp(material->name, name.c_str()) != 0)
            continue;
        material->lighting = 0;
#if defined(TESK_BUILD_GAME)
        // The game build whitens the whole mesh even when one material is named; the other build
        // touches only the primitives drawn with it.
        mesh->SetDiffuse(0xFFFFFFFF);
#else
        WhitenPrimitivesOf(*mesh, material);
#endif
    }
    return kPropDiscard;
}

// ---- ZAlphaProp ----

qTerrainProp* ZAlphaProp::Create()
{
    return Make<ZAlphaProp>(&Create);
}

int ZAlphaProp::Init(qTerrainObject* object, char* line)
{
    const qMesh* mesh = ObjectModelMesh(object);
    if (mesh == nullptr)
        return kPropDiscard;
    const PropLineWords words(line);
    const char* name = words.Word(1);
    // Without a name every material matches. The flag is added to those already set.
    for (qMaterial* material : MeshMaterials(*mesh))
        if (name == nullptr || strcasecmp(material->name, name) == 0)
            material->flags |= kMaterialAlphaTest;
    return kPropDiscard;
}

// ---- IndoorShadeProp ----

qTerrainProp* IndoorShadeProp::Create()
{
    return Make<IndoorShadeProp>(&Create);
}

int IndoorShadeProp::Init(qTerrainObject* object, char* line)
{
    shade = 0xFFFFFFFF;
    samplePosition = Vector3();
    started = false;
    return kPropPostRender;
}

void IndoorShadeProp::Sample(qTerrainObject* object)
{
    // The first sample is taken wherever the object stands, also where the sample position
    // starts out (the origin); later ones only once it has moved.
    const bool first = !started;
    if (first)
    {
        // Made once, on the first call, and not repeated here when the object moves.
        object->UpdateIndoor();
        started = true;
    }
    const Vector3 at = InstancePosition(*object->instance);
    if (!object->indoor || (!first && at == samplePosition))
        return;
    // Recorded before the sampling, so a sample that yields nothing is not tried again until the
    // object moves. The shade goes back to white first for the same case, so that no colour from
    // the old place remains.
    samplePosition = at;
    shade = 0xFFFFFFFF;
    if (qTerrainObject::terrain == nullptr)
        return;
    // Hidden for the sample, so that the object does not shade itself.
    const uint8_t hidden = object->hidden;
    // The old value is saved and put back, not simply cleared, because the object may have been
    // hidden already.
    object->hidden = 1;
    // The sample point lies 2 units above the instance position.
    qTerrainObject::terrain->GetShadeAt(at + Vector3(0.0f, 2.0f, 0.0f), &shade);
    object->hidden = hidden;
}

bool IndoorShadeProp::ShadeOf(const qTerrainObject* object, ARGB* out)
{
    // When the object has no such property, out is left untouched, so the caller must check the
    // result.
    const auto* property = static_cast<const IndoorShadeProp*>(object->FindPropByCreator(&Create));
    if (property == nullptr)
        return false;
    *out = property->shade;
    return true;
}

// ---- IgnoreShadowProp ----

qTerrainProp* IgnoreShadowProp::Create()
{
    return Make<IgnoreShadowProp>(&Create);
}

bool IgnoreShadowProp::Carries(const qTerrainObject* object)
{
    return object->FindPropByCreator(&Create) != nullptr;
}

// ---- GlowProp ----

GlowProp::GlowProp() = default;
// Defined here, where qSprite3D is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
GlowProp::~GlowProp() = default;

qTerrainProp* GlowProp::Create()
{
    return Make<GlowProp>(&Create);
}

int GlowProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    // A line that names no picture has no halo to show.
    if (words.Word(1) == nullptr || qTerrain::device == nullptr)
        return kPropDiscard;
    auto sprite = std::make_unique<qSprite3D>();
    {
        // Restores the current folder at the end of this block, so the picture has to be loaded
        // inside it.
        const FolderGuard restore;
        EnterAreaFolder();
        sprite->LoadSprite(qTerrain::device, words.Word(1));
    }
    // Added to what lies behind it.
    sprite->material->srcBlend = 5;
    sprite->material->dstBlend = 2;
    sprite->position = Vector3(words.Float(2, 0.0f), words.Float(3, 0.0f), words.Float(4, 0.0f));
    sprite->billboard = 0;
    halo = std::move(sprite);
    // With no fade time left, a halo that has not yet been seen draws nothing.
    fadeTime = 0;
    wasVisible = false;
    return kPropPostRender;
}

void GlowProp::Draw(qTerrainObject* object, float frameTime)
{
    qDevice* device = qTerrain::device;
    if (halo == nullptr || device == nullptr)
        return;
    if (object->hidden)
    {
        wasVisible = false;
        return;
    }
    // A halo that shows again after its object was hidden starts without a fade.
    if (!wasVisible)
        fadeTime = 0;
    wasVisible = true;

    // Under the visual standing at the object for one update, so that its world matrix is
    // the object's transform applied to the halo's own place.
    halo->SetParent(qTerrainObject::terrain != nullptr ? qTerrainObject::terrain->hookVisual : nullptr);
    // Has to come before Detach, while the parent still counts, and before SeenFromCamera, which
    // reads the world position worked out here.
    halo->UpdateTree(frameTime);
    halo->Detach();

    if (SeenFromCamera(object))
        fadeTime = kFadeMilliseconds;
    else
    {
        if (fadeTime <= 0)
            return;
        // In frames of 16 ms a halo just covered goes from 300 to 284, an opacity of about 0.95,
        // and is gone in the 19th frame, when the time drops below 1. It may end below zero, which
        // the test above allows for.
        fadeTime -= device->GetFrameTime();
        if (fadeTime < 1)
            return;
    }
    halo->opacity = static_cast<float>(fadeTime) / static_cast<float>(kFadeMilliseconds);

    // The depth test is off because SeenFromCamera has already judged the halo as a whole;
    // otherwise nearby surfaces would cut into the picture. Fog gets its former state back, while
    // lighting and depth test are simply switched on afterwards, whatever they were before.
    device->SetLighting(false);
    device->SetDepthTest(false);
    const bool fog = device->GetFogEnable();
    device->SetFogEnable(false);
    halo->Render(device);
    device->SetFogEnable(fog);
    device->SetLighting(true);
    device->SetDepthTest(true);
}

bool GlowProp::SeenFromCamera(qTerrainObject* object) const
{
    qCamera* camera = qTerrain::device->GetCamera();
    if (camera == nullptr)
        return false;
    const Vector3 eye = WorldPosition(camera->world);
    const Vector3 offset = WorldPosition(halo->world) - eye;
    const float squared = Dot(offset, offset);
    const float reach = camera->GetFarClip() * 0.6f;
    // Distances are compared as squares. The halo shows from 9 units away up to 0.6 of the far
    // clip distance, so a far clip of 1000 gives 600. The lower bound also keeps the division
    // below away from zero.
    if (squared > reach * reach || squared < 81.0f)
        return false;
    const Vector3 direction = offset * (1.0f / std::sqrt(squared));
    const Vector3 forward(camera->world.m[8], camera->world.m[9], camera->world.m[10]);
    // A negative product means that the halo lies behind the camera, so no ray needs to be cast.
    if (Dot(direction, forward) < 0.0f)
        return false;
    if (qTerrainObject::terrain == nullptr)
        return true;
    RayHit ray;
    ray.origin = eye;
    ray.direction = direction;
    TerrainRayHit hit;
    qTerrainObject::terrain->PickRay(ray, &hit, object, &OpaqueOnly);
    // The ray direction has length 1, so the hit distance compares directly with the halo's. For a
    // halo 20 units away a hit at 15 covers it (225 < 400) and one at 25 does not. A distance of 0
    // does not count as cover.
    return !(hit.distance * hit.distance < squared && hit.distance != 0.0f);
}

void GlowProp::Detach(qTerrainObject* object)
{
    // Draw returns early once the halo is gone.
    halo.reset();
}

// ---- AmbOnlyProp ----

qTerrainProp* AmbOnlyProp::Create()
{
    return Make<AmbOnlyProp>(&Create);
}

int AmbOnlyProp::Init(qTerrainObject* object, char* line)
{
    lastAmbient = 0;
    lastMesh = nullptr;
    return kPropPreRender;
}

void AmbOnlyProp::Paint(qTerrainObject* object)
{
    qMesh* mesh = ObjectModelMesh(object);
    if (mesh == nullptr || qTerrain::device == nullptr)
        return;
    // The object may come to show another mesh, and that one has to be prepared again.
    if (mesh != lastMesh)
    {
        const RenderPrimitive* first = mesh->GetPrimitive(0);
        // Only the first primitive's material is tested: if it is already unlit, the rest are
        // taken to be done and left alone.
        if (first != nullptr && first->material != nullptr && first->material->lighting != 0)
            for (qMaterial* material : MeshMaterials(*mesh))
                material->lighting = 0;
        lastMesh = mesh;
        // The remembered colour belonged to the old mesh. Back at 0, it lets any nonzero ambient
        // colour be written into the new one below.
        lastAmbient = 0;
    }
    ARGB ambient = 0;
    qTerrain::device->GetAmbientColor(&ambient);
    // Vertex colours are rewritten only when the ambient colour differs from the last one, not on
    // each call.
    if (ambient != lastAmbient)
    {
        mesh->SetDiffuse(ambient);
        lastAmbient = ambient;
    }
}
