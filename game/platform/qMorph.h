#pragma once

// A visual whose mesh is animated by whole-mesh key frames: each key frame holds the position
// of every vertex, and named animations step through lists of key frames at their rates,
// interpolating the mesh between them. Read from a binary morph file (".qmf") or from a text
// script (".mph") that takes its key frames from the meshes of a model file.

#include "core/Matrix3.h"
#include "core/Vector3.h"
#include "driver/qDevice.h"
#include "model/qVisual.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

//! One animation: the key frames it steps through, each with the rate (key segments per
//! second) of the segment that starts at it and the event numbers a script gave it.
struct MorphAnimation
{
    int32_t keyCount = 0;
    std::vector<int32_t> keys;
    std::vector<float> rates;
    std::vector<std::vector<int32_t>> events;
};

//! What a morph and its clones share: the key frames (frame count × vector count positions,
//! frame after frame) and the animations.
struct MorphKeyData
{
    std::vector<Vector3> frames;
    std::vector<MorphAnimation> animations;
};

class qMorph : public qVisual
{
public:
    static constexpr int kFolderSize = 256;
    //! Counted lines a script may hold from its frame section on.
    static constexpr int kMaxScriptLines = 2000;
    //! Events kept per key line of a script.
    static constexpr int kMaxKeyEvents = 2000;
    //! The one version a morph file may carry.
    static constexpr float kFileVersion = 1.1f;

    //! The folder of a script's model file, with its separator (script loads only).
    char modelFolder[kFolderSize] = {};
    int32_t frameCount = 0;
    //! Positions per key frame: three per triangle of the mesh, in triangle order.
    int32_t vectorCount = 0;
    int32_t animationCount = 0;
    //! Shared with the clones; the last holder frees it, so a clone may outlive its source.
    std::shared_ptr<const MorphKeyData> keyData;

    //! -1 while none plays.
    int32_t currentAnimation = -1;
    //! The animation to switch to when the running cycle completes, and the key it starts at.
    int32_t queuedAnimation = -1;
    int32_t queuedStartKey = 0;
    uint8_t queued = 0;
    //! Keys passed; the current key is keyCounter mod the key count.
    int32_t keyCounter = 0;
    int32_t keyIndex = 0;
    //! The key frame of the key just passed: the first of the four interpolated.
    int32_t previousFrame = 0;
    //! Position between the current key and the next, 0..1.
    float blend = 0.0f;
    uint8_t stopAtCycleEnd = 0;
    uint8_t stopped = 0;
    //! Interpolates once more even while stopped.
    uint8_t refreshOnce = 0;
    //! 1: Catmull-Rom over four key frames; 0: linear between two.
    uint8_t smooth = 1;
    //! Recomputes the mesh's bounds after each interpolation.
    uint8_t updateBounds = 0;
    //! The key frames and animations came from another morph.
    uint8_t clone = 0;

    //! No key frames or animations, nothing playing, smooth, bounds kept, not a clone.
    qMorph() = default;
    ~qMorph() override;

    //! Drops this morph's share of the key frames and animations and deletes the mesh.
    void Release() override;
    //! Reads a script (".mph") and its model file; positions are multiplied by scale. Throws
    //! TeskError with the reason; the morph then keeps what it had.
    virtual void LoadScript(qDevice* device, const char* path, float scale);
    //! Reads a morph file (".qmf"); positions are multiplied by scale. Throws TeskError with
    //! the reason; the morph then keeps what it had.
    virtual void Load(qDevice* device, const char* path, float scale);
    //! A new morph sharing the key frames and animations, with a copy of the mesh, the
    //! orientation, position, model folder and animation state. The caller deletes it.
    virtual qMorph* Clone();
    //! Starts the animation at startKey, or with queue set while one runs and is not stopped,
    //! when the running cycle completes. An index outside the animations changes nothing; a
    //! start key outside the animation's keys is taken modulo its key count.
    virtual void PlayAnimation(int32_t animation, bool queue, int32_t startKey);
    //! atCycleEnd: stops once the running cycle reaches its last segment; else freezes at once.
    virtual void Stop(bool atCycleEnd);
    //! Shows the pose of the current blend, then moves it on by seconds (at most one key a call).
    virtual void Animate(float seconds);

    //! The animation at index, or null outside them.
    const MorphAnimation* GetAnimation(int32_t index) const;
    //! The positions of key frame index (vectorCount of them); null outside the frames.
    const Vector3* KeyFrame(int32_t index) const;

private:
    //! What a load read, taken over whole once it is complete.
    struct Loaded
    {
        std::unique_ptr<qMesh> mesh;
        std::shared_ptr<MorphKeyData> keys;
        int32_t frameCount = 0;
        int32_t vectorCount = 0;
        char name[kNameSize] = {};
        Matrix3 orientation;
        Vector3 position;
        Vector3 scale{1.0f, 1.0f, 1.0f};
        std::string modelFolder;
    };
    //! Takes over what a load read: normals and bounds of the mesh, the frame's name and
    //! transform, and a fresh animation state.
    void Adopt(Loaded& loaded);
    //! Writes the interpolated positions into the mesh.
    void Interpolate(const MorphAnimation& animation);
};
