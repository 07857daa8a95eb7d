/*
 * Works out when a playing clip ends, how strongly it counts and which moment of it shows at a
 * given clock time. The end is not stored: End derives it from start, loop count, speed and clip
 * length, so changing one of these moves it. Weight builds its ease-out and release fade on that
 * end, while ClipTime maps elapsed clock time to a position in the cycle. The queries change
 * nothing and may be asked for times in any order.
 */
#include "platform/anim/Control.h"

#include <algorithm>
#include <cmath>

namespace anim
{

namespace
{
bool IsEndless(double loops)
{
    // Written as a negated comparison so that infinity, and NaN too, count as endless.
    return !(loops < kEndless);
}
} // namespace

Control::Control(std::shared_ptr<const Clip> clip_, std::vector<TrackBinding> bindings_, double now)
    : clip(std::move(clip_)), bindings(std::move(bindings_)), start(now)
{
}

double Control::Parameter(int index) const
{
    switch (index)
    {
    case kStartTime:
        return start;
    case kEndTime:
        return End();
    case kSpeed:
        return speed;
    case kLoopCount:
        return IsEndless(loops) ? kEndless : loops;
    case kWeight:
        return weight;
    case kEaseIn:
        return easeIn;
    case kEaseInTime:
        return easeInTime;
    case kEaseOut:
        return easeOut;
    case kEaseOutTime:
        return easeOutTime;
    default:
        return 0;
    }
}

void Control::SetParameter(int index, double value)
{
    // A NaN would spread through the later time and weight sums, so the old value stays.
    if (std::isnan(value))
        return;
    switch (index)
    {
    case kStartTime:
        start = value;
        break;
    case kEndTime:
    {
        // The loop count that ends there; nothing changes for a clip that cannot end.
        const double length = clip->Length();
        if (IsEndless(value))
            loops = kEndless;
        else if (length > 0 && speed != 0)
            loops = std::max(0.0, (value - start) * std::fabs(speed) / length);
        break;
    }
    case kSpeed:
        speed = value;
        break;
    case kLoopCount:
        loops = value;
        break;
    case kWeight:
        weight = value;
        break;
    case kEaseIn:
        easeIn = value;
        break;
    case kEaseInTime:
        easeInTime = value;
        break;
    case kEaseOut:
        easeOut = value;
        break;
    case kEaseOutTime:
        easeOutTime = value;
        break;
    default:
        break;
    }
}

double Control::End() const
{
    if (IsEndless(loops))
        return kEndless;
    const double length = clip->Length();
    // Tested before the speed: a control with nothing to play ends at its start even when its
    // speed is 0.
    if (loops <= 0 || length <= 0)
        return start;
    if (speed == 0)
        return kEndless;
    const double end = start + loops * length / std::fabs(speed);
    return end < kEndless ? end : kEndless;
}

float Control::Weight(double now) const
{
    if (now < start || !(weight > 0))
        return 0;
    double w = std::min(weight, 1e6);
    if (easeIn != 0 && easeInTime > 0)
        w *= std::min(1.0, (now - start) / easeInTime);
    const double end = End();
    // An endless control has no end to fall towards, so neither the ease-out nor a release lowers
    // its weight.
    if (end < kEndless)
    {
        if (easeOut != 0 && easeOutTime > 0)
            w *= std::clamp((end - now) / easeOutTime, 0.0, 1.0);
        if (released)
        {
            const double span = end - releaseTime;
            // The release fade multiplies the eases. Released at 6 with the end at 10, the factor
            // at 9 is 1/4; a release at or after the end gives 0.
            w *= span > 0 ? std::clamp((end - now) / span, 0.0, 1.0) : 0.0;
        }
    }
    return static_cast<float>(w);
}

float Control::ClipTime(double now) const
{
    const double length = clip->Length();
    if (length <= 0 || now <= start)
        return speed < 0 ? static_cast<float>(std::max(length, 0.0)) : 0.0f;
    double played = (now - start) * std::fabs(speed);
    double phase;
    if (!IsEndless(loops) && played >= loops * length)
    {
        // Where the last cycle stopped: a whole count ends on the last key.
        played = std::max(loops, 0.0) * length;
        phase = std::fmod(played, length);
        if (phase == 0 && played > 0)
            phase = length;
    }
    else
        phase = std::fmod(played, length);
    // A negative speed mirrors the phase: the cycle starts at the clip's last moment and runs down
    // to 0.
    return static_cast<float>(speed < 0 ? length - phase : phase);
}

void Control::Release(double now)
{
    // Only the first release counts; a later releaseTime would restart the fade and make the
    // weight jump back up.
    if (released)
        return;
    released = true;
    releaseTime = now;
}

} // namespace anim
