/*
 * Sets up a small terrain and camera for each test, places objects that carry keyword lines, and
 * runs their hooks by hand. PlaceWith makes a library entry and passes it to Place, which adds an
 * instance and has the world build the object. Draw then records mesh and matrix between the pre-
 * and post-render hooks, while UpdateListed steps the update list. Property settings are static,
 * so TearDown must reset them.
 */
#include "props_markers/PropWorld.h"

#include "core/Random.h"
#include "model/qVisual.h"
#include "props/MarkerProps.h"
#include "props/MotionProps.h"
#include "props/PropKeywords.h"
#include "props/VisibilityProps.h"

void PropWorld::SetUp()
{
    world.Build();
    UsePropKeywords(nullptr);
    // A fixed seed makes random refusals repeat from run to run.
    SeedRand(1);
    world.SetCamera(Vector3(0.0f, 0.0f, 0.0f), 100.0f);
}

void PropWorld::TearDown()
{
    qTerrain::EditorMode = 0;
    ObjectDetailLevel = 255;
    DrawDistProp::Mode = 1;
    LODProp::Enabled = 1;
    LODProp::Forced = 0;
    SpoorProp::TimeStep = 0;
    // Tests point this at a local array, which is gone once the test body returns.
    SwayProxProp::ViewerPosition = nullptr;
    SwayProxProp::lastFrame = -1;
    SwayProxProp::viewerMoved = false;
    for (float& v : SwayProxProp::lastViewerPosition)
        v = 0.0f;
}

int16_t PropWorld::Entry(std::vector<const char*> lines, float half, float top)
{
    return world.AddModel(half, top, std::move(lines));
}

qTerrainObject* PropWorld::Place(int16_t entry, float x, float y, float z, float scale)
{
    return world.Place(world.AddInstance(entry, x, y, z, scale));
}

qTerrainObject* PropWorld::PlaceWith(std::vector<const char*> lines, float x, float z)
{
    return Place(Entry(std::move(lines)), x, 0.0f, z);
}

qVisual* PropWorld::VisualOf(const qTerrainObject* object)
{
    return object->GetEntry()->GetPart();
}

void PropWorld::Draw(qTerrainObject* object, float frameTime)
{
    qVisual* visual = VisualOf(object);
    // The matrix is filled before the hooks run, so a hook that turns the instance shows only in
    // the next draw.
    object->UpdateTransform(&visual->world);
    world.terrain->hookVisual = visual;
    if (object->preRender)
        object->PreRenderProps(frameTime);
    drawnMesh = visual->mesh;
    drawnWorld = visual->world;
    object->UpdateTransform(&visual->world);
    if (object->postRender)
        object->PostRenderProps(frameTime);
    world.terrain->hookVisual = nullptr;
}

void PropWorld::UpdateListed(float frameTime)
{
    // The next node is taken first: a hook may remove its object, and its node with it.
    for (qListNode<qTerrainObject>* node = world.terrain->updateList.head; node != nullptr;)
    {
        qListNode<qTerrainObject>* next = node->next;
        node->item->UpdateProps(frameTime);
        node = next;
    }
}

int PropWorld::Listed(const qTerrainObject* object) const
{
    int count = 0;
    for (const qListNode<qTerrainObject>* node = world.terrain->updateList.head; node != nullptr; node = node->next)
        count += node->item == object ? 1 : 0;
    return count;
}

void PropWorld::CameraAt(float x, float y, float z, float farClip)
{
    world.SetCamera(Vector3(x, y, z), farClip);
    world.device.NextFrame(16);
}
