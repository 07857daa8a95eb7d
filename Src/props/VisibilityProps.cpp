/*
 * Decides from a property line whether a placed object exists, whether and with which mesh it is
 * drawn, and what it collides with. Init reads the line and answers with a result code: a reject
 * drops the object, a discard drops only the property once its work is done, and the hook codes
 * keep it for later calls. Objects of one library entry share a visual, so a mesh swapped in for
 * one draw touches shared state, and the visual's own mesh is held in a table on the side.
 */
#include "props/VisibilityProps.h"

#include "core/Random.h"
#include "model/qVisual.h"
#include "props/MotionProps.h"
#include "props/PropFields.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"

#include <cmath>
#include <cstring>
#include <strings.h>
#include <unordered_map>

uint8_t ObjectDetailLevel = 255;
int32_t DrawDistProp::Mode = 1;
uint8_t LODProp::Enabled = 1;
uint8_t LODProp::Forced = 0;

// ---- helpers shared by the property families ----

qMesh* ObjectModelMesh(const qTerrainObject* object)
{
    const qTerrainDB* record = object->GetEntry();
    return record != nullptr ? record->GetMesh() : nullptr;
}

// The first entry with the name settles the answer: if it has no part, null is returned and later
// entries are not tried.
qMesh* FindEntryMesh(const char* name)
{
    const qTerrain* terrain = qTerrainObject::terrain;
    if (terrain == nullptr || terrain->library == nullptr || name == nullptr)
        return nullptr;
    const size_t length = std::strlen(name);
    for (int32_t k = 0; k < terrain->libraryCount; ++k)
    {
        const qTerrainDB* record = terrain->library[k];
        if (record == nullptr || record->entry == nullptr)
            continue;
        // Entry names are fields that need not end in a zero.
        const char* entryName = record->entry->name;
        // Lengths are compared first, so a search for TREE does not stop at TREEHOUSE, and the
        // compare stays inside a name that has no closing zero.
        if (strnlen(entryName, kAreaTextSize) != length || strncasecmp(entryName, name, length) != 0)
            continue;
        const qVisual* part = record->GetPart();
        return part != nullptr ? part->mesh : nullptr;
    }
    return nullptr;
}

// The value is written only on success, so a caller must test the result before reading it. It
// stays squared to spare a root; callers compare it with squared distances.
bool SquaredCameraDistance(const qTerrainObject* object, float* out)
{
    qCamera* camera = qTerrain::device != nullptr ? qTerrain::device->GetCamera() : nullptr;
    if (camera == nullptr)
        return false;
    const float dx = camera->world.m[12] - object->instance->x;
    const float dy = camera->world.m[13] - object->instance->y;
    const float dz = camera->world.m[14] - object->instance->z;
    *out = dx * dx + dy * dy + dz * dz;
    return true;
}

// ---- INVISIBLE ----

qTerrainProp* InvisibleProp::Create()
{
    return Make<InvisibleProp>(&Create);
}

// The hidden byte outlives the property, and nothing has to run later, hence the discard.
int InvisibleProp::Init(qTerrainObject* object, char* line)
{
    object->hidden = 1;
    return kPropDiscard;
}

// ---- DRAWDIST ----

qTerrainProp* DrawDistProp::Create()
{
    return Make<DrawDistProp>(&Create);
}

int DrawDistProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    // -1 has every bit set, so where CreateProp tests bits it counts as a reject and the object is
    // not made; where CreateProp switches on the value, the property is kept.
    if (words.Count() <= 1)
        return -1;
    // Squaring turns even a negative distance in the line positive, so a negative squaredDistance
    // can only mean that none was read.
    const float distance = words.Float(1, 0.0f);
    squaredDistance = distance * distance;
    return kPropPostRender;
}

void DrawDistProp::PROP_HOOK(PostRender)(qTerrainObject* object, float frameTime)
{
    // Kept without a distance (the game keeps what the editor refuses): nothing to compare.
    if (squaredDistance < 0.0f)
        return;
    switch (Mode)
    {
    case 0:
        object->hidden = 1;
        break;
    case 1:
    {
        // With DRAWDIST 50 the limit is 2500: a camera offset of (30, 0, 40) gives exactly 2500
        // and still shows the object, anything farther hides it. Without a camera the byte keeps
        // its last value.
        float d2;
        if (SquaredCameraDistance(object, &d2))
            object->hidden = d2 > squaredDistance ? 1 : 0;
        break;
    }
    case 2:
        object->hidden = 0;
        break;
    default:
        break;
    }
}

