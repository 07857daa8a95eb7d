/*
 * Keeps placed terrain objects in a block pool, gives each the properties its library entry's
 * lines ask for, and runs the hooks of those properties. InstallTerrainHooks hands the terrain the
 * functions to call: create allocates an object and attaches it, passing its lines through
 * CreateProp, where one rejecting property makes the whole creation return null. Later, runProps
 * calls one kind of hook on the properties whose Flags answer to it. A move across the ground
 * takes the object out of its terrain patches and bins it again. Destruction detaches properties
 * before deleting them, and the object pool is freed only when no object is left.
 */
#include "props/qTerrainObject.h"

#include "core/RayHit.h"
#include "props/LightProps.h"
#include "props/PropKeywords.h"
#include "props/ShadowProps.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cstring>
#include <new>

// ---- the object pool: blocks of 100 records chained through a link in front of each,
// free records threaded through their first word ----

namespace
{
constexpr int kRecordsPerBlock = 100;
constexpr size_t kRecordBytes =
    (sizeof(qTerrainObject) + alignof(qTerrainObject) - 1) / alignof(qTerrainObject) * alignof(qTerrainObject);
// The link in front takes up a full maximum alignment, so that the records behind it stay as well
// aligned as the block itself.
constexpr size_t kBlockHeader = alignof(std::max_align_t);
// Both lists store their link in place, so a pointer has to fit in the block header and in a free
// record.
static_assert(kBlockHeader >= sizeof(void*) && kRecordBytes >= sizeof(void*));

struct ObjectPool
{
    char* blocks = nullptr;
    void* freeList = nullptr;
    size_t blockCount = 0;
    size_t recordsInUse = 0;
} objectPool;

// Copied bytewise because the memory is a raw block or a dead object, with no live pointer object
// to read through a cast.
void* NextOf(void* record)
{
    void* next;
    std::memcpy(&next, record, sizeof next);
    return next;
}

void SetNext(void* record, void* next)
{
    std::memcpy(record, &next, sizeof next);
}
} // namespace

void* qTerrainObject::operator new(size_t bytes)
{
    // A larger derived type would run over into the next record.
    if (bytes > kRecordBytes)
        throw std::bad_alloc();
    if (objectPool.freeList == nullptr)
    {
        // Nothing in the pool has changed yet if this allocation throws.
        char* block = new char[kBlockHeader + kRecordsPerBlock * kRecordBytes];
        SetNext(block, objectPool.blocks);
        objectPool.blocks = block;
        ++objectPool.blockCount;
        // Threaded so that records are handed out in address order.
        for (int i = kRecordsPerBlock - 1; i >= 0; --i)
        {
            void* record = block + kBlockHeader + i * kRecordBytes;
            SetNext(record, objectPool.freeList);
            objectPool.freeList = record;
        }
    }
    void* record = objectPool.freeList;
    objectPool.freeList = NextOf(record);
    ++objectPool.recordsInUse;
    return record;
}

void qTerrainObject::operator delete(void* record) noexcept
{
    if (record == nullptr)
        return;
    // The link overwrites the first bytes of the dead object, and this record is the next one
    // handed out. Blocks are given back only by FreePool.
    SetNext(record, objectPool.freeList);
    objectPool.freeList = record;
    --objectPool.recordsInUse;
}

void qTerrainObject::FreePool()
{
    // Objects still alive would be left in freed memory.
    if (objectPool.recordsInUse > 0)
        return;
    while (objectPool.blocks != nullptr)
    {
        // Read before the delete, since the link lies inside the block.
        char* next = static_cast<char*>(NextOf(objectPool.blocks));
        delete[] objectPool.blocks;
        objectPool.blocks = next;
    }
    // The free records lay in the blocks just deleted, so the list must be emptied with them.
    objectPool.freeList = nullptr;
    objectPool.blockCount = 0;
}

size_t qTerrainObject::PoolBlockCount()
{
    return objectPool.blockCount;
}

// ---- life cycle ----

namespace
{
// Null is the normal answer for an object that should not exist, for example one whose DETAIL
// level is above the current setting. Deleting the object also detaches the properties made before
// the rejecting one.
qTerrainObject* CreateForTerrain(qTerrain* owner, AreaInstance* instance)
{
    auto* object = new qTerrainObject;
    try
    {
        if (object->Attach(instance, owner))
            return object;
    }
    catch (...)
    {
        delete object;
        throw;
    }
    delete object;
    return nullptr;
}

void DestroyForTerrain(qTerrainObject* object)
{
    delete object;
}

// Objects have to be destroyed before this call: the object pool stays as it is while a single
// record is in use.
void FreePoolsForTerrain()
{
    qTerrainProp::FreePool();
    qTerrainObject::FreePool();
}
} // namespace

