#pragma once

#include "platform/anim/AnimMath.h"
#include "platform/anim/Clip.h"

#include <memory>
#include <vector>

namespace anim
{

//! The loop count, and the end time, of a clip that plays for ever.
constexpr double kEndless = 3.4028234663852886e38;

//! The parameters of a control, by index.
enum ControlParameter : int
{
    kStartTime = 0,   //!< clock time at which the clip's first cycle starts
    kEndTime = 1,     //!< start + loop count × length / speed; setting it sets the loop count
    kSpeed = 2,       //!< clip seconds per clock second
    kLoopCount = 3,   //!< cycles to play; fractions end mid-cycle; kEndless for ever
    kWeight = 4,      //!< share of the pose the control asks for
    kEaseIn = 5,      //!< non-zero: the weight rises from 0 over the ease-in time after the start
    kEaseInTime = 6,  //!< seconds
    kEaseOut = 7,     //!< non-zero: the weight falls to 0 over the ease-out time before the end
    kEaseOutTime = 8, //!< seconds
};
constexpr int kParameterCount = 9;

//! Where a clip's track lands on a sequence's skeleton.
struct TrackBinding
{
    size_t track = 0;
    int node = 0;         //!< the target bone's node
    bool rebased = false; //!< values are taken relative to sourceBind
    Transform sourceBind; //!< the bind pose of the bone of the same name on the clip's own skeleton
};

//! One clip playing on a sequence: its timing, weight, eases and priority.
class Control
{
public:
    //! Starts at now, speed 1, one cycle, weight 1, no eases, priority 0.
    Control(std::shared_ptr<const Clip> clip, std::vector<TrackBinding> bindings, double now);

    double Parameter(int index) const;
    //! Indexes outside 0..8 are ignored.
    void SetParameter(int index, double value);
    int priority = 0;

    double End() const;
    //! Whether the clock has reached the end.
    bool HasExpired(double now) const { return now >= End(); }
    //! The weight the control asks for at now: none before its start, the eases, and after
    //! Release a fall to 0 at its end.
    float Weight(double now) const;
    //! The time in the clip that shows at now; after the end, where the last cycle stopped.
    float ClipTime(double now) const;

    //! From now on the weight falls linearly to 0 at the end.
    void Release(double now);
    bool Released() const { return released; }

    const Clip& GetClip() const { return *clip; }
    const std::vector<TrackBinding>& Bindings() const { return bindings; }

private:
    std::shared_ptr<const Clip> clip;
    std::vector<TrackBinding> bindings;
    double start;
    double speed = 1;
    double loops = 1;
    double weight = 1;
    double easeIn = 0, easeInTime = 0, easeOut = 0, easeOutTime = 0;
    bool released = false;
    double releaseTime = 0;
};

} // namespace anim
