// Placing a new object through the document and removing a placed one.
#include "terrain/qTerrain.h"

#include "core/Quaternion.h"
#include "props/qTerrainObject.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <limits>

// The document's instance is made first, because the object is created from it. If no object comes
// of it the instance is taken out again, so the document never keeps one that failed to appear.
qTerrainObject* qTerrain::PlaceObject(int32_t index, const Vector3& position, const Matrix3& rotation, float scale)
{
    // The document stores the entry index in 16 bits.
    if (areaFile == nullptr || index < 0 || index > std::numeric_limits<int16_t>::max())
        return nullptr;
    Quaternion q;
    MatrixToQuaternion(q, rotation);
    AreaInstance* instance = areaFile->AddInstance(static_cast<int16_t>(index), position.x, position.y, position.z, q.x,
                                                   q.y, q.z, q.w, scale);
    if (instance == nullptr)
        return nullptr;
    qTerrainObject* object = CreateObject(instance);
    if (object == nullptr)
        areaFile->RemoveInstance(instance);
    return object;
}

// Takes the object out of every place that refers to it before it is destroyed. The notices run
// first, while it is still linked and has its instance.
void qTerrain::RemoveObject(qTerrainObject* object)
{
    if (object == nullptr)
        return;
    // A copy: a notice may take itself off the list.
    const std::vector<RemovalNotice> notices = removalNotices;
    for (RemovalNotice notice : notices)
        notice(object);
    // Kept in a local because the object may be gone after the destroy hook, while the document's
    // instance is removed last.
    AreaInstance* instance = object->instance;
    if (instance != nullptr && patches != nullptr)
    {
        // The square BinObject filled around the object's position.
        const PatchSpan span = PatchesAround(object, nullptr);
        // BinObject skipped the patches the object's circle doesn't touch; RemoveObj does nothing
        // in those.
        for (int32_t r = span.firstRow; r <= span.lastRow; ++r)
            for (int32_t c = span.firstColumn; c <= span.lastColumn; ++c)
                PatchAt(c, r)->RemoveObj(object);
    }

    // Slots are blanked, not closed up, so visibleObjectCount stays and whoever walks the list
    // must expect null.
    for (int32_t i = 0; i < visibleObjectCount; ++i)
        if (visibleObjects[i] == object)
            visibleObjects[i] = nullptr;
    object->visible = 0;

    // The update walk must not be left holding the object's node.
    while (updateCursor != nullptr && updateCursor->item == object)
        updateCursor = updateCursor->next;

    if (object->prev != nullptr)
        object->prev->next = object->next;
    else if (objects == object)
        objects = object->next;
    if (object->next != nullptr)
        object->next->prev = object->prev;
    object->next = object->prev = nullptr;

    if (objectHooks.destroy != nullptr)
        objectHooks.destroy(object);
    if (instance != nullptr && areaFile != nullptr)
        areaFile->RemoveInstance(instance);
}

void qTerrain::AddRemovalNotice(RemovalNotice notice)
{
    // A notice is listed once however often it is added, so one removal takes it off completely.
    if (notice != nullptr && std::find(removalNotices.begin(), removalNotices.end(), notice) == removalNotices.end())
        removalNotices.push_back(notice);
}

void qTerrain::RemoveRemovalNotice(RemovalNotice notice)
{
    removalNotices.erase(std::remove(removalNotices.begin(), removalNotices.end(), notice), removalNotices.end());
}
