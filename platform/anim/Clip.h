#pragma once

#include "platform/anim/AnimMath.h"
#include "platform/anim/FileAccess.h"

#include <memory>
#include <string>
#include <vector>

namespace anim
{

enum class Interpolation
{
    Step,
    Linear, //!< rotations along the shorter arc
    CubicSpline,
};

//! Keys of one channel of one bone: the key times in seconds (rising) and, per key, the
//! value, or for cubic splines the in-tangent, value and out-tangent.
struct KeyCurve
{
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    std::vector<float> values;
    int width = 3; //!< floats a value: 3, or 4 for rotations

    bool Empty() const { return times.empty(); }
    //! The curve at time into out (width floats); before the first key the first value,
    //! after the last key the last value. Rotations come back normalised.
    void Sample(float time, float* out) const;
};

//! The keys of one bone, found on a skeleton by the bone's name.
struct Track
{
    std::string bone;
    KeyCurve translation;
    KeyCurve rotation;
    KeyCurve scale;
};

//! One animation: per-bone keyed translation, rotation and scale. Clips are shared between
//! every sequence that plays them, on any skeleton with bones of the same names.
class Clip
{
public:
    Clip() = default;
    Clip(std::string name, std::vector<Track> tracks);

    //! The first animation of the file StoredFileName(name), read through access. A file
    //! without animations gives an empty clip of length 0. Null, with why in error, when the
    //! file cannot be read or its animation is broken.
    static std::shared_ptr<const Clip> Open(const FileAccess& access, const std::string& name, std::string& error);
    //! The same from a file's bytes.
    static std::shared_ptr<const Clip> FromBytes(const uint8_t* bytes, size_t size, std::string& error);

    const std::string& Name() const { return name; }
    //! Seconds of one cycle: the time of the last key of any channel, 0 for no keys.
    double Length() const { return length; }
    const std::vector<Track>& Tracks() const { return tracks; }

private:
    std::string name;
    std::vector<Track> tracks;
    double length = 0;
};

} // namespace anim
