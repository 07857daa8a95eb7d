// The animations of a GrannyModel: opening and sharing their files, playing them as
// controls on the instance's sequence, stopping with a fade, and what they report.

#include "core/TeskError.h"
#include "game/platform/GrannyKit.h"
#include "game/platform/GrannyModel.h"
#include "pack/PackFile.h"
#include "platform/anim/Sequence.h"

#include <algorithm>
#include <cmath>

namespace
{
//! The cached animation file of the name with one more user, or the file opened and cached.
GrannyModel::AnimationFile* ShareAnimationFile(const std::string& name)
{
    // A file in the cache is not opened again; the added user must be given back through
    // DropAnimation.
    if (GrannyModel::AnimationFile* cached = grannyKit.FindAnimation(name))
    {
        ++cached->users;
        return cached;
    }
    std::string error;
    // Opened before the cache is touched, so a failure leaves no half-filled entry behind.
    std::shared_ptr<const anim::Clip> clip = anim::Clip::Open(grannyKit.files, name, error);
    if (!clip)
        throw TeskError("Can't open Granny animation %s: %s", name.c_str(), error.c_str());
    GrannyModel::AnimationFile& file = grannyKit.animations.emplace_back();
    file.key = PackNameHash(name.c_str());
    file.name = name;
    file.clip = std::move(clip);
    file.users = 1;
    // A std::list does not move its elements, so this pointer holds until the entry itself is
    // removed.
    return &file;
}

//! The stored settings of the animation onto its control, as PlayAnimation leaves them.
void ApplySettings(anim::Sequence& sequence, const GrannyModel::Animation& animation)
{
    // The stored record is the source of truth: changes made while nothing plays reach the control
    // here.
    sequence.SetParameter(animation.control, anim::kStartTime, animation.startTime);
    sequence.SetParameter(animation.control, anim::kSpeed, animation.speed);
    sequence.SetParameter(animation.control, anim::kLoopCount, animation.loopCount);
    for (int k = 0; k < 5; ++k)
        sequence.SetParameter(animation.control, anim::kWeight + k, animation.parameters[k]);
    sequence.SetPriority(animation.control, animation.priority);
}
} // namespace

std::list<GrannyModel::Animation>::iterator GrannyModel::Find(int32_t id)
{
    return std::find_if(animations.begin(), animations.end(), [id](const Animation& a) { return a.id == id; });
}

GrannyModel::Animation* GrannyModel::FindAnimation(int32_t id)
{
    const auto found = Find(id);
    return found != animations.end() ? &*found : nullptr;
}

// Ends the control at once, without a fade. The record itself stays in the list with its settings
// and can be played again.
void GrannyModel::Deactivate(Animation& animation)
{
    if (animation.active && sequence != nullptr)
        sequence->RemoveControl(animation.control);
    animation.active = 0;
    animation.control = 0;
}

// The control goes first, then the share in the file, and the record last, since both earlier
// steps read it. The iterator is invalid afterwards.
void GrannyModel::Close(std::list<Animation>::iterator animation)
{
    Deactivate(*animation);
    grannyKit.DropAnimation(animation->file);
    animations.erase(animation);
}

// Only registers the animation and returns its id; nothing moves until PlayAnimation. A failed
// open throws before an id is used up.
int32_t GrannyModel::OpenAnimation(const char* file)
{
    Animation animation;
    animation.file = ShareAnimationFile(file != nullptr ? file : "");
    animation.id = nextId++;
    animations.push_front(animation);
    return animation.id;
}

// Copies share the source's files and keep its ids, so an id obtained from the other model works
// on this one too. Control, start time and duration are not copied: they belong to a playing
// instance.
void GrannyModel::CopyAnimations(const GrannyModel* other)
{
    if (other == nullptr || other == this)
        return;
    // The other's list is newest first; copies keep that order.
    for (auto source = other->animations.rbegin(); source != other->animations.rend(); ++source)
    {
        // An animation here that already has the id is replaced, and stops if it was playing. If
        // both use the same file, the source's own share keeps it cached meanwhile.
        const auto existing = Find(source->id);
        if (existing != animations.end())
            Close(existing);
        Animation copy;
        copy.file = source->file;
        ++copy.file->users;
        copy.id = source->id;
        copy.loopCount = source->loopCount;
        copy.speed = source->speed;
        std::copy_n(source->parameters, 5, copy.parameters);
        copy.priority = source->priority;
        animations.push_front(copy);
        // Keeps later ids clear of the copied ones: after copying id 7, the next new id is at
        // least 8.
        nextId = std::max(nextId, copy.id + 1);
    }
}

void GrannyModel::CloseAnimation(int32_t id)
{
    const auto found = Find(id);
    if (found != animations.end())
        Close(found);
}

