/*
 * Moves a mesh through key frames. PlayAnimation picks an animation; Animate writes the pose for
 * the current blend into the mesh, then advances the blend and, once it reaches 1, the key. Mesh
 * and key data come from Adopt or Clone, and without key data both calls do nothing. Clones share
 * the key data but own their mesh and playback state, so they run independently. GetAnimation and
 * KeyFrame make the range checks the other methods rely on.
 */
#include "game/platform/qMorph.h"

#include "game/platform/VectorHelpers.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
//! value mod count, never negative (count > 0).
int32_t Wrap(int64_t value, int32_t count)
{
    // The remainder takes the sign of value in C++: -1 % 5 is -1, which becomes 4.
    const int64_t rest = value % count;
    return static_cast<int32_t>(rest < 0 ? rest + count : rest);
}
} // namespace

qMorph::~qMorph()
{
    Release();
}

void qMorph::Release()
{
    // Gives up only this morph's share; clones still holding the data keep it alive.
    keyData.reset();
    frameCount = vectorCount = animationCount = 0;
    currentAnimation = queuedAnimation = -1;
    queued = 0;
    qVisual::Release();
}

const MorphAnimation* qMorph::GetAnimation(int32_t index) const
{
    if (keyData == nullptr || index < 0 || index >= animationCount ||
        static_cast<size_t>(index) >= keyData->animations.size())
        return nullptr;
    return &keyData->animations[static_cast<size_t>(index)];
}

const Vector3* qMorph::KeyFrame(int32_t index) const
{
    // The whole frame must fit, not just its start: index 2 with 300 vectors needs 900 stored
    // positions. The product is taken in size_t so that it cannot overflow 32 bits.
    if (keyData == nullptr || index < 0 || index >= frameCount || vectorCount <= 0 ||
        (static_cast<size_t>(index) + 1) * static_cast<size_t>(vectorCount) > keyData->frames.size())
        return nullptr;
    return keyData->frames.data() + static_cast<size_t>(index) * static_cast<size_t>(vectorCount);
}

void qMorph::Adopt(Loaded& loaded)
{
    loaded.mesh->ComputeNormals();
    loaded.mesh->ComputeBounds();
    // The old mesh goes only after the calculations on the new one. The unique_ptr then hands over
    // ownership, so loaded no longer has a mesh afterwards.
    delete mesh;
    mesh = loaded.mesh.release();
    keyData = std::move(loaded.keys);
    frameCount = loaded.frameCount;
    vectorCount = loaded.vectorCount;
    animationCount = static_cast<int32_t>(keyData->animations.size());
    std::memcpy(name, loaded.name, sizeof(name));
    name[kNameSize - 1] = '\0';
    orientation = loaded.orientation;
    position = loaded.position;
    scale = loaded.scale;
    // A longer folder is cut to 255 characters, which leaves room for the terminator.
    const size_t folderLength = std::min(loaded.modelFolder.size(), static_cast<size_t>(kFolderSize - 1));
    std::memcpy(modelFolder, loaded.modelFolder.data(), folderLength);
    modelFolder[folderLength] = '\0';

    const MorphAnimation* first = GetAnimation(0);
    // Gives the spline a valid first point before any key has been passed.
    previousFrame = first != nullptr && first->keyCount > 0 ? first->keys[0] : 0;
    currentAnimation = queuedAnimation = -1;
    queuedStartKey = keyCounter = keyIndex = 0;
    queued = stopAtCycleEnd = stopped = refreshOnce = 0;
    blend = 0.0f;
    smooth = 1;
    clone = 0;
}

qMorph* qMorph::Clone()
{
    // Held by a unique_ptr until the end, so an exception while the mesh is copied does not leak
    // the new morph.
    auto copy = std::make_unique<qMorph>();
    if (mesh != nullptr)
    {
        // Interpolate writes into the mesh, so each clone needs its own; the key data is const and
        // can be shared.
        copy->mesh = new qMesh;
        copy->mesh->CopyFrom(mesh);
        copy->mesh->ComputeBounds();
    }
    copy->keyData = keyData;
    copy->frameCount = frameCount;
    copy->vectorCount = vectorCount;
    copy->animationCount = animationCount;
    copy->clone = 1;
    copy->orientation = orientation;
    copy->position = position;
    std::memcpy(copy->modelFolder, modelFolder, sizeof(modelFolder));

    copy->currentAnimation = currentAnimation;
    copy->queuedAnimation = queuedAnimation;
    copy->queuedStartKey = queuedStartKey;
    copy->queued = queued;
    copy->keyCounter = keyCounter;
    copy->keyIndex = keyIndex;
    copy->previousFrame = previousFrame;
    copy->blend = blend;
    copy->stopAtCycleEnd = stopAtCycleEnd;
    copy->stopped = stopped;
    copy->refreshOnce = refreshOnce;
    copy->smooth = smooth;
    copy->updateBounds = updateBounds;
    return copy.release();
}