namespace
{
// The terrain names the hook kind by its result bit; each maps to one dispatcher.
void RunPropsForTerrain(qTerrainObject* object, int kind, float frameTime)
{
    // Exactly one bit is expected; a combination such as kPropPreRender | kPropPostRender matches
    // no case and runs nothing.
    switch (kind)
    {
    case kPropUpdate:
        object->UpdateProps(frameTime);
        break;
    case kPropNearUpdate:
        object->NearUpdateProps(frameTime);
        break;
    case kPropPreRender:
        object->PreRenderProps(frameTime);
        break;
    case kPropPostRender:
        object->PostRenderProps(frameTime);
        break;
    default:
        break;
    }
}
} // namespace

// The table is static and shared by all terrains, so this has to run before a terrain creates
// objects through it.
void qTerrainObject::InstallTerrainHooks()
{
    TerrainObjectHooks& hooks = qTerrain::objectHooks;
    hooks.create = CreateForTerrain;
    hooks.destroy = DestroyForTerrain;
    hooks.freePools = FreePoolsForTerrain;
    hooks.runProps = RunPropsForTerrain;
    hooks.light = LightProp::TerrainLightOf;
    hooks.indoorShade = IndoorShadeProp::ShadeOf;
    hooks.ignoresShadow = IgnoreShadowProp::Carries;
    hooks.hasShadowVolume = DynShadowProp::HasShadowVolume;
    hooks.drawShadowVolume = DynShadowProp::DrawShadowVolume;
}

qTerrainObject::qTerrainObject()
{
    // terrain is a static member: constructing an object clears it for all of them until Attach
    // sets it again.
    terrain = nullptr;
}

qTerrainObject::~qTerrainObject()
{
    DestroyProps();
}

// The instance and terrain are stored first because UpdateIndoor and the properties' Init read
// them. False means that the entry is missing or a property rejected the object; the properties
// made so far then stay until the caller deletes the object.
bool qTerrainObject::Attach(AreaInstance* areaInstance, qTerrain* owner)
{
    instance = areaInstance;
    terrain = owner;
    UpdateIndoor();
    std::fill(std::begin(props), std::end(props), nullptr);

    const qTerrainDB* record = GetEntry();
    if (record == nullptr || record->entry == nullptr)
        return false;
    try
    {
        for (const char* line : record->entry->props)
        {
            // An empty line ends the list, so lines after a gap are not read.
            if (line[0] == '\0')
                break;
            if (!CreateProp(line))
                return false;
        }
    }
    catch (...)
    {
        // Properties made before the failing one may have joined registries: they leave
        // them now, not when the pool memory they live in is gone.
        DestroyProps();
        throw;
    }
    return true;
}

namespace
{
bool IsWordEnd(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\0';
}
} // namespace

// Makes the property for one line. False is returned only for a reject; blank lines, unknown
// keywords, creators that return null and discards all give true, and the object lives on without
// that property.
bool qTerrainObject::CreateProp(const char* line)
{
    // Lines are fields of 255 characters that need not end in a zero.
    char buffer[kLineBufferSize] = {};
    const size_t length = strnlen(line, kPropertyLineSize);
    std::memcpy(buffer, line, length);

    char* word = buffer;
    // Spaces and line ends separate words here, a tab does not: a keyword followed by a tab is
    // read together with the next word.
    while (*word == ' ' || *word == '\n' || *word == '\r')
        ++word;
    if (*word == '\0')
        return true;
    char* wordEnd = word;
    while (!IsWordEnd(*wordEnd))
        ++wordEnd;
    *wordEnd = '\0';

    const PropKeyword* keyword = FindPropKeyword(word);
    if (keyword == nullptr)
        return true;
    qTerrainProp* property = keyword->create();
    if (property == nullptr)
        return true;

    // Cutting out the keyword put a zero into the buffer, so the line is copied afresh; Init needs
    // the arguments behind the keyword.
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, line, length);
    int result;
    try
    {
        result = property->Init(this, buffer);
    }
    catch (...)
    {
        delete property;
        throw;
    }

    bool keep = true;