// Does nothing for an unknown id, an animation already active or a model not loaded. The source is
// the model the animation was made for, if that is another one.
void GrannyModel::PlayAnimation(double delay, int32_t id, const GrannyModel* source)
{
    Animation* animation = FindAnimation(id);
    if (animation == nullptr || animation->active || sequence == nullptr)
        return;
    const std::shared_ptr<const anim::Clip>& clip = animation->file->clip;
    // Rebasing is needed only between different model entries; two instances of one file share
    // their entry.
    const bool rebased = source != nullptr && source->entry != nullptr && source->entry != entry;
    const anim::ControlId control =
        rebased ? sequence->AddRebasedControl(clip, *source->entry->model) : sequence->AddControl(clip);
    // Thrown before the record is changed, so the animation still counts as inactive.
    if (control == 0)
        throw TeskError("Can't add Granny animation to sequence %s", animation->file->name.c_str());
    animation->control = control;

    const double now = grannyKit.clock.Now();
    animation->startTime = now + delay;
    // One cycle at speed 1 from now ends one cycle's length ahead.
    sequence->SetParameter(control, anim::kLoopCount, 1);
    sequence->SetParameter(control, anim::kSpeed, 1);
    // Measured before the real settings go on, so the duration is free of loop count, speed and
    // delay; StopAnimation relies on that.
    animation->duration = sequence->Parameter(control, anim::kEndTime) - now;
    ApplySettings(*sequence, *animation);
    animation->active = 1;
}

// Fades by shortening the loop count so that the control ends fade seconds from now; an id of -1
// stops every active animation.
void GrannyModel::StopAnimation(double fade, int32_t id)
{
    if (sequence == nullptr)
        return;
    if (id == -1)
    {
        // The nested call only changes the record and erases nothing, so the iteration stays
        // valid.
        for (Animation& animation : animations)
            if (animation.active)
                StopAnimation(fade, animation.id);
        return;
    }
    Animation* animation = FindAnimation(id);
    if (animation == nullptr || !animation->active)
        return;
    // Seconds one cycle takes; a clip that does not move (speed 0, or no length) cannot
    // fade by cycles and ends at once.
    const double cycle = animation->duration / std::fabs(animation->speed);
    if (fade <= 0 || !(cycle > 0) || !std::isfinite(cycle))
    {
        Deactivate(*animation);
        return;
    }
    const double now = grannyKit.clock.Now();
    const double start = sequence->Parameter(animation->control, anim::kStartTime);
    // Loops already played plus those the fade lasts: with a 2 second cycle, started 3 seconds
    // ago, a fade of 1 second gives 1.5 + 0.5 = 2 loops.
    sequence->SetParameter(animation->control, anim::kLoopCount, (now - start) / cycle + fade / cycle);
    sequence->ReleaseControl(animation->control);
    // The record gives up the control now, so the animation reads as inactive during the fade.
    animation->active = 0;
    animation->control = 0;
}

void GrannyModel::SetAnimationLoops(double count, int32_t id)
{
    Animation* animation = FindAnimation(id);
    if (animation == nullptr)
        return;
    // -1 stands for endless and is stored as kEndlessLoops, the value GetAnimationDuration tests
    // for.
    animation->loopCount = count == -1 ? kEndlessLoops : count;
    if (animation->active)
        sequence->SetParameter(animation->control, anim::kLoopCount, animation->loopCount);
}

void GrannyModel::SetAnimationSpeed(double speed, int32_t id)
{
    Animation* animation = FindAnimation(id);
    if (animation == nullptr)
        return;
    animation->speed = speed;
    if (animation->active)
        sequence->SetParameter(animation->control, anim::kSpeed, speed);
}

// Negative while a delayed start is still ahead: 2 seconds before the start it gives -2. An
// unknown id gives -1.
double GrannyModel::GetAnimationTime(int32_t id)
{
    const Animation* animation = FindAnimation(id);
    return animation != nullptr ? grannyKit.clock.Now() - animation->startTime : -1.0;
}

// The whole playing time with loops and speed, -1 for an unknown id or endless looping.
double GrannyModel::GetAnimationDuration(int32_t id)
{
    const Animation* animation = FindAnimation(id);
    if (animation == nullptr || !(animation->loopCount < kEndlessLoops))
        return -1.0;
    if (animation->active)
        return sequence->Parameter(animation->control, anim::kEndTime) -
               sequence->Parameter(animation->control, anim::kStartTime);
    // A control of its own answers for one that is not playing, without touching the pose.
    anim::Control probe(animation->file->clip, {}, grannyKit.clock.Now());
    // The end follows from speed and loop count, so both are set before it is read: a 2 second
    // clip at speed 2 for 3 loops takes 3 seconds.
    probe.SetParameter(anim::kSpeed, animation->speed);
    probe.SetParameter(anim::kLoopCount, animation->loopCount);
    return probe.Parameter(anim::kEndTime) - probe.Parameter(anim::kStartTime);
}

bool GrannyModel::IsAnimationActive(int32_t id)
{
    const Animation* animation = FindAnimation(id);
    return animation != nullptr && animation->active;
}

// Active covers a delayed start as well; running also needs the start time to have been reached.
bool GrannyModel::IsAnimationRunning(int32_t id)
{
    return IsAnimationActive(id) && GetAnimationTime(id) >= 0;
}
