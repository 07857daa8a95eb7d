#pragma once

#include "platform/anim/Clock.h"
#include "platform/anim/Control.h"
#include "platform/anim/Model.h"
#include "platform/anim/RayTest.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace anim
{

//! Names a control on its sequence; 0 names none.
using ControlId = uint32_t;

//! One posed instance of a model: the clips playing on it (controls) and the pose they
//! make at the shared clock's time.
//!
//! Per bone, controls of higher priority take their weight first; controls of one priority
//! share by weight what is left of 1; whatever is still left shows the bind pose. A bone no
//! playing clip names keeps its bind pose. The pose is worked out when it is asked for and
//! the clock or a control has changed; a disabled sequence keeps the pose it had.
class Sequence
{
public:
    Sequence(std::shared_ptr<const Model> model, const Clock& clock);

    const Model& GetModel() const { return *model; }

    //! Plays the clip on this skeleton, its tracks found by bone name, with the values as
    //! they stand. The control starts now (see Control for its defaults).
    ControlId AddControl(std::shared_ptr<const Clip> clip);
    //! Plays a clip made for source's skeleton: per bone of the same name, rotations
    //! relative to source's bind pose turn this model's bind pose, and translations add
    //! their offset from source's bind pose to it. Bones source lacks keep their bind pose.
    ControlId AddRebasedControl(std::shared_ptr<const Clip> clip, const Model& source);
    //! Ends the control at once. False for an unknown id.
    bool RemoveControl(ControlId id);
    //! Hands the control to the sequence: its weight falls to 0 by its end, when it goes.
    //! Its id is unknown from then on. False for an unknown id.
    bool ReleaseControl(ControlId id);
    //! Whether the clock has reached the control's end; true for an unknown id.
    bool HasExpired(ControlId id) const;
    //! Parameter index of the control (ControlParameter); 0 for an unknown id or index.
    double Parameter(ControlId id, int index) const;
    bool SetParameter(ControlId id, int index, double value);
    bool SetPriority(ControlId id, int priority);
    //! Controls playing, released ones included.
    int ControlCount() const { return static_cast<int>(controls.size()); }

    void SetEnabled(bool on);
    bool IsEnabled() const { return enabled; }

    //! Model-space position of a bone in the current pose (the origin for a bad index).
    Vec3 BonePosition(int bone);
    //! The bone's unit x, y and z axes in model space, as three rows.
    void BoneOrientation(int bone, float rows[9]);
    //! The box around every posed vertex (around the bones for a model without vertices).
    const Bounds& PosedBounds();
    //! Group g in the current pose.
    DrawState PosedState(int group);
    //! The ray (model space) against the posed triangles: one intersection per group
    //! struck, nearest first.
    std::vector<Intersection> RayTest(Vec3 origin, Vec3 direction);

private:
    struct Entry
    {
        ControlId id;
        Control control;
    };

    Entry* Find(ControlId id);
    const Entry* Find(ControlId id) const;
    ControlId Add(std::shared_ptr<const Clip> clip, const Model* source);
    void Pose();
    void Blend(double now);

    std::shared_ptr<const Model> model;
    const Clock& clock;
    std::vector<Entry> controls;
    ControlId nextId = 1;
    bool enabled = true;

    // The pose and when it was made.
    bool posed = false;
    double posedTime = 0;
    uint64_t changes = 0, posedChanges = 0;
    std::vector<Transform> locals;
    std::vector<Affine> matrices;
    std::vector<std::vector<float>> positions, normals;
    std::vector<Bounds> groupBounds;
    Bounds bounds;

    // Scratch space of Blend and the skinning.
    struct Sum
    {
        float weight = 0;
        Vec3 translation, scale;
        Quat rotation{0, 0, 0, 0};
    };
    std::vector<const Control*> order;
    std::vector<Sum> level, total;
    std::vector<float> remaining;
    std::vector<int> touched;
    std::vector<std::vector<Affine>> skinMatrices;
};

} // namespace anim
