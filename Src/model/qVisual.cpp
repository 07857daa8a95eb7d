/*
 * Loads one model out of a file into a frame, draws it with frustum culling and tests rays against
 * it. Loading goes through a temporary frame, and the chosen visual's data is copied out before
 * the rest is destroyed. Drawing and ray tests both read the frame's world matrix as it stands, so
 * it must be up to date when they run. The ray test works in model space and converts the hit
 * back.
 */
#include "model/qVisual.h"

#include "core/Matrix4.h"
#include "core/TeskError.h"
#include "model/TeskFile.h"
#include "qFrame/qCamera.h"
#include "render/qFastMesh.h"

#include <cstring>
#include <memory>

qVisual::~qVisual()
{
    // In a destructor the virtual call runs this class's own Release, never an override.
    Release();
}

void qVisual::Release()
{
    delete[] userText;
    userText = nullptr;
    delete mesh;
    mesh = nullptr;
    Detach();
}

void qVisual::LoadModel(qDevice* device, const char* path, const char* textureFolder, int32_t index)
{
    // Every visual of the file lands under a scratch frame; all but the chosen mesh go
    // with it, whether the load succeeds or not.
    qFrame scratch;
    struct ScratchChildren
    {
        qFrame& frame;
        ~ScratchChildren()
        {
            // Detaching a child makes the next one child 0, so the loop runs until the frame is
            // empty.
            while (qFrame* child = frame.GetChild(0))
            {
                child->Detach();
                delete child;
            }
        }
    } cleanup{scratch};

    {
        TeskFile loader;
        loader.Load(device, path, &scratch, textureFolder);
    }
    auto* source = dynamic_cast<qVisual*>(scratch.GetChild(index));
    if (source == nullptr || source->mesh == nullptr)
        throw TeskError("Can't load %s: it holds %d visuals, and visual %d was asked for", path,
                        scratch.GetChildCount(), index);

    // Everything that allocates comes before the old mesh and text are freed, so an exception up
    // to there leaves the visual as it was.
    auto merged = std::make_unique<qFastMesh>(source->mesh);
    char* text = nullptr;
    if (source->userText != nullptr)
    {
        const size_t length = std::strlen(source->userText);
        text = new char[length + 1];
        std::memcpy(text, source->userText, length + 1);
    }

    delete mesh;
    mesh = merged.release();
    delete[] userText;
    userText = text;
    orientation = source->orientation;
    position = source->position;
    scale = source->scale;
    std::memcpy(name, source->name, sizeof(name));
}

qVisual* qVisual::GetVisual(int32_t index)
{
    // The index counts children of every kind; a child that is no visual gives null.
    return dynamic_cast<qVisual*>(GetChild(index));
}

qVisual* qVisual::FindVisual(const char* childName)
{
    return dynamic_cast<qVisual*>(FindChild(childName));
}

bool qVisual::Render(qDevice* device)
{
    if (mesh == nullptr)
        return false;
    device->SetWorldMatrix(world.m);
    bool wholeInside = false;
    if (frustumTest)
        if (qCamera* camera = device->GetCamera())
        {
            BoundingBox bounds;
            mesh->GetBounds(&bounds);
            const float box[6] = {bounds.min.x, bounds.min.y, bounds.min.z, bounds.max.x, bounds.max.y, bounds.max.z};
            const int answer = camera->BoxInFrustum(box);
            if (answer == qCamera::kOutside)
                return false;
            wholeInside = answer == qCamera::kInside;
        }
    if (wholeInside)
    {
        device->SetClipping(false);
        mesh->Render(device);
        device->SetClipping(true);
    }
    else
        mesh->Render(device);
    return true;
}

bool qVisual::RayIntersect(RayHit* ray, RayFilter filter)
{
    if (mesh == nullptr)
        return false;
    return RayIntersectPlaced(world, ray, [this, filter](RayHit* local) { return mesh->RayIntersect(local, filter); });
}

bool RayIntersectPlaced(const Matrix4& world, RayHit* ray, const std::function<bool(RayHit* local)>& localTest)
{
    Matrix4 inverse = world;
    if (!InvertMatrix4(inverse))
        return false;

    RayHit local;
    local.origin = TransformPoint(ray->origin, inverse);
    local.direction = TransformDirection(ray->direction, inverse);
    const float length = Length(local.direction);
    // A scale changes the direction's length, so it is made 1 again; a zero direction is left
    // alone to avoid dividing by zero.
    if (length != 0.0f)
        local.direction *= 1.0f / length;
    local.distance = kNoHit;
    if (!localTest(&local))
        return false;

    ray->hitCount = local.hitCount;
    ray->hitObject = local.hitObject;
    // Normals go back through the transpose of the inverse, so they stay perpendicular
    // under a scale that differs per axis.
    Vector3 normal;
    // With x scaled by 2, a local normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to
    // the surface direction (1, -1, 0), which becomes (2, -1, 0).
    for (int c = 0; c < 3; ++c)
        normal[c] =
            local.normal.x * inverse.at(c, 0) + local.normal.y * inverse.at(c, 1) + local.normal.z * inverse.at(c, 2);
    ray->normal = normal;
    ray->hitPoint = TransformPoint(local.hitPoint, world);
    // Measured anew, since the local distance is in model units: under a scale of 2 a local 5 is
    // 10 in the world.
    ray->distance = Length(ray->hitPoint - ray->origin);
    ray->u = local.u;
    ray->v = local.v;
    return true;
}