#if defined(TESK_BUILD_GAME)
    // The result is compared as a whole, so a property can ask for one hook kind only. A value
    // that matches no case, such as -1, keeps the property without setting a flag.
    switch (result)
    {
    case kPropReject:
        delete property;
        return false;
    case kPropDiscard:
        keep = false;
        break;
    case kPropPreRender:
        preRender = 1;
        break;
    case kPropPostRender:
        postRender = 1;
        break;
    case kPropNearUpdate:
        nearUpdate = 1;
        break;
    case kPropUpdate:
        // Listed once, even for several update properties, so no hook runs twice a frame.
        if (terrain != nullptr && terrain->updateList.Find(this) == nullptr)
            terrain->updateList.AddHead(this);
        break;
    default:
        break;
    }
#else
    // Here the result is a set of bits: LOD asks for pre-render and post-render at once and gets
    // both flags. The reject is tested first because -1 carries every bit and must drop the object
    // before any flag or list entry is made.
    if (result & kPropReject)
    {
        delete property;
        return false;
    }
    keep = !(result & kPropDiscard);
    if (result & kPropPreRender)
        preRender = 1;
    if (result & kPropPostRender)
        postRender = 1;
    if (result & kPropNearUpdate)
        nearUpdate = 1;
    if ((result & kPropUpdate) && terrain != nullptr && terrain->updateList.Find(this) == nullptr)
        terrain->updateList.AddHead(this);
#endif
    // A discarded property is deleted without Detach, so an Init that returns kPropDiscard must
    // not leave the property in a registry.
    if (!keep)
    {
        delete property;
        return true;
    }
    // Slots fill from the front without gaps, which lets the dispatchers and look-ups stop at the
    // first null.
    for (qTerrainProp*& slot : props)
        if (slot == nullptr)
        {
            slot = property;
            return true;
        }
    // No slot left: the property goes again, out of any registry it joined.
    property->Detach(this);
    delete property;
    return true;
}

// May run twice, as it does when Attach throws and the destructor follows: the slots are null by
// then and the object is off the list. While a later slot detaches, the first is already null, so
// FindPropByCreator finds nothing from inside Detach.
void qTerrainObject::DestroyProps()
{
    for (qTerrainProp*& slot : props)
    {
        if (slot == nullptr)
            continue;
        slot->Detach(this);
        delete slot;
        slot = nullptr;
    }
    // The object may be listed for a property that was discarded, or one whose Flags
    // do not say so: it leaves the list whatever its properties answer.
    if (terrain != nullptr)
        while (terrain->updateList.Find(this) != nullptr)
            terrain->updateList.Remove(this);
    // Cleared only after the loop, so that Detach still sees the object with its instance.
    instance = nullptr;
    visible = selected = hidden = 0;
    nearUpdate = postRender = preRender = indoor = 0;
}

// ---- dispatchers ----

#if defined(TESK_BUILD_GAME)
#define TESK_DISPATCH(hookBit, hook)                                                                                   \
    for (qTerrainProp * property : props)                                                                              \
    {                                                                                                                  \
        if (property == nullptr)                                                                                       \
            break;                                                                                                     \
        if (property->Flags() == hookBit)                                                                              \
            property->Hook(this, frameTime);                                                                           \
    }
#else
// Flags is asked at every call and decides for each property; the object's preRender, postRender
// and nearUpdate bytes were set from the Init results and are not looked at here. The bit test
// lets one property take part in several kinds.
#define TESK_DISPATCH(hookBit, hook)                                                                                   \
    for (qTerrainProp * property : props)                                                                              \
    {                                                                                                                  \
        if (property == nullptr)                                                                                       \
            break;                                                                                                     \
        if (property->Flags() & hookBit)                                                                               \
            property->hook(this, frameTime);                                                                           \
    }
#endif

void qTerrainObject::UpdateProps(float frameTime)
{
    TESK_DISPATCH(kPropUpdate, Update)
}

void qTerrainObject::PreRenderProps(float frameTime)
{
    TESK_DISPATCH(kPropPreRender, PreRender)
}

void qTerrainObject::PostRenderProps(float frameTime)
{
    TESK_DISPATCH(kPropPostRender, PostRender)
}

void qTerrainObject::NearUpdateProps(float frameTime)
{
    TESK_DISPATCH(kPropNearUpdate, NearUpdate)
}

#undef TESK_DISPATCH

// ---- look-ups ----

qTerrainProp* qTerrainObject::FindPropByCreator(PropCreator creator) const
{
    for (qTerrainProp* property : props)
    {
        if (property == nullptr)
            break;
        // The creator's address serves as the type tag, so a caller that finds a match may cast to
        // the class that creator makes. With several of one kind, the first in line order is
        // returned.
        if (property->creator == creator)
            return property;
    }
    return nullptr;
}