void qMorph::PlayAnimation(int32_t animation, bool queue, int32_t startKey)
{
    const MorphAnimation* target = GetAnimation(animation);
    if (target == nullptr || target->keyCount <= 0)
        return;
    const int32_t key = Wrap(startKey, target->keyCount);
    // Queuing needs a running animation to wait for; otherwise the request starts at once.
    if (queue && GetAnimation(currentAnimation) != nullptr && !stopped)
    {
        queuedAnimation = animation;
        queuedStartKey = key;
        queued = 1;
    }
    else
    {
        currentAnimation = animation;
        // previousFrame is left alone, so with smoothing the first segment still takes its first
        // spline point from the earlier motion.
        keyCounter = keyIndex = key;
        blend = 0.0f;
        queued = 0;
    }
    // A new request also cancels a pending stop, even when it is only queued.
    stopAtCycleEnd = 0;
    stopped = 0;
}

void qMorph::Stop(bool atCycleEnd)
{
    if (atCycleEnd)
        stopAtCycleEnd = 1;
    else
        stopped = 1;
}

void qMorph::Interpolate(const MorphAnimation& animation)
{
    const int32_t count = animation.keyCount;
    const Vector3* p0 = KeyFrame(previousFrame);
    // The key list is treated as a loop: with 4 keys and keyCounter 3, p1 to p3 come from keys 3,
    // 0 and 1. The 64-bit sums keep the largest counter from overflowing.
    const Vector3* p1 = KeyFrame(animation.keys[static_cast<size_t>(Wrap(keyCounter, count))]);
    const Vector3* p2 = KeyFrame(animation.keys[static_cast<size_t>(Wrap(int64_t{keyCounter} + 1, count))]);
    const Vector3* p3 = KeyFrame(animation.keys[static_cast<size_t>(Wrap(int64_t{keyCounter} + 2, count))]);
    if (mesh == nullptr || p0 == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr)
        return;
    const float t = blend;
    // The smaller count wins, so neither the primitives nor the key frame is read past its end.
    const int32_t triangles = std::min(mesh->primitiveCount, vectorCount / 3);
    for (int32_t k = 0; k < triangles; ++k)
    {
        MeshPrimitive& primitive = mesh->primitives[k];
        if (primitive.vertexCount < 3)
            continue;
        for (int32_t corner = 0; corner < 3; ++corner)
        {
            const size_t i = static_cast<size_t>(k) * 3 + static_cast<size_t>(corner);
            const Vector3 at = smooth ? CatmullRomVector(p0[i], p1[i], p2[i], p3[i], t) : p1[i] + t * (p2[i] - p1[i]);
            float* out = primitive.vertices[corner].position;
            out[0] = at.x;
            out[1] = at.y;
            out[2] = at.z;
        }
        // The positions changed: a copy the driver kept of them is out of date.
        if (primitive.revision != 0)
            primitive.revision = MeshPrimitive::NextRevision();
    }
    if (updateBounds)
        mesh->ComputeBounds();
}

void qMorph::Animate(float seconds)
{
    const MorphAnimation* animation = GetAnimation(currentAnimation);
    if (animation == nullptr || animation->keyCount <= 0)
        return;
    const int32_t count = animation->keyCount;
    // Written as a negated test so that NaN counts as 0 along with negative times.
    if (!(seconds > 0.0f))
        seconds = 0.0f;
    // Tested before the pose is written, so the mesh holds the last pose drawn before this segment
    // unless refreshOnce is set.
    if (stopAtCycleEnd && keyIndex == count - 2)
    {
        stopAtCycleEnd = 0;
        stopped = 1;
    }
    if (!stopped || refreshOnce)
    {
        Interpolate(*animation);
        refreshOnce = 0;
    }

    // With blend 0.75, rate 10 and 0.05 seconds the sum is 1.25: a key is passed and 0.25 carries
    // over. A sum above 2 becomes 1, so the next call passes another key.
    blend += seconds * animation->rates[static_cast<size_t>(Wrap(keyIndex, count))];
    if (blend < 1.0f)
        return;
    // At most one key is passed per call.
    blend = blend > 2.0f ? 1.0f : blend - 1.0f;
    // Must run before the counter or the animation changes, since it records the key being left.
    previousFrame = animation->keys[static_cast<size_t>(Wrap(keyCounter, count))];
    if (stopped)
        return;
    // The switch comes on reaching the last key, with 5 keys when index 3 is passed, so the
    // segment from the last key back to the first is not played.
    if (queued && keyIndex == count - 2)
    {
        keyCounter = keyIndex = queuedStartKey;
        currentAnimation = queuedAnimation;
        queued = 0;
        blend = 0.0f;
    }
    else
    {
        // The counter only matters modulo the key count; it starts again there rather than overflow.
        keyCounter = keyCounter == std::numeric_limits<int32_t>::max() ? Wrap(keyCounter, count) + 1 : keyCounter + 1;
        keyIndex = Wrap(keyCounter, count);
    }
}