// ---- LOD ----

namespace
{
// The saved-mesh slot of each library visual that LOD objects draw through.
std::unordered_map<const qVisual*, qMesh*>& SavedMeshes()
{
    // The slots own neither visual nor mesh. A slot left behind after its visual is freed would
    // hand a stale mesh to a new visual at the same address.
    static std::unordered_map<const qVisual*, qMesh*> slots;
    return slots;
}

qVisual* LibraryVisual(const qTerrainObject* object)
{
    const qTerrainDB* record = object->GetEntry();
    return record != nullptr ? record->GetPart() : nullptr;
}
} // namespace

qTerrainProp* LODProp::Create()
{
    return Make<LODProp>(&Create);
}

qMesh* LODProp::SavedMesh(const qVisual* visual)
{
    const auto found = SavedMeshes().find(visual);
    return found != SavedMeshes().end() ? found->second : nullptr;
}

int LODProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    // Four words are needed: keyword, entry name, near and far distance. The discards all come
    // before the slot is created, since a discarded property is deleted without Detach and would
    // leave the slot behind.
    if (!KeywordIs(words, "LOD") || words.Count() <= 3)
        return kPropDiscard;
    qMesh* mesh = FindEntryMesh(words.Word(1));
    qVisual* visual = LibraryVisual(object);
    if (mesh == nullptr || visual == nullptr)
        return kPropDiscard;
    lodMesh = mesh;
    nearDistance = words.Float(2, 0.0f);
    farDistance = words.Float(3, 0.0f);
    // Indexing creates a null slot for a visual seen for the first time, and only then is the mesh
    // taken from the visual. A later LOD object must use the slot, because the visual may be
    // showing an LOD mesh at that moment.
    qMesh*& saved = SavedMeshes()[visual];
    if (saved == nullptr)
        saved = visual->mesh;
    baseMesh = saved;
    return Flags();
}

void LODProp::PROP_HOOK(PreRender)(qTerrainObject* object, float frameTime)
{
    qVisual* visual = qTerrainObject::terrain != nullptr ? qTerrainObject::terrain->hookVisual : nullptr;
    if (visual == nullptr)
        return;
    if (!Enabled)
    {
        visual->mesh = baseMesh;
        return;
    }
    if (Forced)
    {
        visual->mesh = lodMesh;
        return;
    }
    // The base mesh goes in first because another object of the entry may have left its LOD mesh
    // in the shared visual. With distances 10 and 50, a camera 30 away gives 100 < 900 < 2500 and
    // selects the LOD mesh; at exactly 10 or 50, or without a camera, the base mesh stays.
    visual->mesh = baseMesh;
    float d2;
    if (SquaredCameraDistance(object, &d2) && nearDistance * nearDistance < d2 && d2 < farDistance * farDistance)
        visual->mesh = lodMesh;
}

#if !defined(TESK_BUILD_GAME)
void LODProp::PostRender(qTerrainObject* object, float frameTime)
{
    if (qTerrainObject::terrain != nullptr && qTerrainObject::terrain->hookVisual != nullptr)
        qTerrainObject::terrain->hookVisual->mesh = baseMesh;
}
#endif

void LODProp::Detach(qTerrainObject* object)
{
    qVisual* visual = LibraryVisual(object);
    if (visual == nullptr || baseMesh == nullptr)
        return;
    // The mesh is restored before the slot is erased, because the next LOD object made on this
    // visual takes visual->mesh as the original.
    visual->mesh = baseMesh;
    SavedMeshes().erase(visual);
}

// ---- STRUCTURE ----

qTerrainProp* StructureProp::Create()
{
    return Make<StructureProp>(&Create);
}

int StructureProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (!KeywordIs(words, "STRUCTURE"))
        return kPropDiscard;
    red = WordByte(words, 1, red);
    green = WordByte(words, 2, green);
    blue = WordByte(words, 3, blue);
    return kPropMarker;
}

// ---- collision markers and shapes ----

qTerrainProp* NoCollisionProp::Create()
{
    return Make<NoCollisionProp>(&Create);
}

qTerrainProp* NoCollisionAlphaProp::Create()
{
    return Make<NoCollisionAlphaProp>(&Create);
}

qTerrainProp* ColMeshProp::Create()
{
    return Make<ColMeshProp>(&Create);
}

int ColMeshProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (words.Count() <= 1)
        return -1;
    mesh = FindEntryMesh(words.Word(1));
    if (mesh != nullptr)
        return kPropMarker;
    if (qTerrain::device != nullptr)
        qTerrain::device->DebugLog("Couldn't find collision mesh: %s", words.Word(1));
    return -1;
}

qTerrainProp* CollisionProp::Create()
{
    return Make<CollisionProp>(&Create);
}

int CollisionProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    const qMesh* mesh = ObjectModelMesh(object);
    // The model's radius is the default: "CYLINDER 3" gives a cylinder of radius 3, while
    // "CYLINDER" alone keeps the model's radius. The shape words must be in capitals, unlike entry
    // names.
    radius = mesh != nullptr ? mesh->GetRadius() : 0.0f;
    cylinder = 0;
    const char* shape = words.Word(1);
    if (shape != nullptr && (std::strcmp(shape, "SPHERE") == 0 || std::strcmp(shape, "CYLINDER") == 0))
    {
        cylinder = std::strcmp(shape, "CYLINDER") == 0 ? 1 : 0;
        radius = words.Float(2, radius);
    }
    return kPropNearUpdate;
}

// ---- detail settings ----

qTerrainProp* DetailProp::Create()
{
    return Make<DetailProp>(&Create);
}

int DetailProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (words.Count() <= 1)
        return kPropDiscard;
    // A level beyond 255 asks for more than any setting gives, not for level (n mod 256).
    level = WordByte(words, 1, 0);
    // Setting 1 against level 2 rejects the object, setting 2 keeps it. The initial setting of 255
    // rejects none, since level is a byte.
    return ObjectDetailLevel < level ? kPropReject : kPropDiscard;
}

qTerrainProp* DensityProp::Create()
{
    return Make<DensityProp>(&Create);
}

int DensityProp::Init(qTerrainObject* object, char* line)
{
    // Drawn before the setting is looked at, so a DENSITY line uses up one random number at every
    // setting. Setting 0 rejects about half the objects, setting 1 about a quarter.
    const int r = Rand() % 100;
    if (ObjectDetailLevel == 0)
        return r < 50 ? kPropReject : kPropDiscard;
    if (ObjectDetailLevel == 1)
        return r < 25 ? kPropReject : kPropDiscard;
    return kPropDiscard;
}

// ---- DISTSCALE ----

#if !defined(TESK_BUILD_GAME)
qTerrainProp* DistScaleProp::Create()
{
    return Make<DistScaleProp>(&Create);
}

int DistScaleProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (!KeywordIs(words, "DISTSCALE"))
        return kPropDiscard;
    minScale = words.Float(1, 0.0f);
    baseMove = -1.0f;
    return Flags();
}

void DistScaleProp::PreRender(qTerrainObject* object, float frameTime)
{
    qTerrain* terrain = qTerrainObject::terrain;
    if (terrain == nullptr || terrain->camera == nullptr || terrain->hookVisual == nullptr)
        return;
    const qCamera* camera = terrain->camera;
    const float dx = camera->world.m[12] - object->instance->x;
    const float dy = camera->world.m[13] - object->instance->y;
    const float dz = camera->world.m[14] - object->instance->z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float far = camera->GetFarClip();
    // Falls in a straight line from 1 at the camera to minScale at the far distance: with minScale
    // 0.2 and d at half of far, 0.5 * 0.8 + 0.2 = 0.6. Beyond far it goes on falling until the
    // clamp catches it.
    float s = (1.0f - d / far) * (1.0f - minScale) + minScale;
    // Written so that a far distance of 0 (no number) gives the smallest size too.
    if (!(s > 0.0f))
        s = 0.01f;
    else if (s > 1.0f)
        s = 1.0f;
    // The position in elements 12 to 14 is left alone, so the object shrinks in place.
    float* m = terrain->hookVisual->world.m;
    for (int k = 0; k < 12; ++k)
        m[k] *= s;

    auto* move = static_cast<MoveProp*>(object->FindPropByCreator(&MoveProp::Create));
    if (move == nullptr || qTerrain::EditorMode)
        return;
    // The speed is remembered once and scaled from there; scaling move->speed itself would
    // compound the factor at every draw.
    if (baseMove == -1.0f)
        baseMove = move->speed;
    move->speed = d < far ? baseMove * s : baseMove;
}
#endif

#if defined(TESK_BUILD_GAME)
qTerrainProp* CollisionAlphaProp::Create()
{
    return Make<CollisionAlphaProp>(&Create);
}
#endif
