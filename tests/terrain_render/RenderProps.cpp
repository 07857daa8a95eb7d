/*
 * Supplies test properties that write what the terrain does with its objects into one global
 * tally, hookCounts. A keyword in a model's property lines picks a creator from the table, the new
 * property reads its options in Init, and the terrain later calls its hooks or finds it again by
 * its creator. InstallRenderProps has to run before objects with these keywords are made, and
 * RemoveRenderProps afterwards, because the keyword table and the terrain's hooks are static and
 * outlive a single test.
 */
#include "terrain_render/RenderProps.h"

#include "core/Matrix4.h"
#include "props/qTerrainObject.h"
#include "terrain/qTerrain.h"

#include <cstdlib>
#include <cstring>

// Emptied on both install and removal, so counts never carry over between tests. Its object
// pointers may outlast a removed object, so they are for comparing, not for following.
HookCounts hookCounts;

namespace
{
bool LineHas(const char* line, const char* word)
{
    return std::strstr(line, word) != nullptr;
}

//! Counts one kind of hook; the creator tells the kinds apart.
template <int Kind> class CountingProp : public qTerrainProp
{
public:
    bool removeSelf = false;
    bool removeOther = false;

    // Passes its own address along as the creator, which gives each Kind an identity of its own.
    static qTerrainProp* Create() { return Make<CountingProp<Kind>>(&Create); }
    int Init(qTerrainObject* object, char* line) override
    {
        // The words are looked for anywhere in the line, so one line may set both flags.
        removeSelf = LineHas(line, "REMOVE");
        removeOther = LineHas(line, "KILL");
        return Kind;
    }
    // Kind is the flag value itself, so a property asks for exactly the hook it counts.
    int Flags() override { return Kind; }
#if defined(TESK_BUILD_GAME)
    void Hook(qTerrainObject* object, float frameTime) override
    {
        Run(object);
    }
#else
    void Update(qTerrainObject* object, float frameTime) override
    {
        Run(object);
    }
    void PreRender(qTerrainObject* object, float frameTime) override
    {
        Run(object);
    }
    void PostRender(qTerrainObject* object, float frameTime) override
    {
        Run(object);
    }
    void NearUpdate(qTerrainObject* object, float frameTime) override
    {
        Run(object);
    }
#endif

private:
    // The count goes by Kind, not by the override that was entered. This lets the single Hook of
    // the game build and the four separate hooks of the other build share this code.
    void Run(qTerrainObject* object)
    {
        qTerrain* terrain = qTerrainObject::terrain;
        switch (Kind)
        {
        case kPropNearUpdate:
            ++hookCounts.nearUpdates[object];
            break;
        case kPropPreRender:
            ++hookCounts.preRenders[object];
            // Pre- and post-render append to the same list, so it shows the order in which the two
            // kinds ran as well as the visual each saw.
            hookCounts.hookVisuals.push_back(terrain->hookVisual);
            break;
        case kPropPostRender:
            ++hookCounts.postRenders[object];
            hookCounts.hookVisuals.push_back(terrain->hookVisual);
            break;
        default:
            ++hookCounts.updates[object];
            // Noted before any removal below, so an object that removes itself still appears in
            // the order.
            hookCounts.updateOrder.push_back(object);
            if (removeOther)
                for (qTerrainObject* other = terrain->objects; other != nullptr; other = other->next)
                    if (other != object)
                    {
                        // The loop must stop here: its next step would read the next pointer of
                        // the object just removed.
                        terrain->RemoveObject(other);
                        break;
                    }
            // Nothing of this property may be touched after its own removal.
            if (removeSelf)
                terrain->RemoveObject(object);
            break;
        }
    }
};

//! A marker: found by its creator, hooks nothing.
template <int Tag> class MarkerProp : public qTerrainProp
{
public:
    ARGB colour = 0;
    static qTerrainProp* Create() { return Make<MarkerProp<Tag>>(&Create); }
    int Init(qTerrainObject* object, char* line) override
    {
        // The value starts at the first space. Base 0 lets it be written in decimal or, with 0x in
        // front, in hexadecimal; a line without a space gives 0.
        const char* value = std::strchr(line, ' ');
        colour = value != nullptr ? static_cast<ARGB>(std::strtoul(value, nullptr, 0)) : 0;
        return kPropMarker;
    }
    int Flags() override { return kPropMarker; }
};
using ShadeProp = MarkerProp<1>;
using NoTintProp = MarkerProp<2>;
using VolumeProp = MarkerProp<3>;

// Holds a device light from Init until Detach. The position is taken from the instance once, in
// Init, and nothing here moves the light afterwards.
class LampProp : public qTerrainProp
{
public:
    qLight* light = nullptr;
    qTerrainLight* record = nullptr;

