#pragma once

#include "core/Matrix3.h"
#include "core/RayHit.h"
#include "core/Vector3.h"
#include "model/qVisual.h"

#include <cstdint>
#include <list>
#include <memory>

namespace anim
{
class Sequence;
}

//! A skinned, animated character in the scene graph: the animals and people, the hunter's
//! body and the first-person hands with their gun. Model files and animation files are
//! loaded once and shared between every instance that names them; each instance has its own
//! pose (sequence) and its own animations, known to callers by small ids counted from 0.
//! Every instance plays against one clock, which advances once per rendered frame. Files
//! are read through the file layer, so archive members load too.
class GrannyModel : public qVisual
{
public:
    //! A loaded model file with what every instance of it shares (GrannyKit.h).
    struct ModelEntry;
    //! A loaded animation file with its users (GrannyKit.h).
    struct AnimationFile;

    //! The loop count of an animation that plays for ever.
    static constexpr double kEndlessLoops = 3.4028234663852886e38;

    //! One animation opened on this instance.
    struct Animation
    {
        AnimationFile* file = nullptr;
        int32_t id = 0;
        uint8_t active = 0;
        //! The playing control on the sequence, while active.
        uint32_t control = 0;
        //! Clock time the first cycle starts at; -1 before the animation was played.
        double startTime = -1.0;
        //! Seconds of one cycle at speed 1, known once played; -1 before.
        double duration = -1.0;
        double loopCount = kEndlessLoops;
        double speed = 1.0;
        //! Weight, ease-in flag and seconds, ease-out flag and seconds.
        double parameters[5] = {1.0, 0.0, 0.3f, 0.0, 0.3f};
        int32_t priority = 0;
    };

    //! The part id of what the last ray query struck first; -1 for none.
    int32_t hitPart = -1;

    GrannyModel();
    //! Release, then the visual's destruction.
    ~GrannyModel() override;

    //! Advances the shared clock (once per rendered frame, whichever instance asks first),
    //! ends the animations that have run out, then updates the frame.
    const Matrix4* Update(float seconds) override;
    //! Loads the model file (a ".grn" name reads the file of that name with ".glb"), or
    //! shares it when another instance has it, opens its own animation as an endless one
    //! (id 0 on a fresh instance, not playing) and makes the device the one whose frames
    //! advance the clock. Textures come from the texture folder, or without one from the
    //! model file's folder. A model this instance held is released first. Throws TeskError;
    //! a failed load leaves nothing behind. The index is not used.
    void LoadModel(qDevice* device, const char* file, const char* textureFolder, int32_t index = 0) override;
    //! Closes every animation and lets go of the model; the last instance of the kit closes
    //! it. The frame stays where it is in the scene graph.
    void Release() override;
    //! Draws the posed model under the world matrix; false when culled or not loaded.
    bool Render(qDevice* device) override;
    //! Tests the world ray against the posed triangles. On a hit the record takes the entry
    //! point (hitPoint), the exit point of the same group (normal, the field the game reads as
    //! its second point), the number of groups struck (hitCount) and the distance from the
    //! origin, and hitPart the first non-zero part struck along the ray. The filter is not used.
    bool RayIntersect(RayHit* ray, RayFilter filter = nullptr) override;

    //! Opens an animation file, or shares it, as the next id of this instance (not playing,
    //! defaults as in Animation). Throws TeskError.
    int32_t OpenAnimation(const char* file);
    //! Adds the other model's animations with their ids, files, loop counts, speeds and
    //! parameters, none playing. An id this instance has already is replaced.
    void CopyAnimations(const GrannyModel* other);
    //! Ends the animation, lets go of its file and forgets the id.
    void CloseAnimation(int32_t id);
    //! Starts the animation after delay seconds; one already active, or an unknown id, is
    //! left alone. With a source model of another file the animation, made for the source's
    //! skeleton, plays rebased onto this one. Throws TeskError when it cannot be added.
    void PlayAnimation(double delay, int32_t id, const GrannyModel* source = nullptr);
    //! Stops the animation (-1: every active one) so that it ends fade seconds from now,
    //! fading out; fade 0 (or a speed of 0) ends it at once.
    void StopAnimation(double fade, int32_t id);
    //! -1 plays for ever.
    void SetAnimationLoops(double count, int32_t id);
    void SetAnimationSpeed(double speed, int32_t id);
    //! Seconds since the animation started (negative while its delay runs); -1 for an unknown id.
    double GetAnimationTime(int32_t id);
    //! Seconds the animation plays for with its loop count and speed; -1 for an unknown id
    //! or an endless one.
    double GetAnimationDuration(int32_t id);
    bool IsAnimationActive(int32_t id);
    //! Active and past its delay.
    bool IsAnimationRunning(int32_t id);
    //! The first animation of the id, or null.
    Animation* FindAnimation(int32_t id);

    //! -1 for a name the skeleton lacks.
    int32_t GetBoneIndex(const char* boneName) const;
    int32_t GetBoneCount() const;
    //! The bone's position in the model's space in the current pose.
    void GetBonePosition(int32_t bone, Vector3* out);
    //! The bone's x, y and z axes in the model's space in the current pose, as rows.
    void GetBoneOrientation(int32_t bone, Matrix3* out);
    //! Freezes the pose as it stands; the animations' time runs on.
    void DisableSequence();
    void EnableSequence();
    //! Whether the pose follows the clock (false after DisableSequence).
    bool IsSequenceEnabled() const;

    //! The model's materials, one per material of the file, with their textures; every
    //! instance of the file shares them.
    int32_t GetMaterialCount() const;
    //! Null past the end.
    qMaterial* GetMaterial(int32_t index) const;

    //! The shared entry of the model file; null before LoadModel.
    const ModelEntry* GetModelEntry() const { return entry; }

private:
    std::list<Animation>::iterator Find(int32_t id);
    //! Takes the animation off the sequence when it plays.
    void Deactivate(Animation& animation);
    void Close(std::list<Animation>::iterator animation);

    ModelEntry* entry = nullptr;
    std::unique_ptr<anim::Sequence> sequence;
    //! Newest first.
    std::list<Animation> animations;
    int32_t nextId = 0;
};