#if !defined(TESK_BUILD_GAME)
// Null can also mean that the line is there but its property was discarded, as with INVISIBLE, or
// found no free slot.
qTerrainProp* qTerrainObject::FindPropByKeyword(const char* keyword) const
{
    const qTerrainDB* record = GetEntry();
    if (record == nullptr || record->entry == nullptr)
        return nullptr;
    const size_t keyLength = std::strlen(keyword);
    for (const char* line : record->entry->props)
    {
        // The line is matched without regard to case, as its keyword was when the
        // property was made.
        const size_t length = strnlen(line, kPropertyLineSize);
        // The keyword may stand anywhere in the line. For a keyword of 3 characters in a line of
        // 5, the starts 0, 1 and 2 are tried, so the compare stays within the field.
        bool contains = false;
        for (size_t at = 0; !contains && keyLength <= length && at + keyLength <= length; ++at)
            contains = strncasecmp(line + at, keyword, keyLength) == 0;
        if (!contains)
            continue;
        // The first line containing the keyword decides; later lines are not searched even when
        // this gives null.
        const PropKeyword* found = FindPropKeyword(keyword);
        return found != nullptr ? FindPropByCreator(found->create) : nullptr;
    }
    return nullptr;
}
#endif

const char* qTerrainObject::FindPropertyLine(const char* key) const
{
    return FindObjectProperty(GetEntry(), key);
}

// ---- placement ----

void qTerrainObject::Unbin()
{
    // The patches are worked out from the object's present place, so this must run before the
    // instance gets new coordinates; otherwise the old patches would keep a pointer to the object.
    const qTerrain::PatchSpan span = terrain->PatchesAround(this, nullptr);
    for (int32_t r = span.firstRow; r <= span.lastRow; ++r)
        for (int32_t c = span.firstColumn; c <= span.lastColumn; ++c)
            if (qTerrainPatch* patch = terrain->PatchAt(c, r))
                patch->RemoveObj(this);
}

void qTerrainObject::SetPosition(float x, float y, float z)
{
    // Patches divide the ground in x and z, so a change of height alone needs no new binning.
    const bool moved = x != instance->x || z != instance->z;
    if (moved && terrain != nullptr)
        Unbin();
    instance->x = x;
    instance->y = y;
    instance->z = z;
    if (moved && terrain != nullptr)
        terrain->BinObject(this);
    // Runs even when only y changed, because the test depends on the height.
    UpdateIndoor();
}

void qTerrainObject::SetX(float x)
{
    SetPosition(x, instance->y, instance->z);
}

void qTerrainObject::SetZ(float z)
{
    SetPosition(instance->x, instance->y, z);
}

void qTerrainObject::GetRotation(Matrix3* out) const
{
    Quaternion q;
    GetQuaternion(&q);
    QuaternionToMatrix3(*out, q);
}

void qTerrainObject::GetQuaternion(Quaternion* out) const
{
    *out = Quaternion(instance->rotation[0], instance->rotation[1], instance->rotation[2], instance->rotation[3]);
}

void qTerrainObject::SetRotation(const Matrix3& rotation)
{
    Quaternion q;
    MatrixToQuaternion(q, rotation);
    // Stored as x, y, z, w, the order in which GetQuaternion hands the elements back.
    instance->rotation[0] = q.x;
    instance->rotation[1] = q.y;
    instance->rotation[2] = q.z;
    instance->rotation[3] = q.w;
}

void qTerrainObject::UpdateIndoor()
{
    indoor = 0;
    if (terrain == nullptr || instance == nullptr)
        return;
    // Restored right after the traces, so an object hidden by INVISIBLE or DRAWDIST stays hidden
    // on either way out.
    const uint8_t wasHidden = hidden;
    hidden = 1; // so that the object does not find itself
    const Vector3 above(instance->x, instance->y + 2.0f, instance->z);
    const float objectHeight = terrain->TraceObjects(above, nullptr, nullptr);
    const float groundHeight = terrain->TraceGround(above, nullptr, nullptr);
    hidden = wasHidden;
    // With no object hit there is nothing to be inside of, and indoor stays 0.
    if (objectHeight == kNoHit)
        return;
    const float y = instance->y;
    // Above the ground, the object counts as indoor when the object surface hit is higher than the
    // ground: at y 10 with a floor at 9.5 and ground at 8, 0.5 < 2 gives 1; a surface at 7 gives 3
    // < 2, so 0. At or below ground level, any object hit is enough.
    indoor = (y - groundHeight <= 0.0f || y - objectHeight < y - groundHeight) ? 1 : 0;
}