    static qTerrainProp* Create() { return Make<LampProp>(&Create); }
    int Init(qTerrainObject* object, char* line) override
    {
        qTerrain::device->CreateLight(&light);
        light->type = kLightPoint;
        light->position[0] = object->instance->x;
        light->position[1] = object->instance->y;
        light->position[2] = object->instance->z;
        light->range = 10.0f;
        light->Commit();
        // The terrain's record for the light, kept because LampOf hands it out as the answer to
        // the light hook.
        record = qTerrainObject::terrain->AddLight(light, object->instance->entry);
        return kPropMarker;
    }
    int Flags() override { return kPropMarker; }
    void Detach(qTerrainObject* object) override
    {
        // The light leaves the terrain's registry before it is released, so the registry is not
        // left pointing at a light that is gone.
        qTerrainObject::terrain->RemoveLight(light);
        light->Enable(false);
        light->Release();
        light = nullptr;
    }
};

// The row with the null creator closes the table and must stay last.
const PropKeyword kRenderKeywords[] = {
    {"NEAR", &CountingProp<kPropNearUpdate>::Create},
    {"TICK", &CountingProp<kPropUpdate>::Create},
    {"PRE", &CountingProp<kPropPreRender>::Create},
    {"POST", &CountingProp<kPropPostRender>::Create},
    {"LAMP", &LampProp::Create},
    {"SHADE", &ShadeProp::Create},
    {"NOTINT", &NoTintProp::Create},
    {"VOLUME", &VolumeProp::Create},
    {"", nullptr},
};

bool IndoorShade(const qTerrainObject* object, ARGB* colour)
{
    // The cast is sound because the search goes by creator, and ShadeProp::Create makes nothing
    // but a ShadeProp. Without such a property the function returns false and leaves the colour as
    // it was.
    const auto* shade = static_cast<const ShadeProp*>(object->FindPropByCreator(&ShadeProp::Create));
    if (shade == nullptr)
        return false;
    *colour = shade->colour;
    return true;
}

bool IgnoresShadow(const qTerrainObject* object)
{
    // The marker's presence is the whole answer; its colour is not read.
    return object->FindPropByCreator(&NoTintProp::Create) != nullptr;
}

bool HasShadowVolume(const qTerrainObject* object)
{
    return object->FindPropByCreator(&VolumeProp::Create) != nullptr;
}

// A closed box from -1 to 1, wound outwards, in the object's own space.
void DrawShadowVolume(qTerrainObject* object, qMaterial* material)
{
    static MeshVertex vertices[8];
    for (int i = 0; i < 8; ++i)
    {
        // The three low bits of i choose the signs of x, y and z: corner 5, binary 101, is (1, -1,
        // 1).
        vertices[i].position[0] = (i & 1) ? 1.0f : -1.0f;
        vertices[i].position[1] = (i & 2) ? 1.0f : -1.0f;
        vertices[i].position[2] = (i & 4) ? 1.0f : -1.0f;
        vertices[i].diffuse = 0x5F000000;
    }
    // Twelve triangles, two for each face. In the first one, 0, 2, 1, the edges (0, 2, 0) and (2,
    // 0, 0) have a cross product along negative z, which points out of the face at z = -1. New
    // triangles must keep that order.
    static const uint16_t indices[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                         2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    static constexpr VertexFormat kFormat = MeshVertexFormat();
    // One entry per draw, so the list gives both the number of passes and their order. The box is
    // placed by the world matrix already set on the device, as the object is not used here.
    hookCounts.volumeFlags.push_back(material->flags);
    qTerrain::device->DrawIndexed(kTriangleList, vertices, 8, &kFormat, indices, 36, material);
}
} // namespace

qTerrainLight* LampOf(const qTerrainObject* object)
{
    const auto* lamp = static_cast<const LampProp*>(object->FindPropByCreator(&LampProp::Create));
    return lamp != nullptr ? lamp->record : nullptr;
}

void InstallRenderProps()
{
    UsePropKeywords(kRenderKeywords);
    // The property module's own dispatch, with this file's stand-ins for what properties answer.
    qTerrainObject::InstallTerrainHooks();
    // These assignments follow InstallTerrainHooks so that they replace whatever it put in the
    // same five hooks; in the other order the test answers could be overwritten.
    TerrainObjectHooks& hooks = qTerrain::objectHooks;
    hooks.light = LampOf;
    hooks.indoorShade = IndoorShade;
    hooks.ignoresShadow = IgnoresShadow;
    hooks.hasShadowVolume = HasShadowVolume;
    hooks.drawShadowVolume = DrawShadowVolume;
    hookCounts.Clear();
}

void RemoveRenderProps()
{
    UsePropKeywords(nullptr);
    TerrainObjectHooks& hooks = qTerrain::objectHooks;
    // This hook is cleared too, although InstallRenderProps does not assign it directly and leaves
    // it to InstallTerrainHooks.
    hooks.runProps = nullptr;
    hooks.light = nullptr;
    hooks.indoorShade = nullptr;
    hooks.ignoresShadow = nullptr;
    hooks.hasShadowVolume = nullptr;
    hooks.drawShadowVolume = nullptr;
    hookCounts.Clear();
}
