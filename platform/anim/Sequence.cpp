/*
 * Turns the clips playing on one model into a pose and answers questions about bones, bounds,
 * drawing and rays from it. Adding a control matches the clip's tracks to nodes by bone name once,
 * so that posing only follows stored indices. Edits to controls just raise a change counter. The
 * next query that needs the pose calls Pose(), which blends the controls, builds node matrices and
 * places vertices, in that order, because each step reads the result of the one before.
 */
#include "platform/anim/Sequence.h"

#include "platform/anim/Skinning.h"

#include <algorithm>

namespace anim
{

namespace
{
// Divides per axis; a zero divisor leaves the value as it is, so a flat source bind scale gives no
// infinity.
Vec3 Divided(Vec3 a, Vec3 b)
{
    auto divide = [](float x, float y) { return y != 0 ? x / y : x; };
    return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}
Vec3 Multiplied(Vec3 a, Vec3 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

//! The track's values at time on a bone whose bind pose is bind; channels the track lacks
//! keep the bind pose.
Transform Sample(const Track& track, float time, const Transform& bind, const TrackBinding& binding)
{
    Transform value = bind;
    float v[4];
    if (!track.translation.Empty())
    {
        track.translation.Sample(time, v);
        const Vec3 t{v[0], v[1], v[2]};
        // Rebased, the offset from the source's bind pose is added to this one: bind 10, source
        // bind 8 and key 9 give 11.
        value.translation = binding.rebased ? bind.translation + (t - binding.sourceBind.translation) : t;
    }
    if (!track.rotation.Empty())
    {
        track.rotation.Sample(time, v);
        const Quat q{v[0], v[1], v[2], v[3]};
        // A key equal to the source's bind rotation cancels against the conjugate and leaves
        // exactly this model's bind rotation, up to rounding.
        value.rotation = binding.rebased ? Normalized(bind.rotation * Conjugate(binding.sourceBind.rotation) * q) : q;
    }
    if (!track.scale.Empty())
    {
        track.scale.Sample(time, v);
        const Vec3 s{v[0], v[1], v[2]};
        // Scale carries over as a ratio: bind 2, source bind 4 and key 6 give 2 * 1.5 = 3.
        value.scale = binding.rebased ? Multiplied(bind.scale, Divided(s, binding.sourceBind.scale)) : s;
    }
    return value;
}
} // namespace

// The clock is kept by reference, so it must outlive the sequence.
Sequence::Sequence(std::shared_ptr<const Model> model_, const Clock& clock_) : model(std::move(model_)), clock(clock_)
{
}

// Released controls are passed over, so their ids act as unknown while they still fade in the
// blend. The pointer goes into the controls vector and is good only until an entry is added or
// erased.
Sequence::Entry* Sequence::Find(ControlId id)
{
    for (Entry& entry : controls)
        if (entry.id == id && !entry.control.Released())
            return &entry;
    return nullptr;
}

// Casting const away is sound here because the other Find changes nothing.
const Sequence::Entry* Sequence::Find(ControlId id) const
{
    return const_cast<Sequence*>(this)->Find(id);
}

ControlId Sequence::AddControl(std::shared_ptr<const Clip> clip)
{
    return Add(std::move(clip), nullptr);
}

ControlId Sequence::AddRebasedControl(std::shared_ptr<const Clip> clip, const Model& source)
{
    return Add(std::move(clip), &source);
}

// Shared by both ways of adding; a null source means the values are used as they stand. A null
// clip gives 0, the id that names no control. Faded-out controls are dropped here as well as in
// Pose(), so they do not pile up on a sequence that is never asked for its pose.
ControlId Sequence::Add(std::shared_ptr<const Clip> clip, const Model* source)
{
    if (!clip)
        return 0;
    const double now = clock.Now();
    std::erase_if(controls, [&](const Entry& e) { return e.control.Released() && e.control.HasExpired(now); });

    std::vector<TrackBinding> bindings;
    const std::vector<Track>& tracks = clip->Tracks();
    for (size_t k = 0; k < tracks.size(); ++k)
    {
        const int bone = model->BoneIndex(tracks[k].bone);
        // A track for a bone this model lacks is skipped, but the control is still added, even if
        // no binding remains.
        if (bone < 0)
            continue;
        TrackBinding binding;
        binding.track = k;
        binding.node = model->boneNodes[static_cast<size_t>(bone)];
        if (source)
        {
            const int sourceBone = source->BoneIndex(tracks[k].bone);
            if (sourceBone < 0)
                continue;
            binding.rebased = true;
            binding.sourceBind = source->GetBone(sourceBone).bind;
        }
        bindings.push_back(binding);
    }
    const ControlId id = nextId++;
    // 0 is stepped over when the counter wraps, since it means no control.
    if (nextId == 0)
        nextId = 1;
    controls.push_back({id, Control(std::move(clip), std::move(bindings), now)});
    ++changes;
    return id;
}

bool Sequence::RemoveControl(ControlId id)
{
    Entry* entry = Find(id);
    if (!entry)
        return false;
    controls.erase(controls.begin() + (entry - controls.data()));
    ++changes;
    return true;
}

bool Sequence::ReleaseControl(ControlId id)
{
    Entry* entry = Find(id);
    if (!entry)
        return false;
    // The entry stays in the list, still blending, until Pose() or Add() finds it expired.
    entry->control.Release(clock.Now());
    ++changes;
    return true;
}

bool Sequence::HasExpired(ControlId id) const
{
    const Entry* entry = Find(id);
    return !entry || entry->control.HasExpired(clock.Now());
}

double Sequence::Parameter(ControlId id, int index) const
{
    const Entry* entry = Find(id);
    return entry ? entry->control.Parameter(index) : 0;
}

bool Sequence::SetParameter(ControlId id, int index, double value)
{
    Entry* entry = Find(id);
    if (!entry)
        return false;
    entry->control.SetParameter(index, value);
    ++changes;
    return true;
}

bool Sequence::SetPriority(ControlId id, int priority)
{
    Entry* entry = Find(id);
    if (!entry)
        return false;
    entry->control.priority = priority;
    ++changes;
    return true;
}

// Does not count as a change: once enabled again, the next query poses at whatever time the clock
// then shows.
void Sequence::SetEnabled(bool on)
{
    enabled = on;
}

void Sequence::Pose()
{
    const double now = clock.Now();
    // The first pose is made even when disabled, since the queries index arrays that Pose() sizes.
    if (posed && (!enabled || (posedTime == now && posedChanges == changes)))
        return;
    std::erase_if(controls, [&](const Entry& e) { return e.control.Released() && e.control.HasExpired(now); });
    Blend(now);
    Skinning::NodeMatrices(*model, locals, matrices);
    Skinning::PlaceVertices(*model, matrices, positions, normals, groupBounds, skinMatrices);
    bounds = Bounds{};
    for (const Bounds& box : groupBounds)
        if (!box.Empty())
        {
            bounds.Add(box.minimum);
            bounds.Add(box.maximum);
        }
    // With no placed vertex, the bone origins give the box instead.
    if (bounds.Empty())
        for (int node : model->boneNodes)
            bounds.Add(matrices[static_cast<size_t>(node)].origin);
    posed = true;
    posedTime = now;
    posedChanges = changes;
}

// Mixes the controls into one local transform per node, from the highest priority down. level sums
// the current priority, total what has been granted so far, and remaining holds the part of 1
// still free. For example, a control of weight 0.75 above two of weight 0.5 leaves them 0.25 to
// share, so each counts for 0.125 and the bind pose for nothing.
void Sequence::Blend(double now)
{
    const size_t count = model->nodes.size();
    locals.resize(count);
    for (size_t n = 0; n < count; ++n)
        locals[n] = model->nodes[n].bind;
    level.assign(count, Sum{});
    total.assign(count, Sum{});
    remaining.assign(count, 1.0f);

    order.clear();
    for (const Entry& entry : controls)
        order.push_back(&entry.control);
    // Sorting brings equal priorities together, which the grouping below relies on; being stable,
    // it sums them in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->priority > b->priority; });

    for (size_t first = 0; first < order.size();)
    {
        size_t last = first;
        while (last < order.size() && order[last]->priority == order[first]->priority)
            ++last;
        touched.clear();
        for (size_t k = first; k < last; ++k)
        {
            const Control& control = *order[k];
            const float weight = control.Weight(now);
            if (!(weight > 0))
                continue;
            const float time = control.ClipTime(now);
            for (const TrackBinding& binding : control.Bindings())
            {
                const size_t node = static_cast<size_t>(binding.node);
                const Transform& bind = model->nodes[node].bind;
                const Transform value = Sample(control.GetClip().Tracks()[binding.track], time, bind, binding);
                Quat q = value.rotation;
                // q and -q are the same rotation. Taking the one on the bind pose's side keeps the
                // sums below from cancelling out.
                if (Dot(q, bind.rotation) < 0)
                    q = {-q.x, -q.y, -q.z, -q.w};
                Sum& sum = level[node];
                // Weights added here are above 0, so a zero sum marks the first touch and each
                // node is listed once per priority.
                if (sum.weight == 0)
                    touched.push_back(binding.node);
                sum.weight += weight;
                sum.translation = sum.translation + value.translation * weight;
                sum.scale = sum.scale + value.scale * weight;
                sum.rotation = {sum.rotation.x + q.x * weight, sum.rotation.y + q.y * weight,
                                sum.rotation.z + q.z * weight, sum.rotation.w + q.w * weight};
            }
        }
        // This priority takes what it asks for of what the higher ones left.
        for (int node : touched)
        {
            Sum& sum = level[static_cast<size_t>(node)];
            Sum& into = total[static_cast<size_t>(node)];
            float& left = remaining[static_cast<size_t>(node)];
            const float share = std::min(sum.weight, left);
            if (share > 0)
            {
                // Scales the level down to what is free: weights 0.5 and 1 with 1 left give f =
                // 2/3. When enough is free, f is 1 and the rest passes to lower priorities.
                const float f = share / sum.weight;
                into.weight += share;
                into.translation = into.translation + sum.translation * f;
                into.scale = into.scale + sum.scale * f;
                into.rotation = {into.rotation.x + sum.rotation.x * f, into.rotation.y + sum.rotation.y * f,
                                 into.rotation.z + sum.rotation.z * f, into.rotation.w + sum.rotation.w * f};
                left -= share;
            }
            // Cleared for the next priority, as level is zeroed as a whole only once per blend.
            sum = Sum{};
        }
        first = last;
    }

    for (size_t n = 0; n < count; ++n)
    {
        const Sum& sum = total[n];
        if (sum.weight == 0)
            continue;
        const Transform& bind = model->nodes[n].bind;
        const float left = remaining[n];
        Transform& local = locals[n];
        // The sums are already weighted, so adding the bind pose for the rest brings the weights
        // to 1: translation 10 at 0.25 over a bind of 2 gives 2.5 + 1.5 = 4.
        local.translation = sum.translation + bind.translation * left;
        local.scale = sum.scale + bind.scale * left;
        // A weighted sum of unit quaternions is generally shorter than 1, so it is brought back to
        // unit length.
        local.rotation =
            Normalized(Quat{sum.rotation.x + bind.rotation.x * left, sum.rotation.y + bind.rotation.y * left,
                            sum.rotation.z + bind.rotation.z * left, sum.rotation.w + bind.rotation.w * left});
    }
}

Vec3 Sequence::BonePosition(int bone)
{
    if (bone < 0 || bone >= model->BoneCount())
        return {};
    Pose();
    return matrices[static_cast<size_t>(model->boneNodes[static_cast<size_t>(bone)])].origin;
}

void Sequence::BoneOrientation(int bone, float rows[9])
{
    Affine m;
    if (bone >= 0 && bone < model->BoneCount())
    {
        Pose();
        m = matrices[static_cast<size_t>(model->boneNodes[static_cast<size_t>(bone)])];
    }
    for (int r = 0; r < 3; ++r)
    {
        // Normalizing takes the bone's scale out of its axes.
        const Vec3 axis = Normalized(m.axis[r]);
        rows[r * 3] = axis.x, rows[r * 3 + 1] = axis.y, rows[r * 3 + 2] = axis.z;
    }
}

// The reference is to the sequence's own box, which changes with the next pose.
const Bounds& Sequence::PosedBounds()
{
    Pose();
    return bounds;
}

// Takes the group's rest state and swaps in the posed arrays. Those pointers belong to this
// sequence: a later pose overwrites what they show, and they end with it.
DrawState Sequence::PosedState(int group)
{
    Pose();
    DrawState state = model->RestState(group);
    state.positions = positions[static_cast<size_t>(group)].data();
    state.normals = normals[static_cast<size_t>(group)].data();
    return state;
}

std::vector<Intersection> Sequence::RayTest(Vec3 origin, Vec3 direction)
{
    Pose();
    return IntersectGroups(*model, positions, groupBounds, origin, direction);
}

} // namespace anim
